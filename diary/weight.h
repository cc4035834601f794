#pragma once

// The weight over a period, from the measurements the diary gives: the
// moving average of seven days and the change from the first measurement
// to the last. Every figure is exact: weights are Decimal4, and a mean is
// rounded to four decimals, halves to even.

#include <optional>
#include <span>
#include <vector>

#include "diary/date.h"
#include "diary/measurement.h"
#include "number/decimal.h"

namespace vitogram {

// The days a moving average takes: the day itself and the six before it.
inline constexpr int kAverageDays = 7;

// The moving average of a period, day by day from its first measurement to
// its last. The average of a day is the mean weight of every measurement of
// the seven calendar days ending on that day, that day included; two on one
// day both count. A day whose seven days hold no measurement has none.
struct MovingAverage {
  Date first{};                                 // the day of values[0]
  std::vector<std::optional<Decimal4>> values;  // kg, one a day; empty without measurements
  friend bool operator==(const MovingAverage&, const MovingAverage&) = default;
};

// The moving average of the days from `first` to `last` that it is drawn
// over: from the period's first measurement to its last. `measurements` are
// by date (as Diary::Measurements gives them) and may begin up to six days
// before `first`, so that the period's first days average the days before
// them too; those before that and those after `last` are not looked at.
MovingAverage SevenDayAverage(std::span<const Measurement> measurements, Date first, Date last);

// The first and the last measurement of a period (by date, then by the time
// recorded) and the change between them, last minus first.
struct WeightChange {
  Measurement first;
  Measurement last;
  Decimal4 change = 0;  // kg
};

// The change over the measurements from `first` to `last` of
// `measurements` (by date); nothing when the period holds none.
std::optional<WeightChange> ChangeOverPeriod(std::span<const Measurement> measurements, Date first,
                                             Date last);

}  // namespace vitogram
