// The whole loader on one directory: the input, cut at every byte 30, gives
// the twelve composition files in group order; files the input does not
// reach are missing. Loading either finishes or stops with one of the
// loader's messages, and in both cases the catalogue holds exactly what the
// loader promises: 2000 slots, the loaded products first, one row a product.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/composition_file.h"
#include "catalogue/cp1251.h"
#include "catalogue/loader.h"
#include "fuzz/check.h"
#include "number/decimal.h"
#include "testing/temporary_directory.h"

namespace {

// Byte 30 is a blank to the reader, so giving it up inside the files costs
// the fuzzer nothing that the other blanks do not already cover.
constexpr char kFileSeparator = '\x1E';

// Removed when the process ends.
const std::filesystem::path& Directory() {
  static const vitogram::test::TemporaryDirectory directory("fuzz-loader");
  return directory.path();
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                                                             : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// One of the loader's own messages for a file the fuzzer wrote.
bool IsLoaderMessage(std::string_view message) {
  if (message == "File not found") return true;
  if (!message.starts_with("Файл c")) return false;
  return message.ends_with(": в каталоге нет места, он вмещает не более 2000 продуктов") ||
         message.ends_with(": название продукта длиннее 255 символов") ||
         message.find(": ожидалось 30 столбцов, разделённых табуляцией, а найдено ") !=
             std::string_view::npos;
}

// The products of the files read column by column with the general number
// reading, up to the first line that does not load: what the loader's quick
// reading of plain lines must agree with.
std::vector<vitogram::ProductBaseRec> ExpectedProducts(const std::vector<std::string>& files) {
  std::vector<vitogram::ProductBaseRec> products;
  for (const std::string& bytes : files) {
    vitogram::CompositionReader reader(bytes);
    std::string_view line;
    while (reader.Next(line)) {
      vitogram::Columns columns;
      if (vitogram::SplitProductLine(line, columns) != vitogram::kColumnCount - 1) return products;
      if (columns[0].size() > vitogram::kMaxNameLength) return products;
      vitogram::ProductBaseRec product;
      product.Name = vitogram::Cp1251ToUtf8(columns[0]);
      for (const vitogram::NutrientColumn& nutrient : vitogram::kNutrientColumns) {
        const auto value = vitogram::TryParseDecimal(columns[nutrient.column], ',');
        if (!value) return products;
        product.*nutrient.field = vitogram::Decimal4ToFloat(*value);
      }
      products.push_back(std::move(product));
    }
  }
  return products;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> files;  // those written, in group order
  for (const vitogram::ProductFile& group : vitogram::ProductFiles) {
    const std::filesystem::path file = Directory() / group.file;
    if (input.data() == nullptr) {
      std::filesystem::remove(file);
      continue;
    }
    const std::size_t end = std::min(input.find(kFileSeparator), input.size());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(input.data(), static_cast<std::streamsize>(end));
    files.emplace_back(input.substr(0, end));
    input = end == input.size() ? std::string_view() : input.substr(end + 1);
  }

  // Kept between inputs (the loader starts by resetting it): a fresh
  // 2000-slot catalogue for every input would cost more than the loading.
  static vitogram::Catalogue catalogue;
  bool conversionError = false;
  try {
    vitogram::LoadCatalogue(Directory(), ',', catalogue);
  } catch (const vitogram::ConversionError& error) {
    conversionError = true;
    const std::string_view message = error.what();
    VITOGRAM_FUZZ_CHECK(message.starts_with("'"));
    // A NUL inside the column ends what() early (see AsWhat).
    VITOGRAM_FUZZ_CHECK(message.ends_with("' is not a valid floating point value") ||
                        std::string_view(reinterpret_cast<const char*>(data), size).find('\0') !=
                            std::string_view::npos);
  } catch (const std::runtime_error& error) {
    VITOGRAM_FUZZ_CHECK(IsLoaderMessage(error.what()));
  }

  VITOGRAM_FUZZ_CHECK(catalogue.ProductBase.size() == vitogram::kProductBaseSize);
  VITOGRAM_FUZZ_CHECK(catalogue.Count <= vitogram::kProductBaseSize);
  std::size_t slot = 0;
  for (const auto& names : catalogue.Names) {
    for (const std::string& name : names) {
      VITOGRAM_FUZZ_CHECK(slot < catalogue.Count);
      VITOGRAM_FUZZ_CHECK(catalogue.ProductBase[slot++].Name == name);
      VITOGRAM_FUZZ_CHECK(!name.empty() && IsValidUtf8(name));
      VITOGRAM_FUZZ_CHECK(static_cast<unsigned char>(name.front()) > 32);
      VITOGRAM_FUZZ_CHECK(static_cast<unsigned char>(name.back()) > 32);
      VITOGRAM_FUZZ_CHECK(name.find('\t') == std::string::npos);
    }
  }
  VITOGRAM_FUZZ_CHECK(slot == catalogue.Count);
  const std::vector<vitogram::ProductBaseRec> expected = ExpectedProducts(files);
  VITOGRAM_FUZZ_CHECK(catalogue.Count == std::min(expected.size(), vitogram::kProductBaseSize));
  for (slot = 0; slot < catalogue.Count; ++slot)
    VITOGRAM_FUZZ_CHECK(catalogue.ProductBase[slot] == expected[slot]);
  // Past the loaded products every slot is empty, except that a bad number
  // leaves its line's name and the values before it in the next slot.
  for (slot = catalogue.Count + (conversionError ? 1 : 0); slot < vitogram::kProductBaseSize;
       ++slot)
    VITOGRAM_FUZZ_CHECK(catalogue.ProductBase[slot] == vitogram::ProductBaseRec{});
  if (conversionError) VITOGRAM_FUZZ_CHECK(catalogue.Count < vitogram::kProductBaseSize);
  return 0;
}
