#pragma once

// The tables of the «Диаграмма» window: the figures of the bars, and the
// products of «Где взять?».

#include <cstddef>
#include <optional>
#include <vector>

#include <QAbstractTableModel>

#include "catalogue/loader.h"
#include "meal/food_sources.h"
#include "meal/nutrient_bars.h"

namespace vitogram {

// The figures of the chart as a table, one row per bar.
class NutrientTableRows : public QAbstractTableModel {
 public:
  enum Column { kName, kValue, kNorm, kUnit, kPercent, kLevel, kColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  void Reset(const std::optional<NutrientBars>& bars);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::optional<NutrientBars> bars_;
};

// The products of «Где взять?».
class FoodSourceRows : public QAbstractTableModel {
 public:
  enum Column { kName, kGroup, kPer100g, kGrams, kPer100kcal, kColumnCount };

  // Keeps a reference to `catalogue`, which outlives the rows.
  FoodSourceRows(const Catalogue& catalogue, QObject* parent);

  // The products richest in the nutrient of report block `block`, their
  // figures written with `separator`.
  void Reset(std::vector<FoodSource> sources, std::size_t block, char separator);
  FoodSource At(int row) const { return sources_[static_cast<std::size_t>(row)]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const Catalogue& catalogue_;
  std::vector<FoodSource> sources_;
  std::size_t block_ = 0;
  char separator_ = ',';
};

}  // namespace vitogram
