/*
 * Serves a list of measurements to a view as a flat table and passes edits on without applying
 * them. setData() leaves the measurements as they are: it keeps the typed value aside, where
 * data() prefers it for that one cell, and emits Edited. Reset() replaces the rows and drops the
 * typed value, so the receiver of Edited has to call it for the table to show stored figures
 * again.
 */
#include "app/diary/weightrows.h"

#include <QLocale>

#include "app/diary/diarydates.h"
#include "app/kit/utf8.h"

namespace vitogram {

WeightRows::WeightRows(char separator, QObject* parent)
    : QAbstractTableModel(parent), separator_(separator) {}

void WeightRows::Reset(std::vector<Measurement> measurements) {
  beginResetModel();
  measurements_ = std::move(measurements);
  // The typed value is tied to a row and column, so keeping it would lay it over whichever
  // measurement lands there next.
  typed_.reset();
  endResetModel();
}

// Gives an empty string for an index that can't be computed, and for the date and class columns,
// which data() writes itself.
QString WeightRows::FigureText(const Measurement& measurement, int column) const {
  switch (column) {
    case kWeight:
      return FromUtf8(FormatDecimal(measurement.weight, separator_));
    case kHeight:
      return FromUtf8(FormatDecimal(measurement.height, separator_));
    case kAge:
      return FromUtf8(FormatDecimal(measurement.age, separator_));
    case kBmi: {
      const std::optional<Decimal4> bmi = MeasurementBmi(measurement);
      return bmi ? FromUtf8(FormatDecimal(*bmi, separator_)) : QString();
    }
    default:
      return {};
  }
}

int WeightRows::rowCount(const QModelIndex& parent) const {
  // Rows have no children, so a valid parent counts none.
  return parent.isValid() ? 0 : int(measurements_.size());
}

int WeightRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant WeightRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // The row is not checked against the list; the index must come from this model since its last
  // reset.
  const Measurement& measurement = measurements_[std::size_t(index.row())];
  const int column = index.column();
  if (role == Qt::TextAlignmentRole && column != kDate && column != kClass) {
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  }
  if (role == Qt::ToolTipRole && column == kClass) {
    return QStringLiteral("По правилам вкладки «ИМТ» для возраста ") +
           FigureText(measurement, kAge);
  }
  // A screen reader hears the date whole.
  if (role == Qt::AccessibleTextRole && column == kDate) {
    return QLocale(QLocale::Russian)
        .toString(ToQDate(measurement.date), QStringLiteral("d MMMM yyyy"));
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  // With 70,5 stored and 71 typed, this cell gives 71 while Measurements() still holds 70,5.
  if (typed_ && typed_->first == index) {
    const QVariant& typed = typed_->second;
    return column == kDate && role == Qt::DisplayRole
               ? typed.toDate().toString(QStringLiteral("dd.MM.yyyy"))
               : typed;
  }
  switch (column) {
    case kDate: {
      const QDate date = ToQDate(measurement.date);
      // Editing gets a real QDate, so that the delegate can offer a date editor instead of a text
      // field.
      return role == Qt::EditRole ? QVariant(date)
                                  : QVariant(date.toString(QStringLiteral("dd.MM.yyyy")));
    }
    case kClass: {
      const QString text = FromUtf8(MeasurementClass(measurement));
      // The dash is for display only; the edit role gives the empty text.
      return text.isEmpty() && role == Qt::DisplayRole ? QStringLiteral("—") : text;
    }
    default:
      return FigureText(measurement, column);
  }
}

bool WeightRows::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  // Only one cell is kept: a second edit before Reset() replaces the first, whose cell then
  // returns to its stored figure.
  typed_.emplace(index, value);
  // The view is told first, because a slot of Edited may call Reset(), after which this index
  // would be stale.
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  emit Edited(index.row(), index.column(), value);
  return true;
}

Qt::ItemFlags WeightRows::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Relies on the order of Column: the editable columns come first and end with kAge.
  return index.column() <= kAge ? shown | Qt::ItemIsEditable : shown;
}

QVariant WeightRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kDate:
      return QStringLiteral("Дата");
    case kWeight:
      return QStringLiteral("Вес, кг");
    case kHeight:
      return QStringLiteral("Рост, см");
    case kAge:
      return QStringLiteral("Возраст");
    case kBmi:
      return QStringLiteral("ИМТ");
    case kClass:
      return QStringLiteral("Классификация");
    default:
      return {};
  }
}

}  // namespace vitogram
