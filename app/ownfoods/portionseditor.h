#pragma once

// An own food's portions in its dialog: a table of measures and their grams
// («1 упаковка», 180), edited in place, with a button that adds a row and
// one that removes the current one.

#include <vector>

#include <QWidget>

#include "catalogue/portions.h"

class QPushButton;
class QTableWidget;

namespace vitogram {

class PortionsEditor : public QWidget {
  Q_OBJECT

 public:
  // The table is named `name`, its buttons after it ("OwnFoodPortionsAdd",
  // "OwnFoodPortionsRemove").
  PortionsEditor(const char* name, char separator, QWidget* parent = nullptr);

  void SetPortions(const std::vector<Portion>& portions);
  // The rows as portions, rows left wholly empty passed over. Throws
  // OwnFoodError for a measure without grams, or grams without a measure or
  // that are no number above 0 and at most kMaxPortionGrams.
  std::vector<Portion> Portions() const;

  QTableWidget* Table() const { return table_; }

 private:
  void AddRow();
  void RemoveRow();

  const char separator_;
  QTableWidget* table_;
  QPushButton* add_;
  QPushButton* remove_;
};

}  // namespace vitogram
