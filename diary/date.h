#pragma once

// Dates and moments as the diary stores them: a day as ISO text
// 'YYYY-MM-DD', a moment as UTC text 'YYYY-MM-DDTHH:MM:SSZ'. Both sort as
// text in time order, which the queries rely on. Today's date and the
// current moment are always given by the caller.

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vitogram {

using Date = std::chrono::year_month_day;

// True for a valid date of the years 1 to 9999, the dates the diary holds.
bool IsDiaryDate(Date date);

// 'YYYY-MM-DD'. Throws std::invalid_argument for a date IsDiaryDate refuses.
std::string IsoDate(Date date);

// 'DD.MM.YYYY', a date as the date fields show it, for messages to the user.
// Throws std::invalid_argument for a date IsDiaryDate refuses.
std::string ShownDate(Date date);

// The date of 'YYYY-MM-DD' (exactly ten characters, a valid date of the
// years 1 to 9999); nothing for any other text.
std::optional<Date> ParseIsoDate(std::string_view text);

// 'YYYY-MM-DDTHH:MM:SSZ' of a moment of the years 1 to 9999 (UTC). Throws
// std::invalid_argument outside them.
std::string IsoMoment(std::chrono::sys_seconds moment);

// The moment of such a text; nothing for any other text.
std::optional<std::chrono::sys_seconds> ParseIsoMoment(std::string_view text);

// A date as typed into a date field, day first, as people here write one:
// "18.12.2026", "1.5.2026" or "18122026".
//
// The parts are the day, the month and the year, in that order, with any of
// ". , / -" or a blank between them. Digits without a separator fill a part
// until it can take no more, as a field's sections do: two digits for the
// day and the month, or one where no second could follow (a day from 4, a
// month from 2), four for the year; a separator right after a part so
// filled is the same separator, not an empty part. Typing starts in the
// part `from` (where the field's cursor stood), except that a text with a
// separator is a whole date from its day, wherever it was typed: the usual
// way to type a date works in any section.
enum class DatePart { kDay, kMonth, kYear };

struct TypedDate {
  // The digits typed for the day, the month and the year; empty where none.
  std::array<std::string, 3> parts;
  DatePart current = DatePart::kDay;  // the part being typed
  bool whole = false;                 // the year has its four digits: nothing can follow
  bool tooLong = false;               // more than a date holds, or what no date has
};
TypedDate SplitTypedDate(std::string_view text, DatePart from);

// The date `text` names, the parts not typed taken from `shown` (the date
// the field showed): "18" from the day is the 18th of shown's month. Nothing
// and the message for the user, naming the text, where it names no date of
// the years 1 to 9999 or its year has fewer than four digits: a date is
// never made up from a guess.
struct DateReading {
  std::optional<Date> date;
  std::string problem;
};
DateReading ReadTypedDate(std::string_view text, DatePart from, Date shown);

}  // namespace vitogram
