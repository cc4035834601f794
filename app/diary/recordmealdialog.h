#pragma once

// «Записать в дневник»: the date and the name of the meal, above the foods
// and grams that will be recorded. Nothing is written here: the caller
// records the meal once the user has confirmed (exec() gives Accepted).
//
// The date is today's unless the user picks or types another, never one
// after today or before the diary's first; the meal is one of kMealNames,
// chosen by the time of day, or any name the user types. An empty name, or
// a date typed that the field refuses, gets a message and the dialog stays
// open; an amount above kGramsToConfirm is recorded only once the user
// confirms it. «Очистить списки после записи» says whether the caller empties
// the lists after the record.

#include <string>
#include <vector>

#include <QDate>
#include <QDialog>
#include <QTime>

#include "diary/record.h"

class QCheckBox;
class QComboBox;
class QTreeWidget;

namespace vitogram {

class DiaryDateEdit;

class RecordMealDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows `foods` as they will be recorded: name, group and grams as typed.
  RecordMealDialog(const std::vector<RecordedFood>& foods, QDate today, QTime now,
                   bool clearAfterRecord, QWidget* parent);

  Date MealDate() const;
  // The name as typed, without the blanks around it.
  std::string MealName() const;
  // Whether «Очистить списки после записи» is ticked.
  bool ClearAfterRecord() const;

  // The meal offered at `now`: breakfast in the morning, lunch at midday,
  // dinner in the evening, a snack at night.
  static int MealAt(QTime now);

  void accept() override;

 private:
  std::vector<RecordedFood> large_;  // the foods whose amounts are asked about
  DiaryDateEdit* date_ = nullptr;
  QComboBox* name_ = nullptr;
  QTreeWidget* foods_ = nullptr;
  QCheckBox* clearAfter_ = nullptr;
};

}  // namespace vitogram
