#pragma once

// The BMI tab without the window system: one press reads the typed weight and
// height, computes the body-mass index to four decimals, cuts it to one, and
// replaces the report's lines with a dated report that classifies the index
// for the person's age. The window layer passes in the texts, the decimal
// separator and today's date text; nothing here reads a global setting.
//
// Data flow of a press: texts -> ReportedBmi (may throw, report untouched)
// -> report cleared -> frame lines -> AppendClassification (may throw on the
// age, keeping what was written).

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "number/decimal.h"

namespace vitogram {

// Where the BMI report goes. Lines are UTF-8 and show in append order.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void Clear() = 0;
  virtual void Append(std::string_view line) = 0;  // UTF-8; "" appends an empty line
};

struct BmiInput {
  std::string_view weight;  // kg, as typed
  std::string_view height;  // cm, as typed
  std::string_view age;     // years, as typed
};

// A height or weight of zero or less, which has no meaningful index (a zero
// height would divide by zero). The texts end in a letter, so the window's
// error display shows them with a full stop added, like every other failure.
class BodyMeasureError : public std::runtime_error {
 public:
  explicit BodyMeasureError(std::string_view message) : std::runtime_error(std::string(message)) {}
};

inline constexpr std::string_view kHeightNotPositive = "Рост должен быть больше нуля";
inline constexpr std::string_view kWeightNotPositive = "Вес должен быть больше нуля";

// One press of the BMI button. dateText: today's date in the system's short
// date form. Throws ConversionError (height, weight or age text not a number),
// BodyMeasureError (height or weight zero or negative) or FloatingPointError
// (an index beyond the 64-bit range, from an absurdly small height).
// Failures in the computation leave the report untouched (Clear() not called); an
// age failure comes after Clear() and the lines and blocks appended before it,
// which stay.
void CalcIMT(const BmiInput& input, std::string_view dateText, char separator, LineSink& report);

// The pieces of a press, in the order it runs them.

// Reads the height, then the weight (ConversionError naming the text), rejects
// either when zero or negative (BodyMeasureError, height first), and gives the
// reported index: FourDecimalBmi cut by CutToOneDecimal.
Decimal4 ReportedBmi(const BmiInput& input, char separator);

// The index times 10000 for a height in centimetres and a weight in kilograms,
// both as read: weight / (height / 100)^2 in the extended precision of
// number/extended.h, rounded half to even.
// 175 cm and 70 kg give 228571. Throws FloatingPointError when the quotient is
// not finite or leaves the signed 64-bit range (a zero height, or one so small
// that the index overflows).
Decimal4 FourDecimalBmi(Decimal4 height, Decimal4 weight);

// Keeps the whole part and the first decimal and drops the rest, toward zero:
// 228571 (22.8571) gives 228000, 229999 gives 229000, -228571 gives -228000.
// Cannot fail. Done on the integer rather than by picking the digit out of the
// fraction's text, so the result is the same under every decimal separator.
constexpr Decimal4 CutToOneDecimal(Decimal4 bmi) {
  return bmi - bmi % 1000;
}

// Appends the classification blocks (three lines each) of every rule that
// holds for the reported index `bmi` and the age text, in rule order. The two
// rules that ignore the age come first; every other rule reads the age text
// again, so a text that is not a number throws ConversionError after their
// blocks and before any other.
void AppendClassification(Decimal4 bmi, std::string_view ageText, char separator, LineSink& report);

// The classification of the reported index `bmi` at the age `age` (years,
// as read), by the same rules: the text after «Классификация: » of each
// block AppendClassification appends, in the same order ("Норма"; for 17.0
// the anorexia's and then "Дефицит массы тела"), none where no rule holds.
std::vector<std::string_view> BmiClasses(Decimal4 bmi, Decimal4 age);

// The weights of one classification at a given height and age: from `from`
// kg up to, not including, `to` kg (both times 10000).
struct WeightZone {
  Decimal4 from = 0;
  std::optional<Decimal4> to;  // none: every weight above `from`
  std::vector<std::string_view>
      classes;  // BmiClasses of every weight in it; none where no rule holds
  friend bool operator==(const WeightZone&, const WeightZone&) = default;
};

// Every weight from 0 kg up, at `height` cm and `age` years, cut into zones
// of one classification, in order, each zone where the classification
// changes: a weight is in a zone exactly when the reported index that
// ReportedBmi gives for it has the zone's classes. At 175 cm and 30 years
// «Норма» is from 61,2499 kg (an index of 19,99997, reported as 20) up to
// 79,6249 kg, the first weight of 26,0.
// Throws BodyMeasureError for a height of 0 or less.
std::vector<WeightZone> WeightZones(Decimal4 height, Decimal4 age);

}  // namespace vitogram
