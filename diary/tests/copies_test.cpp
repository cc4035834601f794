// Backup and restore: a copy holds the diary as it was, a restore brings it
// back and keeps what it replaced, and a refused restore changes nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diary/diary.h"
#include "diary/location.h"
#include "diary/schema.h"
#include "testing/diary_records.h"

namespace vitogram::test {
namespace {

using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The names come in the order Meals gives them, so comparing with a list checks the order as well
// as the content. The range is the year 2026, which holds the day that Named uses.
std::vector<std::string> MealNames(const Diary& diary) {
  std::vector<std::string> names;
  for (const RecordedMeal& meal : diary.Meals(Day(2026, 1, 1), Day(2026, 12, 31))) {
    names.push_back(meal.name);
  }
  return names;
}

// The meals differ in name alone: the day and the food are the same, so a list of names is enough
// to tell which state of the diary a file holds.
RecordedMeal Named(std::string name) {
  return Meal(Day(2026, 12, 16), std::move(name), {Food(Product("Суп", 30), "250")});
}

TEST_F(DiaryTest, BackupAndRestoreRoundTrip) {
  Diary diary(path_);
  diary.Record(Named("Завтрак"), kToday);
  diary.Record(Named("Обед"), kToday);
  const std::filesystem::path backup = scratch_.path() / "копия.sqlite";
  // A file already stands at the target, so the backup has to replace its content, not only create
  // a file.
  std::ofstream(backup) << "an older copy";  // the user agreed to replace it
  diary.Backup(backup);
  // One self-contained file in a rollback journal (header bytes 18 and 19
  // are 1): any program that reads it, as sqlite3 does here, makes nothing
  // beside it.
  const std::string backupBytes = Bytes(backup);
  EXPECT_EQ(backupBytes.substr(18, 2), std::string("\x01\x01"));
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(backup.c_str(), &reader), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM meal", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(reader);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_.path()), {}),
            2);  // the diary's folder and the copy
  // Compared after the read above, so a reader that had changed the copy itself would show here.
  EXPECT_EQ(Bytes(backup), backupBytes);
  // Passes by not throwing.
  diary.CheckRestorable(backup, kToday);

  // The diary now moves away from the backup in both directions: Ужин is added, and the day's
  // first meal, Завтрак, is deleted. The backup holds Завтрак and Обед, the diary Обед and Ужин,
  // so neither list can be taken for the other in the checks that follow.
  diary.Record(Named("Ужин"), kToday);
  diary.DeleteMeal(diary.Day(Day(2026, 12, 16)).front());
  ASSERT_EQ(MealNames(diary), (std::vector<std::string>{"Обед", "Ужин"}));

  // The name the restore box shows is the one the restore keeps.
  const std::filesystem::path folder = path_.parent_path();
  // Asked before the restore, while the name is still free; afterwards the same call would give
  // the next one.
  EXPECT_EQ(KeptCopyPath(path_, Day(2026, 12, 16)), folder / "diary-2026-12-16.sqlite");
  EXPECT_EQ(diary.Restore(backup, Day(2026, 12, 16)), folder / "diary-2026-12-16.sqlite");
  EXPECT_EQ(MealNames(diary), (std::vector<std::string>{"Завтрак", "Обед"}));
  // A second Diary reads the path afresh, which shows that the restored meals are in the file and
  // not just in the object that made the restore.
  EXPECT_EQ(MealNames(Diary(path_)), (std::vector<std::string>{"Завтрак", "Обед"}));
  EXPECT_EQ(MealNames(Diary(folder / "diary-2026-12-16.sqlite")),
            (std::vector<std::string>{"Обед", "Ужин"}));
  EXPECT_EQ(Bytes(backup), backupBytes);  // only read

