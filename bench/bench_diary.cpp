// The diary on ten years of records (3,650 days x 4 meals x 8 foods, about
// 117,000 food rows), generated once per run into a scratch directory. Each
// figure beside the least a program could do with SQLite for the same
// answer:
//   opening the diary and reading a day's meals and foods
//     / opening the file and one bare prepared SELECT of that day's rows;
//   a year's period figures (sums, norms, averages, short days)
//     / one bare SELECT of the same rows summed in C++;
//   recording a meal of eight foods
//     / one bare INSERT transaction of the same rows, same journal settings.
// For reference, without a target: reading a day with the diary already
// open, opening it alone, and PRAGMA quick_check over the whole file, which
// the first change through a Diary runs once (the record figure leaves it
// out: it is paid once per opening, not per meal).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "diary/diary.h"
#include "diary/schema.h"
#include "testing/temporary_directory.h"

namespace vitogram::bench {
namespace {

constexpr int kDays = 3650;
constexpr int kMealsADay = 4;
constexpr int kFoodsAMeal = 8;
const Date kFirstDay{std::chrono::year{2017}, std::chrono::month{1}, std::chrono::day{1}};
// A day, and a year, in the middle of the ten.
const Date kShownDay{std::chrono::year{2021}, std::chrono::month{6}, std::chrono::day{15}};
const Date kYearFrom{std::chrono::year{2021}, std::chrono::month{1}, std::chrono::day{1}};
const Date kYearTo{std::chrono::year{2021}, std::chrono::month{12}, std::chrono::day{31}};

void Check(sqlite3* db, int code) {
  if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) {
    throw std::runtime_error(sqlite3_errmsg(db));
  }
}

std::string ValueColumns(std::string_view table) {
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
    parameters.append(", ?").append(std::to_string(i + 7));
  }
  return "INSERT INTO food (meal_id, position, name, group_index, grams_text, grams_x10000" +
         names + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6" + parameters + ")";
}

constexpr const char* kInsertMealSql =
    "INSERT INTO meal (date, name, recorded_at, age, weight, sex, sex_index, activity_index) "
    "VALUES (?1, ?2, ?3, '25', '70', 'Мужской', 0, 1)";

// The foods of meal `m`: names and values that vary, amounts of 10 to 300 g.
RecordedFood MakeFood(int m, int f) {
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

RecordedMeal MakeMeal(Date date, int m) {
  RecordedMeal meal;
  meal.date = date;
  meal.name = std::string(kMealNames[static_cast<std::size_t>(m % kMealsADay)]);
  meal.recordedAt = std::chrono::sys_days{date} + std::chrono::hours{8 + 4 * (m % kMealsADay)};
  meal.person = {"25", "70", "Мужской", 0, 1};
  for (int f = 0; f < kFoodsAMeal; ++f) meal.foods.push_back(MakeFood(m, f));
  return meal;
}

// Inserts `meal` with bare statements: what recording must do at least.
void InsertBare(sqlite3* db, sqlite3_stmt* insertMeal, sqlite3_stmt* insertFood,
                const RecordedMeal& meal) {
  const std::string date = IsoDate(meal.date);
  const std::string moment = IsoMoment(meal.recordedAt);
  sqlite3_bind_text(insertMeal, 1, date.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insertMeal, 2, meal.name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insertMeal, 3, moment.c_str(), -1, SQLITE_TRANSIENT);
  Check(db, sqlite3_step(insertMeal));
  sqlite3_reset(insertMeal);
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

// A bare connection with the diary's journal settings.
struct BareConnection {
  sqlite3* db = nullptr;
  explicit BareConnection(const std::filesystem::path& path) {
    Check(db, sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr));
    Check(db, sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr));
  }
  ~BareConnection() { sqlite3_close_v2(db); }
  sqlite3_stmt* Prepare(const std::string& sql) const {
    sqlite3_stmt* statement = nullptr;
    Check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr));
    return statement;
  }
};

