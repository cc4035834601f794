#pragma once

// The diary window's «Вес» page: over the days from one date to another
// (the same period as «Период»), the measurements recorded from the BMI
// tab in a table (date, weight, height, age, the index and its
// classification as the BMI tab names them), the first and the last of
// them and the change between them, and a chart of the weight: each
// measurement a point, the moving average of seven days a line, the zones
// of the BMI classification at the person's height shaded.
//
// The date, weight, height and age are edited in place, a measurement is
// deleted with Delete or «Удалить», and every edit can be undone and made
// again (Ctrl+Z, Ctrl+Shift+Z) until the window closes, as on «День»: each
// edit is one change of the diary at once, of the row as the page shows
// it, after which the page reads the period again.

#include <vector>

#include <QDate>
#include <QList>
#include <QWidget>

#include "diary/diary.h"
#include "diary/edits.h"

class QAction;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace vitogram {

class ChartExportActions;
class WeightChartView;
class WeightRows;

class DiaryWeightPage : public QWidget {
  Q_OBJECT

 public:
  // Keeps a reference to `diary`, which outlives the page; writes the
  // figures with `separator`.
  DiaryWeightPage(Diary& diary, char separator, QWidget* parent = nullptr);

  // Shows the days from `first` to `last`; may throw DiaryError. Nothing is
  // read again when they are the days shown.
  void ShowPeriod(QDate first, QDate last);
  // Reads the shown period again; may throw DiaryError.
  void Reload();
  // The day whose week or month «Неделя» and «Месяц» choose.
  void SetChosenDay(QDate day) { chosenDay_ = day; }

  // Undo and redo, whose keys work anywhere in the window they are added to.
  QList<QAction*> HistoryActions() const;
  // Forgets the edits: they can no longer be undone.
  void ForgetEdits();

 signals:
  // The user chose the days from `first` to `last` here.
  void PeriodChosen(QDate first, QDate last);

 private:
  void CreateActions();
  void CreateUi();
  QWidget* CreateTablePanel();
  void ShowMeasurements(std::vector<Measurement> earlier, std::vector<Measurement> shown);
  void UpdateActions();
  // The measurement of the table's current row; -1 when none.
  int CurrentRow() const;
  void CellEdited(int row, int column, const QVariant& value);
  void DeleteCurrent();
  // Runs `edit` on the history, shows its failure, reads the period again.
  template <class Edit>
  void RunEdit(Edit&& edit);

  Diary& diary_;
  const char separator_;
  DiaryEdits edits_;
  QDate chosenDay_;
  QDate first_;  // the days shown
  QDate last_;
  bool settingDates_ = false;  // both fields are being set: read once

  QAction* deleteAction_ = nullptr;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;

  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QPushButton* week_ = nullptr;
  QPushButton* month_ = nullptr;
  QLabel* summary_ = nullptr;
  QTableView* table_ = nullptr;
  WeightRows* rows_ = nullptr;
  WeightChartView* chart_ = nullptr;
  // Its printing and saving, in its context menu.
  ChartExportActions* chartExports_ = nullptr;
};

}  // namespace vitogram
