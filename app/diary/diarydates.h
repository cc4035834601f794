#pragma once

// The diary's dates on screen: the core's Date and the toolkit's QDate, and
// the periods the diary window offers.

#include <chrono>
#include <utility>

#include <QDate>

#include "diary/date.h"

namespace vitogram {

inline Date ToDiaryDate(QDate date) {
  return Date{std::chrono::year{date.year()}, std::chrono::month{unsigned(date.month())},
              std::chrono::day{unsigned(date.day())}};
}

inline QDate ToQDate(Date date) {
  return QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
}

// The dates the diary holds, for the date fields: the years 1 to 9999.
inline QDate FirstDiaryDate() {
  return QDate(1, 1, 1);
}
inline QDate LastDiaryDate() {
  return QDate(9999, 12, 31);
}

// The week (Monday to Sunday) and the month that hold `date`.
inline std::pair<QDate, QDate> WeekOf(QDate date) {
  const QDate monday = date.addDays(1 - date.dayOfWeek());
  return {monday, monday.addDays(6)};
}
inline std::pair<QDate, QDate> MonthOf(QDate date) {
  const QDate first(date.year(), date.month(), 1);
  return {first, first.addMonths(1).addDays(-1)};
}

}  // namespace vitogram
