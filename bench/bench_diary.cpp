// The diary on ten years of records (3,650 days x 4 meals x 8 foods, about
// 117,000 food rows, bench/diary_fixture.h). Each figure beside the least a
// program could do with SQLite for the same answer:
//   opening the diary and reading a day's meals and foods
//     / opening the file and one bare prepared SELECT of that day's rows;
//   a year's period figures (sums, norms, averages, short days)
//     / one bare SELECT of the same rows summed in C++;
//   recording a meal of eight foods, in wall time, the flush to the disk
//     included: what the user waits for
//     / one bare INSERT transaction of the same rows, same journal settings,
//       flushed as well;
//   reading the personal data of the newest records from the file as it
//   stands, as a start-up with «Помнить мои данные» does
//     / opening the file and one bare SELECT of the newest meal's person
//     data by the date index;
//   the same fill where no meal says the activity, so that every meal of
//   the ten years is read (the diary already open)
//     / one bare SELECT of every meal's person data, newest first.
// Recording works on a copy of the ten years and takes each meal away again
// outside the measure, so that every figure reads and writes a diary of the
// stated size. For reference, without a target: the fill with the diary
// open beside the bare SELECT of the newest meal prepared; reading a day
// with the diary already open, opening it alone, and PRAGMA quick_check
// over the whole file, which a window runs when idle (the record figure leaves it
// out: it is paid once per opening, not per meal).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench/diary_fixture.h"
#include "diary/diary.h"

namespace vitogram::bench {
namespace {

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
    benchmark::DoNotOptimize(SelectDay(select, day));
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
  for (auto _ : state) benchmark::DoNotOptimize(SelectDay(select, day));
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

// The person columns of the meals, newest first, as the fill reads them.
constexpr const char* kNewestPersonSql =
    "SELECT id, date, recorded_at, age, weight, sex, sex_index, activity_index FROM meal "
    "ORDER BY date DESC, recorded_at DESC, id DESC";

// The newest day's last meal by the date index alone, the least a program
// can read to know the newest person data.
constexpr const char* kNewestByIndexSql =
    "SELECT id, date, recorded_at, age, weight, sex, sex_index, activity_index FROM meal "
    "ORDER BY date DESC, id DESC LIMIT 1";

void BM_OpenAndFill(benchmark::State& state) {
  const TenYears& ten = TenYears::Get();
  for (auto _ : state) benchmark::DoNotOptimize(ReadNewestPersonalData(ten.path(), ','));
}
BENCHMARK(BM_OpenAndFill);

void BM_OpenAndSelectNewest(benchmark::State& state) {
  const TenYears& ten = TenYears::Get();
  for (auto _ : state) {
    const BareConnection bare(ten.path());
    sqlite3_stmt* select = bare.Prepare(kNewestByIndexSql);
    benchmark::DoNotOptimize(ReadRows(select));
    sqlite3_finalize(select);
  }
}
BENCHMARK(BM_OpenAndSelectNewest);

void BM_FillOpen(benchmark::State& state) {
  const Diary diary(TenYears::Get().path());
  for (auto _ : state) benchmark::DoNotOptimize(diary.NewestPersonalData(','));
}
BENCHMARK(BM_FillOpen);

void BM_SelectNewestPrepared(benchmark::State& state) {
  const BareConnection bare(TenYears::Get().path());
  sqlite3_stmt* select = bare.Prepare(kNewestByIndexSql);
  for (auto _ : state) benchmark::DoNotOptimize(ReadRows(select));
  sqlite3_finalize(select);
}
BENCHMARK(BM_SelectNewestPrepared);

// A copy of the ten years in which no meal says the activity.
const std::filesystem::path& NoActivity() {
  static const test::TemporaryDirectory scratch("bench-no-activity");
  static const std::filesystem::path path = [] {
    const std::filesystem::path copy = scratch.path() / "diary.sqlite";
    Diary(TenYears::Get().path()).Backup(copy);
    const BareConnection bare(copy);
    Check(bare.db,
          sqlite3_exec(bare.db, "UPDATE meal SET activity_index = -1", nullptr, nullptr, nullptr));
    return copy;
  }();
  return path;
}

void BM_FillReadingEveryMeal(benchmark::State& state) {
  const Diary diary(NoActivity());
  for (auto _ : state) benchmark::DoNotOptimize(diary.NewestPersonalData(','));
}
BENCHMARK(BM_FillReadingEveryMeal);

void BM_SelectEveryPerson(benchmark::State& state) {
  const BareConnection bare(NoActivity());
  sqlite3_stmt* select = bare.Prepare(kNewestPersonSql);
  for (auto _ : state) benchmark::DoNotOptimize(ReadRows(select));
  sqlite3_finalize(select);
}
BENCHMARK(BM_SelectEveryPerson);

void BM_RecordMeal(benchmark::State& state) {
  const TenYearsCopy copy;
  Diary diary(copy.path());
  const RecordedMeal meal = MakeMeal(kRecordDay, 5);
  diary.Check();  // as a window does when idle
  for (auto _ : state) {
    const MealId id = diary.Record(meal, kRecordDay);
    state.PauseTiming();
    diary.DeleteMeal(*diary.Meal(id));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RecordMeal)->UseRealTime();

void BM_InsertMealBare(benchmark::State& state) {
  const TenYearsCopy copy;
  const BareConnection bare(copy.path());
  sqlite3_stmt* meal = bare.Prepare(kInsertMealSql);
  sqlite3_stmt* food = bare.Prepare(InsertFoodSql());
  const RecordedMeal recorded = MakeMeal(kRecordDay, 5);
  for (auto _ : state) {
    Check(bare.db, sqlite3_exec(bare.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    InsertBare(bare.db, meal, food, recorded);
    Check(bare.db, sqlite3_exec(bare.db, "COMMIT", nullptr, nullptr, nullptr));
    state.PauseTiming();
    Check(bare.db, sqlite3_exec(bare.db,
                                "DELETE FROM food WHERE meal_id = (SELECT max(id) FROM meal); "
                                "DELETE FROM meal WHERE id = (SELECT max(id) FROM meal)",
                                nullptr, nullptr, nullptr));
    state.ResumeTiming();
  }
  sqlite3_finalize(meal);
  sqlite3_finalize(food);
}
BENCHMARK(BM_InsertMealBare)->UseRealTime();

}  // namespace
}  // namespace vitogram::bench

BENCHMARK_MAIN();
