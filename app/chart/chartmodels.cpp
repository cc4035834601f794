/*
 * Turns stored figures into the cell texts of two read-only tables, one of nutrient bars and one
 * of food sources. A Reset replaces the stored rows between beginResetModel and endResetModel, so
 * that an attached view drops its old indexes and asks again. The view then takes its size from
 * rowCount and columnCount and calls data for cells within it; data formats each text on request
 * and caches none. Column numbers come from each class's enum, which the header lists must follow
 * in order.
 */
#include "app/chart/chartmodels.h"

#include <utility>

#include <QStringList>

#include "app/chart/charttexts.h"
#include "app/kit/productgroups.h"
#include "number/decimal.h"

namespace vitogram {
namespace {

// Numbers stand at the right of their cells, texts at the left.
QVariant Alignment(bool number) {
  return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
}

}  // namespace

// An empty `bars` leaves the table with no rows, while its columns and headings stay, since
// columnCount does not look at bars_.
void NutrientTableRows::Reset(const std::optional<NutrientBars>& bars) {
  beginResetModel();
  bars_ = bars;
  endResetModel();
}

int NutrientTableRows::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a flat table have no children, so the answer for it is
  // 0.
  return parent.isValid() || !bars_ ? 0 : static_cast<int>(kReportBlockCount);
}

int NutrientTableRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant NutrientTableRows::data(const QModelIndex& index, int role) const {
  // Read before the role is looked at, so `index` must be valid and bars_ filled. rowCount gives 0
  // without bars, which keeps views from asking then.
  const NutrientBar& bar = (*bars_)[static_cast<std::size_t>(index.row())];
  if (role == Qt::TextAlignmentRole) {
    return Alignment(index.column() == kValue || index.column() == kNorm ||
                     index.column() == kPercent);
  }
  // Only the name cell carries the description of the whole bar, so it is not repeated in every
  // column of the row.
  if (role == Qt::AccessibleDescriptionRole && index.column() == kName) {
    return BarAccessibleName(bar);
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kName:
      return NutrientName(bar.block);
    case kValue:
      return FigureText(bar.valueText);
    case kNorm:
      return NormFigures(bar);
    case kUnit:
      return NutrientUnit(bar.block);
    case kPercent:
      return PercentText(bar);
    default:
      return LevelLabel(bar.level);
  }
}

QVariant NutrientTableRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const QStringList kHeaders = {QStringLiteral("Вещество"), QStringLiteral("Съедено"),
                                       QStringLiteral("Норма"),    QStringLiteral("Единица"),
                                       QStringLiteral("% нормы"),  QStringLiteral("Оценка")};
  // value() gives an empty string for a section outside the list, where operator[] would need a
  // valid one.
  return kHeaders.value(section);
}

FoodSourceRows::FoodSourceRows(const Catalogue& catalogue, QObject* parent)
    : QAbstractTableModel(parent), catalogue_(catalogue) {}

// The block and separator change inside the same reset as the rows, because data() takes the unit
// and the decimal sign from them; set outside it, a view could show new figures with the old unit.
void FoodSourceRows::Reset(std::vector<FoodSource> sources, std::size_t block, char separator) {
  beginResetModel();
  sources_ = std::move(sources);
  block_ = block;
  separator_ = separator;
  endResetModel();
}

int FoodSourceRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(sources_.size());
}

int FoodSourceRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant FoodSourceRows::data(const QModelIndex& index, int role) const {
  const FoodSource& source = sources_[static_cast<std::size_t>(index.row())];
  if (role == Qt::TextAlignmentRole) {
    return Alignment(index.column() == kPer100g || index.column() == kGrams ||
                     index.column() == kPer100kcal);
  }
  // The tooltip gets the same text as the cell, so a name cut short by a narrow column can still
  // be read whole.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  switch (index.column()) {
    case kName:
      // `slot` is an index into ProductBase, so the sources must have been made from this same
      // catalogue.
      return QString::fromStdString(catalogue_.ProductBase[source.slot].Name);
    case kGroup:
      return GroupName(source.group);
    case kPer100g:
      return QString::fromStdString(FormatDecimal(source.per100g, separator_)) + u' ' +
             NutrientUnit(block_);
    case kPer100kcal:
      // A source without a figure per 100 kcal shows an empty cell and not a zero.
      return source.per100kcal
                 ? QString::fromStdString(FormatDecimal(*source.per100kcal, separator_)) + u' ' +
                       NutrientUnit(block_)
                 : QString();
    default:
      // The default branch is kGrams; it too stays empty when the source has no amount.
      return source.grams ? QString::number(*source.grams) + QStringLiteral(" г") : QString();
  }
}

QVariant FoodSourceRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const QStringList kHeaders = {
      QStringLiteral("Продукт"), QStringLiteral("Группа"), QStringLiteral("В 100 г"),
      QStringLiteral("Покроет нехватку"), QStringLiteral("В 100 ккал")};
  return kHeaders.value(section);
}

}  // namespace vitogram
