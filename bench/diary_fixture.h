#pragma once

// The diary of ten years that the diary's benchmarks read (3,650 days x 4
// meals x 8 foods, about 117,000 food rows), generated once per run, and the
// bare SQLite each figure is measured beside.

#include <sqlite3.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "diary/diary.h"
#include "testing/temporary_directory.h"

namespace vitogram::bench {

inline constexpr int kDays = 3650;
inline constexpr int kMealsADay = 4;
inline constexpr int kFoodsAMeal = 8;
inline constexpr Date kFirstDay{std::chrono::year{2017}, std::chrono::month{1},
                                std::chrono::day{1}};
// A day, and a year, in the middle of the ten.
inline constexpr Date kShownDay{std::chrono::year{2021}, std::chrono::month{6},
                                std::chrono::day{15}};
inline constexpr Date kYearFrom{std::chrono::year{2021}, std::chrono::month{1},
                                std::chrono::day{1}};
inline constexpr Date kYearTo{std::chrono::year{2021}, std::chrono::month{12},
                              std::chrono::day{31}};
// Recording goes to the last day of the ten years, away from the days read.
inline constexpr Date kRecordDay{std::chrono::year{2026}, std::chrono::month{12},
                                 std::chrono::day{28}};

// Throws with SQLite's message unless `code` is a success.
void Check(sqlite3* db, int code);

// ", table.water, table.protein, ..." in record order.
std::string ValueColumns(std::string_view table);

// Meal `m` of the ten years, on `date`: eight foods whose names, values and
// amounts (10 to 300 g) vary with `m`, a man of 25, 70 kg.
RecordedMeal MakeMeal(Date date, int m);

// A bare connection with the diary's journal settings.
struct BareConnection {
  sqlite3* db = nullptr;
  explicit BareConnection(const std::filesystem::path& path);
  ~BareConnection();
  BareConnection(const BareConnection&) = delete;
  BareConnection& operator=(const BareConnection&) = delete;
  sqlite3_stmt* Prepare(const std::string& sql) const;
};

// Inserts `meal` with bare statements (kInsertMealSql, InsertFoodSql):
// what recording must do at least.
inline constexpr const char* kInsertMealSql =
    "INSERT INTO meal (date, name, recorded_at, age, weight, sex, sex_index, activity_index) "
    "VALUES (?1, ?2, ?3, '25', '70', 'Мужской', 0, 1)";
std::string InsertFoodSql();
void InsertBare(sqlite3* db, sqlite3_stmt* insertMeal, sqlite3_stmt* insertFood,
                const RecordedMeal& meal);

// Writes the ten years into the new diary file `path`.
void WriteTenYears(const std::filesystem::path& path);

// Where run-all keeps the ten years it makes once (bench/ten_years) for
// every program of a run.
inline constexpr char kTenYearsVariable[] = "VITOGRAM_BENCH_DIARY";

// The ten-year diary of this run: the file kTenYearsVariable names, or
// without it one made in a scratch directory of this process. Only read:
// a figure that writes works on a copy.
class TenYears {
 public:
  static const TenYears& Get();
  const std::filesystem::path& path() const { return path_; }

 private:
  TenYears();

  test::TemporaryDirectory scratch_{"bench-diary"};
  std::filesystem::path path_;
};

// A copy of the ten years in a scratch directory of its own, for a figure
// that writes: what it records it also takes away again, so that every
// iteration sees the diary of the stated size.
class TenYearsCopy {
 public:
  TenYearsCopy();
  const std::filesystem::path& path() const { return path_; }

 private:
  test::TemporaryDirectory scratch_{"bench-diary-copy"};
  std::filesystem::path path_ = scratch_.path() / "diary.sqlite";
};

// The rows of the days from ?1 to ?2 with the columns Diary::Day reads.
std::string DaySql();

// Steps through the rows, touching every column as a reader must, and gives
// the bytes of text read.
std::size_t ReadRows(sqlite3_stmt* statement);

// ReadRows of the prepared DaySql for the one day `day` ('YYYY-MM-DD').
std::size_t SelectDay(sqlite3_stmt* select, const std::string& day);

}  // namespace vitogram::bench
