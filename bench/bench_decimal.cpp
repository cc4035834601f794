// ParseDecimal beside fast_float on the value columns of the catalogue: the
// same texts, the same decimal comma. fast_float gives a double, rounded once;
// ParseDecimal gives the exact four-decimal value, and should cost no more.

#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>

#include <string>
#include <string_view>
#include <vector>

#include "bench/catalogue_fixture.h"
#include "catalogue/composition_file.h"
#include "catalogue/file_bytes.h"
#include "number/decimal.h"

namespace vitogram::bench {
namespace {

constexpr char kSeparator = ',';

// Every value column of every product line, in file order, held in one
// buffer so that both parsers walk the same memory.
struct ColumnTexts {
  std::string buffer;
  std::vector<std::string_view> texts;
};

const ColumnTexts& CatalogueColumnTexts() {
  static const ColumnTexts columns = [] {
    std::vector<std::string> files;
    for (const ProductFile& group : ProductFiles)
      files.push_back(ReadFileBytes(CatalogueDirectory() / group.file));
    ColumnTexts result;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const std::string& bytes : files) {
      CompositionReader reader(bytes);
      std::string_view line;
      Columns split;
      while (reader.Next(line)) {
        SplitProductLine(line, split);
        for (std::size_t column = kFirstValueColumn; column < kColumnCount; ++column) {
          spans.emplace_back(result.buffer.size(), split[column].size());
          result.buffer += split[column];
        }
      }
    }
    for (const auto& [offset, size] : spans)
      result.texts.emplace_back(result.buffer.data() + offset, size);
    return result;
  }();
  return columns;
}

void BM_ParseDecimal(benchmark::State& state) {
  const auto& texts = CatalogueColumnTexts().texts;
  for (auto _ : state) {
    for (const std::string_view text : texts)
      benchmark::DoNotOptimize(ParseDecimal(text, kSeparator));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_ParseDecimal);

void BM_FastFloat(benchmark::State& state) {
  const auto& texts = CatalogueColumnTexts().texts;
  const fast_float::parse_options options{fast_float::chars_format::general, kSeparator};
  for (auto _ : state) {
    for (const std::string_view text : texts) {
      double value;
      const auto result =
          fast_float::from_chars_advanced(text.data(), text.data() + text.size(), value, options);
      benchmark::DoNotOptimize(result);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_FastFloat);

}  // namespace
}  // namespace vitogram::bench

BENCHMARK_MAIN();
