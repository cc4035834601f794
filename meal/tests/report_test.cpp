/*
 * These tests pin the nutrition report down to the exact text, order and style of its lines. A
 * fixed meal and a set of computed norms go through WriteNutritionReport into a recording sink,
 * whose lines are then compared with literal text. The expected layout is a title, a blank line,
 * the product names and a blank line, then 25 groups of total, norm and blank line. Group k,
 * counted from zero, therefore has its total at index 4 + 3k and its norm at 5 + 3k, and the bare
 * indices in the tests follow from that. Separate cases cover number rounding, values out of
 * range, and norms that are ranges or absent.
 */
#include "meal/report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "meal/norms.h"
#include "number/decimal.h"
#include "testing/recording_sinks.h"

namespace vitogram {
namespace {

using test::RecordingReportSink;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A meal whose every number exercises the writing: spare fields that must
// not show, halves to even, tiny, large and negative values.
ProductBaseRec KnownMeal() {
  ProductBaseRec meal;
  meal.Name = "Молоко коровье, Кефир";
  meal.Water = 176.5f;
  meal.Protein = 6.4f;
  meal.Fat = 7.2f;
  meal.Spare1 = 99;
  // 0.03125 is exact in binary, so times 10000 it is exactly 312.5, a true tie that goes to the
  // even 312 and prints as 0,0312. OrganicAcids below gives 937.5, which goes up to 938.
  meal.Pufa = 0.03125f;
  meal.Cholesterol = 20;
  meal.Spare2 = 5;
  meal.Starch = 0;
  meal.DigestibleCarbs = 9.4f;
  // Times 10000 this is about 0.4, which rounds to zero, so the report shows a plain 0 with no
  // separator.
  meal.Fibre = 0.00004f;
  meal.OrganicAcids = 0.09375f;
  meal.Spare3 = 7;
  meal.Sodium = 100;
  meal.Calcium = 240;
  meal.Potassium = 292;
  meal.Manganese = 28;
  meal.Macroelements = 1234.56789f;
  meal.Iron = 0.2f;
  meal.Retinol = 44;
  meal.BetaCarotene = 20;
  meal.RetinolEquivalent = 123456.789f;
  meal.TocopherolEquivalent = 0.18f;
  meal.Thiamine = 0.08f;
  meal.Riboflavin = 0.3f;
  meal.Niacin = 0.2f;
  meal.NiacinEquivalent = 1.6f;
  meal.AscorbicAcid = -2.5f;
  meal.Energy = 120;
  return meal;
}

// "Мужской", 25 years, "2-я группа".
ProductBaseRec KnownNorms() {
  // The group index counts from zero, so 1 selects the second group. The norm values in
  // kKnownReport depend on these arguments and must change with them.
  return ComputeDailyNorms("25", "70", kMaleIndex, 1, ',');
}

// The order of the groups is part of what is checked, and each group ends with its own blank line,
// including the last. The energy total has three spaces after its colon where the other totals
// have two.
const std::vector<std::string> kKnownReport = {
    "Отчет по пищевой ценности продуктов",
    "",
    "Продукты: Молоко коровье, Кефир",
    "",
    "Общая калорийность:   120 ккал",
    "Необходимо до нормы:  3000 ккал",
    "",
    "Всего воды:  176,5 грамм",
    "Необходимо до нормы:  2000 грамм",
    "",
    "Всего белка:  6,4 грамм",
    "Необходимо до нормы:  96 грамм",
    "",
    "Всего жира:  7,2 грамм",
    "Необходимо до нормы:  103 грамм",
    "",
    "Всего ПНЖК:  0,0312 грамм",
    "Необходимо до нормы:  4,5 грамм",
    "",
    "Всего холестерина:  20 мг",
    "Необходимо до нормы:  1 мг",
    "",
    "Всего крахмала:  0 грамм",
    "Необходимо до нормы:  425 грамм",
    "",
    "Всего усвояемых углеводов:  9,4 грамм",
    "Необходимо до нормы:  412 грамм",
    "",
    "Всего пищевые волокон:  0 грамм",
    "Необходимо до нормы:  25 грамм",
    "",
    "Всего органических кислот:  0,0938 грамм",
    "Необходимо до нормы:  2 грамм",
    "",
    "Всего натрия:  100 мг",
    "Необходимо до нормы:  5000 мг",
    "",
    "Всего кальция:  240 мг",
    "Необходимо до нормы:  3750 мг",
    "",
    "Всего калия:  292 мг",
    "Необходимо до нормы:  800 мг",
    "",
    "Всего марганца:  28 мг",
    "Необходимо до нормы:  7,5 мг",
    "",
    "Всего макроэлементов:  1234,5679 мг",
    "Необходимо до нормы:  1125 мг",
    "",
    "Всего железа:  0,2 мг",
    "Необходимо до нормы:  15 мг",
    "",
    "Всего ретинола:  44 мкг",
    "Необходимо до нормы:  2 мкг",
    "",
    "Всего B-каротина:  20 мкг",
    "Необходимо до нормы:  1000 мкг",
    "",
    "Всего ретинолового эквивалента:  123456,7891 мкг",
    "Необходимо до нормы:  1000 мкг",
    "",
    "Всего токоферолэквивалента:  0,18 мг",
    "Необходимо до нормы:  15 мг",
    "",
    "Всего тиамина:  0,08 мг",
    "Необходимо до нормы:  1,4 мг",
    "",
    "Всего рибофлавина:  0,3 мг",
    "Необходимо до нормы:  2 мг",
    "",
    "Всего ниацина:  0,2 мг",
    "Необходимо до нормы:  25 мг",
    "",
    "Всего ниацинового эквивалента:  1,6 мг",
    "Необходимо до нормы:  20 мг",
    "",
    "Всего аскорбиновой кислоты:  -2,5 мг",
    "Необходимо до нормы:  85 мг",
    "",
};

TEST(NutritionReportTest, KnownMealLineByLine) {
  // 4 opening lines plus 25 groups of 3 make 79. Checking the table first separates a slip in the
  // expected text from a fault in the writer.
  ASSERT_EQ(kKnownReport.size(), 79u);
  RecordingReportSink sink;
  WriteNutritionReport(KnownMeal(), KnownNorms(), ',', sink);

  EXPECT_EQ(sink.clears, 1);
  // A fatal assertion, because the loop below indexes sink.lines by the size of the expected
  // table.
  ASSERT_EQ(sink.lines.size(), kKnownReport.size());
  for (std::size_t i = 0; i < kKnownReport.size(); ++i) {
    EXPECT_EQ(sink.lines[i].text, kKnownReport[i]) << "line " << i + 1;
  }
  // The "B" of the beta-carotene line is the Latin letter.
  EXPECT_EQ(sink.lines[55].text.substr(0, 12), "Всего B");
}

TEST(NutritionReportTest, TitleIsBoldDarkRedAndTheRestRegularBlack) {
  RecordingReportSink sink;
  WriteNutritionReport(KnownMeal(), KnownNorms(), ',', sink);
  ASSERT_EQ(sink.lines.size(), 79u);
  EXPECT_EQ(sink.lines[0], (ReportLine{"Отчет по пищевой ценности продуктов", 12, 122, true}));
  for (std::size_t i = 1; i < sink.lines.size(); ++i) {
    EXPECT_EQ(sink.lines[i].pointSize, 12) << "line " << i + 1;
    EXPECT_EQ(sink.lines[i].colour, 0u) << "line " << i + 1;
    EXPECT_FALSE(sink.lines[i].bold) << "line " << i + 1;
  }
}

TEST(NutritionReportTest, WritingAgainReplacesTheReport) {
  RecordingReportSink sink;
  WriteNutritionReport(KnownMeal(), KnownNorms(), ',', sink);
  // A copy, since the second write changes the sink's own vector.
  const std::vector<ReportLine> first = sink.lines;
  WriteNutritionReport(KnownMeal(), KnownNorms(), ',', sink);
  EXPECT_EQ(sink.clears, 2);
  // Equality also rules out appending, which would leave 158 lines.
  EXPECT_EQ(sink.lines, first);
}

TEST(NutritionReportTest, NoProductAndNoPersonalNorms) {
  ProductBaseRec norms = KnownNorms();
  // Only these four are zeroed. The other norms keep their values, which is why water still asks
  // for 2000 below.
  norms.Energy = norms.Protein = norms.Fat = norms.DigestibleCarbs = 0;
  RecordingReportSink sink;
  WriteNutritionReport(ProductBaseRec{}, norms, '.', sink);
  ASSERT_EQ(sink.lines.size(), 79u);
  // With an empty name the label keeps its trailing space.
  EXPECT_EQ(sink.lines[2].text, "Продукты: ");
  EXPECT_EQ(sink.lines[4].text, "Общая калорийность:   0 ккал");
  EXPECT_EQ(sink.lines[5].text, "Необходимо до нормы:  0 ккал");
  EXPECT_EQ(sink.lines[7].text, "Всего воды:  0 грамм");
  EXPECT_EQ(sink.lines[8].text, "Необходимо до нормы:  2000 грамм");
  EXPECT_EQ(sink.lines[17].text, "Необходимо до нормы:  4.5 грамм");
}

TEST(ReportNumberTest, FourDecimalsHalvesToEven) {
  struct Case {
    const char* name;
    float value;
    char separator;
    std::string_view text;
  };
  // The expected texts are those of FloatToDecimal4 followed by FormatDecimal. 6.4f is slightly
  // above 6.4, but times 10000 it rounds to 64000 and prints as 6,4. Negative zero loses its sign
  // because the scaled integer has only one zero.
  const Case cases[] = {
      {"whole", 120, ',', "120"},
      {"whole with zeros", 5000, ',', "5000"},
      {"zero", 0, ',', "0"},
      {"negative zero", -0.0f, ',', "0"},
      {"the float nearest 6.4", 6.4f, ',', "6,4"},
      {"a full stop", 6.4f, '.', "6.4"},
      {"the float nearest 1.4", 1.4f, ',', "1,4"},
      {"a half, down to even", 0.03125f, ',', "0,0312"},
      {"a half, up to even", 0.09375f, ',', "0,0938"},
      {"a negative half", -0.03125f, ',', "-0,0312"},
      {"below half the least", 0.00004f, ',', "0"},
      // The stored float decides, not the decimal it was read from.
      {"1.50000007 ten-thousandths", 0.00015f, ',', "0,0002"},
      {"3.49999988 ten-thousandths", 0.00035f, ',', "0,0003"},
      {"rounded up at the fifth decimal", 1234.56789f, ',', "1234,5679"},
      {"the float nearest 123456.789", 123456.789f, ',', "123456,7891"},
      {"negative", -65.1f, ',', "-65,1"},
      {"2^24", 16777216, ',', "16777216"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReportNumber(c.value, c.separator), c.text);
  }
}

TEST(NutritionReportTest, ANumberOutOfRangeStopsAtItsLineKeepingTheLinesBefore) {
  struct Case {
    const char* name;
    bool inNorms;
    // A pointer to member lets each row name the one field to spoil, while inNorms picks the
    // record it is spoiled in.
    float ProductBaseRec::*field;
    float value;
    // Equal to the zero-based index of the failing line: 4 for the first total, 5 + 3 × 24 = 77
    // for the last norm.
    std::size_t linesKept;
  };
  // A value fails once its product with 10000 leaves the signed 64-bit range, about ±9.22 × 10^18.
  // 1e15 gives 10^19, so it is already too large.
  const Case cases[] = {
      {"the first total", false, &ProductBaseRec::Energy, 1e15f, 4},
      {"the first norm", true, &ProductBaseRec::Energy, -1e15f, 5},
      {"the second total", false, &ProductBaseRec::Water, 1e16f, 7},
      {"the last norm", true, &ProductBaseRec::AscorbicAcid, 1e30f, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh records for each case, so that just one field is out of range at a time.
    ProductBaseRec meal = KnownMeal();
    ProductBaseRec norms = KnownNorms();
    (c.inNorms ? norms : meal).*c.field = c.value;
    RecordingReportSink sink;
    // This stale line must be gone even though the write fails, so the sink has to be cleared
    // before the first number is converted.
    sink.lines.push_back({"previous report", 12, 0, false});
    EXPECT_THAT([&] { WriteNutritionReport(meal, norms, ',', sink); },
                ThrowsMessage<FloatingPointError>(StrEq("Invalid floating point operation")));
    ASSERT_EQ(sink.lines.size(), c.linesKept);
    for (std::size_t i = 0; i < c.linesKept; ++i) {
      EXPECT_EQ(sink.lines[i].text, kKnownReport[i]) << "line " << i + 1;
    }
  }
}

// The norm lines under the 2021 norms, a woman of 25 in "1-я группа": whole
// figures, decimals, ranges and lines without a norm; the other lines as
// with a record of norms.
TEST(NutritionReportTest, RangesAndLinesWithoutANorm) {
  const LineNorms norms =
      ComputeLineNorms("25", "60", kFemaleIndex, 0, {NormsSource::Mr2021, {}}, ',');
  // One entry per group, in report order, so entry k belongs at line index 5 + 3k.
  const std::vector<std::string> normLines = {
      "Необходимо до нормы:  1900 ккал",
      "Необходимо до нормы:  не установлена",
      "Необходимо до нормы:  67 грамм",
      "Необходимо до нормы:  63 грамм",
      "Необходимо до нормы:  от 12,6667 до 21,1111 грамм",
      "Необходимо до нормы:  не установлена",
      "Необходимо до нормы:  не установлена",
      "Необходимо до нормы:  266 грамм",
      "Необходимо до нормы:  от 20 до 25 грамм",
      "Необходимо до нормы:  не установлена",
      "Необходимо до нормы:  1300 мг",
      "Необходимо до нормы:  1000 мг",
      "Необходимо до нормы:  3500 мг",
      "Необходимо до нормы:  2 мг",
      "Необходимо до нормы:  1120 мг",
      "Необходимо до нормы:  18 мг",
      "Необходимо до нормы:  не установлена",
      "Необходимо до нормы:  5000 мкг",
      "Необходимо до нормы:  800 мкг",
      "Необходимо до нормы:  15 мг",
      "Необходимо до нормы:  1,5 мг",
      "Необходимо до нормы:  1,8 мг",
      "Необходимо до нормы:  не установлена",
      "Необходимо до нормы:  20 мг",
      "Необходимо до нормы:  100 мг",
  };
  RecordingReportSink sink;
  WriteNutritionReport(KnownMeal(), norms, ',', sink);
  // Supplies the expected text of the lines that do not depend on the norms, and the expected bold
  // flag of every line.
  RecordingReportSink byRecord;
  WriteNutritionReport(KnownMeal(), KnownNorms(), ',', byRecord);
  ASSERT_EQ(sink.lines.size(), kReportLineCount);
  for (std::size_t i = 0; i < kReportLineCount; ++i) {
    // The lower bound matters because i is unsigned: at i = 1 or 4 the subtraction would wrap to a
    // multiple of 3 and give a huge index into normLines.
    const bool normLine = i >= 5 && (i - 5) % 3 == 0;
    EXPECT_EQ(sink.lines[i].text, normLine ? normLines[(i - 5) / 3] : byRecord.lines[i].text)
        << "line " << i + 1;
    EXPECT_EQ(sink.lines[i].bold, byRecord.lines[i].bold) << "line " << i + 1;
  }

  // With a full stop; an own norm as any norm; an hourly activity's energy
  // as the program's tables write it.
  NormsChoice choice{NormsSource::Mr2021, {}};
  // The digit separator marks the four decimals of a scaled value: 702500 is 70.25. Entry 2 is
  // protein, the third group, so it shows at index 5 + 3 × 2 = 11.
  choice.own[2] = 70'2500;
  // Drops the lines and the clear count of the earlier write.
  sink = {};
  WriteNutritionReport({}, ComputeLineNorms("25", "70", kMaleIndex, 5, choice, '.'), '.', sink);
  EXPECT_EQ(sink.lines[5].text, "Необходимо до нормы:  65.1 ккал");
  EXPECT_EQ(sink.lines[11].text, "Необходимо до нормы:  70.25 грамм");
  // Index 17 is the fifth group, which had a range in the first half of this test and has no norm
  // for this choice.
  EXPECT_EQ(sink.lines[17].text, "Необходимо до нормы:  не установлена");
  EXPECT_EQ(sink.lines[29].text, "Необходимо до нормы:  от 20 до 25 грамм");
}

}  // namespace
}  // namespace vitogram
