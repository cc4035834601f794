#pragma once

// The diary beside the product lists: the foods a press of the lists records,
// and where a recorded meal's grams go back into the lists.

#include <span>
#include <string>
#include <vector>

#include "catalogue/loader.h"
#include "diary/record.h"
#include "meal/calculator.h"

namespace vitogram {

// The foods of `entries` (MealCalculator::Gather over the lists of
// `catalogue`) as the diary records them, in the same order: each a copy of
// its catalogue slot as it is now, its list, and its amount as typed and as
// read.
std::vector<RecordedFood> FoodsToRecord(const Catalogue& catalogue,
                                        std::span<const GatheredEntry> entries);

// Where «Повторить» puts a recorded meal's grams.
struct AmountToRepeat {
  ListPlace place;        // the row whose amount a press counts for the food
  std::string gramsText;  // the grams as recorded
  friend bool operator==(const AmountToRepeat&, const AmountToRepeat&) = default;
};
struct MealRepeat {
  // In food order, one for each food some row of the lists names; a later
  // food of the same place overwrites an earlier one when applied in order.
  std::vector<AmountToRepeat> amounts;
  // The foods no row of the lists names any more, in food order.
  std::vector<RecordedFood> missing;
};

// Each of `foods` placed by calculator.AmountPlaceOf its list and name: in
// its own list first, then wherever the catalogue has moved it.
MealRepeat RepeatInLists(const MealCalculator& calculator, std::span<const RecordedFood> foods);

}  // namespace vitogram
