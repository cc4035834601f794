#pragma once

// The diary window's «Период» page: over the days from one date to another
// (a week, a month or any range), the average per day of every reported
// nutrient against the average norm, on how many days each fell short of
// its norm, and the average as the «Диаграмма» window's bars.

#include <QDate>
#include <QWidget>

#include "diary/diary.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vitogram {

class ChartExportActions;
class NutrientBarsView;

class DiaryPeriodPanel : public QWidget {
  Q_OBJECT

 public:
  // Keeps a reference to `diary`, which outlives the page.
  DiaryPeriodPanel(const Diary& diary, char separator, QWidget* parent = nullptr);

  // Shows the days from `first` to `last`; may throw DiaryError.
  void ShowPeriod(QDate first, QDate last);
  // Reads the shown period again; may throw DiaryError.
  void Reload();
  // The day whose week or month «Неделя» and «Месяц» choose: the window
  // gives the day chosen in its calendar, or the first of the month it
  // shows when no day of it is chosen.
  void SetChosenDay(QDate day) { chosenDay_ = day; }
  // The norms the period is shown against from the next Reload.
  void SetNormsChoice(const NormsChoice& choice) { norms_ = choice; }

 signals:
  // The page shows the days from `first` to `last`, however chosen.
  void PeriodShown(QDate first, QDate last);

 private:
  void CreateUi();
  void ShowFigures(const PeriodFigures& period, int days);
  // How many of the `days` had records, and over how many the norms of the
  // person data are averaged.
  QString PeriodSummary(const PeriodFigures& period, int days) const;

  const Diary& diary_;
  const char separator_;
  NormsChoice norms_;
  QDate chosenDay_;
  bool settingDates_ = false;  // both fields are being set: read once

  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QPushButton* week_ = nullptr;
  QPushButton* month_ = nullptr;
  QLabel* summary_ = nullptr;
  QTableWidget* table_ = nullptr;
  NutrientBarsView* chart_ = nullptr;
  // Its printing and saving, in its context menu.
  ChartExportActions* chartExports_ = nullptr;
};

}  // namespace vitogram
