#include "meal/nutrient_bars.h"

#include <algorithm>
#include <numeric>

#include "meal/wide.h"

namespace vitogram {
namespace {

// The report's figure of a stored value, or nothing where the report would
// fail.
std::optional<Decimal4> WrittenFigure(float value) {
  try {
    return FloatToDecimal4(value);
  } catch (const FloatingPointError&) {
    return std::nullopt;
  }
}

NormLevel LevelOf(std::int64_t percent) {
  if (percent < kNearNormFrom) return NormLevel::Below;
  if (percent > kNearNormTo) return NormLevel::Above;
  return NormLevel::Near;
}

}  // namespace

NutrientBars MakeNutrientBars(const ProductBaseRec& totals, const ProductBaseRec& norms,
                              char separator) {
  NutrientBars bars;
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    const auto field = kReportBlocks[block].field;
    NutrientBar& bar = bars[block];
    bar.block = block;
    bar.value = WrittenFigure(totals.*field);
    bar.norm = WrittenFigure(norms.*field);
    if (bar.value) bar.valueText = FormatDecimal(*bar.value, separator);
    if (bar.norm) bar.normText = FormatDecimal(*bar.norm, separator);
    if (!bar.value || !bar.norm) {
      bar.level = NormLevel::Unwritten;
    } else if (*bar.norm <= 0) {
      bar.level = NormLevel::NoNorm;
    } else {
      bar.percent = wide::Saturate(
          wide::DivideHalfToEven(wide::Int128{*bar.value} * 100, wide::Int128{*bar.norm}));
      bar.level = LevelOf(bar.percent);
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
    const std::optional<Decimal4> grams = WrittenFigure(totals.*kEnergySources[i].field);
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
  for (std::size_t i = 0; given < 100; ++i, ++given) ++split.percent[order[i]];
  return split;
}

}  // namespace vitogram
