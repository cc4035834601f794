// The first record makes a whole diary or none: each write, truncation,
// flush and deletion SQLite makes on the way fails in turn, and whatever
// the step, either no diary is left, or a whole one that opens; nothing is
// left beside it; the message says what happened; and the same meal, tried
// again, is recorded once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diary/diary.h"
#include "testing/diary_records.h"
#include "testing/failing_vfs.h"

namespace vitogram::test {
namespace {

using ::testing::AnyOf;
using ::testing::StrEq;

TEST_F(DiaryTest, FirstRecordFailingAtAnyStepLeavesAWholeDiaryOrNone) {
  FailingVfs::Register();
  const std::string failed = "Не удалось записать дневник " + Quoted(path_) + ": ";
  const RecordedMeal lunch = Meal(Day(2026, 12, 16), "Обед", {Food(Product("Суп", 30), "250")});
  const struct {
    const char* what;
    Fault fault;
    ::testing::Matcher<std::string> message;
  } cases[] = {
      {"a full disk", Fault::kDiskFull, StrEq(failed + "диск заполнен")},
      {"an I/O error", Fault::kIoError,
       AnyOf(StrEq(failed + "ошибка ввода-вывода"),
             StrEq(failed + "запись могла не сохраниться; дневник будет проверен при следующем "
                            "открытии"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::int64_t step = 0;; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      std::filesystem::remove_all(path_.parent_path());
      DiaryOptions options;
      options.vfs = kFailingVfs;
      Diary diary(path_, options);
      FailingVfs::Arm(step, c.fault);
      std::string message;
      try {
        diary.Record(lunch, kToday);
      } catch (const DiaryError& e) {
        message = e.what();
      }
      if (!FailingVfs::Failed()) {
        // Every step has failed once: the record went through untouched.
        EXPECT_EQ(message, "");
        EXPECT_GT(step, 10);
        break;
      }
      FailingVfs::Arm(-1, c.fault);
      if (message.empty()) {
        // SQLite went on without what failed (and said so to nobody): then
        // the meal is in a whole diary.
        const Diary whole(path_);
        whole.Check();
        EXPECT_EQ(whole.Day(lunch.date).size(), 1u);
        continue;
      }
      EXPECT_THAT(message, c.message);
      // Nothing but a diary and SQLite's files beside it.
      for (const auto& entry : std::filesystem::directory_iterator(path_.parent_path())) {
        EXPECT_TRUE(entry.path().filename().string().starts_with("diary.sqlite")) << entry.path();
      }
      std::size_t before = 0;
      if (std::filesystem::exists(path_)) {
        const Diary whole(path_);
        whole.Check();
        before = whole.Day(lunch.date).size();
        // Only where the disk left it unknown may the meal be there.
        if (before != 0) {
          EXPECT_THAT(message, ::testing::HasSubstr("могла не сохраниться"));
        }
      }
      diary.Record(lunch, kToday);
      EXPECT_EQ(Diary(path_).Day(lunch.date).size(), before + 1);
    }
  }
}

}  // namespace
}  // namespace vitogram::test
