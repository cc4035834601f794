#include "catalogue/loader.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "catalogue/composition_file.h"
#include "catalogue/cp1251.h"
#include "catalogue/decimal.h"

namespace vitogram {
namespace {

std::string Where(std::string_view file, std::size_t line) {
  return "Файл " + std::string(file) + ", строка " + std::to_string(line);
}

}  // namespace

void LoadCatalogue(const std::filesystem::path& directory, char separator, Catalogue& catalogue) {
  // Emptied in place: a catalogue loaded again keeps its memory.
  catalogue.ProductBase.resize(kProductBaseSize);
  std::fill(catalogue.ProductBase.begin(), catalogue.ProductBase.end(), ProductBaseRec{});
  for (auto& names : catalogue.Names) names.clear();
  catalogue.Count = 0;
  std::size_t& slot = catalogue.Count;

  for (std::size_t group = 0; group < kGroupCount; ++group) {
    const std::string_view file = ProductFiles[group].file;
    const std::string bytes = ReadFileBytes(directory / file);
    CompositionReader reader(bytes);
    Columns columns;
    std::string_view line;
    while (reader.Next(line)) {
      // A line that is not 30 columns would lose or invent values if read
      // anyway, so it stops loading like a bad number does.
      if (const std::size_t tabs = SplitProductLine(line, columns); tabs != kColumnCount - 1) {
        throw std::runtime_error(Where(file, reader.LineNumber()) + ": ожидалось 30 столбцов, " +
                                 "разделённых табуляцией, а найдено " + std::to_string(tabs + 1));
      }
      if (slot == kProductBaseSize) {
        throw std::runtime_error(Where(file, reader.LineNumber()) +
                                 ": в каталоге нет места, он вмещает не более 2000 продуктов");
      }

      // The name first, then the values in column order, so that a bad
      // number leaves the slot holding what was read before it.
      ProductBaseRec& product = catalogue.ProductBase[slot];
      AppendCp1251AsUtf8(columns[0], product.Name);
      for (const NutrientColumn& nutrient : kNutrientColumns) {
        const std::string_view text = columns[nutrient.column];
        const auto value = TryParseDecimal(text, separator);
        if (!value) throw ConversionError(Cp1251ToUtf8(text));
        product.*nutrient.field = Decimal4ToFloat(*value);
      }
      catalogue.Names[group].push_back(product.Name);
      ++slot;
    }
  }
}

}  // namespace vitogram
