#pragma once

// The rows of the «Вес» page's table: a period's measurements, each with
// its date, weight, height, age, index and classification. The date, the
// weight, the height and the age can be edited in place; what is typed is
// told as Edited and shown until the page reads the period again.

#include <optional>
#include <utility>
#include <vector>

#include <QAbstractTableModel>
#include <QString>

#include "diary/measurement.h"

namespace vitogram {

class WeightRows : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kDate, kWeight, kHeight, kAge, kBmi, kClass, kColumnCount };

  // Writes the figures with `separator`.
  explicit WeightRows(char separator, QObject* parent = nullptr);

  // Shows `measurements` instead of what was shown.
  void Reset(std::vector<Measurement> measurements);
  const std::vector<Measurement>& Measurements() const { return measurements_; }

  // The figure of `column` of `measurement` as the table writes it and an
  // edit starts from: «70,5», «175».
  QString FigureText(const Measurement& measurement, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // What is typed in an editable cell: shown as typed, and told as Edited.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  // The user changed `column` of the measurement of row `row` to `value`: a
  // QDate for the date, the text typed for a figure.
  void Edited(int row, int column, const QVariant& value);

 private:
  const char separator_;
  std::vector<Measurement> measurements_;
  // The cell typed in, shown until the period is read again.
  std::optional<std::pair<QModelIndex, QVariant>> typed_;
};

}  // namespace vitogram
