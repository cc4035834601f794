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
  for (std::size_t i = width; i-- > 0;) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// The digits of text[from, from + width); nothing unless all are digits.
std::optional<unsigned> GetDigits(std::string_view text, std::size_t from, std::size_t width) {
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

bool IsDiaryDate(Date date) {
  return date.ok() && date.year() >= year{1} && date.year() <= year{9999};
}

std::string IsoDate(Date date) {
  if (!IsDiaryDate(date)) throw std::invalid_argument("not a date of the years 1 to 9999");
  std::string text(10, '\0');
  PutDate(text.data(), date);
  return text;
}

std::optional<Date> ParseIsoDate(std::string_view text) {
  if (text.size() != 10) return std::nullopt;
  return GetDate(text);
}

std::string IsoMoment(std::chrono::sys_seconds moment) {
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

}  // namespace vitogram
