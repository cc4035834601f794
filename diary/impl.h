#pragma once

// What the Diary's source files share: the open file and its prepared
// statements, the opening of a file as one from outside, and its changes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>

#include "diary/diary.h"
#include "diary/error.h"
#include "diary/files.h"
#include "diary/guarded.h"
#include "diary/queries.h"
#include "diary/schema.h"
#include "diary/sqlite.h"

namespace vitogram {

// How long a change waits for another copy of the program to finish its own.
inline constexpr int kBusyTimeoutMilliseconds = 5000;

// The page size of a diary this program makes.
inline constexpr int kDiaryPageSize = 4096;

// Busy timeout, foreign keys, full synchronisation, and the size limit of
// the options, on a connection just opened. The journal mode is left as the
// file has it: reading never changes a file.
void ConfigureConnection(sqlite::Connection& connection, const DiaryOptions& options);

// Copies the whole of `from` into `to` through SQLite's online backup, as
// one transaction on `to`.
void CopyDatabase(sqlite::Connection& from, sqlite::Connection& to);

// Writes a consistent copy of `from` into the new file `file` and closes it,
// a diary file of its own (a rollback journal, nothing left beside it).
void WriteCopy(sqlite::Connection& from, const std::filesystem::path& file, const char* vfs);

// A connection that reads the file `path` and changes nothing there nor
// beside it, for the checks made before a file is taken as a diary. Read
// as SQLite reads a file only for reading, except where that would make or
// change a file beside it: a file in WAL mode with no log beside it is read
// as it stands (immutable), and one whose log SQLite would have to replay or
// roll back first (a log without its index, a hot journal) is copied with
// its log to a private folder beside `beside`, where SQLite does so on the
// copy. Throws SqliteError and std::system_error.
class Inspection {
 public:
  Inspection(const std::filesystem::path& path, const DiaryHeader& header,
             const std::filesystem::path& beside, const char* vfs);
  sqlite::Connection& connection() { return connection_; }

 private:
  void ReadPrivateCopy(const std::filesystem::path& path, std::string_view log,
                       const std::filesystem::path& beside, const char* vfs);

  std::optional<FolderBeside> copy_;  // outlives the connection to it
  sqlite::Connection connection_;
};

// A read transaction held while it lives: what is read in several
// statements, or checked and then copied, is of one moment, whatever another
// program writes meanwhile.
class Snapshot {
 public:
  explicit Snapshot(sqlite::Connection& connection) : connection_(connection) {
    connection_.Execute("BEGIN");
    connection_.QueryInt("SELECT count(*) FROM sqlite_schema");
  }
  ~Snapshot() { sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr); }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;

 private:
  sqlite::Connection& connection_;
};

// Every row of the open file read as reading reads it, each value checked:
// the meals, the own foods and the measurements of a version that keeps
// them; with `today`, a measurement dated after it refused too, for a file
// handed in. Throws DiaryError "Дневник «path» повреждён: …".
void CheckEveryRow(sqlite::Connection& connection, const std::filesystem::path& path,
                   std::optional<Date> today);

// CheckOpenDiary, with damage that SQLite meets before a check can name it
// said as such: "Дневник «…» повреждён (…); он оставлен как есть".
int CheckOpenFile(sqlite::Connection& connection, const std::filesystem::path& path);

struct Diary::Impl {
  std::filesystem::path path;
  DiaryOptions options;
  sqlite::Connection db;
  Statements statements;
  bool checked = false;         // quick_check passed since the file was opened
  std::uint64_t opening = 0;    // counts the openings of the file (Diary::Opening)
  bool checkAtOpening = false;  // a change's outcome is unknown: check the file when it reopens
  bool wal = false;             // this connection has set the WAL journal
  // PRAGMA data_version when ChangedElsewhere last looked, or when the file
  // was opened: it moves with every commit of another connection.
  std::int64_t dataVersion = 0;

  const char* Vfs() const { return options.vfs.empty() ? nullptr : options.vfs.c_str(); }
  sqlite::Statement& Statement(Sql which) { return statements.Get(db, which); }

  // Opens the file if it exists (checked, brought up to date); false when
  // there is none.
  bool OpenIfThere();
  // Opens the file, making it first when there is none.
  void OpenOrCreate();
  // Sets the WAL journal, which a change needs: outside any transaction,
  // once per connection.
  void SetWal();
  // Inside a write transaction, before a change: the file passes
  // quick_check (once per opening), and it is still a diary of this
  // program's schema (another program may have changed it, or a newer
  // version of this one brought it further).
  void PrepareChange();
  // Forgets the connection: the next call opens the file anew.
  void Forget();

  // Runs `change` in one write transaction after PrepareChange, commits,
  // and gives what it gives; a failure is a DiaryError "Не удалось
  // записать". A commit the disk failed to confirm may or may not be in
  // the file: it is said so, and the file is checked when it reopens.
  template <typename Change>
  auto InTransaction(Change&& change) {
    return Guarded(kWriteFailure, path, [&] {
      SetWal();
      std::optional<sqlite::Transaction> transaction(std::in_place, db);
      PrepareChange();
      if constexpr (std::is_void_v<decltype(change())>) {
        change();
        Commit(transaction);
      } else {
        auto result = change();
        Commit(transaction);
        return result;
      }
    });
  }

  // The meal of that id, or none.
  std::optional<RecordedMeal> ReadMeal(MealId id);
  // The food of that id and in `meal` its meal; throws DiaryError when it
  // is gone.
  RecordedFood ReadFood(FoodId id, MealId& meal);
  void InsertMeal(const RecordedMeal& meal, std::optional<MealId> id);
  // The measurement of that id, or none.
  std::optional<Measurement> ReadMeasurementById(MeasurementId id);
  void InsertMeasurement(const Measurement& measurement, std::optional<MeasurementId> id);

  // Runs `insert`, which makes rows with new ids, inside a transaction: a
  // table that has given its largest id (which only a file made by hand
  // reaches) is said so, where SQLite says a full disk.
  template <typename Insert>
  auto WithNewIds(Insert&& insert) {
    try {
      return insert();
    } catch (const sqlite::SqliteError& e) {
      if (e.code() == SQLITE_FULL && db.QueryInt(SqlTextOf(Sql::kIdsSpent)) == 1) {
        throw DiaryError(std::string(kWriteFailure) + " " + Quoted(path) +
                         ": номера записей в нём исчерпаны (в файле уже есть запись с "
                         "наибольшим возможным номером)");
      }
      throw;
    }
  }
  void InsertFood(MealId meal, const RecordedFood& food, int position, std::optional<FoodId> id);
  // An own food with its ingredients and portions, under `id` or a new one;
  // gives the id. A name another own food has is refused (DiaryError).
  OwnFoodId InsertOwnFood(const OwnFood& food, std::optional<OwnFoodId> id);
  // The own food of that id as the file holds it now, or none.
  std::optional<OwnFood> ReadOwnFood(OwnFoodId id);
  // Throws DiaryError when the own food is no longer as `seen` shows it.
  void CheckOwnFoodUnchanged(const OwnFood& seen);

 private:
  void Commit(std::optional<sqlite::Transaction>& transaction);
  void Open();
  void OpenChecked(const DiaryHeader& header);
  void Create();
};

}  // namespace vitogram
