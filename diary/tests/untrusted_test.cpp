// Files from outside: a restored backup and the diary's own file are taken
// only when their schema and every value read are a diary's, are refused
// with a message that says why, and are left byte for byte as they were,
// with nothing made beside them. What a log beside a file never committed
// is never taken in.

#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "diary/diary.h"
#include "diary/location.h"
#include "diary/schema.h"
#include "testing/diary_records.h"

namespace vitogram::test {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace fs = std::filesystem;

// The bytes of a file and of every file beside it that shares its name's start
// (its log, its journal), by name.
std::map<std::string, std::string> FilesOf(const fs::path& file) {
  // Every entry of the folder goes into the map, so a file that appears or vanishes changes it.
  // Contents are kept only for names that begin with this file's name; the others map to an empty
  // string.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    // Converts a path straight to std::string, which works where the native path character is
    // char, as on POSIX.
    const std::string name = entry.path().filename();
    files[name] = name.starts_with(file.filename().string()) ? Bytes(entry.path()) : "";
  }
  return files;
}

std::string Refused(const fs::path& file, std::string_view why) {
  // The frame for a file turned down as a whole, such as for its schema; Damaged below is for a
  // value found bad while reading.
  return "Файл " + Quoted(file) + " не принят как дневник Витограма: " + std::string(why) +
         "; он оставлен как есть";
}

std::string Damaged(const fs::path& file, std::string_view what) {
  return "Дневник " + Quoted(file) + " повреждён: " + std::string(what) + "; он оставлен как есть";
}

// Writes into a diary file with SQLite alone, as any program could,
// writable schema allowed; each call is a connection of its own.
void Change(const fs::path& file, const std::string& sql) {
  MakeSqliteFile(file, "PRAGMA writable_schema = ON; " + sql);
}

// A table's SQL with `from` replaced by `to`, written over the schema.
std::string Rewrite(std::string_view table, std::string_view from, std::string_view to) {
  // The text in `from` must match the stored SQL exactly: when it is not found, replace() changes
  // nothing and reports no error. Neither string may hold a single quote, since both are pasted
  // into SQL literals.
  return "UPDATE sqlite_schema SET sql = replace(sql, '" + std::string(from) + "', '" +
         std::string(to) + "') WHERE name = '" + std::string(table) + "'";
}

// Gives each test a diary holding only «Завтрак» and a backup of another diary holding other
// meals, so the meal names alone tell whether a restore took place.
class UntrustedFileTest : public DiaryTest {
 protected:
  void SetUp() override {
    diary_.Record(Meal(kDay, "Завтрак", {Food(Product("Молоко", 60), "200")}), kToday);
    fs::create_directories(outside_);
    // A clean backup of another diary: two meals, a measurement, an own food.
    Diary other(scratch_.path() / "other" / "diary.sqlite");
    other.Record(Meal(kDay, "Обед", {Food(Product("Суп", 30), "250")}), kToday);
    // This meal and its food are the second rows of their tables and get id 2, which the cases
    // below address with WHERE id = 2.
    other.Record(Meal(kDay, "Ужин", {Food(Product("Каша", 90), "150", 4)}), kToday);
    Measurement measured;
    measured.date = kDay;
    measured.recordedAt = Moment(kDay, 8);
    // Fixed-point with four places: 70.5 kg, a height of 175 cm, an age of 30.
    measured.weight = 705000;
    measured.height = 1750000;
    measured.age = 300000;
    other.RecordMeasurement(measured, kToday);
    OwnFood syrniki;
    syrniki.product.Name = "Сырники";
    syrniki.product.Protein = 17.25f;
    other.AddOwnFoods({{syrniki}});
    other.Backup(clean_);
  }

  std::vector<std::string> MealNames() const {
    std::vector<std::string> names;
    // Reads through a new Diary on the same path, so the names come from the file and not from
    // anything `diary_` may hold.
    for (const RecordedMeal& meal : Diary(path_).Day(kDay)) names.push_back(meal.name);
    return names;
  }

