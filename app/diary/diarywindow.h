#pragma once

// The «Дневник» window: a calendar on which the days with records stand
// out, the chosen day's meals, report and chart («День», diarydaypanel.h),
// a period's averages and short days («Период», diaryperiodpanel.h), and
// the weight measured over the same period («Вес», diaryweightpage.h).
//
// The window is modeless and reads the diary whenever it shows something:
// the caller tells it when the diary changed elsewhere in this program (a
// record, a restore), and it reads again when it comes to the front after
// another copy of the program changed the file. It reads only what it
// shows: the page in front, and nothing while it is closed; a page or the
// calendar is brought up to date when it is shown. The first day is written
// once the window has its size. It opens on today and on today's week.
// Edits made in it can be undone until it closes. «Повторить» goes out as
// RepeatRequested.

#include <QDate>

#include "app/kit/toolwindow.h"
#include "diary/diary.h"
#include "meal/norms.h"

class QTabWidget;

namespace vitogram {

class DiaryCalendar;
class DiaryDayPanel;
class DiaryPeriodPanel;
class DiaryWeightPage;

class DiaryWindow : public ToolWindow {
  Q_OBJECT

 public:
  // Keeps a reference to `diary`, which outlives the window, and writes
  // numbers with `separator`; shows the days against `norms`. With a parent
  // the window still is a window of its own. Reads the diary: may throw
  // DiaryError.
  DiaryWindow(Diary& diary, char separator, QDate today, const NormsChoice& norms = {},
              QWidget* parent = nullptr);
  ~DiaryWindow() override;

  // Reads everything shown again, as after a record made elsewhere; a
  // failure is shown in the error box.
  void Reload();
  // After the diary was replaced: its edits can no longer be undone.
  void ForgetEdits();
  // Shows everything again against `norms`.
  void SetNormsChoice(const NormsChoice& norms);

 signals:
  void RepeatRequested(const vitogram::RecordedMeal& meal);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Coming to the front, the window reads the diary again if another copy
  // of the program changed it meanwhile.
  void changeEvent(QEvent* event) override;

 private:
  void CreateUi(QDate today);
  void CreateConnections();
  // Marks the days with records on the calendar's page of `year`/`month`,
  // and the days of the next and previous months it shows.
  void MarkDays(int year, int month);
  void ShowChosenDay();
  // Reads the calendar's marks and the page in front where they were asked
  // for while hidden; a failure is shown in the error box.
  void Refresh();
  // Ctrl+Z and Ctrl+Shift+Z undo and redo on the page in front: «Вес» has
  // its own edits, the other pages those of «День».
  void FollowPage();
  // The day «Неделя» and «Месяц» take: the one chosen, or the first of the
  // month shown when the calendar shows a month without the chosen day.
  QDate ChosenOrShownDay() const;

  Diary& diary_;
  bool marksStale_ = false;  // the calendar's marks were asked for while closed

  DiaryCalendar* calendar_ = nullptr;
  QTabWidget* pages_ = nullptr;
  DiaryDayPanel* day_ = nullptr;
  DiaryPeriodPanel* period_ = nullptr;
  DiaryWeightPage* weight_ = nullptr;
};

}  // namespace vitogram
