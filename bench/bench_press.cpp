// The calorie press (gathering, summation, norms and the report into a sink)
// on a full catalogue of 2000 products: every row filled beside one row
// filled. The press should grow with the rows chosen, not with rows x slots.

#include <benchmark/benchmark.h>

#include <cstddef>

#include "bench/catalogue_fixture.h"
#include "catalogue/loader.h"
#include "meal/meal.h"
#include "testing/fake_product_list.h"
#include "testing/recording_sinks.h"
#include "testing/temporary_directory.h"

namespace vitogram::bench {
namespace {

// The generated catalogue loaded, and the lists the window fills from it.
struct FullCatalogue {
  Catalogue catalogue;
  test::FakeProductLists lists;

  FullCatalogue() {
    const test::TemporaryDirectory directory("press");
    WriteGeneratedCatalogue(directory.path(), kProductBaseSize);
    LoadCatalogue(directory.path(), ',', catalogue);
    for (std::size_t group = 0; group < kGroupCount; ++group)
      lists[group] = test::FakeProductList(catalogue.Names[group]);
  }
};

void Press(benchmark::State& state, bool everyRow) {
  FullCatalogue full;
  std::size_t filled = 0;
  for (test::FakeProductList& list : full.lists) {
    for (test::FakeProductList::Row& row : list.rows) {
      if (everyRow || filled == 0) {
        row.amount = "150";
        ++filled;
      }
    }
  }
  const MealCalculator calculator(full.catalogue, test::Pointers(full.lists));
  const PersonalData person{"25", "70", "Мужской", 0, 1};
  test::RecordingReportSink sink;
  for (auto _ : state) {
    benchmark::DoNotOptimize(calculator.Press(person, ',', sink));
  }
  if (sink.lines.size() != kReportLineCount) state.SkipWithError("the report is incomplete");
  state.counters["rows_filled"] = static_cast<double>(filled);
  state.counters["products"] = static_cast<double>(full.catalogue.Count);
}

void BM_PressOneRow(benchmark::State& state) {
  Press(state, false);
}
BENCHMARK(BM_PressOneRow);

void BM_PressEveryRow(benchmark::State& state) {
  Press(state, true);
}
BENCHMARK(BM_PressEveryRow);

}  // namespace
}  // namespace vitogram::bench

BENCHMARK_MAIN();
