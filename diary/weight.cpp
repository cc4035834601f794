#include "diary/weight.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "meal/wide.h"

namespace vitogram {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// The measurements of [first, last] within `measurements` (by date).
std::span<const Measurement> Within(std::span<const Measurement> measurements, Date first,
                                    Date last) {
  const auto begin = std::find_if(measurements.begin(), measurements.end(),
                                  [first](const Measurement& m) { return m.date >= first; });
  const auto end = std::find_if(begin, measurements.end(),
                                [last](const Measurement& m) { return m.date > last; });
  return {begin, end};
}

}  // namespace

MovingAverage SevenDayAverage(std::span<const Measurement> measurements, Date first, Date last) {
  const std::span<const Measurement> period = Within(measurements, first, last);
  if (period.empty()) return {};
  MovingAverage average{period.front().date, {}};
  const sys_days from{period.front().date};
  const sys_days to{period.back().date};
  const sys_days earliest = from - days{kAverageDays - 1};
  // The seven days' window slides one day at a time: each day adds the
  // measurements of its own day and drops those of the day seven before.
  const auto begin =
      std::find_if(measurements.begin(), measurements.end(),
                   [earliest](const Measurement& m) { return sys_days{m.date} >= earliest; });
  auto enters = begin;  // the first measurement not yet in the window
  auto leaves = begin;  // the first measurement still in it
  wide::Int128 sum = 0;
  wide::Int128 count = 0;
  for (sys_days day = from; day <= to; day += days{1}) {
    for (; enters != measurements.end() && sys_days{enters->date} <= day; ++enters) {
      sum += enters->weight;
      ++count;
    }
    for (; leaves != enters && sys_days{leaves->date} <= day - days{kAverageDays}; ++leaves) {
      sum -= leaves->weight;
      --count;
    }
    average.values.push_back(count == 0 ? std::nullopt
                                        : std::optional<Decimal4>(static_cast<Decimal4>(
                                              wide::DivideHalfToEven(sum, count))));
  }
  return average;
}

std::optional<WeightChange> ChangeOverPeriod(std::span<const Measurement> measurements, Date first,
                                             Date last) {
  const std::span<const Measurement> period = Within(measurements, first, last);
  if (period.empty()) return std::nullopt;
  // Both are above 0, so the difference of two 64-bit weights fits.
  return WeightChange{period.front(), period.back(), period.back().weight - period.front().weight};
}

}  // namespace vitogram
