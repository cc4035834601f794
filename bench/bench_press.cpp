// The calorie press (gathering, summation, norms and the report into a sink)
// on a full catalogue of 2000 products: every row filled beside one row
// filled. The press should grow with the rows chosen, not with rows x slots.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench/catalogue_fixture.h"
#include "catalogue/loader.h"
#include "meal/meal.h"

namespace vitogram::bench {
namespace {

// A product list as the window holds it: names fixed at loading, amounts as
// typed.
class List final : public ProductList {
 public:
  explicit List(const std::vector<std::string>& names)
      : keys_(names.empty() ? std::vector<std::string>{""} : names), amounts_(keys_.size()) {}
  int RowCount() const override { return static_cast<int>(keys_.size()); }
  std::string Key(int row) const override { return keys_[row]; }
  std::string Amount(int row) const override { return amounts_[row]; }
  std::vector<std::string>& Amounts() { return amounts_; }

 private:
  std::vector<std::string> keys_;
  std::vector<std::string> amounts_;
};

// Keeps the lines, as the report box does.
class Sink final : public ReportSink {
 public:
  void Clear() override { lines_.clear(); }
  void Append(const ReportLine& line) override { lines_.push_back(line); }
  std::size_t Size() const { return lines_.size(); }

 private:
  std::vector<ReportLine> lines_;
};

struct FullCatalogue {
  Catalogue catalogue;
  std::vector<List> lists;

  FullCatalogue() {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("vitogram-press-" + std::to_string(::getpid()));
    WriteGeneratedCatalogue(directory, kProductBaseSize);
    LoadCatalogue(directory, ',', catalogue);
    std::filesystem::remove_all(directory);
    for (const auto& names : catalogue.Names) lists.emplace_back(names);
  }

  std::array<const ProductList*, kGroupCount> ListPointers() const {
    std::array<const ProductList*, kGroupCount> pointers;
    for (std::size_t group = 0; group < kGroupCount; ++group) pointers[group] = &lists[group];
    return pointers;
  }
};

void Press(benchmark::State& state, bool everyRow) {
  FullCatalogue full;
  std::size_t filled = 0;
  for (List& list : full.lists) {
    for (std::string& amount : list.Amounts()) {
      if (everyRow || filled == 0) {
        amount = "150";
        ++filled;
      }
    }
  }
  const MealCalculator calculator(full.catalogue, full.ListPointers());
  const PersonalData person{"25", "70", "Мужской", 0, 1};
  Sink sink;
  for (auto _ : state) {
    benchmark::DoNotOptimize(calculator.Press(person, ',', sink));
  }
  if (sink.Size() != kReportLineCount) state.SkipWithError("the report is incomplete");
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
