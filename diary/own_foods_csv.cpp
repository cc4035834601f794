/*
 * Writes own foods as CSV text and reads such text back. On the way out each food is one row,
 * followed by a row for each ingredient and portion. On the way in Records splits the text into
 * fields, the first record must equal Header(), and each later row either starts a food or adds to
 * the last one, so the order of rows carries meaning. When all rows are read, each food is checked
 * against the catalogue and the foods before it. Any refusal throws and the whole list is dropped.
 */
#include "diary/own_foods_csv.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "catalogue/file_bytes.h"
#include "diary/csv.h"
#include "diary/error.h"
#include "diary/files.h"
#include "meal/report.h"
#include "number/decimal.h"

namespace vitogram {
namespace {

using csv::AppendField;
using csv::kComma;
using csv::Line;

constexpr std::string_view kFoodRow = "продукт";
constexpr std::string_view kDishRow = "блюдо";
constexpr std::string_view kIngredientRow = "ингредиент";
constexpr std::string_view kPortionRow = "порция";
constexpr std::string_view kCookedTitle = "Выход, г";

// The fields before the values, in order.
enum Field : std::size_t { kKind, kName, kGroup, kGrams, kFirstValue };
// Four leading fields and one for each report value; with the 25 report lines that makes 29.
constexpr std::size_t kFieldCount = kFirstValue + kReportBlockCount;

// Serves both the writer and the reader, which compares the first record with it exactly. Changing
// a title or the order of the report therefore makes files exported before unreadable.
std::vector<std::string> Header() {
  std::vector<std::string> fields = {"Вид", "Название", "Группа", std::string(kCookedTitle)};
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    fields.push_back(ValueLabel(block));
  }
  return fields;
}

// A name or a measure: never a formula, and an apostrophe of its own kept.
void AppendText(Line& line, std::string_view name) {
  // Doubled so that Unguarded can tell the name's own apostrophe from a guard: 'abc is written as
  // ''abc, and reading takes one off.
  if (name.starts_with('\'')) {
    AppendField(line, "'" + std::string(name));
  } else {
    csv::AppendName(line, name);
  }
}

std::string Unguarded(std::string_view field) {
  // Takes off one apostrophe, and just where the writer could have put it: before another
  // apostrophe or a formula start. So 'abc typed by hand keeps its apostrophe, and so does a field
  // that is a single apostrophe.
  if (field.size() > 1 && field.front() == '\'' &&
      (field[1] == '\'' || csv::kFormulaStarts.find(field[1]) != std::string_view::npos)) {
    field.remove_prefix(1);
  }
  return std::string(field);
}

void EndLine(std::string& text, const Line& line) {
  text += line.text;
  text += csv::kLineEnd;
}

// A row of a kind, a name, a group and grams, the values left empty: as
// wide as the header, so that a spreadsheet's columns line up.
void AppendPart(std::string& text, std::string_view kind, std::string_view name,
                std::string_view group, Decimal4 grams) {
  Line line;
  AppendField(line, kind);
  AppendText(line, name);
  AppendField(line, group);
  AppendField(line, FormatDecimal(grams, kComma));
  for (std::size_t block = 0; block < kReportBlockCount; ++block) AppendField(line, "");
  EndLine(text, line);
}

// One record of a file: its fields and the line it starts on.
struct Record {
  std::vector<std::string> fields;
  // Counted in lines of the text, not in records, as a quoted field can span several lines.
  std::size_t line = 0;
};

[[noreturn]] void RefuseLine(std::size_t line, const std::string& why) {
  throw OwnFoodError("строка " + std::to_string(line) + ": " + why);
}

// Runs `read`; its refusal is said of the line `line`.
template <typename Read>
auto AtLine(std::size_t line, Read&& read) {
  // The number readers and the catalogue check throw without knowing the line; this adds it. What
  // already calls RefuseLine, such as GroupOf, stays outside, or the line would be named twice.
  try {
    return read();
  } catch (const OwnFoodError& e) {
    RefuseLine(line, e.what());
  }
}

// The records of `text`, RFC 4180 with ";" between fields; lines end in LF
// or CR LF.
std::vector<Record> Records(std::string_view text) {
  // Each turn of the middle loop reads one field: a quoted part if there is one, then whatever
  // follows up to the separator. For example a;"b;c""d" gives the fields a and b;c"d.
  std::vector<Record> records;
  std::size_t line = 1;
  std::size_t at = 0;
  while (at < text.size()) {
    Record record;
    record.line = line;
    std::string field;
    bool ended = false;
    while (!ended) {
      // `at` may be at the end here, after a last ";": the field is then empty but still counted,
      // so "a;" has two fields. A line feed at the very end of the text starts no further record.
      if (at < text.size() && text[at] == '"') {
        // A quoted field: up to the quote that no quote follows.
        ++at;
        for (;;) {
          // Names the line where the record starts, since the end of the text, where the lack is
          // noticed, would not help to find the quote.
          if (at == text.size()) RefuseLine(record.line, "кавычка не закрыта");
          const char c = text[at++];
          if (c == '"') {
            if (at < text.size() && text[at] == '"') {
              field += '"';
              ++at;
              continue;
            }
            break;
          }
          // A line break inside quotes belongs to the field but still counts as a line, which
          // keeps the numbers of later records right.
          if (c == '\n') ++line;
          field += c;
        }
      }
      // The rest of the field, up to ";" or the end of the line.
      while (at < text.size() && text[at] != ';' && text[at] != '\n') {
        // A CR is dropped just before an LF; elsewhere it stays in the field.
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
          ++at;
          continue;
        }
        field += text[at++];
      }
      record.fields.push_back(std::move(field));
      // A moved-from string has no promised content, so it is emptied before the next field.
      field.clear();
      if (at < text.size() && text[at] == ';') {
        ++at;
        continue;
      }
      ended = true;
      if (at < text.size()) {
        ++at;  // the line feed
        ++line;
      }
    }
    records.push_back(std::move(record));
  }
  return records;
}