  const Date kDay = Day(2026, 12, 16);
  // `path_` and `scratch_` belong to the base class, which is constructed first, so these
  // initialisers can use them.
  Diary diary_{path_};
  const fs::path outside_ = scratch_.path() / "chosen";
  const fs::path clean_ = scratch_.path() / "clean.sqlite";
};

// Each case spoils a copy of the clean backup in its own way. The result is offered first as a
// backup to restore, then as the diary's own file, and both times the exact message and the
// untouched bytes are checked.
TEST_F(UntrustedFileTest, CraftedFilesAreRefusedAndLeftAsTheyAre) {
  const std::string v1 = Bytes(fs::path(VITOGRAM_DIARY_FIXTURES) / "diary-v1.sql");
  const auto refused = [](std::string why) {
    // `why` is captured by value because the outer call has returned, and its parameter is gone,
    // by the time the message is asked for.
    return [why](const fs::path& file) { return Refused(file, why); };
  };
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;  // from a copy of the clean backup
    std::function<std::string(const fs::path&)> message;
    // As the diary itself, where reading finds it before a check does.
    std::function<std::string(const fs::path&)> openMessage = nullptr;
  } cases[] = {
      {"a trigger",
       [](const fs::path& f) {
         Change(f, "CREATE TRIGGER wipe AFTER INSERT ON meal BEGIN DELETE FROM meal; END");
       },
       refused("в нём есть лишний триггер «wipe»")},
      {"a view that never ends",
       [](const fs::path& f) {
         // Selecting from this view would never finish, so it has to be recognised from the schema
         // alone, without being queried.
         Change(f,
                "CREATE VIEW endless AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                "FROM c) SELECT x FROM c");
       },
       refused("в нём есть лишнее представление «endless»")},
      {"an extra index",
       [](const fs::path& f) { Change(f, "CREATE INDEX by_name ON food (name)"); },
       refused("в нём есть лишний индекс «by_name»")},
      {"an extra table", [](const fs::path& f) { Change(f, "CREATE TABLE notes (x)"); },
       refused("в нём есть лишняя таблица «notes»")},
      {"a missing index", [](const fs::path& f) { Change(f, "DROP INDEX meal_by_date"); },
       refused("в нём нет индекса «meal_by_date»")},
      {"an extra column",
       [](const fs::path& f) { Change(f, "ALTER TABLE meal ADD COLUMN note TEXT"); },
       refused("в таблице «meal» лишний столбец «note»")},
      {"a missing column",
       [](const fs::path& f) { Change(f, "ALTER TABLE food DROP COLUMN spare3"); },
       refused("в таблице «food» нет столбца «spare3»")},
      {"a table that is not STRICT",
       [](const fs::path& f) { Change(f, Rewrite("food", ") STRICT", ")")); },
       refused("таблица «food» объявлена без STRICT")},
      {"a loose type",
       [](const fs::path& f) {
         // In a STRICT table ANY is a permitted type that takes values of every kind, so being
         // STRICT is not enough and the declared types are compared as well.
         Change(f, Rewrite("food", "group_index INTEGER", "group_index ANY"));
       },
       refused("столбец «food.group_index» объявлен как «ANY», а не «INTEGER»")},
      {"a missing CHECK, and a group of 1000000",
       [](const fs::path& f) {
         // Two connections: the second parses the altered schema and so no longer enforces the
         // CHECK. The message names the missing check and not the group, which shows that the
         // schema is judged before the values.
         Change(f, Rewrite("food", " CHECK (group_index BETWEEN 0 AND 11)", ""));
         Change(f, "UPDATE food SET group_index = 1000000");
       },
       refused("в таблице «food» нет проверки check(group_index between 0 and 11)")},
      {"a group of 1000000 under its CHECK",
       [](const fs::path& f) {
         // Three steps leave a correct schema around a bad value. Taking out the CHECK leaves «NOT
         // NULL ,» with a space before the comma; the value is changed while nothing forbids it;
         // then that odd spacing is the mark by which the CHECK is put back. Only reading the
         // value can find it now.
         Change(f, Rewrite("food", " CHECK (group_index BETWEEN 0 AND 11)", " "));
         Change(f, "UPDATE food SET group_index = 1000000 WHERE id = 2");
         Change(f, Rewrite("food", "group_index INTEGER NOT NULL ,",
                           "group_index INTEGER NOT NULL CHECK (group_index BETWEEN 0 AND 11),"));
       },
       [](const fs::path& f) {
         return Damaged(f, "у продукта 2 группа 1000000, а бывает от 0 до 11");
       }},
      {"a missing table, its index named first",
       [](const fs::path& f) { Change(f, "DROP TABLE measurement"); },
       refused("в нём нет индекса «measurement_by_date»")},
      {"a weight of 0 under its CHECK",
       [](const fs::path& f) {
         // The same three steps as for the food's group: open the CHECK, write the value, close it
         // again.
         Change(f, Rewrite("measurement", " CHECK (weight_x10000 > 0)", " "));
         Change(f, "UPDATE measurement SET weight_x10000 = 0");
         Change(f, Rewrite("measurement", "weight_x10000 INTEGER NOT NULL ,",
                           "weight_x10000 INTEGER NOT NULL CHECK (weight_x10000 > 0),"));
       },
       [](const fs::path& f) {
         return Damaged(f, "у измерения 1 вес 0 кг, а должен быть больше нуля");
       }},
      {"a height whose index is beyond reach",
       [](const fs::path& f) {
         // Both numbers are above zero and pass their CHECKs; stored 1 is 0.0001 cm, and 10^17 is
         // 10^13 kg. The trouble appears only when the body mass index is worked out from the two.
         Change(f, "UPDATE measurement SET height_x10000 = 1, weight_x10000 = 100000000000000000");
       },
       [](const fs::path& f) {
         return Damaged(f,
                        "у измерения 1 при росте 0,0001 см и весе 10000000000000 кг индекс массы "
                        "тела не вычислить");
       }},
      {"an own food's group of 40 under its CHECK",
       [](const fs::path& f) {
         Change(f, Rewrite("own_food", " CHECK (group_index BETWEEN 0 AND 11)", " "));
         Change(f, "UPDATE own_food SET group_index = 40");
         Change(f, Rewrite("own_food", "group_index INTEGER NOT NULL ,",
                           "group_index INTEGER NOT NULL CHECK (group_index BETWEEN 0 AND 11),"));
       },
       [](const fs::path& f) {
         return Damaged(f, "у своего продукта 1 «Сырники» группа 40, а бывает от 0 до 11");
       }},
      {"an own food's name too long for a list, under its CHECK",
       [](const fs::path& f) {
         Change(f, Rewrite("own_food", " CHECK (length(name) BETWEEN 1 AND 255)", " "));
         // 128 zero bytes give 256 hex digits «0», all turned into «x»: one character over the
         // limit of 255.
         Change(f, "UPDATE own_food SET name = replace(hex(zeroblob(128)), '0', 'x')");
         // In this table the CHECK followed UNIQUE, so the mark to look for is «UNIQUE ,».
         Change(f,
                Rewrite("own_food", "UNIQUE ,", "UNIQUE CHECK (length(name) BETWEEN 1 AND 255),"));
       },
       [](const fs::path& f) {
         // The message cuts the name after 100 characters and adds an ellipsis, so an overlong
         // name cannot flood it.
         return Damaged(f, "у своего продукта 1 «" + std::string(100, 'x') +
                               "…» название длиннее 255 символов");
       }},
      {"an own food's value beyond a float",
       [](const fs::path& f) { Change(f, "UPDATE own_food SET protein = 1e300"); },
       [](const fs::path& f) {
         // 1e300 is an ordinary finite number for SQLite's 8-byte REAL, but a float ends near
         // 3.4e38.
         return Damaged(f, "у своего продукта 1 «Сырники» значение 2 вне пределов");
       }},
      {"a negative value of an own food",
       [](const fs::path& f) { Change(f, "UPDATE own_food SET iron = -0.5"); },
       [](const fs::path& f) {
         return Damaged(f, "у своего продукта 1 «Сырники» значение 18 вне пределов");
       }},
      {"a sex out of range", [](const fs::path& f) { Change(f, "UPDATE meal SET sex_index = 7"); },
       [](const fs::path& f) { return Damaged(f, "у приёма пищи 1 пол 7, а бывает от -1 до 1"); }},
      {"an activity out of range",
       [](const fs::path& f) { Change(f, "UPDATE meal SET activity_index = 35 WHERE id = 2"); },
       [](const fs::path& f) {
         return Damaged(f, "у приёма пищи 2 активность 35, а бывает от -1 до 34");
       }},
      {"a date that is none",
       [](const fs::path& f) { Change(f, "UPDATE meal SET date = '2026-02-30' WHERE id = 2"); },
       [](const fs::path& f) { return Damaged(f, "дата «2026-02-30» не читается"); }},
      {"a newer version",
       [](const fs::path& f) {
         // Counted from the current version, so the case stays one step ahead when the schema
         // moves on.
         Change(f, "PRAGMA user_version = " + std::to_string(kSchemaVersion + 1));
       },
       [](const fs::path& f) {
         return "Дневник " + Quoted(f) + " записан более новой версией Витограма (версия " +
                std::to_string(kSchemaVersion + 1) + ", эта программа читает версии до " +
                std::to_string(kSchemaVersion) + "); он оставлен как есть";
       }},
      {"another program's file", [](const fs::path& f) { Change(f, "PRAGMA application_id = 1"); },
       [](const fs::path& f) {
         return "Файл " + Quoted(f) + " не является дневником Витограма; он оставлен как есть";
       }},
      {"text in UTF-16",
       [&](const fs::path& f) {
         fs::remove(f);
         MakeSqliteFile(f, "PRAGMA encoding = 'UTF-16le'; " + v1);
       },
       refused("текст в нём записан не в UTF-8")},
  };
  const std::vector<std::string> before = MealNames();
  // Listed after MealNames has opened the diary, as the listing inside the loop is, so files
  // SQLite makes on opening do not count as a difference.
  const std::set<std::string> dataFiles = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_.parent_path()))
      names.insert(entry.path().filename());
    return names;
  }();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // As a backup to restore.
    const fs::path chosen = outside_ / "копия.sqlite";
    // Starts from an empty folder, so that a log or journal from the previous case cannot end up
    // beside this file.
    fs::remove_all(outside_);
    fs::create_directories(outside_);
    fs::copy_file(clean_, chosen);
    c.make(chosen);
    // Taken after `make`, which changes the file itself; from here on nothing may differ.
    const std::map<std::string, std::string> chosenFiles = FilesOf(chosen);
    // Refused the same before the user is asked, and at the restore itself.
    EXPECT_THAT([&] { diary_.CheckRestorable(chosen, kToday); },
                ThrowsMessage<DiaryError>(StrEq(c.message(chosen))));
    EXPECT_THAT([&] { diary_.Restore(chosen, kToday); },
                ThrowsMessage<DiaryError>(StrEq(c.message(chosen))));
    EXPECT_EQ(FilesOf(chosen), chosenFiles);
    EXPECT_EQ(MealNames(), before);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_.parent_path()))
      names.insert(entry.path().filename());
    EXPECT_EQ(names, dataFiles);  // no kept copy, nothing left behind

    // As the diary's own file.
    const fs::path own = scratch_.path() / "own" / "diary.sqlite";
    // A folder of its own, made anew, so the diary opened here finds just the copied file.
    fs::remove_all(own.parent_path());
    fs::create_directories(own.parent_path());
    fs::copy_file(chosen, own);
    const std::map<std::string, std::string> ownFiles = FilesOf(own);
    // The same complaint is expected in both roles unless a case gives a separate one for opening.
    const std::string message = (c.openMessage ? c.openMessage : c.message)(own);
    EXPECT_THAT(
        [&] {
          // A fault may surface on opening or only when its table is read, so the calls go through
          // meals, measurements and own foods in turn. Recording comes last and would change the
          // file if no earlier step had refused it.
          Diary opened(own);
          opened.DaysWithRecords(Day(2026, 1, 1), Day(2026, 12, 31));
          opened.Day(kDay);
          opened.Measurements(Day(2026, 1, 1), Day(2026, 12, 31));
          opened.OwnFoods();
          opened.Record(Meal(kDay, "Перекус", {Food(Product("Чай", 1), "200")}), kToday);
        },
        ThrowsMessage<DiaryError>(StrEq(message)));
    EXPECT_EQ(FilesOf(own), ownFiles);
  }
}

