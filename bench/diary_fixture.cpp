/*
 * Builds a synthetic diary of numbered meals and reads it back through plain SQLite statements.
 * Meal contents are computed from the meal number alone, so repeated runs store the same foods.
 * The diary class creates the file and its schema, then one bare connection adds the remaining
 * meals in a single transaction. The path is obtained through a process-wide object that builds
 * the file on first use unless the environment names one; copies are taken from it.
 */
#include "bench/diary_fixture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>

#include "diary/schema.h"

namespace vitogram::bench {
namespace {

// The foods of meal `m`: names and values that vary, amounts of 10 to 300 g.
RecordedFood MakeFood(int m, int f) {
  // Worked example: m = 1, f = 2 gives (11 + 58) % 291 = 69, so 79 g, and the value at i = 3 is (1
  // + 62 + 51) / 7, about 16.29.
  RecordedFood food;
  food.product.Name = "Продукт номер " + std::to_string((m * 7 + f * 13) % 975);
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    food.product.*kNutrientColumns[i].field =
        static_cast<float>((m + f * 31 + static_cast<int>(i) * 17) % 1000) / 7.0f;
  }
  food.group = (m + f) % static_cast<int>(kGroupCount);
  const int grams = 10 + (m * 11 + f * 29) % 291;
  food.gramsText = std::to_string(grams);
  food.grams = Decimal4{grams} * kDecimal4Scale;
  return food;
}

}  // namespace

void Check(sqlite3* db, int code) {
  // Bind, prepare and exec report success as OK, a step as ROW or DONE. The message is the
  // connection's latest, so check before making another call on it.
  if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) {
    throw std::runtime_error(sqlite3_errmsg(db));
  }
}

std::string ValueColumns(std::string_view table) {
  // The leading comma lets DaySql append the list straight after its last fixed column; `table`
  // must be the alias used in its FROM.
  std::string columns;
  for (const std::string_view name : kNutrientSqlNames) {
    columns.append(", ").append(table).append(".").append(name);
  }
  return columns;
}

std::string InsertFoodSql() {
  std::string names;
  std::string parameters;
  for (std::size_t i = 0; i < kNutrientSqlNames.size(); ++i) {
    names.append(", ").append(kNutrientSqlNames[i]);
    // ?1 to ?6 are the fixed columns, so value i is ?(i + 7), the number InsertBare binds it to.
    parameters.append(", ?").append(std::to_string(i + 7));
  }
  return "INSERT INTO food (meal_id, position, name, group_index, grams_text, grams_x10000" +
         names + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6" + parameters + ")";
}

RecordedMeal MakeMeal(Date date, int m) {
  RecordedMeal meal;
  meal.date = date;
  meal.name = std::string(kMealNames[static_cast<std::size_t>(m % kMealsADay)]);
  // The remainder picks both name and hour: m = 6 gives 2, hence the third name and 16:00.
  meal.recordedAt = std::chrono::sys_days{date} + std::chrono::hours{8 + 4 * (m % kMealsADay)};
  meal.person = {"25", "70", "Мужской", 0, 1};
  for (int f = 0; f < kFoodsAMeal; ++f) meal.foods.push_back(MakeFood(m, f));
  return meal;
}

void InsertBare(sqlite3* db, sqlite3_stmt* insertMeal, sqlite3_stmt* insertFood,
                const RecordedMeal& meal) {
  const std::string date = IsoDate(meal.date);
  const std::string moment = IsoMoment(meal.recordedAt);
  sqlite3_bind_text(insertMeal, 1, date.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insertMeal, 2, meal.name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insertMeal, 3, moment.c_str(), -1, SQLITE_TRANSIENT);
  Check(db, sqlite3_step(insertMeal));
  sqlite3_reset(insertMeal);
  // Read before the foods go in, since each food insert replaces the last rowid.
  const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
  for (std::size_t f = 0; f < meal.foods.size(); ++f) {
    const RecordedFood& food = meal.foods[f];
    sqlite3_bind_int64(insertFood, 1, id);
    sqlite3_bind_int(insertFood, 2, static_cast<int>(f));
    sqlite3_bind_text(insertFood, 3, food.product.Name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insertFood, 4, food.group);
    sqlite3_bind_text(insertFood, 5, food.gramsText.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insertFood, 6, food.grams);
    for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
      sqlite3_bind_double(insertFood, static_cast<int>(7 + i),
                          static_cast<double>(food.product.*kNutrientColumns[i].field));
    }
    Check(db, sqlite3_step(insertFood));
    sqlite3_reset(insertFood);
  }
}