// True for an empty line, which is one empty field, and for a row of bare separators. A field with
// a space in it is not blank.
bool Blank(const Record& record) {
  for (const std::string& field : record.fields) {
    if (!field.empty()) return false;
  }
  return true;
}

// The caption must match exactly, letter case and spaces included.
int GroupOf(const std::string& name, const GroupNames& groups, std::size_t line) {
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    if (groups[group] == name) return static_cast<int>(group);
  }
  RefuseLine(line, "неизвестная группа «" + QuotedPart(name) + "»");
}

}  // namespace

std::string OwnFoodsCsv(std::span<const OwnFood> foods, const GroupNames& groups) {
  // The mark at the start lets a spreadsheet recognise the text as UTF-8.
  std::string text(csv::kByteOrderMark);
  Line header;
  for (const std::string& title : Header()) AppendField(header, title);
  EndLine(text, header);
  for (const OwnFood& food : foods) {
    const bool dish = food.kind == OwnFoodKind::kDish;
    Line line;
    AppendField(line, dish ? kDishRow : kFoodRow);
    AppendText(line, food.product.Name);
    // The index is not checked here, so the group must be from 0 to kGroupCount - 1; both readers
    // of own foods refuse others.
    AppendField(line, groups[static_cast<std::size_t>(food.group)]);
    // Left empty for a plain food: the reader refuses any cooked weight there.
    AppendField(line, dish ? FormatDecimal(food.cookedGrams, kComma) : std::string());
    for (const ReportBlock& block : kReportBlocks) {
      AppendField(line, ShortestValueText(food.product.*block.field, kComma));
    }
    EndLine(text, line);
    // These rows hold no id or name of their food. Their place right after it is the whole link,
    // so they must be written before the next food.
    for (const Ingredient& ingredient : food.ingredients) {
      AppendPart(text, kIngredientRow, ingredient.name,
                 groups[static_cast<std::size_t>(ingredient.group)], ingredient.grams);
    }
    for (const Portion& portion : food.portions) {
      AppendPart(text, kPortionRow, portion.Measure, "", portion.Grams);
    }
  }
  return text;
}

void ExportOwnFoods(std::span<const OwnFood> foods, const GroupNames& groups,
                    const std::filesystem::path& target) {
  csv::WriteCsvFile(target, OwnFoodsCsv(foods, groups));
}

