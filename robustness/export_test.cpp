// «Экспорт…» of a long range: the CSV is written a day at a time as the
// diary is read, so what the export holds stays that of one day however
// many are written; and a cancelled or failed export leaves the chosen file
// as it was and nothing beside it. Every allocation of this program is
// counted (testing/counted_allocations.h); so the test is a program of its
// own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

#include "diary/csv_export.h"
#include "testing/counted_allocations.h"
#include "testing/diary_records.h"

namespace vitogram::test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

constexpr int kFoodsADay = 40;

// `days` days from 1 January 2025, a meal of kFoodsADay foods each.
void RecordDays(Diary& diary, int days) {
  std::vector<RecordedFood> foods;
  for (int f = 0; f < kFoodsADay; ++f) {
    foods.push_back(Food(Product("Продукт " + std::to_string(f), float(f)), "123,4567", f % 12));
  }
  const Date first = Day(2025, 1, 1);
  for (int d = 0; d < days; ++d) {
    diary.Record(Meal(Date{std::chrono::sys_days{first} + std::chrono::days{d}}, "Обед", foods),
                 kToday);
  }
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files.push_back(entry.path().filename());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class ExportTest : public DiaryTest {
 protected:
  std::filesystem::path Folder() const { return scratch_.path() / "Документы"; }
  // The file chosen, holding an older export.
  std::filesystem::path Chosen() const {
    std::filesystem::create_directories(Folder());
    const std::filesystem::path chosen = Folder() / "дневник.csv";
    std::ofstream(chosen) << "an older export";
    return chosen;
  }
};

TEST_F(ExportTest, HoldsADayAndAChunkOfTextHoweverLongTheRange) {
  Diary diary(path_);
  RecordDays(diary, 450);  // about 4.5 MB of text
  const Date first = Day(2025, 1, 1);
  const Date last = Day(2026, 12, 31);
  const std::filesystem::path chosen = Chosen();
  // The first read of the diary prepares what every later one uses.
  diary.Day(first);

  const std::size_t start = StartPeak();
  int days = 0;
  const std::optional<std::vector<UnwritableDay>> left =
      ExportCsv(diary, first, last, chosen, [&](Date) { return ++days > 0; });
  const std::size_t held = PeakSince(start);

  ASSERT_EQ(left, std::vector<UnwritableDay>{});
  EXPECT_EQ(days, 450);
  const std::string text = Bytes(chosen);
  EXPECT_THAT(text, StartsWith("\xEF\xBB\xBF"
                               "Строка;Дата;"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 450 * (kFoodsADay + 1));
  EXPECT_GT(text.size(), std::size_t{4} << 20);
  EXPECT_LT(held, std::size_t{512} << 10) << "bytes held beyond the diary's own";
  EXPECT_THAT(FilesIn(Folder()), ElementsAre("дневник.csv"));
}

// Stopped after a few days, or failing as the file grows past what the
// system lets this process write: the older file stays, and nothing is left
// beside it.
TEST_F(ExportTest, CancelledOrFailedLeavesTheChosenFileAsItWas) {
  Diary diary(path_);
  RecordDays(diary, 20);  // about 270 kB, written in several chunks
  const std::filesystem::path chosen = Chosen();

  int asked = 0;
  EXPECT_EQ(ExportCsv(diary, Day(2025, 1, 1), Day(2025, 12, 31), chosen,
                      [&](Date) { return ++asked < 12; }),
            std::nullopt);
  EXPECT_EQ(asked, 12);
  EXPECT_EQ(Bytes(chosen), "an older export");
  EXPECT_THAT(FilesIn(Folder()), ElementsAre("дневник.csv"));

  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit small{100 * 1024, limit.rlim_max};
  const auto signal = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  try {
    ExportCsv(diary, Day(2025, 1, 1), Day(2025, 12, 31), chosen);
  } catch (const DiaryError& e) {
    message = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, signal);
  EXPECT_THAT(message, StartsWith("Не удалось записать файл " + Quoted(chosen) + ": "));
  EXPECT_EQ(Bytes(chosen), "an older export");
  EXPECT_THAT(FilesIn(Folder()), ElementsAre("дневник.csv"));
}

}  // namespace
}  // namespace vitogram::test
