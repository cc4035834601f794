#include "bmi/bmi.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>

#include "number/extended.h"

namespace vitogram {
namespace {

// An inclusive range of Decimal4 values.
struct Range {
  Decimal4 lowest;
  Decimal4 highest;

  constexpr bool Contains(Decimal4 value) const { return lowest <= value && value <= highest; }
};

constexpr Decimal4 kNoLower = std::numeric_limits<Decimal4>::min();
constexpr Decimal4 kNoUpper = std::numeric_limits<Decimal4>::max();

enum Block : std::size_t {
  kAnorexia,
  kUnderweight,
  kNormal,
  kOverweight,
  kObesity1,
  kObesity2,
  kObesity3,
  kObesity4,
  kBlockCount,
};

// Classification, health risk, advice; indexed by Block. Some lines repeat
// across blocks on purpose. The Roman numerals are Latin letters.
constexpr std::array<std::array<std::string_view, 3>, kBlockCount> kBlocks = {{
    {"Классификация: Анорексия нервная. Анорексия атароксическая.", "Риск для здоровья: Высокий",
     "Что делать: Рекомендуется повышение массы тела, лечение анорексии."},
    {"Классификация: Дефицит массы тела", "Риск для здоровья: Отсутствует",
     "Что делать: Недостаток веса незначительный, вероятно может быть вызван вашей комплекцией "
     "и не требует никаких действий"},
    {"Классификация: Норма", "Риск для здоровья: Нет",
     "Что делать: У вас прекрасное соответствие массы тела и роста для вашего возраста"},
    {"Классификация: Избыток массы тела", "Риск для здоровья: Повышенный",
     "Что делать: Рекомендуется снижение массы тела"},
    {"Классификация: Ожирение I степени", "Риск для здоровья: Повышенный",
     "Что делать: Рекомендуется снижение массы тела"},
    {"Классификация: Ожирение II степени", "Риск для здоровья: Высокий",
     "Что делать: Настоятельно рекомендуется снижение массы тела"},
    {"Классификация: Ожирение III степени", "Риск для здоровья: Очень высокий",
     "Что делать: Настоятельно рекомендуется снижение массы тела"},
    {"Классификация: Ожирение IV степени", "Риск для здоровья: Чрезвычайно высокий",
     "Что делать: Необходимо немедленное снижение массы тела"},
}};

// Ages in years, as Decimal4. A fractional age between the bands (25.5) is in
// neither.
constexpr Range kYoungAdult{180000, 250000};
constexpr Range kAdult{260000, 450000};

struct Rule {
  std::optional<Range> age;  // nothing: any age, and the age is not read
  Range bmi;                 // of the reported index
  Block block;
};

// Every rule that holds appends its block, in this order. The reported index
// moves in steps of 0.1, so within a band the ranges follow one another with
// no value between them (22.9, then 23.0).
constexpr std::array<Rule, 14> kRules = {{
    {std::nullopt, {kNoLower, 175000}, kAnorexia},
    {std::nullopt, {kNoLower, 185000}, kUnderweight},
    {kYoungAdult, {195000, 229000}, kNormal},
    {kYoungAdult, {230000, 274000}, kOverweight},
    {kYoungAdult, {275000, 299000}, kObesity1},
    {kYoungAdult, {300000, 349000}, kObesity2},
    {kYoungAdult, {350000, 399000}, kObesity3},
    {kYoungAdult, {400000, kNoUpper}, kObesity4},
    {kAdult, {200000, 259000}, kNormal},
    {kAdult, {260000, 279000}, kOverweight},
    {kAdult, {280000, 309000}, kObesity1},
    {kAdult, {310000, 359000}, kObesity2},
    {kAdult, {360000, 409000}, kObesity3},
    {kAdult, {410000, kNoUpper}, kObesity4},
}};

// Calls `take` with the block of every rule that holds for the reported
// index `bmi`, in rule order. `ageOf` gives the age for each rule that needs
// one, before its index range is looked at.
template <class AgeOf, class Take>
void ForEachBlock(Decimal4 bmi, AgeOf&& ageOf, Take&& take) {
  for (const Rule& rule : kRules) {
    if (rule.age && !rule.age->Contains(ageOf())) continue;
    if (!rule.bmi.Contains(bmi)) continue;
    take(rule.block);
  }
}

constexpr std::string_view kClassPrefix = "Классификация: ";

// The least weight whose reported index at `height` is at least `bmi`, a
// whole tenth: FourDecimalBmi grows with the weight, so halving the range
// finds it, the same division deciding as for the press.
Decimal4 LeastWeightFor(Decimal4 height, Decimal4 bmi) {
  const auto reaches = [height, bmi](Decimal4 weight) {
    try {
      return FourDecimalBmi(height, weight) >= bmi;
    } catch (const FloatingPointError&) {
      return true;  // beyond every index
    }
  };
  Decimal4 below = 0;  // its index is below `bmi`
  Decimal4 reached = std::numeric_limits<Decimal4>::max();
  if (reaches(below)) return below;
  while (reached - below > 1) {
    const Decimal4 middle = below + (reached - below) / 2;
    (reaches(middle) ? reached : below) = middle;
  }
  return reached;
}

std::string Concat(std::string_view head, std::string_view tail) {
  std::string text(head);
  text += tail;
  return text;
}

}  // namespace

Decimal4 FourDecimalBmi(Decimal4 height, Decimal4 weight) {
  // Centimetres x 10000 to metres, dividing in this order so that whole
  // heights stay exact (1750000 gives 1.75). The weight is kilograms x 10000,
  // so the quotient is already the index x 10000.
  const Extended metres = Extended(height) / 100 / kDecimal4Scale;
  return RoundHalfEven(Extended(weight) / (metres * metres));
}

Decimal4 ReportedBmi(const BmiInput& input, char separator) {
  // Both texts are read before either value is judged: a text that is not a
  // number is the first thing the user has to fix.
  const Decimal4 height = ParseDecimal(input.height, separator);
  const Decimal4 weight = ParseDecimal(input.weight, separator);
  if (height <= 0) throw BodyMeasureError(kHeightNotPositive);
  if (weight <= 0) throw BodyMeasureError(kWeightNotPositive);
  return CutToOneDecimal(FourDecimalBmi(height, weight));
}

void AppendClassification(Decimal4 bmi, std::string_view ageText, char separator,
                          LineSink& report) {
  // The age is read afresh for each rule that needs it and before its index
  // range is looked at, so a bad age fails at the first such rule whatever
  // the index, after the blocks of the rules that ignore the age.
  ForEachBlock(
      bmi, [&] { return ParseDecimal(ageText, separator); },
      [&](Block block) {
        for (std::string_view line : kBlocks[block]) report.Append(line);
      });
}

std::vector<std::string_view> BmiClasses(Decimal4 bmi, Decimal4 age) {
  std::vector<std::string_view> classes;
  ForEachBlock(
      bmi, [age] { return age; },
      [&](Block block) { classes.push_back(kBlocks[block][0].substr(kClassPrefix.size())); });
  return classes;
}

std::vector<WeightZone> WeightZones(Decimal4 height, Decimal4 age) {
  if (height <= 0) throw BodyMeasureError(kHeightNotPositive);
  // The reported index moves in tenths, and the classification can change
  // only where a rule's range begins or ends.
  std::vector<Decimal4> edges;
  for (const Rule& rule : kRules) {
    if (rule.bmi.lowest != kNoLower) edges.push_back(rule.bmi.lowest);
    if (rule.bmi.highest != kNoUpper) edges.push_back(rule.bmi.highest + 1000);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  std::vector<WeightZone> zones{{0, std::nullopt, BmiClasses(0, age)}};
  for (const Decimal4 edge : edges) {
    std::vector<std::string_view> classes = BmiClasses(edge, age);
    if (classes == zones.back().classes) continue;
    const Decimal4 from = LeastWeightFor(height, edge);
    if (from == zones.back().from) {
      // At a height of a fraction of a centimetre, one step of the weight
      // crosses several tenths of the index: the zone between holds no weight.
      zones.pop_back();
      if (!zones.empty() && zones.back().classes == classes) {
        zones.back().to.reset();
        continue;
      }
    }
    if (!zones.empty()) zones.back().to = from;
    zones.push_back({from, std::nullopt, std::move(classes)});
  }
  return zones;
}

void CalcIMT(const BmiInput& input, std::string_view dateText, char separator, LineSink& report) {
  // The index, with every failure it can meet, comes before the report is
  // touched, so such a failure leaves the previous report on screen.
  const Decimal4 bmi = ReportedBmi(input, separator);

  report.Clear();
  report.Append(Concat(Concat("#ОТЧЕТ ЗА ", dateText), " #"));
  report.Append("");
  // The inputs as typed, not as read: the user sees exactly what was entered.
  report.Append(Concat("Вес: ", input.weight));
  report.Append(Concat("Рост: ", input.height));
  report.Append(Concat("Возраст: ", input.age));
  report.Append("");
  report.Append(Concat("Ваш индекс массы тела составляет ", FormatDecimal(bmi, separator)));
  AppendClassification(bmi, input.age, separator, report);
}

}  // namespace vitogram
