/*
 * Reads and checks the foods a user enters, works out a dish's values from its parts, and merges
 * the own foods into the catalogue. The catalogue keeps names per group but products in one flat
 * array, so a food added to one group shifts the slots of the groups after it. Place therefore
 * rebuilds both from a copy of the file products each time. InRow, Check and Product then answer
 * from the state the last Place left, and the name comparisons in Place and Check share one folded
 * key.
 */
#include "meal/own_foods.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "catalogue/text.h"
#include "meal/cp1251_case.h"
#include "meal/report.h"
#include "meal/wide.h"
#include "number/extended.h"

namespace vitogram {
namespace {

constexpr std::string_view kNotANumber = "не число";

// "<what>: «<text>» — <why>", the text cut as every message cuts it.
[[noreturn]] void Refuse(std::string_view what, std::string_view text, std::string_view why) {
  std::string message(what);
  message.append(": «").append(QuotedPart(text)).append("» — ").append(why);
  throw OwnFoodError(message);
}

std::string Quote(std::string_view text) {
  return "«" + QuotedPart(text) + "»";
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so «Рис» is 3 characters
// although it takes 6 bytes.
std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// A name or a measure as the lists and the files hold it, or what is wrong
// with it: «название пустое», ...
std::optional<std::string> TextFault(std::string_view text, std::string_view what) {
  const std::string name(what);
  // Tested before the trimming check, so that a text of blanks alone is called empty and not badly
  // trimmed.
  if (TrimBlanks(text).empty()) return name + " пустое";
  if (TrimBlanks(text).size() != text.size()) return name + " с пробелами по краям";
  if (std::any_of(text.begin(), text.end(), [](char c) { return IsBlank(c) && c != ' '; })) {
    return name + " с управляющим символом (табуляцией или переводом строки)";
  }
  if (CharacterCount(text) > kMaxNameLength) {
    return name + " длиннее " + std::to_string(kMaxNameLength) + " символов";
  }
  return std::nullopt;
}

bool InGroups(int group) {
  return group >= 0 && static_cast<std::size_t>(group) < kGroupCount;
}

// The key under which names count as the same. The set of product names and each name looked up in
// it must both go through here, or duplicates would be missed.
std::string Folded(std::string_view name) {
  return FoldCp1251Case(TrimBlanks(name));
}

std::string KindWord(OwnFoodKind kind) {
  return kind == OwnFoodKind::kDish ? "блюда" : "продукта";
}

}  // namespace

std::string ValueLabel(std::size_t block) {
  // at() throws std::out_of_range for a block beyond the report, which also covers the plain
  // indexing below.
  std::string_view label = kReportBlocks.at(block).label;
  label = label.substr(0, label.find(':'));
  std::string_view unit = kReportBlocks[block].unit;
  while (unit.starts_with(' ')) unit.remove_prefix(1);
  return std::string(label) + ", " + std::string(unit);
}

Decimal4 ReadOwnValue(std::string_view text, std::string_view label, char separator) {
  if (text.find_first_not_of(' ') == std::string_view::npos) return 0;
  const std::optional<Decimal4> value = TryParseDecimal(text, separator);
  if (!value) Refuse(label, text, kNotANumber);
  if (*value < 0) Refuse(label, text, "значение не может быть меньше нуля");
  if (*value > kMaxOwnValue) {
    Refuse(label, text, "значение больше " + FormatDecimal(kMaxOwnValue, separator));
  }
  return *value;
}

Decimal4 ReadOwnGrams(std::string_view text, std::string_view what, Decimal4 most, char separator) {
  const std::optional<Decimal4> grams = TryParseDecimal(text, separator);
  if (!grams) Refuse(what, text, kNotANumber);
  if (*grams <= 0) Refuse(what, text, "должно быть больше нуля");
  if (*grams > most) Refuse(what, text, "больше " + FormatDecimal(most, separator) + " г");
  return *grams;
}

Decimal4 RawGrams(std::span<const DishPart> parts) {
  // Summed in 128 bits, so that only the final result is held to the range. No parts give 0, which
  // DishValues cannot take as its cooked weight.
  wide::Int128 sum = 0;
  for (const DishPart& part : parts) sum += part.grams;
  return wide::Saturate(sum);
}

// For 200 g of a product with 10 per 100 g and 300 g of one with 0, cooked to 400 g, the sum is
// 2000000 * 100000 and dividing by 4000000 gives 50000, that is 5 per 100 g.
ProductBaseRec DishValues(std::span<const DishPart> parts, Decimal4 cookedGrams) {
  ProductBaseRec dish;
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    const auto field = kReportBlocks[block].field;
    // grams x 10^4 times value x 10^4: the sum of products exactly, x 10^8;
    // divided by the cooked grams x 10^4 it is the value per 100 g x 10^4.
    wide::Int128 sum = 0;
    for (const DishPart& part : parts) {
      const std::optional<Decimal4> value = ReportFigure(part.product->*field);
      if (!value) {
        // Leaving the part out instead would understate the dish without a word to the user.
        throw OwnFoodError("Значение «" + ValueLabel(block) + "» продукта " +
                           Quote(part.product->Name) + " слишком велико для расчёта");
      }
      sum += wide::Int128{part.grams} * *value;
    }
    const wide::Int128 result = wide::DivideHalfToEven(sum, cookedGrams);
    // The limits are checked on the 128-bit result, so the cast to Decimal4 below cannot cut it.
    if (result < 0 || result > kMaxOwnValue) {
      throw OwnFoodError(
          "Значение «" + ValueLabel(block) + "» блюда вышло " +
          (result < 0 ? std::string("меньше нуля") : "больше " + FormatDecimal(kMaxOwnValue, ',')) +
          ": проверьте граммы и вес готового блюда");
    }
    dish.*field = Decimal4ToFloat(static_cast<Decimal4>(result));
  }
  return dish;
}

std::optional<std::string> OwnFoodFault(const OwnFood& food) {
  if (auto fault = TextFault(food.product.Name, "название")) return fault;
  if (!InGroups(food.group)) return "группа " + std::to_string(food.group) + " вне списков";
  for (std::size_t i = 0; i < kNutrientCount; ++i) {
    const auto field = kNutrientColumns[i].field;
    const float value = food.product.*field;
    const bool spare = IsSpare(field);
    // NaN compares false with both limits, so it takes the isfinite test to refuse it.
    if (!std::isfinite(value) || value < 0 || (spare && value != 0) ||
        static_cast<double>(value) > static_cast<double>(kMaxOwnValue / kDecimal4Scale)) {
      return "значение " + std::to_string(i + 1) + " вне пределов";
    }
  }
  const bool dish = food.kind == OwnFoodKind::kDish;
  // The first comparison catches both mismatches: a dish with weight 0 and a food with any weight.
  if (dish != (food.cookedGrams != 0) || food.cookedGrams < 0 || food.cookedGrams > kMaxOwnGrams) {
    return "вес готового блюда вне пределов";
  }
  // Equal means wrong either way: a dish with no ingredients, or a food that has some.
  if (dish == food.ingredients.empty()) {
    return dish ? "в блюде нет ингредиентов" : "у продукта есть ингредиенты";
  }
  for (const Ingredient& ingredient : food.ingredients) {
    if (auto fault = TextFault(ingredient.name, "название ингредиента")) return fault;
    if (!InGroups(ingredient.group) || ingredient.grams <= 0 || ingredient.grams > kMaxOwnGrams) {
      return "ингредиент " + Quote(ingredient.name) + " вне пределов";
    }
  }
  for (const Portion& portion : food.portions) {
    if (auto fault = TextFault(portion.Measure, "название порции")) return fault;
    if (portion.Grams <= 0 || portion.Grams > kMaxPortionGrams) {
      return "порция " + Quote(portion.Measure) + " вне пределов";
    }
  }
  return std::nullopt;
}

std::string ShortestValueText(float value, char separator) {
  // value x 10^k is exact in the extended precision: 24 bits times at most
  // 14. With four decimals the text always reads back (the report's own).
  Decimal4 scale = kDecimal4Scale;
  // Tries 0 to 4 decimals, with power * scale staying at 10^4. For 0.1f the first pass rounds to
  // 0, which does not read back; the second rounds 1.0000000149 to 1, and 1 * 1000 is the Decimal4
  // for 0.1, which does.
  for (Decimal4 power = 1; power <= kDecimal4Scale; power *= 10, scale /= 10) {
    const Decimal4 decimal = RoundHalfEven(Extended(value) * power) * scale;
    if (Decimal4ToFloat(decimal) == value || power == kDecimal4Scale) {
      return FormatDecimal(decimal, separator);
    }
  }
  // Not reached: the pass with four decimals returns whatever it has.
  return {};
}

// The row counts must be taken before any own food is placed, since they mark where the file rows
// of each list end. Place copies one stored product per counted row, so the counts have to add up
// to fileCount_.
OwnFoodCatalogue::OwnFoodCatalogue(Catalogue& catalogue)
    : catalogue_(catalogue), fileCount_(std::min(catalogue.Count, kProductBaseSize)) {
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    fileRows_[group] = catalogue.Names[group].size();
  }
}

