/*
 * Turns a meal's totals and norms into chart bars, and separately into an energy split. Floats
 * first pass through ReportFigure, so a number the report cannot write arrives as an empty
 * optional. The arithmetic after that is on integers, widened to 128 bits where a product or
 * difference could overflow. Shortfall reads a bar already filled by MakeNutrientBars; SplitEnergy
 * goes straight to the totals.
 */
#include "meal/nutrient_bars.h"

#include <algorithm>
#include <numeric>

#include "meal/wide.h"

namespace vitogram {
namespace {

// Judges the percentage after rounding: 89.5 % has become 90 and 110.5 % has become 110 by then,
// so both are Near.
NormLevel LevelOf(std::int64_t percent) {
  if (percent < kNearNormFrom) return NormLevel::Below;
  if (percent > kNearNormTo) return NormLevel::Above;
  return NormLevel::Near;
}

// The common scale of 10^4 cancels out: 45 against 60 is 450000 * 100 / 600000 = 75. The norm must
// not be 0, and the caller comes here only with one above 0.
std::int64_t Percent(Decimal4 value, Decimal4 norm) {
  return wide::Saturate(wide::DivideHalfToEven(wide::Int128{value} * 100, wide::Int128{norm}));
}

}  // namespace

NutrientBars MakeNutrientBars(const ProductBaseRec& totals, const ProductBaseRec& norms,
                              char separator) {
  return MakeNutrientBars(totals, NormsOfRecord(norms), separator);
}

NutrientBars MakeNutrientBars(const ProductBaseRec& totals, const LineNorms& norms,
                              char separator) {
  NutrientBars bars;
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    const Norm& norm = norms[block];
    NutrientBar& bar = bars[block];
    bar.block = block;
    bar.value = ReportFigure(totals.*kReportBlocks[block].field);
    if (bar.value) bar.valueText = FormatDecimal(*bar.value, separator);
    switch (norm.kind) {
      case NormKind::Unset:
        bar.level = NormLevel::Unset;
        // Goes on to the next block, so a line without a norm is Unset even when its total cannot
        // be written.
        continue;
      case NormKind::Stored:
        bar.norm = ReportFigure(norm.stored);
        break;
      case NormKind::Exact:
        bar.norm = norm.from;
        break;
      case NormKind::Range:
        bar.norm = norm.from;
        bar.normTo = norm.to;
        bar.normToText = FormatDecimal(norm.to, separator);
        break;
    }
    if (bar.norm) bar.normText = FormatDecimal(*bar.norm, separator);
    if (!bar.value || !bar.norm) {
      bar.level = NormLevel::Unwritten;
    } else if (*bar.norm <= 0) {
      bar.level = NormLevel::NoNorm;
    } else {
      bar.percent = Percent(*bar.value, *bar.norm);
      if (bar.normTo) {
        bar.toPercent = Percent(*bar.normTo, *bar.norm);
        // Compares the figures, not the percentages: 49.9 against a range of 50 to 70 rounds to
        // 100 % and is still Below.
        bar.level = *bar.value < *bar.norm     ? NormLevel::Below
                    : *bar.value > *bar.normTo ? NormLevel::Above
                                               : NormLevel::Near;
      } else {
        bar.level = LevelOf(bar.percent);
      }
    }
  }
  return bars;
}

std::optional<Decimal4> Shortfall(const NutrientBar& bar) {
  if (!bar.value || !bar.norm || *bar.norm <= 0) return std::nullopt;
  const wide::Int128 lack = wide::Int128{*bar.norm} - *bar.value;
  if (lack <= 0) return std::nullopt;
  return wide::Saturate(lack);
}

std::optional<EnergySplit> SplitEnergy(const ProductBaseRec& totals) {
  std::array<wide::Int128, kEnergySourceCount> energy{};
  wide::Int128 sum = 0;
  for (std::size_t i = 0; i < kEnergySourceCount; ++i) {
    const std::optional<Decimal4> grams = ReportFigure(totals.*kEnergySources[i].field);
    if (!grams) return std::nullopt;
    energy[i] = wide::Int128{std::max<Decimal4>(*grams, 0)} * kEnergySources[i].kcalPerGram;
    sum += energy[i];
  }
  if (sum == 0) return std::nullopt;

  EnergySplit split;
  std::array<wide::Int128, kEnergySourceCount> remainders{};
  int given = 0;
  for (std::size_t i = 0; i < kEnergySourceCount; ++i) {
    split.percent[i] = static_cast<int>(energy[i] * 100 / sum);
    remainders[i] = energy[i] * 100 % sum;
    given += split.percent[i];
  }
  std::array<std::size_t, kEnergySourceCount> order{};
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&remainders](std::size_t a, std::size_t b) {
    return remainders[a] > remainders[b];
  });
  // Cutting loses less than one point per share, so at most two are left to give. Take 10 g of
  // each source: 40, 90 and 40 kcal of 170 are cut to 23, 52 and 23 with remainders 90, 160 and
  // 90. Fat gets the first point and protein, ahead in the tie, the second: 24, 53 and 23.
  for (std::size_t i = 0; given < 100; ++i, ++given) ++split.percent[order[i]];
  return split;
}

}  // namespace vitogram
