#include "meal/food_sources.h"

#include <algorithm>

#include "meal/report.h"
#include "meal/wide.h"

namespace vitogram {

std::vector<FoodSource> RichestFoods(const Catalogue& catalogue, std::size_t block,
                                     std::optional<Decimal4> shortfall, std::size_t count) {
  const auto field = kReportBlocks.at(block).field;
  std::vector<FoodSource> found;
  // The loader fills the slots group by group, one slot per row of the
  // group's list, so a slot's row is counted while walking the slots.
  std::size_t group = 0;
  std::size_t row = 0;
  const std::size_t loaded = std::min(catalogue.Count, catalogue.ProductBase.size());
  for (std::size_t slot = 0; slot < loaded; ++slot, ++row) {
    while (group < kGroupCount && row >= catalogue.Names[group].size()) {
      ++group;
      row = 0;
    }
    if (group == kGroupCount) break;
    Decimal4 amount = 0;
    try {
      amount = FloatToDecimal4(catalogue.ProductBase[slot].*field);
    } catch (const FloatingPointError&) {
      continue;
    }
    if (amount <= 0) continue;
    found.push_back({slot, static_cast<int>(group), static_cast<int>(row), amount, {}});
  }

  const auto richer = [](const FoodSource& a, const FoodSource& b) {
    return a.per100g != b.per100g ? a.per100g > b.per100g : a.slot < b.slot;
  };
  const auto kept = found.begin() + static_cast<std::ptrdiff_t>(std::min(count, found.size()));
  std::partial_sort(found.begin(), kept, found.end(), richer);
  found.erase(kept, found.end());

  if (shortfall && *shortfall > 0) {
    for (FoodSource& source : found) {
      source.grams = wide::Saturate(
          wide::DivideUp(wide::Int128{*shortfall} * 100, wide::Int128{source.per100g}));
    }
  }
  return found;
}

}  // namespace vitogram
