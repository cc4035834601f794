/*
 * Ranks the loaded products by one nutrient and keeps the richest few. One pass over the slots
 * drops products without a usable figure and scores the others, a partial sort brings the best to
 * the front, and only those kept get their grams. Figures are integers scaled by 10^4, multiplied
 * in 128 bits before each division.
 */
#include "meal/food_sources.h"

#include <algorithm>

#include "meal/report.h"
#include "meal/wide.h"

namespace vitogram {

std::vector<FoodSource> RichestFoods(const Catalogue& catalogue, std::size_t block,
                                     std::optional<Decimal4> shortfall, std::size_t count) {
  return RichestFoods(catalogue, block, shortfall, FoodRanking::Per100g, count);
}

std::vector<FoodSource> RichestFoods(const Catalogue& catalogue, std::size_t block,
                                     std::optional<Decimal4> shortfall, FoodRanking ranking,
                                     std::size_t count) {
  const auto field = kReportBlocks.at(block).field;
  const bool perEnergy = ranking == FoodRanking::Per100kcal;
  std::vector<FoodSource> found;
  // The loader fills the slots group by group, one slot per row of the
  // group's list, so a slot's row is counted while walking the slots.
  std::size_t group = 0;
  std::size_t row = 0;
  const std::size_t loaded = std::min(catalogue.Count, catalogue.ProductBase.size());
  for (std::size_t slot = 0; slot < loaded; ++slot, ++row) {
    // A loop, so that empty lists are passed over: with lists of 2, 0 and 3 rows, slot 2 becomes
    // row 0 of group 2.
    while (group < kGroupCount && row >= catalogue.Names[group].size()) {
      ++group;
      row = 0;
    }
    if (group == kGroupCount) break;
    const ProductBaseRec& product = catalogue.ProductBase[slot];
    const std::optional<Decimal4> amount = ReportFigure(product.*field);
    if (!amount || *amount <= 0) continue;
    std::optional<Decimal4> perKcal;
    if (perEnergy) {
      // Energy divides below, so it must be above 0. An amount of 2.0000 at 50.0000 kcal gives
      // 4.0000 per 100 kcal.
      const std::optional<Decimal4> energy = ReportFigure(product.Energy);
      if (!energy || *energy <= 0) continue;
      // (amount / 10^4) / (energy / 10^4) x 100 kcal, times 10^4.
      perKcal = wide::Saturate(wide::DivideHalfToEven(wide::Int128{*amount} * 100 * kDecimal4Scale,
                                                      wide::Int128{*energy}));
    }
    found.push_back({slot, static_cast<int>(group), static_cast<int>(row), *amount, perKcal, {}});
  }

  // std::partial_sort is not stable, so the slot settles ties.
  const auto richer = [perEnergy](const FoodSource& a, const FoodSource& b) {
    const Decimal4 first = perEnergy ? *a.per100kcal : a.per100g;
    const Decimal4 second = perEnergy ? *b.per100kcal : b.per100g;
    return first != second ? first > second : a.slot < b.slot;
  };
  const auto kept = found.begin() + static_cast<std::ptrdiff_t>(std::min(count, found.size()));
  std::partial_sort(found.begin(), kept, found.end(), richer);
  found.erase(kept, found.end());

  // The scales cancel, leaving whole grams: 5.0000 short at 3.0000 per 100 g gives 167. The filter
  // above keeps per100g over 0.
  if (shortfall && *shortfall > 0) {
    for (FoodSource& source : found) {
      source.grams = wide::Saturate(
          wide::DivideUp(wide::Int128{*shortfall} * 100, wide::Int128{source.per100g}));
    }
  }
  return found;
}

}  // namespace vitogram