std::vector<OwnFood> ReadOwnFoodsCsv(std::string_view text, const GroupNames& groups,
                                     const OwnFoodCatalogue& against) {
  // Optional on reading, but it has to go, or the first title would not equal «Вид».
  if (text.starts_with(csv::kByteOrderMark)) text.remove_prefix(csv::kByteOrderMark.size());
  const std::vector<Record> records = Records(text);
  // Fields are read by position from here on, so a header with columns moved, renamed or missing
  // is refused rather than misread.
  if (records.empty() || records.front().fields != Header()) {
    throw OwnFoodError(
        "его первая строка не «Вид;Название;Группа;Выход, г;…»: это не список продуктов "
        "Витограма");
  }
  std::vector<OwnFood> foods;
  std::vector<std::size_t> lines;  // where each food starts
  for (std::size_t r = 1; r < records.size(); ++r) {
    const Record& record = records[r];
    if (Blank(record)) continue;
    if (record.fields.size() > kFieldCount) {
      RefuseLine(record.line, "полей больше, чем в первой строке");
    }
    std::vector<std::string> fields = record.fields;
    // A short row is filled up with empty fields, as a spreadsheet may drop them at the end. With
    // longer rows refused above, every index below kFieldCount is valid.
    fields.resize(kFieldCount);
    const std::string& kind = fields[kKind];
    const std::string name = Unguarded(fields[kName]);
    if (kind == kFoodRow || kind == kDishRow) {
      OwnFood& food = foods.emplace_back();
      // Grows together with `foods`, so lines[i] is the line of foods[i] for the check at the end.
      lines.push_back(record.line);
      food.kind = kind == kDishRow ? OwnFoodKind::kDish : OwnFoodKind::kFood;
      food.product.Name = name;
      food.group = GroupOf(fields[kGroup], groups, record.line);
      if (food.kind == OwnFoodKind::kFood && !fields[kGrams].empty()) {
        RefuseLine(record.line, "«Выход, г» бывает только у блюда");
      }
      AtLine(record.line, [&] {
        if (food.kind == OwnFoodKind::kDish) {
          food.cookedGrams = ReadOwnGrams(fields[kGrams], kCookedTitle, kMaxOwnGrams, kComma);
        }
        for (std::size_t block = 0; block < kReportBlockCount; ++block) {
          food.product.*kReportBlocks[block].field =
              Decimal4ToFloat(ReadOwnValue(fields[kFirstValue + block], ValueLabel(block), kComma));
        }
      });
    } else if (kind == kIngredientRow || kind == kPortionRow) {
      const bool ingredient = kind == kIngredientRow;
      // An ingredient needs the last food to be a dish, while a portion may follow either kind.
      // Blank rows between them do not break the link.
      if (foods.empty() || (ingredient && foods.back().kind != OwnFoodKind::kDish)) {
        RefuseLine(record.line,
                   ingredient ? "ингредиент без своего блюда" : "порция без своего продукта");
      }
      OwnFood& food = foods.back();
      if (ingredient) {
        const int group = GroupOf(fields[kGroup], groups, record.line);
        const Decimal4 grams = AtLine(record.line, [&] {
          return ReadOwnGrams(fields[kGrams], "Граммы ингредиента «" + QuotedPart(name) + "»",
                              kMaxOwnGrams, kComma);
        });
        food.ingredients.push_back({name, group, grams});
      } else {
        const Decimal4 grams = AtLine(record.line, [&] {
          return ReadOwnGrams(fields[kGrams], "Порция «" + QuotedPart(name) + "»", kMaxPortionGrams,
                              kComma);
        });
        food.portions.push_back({name, grams});
      }
    } else {
      RefuseLine(record.line, "неизвестный вид «" + QuotedPart(kind) +
                                  "»: бывают «продукт», "
                                  "«блюдо», «ингредиент» и «порция»");
    }
  }
  // Waits for the last row because a food's parts come after it. Food i is compared with foods 0
  // to i - 1, so if the first and third share a name, it is the third one's line that is reported.
  for (std::size_t i = 0; i < foods.size(); ++i) {
    AtLine(lines[i], [&] { against.Check(foods[i], std::span(foods).first(i)); });
  }
  return foods;
}

std::vector<OwnFood> ImportOwnFoods(const std::filesystem::path& file, const GroupNames& groups,
                                    const OwnFoodCatalogue& against) {
  const std::string failure = "Не удалось прочитать файл " + Quoted(file) + ": ";
  struct stat facts {};
  if (::stat(file.c_str(), &facts) != 0) throw DiaryError(failure + SystemReason(errno));
  // Reading a pipe or a device could wait or go on without end, so it is refused before it is
  // opened.
  if (!S_ISREG(facts.st_mode)) throw DiaryError(failure + "это не файл");
  // Checked before reading, to keep a huge file out of memory. A file of exactly the limit,
  // 16777216 bytes, is accepted; the shift by 20 in the message turns that into 16.
  if (static_cast<std::size_t>(facts.st_size) > kMaxOwnFoodsFileBytes) {
    throw DiaryError(failure + "он больше " + std::to_string(kMaxOwnFoodsFileBytes >> 20) +
                     " МБ, а список продуктов много меньше");
  }
  std::string bytes;
  try {
    bytes = ReadFileBytes(file);
  } catch (const FileReadError& e) {
    throw DiaryError(failure + (e.Error() != 0 ? SystemReason(e.Error()) : "это не файл"));
  }
  // A file that grew while it was read.
  if (bytes.size() > kMaxOwnFoodsFileBytes) {
    throw DiaryError(failure + "он больше " + std::to_string(kMaxOwnFoodsFileBytes >> 20) +
                     " МБ, а список продуктов много меньше");
  }
  try {
    return ReadOwnFoodsCsv(bytes, groups, against);
  } catch (const OwnFoodError& e) {
    // Puts the file's name before the line and the reason. This stays an OwnFoodError, while a
    // file that cannot be read gives a DiaryError.
    throw OwnFoodError("Ничего не импортировано из файла " + Quoted(file) + ": " + e.what());
  }
}

}  // namespace vitogram
