#pragma once

// The figures behind the nutrient chart. Each bar is a report block: the
// meal's total beside the daily norm exactly as the nutrition report writes
// them, and the percentage of the norm worked from those same written
// figures, so that the chart never disagrees with the report. Beside them,
// the share of the energy that protein, fat and digestible carbohydrates
// give.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/product.h"
#include "meal/report.h"
#include "number/decimal.h"

namespace vitogram {

// Where a total stands against its norm.
enum class NormLevel {
  Unwritten,  // the total or the norm cannot be written (see NutrientBar)
  NoNorm,     // the norm is 0 or negative: no percentage
  Unset,      // the line has no norm (NormKind::Unset)
  Below,      // under kNearNormFrom percent, or under a range
  Near,       // kNearNormFrom to kNearNormTo percent, or inside a range, its bounds included
  Above,      // over kNearNormTo percent, or over a range
};

// The band of whole percentages, as written, that counts as meeting the norm.
inline constexpr std::int64_t kNearNormFrom = 90;
inline constexpr std::int64_t kNearNormTo = 110;

struct NutrientBar {
  std::size_t block = 0;  // index into kReportBlocks: 0 is the energy
  NormLevel level = NormLevel::Unwritten;
  // The total and the norm as the report writes them (ReportNumber), and the
  // Decimal4 figures those texts show. A number that the report cannot write
  // (FloatToDecimal4 throws FloatingPointError: a magnitude of about 9.22e14
  // or more, infinite or NaN) has no figure and an empty text, and its bar
  // is Unwritten.
  std::optional<Decimal4> value;
  std::optional<Decimal4> norm;
  std::string valueText;
  std::string normText;
  // A range's upper bound and its text; `norm` and `normText` are then its
  // lower bound. Nothing and empty for a single norm. A line without a norm
  // has no `norm` either, and an empty normText.
  std::optional<Decimal4> normTo;
  std::string normToText;
  // value / norm x 100 in whole percent, rounded half to even, worked
  // exactly on the two Decimal4 figures; held to the 64-bit range. A value
  // many times its norm keeps its full percentage: capping the drawing is the
  // chart's business. For a range, `norm` is its lower bound, so that 100 %
  // is where the range begins, as it is where a single norm is met, and
  // `toPercent` is the upper bound's percentage of it; the level compares
  // the figures themselves. 0 for Unwritten, NoNorm and Unset.
  std::int64_t percent = 0;
  std::int64_t toPercent = 0;

  friend bool operator==(const NutrientBar&, const NutrientBar&) = default;
};

using NutrientBars = std::array<NutrientBar, kReportBlockCount>;

// One bar per report block in report order (energy first, kReportBlocks),
// for the meal `totals` beside the daily `norms`, the numbers written with
// `separator`. Never throws: a number that cannot be written makes its bar
// Unwritten and leaves the others as they are.
NutrientBars MakeNutrientBars(const ProductBaseRec& totals, const ProductBaseRec& norms,
                              char separator);

// The same against a norm per line: a Stored norm as above, an Exact one
// as its figure, a range by its bounds; a line without a norm is Unset
// whatever its total. MakeNutrientBars of a record is this of NormsOfRecord.
NutrientBars MakeNutrientBars(const ProductBaseRec& totals, const LineNorms& norms, char separator);

// What the meal lacks of the bar's norm, or of a range's lower bound:
// norm - value, from the written figures, when the bar has a norm above 0
// and that difference is above 0.
std::optional<Decimal4> Shortfall(const NutrientBar& bar);

// The nutrients that give energy, with the kilocalories a gram gives.
struct EnergySource {
  float ProductBaseRec::*field;
  std::int64_t kcalPerGram;
};

inline constexpr std::size_t kEnergySourceCount = 3;
inline constexpr std::array<EnergySource, kEnergySourceCount> kEnergySources = {{
    {&ProductBaseRec::Protein, 4},
    {&ProductBaseRec::Fat, 9},
    {&ProductBaseRec::DigestibleCarbs, 4},
}};

// Whole percentages of the energy from each of kEnergySources, in that
// order, summing to exactly 100.
struct EnergySplit {
  std::array<int, kEnergySourceCount> percent{};
  friend bool operator==(const EnergySplit&, const EnergySplit&) = default;
};

// The split of the meal's energy from protein, fat and digestible
// carbohydrates: each as the report writes it (a Decimal4) times its
// kilocalories per gram, as a share of their sum. A negative total counts as
// 0, since no part of a bar is below nothing. Each share is cut to whole
// percent and the points left to 100 go one each to the largest remainders,
// ties in kEnergySources order (the largest-remainder rule), so the three
// parts of the bar always fill it. Nothing when the sum is 0 or a total
// cannot be written.
std::optional<EnergySplit> SplitEnergy(const ProductBaseRec& totals);

}  // namespace vitogram
