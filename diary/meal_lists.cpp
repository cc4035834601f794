/*
 * Carries foods between the product lists and recorded meals. FoodsToRecord copies gathered
 * entries into records; RepeatInLists goes the other way, finding a list place for each recorded
 * food or setting it aside as missing. AddedToTheLists can then take those amounts and merge them
 * with what the cells hold. It changes only its own result, so a throw partway leaves the lists as
 * they were.
 */
#include "diary/meal_lists.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "diary/error.h"
#include "number/decimal.h"

namespace vitogram {

std::vector<RecordedFood> FoodsToRecord(const Catalogue& catalogue,
                                        std::span<const GatheredEntry> entries) {
  std::vector<RecordedFood> foods;
  foods.reserve(entries.size());
  for (const GatheredEntry& entry : entries) {
    RecordedFood& food = foods.emplace_back();
    // The slot indexes the catalogue unchecked, so the entries must have been gathered over this
    // same catalogue.
    food.product = catalogue.ProductBase[std::size_t(entry.slot)];
    food.group = entry.group;
    food.gramsText = entry.amountText;
    food.grams = entry.amount;
  }
  return foods;
}

MealRepeat RepeatInLists(const MealCalculator& calculator, std::span<const RecordedFood> foods) {
  MealRepeat repeat;
  for (const RecordedFood& food : foods) {
    const std::optional<ListPlace> place = calculator.AmountPlaceOf(food.group, food.product.Name);
    if (place) {
      repeat.amounts.push_back({*place, food.gramsText, food.grams, food.product.Name});
    } else {
      repeat.missing.push_back(food);
    }
  }
  return repeat;
}

std::vector<AmountToRepeat> AddedToTheLists(std::span<const AmountToRepeat> amounts,
                                            const std::function<std::string(ListPlace)>& current,
                                            char separator) {
  std::vector<AmountToRepeat> added;
  for (const AmountToRepeat& amount : amounts) {
    const auto same = std::find_if(added.begin(), added.end(), [&](const AmountToRepeat& a) {
      return a.place == amount.place;
    });
    // A later amount replaces the earlier one whole but keeps its position. Recorded grams of 100
    // and then 50 for one place, with 30 in the cell, give 80 and not 180.
    if (same == added.end()) {
      added.push_back(amount);
    } else {
      *same = amount;
    }
  }
  for (AmountToRepeat& amount : added) {
    const std::string typed = current(amount.place);
    // A blank cell skips the sum, so the recorded text stays exactly as it was typed and is not
    // reformatted.
    if (typed.find_first_not_of(" \t") == std::string::npos) continue;
    const std::optional<Decimal4> there = TryParseDecimal(typed, separator);
    const std::string what = "Граммы продукта «" + ShownText(amount.name, kQuotedCharacters) +
                             "» в списках: «" + ShownText(typed, kQuotedCharacters) + "» — ";
    if (!there) throw DiaryError(what + "не число, и прибавить к ним нечего");
    Decimal4 sum = 0;
    // The builtin reports overflow instead of wrapping, so a sum out of range is never written
    // back.
    if (__builtin_add_overflow(*there, amount.grams, &sum)) {
      throw DiaryError(what + "слишком много, чтобы прибавить к ним ещё");
    }
    amount.grams = sum;
    amount.gramsText = FormatDecimal(sum, separator);
  }
  return added;
}

}  // namespace vitogram
