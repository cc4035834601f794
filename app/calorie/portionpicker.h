#pragma once

// «Порция…»: a popup beside an amount cell with the food's household
// measures, a count of them and the grams they make. Enter (or a double
// click, or «Вписать») hands the grams back for the cell, written with the
// decimal separator as if typed; Escape, or a click elsewhere, closes it and
// changes nothing.

#include <vector>

#include <QFrame>

#include "catalogue/portions.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace vitogram {

class PortionCountBox;

class PortionPicker : public QFrame {
  Q_OBJECT

 public:
  PortionPicker(char separator, QWidget* parent);
  ~PortionPicker() override;

  // Shows the popup for the food `food` with `choices` (PortionChoices),
  // beside `cell` and inside `available` (both in screen coordinates), with
  // the first choice current, a count of 1 and the keyboard in the list.
  void Open(const QString& food, std::vector<Portion> choices, const QRect& cell,
            const QRect& available);

 signals:
  // The user chose: `grams` for the amount cell. The popup closes right
  // after.
  void Chosen(const QString& grams);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The grams of the count of the current choice; nothing while the count
  // being typed is none.
  std::optional<Decimal4> Grams() const;
  void ShowGrams();
  void Choose();

  const char separator_;
  std::vector<Portion> choices_;
  QLabel* food_;
  QListWidget* list_;
  PortionCountBox* count_;
  QLabel* grams_;
  QPushButton* write_;
};

}  // namespace vitogram