// Counts the rows of the earlier groups as they are now, own foods included: with 3 and 5 rows
// before it, row 2 of the third group is slot 10.
std::size_t OwnFoodCatalogue::SlotOf(std::size_t group, std::size_t row) const {
  std::size_t slot = row;
  for (std::size_t g = 0; g < group; ++g) slot += catalogue_.Names[g].size();
  return slot;
}

const std::unordered_set<std::string>& OwnFoodCatalogue::ProductNames() const {
  if (!productNames_) {
    productNames_.emplace();
    // Until the first placement the leading slots are the file products themselves. Afterwards own
    // foods lie between them, so the kept copy is read. The file products do not change, so the
    // set is built once.
    const std::vector<ProductBaseRec>& products = placed_ ? fileProducts_ : catalogue_.ProductBase;
    productNames_->reserve(fileCount_);
    for (std::size_t slot = 0; slot < fileCount_; ++slot) {
      productNames_->insert(Folded(products[slot].Name));
    }
  }
  return *productNames_;
}

std::vector<LeftOutFood> OwnFoodCatalogue::Place(std::vector<OwnFood> foods) {
  foods_ = std::move(foods);
  leftOut_.clear();
  for (auto& shown : shown_) shown.clear();
  // An empty list after an earlier placement goes on, since the old foods must still be taken out.
  if (foods_.empty() && !placed_) return {};
  if (!placed_) {
    // Copied once, before the first write to the catalogue; a later copy would take in own foods.
    fileProducts_.assign(catalogue_.ProductBase.begin(),
                         catalogue_.ProductBase.begin() + static_cast<std::ptrdiff_t>(fileCount_));
    placed_ = true;
  }

  std::vector<LeftOutFood> left;
  std::unordered_set<std::string> taken;
  std::size_t count = fileCount_;
  for (std::size_t i = 0; i < foods_.size(); ++i) {
    const OwnFood& food = foods_[i];
    std::string name = Folded(food.product.Name);
    // The first test that fails gives the reason. Only a food that gets a place claims its name
    // and a slot: with room for two, a third valid food is left out.
    if (!InGroups(food.group)) {
      left.push_back({i, "группа вне списков"});
    } else if (ProductNames().contains(name)) {
      left.push_back({i, "такое название уже есть в каталоге"});
    } else if (taken.contains(name)) {
      left.push_back({i, "такое название уже есть у другого вашего продукта"});
    } else if (count == kProductBaseSize) {
      left.push_back({i, "в каталоге нет места"});
    } else {
      taken.insert(std::move(name));
      shown_[static_cast<std::size_t>(food.group)].push_back(i);
      ++count;
    }
  }

  // Group by group: the files' products of the group, then its own foods.
  std::vector<ProductBaseRec>& base = catalogue_.ProductBase;
  // slot is where the next product is written, fileSlot the next file product to read. If the
  // first group has 2 file rows and one own food, that food takes slot 2 and the next group starts
  // at 3 instead of 2.
  std::size_t slot = 0;
  std::size_t fileSlot = 0;
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    std::vector<std::string>& names = catalogue_.Names[group];
    // Drops the names the previous placement appended and keeps the file rows.
    names.resize(fileRows_[group]);
    for (std::size_t row = 0; row < fileRows_[group]; ++row)
      base[slot++] = fileProducts_[fileSlot++];
    for (const std::size_t index : shown_[group]) {
      base[slot] = foods_[index].product;
      names.push_back(base[slot].Name);
      ++slot;
    }
  }
  // Clears the slots that a longer earlier placement may have filled.
  std::fill(base.begin() + static_cast<std::ptrdiff_t>(slot), base.end(), ProductBaseRec{});
  catalogue_.Count = slot;
  leftOut_ = left;
  return left;
}

