#include "bench/catalogue_fixture.h"

#include <fstream>
#include <random>
#include <string>

#include "catalogue/product.h"

namespace vitogram::bench {
namespace {

// A Windows-1251 word of 3 to 10 lower-case Cyrillic letters (0xE0 to 0xFF).
std::string Word(std::mt19937& random) {
  std::string word(std::uniform_int_distribution<std::size_t>(3, 10)(random), '\0');
  for (char& c : word)
    c = static_cast<char>(std::uniform_int_distribution<int>(0xE0, 0xFF)(random));
  word[0] = static_cast<char>(word[0] - 0x20);  // capital
  return word;
}

// A value as the bundled files write them: "0", a whole number, or up to
// four decimals after a comma.
std::string Value(std::mt19937& random) {
  const int kind = std::uniform_int_distribution<int>(0, 5)(random);
  if (kind < 2) return "0";
  std::string text = std::to_string(std::uniform_int_distribution<int>(0, 999)(random));
  if (kind == 2) return text;
  const int decimals = kind - 2;  // 1 to 3, plus a fourth now and then
  text += ',';
  for (int i = 0; i < decimals + (random() % 4 == 0); ++i)
    text += static_cast<char>('0' + std::uniform_int_distribution<int>(1, 9)(random));
  return text;
}

}  // namespace

void WriteGeneratedCatalogue(const std::filesystem::path& directory, std::size_t productCount) {
  std::filesystem::create_directories(directory);
  std::mt19937 random(20240601);
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    std::ofstream file(directory / ProductFiles[group].file, std::ios::binary | std::ios::trunc);
    const std::size_t first = productCount * group / kGroupCount;
    const std::size_t last = productCount * (group + 1) / kGroupCount;
    for (std::size_t product = first; product < last; ++product) {
      // The number keeps names unique, as they are in the bundled files.
      std::string line = Word(random) + ' ' + Word(random) + ", " + Word(random) + ' ' +
                         std::to_string(product) + '\t' + std::to_string(10000 + product);
      for (std::size_t column = kFirstValueColumn; column < kColumnCount; ++column)
        line += '\t' + Value(random);
      file << line << "\r\n";
    }
  }
}

std::filesystem::path CatalogueDirectory() {
  return VITOGRAM_DATA_DIR;
}

}  // namespace vitogram::bench
