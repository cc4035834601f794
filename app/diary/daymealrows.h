#pragma once

// The rows of the «День» page's tree: the day's meals, each with its foods
// below it. A meal's row says its name and when it was recorded; a food's row
// its product, its group and its grams, which alone can be edited. Texts of
// the file are shown cut as ShownText cuts them: a file from outside may hold
// names of any length, which the tree would lay out for minutes.

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractItemModel>
#include <QString>

#include "diary/record.h"

namespace vitogram {

// When a meal was recorded, as its row says it: «записан в 12:30», local time.
QString RecordedAtText(std::chrono::sys_seconds moment);

class DayMealRows : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Column { kName, kGroup, kGrams, kColumnCount };

  using QAbstractItemModel::QAbstractItemModel;

  // Shows `meals` instead of what was shown; every index is taken anew.
  void Reset(std::vector<RecordedMeal> meals);
  // The meals as the diary gave them: grams typed and not yet recorded
  // are shown, not kept here.
  const std::vector<RecordedMeal>& Meals() const { return meals_; }

  // The meal of the row of `index` (the meal's own or one of its foods'),
  // an index into Meals(); -1 for no row.
  int MealOf(const QModelIndex& index) const;
  // The food of the row of `index`; null for a meal's row or no row.
  const RecordedFood* FoodOf(const QModelIndex& index) const;
  // The first column of meal `meal`'s row, and of its food `food`'s row.
  QModelIndex MealIndex(int meal) const { return index(meal, kName); }
  QModelIndex FoodIndex(int meal, int food) const { return index(food, kName, MealIndex(meal)); }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Grams typed in a food's row: shown as typed, and told as GramsEdited.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  // The user typed `text` as the grams of `food`.
  void GramsEdited(vitogram::FoodId food, const QString& text);

 private:
  std::vector<RecordedMeal> meals_;
  // The grams typed in a food's row, shown until the day is read again.
  std::optional<std::pair<FoodId, QString>> typed_;
};

}  // namespace vitogram
