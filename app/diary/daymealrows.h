#pragma once

// The rows of the «День» page's tree: the day's meals, each with its foods
// below it. A meal's row says its name, when it was recorded and its energy;
// a food's row its product, its group, its grams, which alone can be edited,
// and its energy. The energy is in whole kilocalories, its exact figure in
// the cell's tooltip. Texts of the file are shown cut as ShownText cuts them:
// a file from outside may hold names of any length, which the tree would lay
// out for minutes; a name cut by its column shows whole in its tooltip.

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
  enum Column { kName, kGroup, kGrams, kEnergy, kColumnCount };

  // Writes numbers with `separator`.
  DayMealRows(char separator, QObject* parent);

  // Shows `meals` instead of what was shown, in their order; every index is
  // taken anew.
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
  // A row's energy: whole kilocalories, and the exact figure.
  struct Energy {
    QString shown;
    QString exact;
  };
  Energy EnergyOf(float kilocalories) const;

  const char separator_;
  std::vector<RecordedMeal> meals_;
  // By meal: the meal's energy, then its foods'.
  std::vector<std::vector<Energy>> energies_;
  // The grams typed in a food's row, shown until the day is read again.
  std::optional<std::pair<FoodId, QString>> typed_;
};

}  // namespace vitogram
