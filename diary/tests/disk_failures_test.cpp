// What the disk and the file refuse, said as it is. The first record makes
// a whole diary or none: each write, truncation, flush and deletion SQLite
// makes on the way fails in turn, and whatever the step, either no diary is
// left, or a whole one that opens; nothing is left beside it; the message
// says what happened; and the same meal, tried again, is recorded once. A
// change the disk left uncertain is said so and checked; a table out of
// ids and a path SQLite cannot open are no full disk.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diary/diary.h"
#include "diary/schema.h"
#include "testing/diary_records.h"
#include "testing/failing_vfs.h"

namespace vitogram::test {
namespace {

using ::testing::AnyOf;
using ::testing::StrEq;

// A day of many foods, over many pages, before the day the tests read.
RecordedMeal Feast() {
  RecordedMeal feast = Meal(Day(2026, 12, 15), "Ужин", {});
  for (int i = 0; i < 300; ++i) {
    feast.foods.push_back(Food(Product("Блюдо номер " + std::to_string(i), 1), "1"));
  }
  return feast;
}

// Damage where reading a day after the feast never looks: only a check
// finds it.
void DamageTheFirstFoodPage(const std::filesystem::path& path) {
  sqlite::Connection db(path, SQLITE_OPEN_READONLY);
  const std::int64_t page =
      db.QueryInt("SELECT min(pageno) FROM dbstat WHERE name = 'food' AND pagetype = 'leaf'");
  db.Close();
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp((page - 1) * 4096);
  file << std::string(8, '\xff');
}

::testing::Matcher<std::string> Damaged(const std::filesystem::path& path) {
  return ::testing::AllOf(::testing::StartsWith("Дневник " + Quoted(path) + " повреждён ("),
                          ::testing::EndsWith("); он оставлен как есть"));
}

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

TEST_F(DiaryTest, AChangeTheDiskLeftUncertainIsCheckedAtTheNextOpening) {
  FailingVfs::Register();
  DiaryOptions options;
  options.vfs = kFailingVfs;
  Diary diary(path_, options);
  diary.Record(Feast(), kToday);
  const RecordedMeal lunch = Meal(Day(2026, 12, 16), "Обед", {Food(Product("Суп", 30), "250")});
  const std::string uncertain = "Не удалось записать дневник " + Quoted(path_) +
                                ": запись могла не сохраниться; дневник будет проверен при "
                                "следующем открытии";
  // The steps of a record, failing each in turn until one fails a flush of
  // the commit: the disk may or may not have kept it.
  std::string message;
  for (std::int64_t step = 0; message != uncertain; ++step) {
    FailingVfs::Arm(step, Fault::kIoError);
    message.clear();
    try {
      diary.Record(lunch, kToday);
    } catch (const DiaryError& e) {
      message = e.what();
    }
    ASSERT_TRUE(FailingVfs::Failed()) << "no step left the outcome unknown";
  }
  FailingVfs::Arm(-1, Fault::kIoError);

  DamageTheFirstFoodPage(path_);
  EXPECT_NO_THROW(Diary(path_).Day(lunch.date));
  EXPECT_THAT([&] { diary.Day(lunch.date); }, ThrowsMessage<DiaryError>(Damaged(path_)));
}

// A window checks the file on a connection of its own while the program is
// idle and hands a passed check over; a failed one hands nothing, nor does
// one of another opening, and the first change still finds the damage
// before it writes.
TEST_F(DiaryTest, TheFirstChangeChecksTheFileUnlessACheckOfItsOpeningPassed) {
  EXPECT_EQ(Diary(path_).Opening(), 0u);
  const RecordedMeal lunch = Meal(Day(2026, 12, 16), "Обед", {Food(Product("Суп", 30), "250")});
  Diary(path_).Record(Feast(), kToday);
  DamageTheFirstFoodPage(path_);
  Diary diary(path_);
  EXPECT_NE(diary.Opening(), 0u);
  const Diary other(path_);
  EXPECT_THAT([&] { other.Check(); }, ThrowsMessage<DiaryError>(Damaged(path_)));
  diary.TakeCheck(diary.Opening() + 1);
  const std::string bytes = Bytes(path_);
  EXPECT_THAT([&] { diary.Record(lunch, kToday); }, ThrowsMessage<DiaryError>(Damaged(path_)));
  EXPECT_EQ(Bytes(path_), bytes);
}

TEST_F(DiaryTest, TheRealCauseIsSaid) {
  const RecordedMeal lunch = Meal(Day(2026, 12, 16), "Обед", {Food(Product("Суп", 30), "250")});
  // A table whose ids are spent, which only a file made by hand reaches.
  Diary(path_).Record(lunch, kToday);
  MakeSqliteFile(path_, "UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'meal'");
  // A path longer than SQLite opens, in folders the system makes.
  std::filesystem::path deep = scratch_.path();
  for (const char letter : {'a', 'b', 'c', 'd', 'e', 'f'}) deep /= std::string(90, letter);
  deep /= "diary.sqlite";
  const struct {
    std::filesystem::path path;
    std::string reason;
  } cases[] = {
      {path_,
       "номера записей в нём исчерпаны (в файле уже есть запись с наибольшим возможным "
       "номером)"},
      {deep, "слишком длинное имя"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Diary diary(c.path);
    EXPECT_THAT([&] { diary.Record(lunch, kToday); },
                ThrowsMessage<DiaryError>(
                    StrEq("Не удалось записать дневник " + Quoted(c.path) + ": " + c.reason)));
  }
  EXPECT_EQ(Diary(path_).Day(lunch.date).size(), 1u);
}

}  // namespace
}  // namespace vitogram::test
