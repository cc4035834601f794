#pragma once

// Dates and moments as the diary stores them: a day as ISO text
// 'YYYY-MM-DD', a moment as UTC text 'YYYY-MM-DDTHH:MM:SSZ'. Both sort as
// text in time order, which the queries rely on. Today's date and the
// current moment are always given by the caller.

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

// The date of 'YYYY-MM-DD' (exactly ten characters, a valid date of the
// years 1 to 9999); nothing for any other text.
std::optional<Date> ParseIsoDate(std::string_view text);

// 'YYYY-MM-DDTHH:MM:SSZ' of a moment of the years 1 to 9999 (UTC). Throws
// std::invalid_argument outside them.
std::string IsoMoment(std::chrono::sys_seconds moment);

// The moment of such a text; nothing for any other text.
std::optional<std::chrono::sys_seconds> ParseIsoMoment(std::string_view text);

}  // namespace vitogram
