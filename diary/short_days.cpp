/*
 * Rearranges a period's counts of short days from the order of the nutrient columns into that of
 * the report's blocks, using an index table worked out and checked at compile time.
 */
#include "diary/short_days.h"

#include <cstddef>

#include "catalogue/product.h"

namespace vitogram {
namespace {

// The index into kNutrientColumns of each report block's field.
constexpr std::array<std::size_t, kReportBlockCount> kColumnOfBlock = [] {
  std::array<std::size_t, kReportBlockCount> index{};
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    // One past the last valid index marks a block without a match; EveryBlockHasAColumn looks for
    // this value and stops the build, so no lookup at run time meets it.
    index[block] = kNutrientColumns.size();
    for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
      if (kNutrientColumns[i].field == kReportBlocks[block].field) index[block] = i;
    }
  }
  return index;
}();

constexpr bool EveryBlockHasAColumn() {
  for (std::size_t column : kColumnOfBlock) {
    if (column == kNutrientColumns.size()) return false;
  }
  return true;
}
static_assert(EveryBlockHasAColumn(), "a report block's field is no nutrient column");

}  // namespace

std::array<int, kReportBlockCount> ShortDaysByReportLine(const PeriodFigures& period) {
  std::array<int, kReportBlockCount> days{};
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    days[block] = period.shortDays[kColumnOfBlock[block]];
  }
  return days;
}

}  // namespace vitogram
