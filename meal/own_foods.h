#pragma once

// The user's own foods: a food typed from its label, and a dish worked out
// from its ingredients and its weight once cooked. Both join the catalogue
// after the products of the composition files, each at the end of its
// group's list, and from there the press, the diary, the search and the
// chart treat them as any product. The diary keeps them (diary/diary.h).
//
// An own food holds the energy and the 24 nutrients the report shows, per
// 100 g, each a 32-bit float as every catalogue value is; the three values no
// report shows stay 0, so that a food's every value can be typed, seen and
// written to a file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalogue/loader.h"
#include "catalogue/portions.h"
#include "catalogue/product.h"
#include "number/decimal.h"

namespace vitogram {

using OwnFoodId = std::int64_t;

enum class OwnFoodKind { kFood, kDish };

// An ingredient of a dish: a product of the lists, found by its name, and
// its grams before cooking.
struct Ingredient {
  std::string name;    // UTF-8, as its list shows it
  int group = 0;       // its list, 0 to kGroupCount - 1
  Decimal4 grams = 0;  // above 0, at most kMaxOwnGrams
  friend bool operator==(const Ingredient&, const Ingredient&) = default;
};

struct OwnFood {
  OwnFoodId id = 0;  // the diary's; 0 for a food not saved yet
  OwnFoodKind kind = OwnFoodKind::kFood;
  ProductBaseRec product;  // the name, trimmed, and the values per 100 g
  int group = 0;           // its list, 0 to kGroupCount - 1
  // A dish's weight once cooked, above 0 and at most kMaxOwnGrams; 0 for a
  // food.
  Decimal4 cookedGrams = 0;
  std::vector<Ingredient> ingredients;  // a dish's, at least one; none for a food
  std::vector<Portion> portions;        // its own measures, «1 упаковка — 180 г»
  friend bool operator==(const OwnFood&, const OwnFood&) = default;
};

// The largest value per 100 g an own food takes: a whole 100 g of one
// substance in micrograms, with room to spare. Far below it, 100 kg of such a
// food in a meal still writes in the report.
inline constexpr Decimal4 kMaxOwnValue = Decimal4{100'000'000} * kDecimal4Scale;
// The most grams of an ingredient and of a cooked dish: those a meal records.
inline constexpr Decimal4 kMaxOwnGrams = Decimal4{100'000} * kDecimal4Scale;

// A refusal of what the user typed or a file gave; what() is the message for
// the user.
class OwnFoodError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The label of the report block `block` where a value is typed or written
// to a file: the report's label without its colon and blanks, a comma and
// the unit, «Всего белка, грамм».
std::string ValueLabel(std::size_t block);

// A value per 100 g as typed beside the label `label`: empty or blanks is
// 0, else the text as ParseDecimal reads it. Throws OwnFoodError
// "<label>: «<text>» — не число", "… — значение не может быть меньше нуля"
// or "… — значение больше 100000000".
Decimal4 ReadOwnValue(std::string_view text, std::string_view label, char separator);

// Grams as typed for `what` («Вес готового блюда», «Граммы продукта «Рис»»):
// the text as ParseDecimal reads it, above 0 and at most `most`. Throws
// OwnFoodError "<what>: «<text>» — не число", "… — должно быть больше нуля"
// or "… — больше <most> г".
Decimal4 ReadOwnGrams(std::string_view text, std::string_view what, Decimal4 most, char separator);

// One part of a dish: the product, as the lists hold it now, and its grams.
struct DishPart {
  const ProductBaseRec* product = nullptr;
  Decimal4 grams = 0;
};

// The grams of the parts together: the weight of a dish whose cooked weight
// is not given. Held to the Decimal4 range.
Decimal4 RawGrams(std::span<const DishPart> parts);

// The values per 100 g of a dish of `parts` that weighs `cookedGrams` once
// cooked (above 0): for each value the report shows, Σ grams × value ÷
// cookedGrams, with grams the part's Decimal4 and value its value per 100 g
// as the report writes it (ReportFigure of the float). The sum is exact, the
// one division rounds to four decimals, halves to even, and the result is
// stored as the nearest 32-bit float. The unreported values are 0, the name
// empty. Throws OwnFoodError when a part's value cannot be written or a
// result falls below 0 or above kMaxOwnValue.
ProductBaseRec DishValues(std::span<const DishPart> parts, Decimal4 cookedGrams);

// What makes `food` one the program cannot keep, whatever the catalogue:
// its name not trimmed, empty, longer than kMaxNameLength characters or
// holding a control character; a group out of range; a value that is not
// finite, below 0, above kMaxOwnValue, or unreported and not 0; a dish
// without ingredients or cooked weight, or a food with them; an ingredient
// or a portion out of bounds. A clause to follow the food's name in a
// message («название длиннее 255 символов»), or nothing.
std::optional<std::string> OwnFoodFault(const OwnFood& food);

// The shortest text, decimal comma or other `separator` and at most four
// decimals, that ParseDecimal and Decimal4ToFloat read back to `value`:
// what a file keeps of a value so that reading it recomputes nothing.
// `value` is finite and within the Decimal4 range.
std::string ShortestValueText(float value, char separator);

// An own food the lists do not show, and why: its index in the foods given
// to OwnFoodCatalogue::Place.
struct LeftOutFood {
  std::size_t index = 0;
  std::string why;  // «такое название уже есть в каталоге», «в каталоге нет места»
  friend bool operator==(const LeftOutFood&, const LeftOutFood&) = default;
};

// The catalogue with the user's foods placed in it. The products of the
// composition files keep their rows; the own foods of each group follow
// them, and their slots follow the group's products in the same way, so
// that the slots stay group by group, one a row, as the loader leaves them
// and every reader of the catalogue expects.
class OwnFoodCatalogue {
 public:
  // Over `catalogue` as the loader left it, which outlives this object and
  // from now on changes only through it.
  explicit OwnFoodCatalogue(Catalogue& catalogue);
  OwnFoodCatalogue(const OwnFoodCatalogue&) = delete;
  OwnFoodCatalogue& operator=(const OwnFoodCatalogue&) = delete;

  // What the lists, the press, the search and the chart read.
  const Catalogue& Products() const { return catalogue_; }

  // Puts `foods` (the diary's, in its order) in place of the foods placed
  // before, each after the earlier ones of its group. A food whose trimmed
  // name is a product's or an earlier food's, letter case ignored as the
  // lists ignore it, or for which the 2000 slots hold no room, is left out
  // and given back with why. With no food given and none placed before,
  // the catalogue is left exactly as loaded.
  std::vector<LeftOutFood> Place(std::vector<OwnFood> foods);

  // Every food given to Place, placed or left out, in order, and those left
  // out as Place gave them.
  const std::vector<OwnFood>& Foods() const { return foods_; }
  const std::vector<LeftOutFood>& LeftOut() const { return leftOut_; }
  // The food in row `row` of group `group`'s list; null for a product of
  // the composition files.
  const OwnFood* InRow(int group, int row) const;
  // The rows of group `group`'s list that the composition files gave.
  std::size_t FileRows(int group) const { return fileRows_[static_cast<std::size_t>(group)]; }

  // Refuses `food`, about to be saved, with the message for the user
  // (OwnFoodError): an empty name, one that a product or another own food
  // has (trimmed, letter case ignored), a dish without ingredients or with
  // no cooked weight, more foods than the 2000 slots hold with the
  // catalogue's counted, and any OwnFoodFault. A food of id 0 is new; any
  // other replaces the food of its id. `alsoAdded`, the foods added with it
  // (an import), are counted and compared with it too.
  void Check(const OwnFood& food, std::span<const OwnFood> alsoAdded = {}) const;

  // The product an ingredient stands for now: the first row with its
  // trimmed name in its own list, else in the others in group order; null
  // when no list has it.
  const ProductBaseRec* Product(const Ingredient& ingredient) const;

 private:
  std::size_t SlotOf(std::size_t group, std::size_t row) const;
  const std::unordered_set<std::string>& ProductNames() const;

  Catalogue& catalogue_;
  std::size_t fileCount_;  // the products of the composition files
  std::array<std::size_t, kGroupCount> fileRows_{};
  // The products of the composition files in slot order, kept once foods
  // are placed among them.
  std::vector<ProductBaseRec> fileProducts_;
  bool placed_ = false;
  std::vector<OwnFood> foods_;
  std::vector<LeftOutFood> leftOut_;
  // Per group, the index in foods_ of each food shown in its list, in row
  // order after the files' rows.
  std::array<std::vector<std::size_t>, kGroupCount> shown_;
  // The products' trimmed names with letter case folded, made when first
  // needed: a catalogue without own foods never pays for them.
  mutable std::optional<std::unordered_set<std::string>> productNames_;
};

}  // namespace vitogram