  // Records go on after a restore; a second one that day keeps a second copy.
  diary.Record(Named("Перекус"), kToday);
  // The plain name of that day is taken by the first restore's copy, so the number 2 is added.
  EXPECT_EQ(KeptCopyPath(path_, Day(2026, 12, 16)), folder / "diary-2026-12-16-2.sqlite");
  EXPECT_EQ(diary.Restore(backup, Day(2026, 12, 16)), folder / "diary-2026-12-16-2.sqlite");
  EXPECT_EQ(MealNames(Diary(folder / "diary-2026-12-16-2.sqlite")),
            (std::vector<std::string>{"Завтрак", "Обед", "Перекус"}));
  // The first kept copy still holds what it held: the second restore did not write over it.
  EXPECT_EQ(MealNames(Diary(folder / "diary-2026-12-16.sqlite")),
            (std::vector<std::string>{"Обед", "Ужин"}));
}

TEST_F(DiaryTest, RestoreWithoutADiaryMakesIt) {
  const std::filesystem::path backup = scratch_.path() / "копия.sqlite";
  {
    // The block ends this diary before the restore, so only its backup is used from here on.
    Diary other(scratch_.path() / "other" / "diary.sqlite");
    other.Record(Named("Обед"), kToday);
    other.Backup(backup);
  }
  Diary diary(path_);
  // Constructing a Diary has made no file at path_, so there is nothing to back up yet.
  EXPECT_THAT([&] { diary.Backup(scratch_.path() / "b.sqlite"); },
              ThrowsMessage<DiaryError>(
                  StrEq("Дневник " + Quoted(path_) + " ещё не создан: сохранять нечего")));
  // An empty path says that no diary was replaced, hence no copy was kept.
  EXPECT_EQ(diary.Restore(backup, Day(2026, 12, 16)), std::filesystem::path());
  EXPECT_EQ(MealNames(diary), std::vector<std::string>{"Обед"});
}

TEST_F(DiaryTest, RefusedRestoreChangesNothing) {
  Diary diary(path_);
  diary.Record(Named("Завтрак"), kToday);
  const std::filesystem::path newer = scratch_.path() / "newer.sqlite";
  diary.Backup(newer);
  // One above kSchemaVersion is the lowest version that has to be refused as newer.
  MakeSqliteFile(newer, "PRAGMA user_version = " + std::to_string(kSchemaVersion + 1));
  const std::filesystem::path other = scratch_.path() / "other.sqlite";
  // A sound SQLite file, but with a table that is no diary's, unlike the text file below, which is
  // no database at all.
  MakeSqliteFile(other, "CREATE TABLE t (x)");
  const std::filesystem::path text = scratch_.path() / "notes.txt";
  std::ofstream(text) << "not a diary at all, but long enough to hold a header of one hundred "
                         "bytes, which a SQLite file begins with";

  const struct {
    std::filesystem::path chosen;
    std::string message;
  } cases[] = {
      {newer, "Дневник " + Quoted(newer) + " записан более новой версией Витограма (версия " +
                  std::to_string(kSchemaVersion + 1) + ", эта программа читает версии до " +
                  std::to_string(kSchemaVersion) + "); он оставлен как есть"},
      {other, "Файл " + Quoted(other) + " не является дневником Витограма; он оставлен как есть"},
      {text, "Файл " + Quoted(text) + " не является дневником Витограма; он оставлен как есть"},
      {scratch_.path(), "На месте дневника " + Quoted(scratch_.path()) +
                            " находится папка, а не файл; она оставлена как есть"},
  };
  // The check and the restore must refuse each file with the same words, so what the user is told
  // does not depend on which of them ran.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_THAT([&] { diary.CheckRestorable(c.chosen, kToday); },
                ThrowsMessage<DiaryError>(StrEq(c.message)));
    EXPECT_THAT([&] { diary.Restore(c.chosen, Day(2026, 12, 16)); },
                ThrowsMessage<DiaryError>(StrEq(c.message)));
  }
  EXPECT_EQ(MealNames(diary), std::vector<std::string>{"Завтрак"});
  // Nor is a kept copy left behind, though a restore that succeeds would have made one under this
  // name.
  EXPECT_FALSE(std::filesystem::exists(path_.parent_path() / "diary-2026-12-16.sqlite"));
}

TEST(DiaryFiles, TheDiarysOwnFilesByAnyPath) {
  const TemporaryDirectory scratch("own-files");
  const std::filesystem::path folder = scratch.path() / "vitogram";
  // The subfolder has to exist for the path through `sub/..` to resolve and for the hard link to
  // have a place.
  std::filesystem::create_directories(folder / "sub");
  const std::filesystem::path diary = folder / "diary.sqlite";
  std::ofstream(diary) << "a diary";
  std::filesystem::create_hard_link(diary, folder / "sub" / "link.sqlite");
  // Only the diary and its link exist on disk. The -wal, -shm and -journal files are therefore
  // recognised by name alone, without being there. The last three cases are the near misses: the
  // same file name in another folder, a kept copy of the diary, and an ending that is not one of
  // SQLite's.
  const struct {
    std::filesystem::path file;
    bool own;
  } cases[] = {
      {diary, true},
      {folder / "diary.sqlite-wal", true},
      {folder / "diary.sqlite-shm", true},
      {folder / "diary.sqlite-journal", true},
      {folder / "sub" / ".." / "diary.sqlite", true},
      {folder / "sub" / "link.sqlite", true},  // the same file by another name
      {folder / "sub" / "diary.sqlite", false},
      {folder / "diary-2026-12-16.sqlite", false},
      {folder / "diary.sqlite-x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(IsDiaryOwnFile(diary, c.file), c.own);
  }
}

}  // namespace
}  // namespace vitogram::test
