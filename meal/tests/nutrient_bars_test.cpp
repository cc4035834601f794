#include "meal/nutrient_bars.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meal/norms.h"
#include "meal/report.h"
#include "number/decimal.h"
#include "testing/recording_sinks.h"

namespace vitogram {
// Named, so that its helpers stand apart from the other files of the
// program when they are compiled as one.
namespace nutrient_bars_test {
namespace {

using test::RecordingReportSink;

// "Мужской", 25 years, "2-я группа": 3000 kcal, 96 g protein.
ProductBaseRec ManNorms() {
  return ComputeDailyNorms("25", "70", kMaleIndex, 1, ',');
}

ProductBaseRec Milk() {
  ProductBaseRec meal;
  meal.Name = "Молоко коровье";
  meal.Water = 176.5f;
  meal.Protein = 6.4f;
  meal.Fat = 7.2f;
  meal.DigestibleCarbs = 9.4f;
  meal.Cholesterol = 20;
  meal.Calcium = 240;
  meal.Potassium = 292;
  meal.Thiamine = 0.08f;
  meal.Energy = 120;
  return meal;
}

// A figure of the report: the number between a line's label and its unit.
std::string_view NumberIn(std::string_view line, std::string_view label, std::string_view unit) {
  EXPECT_TRUE(line.starts_with(label)) << line;
  EXPECT_TRUE(line.ends_with(unit)) << line;
  line.remove_prefix(label.size());
  line.remove_suffix(unit.size());
  return line;
}

// value / norm in percent, worked apart from the chart: in the 64-bit
// significand of long double, which holds these figures and their quotient
// well enough to round it rightly, rounded half to even.
std::int64_t ReferencePercent(Decimal4 value, Decimal4 norm) {
  std::fesetround(FE_TONEAREST);
  return static_cast<std::int64_t>(
      std::nearbyint(static_cast<long double>(value) * 100 / static_cast<long double>(norm)));
}

NormLevel ReferenceLevel(std::int64_t percent) {
  if (percent < 90) return NormLevel::Below;
  if (percent <= 110) return NormLevel::Near;
  return NormLevel::Above;
}

// A percentage the table expects of one bar, besides the check against the
// report.
struct Expected {
  std::size_t block;
  NormLevel level;
  std::int64_t percent;
};

constexpr std::size_t kEnergy = 0;
constexpr std::size_t kProtein = 2;
constexpr std::size_t kFat = 3;
constexpr std::size_t kCholesterol = 5;
constexpr std::size_t kCarbs = 7;
constexpr std::size_t kRetinol = 16;
constexpr std::size_t kThiamine = 20;
constexpr std::size_t kAscorbicAcid = 24;

struct MealCase {
  const char* name;
  ProductBaseRec totals;
  ProductBaseRec norms;
  char separator;
  std::vector<Expected> expected;
};

std::vector<MealCase> Meals() {
  ProductBaseRec noSexNorms = ManNorms();
  noSexNorms.Energy = noSexNorms.Protein = noSexNorms.Fat = noSexNorms.DigestibleCarbs = 0;

  ProductBaseRec liver = Milk();
  liver.Retinol = 44000;  // 2 200 000 % of 2 µg
  liver.Protein = 1000;   // 1042 % of 96 g

  // Percentages worked from the written figures: the float nearest 0.015
  // lies below it, yet is written 0,015, 1.5 % of 1 mg, which halves to
  // even 2 %, where the float itself would give 1 %.
  ProductBaseRec halves;
  halves.Cholesterol = 0.015f;
  halves.Thiamine = 0.049f;  // 3.5 % of 1,4 mg: 4 %
  halves.Protein = 0.48f;    // 0.5 % of 96 g: 0 %

  ProductBaseRec near = ManNorms();  // every total its norm
  near.Protein = 86.4f;              // exactly 90 %
  near.Fat = 113.3f;                 // exactly 110 %
  near.DigestibleCarbs = 453.3f;     // 110.0243 %: 110 %, near
  near.Energy = 3315;                // 110.5 %: 110 %, near, halves to even

  ProductBaseRec negative = Milk();
  negative.AscorbicAcid = -2.5f;  // -2.94 %: -3 %

  ProductBaseRec sleep = ComputeDailyNorms("25", "-70", kMaleIndex, 5, ',');  // -65,1 kcal

  return {
      {"a glass of milk",
       Milk(),
       ManNorms(),
       ',',
       {{kEnergy, NormLevel::Below, 4},
        {kProtein, NormLevel::Below, 7},
        {kCholesterol, NormLevel::Above, 2000},
        {kThiamine, NormLevel::Below, 6}}},
      {"a full stop", Milk(), ManNorms(), '.', {{kProtein, NormLevel::Below, 7}}},
      {"nothing eaten", ProductBaseRec{}, ManNorms(), ',', {{kEnergy, NormLevel::Below, 0}}},
      {"no sex picked: four norms are 0",
       Milk(),
       noSexNorms,
       ',',
       {{kEnergy, NormLevel::NoNorm, 0},
        {kProtein, NormLevel::NoNorm, 0},
        {kFat, NormLevel::NoNorm, 0},
        {kCarbs, NormLevel::NoNorm, 0},
        {kCholesterol, NormLevel::Above, 2000}}},
      {"far above the norm",
       liver,
       ManNorms(),
       ',',
       {{kRetinol, NormLevel::Above, 2200000}, {kProtein, NormLevel::Above, 1042}}},
      {"halves of a percent to even",
       halves,
       ManNorms(),
       ',',
       {{kCholesterol, NormLevel::Below, 2},
        {kThiamine, NormLevel::Below, 4},
        {kProtein, NormLevel::Below, 0}}},
      {"the edges of the norm's band",
       near,
       ManNorms(),
       ',',
       {{kProtein, NormLevel::Near, 90},
        {kFat, NormLevel::Near, 110},
        {kCarbs, NormLevel::Near, 110},
        {kEnergy, NormLevel::Near, 110},
        {kRetinol, NormLevel::Near, 100}}},
      {"a negative total", negative, ManNorms(), ',', {{kAscorbicAcid, NormLevel::Below, -3}}},
      {"a negative norm", Milk(), sleep, ',', {{kEnergy, NormLevel::NoNorm, 0}}},
  };
}

TEST(NutrientBarsTest, FiguresAndPercentagesAreThoseOfTheReport) {
  for (const MealCase& meal : Meals()) {
    SCOPED_TRACE(meal.name);
    const NutrientBars bars = MakeNutrientBars(meal.totals, meal.norms, meal.separator);
    RecordingReportSink report;
    WriteNutritionReport(meal.totals, meal.norms, meal.separator, report);
    ASSERT_EQ(report.lines.size(), kReportLineCount);

    for (std::size_t block = 0; block < kReportBlockCount; ++block) {
      const ReportBlock& column = kReportBlocks[block];
      SCOPED_TRACE(column.label);
      const NutrientBar& bar = bars[block];
      const std::string_view value =
          NumberIn(report.lines[4 + 3 * block].text, column.label, column.unit);
      const std::string_view norm =
          NumberIn(report.lines[5 + 3 * block].text, kNormLabel, column.unit);
      EXPECT_EQ(bar.block, block);
      EXPECT_EQ(bar.valueText, value);
      EXPECT_EQ(bar.normText, norm);
      EXPECT_EQ(bar.value, ParseDecimal(value, meal.separator));
      EXPECT_EQ(bar.norm, ParseDecimal(norm, meal.separator));
      if (*bar.norm <= 0) {
        EXPECT_EQ(bar.level, NormLevel::NoNorm);
        EXPECT_EQ(bar.percent, 0);
        continue;
      }
      const std::int64_t percent = ReferencePercent(*bar.value, *bar.norm);
      EXPECT_EQ(bar.percent, percent);
      EXPECT_EQ(bar.level, ReferenceLevel(percent));
    }
    for (const Expected& expected : meal.expected) {
      SCOPED_TRACE(kReportBlocks[expected.block].label);
      EXPECT_EQ(bars[expected.block].level, expected.level);
      EXPECT_EQ(bars[expected.block].percent, expected.percent);
    }
  }
}

TEST(NutrientBarsTest, ANumberTheReportCannotWriteLeavesItsBarWithoutFigures) {
  ProductBaseRec totals = Milk();
  ProductBaseRec norms = ManNorms();
  totals.Energy = 1e15f;
  norms.Water = -1e16f;
  totals.Fat = std::numeric_limits<float>::quiet_NaN();
  const NutrientBars bars = MakeNutrientBars(totals, norms, ',');
  const NutrientBars milk = MakeNutrientBars(Milk(), ManNorms(), ',');
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    SCOPED_TRACE(block);
    const NutrientBar& bar = bars[block];
    switch (block) {
      case kEnergy:
        EXPECT_EQ(bar.level, NormLevel::Unwritten);
        EXPECT_EQ(bar.value, std::nullopt);
        EXPECT_EQ(bar.valueText, "");
        EXPECT_EQ(bar.normText, "3000");  // what can be written still is
        EXPECT_EQ(bar.percent, 0);
        break;
      case 1:  // water
        EXPECT_EQ(bar.level, NormLevel::Unwritten);
        EXPECT_EQ(bar.norm, std::nullopt);
        EXPECT_EQ(bar.valueText, "176,5");
        break;
      case kFat:
        EXPECT_EQ(bar.level, NormLevel::Unwritten);
        break;
      default:
        EXPECT_EQ(bar, milk[block]);
    }
  }
}

TEST(NutrientBarsTest, ShortfallIsWhatTheWrittenTotalLacksOfItsNorm) {
  ProductBaseRec totals = Milk();
  totals.Calcium = 3750;  // the norm exactly
  ProductBaseRec norms = ManNorms();
  norms.Fat = 0;
  const NutrientBars bars = MakeNutrientBars(totals, norms, ',');
  EXPECT_EQ(Shortfall(bars[kProtein]), 89'6000);  // 96 - 6,4
  EXPECT_EQ(Shortfall(bars[kEnergy]), 2880'0000);
  EXPECT_EQ(Shortfall(bars[11]), std::nullopt);            // calcium: met
  EXPECT_EQ(Shortfall(bars[kCholesterol]), std::nullopt);  // above
  EXPECT_EQ(Shortfall(bars[kFat]), std::nullopt);          // no norm
  totals.Energy = 1e15f;
  EXPECT_EQ(Shortfall(MakeNutrientBars(totals, norms, ',')[kEnergy]), std::nullopt);
}

// A range counts as the norm from its lower bound to its upper one, both
// included, whatever their percentages; its percentages are of the lower
// bound, where the range begins.
TEST(NutrientBarsTest, RangesCountByTheirBoundsAndLinesWithoutANormHaveNoBar) {
  struct Case {
    float value;
    NormLevel level;
    std::int64_t percent;  // of the lower bound
    std::optional<Decimal4> shortfall;
  };
  constexpr std::size_t kPufa = 4;
  const Case cases[] = {
      {0, NormLevel::Below, 0, 12'6667},
      {12.6666f, NormLevel::Below, 100, 1},  // written 12,6666: 99,9992 %, one unit short
      {12.6667f, NormLevel::Near, 100, std::nullopt},
      {14.2f, NormLevel::Near, 112, std::nullopt},
      {21.1111f, NormLevel::Near, 167, std::nullopt},
      {21.1112f, NormLevel::Above, 167, std::nullopt},  // as many percent, and yet above
      {50, NormLevel::Above, 395, std::nullopt},
      {-1, NormLevel::Below, -8, 13'6667},
  };
  LineNorms norms = NormsOfRecord(ManNorms());
  norms[kPufa] = RangeNorm(12'6667, 21'1111);
  norms[kEnergy] = UnsetNorm("why");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ProductBaseRec totals = Milk();
    totals.Pufa = c.value;
    const NutrientBars bars = MakeNutrientBars(totals, norms, '.');
    const NutrientBar& bar = bars[kPufa];
    EXPECT_EQ(bar.level, c.level);
    EXPECT_EQ(bar.percent, c.percent);
    EXPECT_EQ(bar.toPercent, 167);
    EXPECT_EQ(bar.norm, 12'6667);
    EXPECT_EQ(bar.normTo, 21'1111);
    EXPECT_EQ(bar.normText, "12.6667");
    EXPECT_EQ(bar.normToText, "21.1111");
    EXPECT_EQ(Shortfall(bar), c.shortfall);

    EXPECT_EQ(bars[kEnergy].level, NormLevel::Unset);
    EXPECT_EQ(bars[kEnergy].valueText, "120");
    EXPECT_EQ(bars[kEnergy].norm, std::nullopt);
    EXPECT_EQ(bars[kEnergy].normText, "");
    EXPECT_EQ(Shortfall(bars[kEnergy]), std::nullopt);
    // An exact norm counts like a stored one.
    EXPECT_EQ(bars[kProtein], MakeNutrientBars(totals, ManNorms(), '.')[kProtein]);
  }
  norms[kProtein] = ExactNorm(96'0000);
  EXPECT_EQ(MakeNutrientBars(Milk(), norms, ',')[kProtein],
            MakeNutrientBars(Milk(), ManNorms(), ',')[kProtein]);
}

TEST(EnergySplitTest, SharesOfFourNineAndFourKilocaloriesPerGram) {
  struct Case {
    const char* name;
    float protein;
    float fat;
    float carbs;
    std::optional<std::array<int, 3>> percent;
  };
  const Case cases[] = {
      {"nothing", 0, 0, 0, std::nullopt},
      // 100, 90 and 200 kcal: 25.64, 23.08, 51.28; the point left goes to
      // the largest remainder, the protein's.
      {"a meal", 25, 10, 50, std::array{26, 23, 51}},
      {"protein alone", 1, 0, 0, std::array{100, 0, 0}},
      {"a gram of fat outweighs two of protein", 2, 1, 0, std::array{47, 53, 0}},
      // Three equal remainders: the point goes to the first.
      {"equal thirds", 9, 4, 9, std::array{34, 33, 33}},
      {"a negative total counts as none", 10, -5, 10, std::array{50, 0, 50}},
      {"all negative", -1, -1, -1, std::nullopt},
      // 0.00004 g is written 0, so there is no energy to split.
      {"below what the report writes", 0.00004f, 0, 0, std::nullopt},
      {"a total the report cannot write", 1e15f, 1, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProductBaseRec totals;
    totals.Protein = c.protein;
    totals.Fat = c.fat;
    totals.DigestibleCarbs = c.carbs;
    const std::optional<EnergySplit> split = SplitEnergy(totals);
    ASSERT_EQ(split.has_value(), c.percent.has_value());
    if (split) {
      EXPECT_EQ(split->percent, *c.percent);
    }
  }
}

}  // namespace
}  // namespace nutrient_bars_test
}  // namespace vitogram