// A measurement dated after today is no measurement made: a backup that
// holds one is refused. The diary's own file is read as it stands, as a
// clock set back makes it seem to hold one.
TEST_F(UntrustedFileTest, ABackupWithAMeasurementNotYetMadeIsRefused) {
  const fs::path chosen = outside_ / "копия.sqlite";
  fs::copy_file(clean_, chosen);
  // The date is a real one and the row meets the schema; it is wrong only in relation to the
  // `kToday` passed in.
  Change(chosen, "UPDATE measurement SET date = '2030-01-02'");
  const std::map<std::string, std::string> chosenFiles = FilesOf(chosen);
  const std::string refused =
      Refused(chosen, "в нём измерение от 02.01.2030, а этот день ещё не наступил");
  // Before the question, and at the restore itself.
  EXPECT_THAT([&] { diary_.CheckRestorable(chosen, kToday); },
              ThrowsMessage<DiaryError>(StrEq(refused)));
  EXPECT_THAT([&] { diary_.Restore(chosen, kToday); }, ThrowsMessage<DiaryError>(StrEq(refused)));
  EXPECT_EQ(FilesOf(chosen), chosenFiles);
  EXPECT_EQ(MealNames(), std::vector<std::string>{"Завтрак"});
  // Comes after the byte comparison, because opening the file as a diary may leave SQLite's own
  // files beside it.
  EXPECT_EQ(Diary(chosen).Measurements(kToday, Day(2030, 12, 31)).size(), 1u);
}

