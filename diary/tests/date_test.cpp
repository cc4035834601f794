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
    if (c.date) {
      EXPECT_EQ(IsoDate(*c.date), c.text);
    }
  }
  EXPECT_THROW(IsoDate(Day(10000, 1, 1)), std::invalid_argument);
}

TEST(IsoMoment, ReadAndWritten) {
  const std::chrono::sys_seconds moment =
      Moment(Day(2026, 12, 16), 23) + std::chrono::minutes{5} + std::chrono::seconds{9};
  EXPECT_EQ(IsoMoment(moment), "2026-12-16T23:05:09Z");
  EXPECT_EQ(ParseIsoMoment("2026-12-16T23:05:09Z"), moment);
  for (const std::string_view bad : {"2026-12-16T24:00:00Z", "2026-12-16T23:05:09",
                                     "2026-12-16 23:05:09Z", "2026-12-16T23:60:09Z"}) {
    EXPECT_EQ(ParseIsoMoment(bad), std::nullopt) << bad;
  }
}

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
    EXPECT_EQ(DiaryPath(c.xdgDataHome, c.home).lexically_normal(), c.path)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
  }
  for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
    EXPECT_THAT([&] { DiaryPath(nullptr, home); },
                ThrowsMessage<DiaryError>(
                    StrEq("Не удалось найти место для дневника: переменная окружения HOME не "
                          "задана или не является полным путём")));
  }
}

}  // namespace
}  // namespace vitogram::test
