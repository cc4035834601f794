/*
 * Turns dates and UTC moments into fixed-width text and back, and reads dates typed by hand. The
 * fixed forms are written and read digit by digit at set offsets, so length and separators are
 * checked by position. Typed text is first split into digits for the day, month and year, then its
 * gaps are filled from a date the caller gives. Both ways end in the same check for a real date of
 * the years 1 to 9999: writing throws outside it, reading gives nothing or a message.
 */
#include "diary/date.h"

#include <array>
#include <cstddef>
#include <stdexcept>

namespace vitogram {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// Writes `value` as `width` digits at `out`.
void PutDigits(char* out, unsigned value, std::size_t width) {
  // Fills from the right, so short values get leading zeros (7 in width 2 gives "07") and digits
  // beyond the width are dropped.
  for (std::size_t i = width; i-- > 0;) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// The digits of text[from, from + width); nothing unless all are digits.
std::optional<unsigned> GetDigits(std::string_view text, std::size_t from, std::size_t width) {
  // The range is not checked here: callers make sure that the text reaches from + width.
  unsigned value = 0;
  for (std::size_t i = from; i < from + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

void PutDate(char* out, Date date) {
  PutDigits(out, static_cast<unsigned>(static_cast<int>(date.year())), 4);
  out[4] = '-';
  PutDigits(out + 5, static_cast<unsigned>(date.month()), 2);
  out[7] = '-';
  PutDigits(out + 8, static_cast<unsigned>(date.day()), 2);
}

// Needs at least ten characters, which both callers check first. "2026-02-30" has the right shape
// and is refused only by IsDiaryDate.
std::optional<Date> GetDate(std::string_view text) {
  if (text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto y = GetDigits(text, 0, 4);
  const auto m = GetDigits(text, 5, 2);
  const auto d = GetDigits(text, 8, 2);
  if (!y || !m || !d) return std::nullopt;
  const Date date{year{static_cast<int>(*y)}, month{*m}, day{*d}};
  if (!IsDiaryDate(date)) return std::nullopt;
  return date;
}

}  // namespace

// The year bounds keep every year at four digits, which PutDate's fixed offsets need.
bool IsDiaryDate(Date date) {
  return date.ok() && date.year() >= year{1} && date.year() <= year{9999};
}

std::string IsoDate(Date date) {
  if (!IsDiaryDate(date)) throw std::invalid_argument("not a date of the years 1 to 9999");
  std::string text(10, '\0');
  PutDate(text.data(), date);
  return text;
}

std::string ShownDate(Date date) {
  const std::string iso = IsoDate(date);
  return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

std::optional<Date> ParseIsoDate(std::string_view text) {
  if (text.size() != 10) return std::nullopt;
  return GetDate(text);
}

std::string IsoMoment(std::chrono::sys_seconds moment) {
  // Floor rounds towards the past, so a moment before 1970 falls on its own day and the time left
  // over is never negative.
  const std::chrono::sys_days days = std::chrono::floor<std::chrono::days>(moment);
  const Date date{days};
  if (!IsDiaryDate(date)) throw std::invalid_argument("not a moment of the years 1 to 9999");
  const std::chrono::hh_mm_ss time{moment - days};
  std::string text = "0000-00-00T00:00:00Z";
  PutDate(text.data(), date);
  PutDigits(text.data() + 11, static_cast<unsigned>(time.hours().count()), 2);
  PutDigits(text.data() + 14, static_cast<unsigned>(time.minutes().count()), 2);
  PutDigits(text.data() + 17, static_cast<unsigned>(time.seconds().count()), 2);
  return text;
}

std::optional<std::chrono::sys_seconds> ParseIsoMoment(std::string_view text) {
  // The length is tested first, so the indexing after it stays inside the text.
  if (text.size() != 20 || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
      text[19] != 'Z') {
    return std::nullopt;
  }
  const std::optional<Date> date = GetDate(text.substr(0, 10));
  const auto h = GetDigits(text, 11, 2);
  const auto m = GetDigits(text, 14, 2);
  const auto s = GetDigits(text, 17, 2);
  if (!date || !h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
  return std::chrono::sys_days{*date} + std::chrono::hours{*h} + std::chrono::minutes{*m} +
         std::chrono::seconds{*s};
}

namespace {

bool IsDateSeparator(char c) {
  return c == '.' || c == ',' || c == '/' || c == '-' || c == ' ';
}

// Whether a part of `digits` can take no further digit.
bool PartFull(DatePart part, std::string_view digits) {
  // A lone "3" may still become day 30 or 31 and stays open; "4" cannot, so in "452026" the 4 is
  // the day, the 5 the month and 2026 the year.
  switch (part) {
    case DatePart::kDay:
      return digits.size() == 2 || (digits.size() == 1 && digits[0] >= '4');
    case DatePart::kMonth:
      return digits.size() == 2 || (digits.size() == 1 && digits[0] >= '2');
    case DatePart::kYear:
      return digits.size() == 4;
  }
  return true;
}

}  // namespace

TypedDate SplitTypedDate(std::string_view text, DatePart from) {
  TypedDate typed;
  const bool separated = text.find_first_of(".,/- ") != std::string_view::npos;
  int part = separated ? 0 : static_cast<int>(from);
  bool closed = false;  // the part was filled: a digit opens the next one
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      if (closed) {
        ++part;
        closed = false;
      }
      // Must come before the indexing below: a digit after a full year would otherwise reach a
      // fourth part.
      if (part > 2) {
        typed.tooLong = true;
        break;
      }
      std::string& digits = typed.parts[static_cast<std::size_t>(part)];
      digits += c;
      closed = PartFull(static_cast<DatePart>(part), digits);
    } else if (IsDateSeparator(c)) {
      // Ends the part being typed; after a filled part, or before any
      // digit, it ends nothing.
      if (!closed && !typed.parts[static_cast<std::size_t>(part)].empty()) closed = true;
    } else {
      typed.tooLong = true;  // no date is written so
      break;
    }
  }
  typed.whole = part == 2 && closed;
  // A filled day or month already points to the next part: "18" gives the month, while "1" stays
  // on the day.
  typed.current = static_cast<DatePart>(closed && part < 2 ? part + 1 : part);
  return typed;
}

DateReading ReadTypedDate(std::string_view text, DatePart from, Date shown) {
  const TypedDate typed = SplitTypedDate(text, from);
  const std::string quoted = "«" + std::string(text) + "»";
  if (typed.tooLong) return {std::nullopt, "Такой даты нет: " + quoted};
  const auto value = [](const std::string& digits, unsigned otherwise) {
    if (digits.empty()) return otherwise;
    unsigned number = 0;
    for (const char c : digits) number = number * 10 + static_cast<unsigned>(c - '0');
    return number;
  };
  const std::string& yearDigits = typed.parts[2];
  // A short year such as "26" is refused, not completed from the shown year.
  if (!yearDigits.empty() && yearDigits.size() < 4) {
    return {std::nullopt, "Год в дате " + quoted + " пишется четырьмя цифрами"};
  }
  const Date date{
      year{static_cast<int>(value(yearDigits, static_cast<unsigned>(int(shown.year()))))},
      month{value(typed.parts[1], static_cast<unsigned>(shown.month()))},
      day{value(typed.parts[0], static_cast<unsigned>(shown.day()))}};
  // Catches combinations too: "31" typed as the day while an April date is shown names no date.
  if (!IsDiaryDate(date)) return {std::nullopt, "Такой даты нет: " + quoted};
  return {date, {}};
}

}  // namespace vitogram