const OwnFood* OwnFoodCatalogue::InRow(int group, int row) const {
  if (!InGroups(group) || row < 0) return nullptr;
  const std::size_t g = static_cast<std::size_t>(group);
  const std::size_t r = static_cast<std::size_t>(row);
  // The first test keeps the unsigned subtraction from wrapping. With 40 file rows, row 41 is the
  // second own food shown. The pointer returned is into foods_, so it lasts until the next Place.
  if (r < fileRows_[g] || r - fileRows_[g] >= shown_[g].size()) return nullptr;
  return &foods_[shown_[g][r - fileRows_[g]]];
}

void OwnFoodCatalogue::Check(const OwnFood& food, std::span<const OwnFood> alsoAdded) const {
  const std::string_view name = TrimBlanks(food.product.Name);
  if (name.empty()) throw OwnFoodError("Не указано название " + KindWord(food.kind));
  const std::string folded = Folded(name);
  if (ProductNames().contains(folded)) {
    throw OwnFoodError("Название " + Quote(name) +
                       " уже есть в каталоге, и расчёт сложил бы оба продукта: выберите другое");
  }
  // A new food is compared with all the others, a saved one not with its own earlier version. The
  // address test lets `food` itself be an element of either list. Foods that Place left out still
  // hold their names here.
  const auto sameName = [&](const OwnFood& other) {
    return (food.id == 0 || other.id != food.id) && &other != &food &&
           Folded(other.product.Name) == folded;
  };
  if (std::any_of(foods_.begin(), foods_.end(), sameName) ||
      std::any_of(alsoAdded.begin(), alsoAdded.end(), sameName)) {
    throw OwnFoodError("Название " + Quote(name) +
                       " уже есть у другого вашего продукта: выберите другое");
  }
  if (food.kind == OwnFoodKind::kDish) {
    if (food.ingredients.empty()) {
      throw OwnFoodError("В блюде " + Quote(name) + " нет ни одного ингредиента");
    }
    if (food.cookedGrams <= 0) {
      throw OwnFoodError("Вес готового блюда " + Quote(name) + " должен быть больше нуля");
    }
  }
  // The room: the files' products, the own foods shown but the one this
  // food replaces, this food and those added with it.
  std::size_t shown = 0;
  for (const auto& group : shown_) {
    shown += static_cast<std::size_t>(std::count_if(group.begin(), group.end(), [&](std::size_t i) {
      return food.id == 0 || foods_[i].id != food.id;
    }));
  }
  // With 1990 file products and 5 foods shown, a new food with 4 others makes 2000 and fits; one
  // more is refused.
  const std::size_t wanted = fileCount_ + shown + 1 + alsoAdded.size();
  if (wanted > kProductBaseSize) {
    throw OwnFoodError("В каталоге нет места: он вмещает не более " +
                       std::to_string(kProductBaseSize) + " продуктов, а с вашими их было бы " +
                       std::to_string(wanted));
  }
  // Comes last, so that the more specific messages above win. It also refuses a name with blanks
  // at its ends, which the tests above had trimmed.
  if (std::optional<std::string> fault = OwnFoodFault(food)) {
    throw OwnFoodError("Не сохранить " + Quote(name) + ": " + *fault);
  }
}

// Letter case matters here, unlike in Check. The lists include placed own foods, so a dish can be
// an ingredient too. The pointer is into the catalogue's array, where the next Place may put
// another product in the same slot.
const ProductBaseRec* OwnFoodCatalogue::Product(const Ingredient& ingredient) const {
  const std::string_view wanted = TrimBlanks(ingredient.name);
  if (wanted.empty()) return nullptr;
  const auto find = [&](std::size_t group) -> const ProductBaseRec* {
    const std::vector<std::string>& names = catalogue_.Names[group];
    for (std::size_t row = 0; row < names.size(); ++row) {
      if (TrimBlanks(names[row]) == wanted) return &catalogue_.ProductBase[SlotOf(group, row)];
    }
    return nullptr;
  };
  // A group out of range is not an error: the search simply goes over all the lists.
  if (InGroups(ingredient.group)) {
    if (const ProductBaseRec* found = find(static_cast<std::size_t>(ingredient.group))) {
      return found;
    }
  }
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    if (const ProductBaseRec* found = find(group)) return found;
  }
  return nullptr;
}

}  // namespace vitogram
