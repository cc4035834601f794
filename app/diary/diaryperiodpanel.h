#pragma once

// The diary window's «Период» page: over the days from one date to another
// (a week, a month or any range), the average per day of every reported
// nutrient against the average norm, on how many days each fell short of
// its norm, and the average as the «Диаграмма» window's bars.
//
// The page reads the diary only while it is shown: asked to while hidden,
// it reads when shown again (Refresh). It reads once the user has finished
// changing a date (Enter, leaving the field, a step of the arrows or a day
// chosen in the popup), not at every key typed into it. A period longer
// than kCountedAside days is counted in the reader's thread, the page
// saying so meanwhile; a newer period replaces one being counted.

#include <QDate>
#include <QWidget>

#include "diary/diary.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vitogram {

class ChartExportActions;
class DiaryReader;
class NutrientBarsView;
struct CountedPeriod;

// The longest period read in the windows' thread: a month of four meals a
// day takes some milliseconds, a year some tens.
inline constexpr int kCountedAside = 31;

class DiaryPeriodPanel : public QWidget {
  Q_OBJECT

 public:
  // Keeps a reference to `diary`, which outlives the page.
  DiaryPeriodPanel(const Diary& diary, char separator, QWidget* parent = nullptr);

  // Shows the days from `first` to `last`; may throw DiaryError.
  void ShowPeriod(QDate first, QDate last);
  // Reads the shown period again, or when the page is next shown; may
  // throw DiaryError.
  void Reload();
  // Reads the period if it was asked to while hidden; may throw DiaryError.
  void Refresh();
  // The day whose week or month «Неделя» and «Месяц» choose: the window
  // gives the day chosen in its calendar, or the first of the month it
  // shows when no day of it is chosen.
  void SetChosenDay(QDate day) { chosenDay_ = day; }
  // The norms the period is shown against from the next Reload.
  void SetNormsChoice(const NormsChoice& choice) { norms_ = choice; }

 signals:
  // The page shows the days from `first` to `last`, however chosen.
  void PeriodShown(QDate first, QDate last);
  // The page shows the figures of its dates, just read.
  void PeriodRead();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void CreateUi();
  void SizeRows();
  // A date was changed: read once this turn of the event loop is over, so
  // that both dates set together are read once.
  void DatesChanged();
  void ShowFigures(const PeriodFigures& period, int days);
  void ShowCounted(int count, const CountedPeriod& counted);
  // Empties the table and the chart, under `summary`.
  void ShowNoFigures(const QString& summary);
  // How many of the `days` had records, and over how many the norms of the
  // person data are averaged.
  QString PeriodSummary(const PeriodFigures& period, int days) const;

  const Diary& diary_;
  const char separator_;
  NormsChoice norms_;
  QDate chosenDay_;
  bool settingDates_ = false;  // both fields are being set: read once
  bool reloadAsked_ = false;   // a date changed in this turn of the event loop
  bool stale_ = false;         // asked to read while hidden
  DiaryReader* reader_ = nullptr;
  int counting_ = 0;  // the reader's count the page waits for, 0 for none
  int countingDays_ = 0;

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
