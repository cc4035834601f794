#include "catalogue/loader.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "catalogue/composition_file.h"
#include "catalogue/cp1251.h"
#include "catalogue/file_bytes.h"
#include "catalogue/text.h"
#include "number/decimal.h"
#include "number/plain_decimal.h"

namespace vitogram {
namespace {

std::string Where(std::string_view file, std::size_t line) {
  return "Файл " + std::string(file) + ", строка " + std::to_string(line);
}

using Values = std::array<float, kNutrientCount>;

// The common line in one pass: a name, a code, and 28 values that are plain
// digits with at most four decimals, each ended by a tab, the last by the
// line's end or trailing blanks. Gives false at anything else (blanks inside
// a column, signs, exponents, long numbers, a wrong count of columns), and
// the line is then read column by column with every check and message.
// Where both readings apply they give the same name and values.
bool ReadPlainLine(std::string_view line, char separator, std::string_view& name, Values& values) {
  const char* p = line.data();
  const char* const end = p + line.size();

  const char* const nameEnd = std::find(p, end, '\t');
  if (nameEnd == end) return false;
  name = TrimBlanks(line.substr(0, static_cast<std::size_t>(nameEnd - p)));

  p = std::find(nameEnd + 1, end, '\t');  // the code column, not read
  static_assert(kNutrientColumns.front().column == kFirstValueColumn &&
                kNutrientColumns.back().column == kColumnCount - 1);
  for (float& value : values) {
    if (p == end || *p != '\t') return false;
    ++p;
    Decimal4 decimal;
    const std::size_t length = ReadPlainDecimal(
        std::string_view(p, static_cast<std::size_t>(end - p)), separator, decimal);
    if (length == 0) return false;
    p += length;
    value = Decimal4ToFloat(decimal);
  }
  // Trailing blanks, tabs among them, are trimmed off the line.
  return std::all_of(p, end, IsBlank);
}

// A line that is not plain is split into trimmed columns, each checked, so
// that every failure gets its message. A line that is not 30 columns would
// lose or invent values if read anyway, so it stops loading like a bad number
// does.
void SplitCarefully(std::string_view line, std::string_view file, const CompositionReader& reader,
                    Columns& columns) {
  if (const std::size_t tabs = SplitProductLine(line, columns); tabs != kColumnCount - 1) {
    throw std::runtime_error(
        Where(file, reader.LineNumber()) + ": ожидалось " + std::to_string(kColumnCount) +
        " столбцов, разделённых табуляцией, а найдено " + std::to_string(tabs + 1));
  }
}

// A name is one Windows-1251 byte per character. One longer than
// kMaxNameLength is no product name but a damaged file, and would cost the
// lists and the report more than the user waits.
void CheckNameLength(std::string_view name, std::string_view file,
                     const CompositionReader& reader) {
  if (name.size() > kMaxNameLength) {
    throw std::runtime_error(Where(file, reader.LineNumber()) + ": название продукта длиннее " +
                             std::to_string(kMaxNameLength) + " символов");
  }
}

// The name first, then the values in column order, so that a bad number
// leaves the slot holding what was read before it.
void ReadColumnsCarefully(const Columns& columns, char separator, ProductBaseRec& product) {
  AppendCp1251AsUtf8(columns[0], product.Name);
  for (const NutrientColumn& nutrient : kNutrientColumns) {
    const std::string_view text = columns[nutrient.column];
    const auto value = TryParseDecimal(text, separator);
    // Only the quoted start of a long text is decoded: one character more
    // than the message quotes tells it that the text goes on.
    if (!value) throw ConversionError(Cp1251ToUtf8(text.substr(0, kQuotedCharacters + 1)));
    product.*nutrient.field = Decimal4ToFloat(*value);
  }
}

}  // namespace

void LoadCatalogue(const std::filesystem::path& directory, char separator, Catalogue& catalogue) {
  // Emptied in place: a catalogue loaded again keeps its memory.
  catalogue.ProductBase.resize(kProductBaseSize);
  std::fill(catalogue.ProductBase.begin(), catalogue.ProductBase.end(), ProductBaseRec{});
  for (auto& names : catalogue.Names) names.clear();
  catalogue.Count = 0;
  std::size_t& slot = catalogue.Count;

  std::string_view name;
  Values values;
  Columns columns;
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    const std::string_view file = ProductFiles[group].file;
    const std::string bytes = ReadFileBytes(directory / file);
    CompositionReader reader(bytes);
    std::string_view line;
    while (reader.Next(line)) {
      const bool plain = ReadPlainLine(line, separator, name, values);
      if (!plain) SplitCarefully(line, file, reader, columns);
      CheckNameLength(plain ? name : columns[0], file, reader);
      if (slot == kProductBaseSize) {
        throw std::runtime_error(Where(file, reader.LineNumber()) +
                                 ": в каталоге нет места, он вмещает не более " +
                                 std::to_string(kProductBaseSize) + " продуктов");
      }
      ProductBaseRec& product = catalogue.ProductBase[slot];
      if (plain) {
        AppendCp1251AsUtf8(name, product.Name);
        for (std::size_t i = 0; i < kNutrientCount; ++i)
          product.*kNutrientColumns[i].field = values[i];
      } else {
        ReadColumnsCarefully(columns, separator, product);
      }
      catalogue.Names[group].push_back(product.Name);
      ++slot;
    }
  }
}

}  // namespace vitogram
