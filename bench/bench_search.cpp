// One keystroke of the food search over a full catalogue of 2000 products,
// beside a plain loop that only asks each pre-folded name whether it holds
// the pre-folded text: the search should cost little beyond that scan
// (folding the typed text, gathering the matches).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QString>
#include <QStringList>

#include "app/calorie/foodindex.h"
#include "bench/catalogue_fixture.h"
#include "catalogue/loader.h"

namespace vitogram::bench {
namespace {

// What a user types, one keystroke after another: from one letter, which
// matches many names, to a word part that matches few.
const QStringList kKeystrokes = {QStringLiteral("г"), QStringLiteral("гр"), QStringLiteral("гре"),
                                 QStringLiteral("греч"), QStringLiteral("гречн")};

const Catalogue& FullCatalogue() {
  static const Catalogue catalogue = [] {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("vitogram-search-" + std::to_string(::getpid()));
    WriteGeneratedCatalogue(directory, kProductBaseSize);
    Catalogue loaded;
    LoadCatalogue(directory, ',', loaded);
    std::filesystem::remove_all(directory);
    return loaded;
  }();
  return catalogue;
}

// Each iteration types the five keystrokes.
void BM_SearchKeystroke(benchmark::State& state) {
  const FoodIndex index(FullCatalogue().Names);
  std::size_t found = 0;
  for (auto _ : state) {
    for (const QString& text : kKeystrokes) {
      const std::vector<FoodMatch> matches = index.Find(text);
      found += matches.size();
      benchmark::DoNotOptimize(matches.data());
    }
  }
  state.counters["products"] = static_cast<double>(FullCatalogue().Count);
  state.counters["matches_per_iteration"] =
      static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SearchKeystroke);

void BM_CompareFoldedNames(benchmark::State& state) {
  std::vector<QString> names;
  for (const auto& group : FullCatalogue().Names) {
    for (const std::string& name : group)
      names.push_back(FoodIndex::Fold(QString::fromStdString(name)));
  }
  std::vector<QString> texts;
  for (const QString& text : kKeystrokes) texts.push_back(FoodIndex::Fold(text));
  std::size_t found = 0;
  for (auto _ : state) {
    for (const QString& text : texts) {
      for (const QString& name : names) found += QStringView(name).contains(text);
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["products"] = static_cast<double>(names.size());
  state.counters["matches_per_iteration"] =
      static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CompareFoldedNames);

}  // namespace
}  // namespace vitogram::bench

BENCHMARK_MAIN();
