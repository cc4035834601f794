#include "catalogue/portions.h"

#include <array>
#include <cerrno>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "catalogue/composition_file.h"
#include "catalogue/cp1251.h"
#include "catalogue/file_bytes.h"
#include "catalogue/loader.h"
#include "catalogue/text.h"

namespace vitogram {

std::span<const Portion> PortionTable::Of(std::string_view name) const {
  const auto found = byName_.find(name);
  if (found == byName_.end()) return {};
  return found->second;
}

void PortionTable::Add(std::string name, std::vector<Portion> portions) {
  std::vector<Portion>& measures = byName_[std::move(name)];
  if (measures.empty()) {
    measures = std::move(portions);
  } else {
    measures.insert(measures.end(), std::make_move_iterator(portions.begin()),
                    std::make_move_iterator(portions.end()));
  }
}

namespace {

constexpr std::size_t kPortionColumns = 3;

// What is wrong with a line, without the line's place.
struct DamagedLine : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string FileName() {
  return std::string(kPortionFile);
}

// The trimmed columns of a line; fails unless there are exactly three.
std::array<std::string_view, kPortionColumns> SplitLine(std::string_view line) {
  std::array<std::string_view, kPortionColumns> columns;
  std::size_t count = 0;
  std::size_t begin = 0;
  for (std::size_t end = 0; end <= line.size(); ++end) {
    if (end < line.size() && line[end] != '\t') continue;
    if (count < kPortionColumns) columns[count] = TrimBlanks(line.substr(begin, end - begin));
    ++count;
    begin = end + 1;
  }
  if (count != kPortionColumns) {
    throw DamagedLine("ожидалось 3 столбца, разделённых табуляцией, а найдено " +
                      std::to_string(count));
  }
  return columns;
}

// The name of a product or of a measure (`of` says which): there, and no
// longer than a product name may be.
void CheckName(std::string_view text, const char* of) {
  if (text.empty()) throw DamagedLine(std::string("нет названия ") + of);
  if (text.size() > kMaxNameLength) {
    throw DamagedLine(std::string("название ") + of + " длиннее " + std::to_string(kMaxNameLength) +
                      " символов");
  }
}

Decimal4 ReadGrams(std::string_view text, char separator) {
  const auto grams = TryParseDecimal(text, separator);
  if (!grams) {
    // Only the quoted start of a long text is decoded; "…" tells it goes on.
    const bool cut = text.size() > kQuotedCharacters;
    throw DamagedLine("вес «" + Cp1251ToUtf8(text.substr(0, kQuotedCharacters)) + (cut ? "…" : "") +
                      "» — не число");
  }
  if (*grams <= 0 || *grams > kMaxPortionGrams) {
    throw DamagedLine("вес меры должен быть больше 0 и не больше " +
                      FormatDecimal(kMaxPortionGrams, separator) + " г, а указано " +
                      FormatDecimal(*grams, separator));
  }
  return *grams;
}

// The table of the file's bytes; a damaged line throws its message, which
// names the line.
PortionTable ReadTable(std::string_view bytes, char separator) {
  PortionTable table;
  // A food's lines come one after another: they are gathered and added to
  // the table together, its name decoded and looked up once for them all.
  std::string food;  // as the file writes it
  std::vector<Portion> measures;
  const auto addFood = [&] {
    if (!measures.empty()) table.Add(Cp1251ToUtf8(food), std::move(measures));
    measures.clear();
  };
  CompositionReader reader(bytes);
  std::string_view line;
  while (reader.Next(line)) {
    try {
      const auto columns = SplitLine(line);
      CheckName(columns[0], "продукта");
      CheckName(columns[1], "меры");
      const Decimal4 grams = ReadGrams(columns[2], separator);
      if (columns[0] != food) {
        addFood();
        food.assign(columns[0]);
      }
      measures.push_back({Cp1251ToUtf8(columns[1]), grams});
    } catch (const DamagedLine& error) {
      // Counted only here: the line's number takes a pass over the bytes.
      throw DamagedLine("Файл " + FileName() + ", строка " + std::to_string(reader.LineNumber()) +
                        ": " + error.what());
    }
  }
  addFood();
  return table;
}

}  // namespace

PortionFile LoadPortions(const std::filesystem::path& directory, char separator) {
  std::string bytes;
  try {
    bytes = ReadFileBytes(directory / kPortionFile);
  } catch (const FileReadError& error) {
    switch (error.Error()) {
      case ENOENT:
      case ENOTDIR:
        return {{}, "Файл " + FileName() + " не найден"};
      case EACCES:
      case EPERM:
        return {{}, "Нет доступа к файлу " + FileName()};
      default:
        return {{}, error.what()};
    }
  }
  try {
    return {ReadTable(bytes, separator), {}};
  } catch (const DamagedLine& error) {
    return {{}, error.what()};
  }
}

const PortionFile& PortionLoader::File() const {
  if (!file_) file_ = LoadPortions(directory_, separator_);
  return *file_;
}

std::vector<Portion> PortionChoices(std::span<const Portion> measures,
                                    std::optional<Decimal4> lastTyped) {
  if (!measures.empty()) return {measures.begin(), measures.end()};
  constexpr Decimal4 kHundredGrams = 100 * kDecimal4Scale;
  std::vector<Portion> choices{{{}, kHundredGrams}};
  if (lastTyped && *lastTyped > 0 && *lastTyped <= kMaxPortionGrams &&
      *lastTyped != kHundredGrams) {
    choices.push_back({{}, *lastTyped});
  }
  return choices;
}

std::string PortionText(const Portion& portion, char separator) {
  std::string grams = FormatDecimal(portion.Grams, separator) + " г";
  if (portion.Measure.empty()) return grams;
  return portion.Measure + " — " + grams;
}

}  // namespace vitogram
