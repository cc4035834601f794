#pragma once

// The diary beside the product lists: the foods a press of the lists records,
// and where a recorded meal's grams go back into the lists.

#include <functional>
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
  Decimal4 grams = 0;     // the same as read
  std::string name;       // the food's name as recorded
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

// «Повторить» that adds to what the lists hold: one amount a place, in the
// order first met, the grams of `amounts` for it (of the last one there, as
// when they are applied in order) plus those its cell holds now, `current`
// giving the cell's text as typed. The sum is exact, written with
// `separator`; a cell that is empty or blank gives the grams as recorded.
// A cell whose text is no number throws DiaryError naming the food and the
// text, as does a sum past what a number holds.
std::vector<AmountToRepeat> AddedToTheLists(std::span<const AmountToRepeat> amounts,
                                            const std::function<std::string(ListPlace)>& current,
                                            char separator);

}  // namespace vitogram
