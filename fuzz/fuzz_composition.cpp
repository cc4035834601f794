// Reading and splitting a composition file: the input is the file. It is
// written to disk and read back, cut into product lines, and every line is
// split into columns. Nothing here may fail; the lines and columns must be
// those that a plain reading of the format gives.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/composition_file.h"
#include "catalogue/file_bytes.h"
#include "catalogue/text.h"
#include "fuzz/check.h"
#include "testing/temporary_directory.h"

namespace {

using vitogram::IsBlank;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

struct Line {
  std::string text;
  std::size_t number;
};

// The product lines the long way: cut at byte 26, drop every carriage
// return, take each physical line without its leading blanks, keep those
// that hold anything.
std::vector<Line> ExpectedLines(std::string_view bytes) {
  std::string text(bytes.substr(0, bytes.find('\x1A')));
  std::erase(text, '\r');
  std::vector<Line> lines;
  std::size_t number = 1;
  for (std::size_t begin = 0; begin <= text.size(); ++number) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(begin, end - begin);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (!line.empty()) lines.push_back({std::string(line), number});
    begin = end + 1;
  }
  return lines;
}

// Removed when the process ends.
const std::filesystem::path& ScratchFile() {
  static const vitogram::test::TemporaryDirectory directory("fuzz-composition");
  static const std::filesystem::path file = directory.path() / "file.txt";
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  std::ofstream(ScratchFile(), std::ios::binary | std::ios::trunc)
      .write(input.data(), static_cast<std::streamsize>(input.size()));
  VITOGRAM_FUZZ_CHECK(vitogram::ReadFileBytes(ScratchFile()) == input);

  const std::vector<Line> expected = ExpectedLines(input);
  vitogram::CompositionReader reader(input);
  std::string_view line;
  std::size_t count = 0;
  while (reader.Next(line)) {
    VITOGRAM_FUZZ_CHECK(count < expected.size());
    VITOGRAM_FUZZ_CHECK(line == expected[count].text);
    VITOGRAM_FUZZ_CHECK(reader.LineNumber() == expected[count].number);
    ++count;

    vitogram::Columns columns;
    const std::size_t tabs = vitogram::SplitProductLine(line, columns);
    const std::string_view trimmed = Trim(line);
    VITOGRAM_FUZZ_CHECK(tabs ==
                        static_cast<std::size_t>(std::count(trimmed.begin(), trimmed.end(), '\t')));
    std::size_t begin = 0;
    for (std::size_t column = 0; column <= std::min(tabs, vitogram::kColumnCount - 1); ++column) {
      const std::size_t end = std::min(trimmed.find('\t', begin), trimmed.size());
      VITOGRAM_FUZZ_CHECK(columns[column] == Trim(trimmed.substr(begin, end - begin)));
      begin = end + 1;
    }
  }
  VITOGRAM_FUZZ_CHECK(count == expected.size());
  return 0;
}
