// Reading a portion file: the input is the file. It is written beside a
// catalogue and read with either separator. Nothing here may throw; a file
// read whole holds, for every line, that line's measure under its food's
// name, and a damaged one gives no measures and says where.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/composition_file.h"
#include "catalogue/cp1251.h"
#include "catalogue/portions.h"
#include "catalogue/text.h"
#include "fuzz/check.h"
#include "testing/temporary_directory.h"

namespace {

// Removed when the process ends.
const std::filesystem::path& ScratchDirectory() {
  static const vitogram::test::TemporaryDirectory directory("fuzz-portions");
  return directory.path();
}

// The trimmed tab-separated columns of a line, the plain way.
std::vector<std::string_view> Columns(std::string_view line) {
  std::vector<std::string_view> columns;
  for (std::size_t begin = 0;;) {
    const std::size_t end = std::min(line.find('\t', begin), line.size());
    columns.push_back(vitogram::TrimBlanks(line.substr(begin, end - begin)));
    if (end == line.size()) return columns;
    begin = end + 1;
  }
}

void Check(std::string_view input, char separator) {
  const vitogram::PortionFile file = vitogram::LoadPortions(ScratchDirectory(), separator);
  if (!file.Problem.empty()) {
    VITOGRAM_FUZZ_CHECK(file.Portions.FoodCount() == 0);
    VITOGRAM_FUZZ_CHECK(file.Problem.starts_with("Файл portions.txt, строка "));
    return;
  }
  vitogram::CompositionReader reader(input);
  std::string_view line;
  while (reader.Next(line)) {
    const std::vector<std::string_view> columns = Columns(line);
    VITOGRAM_FUZZ_CHECK(columns.size() == 3);
    const auto grams = vitogram::TryParseDecimal(columns[2], separator);
    VITOGRAM_FUZZ_CHECK(grams && *grams > 0 && *grams <= vitogram::kMaxPortionGrams);
    const vitogram::Portion portion{vitogram::Cp1251ToUtf8(columns[1]), *grams};
    const auto measures = file.Portions.Of(vitogram::Cp1251ToUtf8(columns[0]));
    VITOGRAM_FUZZ_CHECK(std::find(measures.begin(), measures.end(), portion) != measures.end());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::ofstream(ScratchDirectory() / vitogram::kPortionFile, std::ios::binary | std::ios::trunc)
      .write(input.data(), static_cast<std::streamsize>(input.size()));
  Check(input, ',');
  Check(input, '.');
  return 0;
}
