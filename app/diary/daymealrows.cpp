/*
 * Serves a day's meals and their foods to a view as a tree of two levels. An index's internal id
 * tells a meal's row from a food's and says which meal a food belongs to, so parents are found
 * without stored nodes. Reset takes the meals and writes their energy texts once, in `energies_`,
 * which data then reads by the same positions. Grams typed go to `typed_` and out through
 * GramsEdited, while the meals themselves stay unchanged until the next Reset.
 */
#include "app/diary/daymealrows.h"

#include <chrono>
#include <cstddef>
#include <utility>

#include <QDateTime>

#include "app/kit/productgroups.h"
#include "app/kit/utf8.h"
#include "diary/figures.h"
#include "meal/report.h"

namespace vitogram {
namespace {

// The internal id of a food's row: its meal's index + 1. A meal's row has 0.
constexpr quintptr kMealRow = 0;

}  // namespace

QString RecordedAtText(std::chrono::sys_seconds moment) {
  // The moment is counted from the UTC epoch; the row shows it in the computer's time zone.
  const QDateTime local =
      QDateTime::fromSecsSinceEpoch(qint64(moment.time_since_epoch().count())).toLocalTime();
  return QStringLiteral("записан в ") + local.toString(QStringLiteral("HH:mm"));
}

DayMealRows::DayMealRows(char separator, QObject* parent)
    : QAbstractItemModel(parent), separator_(separator) {}

DayMealRows::Energy DayMealRows::EnergyOf(float kilocalories) const {
  // Past what the report writes only from a file from outside: the page
  // names that day in the report's place.
  const std::optional<Decimal4> figure = ReportFigure(kilocalories);
  // Without a figure both texts are empty, so the cell and its tooltip show nothing.
  if (!figure) return {};
  return {FromUtf8(ReadingFigure(*figure, 0, separator_)),
          FromUtf8(FormatDecimal(*figure, separator_)) + QStringLiteral(" ккал")};
}

void DayMealRows::Reset(std::vector<RecordedMeal> meals) {
  beginResetModel();
  meals_ = std::move(meals);
  energies_.clear();
  for (const RecordedMeal& meal : meals_) {
    // Every meal gets a list one longer than its foods: entry 0 is the meal's own energy, entry i
    // + 1 that of food i. A meal with no foods still has entry 0, which data reads.
    std::vector<Energy>& energies = energies_.emplace_back();
    energies.push_back(EnergyOf(MealEnergy(meal)));
    for (const RecordedFood& food : meal.foods) energies.push_back(EnergyOf(FoodEnergy(food)));
  }
  typed_.reset();
  endResetModel();
}

// The second food of meal 2 has row 1 and internal id 3, which gives 3 - 1 = 2; the row of meal 2
// itself has id 0 and gives its row, 2.
int DayMealRows::MealOf(const QModelIndex& index) const {
  if (!index.isValid()) return -1;
  return index.internalId() == kMealRow ? index.row() : int(index.internalId() - 1);
}

// The pointer leads into `meals_`, so it holds only until the next Reset.
const RecordedFood* DayMealRows::FoodOf(const QModelIndex& index) const {
  if (!index.isValid() || index.internalId() == kMealRow) return nullptr;
  return &meals_[std::size_t(MealOf(index))].foods[std::size_t(index.row())];
}

QModelIndex DayMealRows::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= kColumnCount) return {};
  if (!parent.isValid()) {
    return row < int(meals_.size()) ? createIndex(row, column, kMealRow) : QModelIndex();
  }
  // A food has nothing below it. Only a meal's row passes, so `parent.row()` is a meal's index
  // from here on.
  if (parent.internalId() != kMealRow) return {};
  const RecordedMeal& meal = meals_[std::size_t(parent.row())];
  return row < int(meal.foods.size()) ? createIndex(row, column, quintptr(parent.row()) + 1)
                                      : QModelIndex();
}

// The parent is given in the first column, the one under which rowCount reports the foods; the two
// must agree for a view to walk the tree.
QModelIndex DayMealRows::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kMealRow) return {};
  return MealIndex(MealOf(child));
}

int DayMealRows::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return int(meals_.size());
  if (parent.internalId() != kMealRow || parent.column() != kName) return 0;
  return int(meals_[std::size_t(parent.row())].foods.size());
}

int DayMealRows::columnCount(const QModelIndex&) const {
  return kColumnCount;
}

QVariant DayMealRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const RecordedFood* food = FoodOf(index);
  if (index.column() == kEnergy) {
    const std::size_t meal = std::size_t(MealOf(index));
    // For the first food of meal 1 this reads `energies_[1][1]`; for the meal itself,
    // `energies_[1][0]`.
    const Energy& energy = energies_[meal][food ? std::size_t(index.row()) + 1 : 0];
    switch (role) {
      case Qt::DisplayRole:
        return energy.shown;
      case Qt::ToolTipRole:
        return energy.exact;
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
      default:
        return {};
    }
  }
  if (role == Qt::TextAlignmentRole && food && index.column() == kGrams) {
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  }
  // Both roles give the same text, so an editor opens with the grams the cell shows.
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  // Plain text, as a view shows a model's text.
  if (!food) {
    const RecordedMeal& meal = meals_[std::size_t(index.row())];
    switch (index.column()) {
      case kName:
        return FromUtf8(ShownText(meal.name));
      case kGroup:
        return RecordedAtText(meal.recordedAt);
      default:
        return QString();
    }
  }
  switch (index.column()) {
    case kName:
      return FromUtf8(ShownText(food->product.Name));
    case kGroup:
      return GroupName(food->group);
    default:
      // Only the grams column gets here, as the energy was answered above. The typed text is
      // matched by the food's id, not its row, and goes before the recorded one.
      if (typed_ && typed_->first == food->id) return typed_->second;
      return FromUtf8(ShownText(food->gramsText));
  }
}

bool DayMealRows::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only a grams cell of a food is editable, so past this check the row is sure to be a food's.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  // Copied, not referred to: a receiver of the signals below may call Reset, which replaces
  // `meals_`.
  const FoodId food = meals_[std::size_t(MealOf(index))].foods[std::size_t(index.row())].id;
  const QString text = value.toString();
  typed_.emplace(food, text);
  // Sent before GramsEdited, because `index` would be stale if the receiver of that one resets the
  // model.
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  emit GramsEdited(food, text);
  return true;
}

Qt::ItemFlags DayMealRows::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return FoodOf(index) && index.column() == kGrams ? shown | Qt::ItemIsEditable : shown;
}

QVariant DayMealRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kName:
      return QStringLiteral("Приём пищи, продукт");
    case kGroup:
      return QStringLiteral("Группа");
    case kGrams:
      return QStringLiteral("Граммы");
    case kEnergy:
      return QStringLiteral("ккал");
    default:
      return {};
  }
}

}  // namespace vitogram
