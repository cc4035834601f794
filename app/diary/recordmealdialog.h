#pragma once

// «Записать в дневник»: the date and the name of the meal, above the foods
// and grams that will be recorded. Nothing is written here: the caller
// records the meal once the user has confirmed (exec() gives Accepted).
//
// The date is today's unless the user picks another; the meal is one of
// kMealNames, chosen by the time of day, or any name the user types. An
// empty name is refused with a message and the dialog stays open.

#include <string>
#include <vector>

#include <QDate>
#include <QDialog>
#include <QTime>

#include "diary/record.h"

class QComboBox;
class QDateEdit;
class QTreeWidget;

namespace vitogram {

class RecordMealDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows `foods` as they will be recorded: name, group and grams as typed.
  RecordMealDialog(const std::vector<RecordedFood>& foods, QDate today, QTime now, QWidget* parent);

  Date MealDate() const;
  // The name as typed, without the blanks around it.
  std::string MealName() const;

  // The meal offered at `now`: breakfast in the morning, lunch at midday,
  // dinner in the evening, a snack at night.
  static int MealAt(QTime now);

  void accept() override;

 private:
  QDateEdit* date_ = nullptr;
  QComboBox* name_ = nullptr;
  QTreeWidget* foods_ = nullptr;
};

}  // namespace vitogram
