#include "diary/meal_lists.h"

#include <cstddef>
#include <optional>

namespace vitogram {

std::vector<RecordedFood> FoodsToRecord(const Catalogue& catalogue,
                                        std::span<const GatheredEntry> entries) {
  std::vector<RecordedFood> foods;
  foods.reserve(entries.size());
  for (const GatheredEntry& entry : entries) {
    RecordedFood& food = foods.emplace_back();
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
      repeat.amounts.push_back({*place, food.gramsText});
    } else {
      repeat.missing.push_back(food);
    }
  }
  return repeat;
}

}  // namespace vitogram