BareConnection::BareConnection(const std::filesystem::path& path) {
  // Without the CREATE flag a missing file is an error, so the diary must exist already.
  Check(db, sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr));
  // SQLite keeps this setting per connection, not in the file, so it is set at every open.
  Check(db, sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr));
}

BareConnection::~BareConnection() {
  // The v2 close tolerates statements not yet finalized and frees the connection after the last of
  // them.
  sqlite3_close_v2(db);
}

sqlite3_stmt* BareConnection::Prepare(const std::string& sql) const {
  sqlite3_stmt* statement = nullptr;
  // The caller owns the statement and must finalize it.
  Check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr));
  return statement;
}

const TenYears& TenYears::Get() {
  static const TenYears diary;
  return diary;
}

TenYears::TenYears() {
  // An empty variable counts as unset.
  if (const char* made = std::getenv(kTenYearsVariable); made && *made) {
    path_ = made;
    if (!std::filesystem::is_regular_file(path_)) {
      throw std::runtime_error(std::string(kTenYearsVariable) + " names no file: " + made);
    }
    return;
  }
  path_ = scratch_.path() / "diary.sqlite";
  WriteTenYears(path_);
}

TenYearsCopy::TenYearsCopy() {
  // Copies the main database file alone, which suffices because WriteTenYears empties the
  // write-ahead log into it.
  std::filesystem::copy_file(TenYears::Get().path(), path_);
}

void WriteTenYears(const std::filesystem::path& path) {
  Diary(path).Record(MakeMeal(kFirstDay, 0),
                     kRecordDay);  // the file and schema, as the program makes them
  BareConnection bare(path);
  // Replaces the constructor's FULL; it comes before BEGIN because the level cannot change inside
  // a transaction.
  Check(bare.db,
        sqlite3_exec(bare.db, "PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr));
  sqlite3_stmt* meal = bare.Prepare(kInsertMealSql);
  sqlite3_stmt* food = bare.Prepare(InsertFoodSql());
  int m = 1;
  for (int d = 0; d < kDays; ++d) {
    const Date date{std::chrono::sys_days{kFirstDay} + std::chrono::days{d}};
    // Meal 0 is already recorded, so the first day starts at 1. That keeps m = 4 * d + i, and i
    // matches the meal's name and hour.
    for (int i = d == 0 ? 1 : 0; i < kMealsADay; ++i)
      InsertBare(bare.db, meal, food, MakeMeal(date, m++));
  }
  sqlite3_finalize(meal);
  sqlite3_finalize(food);
  // The checkpoint cannot run inside the open transaction, so COMMIT comes first.
  Check(bare.db, sqlite3_exec(bare.db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr,
                              nullptr));
}

std::string DaySql() {
  // The inner join repeats the meal's columns on each food row and leaves out meals without foods.
  return "SELECT m.id, m.date, m.name, m.recorded_at, m.age, m.weight, m.sex, m.sex_index, "
         "m.activity_index, f.id, f.position, f.name, f.group_index, f.grams_text, "
         "f.grams_x10000" +
         ValueColumns("f") +
         " FROM meal AS m JOIN food AS f ON f.meal_id = m.id WHERE m.date BETWEEN ?1 AND ?2 "
         "ORDER BY m.date, m.id, f.position";
}

std::size_t ReadRows(sqlite3_stmt* statement) {
  std::size_t bytes = 0;
  const int columns = sqlite3_column_count(statement);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) {
      if (sqlite3_column_type(statement, c) == SQLITE_TEXT) {
        bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, c));
      } else {
        benchmark::DoNotOptimize(sqlite3_column_double(statement, c));
      }
    }
  }
  // Lets the same statement run again; its bindings stay.
  sqlite3_reset(statement);
  return bytes;
}

std::size_t SelectDay(sqlite3_stmt* select, const std::string& day) {
  // SQLITE_STATIC makes no copy: `day` must outlive the stepping, and the statement needs new
  // bindings before any later run.
  sqlite3_bind_text(select, 1, day.c_str(), -1, SQLITE_STATIC);
  sqlite3_bind_text(select, 2, day.c_str(), -1, SQLITE_STATIC);
  return ReadRows(select);
}

}  // namespace vitogram::bench
