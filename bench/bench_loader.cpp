// Loading the whole catalogue beside the floor under it: the least work that
// gives the same values, reading the same twelve files, cutting them into
// lines and the lines into their columns, each name decoded to UTF-8 and
// every number read with fast_float. And for reference, the portion file
// beside reading it and cutting it into lines.

#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/catalogue_fixture.h"
#include "catalogue/cp1251.h"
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

// What a product line holds: its name in UTF-8 and its 28 values.
struct ReadProduct {
  std::string name;
  std::array<float, kColumnCount - kFirstValueColumn> values{};
};

// The plain way to a product of each line: the line cut at its tabs, the
// name decoded, every value read by fast_float with the decimal comma, into
// `out` from `count` on. Gives the count after them.
std::size_t ReadSplitAndParse(const std::filesystem::path& path, std::vector<ReadProduct>& out,
                              std::size_t count) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  std::string bytes(static_cast<std::size_t>(file.tellg()), '\0');
  file.seekg(0);
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const fast_float::parse_options comma{fast_float::chars_format::general, ','};
  for (std::size_t begin = 0; begin < bytes.size();) {
    std::size_t end = bytes.find('\n', begin);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + begin, end - begin);
    begin = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    ReadProduct& product = out[count++];
    std::size_t tab = line.find('\t');
    product.name.clear();
    AppendCp1251AsUtf8(line.substr(0, tab), product.name);
    tab = line.find('\t', tab + 1);  // the free text
    for (float& value : product.values) {
      const char* first = line.data() + tab + 1;
      tab = std::min(line.find('\t', tab + 1), line.size());
      fast_float::from_chars_advanced(first, line.data() + tab, value, comma);
    }
  }
  return count;
}

void BM_ReadSplitAndParse(benchmark::State& state) {
  const std::filesystem::path directory = CatalogueDirectory();
  std::vector<ReadProduct> products(kProductBaseSize);
  std::size_t count = 0;
  for (auto _ : state) {
    count = 0;
    for (const ProductFile& group : ProductFiles)
      count = ReadSplitAndParse(directory / group.file, products, count);
    benchmark::DoNotOptimize(products.data());
  }
  state.counters["products"] = static_cast<double>(count);
}
BENCHMARK(BM_ReadSplitAndParse);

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
