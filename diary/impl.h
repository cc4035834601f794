#pragma once

// What the Diary's source files share: the open file and its prepared
// statements, and the turning of failures into messages.

#include <array>
#include <cstddef>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "diary/diary.h"
#include "diary/error.h"
#include "diary/files.h"
#include "diary/sqlite.h"

namespace vitogram {

// The reason of a SQLite failure as a message ends.
std::string SqliteReason(const sqlite::SqliteError& error);

// Runs `body`; a failure of SQLite, of the file system or of memory becomes
// the DiaryError "<failure> «<path>»: <reason>". A DiaryError passes as it is.
template <typename Body>
auto Guarded(std::string_view failure, const std::filesystem::path& path, Body&& body) {
  const auto fail = [&](const std::string& reason) {
    return DiaryError(std::string(failure) + " " + Quoted(path) + ": " + reason);
  };
  try {
    return body();
  } catch (const sqlite::SqliteError& e) {
    throw fail(SqliteReason(e));
  } catch (const std::system_error& e) {
    throw fail(SystemReason(e.code().value()));
  } catch (const std::bad_alloc&) {
    throw fail("не хватает памяти");
  }
}

// How long a change waits for another copy of the program to finish its own.
inline constexpr int kBusyTimeoutMilliseconds = 5000;

inline constexpr std::string_view kOpenFailure = "Не удалось открыть дневник";
inline constexpr std::string_view kReadFailure = "Не удалось прочитать дневник";
inline constexpr std::string_view kWriteFailure = "Не удалось записать дневник";

// Busy timeout, WAL journal, foreign keys, full synchronisation, and the
// size limit of the options, on a connection just opened.
void ConfigureConnection(sqlite::Connection& connection, const DiaryOptions& options);

// Copies the whole of `from` into `to` through SQLite's online backup, as
// one transaction on `to`.
void CopyDatabase(sqlite::Connection& from, sqlite::Connection& to);

// Writes a consistent copy of `from` into the new file `file` and closes it,
// a diary file of its own (WAL journal, no log left beside it).
void WriteCopy(sqlite::Connection& from, const std::filesystem::path& file);

// The statements of the diary, by what they do.
enum class Sql {
  kInsertMeal,
  kInsertFood,
  kMealsOfDays,
  kMealById,
  kDaysOfRange,
  kEatenOfDays,
  kFoodById,
  kSetGrams,
  kDeleteFood,
  kDeleteMeal,
  kFoodCount,
  kMealExists,
};
inline constexpr std::size_t kSqlCount = 12;

struct Diary::Impl {
  std::filesystem::path path;
  DiaryOptions options;
  sqlite::Connection db;
  bool checked = false;  // quick_check passed since the file was opened

  // The statements the diary runs, prepared when first used.
  std::array<sqlite::Statement, kSqlCount> statements;
  sqlite::Statement& Statement(Sql which);

  // Opens the file if it exists (checked, brought up to date); false when
  // there is none.
  bool OpenIfThere();
  // Opens the file, making it first when there is none.
  void OpenOrCreate();
  // Inside a write transaction, before a change: the file passes
  // quick_check (once per opening), and its schema is still this program's
  // (another copy of the program may have restored an older diary, or a
  // newer program brought it further).
  void PrepareChange();

  // Runs `change` in one write transaction after PrepareChange, commits,
  // and gives what it gives; a failure is a DiaryError "Не удалось записать".
  template <typename Change>
  auto InTransaction(Change&& change) {
    return Guarded(kWriteFailure, path, [&] {
      sqlite::Transaction transaction(db);
      PrepareChange();
      if constexpr (std::is_void_v<decltype(change())>) {
        change();
        transaction.Commit();
      } else {
        auto result = change();
        transaction.Commit();
        return result;
      }
    });
  }

  std::vector<RecordedMeal> ReadMeals(sqlite::Statement& statement);
  // The meal of that id, or none.
  std::optional<RecordedMeal> ReadMeal(MealId id);
  RecordedFood ReadFood(FoodId id, MealId& meal);
  void InsertMeal(const RecordedMeal& meal, std::optional<MealId> id);
  void InsertFood(MealId meal, const RecordedFood& food, int position, std::optional<FoodId> id);

 private:
  void Open();
  void OpenChecked();
  void Create();
};

}  // namespace vitogram
