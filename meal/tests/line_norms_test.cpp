// The norms of the report's lines by the user's choice: the program's
// tables, the 2021 norms, and own norms over either.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "meal/norms.h"
#include "meal/report.h"
#include "number/decimal.h"
#include "testing/line_norms.h"

namespace vitogram {
namespace line_norms_test {
namespace {

using ::testing::Each;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

constexpr char kComma = ',';
// The list indices start at 0, so -1 stands for nothing picked.
constexpr int kNoSex = -1;
constexpr int kMale = 0;
constexpr int kFemale = 1;
constexpr int kNoActivity = -1;
// Groups and activities share one index: 0 to 4 are the groups, so "5-я группа" is 4, and the
// activities start at 5.
constexpr int kGroup5 = 4;
constexpr int kSleep = 5;  // "Сон"

// Positions of the report's lines in a LineNorms. They must follow the order of the report's
// blocks, which the full list in WholeLinesOfTwoPeople spells out.
constexpr std::size_t kEnergy = 0;
constexpr std::size_t kWater = 1;
constexpr std::size_t kProtein = 2;
constexpr std::size_t kFat = 3;
constexpr std::size_t kPufa = 4;
constexpr std::size_t kCarbs = 7;
constexpr std::size_t kFibre = 8;
constexpr std::size_t kCalcium = 11;
constexpr std::size_t kIron = 15;
constexpr std::size_t kRetinolEquivalent = 18;

// Holds no own norms, so what the tests see comes from the 2021 tables alone.
const NormsChoice kMr2021{NormsSource::Mr2021, {}};

// Norms are kept as integers with four decimals: Whole(67) is the same as ExactNorm(67'0000).
constexpr Norm Whole(std::int64_t value) {
  return ExactNorm(value * kDecimal4Scale);
}

// The weight has a default because only the hourly energy of an activity depends on it. It must
// still be a readable number, since the text is parsed in every case.
LineNorms Mr2021(std::string_view age, int sex, int activity, std::string_view weight = "70") {
  return ComputeLineNorms(age, weight, sex, activity, kMr2021, kComma);
}

// Tables 9 and 14 cell by cell, each at the first and the last age of its
// band (the bands leave no gap: 29,9999 is still 18 to 29); the one column
// from 65 for every group picked, "5-я группа" included.
TEST(Mr2021NormsTest, EnergyAndNutrientsOfEveryCell) {
  struct Cell {
    int sex;
    int group;  // 1 to 4, 0 for the column from 65
    std::string_view first;
    std::string_view last;
    // Whole kcal and grams. They are scaled by Whole only when compared.
    std::int64_t energy, protein, fat, carbs;
  };
  const Cell cells[] = {
      {kMale, 1, "18", "29,9999", 2400, 84, 80, 336},
      {kMale, 1, "30", "44,9999", 2300, 81, 77, 322},
      {kMale, 1, "45", "64,9999", 2150, 75, 72, 301},
      {kMale, 2, "18", "29,9999", 2750, 89, 92, 392},
      {kMale, 2, "30", "44,9999", 2650, 86, 88, 378},
      {kMale, 2, "45", "64,9999", 2450, 80, 82, 349},
      {kMale, 3, "18", "29,9999", 3250, 102, 108, 467},
      {kMale, 3, "30", "44,9999", 3150, 98, 105, 453},
      {kMale, 3, "45", "64,9999", 2900, 91, 97, 417},
      {kMale, 4, "18", "29,9999", 3800, 114, 127, 551},
      {kMale, 4, "30", "44,9999", 3650, 110, 122, 529},
      {kMale, 4, "45", "64,9999", 3400, 102, 113, 493},
      {kMale, 0, "65", "74,9999", 2400, 84, 80, 336},
      {kMale, 0, "75", "120", 2300, 81, 77, 322},
      {kFemale, 1, "18", "29,9999", 1900, 67, 63, 266},
      {kFemale, 1, "30", "44,9999", 1800, 63, 60, 252},
      {kFemale, 1, "45", "64,9999", 1700, 60, 57, 238},
      {kFemale, 2, "18", "29,9999", 2200, 72, 73, 314},
      {kFemale, 2, "30", "44,9999", 2100, 68, 70, 299},
      {kFemale, 2, "45", "64,9999", 1950, 63, 65, 278},
      {kFemale, 3, "18", "29,9999", 2600, 81, 87, 374},
      {kFemale, 3, "30", "44,9999", 2500, 78, 83, 359},
      {kFemale, 3, "45", "64,9999", 2300, 72, 77, 331},
      {kFemale, 4, "18", "29,9999", 3000, 90, 100, 435},
      {kFemale, 4, "30", "44,9999", 2850, 86, 95, 413},
      {kFemale, 4, "45", "64,9999", 2700, 81, 90, 392},
      {kFemale, 0, "65", "74,9999", 1900, 67, 63, 266},
      {kFemale, 0, "75", "120", 1800, 63, 60, 252},
  };
  for (const Cell& cell : cells) {
    // Turns the group's number into its index, so group 3 becomes activity 2. For the column from
    // 65 this gives -1, which the next line replaces.
    std::vector<int> activities = {cell.group - 1};
    // From 65 the group no longer matters, so all five indices must give the same figures. Below
    // 65, "5-я группа" has no cell and is tested in WhereALineHasNoNormItSaysWhy.
    if (cell.group == 0) activities = {0, 1, 2, 3, kGroup5};
    for (const int activity : activities) {
      for (const std::string_view age : {cell.first, cell.last}) {
        SCOPED_TRACE("sex " + std::to_string(cell.sex) + " age " + std::string(age) + " activity " +
                     std::to_string(activity));
        const LineNorms norms = Mr2021(age, cell.sex, activity);
        EXPECT_EQ(norms[kEnergy], Whole(cell.energy));
        EXPECT_EQ(norms[kProtein], Whole(cell.protein));
        EXPECT_EQ(norms[kFat], Whole(cell.fat));
        EXPECT_EQ(norms[kCarbs], Whole(cell.carbs));
        // Fibre is the same range in every cell, so it is not a column of the table above.
        EXPECT_EQ(norms[kFibre], RangeNorm(20'0000, 25'0000));
      }
    }
  }
}

// 6 % and 10 % of the energy at 9 kcal a gram, each rounded to four
// decimals, up or down as the fifth falls.
TEST(Mr2021NormsTest, PolyunsaturatedFatRangesExactlyFromTheEnergy) {
  struct Case {
    int sex;
    std::string_view age;
    int activity;
    Decimal4 from, to;
  };
  // The energy comes from the cell that sex, age and activity pick. For 2450 kcal, 6 % is 147
  // kcal, and 147 / 9 = 16,33333… goes down to 16,3333. For 1950 kcal, 117 / 9 is exactly 13,
  // while 195 / 9 = 21,66666… goes up to 21,6667.
  const Case cases[] = {
      {kFemale, "25", 0, 12'6667, 21'1111},        // 1900 kcal: 12,66666… and 21,11111…
      {kMale, "25", 0, 16'0000, 26'6667},          // 2400 kcal
      {kMale, "50", 1, 16'3333, 27'2222},          // 2450 kcal
      {kFemale, "50", 1, 13'0000, 21'6667},        // 1950 kcal
      {kFemale, "80", kGroup5, 12'0000, 20'0000},  // 1800 kcal, the column from 75
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mr2021(c.age, c.sex, c.activity)[kPufa], RangeNorm(c.from, c.to))
        << "sex " << c.sex << " age " << c.age;
  }
}

// Every line for a woman of 25 in "1-я группа" and a man of 70 (any group).
TEST(Mr2021NormsTest, WholeLinesOfTwoPeople) {
  // The general reason for a line the 2021 norms do not cover. Water, retinol and niacin have
  // reasons of their own, so they are written out in the list.
  const Norm noNorm = UnsetNorm(kNotInMr2021Why);
  // One entry for each line in report order. An entry added or dropped here would shift those
  // after it away from the index constants, such as iron (18) at 15.
  const LineNorms woman = {{
      Whole(1900),
      UnsetNorm(kWaterWhy),
      Whole(67),
      Whole(63),
      RangeNorm(12'6667, 21'1111),
      noNorm,
      noNorm,
      Whole(266),
      RangeNorm(20'0000, 25'0000),
      noNorm,
      Whole(1300),
      Whole(1000),
      Whole(3500),
      Whole(2),
      Whole(1120),
      Whole(18),
      UnsetNorm(kRetinolWhy),
      Whole(5000),
      Whole(800),
      Whole(15),
      ExactNorm(1'5000),
      ExactNorm(1'8000),
      UnsetNorm(kNiacinWhy),
      Whole(20),
      Whole(100),
  }};
  EXPECT_EQ(Mr2021("25", kFemale, 0), woman);

  // Starts from the woman's lines, so each line not overwritten below is also checked to be equal
  // for both people. At 70 the energy is from the column for 65 to 74, 2400 kcal, and the fat
  // range follows from it: 144 / 9 = 16 and 240 / 9 = 26,6667.
  LineNorms man = woman;
  man[kEnergy] = Whole(2400);
  man[kProtein] = Whole(84);
  man[kFat] = Whole(80);
  man[kCarbs] = Whole(336);
  man[kPufa] = RangeNorm(16'0000, 26'6667);
  man[kCalcium] = Whole(1200);
  man[kIron] = Whole(10);
  man[kRetinolEquivalent] = Whole(900);
  EXPECT_EQ(Mr2021("70", kMale, kGroup5), man);
}

// The lines lose their norms for different reasons. Energy, protein, fat, carbs and
// polyunsaturated fat need both a sex and a group, iron and retinol equivalent need only the sex,
// and calcium needs neither but rises from 1000 to 1200 at 65. A missing sex is the reason given
// even at 70 with "5-я группа" picked.
TEST(Mr2021NormsTest, WhereALineHasNoNormItSaysWhy) {
  struct Case {
    const char* name;
    std::string_view age;
    int sex;
    int activity;
    std::vector<std::pair<std::size_t, Norm>> expected;
  };
  // These lines lose their norm together: four are read from the cell, and the polyunsaturated fat
  // is worked out from the cell's energy.
  const std::vector<std::size_t> fourAndPufa = {kEnergy, kProtein, kFat, kCarbs, kPufa};
  // Takes `more` by value, so that it can append the five lines sharing one reason and return the
  // result. The order of the pairs does not matter, as each carries its block index.
  const auto all = [&fourAndPufa](Norm norm, std::vector<std::pair<std::size_t, Norm>> more) {
    for (const std::size_t block : fourAndPufa) more.emplace_back(block, norm);
    return more;
  };
  // An activity gives energy for one hour only, so the other lines of the cell have no daily
  // figure to show and say so.
  const Norm hourly = UnsetNorm(kHourlyActivityWhy);
  // The hourly energy is 0,93 kcal per kg for "Сон", so the default 70 kg gives 65,1. It is
  // expected through StoredNorm because it comes from the float field of the program's own tables,
  // not from a whole figure of the 2021 norms.
  const Case cases[] = {
      {"5-я группа under 65", "64,9999", kMale, kGroup5,
       all(UnsetNorm(kFifthGroupWhy), {{kIron, Whole(10)}, {kCalcium, Whole(1000)}})},
      {"no sex", "30", kNoSex, 1,
       all(UnsetNorm(kNoSexWhy), {{kIron, UnsetNorm(kNoSexWhy)},
                                  {kRetinolEquivalent, UnsetNorm(kNoSexWhy)},
                                  {kCalcium, Whole(1000)},
                                  {kFibre, RangeNorm(20'0000, 25'0000)}})},
      {"no sex from 65", "70", kNoSex, kGroup5,
       all(UnsetNorm(kNoSexWhy), {{kCalcium, Whole(1200)}})},
      {"no activity", "25", kFemale, kNoActivity,
       all(UnsetNorm(kNoActivityWhy), {{kIron, Whole(18)}})},
      {"an activity outside the list", "25", kFemale, 35, all(UnsetNorm(kNoActivityWhy), {})},
      {"an activity: its hourly energy as the program's tables give it",
       "25",
       kMale,
       kSleep,
       {{kEnergy, StoredNorm(65.1f)},
        {kProtein, hourly},
        {kFat, hourly},
        {kCarbs, hourly},
        {kPufa, hourly},
        {kIron, Whole(10)}}},
      {"an activity from 65",
       "65",
       kFemale,
       kSleep,
       {{kEnergy, StoredNorm(65.1f)}, {kPufa, hourly}, {kCalcium, Whole(1200)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LineNorms norms = Mr2021(c.age, c.sex, c.activity);
    // Only the listed blocks are compared, so a case says nothing about the lines it leaves out.
    for (const auto& [block, norm] : c.expected) EXPECT_EQ(norms[block], norm) << "block " << block;
  }
}

// The age is decided before the activity: even "Сон", which gives an adult an hourly energy,
// leaves every line unset here, and so does a missing activity. Zero and negative ages are
// readable numbers, so they count as under eighteen and are not refused.
TEST(Mr2021NormsTest, UnderEighteenNoLineHasANorm) {
  for (const std::string_view age : {"17,9999", "10", "0", "-25"}) {
    for (const int activity : {0, kSleep, kNoActivity}) {
      EXPECT_THAT(Mr2021(age, kFemale, activity), Each(UnsetNorm(kUnderAgeWhy)))
          << "age " << age << " activity " << activity;
    }
  }
}

TEST(Mr2021NormsTest, BothTextsAreReadAsForThePress) {
  struct Case {
    std::string_view age;
    std::string_view weight;
    std::string_view message;
  };
  // When both texts are bad, the age is named, because it is read first. With a comma as
  // separator, "70.5" is refused even though group 1 has no use for the weight.
  const Case cases[] = {
      {"двадцать", "70", "'двадцать' is not a valid floating point value"},
      {"x", "y", "'x' is not a valid floating point value"},
      {"25", "70.5", "'70.5' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    EXPECT_THAT([&] { ComputeLineNorms(c.age, c.weight, kMale, 0, kMr2021, kComma); },
                ThrowsMessage<ConversionError>(StrEq(c.message)));
  }
}

// A default choice means the program's tables with no own norms. The expected side is worked out
// by ComputeDailyNorms, whose figures norms_test.cpp checks, so this test holds only the
// conversion from record to lines. The inputs include a negative and a huge weight, to show that
// such energies pass through unchanged.
TEST(LineNormsTest, TheProgramsTablesAreTheRecordAsItWasWritten) {
  struct Case {
    std::string_view age;
    std::string_view weight;
    int sex;
    int activity;
  };
  const Case cases[] = {
      {"25", "70", kMale, 1},    {"29,5", "70", kFemale, 0},        {"25", "-70", kNoSex, kSleep},
      {"10", "1E14", kMale, 19}, {"40", "0", kFemale, kNoActivity},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComputeLineNorms(c.age, c.weight, c.sex, c.activity, {}, kComma),
              NormsOfRecord(ComputeDailyNorms(c.age, c.weight, c.sex, c.activity, kComma)))
        << c.age << " " << c.weight;
  }
}

// An own norm wins wherever it is given, including on lines that would otherwise be unset, and
// must leave the other lines as they were.
TEST(LineNormsTest, OwnNormsReplaceTheirLinesUnderEitherSource) {
  NormsChoice choice;
  choice.own[kEnergy] = 2000'0000;
  choice.own[kWater] = 1500'5000;    // no norm in the 2021 tables
  choice.own[kFibre] = 30'0000;      // a range there
  // This is 123456,7890. The nearest float is 123456,7890625, which would come back as
  // 123456,7891, so an own norm has to stay a decimal all the way.
  choice.own[kIron] = 12'3456'7890;  // more than a float holds exactly
  for (const NormsSource source : {NormsSource::ProgramTables, NormsSource::Mr2021}) {
    choice.source = source;
    const NormsChoice without{source, {}};
    // Three situations for each source: an adult in a group, a child of ten with no sex and an
    // hourly activity, and no personal data at all. Under the 2021 norms the child has no norms of
    // its own, so there the own ones fill unset lines.
    const std::vector<std::pair<LineNorms, LineNorms>> withAndWithout = {
        {ComputeLineNorms("25", "70", kFemale, 0, choice, kComma),
         ComputeLineNorms("25", "70", kFemale, 0, without, kComma)},
        {ComputeLineNorms("10", "70", kNoSex, kSleep, choice, kComma),
         ComputeLineNorms("10", "70", kNoSex, kSleep, without, kComma)},
        {LineNormsWithoutPersonalData(choice), LineNormsWithoutPersonalData(without)},
    };
    for (const auto& [norms, plain] : withAndWithout) {
      for (std::size_t block = 0; block < kReportBlockCount; ++block) {
        // The plain result is the reference for lines without an own norm, so a change that spills
        // over to a neighbouring line fails here.
        EXPECT_EQ(norms[block], choice.own[block] ? ExactNorm(*choice.own[block]) : plain[block])
            << "source " << static_cast<int>(source) << " block " << block;
      }
    }
  }
}

TEST(LineNormsTest, WithoutPersonalDataOnlyTheNormsThatNeedNone) {
  // For the program's tables, having no personal data equals a readable age and weight of zero
  // with nothing selected: the fixed norms stay and the four personal values are 0.
  EXPECT_EQ(LineNormsWithoutPersonalData({}),
            NormsOfRecord(ComputeDailyNorms("0", "0", kNoSex, kNoActivity, kComma)));
  // Any adult under 65 would do as the start, since the lines that depend on sex or activity are
  // overwritten next. What remains includes calcium at 1000, the figure for those under 65.
  LineNorms expected = Mr2021("25", kFemale, 0);
  for (const std::size_t block :
       {kEnergy, kProtein, kFat, kCarbs, kPufa, kIron, kRetinolEquivalent}) {
    expected[block] = UnsetNorm(kNoPersonalDataWhy);
  }
  EXPECT_EQ(LineNormsWithoutPersonalData(kMr2021), expected);
}

TEST(OwnNormTest, ReadLikeAnAmountAboveZeroOrRefusedNamingLineAndText) {
  struct Case {
    std::string text;
    char separator;
    std::optional<Decimal4> norm;  // nothing: refused with `message`
    std::string message;
  };
  // With the "x" in front the text has 151 characters. The message keeps the first 100, the "x"
  // and 99 nines, and puts an ellipsis for the rest.
  const std::string longText(150, '9');
  // Blank text is no error: it means that no own norm is set. The sign is judged after rounding to
  // four decimals, so 0,00004 becomes 0 and is refused like "0".
  const Case cases[] = {
      {"", kComma, std::nullopt, ""},
      {"   ", kComma, std::nullopt, ""},
      {"2000", kComma, 2000'0000, ""},
      {" 1,5 ", kComma, 1'5000, ""},
      {"1.5", '.', 1'5000, ""},
      {"0,00004", kComma, {}, "Своя норма «Белок»: «0,00004» — норма должна быть больше нуля."},
      {"0", kComma, {}, "Своя норма «Белок»: «0» — норма должна быть больше нуля."},
      {"-3", kComma, {}, "Своя норма «Белок»: «-3» — норма должна быть больше нуля."},
      {"1.5", kComma, {}, "Своя норма «Белок»: «1.5» — не число."},
      {"много", kComma, {}, "Своя норма «Белок»: «много» — не число."},
      {"1e30", kComma, {}, "Своя норма «Белок»: «1e30» — не число."},
      {"x" + longText,
       kComma,
       {},
       "Своя норма «Белок»: «x" + longText.substr(0, 99) + "…» — не число."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // An empty message marks a text that must be accepted. That includes blank ones, whose
    // expected result is no value.
    if (c.message.empty()) {
      EXPECT_EQ(ReadOwnNorm(c.text, "Белок", c.separator), c.norm);
    } else {
      EXPECT_THAT([&] { ReadOwnNorm(c.text, "Белок", c.separator); },
                  ThrowsMessage<OwnNormError>(StrEq(c.message)));
    }
  }
}

TEST(NormsSettingsTest, TheChoiceComesBackAndOtherKeysStay) {
  NormsChoice choice{NormsSource::Mr2021, {}};
  choice.own[kEnergy] = 2100'5000;
  choice.own[kRetinolEquivalent] = 1;
  // The fat norm is left from an earlier choice. Storing a choice without one must remove it, or
  // it would come back at the next read, while the export folder is not the norms' key and must
  // survive.
  SettingsValues settings = {{"norms.own.fat", "80"}, {"export.folder", "/home/u"}};
  StoreNormsChoice(choice, settings);
  // Values are written with a full stop and no trailing zeros, whatever separator the user types:
  // 2100'5000 becomes "2100.5", and the smallest step, 1, becomes "0.0001".
  EXPECT_EQ(settings, (SettingsValues{{"export.folder", "/home/u"},
                                      {"norms.own.energy", "2100.5"},
                                      {"norms.own.retinol_equivalent", "0.0001"},
                                      {"norms.source", "mr2021"}}));
  EXPECT_EQ(ReadNormsChoice(settings), choice);
  // Storing the default choice clears the own norms but still writes the source.
  StoreNormsChoice({}, settings);
  EXPECT_EQ(settings, (SettingsValues{{"export.folder", "/home/u"}, {"norms.source", "tables"}}));
  EXPECT_EQ(ReadNormsChoice(settings), NormsChoice{});
}

// Each setting is judged alone, so one bad value does not cost the good ones. The unknown source
// falls back to the program's tables, "2000,5" fails because settings use a full stop, and zero, a
// negative norm and an unknown name are passed over.
TEST(NormsSettingsTest, WhatCannotBeReadIsLeftOut) {
  const SettingsValues settings = {{"norms.source", "mr2030"},     {"norms.own.energy", "2000,5"},
                                   {"norms.own.fat", "0"},         {"norms.own.water", "-1"},
                                   {"norms.own.protein", "75.25"}, {"norms.own.unknown", "1"}};
  NormsChoice expected;
  expected.own[kProtein] = 75'2500;
  EXPECT_EQ(ReadNormsChoice(settings), expected);
}

}  // namespace
}  // namespace line_norms_test
}  // namespace vitogram