// The ten-year diary, made once per run.
class TenYears {
 public:
  static const TenYears& Get() {
    static const TenYears diary;
    return diary;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  TenYears() {
    Diary(path_).Record(MakeMeal(kFirstDay, 0));  // the file and schema, as the program makes them
    BareConnection bare(path_);
    Check(bare.db,
          sqlite3_exec(bare.db, "PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt* meal = bare.Prepare(kInsertMealSql);
    sqlite3_stmt* food = bare.Prepare(InsertFoodSql());
    int m = 1;
    for (int d = 0; d < kDays; ++d) {
      const Date date{std::chrono::sys_days{kFirstDay} + std::chrono::days{d}};
      for (int i = d == 0 ? 1 : 0; i < kMealsADay; ++i)
        InsertBare(bare.db, meal, food, MakeMeal(date, m++));
    }
    sqlite3_finalize(meal);
    sqlite3_finalize(food);
    Check(bare.db, sqlite3_exec(bare.db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr,
                                nullptr, nullptr));
  }

  test::TemporaryDirectory scratch_{"bench-diary"};
  std::filesystem::path path_ = scratch_.path() / "diary.sqlite";
};

// The day's rows with the columns Diary::Day reads.
std::string DaySql() {
  return "SELECT m.id, m.date, m.name, m.recorded_at, m.age, m.weight, m.sex, m.sex_index, "
         "m.activity_index, f.id, f.position, f.name, f.group_index, f.grams_text, "
         "f.grams_x10000" +
         ValueColumns("f") +
         " FROM meal AS m JOIN food AS f ON f.meal_id = m.id WHERE m.date BETWEEN ?1 AND ?2 "
         "ORDER BY m.date, m.id, f.position";
}

// Steps through the rows, touching every column as a reader must.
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
  sqlite3_reset(statement);
  return bytes;
}

void BM_OpenAndReadDay(benchmark::State& state) {
  const TenYears& ten = TenYears::Get();
  std::size_t foods = 0;
  for (auto _ : state) {
    const Diary diary(ten.path());
    const std::vector<RecordedMeal> meals = diary.Day(kShownDay);
    foods = 0;
    for (const RecordedMeal& meal : meals) foods += meal.foods.size();
  }
  state.counters["foods"] = static_cast<double>(foods);
}
BENCHMARK(BM_OpenAndReadDay);

void BM_OpenAndSelectDay(benchmark::State& state) {
  const TenYears& ten = TenYears::Get();
  const std::string day = IsoDate(kShownDay);
  for (auto _ : state) {
    const BareConnection bare(ten.path());
    sqlite3_stmt* select = bare.Prepare(DaySql());
    sqlite3_bind_text(select, 1, day.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(select, 2, day.c_str(), -1, SQLITE_STATIC);
    benchmark::DoNotOptimize(ReadRows(select));
    sqlite3_finalize(select);
  }
}
BENCHMARK(BM_OpenAndSelectDay);

void BM_ReadDayOpen(benchmark::State& state) {
  const Diary diary(TenYears::Get().path());
  for (auto _ : state) benchmark::DoNotOptimize(diary.Day(kShownDay).size());
}
BENCHMARK(BM_ReadDayOpen);

void BM_SelectDayPrepared(benchmark::State& state) {
  const BareConnection bare(TenYears::Get().path());
  sqlite3_stmt* select = bare.Prepare(DaySql());
  const std::string day = IsoDate(kShownDay);
  for (auto _ : state) {
    sqlite3_bind_text(select, 1, day.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(select, 2, day.c_str(), -1, SQLITE_STATIC);
    benchmark::DoNotOptimize(ReadRows(select));
  }
  sqlite3_finalize(select);
}
BENCHMARK(BM_SelectDayPrepared);

void BM_OpenOnly(benchmark::State& state) {
  const TenYears& ten = TenYears::Get();
  for (auto _ : state) {
    const Diary diary(ten.path());
    benchmark::DoNotOptimize(&diary);
  }
}
BENCHMARK(BM_OpenOnly);

void BM_QuickCheck(benchmark::State& state) {
  const Diary diary(TenYears::Get().path());
  for (auto _ : state) diary.Check();
}
BENCHMARK(BM_QuickCheck);

void BM_PeriodYear(benchmark::State& state) {
  const Diary diary(TenYears::Get().path());
  int days = 0;
  for (auto _ : state) days = diary.FiguresOfPeriod(kYearFrom, kYearTo, ',').dayCount;
  state.counters["days"] = days;
}
BENCHMARK(BM_PeriodYear);

void BM_SelectYearAndSum(benchmark::State& state) {
  const BareConnection bare(TenYears::Get().path());
  sqlite3_stmt* select = bare.Prepare(
      "SELECT f.grams_x10000" + ValueColumns("f") +
      " FROM meal AS m JOIN food AS f ON f.meal_id = m.id WHERE m.date BETWEEN ?1 AND ?2");
  const std::string from = IsoDate(kYearFrom);
  const std::string to = IsoDate(kYearTo);
  for (auto _ : state) {
    sqlite3_bind_text(select, 1, from.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(select, 2, to.c_str(), -1, SQLITE_STATIC);
    double sums[kNutrientCount] = {};
    while (sqlite3_step(select) == SQLITE_ROW) {
      const double share = static_cast<double>(sqlite3_column_int64(select, 0)) / 1e6;
      for (int i = 0; i < static_cast<int>(kNutrientCount); ++i) {
        sums[i] += share * sqlite3_column_double(select, i + 1);
      }
    }
    sqlite3_reset(select);
    benchmark::DoNotOptimize(sums);
  }
  sqlite3_finalize(select);
}
BENCHMARK(BM_SelectYearAndSum);

// Recording goes to the last day of the ten years, away from the days read.
const Date kRecordDay{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{28}};

void BM_RecordMeal(benchmark::State& state) {
  Diary diary(TenYears::Get().path());
  const RecordedMeal meal = MakeMeal(kRecordDay, 5);
  diary.Check();  // as the first change would
  for (auto _ : state) benchmark::DoNotOptimize(diary.Record(meal));
}
BENCHMARK(BM_RecordMeal);

void BM_InsertMealBare(benchmark::State& state) {
  const BareConnection bare(TenYears::Get().path());
  sqlite3_stmt* meal = bare.Prepare(kInsertMealSql);
  sqlite3_stmt* food = bare.Prepare(InsertFoodSql());
  const RecordedMeal recorded = MakeMeal(kRecordDay, 5);
  for (auto _ : state) {
    Check(bare.db, sqlite3_exec(bare.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    InsertBare(bare.db, meal, food, recorded);
    Check(bare.db, sqlite3_exec(bare.db, "COMMIT", nullptr, nullptr, nullptr));
  }
  sqlite3_finalize(meal);
  sqlite3_finalize(food);
}
BENCHMARK(BM_InsertMealBare);

}  // namespace
}  // namespace vitogram::bench

BENCHMARK_MAIN();
