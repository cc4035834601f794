/*
 * Checks how dates and moments are read from text and written back, how a day-first date is
 * understood while it is being typed, and where the diary file is placed for given environment
 * values. Each test runs rows of input through one or two functions and compares the whole result,
 * so a new case is usually just a new row. The typed-date tests look at the same input from two
 * sides: the date or message it ends in, and how its digits are spread over day, month and year on
 * the way. No state is shared between the tests, so their order does not matter.
 */
#include "diary/date.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diary/error.h"
#include "diary/location.h"
#include "testing/diary_records.h"

namespace vitogram::test {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A row with a date is checked in both directions, a row without one only for being refused. The
// reader takes exactly the form the writer makes: a one-digit month or a trailing space is enough
// to refuse the text.
TEST(IsoDate, ReadAndWritten) {
  const struct {
    std::string_view text;
    std::optional<Date> date;
  } cases[] = {
      {"2026-12-16", Day(2026, 12, 16)},
      {"0001-01-01", Day(1, 1, 1)},
      {"9999-12-31", Day(9999, 12, 31)},
      {"2024-02-29", Day(2024, 2, 29)},
      {"2026-02-29", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-00-10", std::nullopt},
      {"0000-01-01", std::nullopt},
      {"2026-1-16", std::nullopt},
      {"2026-12-16 ", std::nullopt},
      {"2026/12/16", std::nullopt},
      {"20x6-12-16", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseIsoDate(c.text), c.date);
    // Rows that must be refused hold no date to write back, and dereferencing an empty optional is
    // undefined.
    if (c.date) {
      EXPECT_EQ(IsoDate(*c.date), c.text);
    }
  }
  // 9999 is the last year written in the table; the next one throws instead of giving a five-digit
  // year.
  EXPECT_THROW(IsoDate(Day(10000, 1, 1)), std::invalid_argument);
}

TEST(IsoMoment, ReadAndWritten) {
  // Hour 23, then 5 minutes and 9 seconds on top, gives 23:05:09; every field has two digits in
  // the text, so the zeros are checked too.
  const std::chrono::sys_seconds moment =
      Moment(Day(2026, 12, 16), 23) + std::chrono::minutes{5} + std::chrono::seconds{9};
  EXPECT_EQ(IsoMoment(moment), "2026-12-16T23:05:09Z");
  EXPECT_EQ(ParseIsoMoment("2026-12-16T23:05:09Z"), moment);
  // Hour 24, a missing Z, a space in place of T, and minute 60.
  for (const std::string_view bad : {"2026-12-16T24:00:00Z", "2026-12-16T23:05:09",
                                     "2026-12-16 23:05:09Z", "2026-12-16T23:60:09Z"}) {
    EXPECT_EQ(ParseIsoMoment(bad), std::nullopt) << bad;
  }
}

// A date typed whole from any section, or a part of one in its own; the
// parts not typed are the shown date's, and nothing is guessed.
TEST(TypedDate, ReadDayFirstFromWhereTypingStarted) {
  // Supplies the parts left untyped: "18" from the day gives 18.05.2026, "7" from the month
  // 14.07.2026, "2025" from the year 14.05.2025.
  const Date shown = Day(2026, 5, 14);
  constexpr DatePart kDay = DatePart::kDay;
  constexpr DatePart kMonth = DatePart::kMonth;
  constexpr DatePart kYear = DatePart::kYear;
  const struct {
    std::string_view text;
    // Decides what bare digits mean: "1812" typed from the year is the year 1812, while "122025"
    // from the month is December 2025. A whole date with separators reads the same from any of the
    // three.
    DatePart from;
    std::optional<Date> date;
    // Empty exactly where a date is read; a refused text gives no date and a message quoting it as
    // typed.
    std::string_view problem;
  } cases[] = {
      {"18.12.2026", kDay, Day(2026, 12, 18), ""},
      {"18.12.2026", kMonth, Day(2026, 12, 18), ""},
      {"18.12.2026", kYear, Day(2026, 12, 18), ""},  // after Shift+Tab
      {"31.1.2026", kDay, Day(2026, 1, 31), ""},     // a separator after a full day
      {"1.5.2026", kDay, Day(2026, 5, 1), ""},
      {"18122026", kDay, Day(2026, 12, 18), ""},
      {"5122026", kDay, Day(2026, 12, 5), ""},  // a day from 4 takes one digit
      {"1/2-2024", kDay, Day(2024, 2, 1), ""},
      {"29.02.2024", kDay, Day(2024, 2, 29), ""},  // not moved to the 28th on the way
      {"18", kDay, Day(2026, 5, 18), ""},
      {"18.12", kDay, Day(2026, 12, 18), ""},
      {"7", kMonth, Day(2026, 7, 14), ""},
      {"122025", kMonth, Day(2025, 12, 14), ""},
      {"2025", kYear, Day(2025, 5, 14), ""},
      {"1812", kYear, Day(1812, 5, 14), ""},
      {"29.02.2026", kDay, std::nullopt, "Такой даты нет: «29.02.2026»"},
      {"32.01.2026", kDay, std::nullopt, "Такой даты нет: «32.01.2026»"},
      {"00.01.2026", kDay, std::nullopt, "Такой даты нет: «00.01.2026»"},
      {"1.13.2026", kDay, std::nullopt, "Такой даты нет: «1.13.2026»"},
      {"1.1.0000", kDay, std::nullopt, "Такой даты нет: «1.1.0000»"},
      {"18.12.20261", kDay, std::nullopt, "Такой даты нет: «18.12.20261»"},
      {"18.12.26", kDay, std::nullopt, "Год в дате «18.12.26» пишется четырьмя цифрами"},
      {"26", kYear, std::nullopt, "Год в дате «26» пишется четырьмя цифрами"},
  };
  for (const auto& c : cases) {
    // The starting part is in the trace because the same text stands in several rows.
    SCOPED_TRACE(std::string(c.text) + " from part " + std::to_string(int(c.from)));
    const DateReading reading = ReadTypedDate(c.text, c.from, shown);
    EXPECT_EQ(reading.date, c.date);
    EXPECT_EQ(reading.problem, c.problem);
  }
}

// What a field shows while a date is typed: each part where it goes, and
// when the date is whole.
TEST(TypedDate, SplitAsTheFieldFillsItsSections) {
  const struct {
    std::string_view text;
    DatePart from;
    // Day, month, year, holding the digits as typed with no zero added: "18.1" leaves "1" in the
    // month.
    std::array<std::string, 3> parts;
    // Where the next digit goes. "1" stays in the day because a second digit may follow, while
    // "18" fills it and moves on without a separator. Typed from the year, "18" waits for more
    // digits, but "18." turns out to be a day and moves to the first place.
    DatePart current;
    // True only once the year has its fourth digit: "18.12.202" is not whole yet.
    bool whole;
  } cases[] = {
      {"1", DatePart::kDay, {"1", "", ""}, DatePart::kDay, false},
      {"18", DatePart::kDay, {"18", "", ""}, DatePart::kMonth, false},
      {"18.", DatePart::kDay, {"18", "", ""}, DatePart::kMonth, false},
      {"18.1", DatePart::kDay, {"18", "1", ""}, DatePart::kMonth, false},
      {"18.12.202", DatePart::kDay, {"18", "12", "202"}, DatePart::kYear, false},
      {"18.12.2026", DatePart::kDay, {"18", "12", "2026"}, DatePart::kYear, true},
      {"18", DatePart::kYear, {"", "", "18"}, DatePart::kYear, false},
      {"18.", DatePart::kYear, {"18", "", ""}, DatePart::kMonth, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TypedDate typed = SplitTypedDate(c.text, c.from);
    EXPECT_EQ(typed.parts, c.parts);
    EXPECT_EQ(typed.current, c.current);
    EXPECT_EQ(typed.whole, c.whole);
    EXPECT_FALSE(typed.tooLong);
  }
}

// An absolute XDG_DATA_HOME wins, and HOME is then not needed at all. Unset, empty or relative, it
// is passed over for .local/share under HOME.
TEST(DiaryPath, FromTheEnvironment) {
  const struct {
    const char* xdgDataHome;
    const char* home;
    std::filesystem::path path;
  } cases[] = {
      {"/data", "/home/u", "/data/vitogram/diary.sqlite"},
      {"/data/", "/home/u", "/data/vitogram/diary.sqlite"},
      {nullptr, "/home/u", "/home/u/.local/share/vitogram/diary.sqlite"},
      {"", "/home/u", "/home/u/.local/share/vitogram/diary.sqlite"},
      {"relative/data", "/home/u", "/home/u/.local/share/vitogram/diary.sqlite"},
      {"/data", nullptr, "/data/vitogram/diary.sqlite"},
  };
  for (const auto& c : cases) {
    // Normalised so that the place is compared, not its spelling. A null value is printed as
    // "(unset)", since streaming a null char pointer is undefined.
    EXPECT_EQ(DiaryPath(c.xdgDataHome, c.home).lexically_normal(), c.path)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
  }
  // The cast gives all three elements the type const char*, without which the list's element type
  // could not be deduced.
  for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
    EXPECT_THAT([&] { DiaryPath(nullptr, home); },
                ThrowsMessage<DiaryError>(
                    StrEq("Не удалось найти место для дневника: переменная окружения HOME не "
                          "задана или не является полным путём")));
  }
}

}  // namespace
}  // namespace vitogram::test
