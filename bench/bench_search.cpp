// One keystroke of the food search over a full catalogue of 2000 products,
// beside a bare scan that only asks each name, cut into its search words
// beforehand, whether one of them starts with the typed text, also prepared
// beforehand: the search should cost little beyond that scan (cutting and
// stemming the typed word, the everyday names, grading and ordering the
// matches). Every text typed here is Cyrillic, two bytes a letter or more.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "bench/catalogue_fixture.h"
#include "catalogue/loader.h"
#include "meal/food_search.h"

namespace vitogram::bench {
namespace {

// What a user types, one keystroke after another: from one letter, which
// matches many names, to a word part that matches few.
constexpr std::string_view kKeystrokes[] = {"г", "гр", "гре", "греч", "гречн"};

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
    for (const std::string_view text : kKeystrokes) {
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

void BM_ScanNameWords(benchmark::State& state) {
  std::vector<std::vector<std::string>> names;
  for (const auto& group : FullCatalogue().Names) {
    for (const std::string& name : group) names.push_back(SearchWords(name));
  }
  std::vector<std::string> texts;
  for (const std::string_view text : kKeystrokes) texts.push_back(SearchWords(text).front());
  std::size_t found = 0;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      for (const std::vector<std::string>& words : names) {
        // The first letter (two bytes in Cyrillic) compared in place, as the
        // search does, tells most words apart before the rest is compared.
        found += std::any_of(words.begin(), words.end(), [&](const std::string& word) {
          return word.size() >= text.size() && word[0] == text[0] && word[1] == text[1] &&
                 word.starts_with(text);
        });
      }
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["products"] = static_cast<double>(names.size());
  state.counters["matches_per_iteration"] =
      static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScanNameWords);

}  // namespace
}  // namespace vitogram::bench

BENCHMARK_MAIN();
