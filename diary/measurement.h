#pragma once

// What the diary keeps of a measurement from the BMI tab: the day, when it
// was recorded, and the weight, height and age as the BMI press reads them.
// Its index and classification are not kept but worked out from them by the
// BMI core, so they are always those the BMI tab's memo shows for the same
// figures.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diary/date.h"
#include "number/decimal.h"

namespace vitogram {

using MeasurementId = std::int64_t;

struct Measurement {
  MeasurementId id = 0;                 // set by the diary when read; recording ignores it
  Date date{};                          // the day it was measured
  std::chrono::sys_seconds recordedAt;  // when the user recorded it (the caller's clock)
  Decimal4 weight = 0;                  // kg
  Decimal4 height = 0;                  // cm
  Decimal4 age = 0;                     // years
  friend bool operator==(const Measurement&, const Measurement&) = default;
};

// The BMI tab's three texts, as typed.
struct MeasurementTexts {
  std::string_view weight;
  std::string_view height;
  std::string_view age;
};

// The figures of `texts` read with `separator`, as the press reads them, in
// the order of the tab's fields. A field that is empty or holds only blanks
// throws DiaryError «Не указан вес: …», a text that is no number «Рост:
// «1,75 м» — не число». Nothing else is judged here (see
// MeasurementRefusal).
Measurement ReadMeasurementTexts(const MeasurementTexts& texts, char separator);

// Why the diary does not record `measurement` on `today`, or nothing when it
// does: a weight or a height of 0 or less, one whose index the press could
// not work out (a height of a hair's breadth), a date after today or before
// kFirstRecordedDate. Checked at recording and at every edit.
std::optional<std::string> MeasurementRefusal(const Measurement& measurement, Date today);

// The index of `measurement` as the BMI tab reports it (cut to one decimal),
// or nothing when it cannot be worked out (a weight or height of 0 or less,
// or an index beyond 64 bits).
std::optional<Decimal4> MeasurementBmi(const Measurement& measurement);

// The classification of `measurement` as the BMI tab's memo names it, its
// blocks joined by "; " («Анорексия нервная. Анорексия атароксическая.;
// Дефицит массы тела»); empty where no rule holds for its index and age, or
// the index cannot be worked out.
std::string MeasurementClass(const Measurement& measurement);

}  // namespace vitogram
