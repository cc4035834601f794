// Loading the whole catalogue beside the floor under it: reading the same
// twelve files and cutting them into lines, which any loader has to do.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/catalogue_fixture.h"
#include "catalogue/loader.h"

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
// the lines are found with find('\n') and kept as views.
void BM_ReadAndSplitLines(benchmark::State& state) {
  const std::filesystem::path directory = CatalogueDirectory();
  std::size_t lineCount = 0;
  for (auto _ : state) {
    lineCount = 0;
    for (const ProductFile& group : ProductFiles) {
      std::ifstream file(directory / group.file, std::ios::binary | std::ios::ate);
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
      lineCount += lines.size();
    }
  }
  state.counters["lines"] = static_cast<double>(lineCount);
}
BENCHMARK(BM_ReadAndSplitLines);

}  // namespace
}  // namespace vitogram::bench

BENCHMARK_MAIN();
