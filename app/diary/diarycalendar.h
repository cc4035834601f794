#pragma once

// The «Дневник» window's calendar, for the eye and for screen readers alike.
// The days with records stand out in bold on light green, so that colour is
// not the only sign. A screen reader hears each day by its full date, «19
// декабря 2026», and «есть записи» where there are records; the calendar,
// its month arrows, its month and its year by what they are. The month
// arrows are in the Tab order. The toolkit's calendar names its day cells by
// their bare number and leaves its buttons unnamed.

#include <vector>

#include <QCalendarWidget>
#include <QDate>
#include <QSet>

namespace vitogram {

class DiaryCalendar : public QCalendarWidget {
  Q_OBJECT

 public:
  explicit DiaryCalendar(QWidget* parent = nullptr);

  // Marks `days` as the days with records, in place of those marked before.
  void MarkDays(const std::vector<QDate>& days);
  bool HasRecords(QDate day) const { return marked_.contains(day); }

  // The date of the cell in row `row` and column `column` of the calendar's
  // table of days (row 0 names the days of the week); null for a cell of
  // that row or outside the table.
  QDate DateAt(int row, int column) const;

 private:
  // The month and year buttons named with the month and year they show.
  void NameThePage(int year, int month);

  QSet<QDate> marked_;
};

}  // namespace vitogram