TEST_F(UntrustedFileTest, ACleanBackupOfAnyPageSizeIsRestored) {
  // 65536 is the largest page SQLite allows; 4096 is the size the clean backup already has, so
  // that round leaves the copy as it is.
  for (const int pageSize : {4096, 1024, 65536}) {
    SCOPED_TRACE(pageSize);
    const fs::path chosen = outside_ / ("копия-" + std::to_string(pageSize) + ".sqlite");
    fs::copy_file(clean_, chosen);
    if (pageSize != 4096) {
      // The order matters: SQLite cannot change the page size while a database is in WAL mode, and
      // the new size takes effect only when VACUUM rebuilds the file.
      MakeSqliteFile(chosen, "PRAGMA journal_mode = DELETE; PRAGMA page_size = " +
                                 std::to_string(pageSize) + "; VACUUM");
    }
    const std::map<std::string, std::string> chosenFiles = FilesOf(chosen);
    diary_.Restore(chosen, kToday);
    // «Завтрак» is gone in the first round, and in later rounds so is the «Перекус» recorded at
    // the end of the round before: a restore replaces the content and does not merge it.
    EXPECT_EQ(MealNames(), (std::vector<std::string>{"Обед", "Ужин"}));
    EXPECT_EQ(diary_.Measurements(kDay, kDay).size(), 1u);
    EXPECT_EQ(FilesOf(chosen), chosenFiles);
    // Writing after the restore shows that the diary still works, not merely that it can be read.
    diary_.Record(Meal(kDay, "Перекус", {Food(Product("Чай", 1), "200")}), kToday);
    sqlite::Connection check(path_, SQLITE_OPEN_READONLY);
    // The diary keeps its own page size whatever the backup had, so the backup's pages were not
    // simply copied over it.
    EXPECT_EQ(check.QueryInt("PRAGMA page_size"), 4096);
  }
}

