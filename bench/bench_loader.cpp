// Loading the whole catalogue beside the floor under it: reading the same
// twelve files and cutting them into lines, which any loader has to do; and
// the same for the portion file beside them.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/catalogue_fixture.h"
#include "catalogue/loader.h"
#include "catalogue/portions.h"

namespace vitogram::bench {
namespace {

void BM_LoadCatalogue(benchmark::State& state) {
  const std::filesystem::path directory = CatalogueDirectory();
  Catalogue catalogue;
  for (auto _ : state) {
    LoadCatalogue(directory, ',', catalogue);
    benchmark::DoNotOptimize(catalogue.Count);
  }
  state.counters["products"] = static_cast<double>(catalogue.Count);
}
BENCHMARK(BM_LoadCatalogue);

// The plain way: a stream reads the file whole into a string of its size,
// the lines are found with find('\n') and kept as views. Gives the lines.
std::size_t ReadAndSplitLines(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  std::string bytes(static_cast<std::size_t>(file.tellg()), '\0');
  file.seekg(0);
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::vector<std::string_view> lines;
  for (std::size_t begin = 0; begin < bytes.size();) {
    std::size_t end = bytes.find('\n', begin);
    if (end == std::string::npos) end = bytes.size();
    lines.emplace_back(bytes.data() + begin, end - begin);
    begin = end + 1;
  }
  benchmark::DoNotOptimize(lines.data());
  return lines.size();
}

void BM_ReadAndSplitLines(benchmark::State& state) {
  const std::filesystem::path directory = CatalogueDirectory();
  std::size_t lineCount = 0;
  for (auto _ : state) {
    lineCount = 0;
    for (const ProductFile& group : ProductFiles)
      lineCount += ReadAndSplitLines(directory / group.file);
  }
  state.counters["lines"] = static_cast<double>(lineCount);
}
BENCHMARK(BM_ReadAndSplitLines);

void BM_LoadPortions(benchmark::State& state) {
  const std::filesystem::path directory = CatalogueDirectory();
  std::size_t foods = 0;
  for (auto _ : state) {
    const PortionFile file = LoadPortions(directory, ',');
    foods = file.Portions.FoodCount();
    benchmark::DoNotOptimize(foods);
  }
  state.counters["foods"] = static_cast<double>(foods);
}
BENCHMARK(BM_LoadPortions);

void BM_ReadAndSplitPortionLines(benchmark::State& state) {
  const std::filesystem::path path = CatalogueDirectory() / kPortionFile;
  std::size_t lineCount = 0;
  for (auto _ : state) lineCount = ReadAndSplitLines(path);
  state.counters["lines"] = static_cast<double>(lineCount);
}
BENCHMARK(BM_ReadAndSplitPortionLines);

}  // namespace
}  // namespace vitogram::bench

BENCHMARK_MAIN();
