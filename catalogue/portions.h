#pragma once

// Household measures of foods ("1 стакан (240 мл)", "1 шт., крупное") and
// what each weighs, read from the portion file beside the composition files.
// A food is looked up by its name, which is all that a list row, the diary or
// a food of the user's own knows of it.

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "number/decimal.h"

namespace vitogram {

inline constexpr std::string_view kPortionFile = "portions.txt";

// The heaviest measure a portion file may give: more is no household measure
// but a damaged file, and keeps a count of measures far inside Decimal4.
inline constexpr Decimal4 kMaxPortionGrams = 100000 * kDecimal4Scale;

// One measure of a food and what it weighs, edible part only.
struct Portion {
  std::string Measure;  // UTF-8, its amount included; empty for a bare weight
  Decimal4 Grams = 0;   // above 0, at most kMaxPortionGrams

  friend bool operator==(const Portion&, const Portion&) = default;
};

// The measures of foods by name.
class PortionTable {
 public:
  // The measures of the food named exactly `name`, in the order they were
  // added; none for a food the table does not know.
  std::span<const Portion> Of(std::string_view name) const;

  // Adds `portions` after the measures the food named `name` has.
  void Add(std::string name, std::vector<Portion> portions);

  // The number of foods that have measures.
  std::size_t FoodCount() const { return byName_.size(); }

  friend bool operator==(const PortionTable&, const PortionTable&) = default;

 private:
  // Looked up by a name's view as well as by the name.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
      return std::hash<std::string_view>{}(name);
    }
  };
  std::unordered_map<std::string, std::vector<Portion>, NameHash, std::equal_to<>> byName_;
};

struct PortionFile {
  PortionTable Portions;
  // Empty when the file was read; otherwise why the table is empty, a
  // sentence without its full stop: "Файл portions.txt не найден".
  std::string Problem;
};

// Reads kPortionFile in `directory` (data/README.md gives its format), the
// grams with `separator`. Never throws for the file's sake: a file that is
// missing, unreadable or damaged in any line gives an empty table and the
// Problem, naming the line where there is one.
PortionFile LoadPortions(const std::filesystem::path& directory, char separator);

// The portion file of a catalogue's directory, read when it is first asked
// for: start-up pays nothing for portions that a run may never use. For one
// thread.
class PortionLoader {
 public:
  PortionLoader(std::filesystem::path directory, char separator)
      : directory_(std::move(directory)), separator_(separator) {}

  // LoadPortions at the first call; the same file after.
  const PortionFile& File() const;

 private:
  std::filesystem::path directory_;
  char separator_;
  mutable std::optional<PortionFile> file_;
};

// What «Порция…» offers for a food: its measures; for a food without any,
// 100 g and, when there are some and they are other than 100 g, the grams
// last typed in its cell, both as bare weights.
std::vector<Portion> PortionChoices(std::span<const Portion> measures,
                                    std::optional<Decimal4> lastTyped);

// A choice as the list shows it and a screen reader reads it: the measure
// and its grams, "1 шт., крупное — 50 г", or a bare weight, "100 г".
std::string PortionText(const Portion& portion, char separator);

}  // namespace vitogram