// Logs beside a backup: a hot journal of a rollback-mode copy, its change
// cut short by a kill, whose changes are in the file but never committed;
// and a log whose index is gone, holding a committed meal that is not yet
// in the file.
TEST_F(UntrustedFileTest, OnlyWhatWasCommittedIsRestored) {
  const fs::path journalled = outside_ / "журнал.sqlite";
  fs::copy_file(clean_, journalled);
  // In this mode SQLite writes changes into the database file itself and keeps the old pages in a
  // journal beside it, which is what the child needs to leave behind.
  MakeSqliteFile(journalled, "PRAGMA journal_mode = DELETE");
  // A separate process is used because it can end in the middle of a transaction without taking
  // the test down.
  const pid_t child = ::fork();
  if (child == 0) {
    // Changes spill into the file before the commit that never comes.
    sqlite3* db = nullptr;
    sqlite3_open(journalled.c_str(), &db);
    // With room for a single page in the cache, the 2000 inserted rows force changed pages out to
    // the file while the transaction is still open.
    sqlite3_exec(db,
                 "PRAGMA cache_size = 1; BEGIN; DELETE FROM food; DELETE FROM meal; "
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                 "INSERT INTO meal (date, name, recorded_at, sex_index, activity_index) "
                 "SELECT '2026-12-16', 'никогда', '2026-12-16T12:00:00Z', -1, -1 FROM n",
                 nullptr, nullptr, nullptr);
    ::_exit(0);
  }
  // The parent waits for the child to end, so its locks are released and its files no longer
  // change.
  int status = 0;
  ::waitpid(child, &status, 0);
  // Without a journal left behind, the first case below would prove nothing.
  ASSERT_TRUE(fs::exists(journalled.string() + "-journal"));

  const fs::path logged = outside_ / "лог.sqlite";
  fs::copy_file(clean_, logged);
  {
    sqlite3* db = nullptr;
    sqlite3_open(logged.c_str(), &db);
    // Otherwise closing the last connection would move the log's content into the file and delete
    // the log.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string sql =
        "PRAGMA journal_mode = WAL; INSERT INTO meal (date, name, recorded_at, sex_index, "
        "activity_index) VALUES ('2026-12-16', 'Полдник', '2026-12-16T12:00:00Z', -1, -1); "
        "INSERT INTO food SELECT 99, last_insert_rowid(), 0, 'Кефир', 0, '100', 1000000";
    // One zero for each nutrient column, counted from the constant, so the row has as many values
    // as the table has columns.
    for (std::size_t i = 0; i < kNutrientCount; ++i) sql += ", 0";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);  // the log stays, its meal committed and never written into the file
  }
  // SQLite can rebuild this index from the log, so the committed meal is still recoverable without
  // it.
  fs::remove(logged.string() + "-shm");
  // An empty log would mean the meal had gone into the file after all, and the second case would
  // test nothing.
  ASSERT_GT(fs::file_size(logged.string() + "-wal"), 0u);

  // The journalled copy must give the two meals from before the cut-off change, with no «никогда»;
  // the logged one must also give «Полдник», which exists only in its log.
  const struct {
    fs::path chosen;
    std::vector<std::string> meals;
  } cases[] = {
      {journalled, {"Обед", "Ужин"}},
      {logged, {"Обед", "Ужин", "Полдник"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    const std::map<std::string, std::string> chosenFiles = FilesOf(c.chosen);
    diary_.CheckRestorable(c.chosen, kToday);
    diary_.Restore(c.chosen, kToday);
    EXPECT_EQ(MealNames(), c.meals);
    // Opened in place, SQLite would roll the journal back into the file or make a new index for
    // the log. Both contents must be worked out without touching the chosen files.
    EXPECT_EQ(FilesOf(c.chosen), chosenFiles);
  }
}

TEST_F(UntrustedFileTest, TheDiaryItselfIsNoBackup) {
  // The same diary by three routes: its path, its log, and a detour through «..» that leads back
  // to the same file. Comparing paths as text would miss the last one.
  for (const fs::path& chosen : {path_, fs::path(path_.string() + "-wal"),
                                 path_.parent_path() / ".." / "vitogram" / "diary.sqlite"}) {
    SCOPED_TRACE(chosen);
    EXPECT_THAT([&] { diary_.Restore(chosen, kToday); },
                ThrowsMessage<DiaryError>(StrEq("Файл " + Quoted(chosen) +
                                                " — это сам дневник; выберите его резервную "
                                                "копию")));
  }
  // The refusal must come before anything is replaced, so the only meal is still there.
  EXPECT_EQ(MealNames(), std::vector<std::string>{"Завтрак"});
}

}  // namespace
}  // namespace vitogram::test
