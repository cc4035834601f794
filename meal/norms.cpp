#include "meal/norms.h"

#include <cstddef>
#include <optional>

#include "number/extended.h"

namespace vitogram {
namespace {

// Lets GroupNorms be read by position: the rows run by sex, then band, then
// group, exactly as the cells are numbered here.
constexpr std::size_t CellIndex(int sex, int band, int group) {
  return static_cast<std::size_t>(
      (sex * static_cast<int>(kAgeBands.size()) + band) * kGroupIndexCount + group);
}

constexpr bool GroupNormsInCellOrder() {
  for (std::size_t i = 0; i < GroupNorms.size(); ++i) {
    const GroupNorm& cell = GroupNorms[i];
    if (CellIndex(cell.sex, cell.band, cell.group) != i) return false;
  }
  return true;
}
static_assert(GroupNormsInCellOrder());

constexpr bool ActivitiesInIndexOrder() {
  for (std::size_t i = 0; i < ActivityCoefficients.size(); ++i) {
    if (ActivityCoefficients[i].index != kFirstActivityIndex + static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(ActivitiesInIndexOrder());

std::optional<int> FindAgeBand(Decimal4 scaledAge) {
  for (std::size_t band = 0; band < kAgeBands.size(); ++band) {
    if (scaledAge >= kAgeBands[band].from && scaledAge <= kAgeBands[band].to) {
      return static_cast<int>(band);
    }
  }
  return std::nullopt;
}

}  // namespace

ProductBaseRec ComputeDailyNorms(std::string_view age, std::string_view weight, int sexIndex,
                                 int activityIndex, char separator) {
  const Decimal4 scaledAge = ParseDecimal(age, separator);
  const Decimal4 scaledWeight = ParseDecimal(weight, separator);

  ProductBaseRec norms;
  const int activity = activityIndex - kFirstActivityIndex;
  if (activity >= 0 && activity < kActivityCount) {
    // coefficient x weight / 1000, with the weight still scaled by 10000. The
    // coefficient comes out of its Decimal4 by one correctly rounded division:
    // the 64-bit value nearest to it, which is what a literal such as 261.6L
    // means on x86. Where long double is wider, such a literal would be
    // rounded twice (to that width, then to 64 bits) and could end one unit
    // off. The scaled weight converts exactly, and nothing overflows.
    const Extended coefficient =
        Extended(ActivityCoefficients[static_cast<std::size_t>(activity)].coefficient) /
        kDecimal4Scale;
    norms.Energy = static_cast<float>(coefficient * Extended(scaledWeight) / 1000 / kDecimal4Scale);
  }

  const int group = activityIndex - kFirstGroupIndex;
  const bool sexPicked = sexIndex == kMaleIndex || sexIndex == kFemaleIndex;
  if (sexPicked && group >= 0 && group < kGroupIndexCount) {
    if (const std::optional<int> band = FindAgeBand(scaledAge)) {
      const GroupNorm& cell = GroupNorms[CellIndex(sexIndex, *band, group)];
      norms.Energy = cell.Energy;
      norms.Protein = cell.Protein;
      norms.Fat = cell.Fat;
      norms.DigestibleCarbs = cell.DigestibleCarbs;
    }
  }

  for (const FixedNorm& norm : kFixedNorms) norms.*norm.field = norm.value;
  return norms;
}

}  // namespace vitogram
