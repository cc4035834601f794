#pragma once

// «Новый продукт…» and «Изменить…» of a food typed from its label: its name,
// its group and, per 100 g, the energy and the 24 nutrients the report
// shows, one row each in report order, typed with the decimal separator as
// every amount is (an empty cell is 0), and its portions. «Сохранить» checks
// the food as the catalogue has it (OwnFoodCatalogue::Check) and keeps it;
// what is refused is said in the error box, and the dialog stays open with
// everything typed.

#include <functional>
#include <optional>

#include <QDialog>

#include "meal/own_foods.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace vitogram {

class PortionsEditor;

class OwnFoodDialog : public QDialog {
  Q_OBJECT

 public:
  // A new food, or `editing` to change. `save` keeps the food, or throws
  // with the message for the user.
  OwnFoodDialog(const OwnFoodCatalogue& foods, const OwnFood* editing, char separator,
                std::function<void(const OwnFood&)> save, QWidget* parent);

  // The food as the fields give it (the id of the one edited); throws
  // OwnFoodError for a value that is no number or below 0.
  OwnFood Food() const;

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const OwnFoodCatalogue& foods_;
  const char separator_;
  std::optional<OwnFood> editing_;
  std::function<void(const OwnFood&)> save_;
  bool placed_ = false;

  QLineEdit* name_ = nullptr;
  QComboBox* group_ = nullptr;
  QTableWidget* values_ = nullptr;
  PortionsEditor* portions_ = nullptr;
};

// The twelve groups as the dialogs offer them, in list order, each its
// list's caption: the items of `combo`, `group` picked.
void FillGroups(QComboBox* combo, int group);

}  // namespace vitogram
