#pragma once

// «Где взять?»: the catalogue products richest in a nutrient, for the
// nutrient chart, and how much of each would cover what a meal lacks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "catalogue/loader.h"
#include "number/decimal.h"

namespace vitogram {

inline constexpr std::size_t kFoodSourceCount = 10;

// What the products are ranked by: the nutrient in 100 g of the product, or
// in as much of it as gives 100 kcal, which is how a nutritionist compares
// foods for a diet of a given energy.
enum class FoodRanking {
  Per100g = 0,
  Per100kcal = 1,
};

struct FoodSource {
  std::size_t slot = 0;  // in Catalogue::ProductBase
  int group = 0;         // its list, in ProductFiles order
  int row = 0;           // its row in that list
  Decimal4 per100g = 0;  // the product's value per 100 g as the report would write it
  // With FoodRanking::Per100kcal, the value in 100 kcal of the product:
  // per100g x 100 / its energy per 100 g as the report would write it,
  // rounded to four decimals, halves to even. Nothing by Per100g.
  std::optional<Decimal4> per100kcal;
  // The whole grams of the product that hold the shortfall: shortfall x 100
  // / per100g rounded up, held to the 64-bit range. Nothing when no
  // shortfall was given.
  std::optional<std::int64_t> grams;

  friend bool operator==(const FoodSource&, const FoodSource&) = default;
};

// The `count` loaded products (slots [0, catalogue.Count)) with the most of
// the report block `block` (an index into kReportBlocks) per 100 g, most
// first, equal amounts in catalogue order. Amounts are compared as the
// report would write them (FloatToDecimal4 of the stored value), so two
// products shown with the same figure keep catalogue order. Products with
// none of it, or less than none, are left out, as are products whose value
// cannot be written. `shortfall`, when given, is above 0: each product then
// says how many grams of it would cover that shortfall.
std::vector<FoodSource> RichestFoods(const Catalogue& catalogue, std::size_t block,
                                     std::optional<Decimal4> shortfall,
                                     std::size_t count = kFoodSourceCount);

// The same ranked by `ranking`. By Per100kcal the products are compared by
// per100kcal, equal figures in catalogue order, and products with no energy
// (0 or less, or too much to write) are left out; the grams that cover the
// shortfall are worked from per100g all the same.
std::vector<FoodSource> RichestFoods(const Catalogue& catalogue, std::size_t block,
                                     std::optional<Decimal4> shortfall, FoodRanking ranking,
                                     std::size_t count = kFoodSourceCount);

}  // namespace vitogram
