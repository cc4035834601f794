/*
 * Checks the norms that ComputeDailyNorms works out from the texts of an age and a weight and the
 * indices of a sex and an activity. The record it returns has a fixed part, the same for everyone,
 * and four personal values: energy, protein, fat and digestible carbs. Activities 0 to 4 are
 * groups, which take all four from a table by sex and age band, while the later ones give only an
 * energy that follows from the weight. Tests of the whole record compare it with FixedNormsWith,
 * and the others look at the personal values through ExpectPersonal.
 */
#include "meal/norms.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "number/decimal.h"

namespace vitogram {
// Named, so that its helpers stand apart from the other files of the
// program when they are compiled as one.
namespace norms_test {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

constexpr char kComma = ',';
constexpr int kNoSex = -1;
constexpr int kMale = 0;
constexpr int kFemale = 1;
constexpr int kNoActivity = -1;
constexpr int kGroup1 = 0;
constexpr int kGroup2 = 1;
constexpr int kGroup3 = 2;
constexpr int kGroup4 = 3;
constexpr int kGroup5 = 4;
constexpr int kSleep = 5;  // "Сон"

// The four values that depend on the person.
struct Personal {
  float energy;
  float protein;
  float fat;
  float carbs;
};

// Compares floats exactly, so an expected value must be the very float the computation stores. The
// context names the failing case of a table.
void ExpectPersonal(const ProductBaseRec& norms, Personal expected, const std::string& context) {
  EXPECT_EQ(norms.Energy, expected.energy) << context;
  EXPECT_EQ(norms.Protein, expected.protein) << context;
  EXPECT_EQ(norms.Fat, expected.fat) << context;
  EXPECT_EQ(norms.DigestibleCarbs, expected.carbs) << context;
}

// The norms every computation sets, with the four personal values given.
ProductBaseRec FixedNormsWith(Personal personal) {
  ProductBaseRec norms;
  norms.Water = 2000;
  norms.Pufa = 4.5f;
  norms.Cholesterol = 1;
  norms.Starch = 425;
  norms.Fibre = 25;
  norms.OrganicAcids = 2;
  norms.Sodium = 5000;
  norms.Calcium = 3750;
  norms.Potassium = 800;
  norms.Manganese = 7.5f;
  norms.Macroelements = 1125;
  norms.Iron = 15;
  norms.Retinol = 2;
  norms.BetaCarotene = 1000;
  norms.RetinolEquivalent = 1000;
  norms.TocopherolEquivalent = 15;
  norms.Thiamine = 1.4f;
  norms.Riboflavin = 2;
  norms.Niacin = 25;
  norms.NiacinEquivalent = 20;
  norms.AscorbicAcid = 85;
  norms.Energy = personal.energy;
  norms.Protein = personal.protein;
  norms.Fat = personal.fat;
  norms.DigestibleCarbs = personal.carbs;
  return norms;
}

TEST(DailyNormsTest, WholeRecordForAGroupAndForAnActivity) {
  EXPECT_EQ(ComputeDailyNorms("25", "70", kMale, kGroup1, kComma),
            FixedNormsWith({2800, 91, 103, 378}));
  // 0,93 kcal per kg for an hour of "Сон", times 70 kg, is 65,1. The other personal values stay 0
  // for an activity.
  EXPECT_EQ(ComputeDailyNorms("25", "70", kMale, kSleep, kComma), FixedNormsWith({65.1f, 0, 0, 0}));
  // Without a sex no cell can be picked, but the fixed norms are still filled in.
  EXPECT_EQ(ComputeDailyNorms("30", "70", kNoSex, kGroup3, kComma), FixedNormsWith({0, 0, 0, 0}));
  EXPECT_EQ(ComputeDailyNorms("25", "70", kFemale, kNoActivity, kComma),
            FixedNormsWith({0, 0, 0, 0}));
}

TEST(DailyNormsTest, GroupCellsBySexBandAndGroup) {
  struct Case {
    int sex;
    std::string_view age;
    int group;
    Personal expected;
  };
  const Case cases[] = {
      {kMale, "25", kGroup2, {3000, 96, 103, 412}},
      {kMale, "25", kGroup3, {3200, 117, 440, 378}},
      {kMale, "25", kGroup5, {4300, 118, 158, 602}},
      {kMale, "35", kGroup3, {3100, 93, 114, 426}},
      {kMale, "35", kGroup4, {3600, 99, 132, 426}},
      {kMale, "60", kGroup2, {2750, 82, 101, 378}},
      {kFemale, "25", kGroup3, {2700, 117, 440, 378}},
      {kFemale, "25", kGroup4, {3150, 81, 99, 371}},
      {kFemale, "25", kGroup5, {4300, 87, 116, 441}},
      {kFemale, "35", kGroup1, {2300, 75, 84, 310}},
      {kFemale, "35", kGroup5, {4100, 113, 150, 574}},
      {kFemale, "40", kGroup4, {2900, 70, 106, 344}},
      {kFemale, "40", kGroup5, {3900, 107, 143, 546}},
      // The weight is read but plays no part in a group's norms.
      {kFemale, "50", kGroup3, {2500, 75, 92, 406}},
  };
  // The weight of -3 is a readable number, so it is accepted, and it must not show in any figure.
  for (const Case& c : cases) {
    ExpectPersonal(ComputeDailyNorms(c.age, "-3", c.sex, c.group, kComma), c.expected,
                   "sex " + std::to_string(c.sex) + " age " + std::string(c.age) + " group " +
                       std::to_string(c.group));
  }
}

// The bands of these tables are 18 to 29, 30 to 39 and from 40 on, both bounds included. The ages
// between them, such as 29,5, belong to no band and give zeros.
TEST(DailyNormsTest, AgeBandsIncludeTheirBoundsOnTheFourDecimalAge) {
  const Personal band18to29 = {2800, 91, 103, 378};
  const Personal band30to39 = {2700, 88, 99, 365};
  const Personal band40on = {2550, 83, 93, 344};
  const Personal none = {0, 0, 0, 0};
  struct Case {
    std::string_view age;
    Personal expected;
  };
  // The last cases hang on rounding before the band is looked up. A fifth decimal of exactly 5
  // goes to the even neighbour here: 17,99995 goes up to 18,0000, but 39,00005 goes down to
  // 39,0000 and so stays in its band.
  const Case cases[] = {
      {"17,9999", none},
      {"18", band18to29},
      {"29", band18to29},
      {"29,0001", none},
      {"29,5", none},
      {"30", band30to39},
      {"39", band30to39},
      {"39,5", none},
      {"39,9999", none},
      {"40", band40on},
      {"95", band40on},
      {"1E3", band40on},
      {"0", none},
      {"-25", none},
      {"+1,8e1", band18to29},
      // Read to four decimals first: 29,00004 is 29 and 17,99995 rounds to 18.
      {"29,00004", band18to29},
      {"17,99995", band18to29},
      {"39,00005", band30to39},
  };
  for (const Case& c : cases) {
    ExpectPersonal(ComputeDailyNorms(c.age, "70", kMale, kGroup1, kComma), c.expected,
                   std::string(c.age));
  }
}

TEST(DailyNormsTest, ActivityEnergyIsOneHourAtTheWeight) {
  struct Case {
    int activity;
    std::string_view weight;
    float energy;
  };
  // Each energy is a coefficient times the weight: 571,2 at 80 kg is 7,14 per kg, and 105 at 70 kg
  // is 1,5. The sign of the weight carries through, so -70 gives -65,1.
  const Case cases[] = {
      {kSleep, "70", 65.1f}, {kSleep, "-70", -65.1f},
      {kSleep, "0", 0},      {8, "70", 105},  // "Чтение вслух"
      {9, "70", 105},         // "Стояние во дворе", the same coefficient
      {12, "80", 571.2f},     // "Ходьба в помещении 100 м/мин"
      {13, "80", 571.2f},     // "Ходьба на лыжах (по ровному месту)"
      {14, "80", 571.2f},     // "Ходьба 8 км/ч"
      {19, "70", 2721.18f},   // "Бег скоростной на 100 м"
      {20, "70", 189},        // "Бег 200 м/мин", far below sprinting
      {24, "70", 18.312f},    // "Бой с тенью"
      {29, "65,5", 9.9822f},  // "Езда на велосипеде 15 км/ч"
      {33, "70", 12.6f},      // "Плавание со скоростью 70 м/мин"
      {34, "70", 108.36f},    // "Фехтование", the last item
  };
  for (const Case& c : cases) {
    // Sex and age make no difference to an activity, but the age is read.
    for (const int sex : {kNoSex, kMale, kFemale}) {
      // The ages 10 and 29,5 lie in no band and would give zeros for a group, so they show that an
      // activity does not look at the bands.
      for (const std::string_view age : {"25", "10", "29,5"}) {
        ExpectPersonal(
            ComputeDailyNorms(age, c.weight, sex, c.activity, kComma), {c.energy, 0, 0, 0},
            "activity " + std::to_string(c.activity) + " weight " + std::string(c.weight) +
                " sex " + std::to_string(sex) + " age " + std::string(age));
      }
    }
  }
}

TEST(DailyNormsTest, SelectorsOutsideTheTablesGiveNoPersonalNorms) {
  struct Case {
    int sex;
    int activity;
  };
  // 35 is one past the last activity and 2 is one past the last sex. Age 30 is inside a band, so
  // the zeros can only come from the selectors.
  const Case cases[] = {
      {kNoSex, kGroup1},     {kNoSex, kGroup5}, {kMale, kNoActivity}, {kFemale, kNoActivity},
      {kNoSex, kNoActivity}, {kMale, 35},       {2, kGroup1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComputeDailyNorms("30", "70", c.sex, c.activity, kComma),
              FixedNormsWith({0, 0, 0, 0}))
        << "sex " << c.sex << " activity " << c.activity;
  }
}

// Both texts are parsed before the selectors are looked at, so a bad weight throws even when no
// activity is picked and the weight would not be used. Empty and blank texts are refused too,
// unlike in ReadOwnNorm, where they mean no value.
TEST(DailyNormsTest, BothTextsAreReadAgeFirstWhateverTheActivity) {
  struct Case {
    const char* name;
    std::string_view age;
    std::string_view weight;
    int activity;
    std::string_view message;
  };
  const Case cases[] = {
      {"a bad age", "двадцать", "70", kGroup1, "'двадцать' is not a valid floating point value"},
      {"a bad weight", "25", "семьдесят", kGroup1,
       "'семьдесят' is not a valid floating point value"},
      {"both bad: the age first", "x", "y", kSleep, "'x' is not a valid floating point value"},
      {"a blank age, with an activity", " ", "70", kSleep,
       "' ' is not a valid floating point value"},
      {"a bad weight, with no activity", "25", "70.5", kNoActivity,
       "'70.5' is not a valid floating point value"},
      {"no age", "", "70", kGroup2, "'' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The call sits in a lambda so that the matcher can run it and compare the whole message,
    // which also shows which text was read first.
    EXPECT_THAT([&] { ComputeDailyNorms(c.age, c.weight, kMale, c.activity, kComma); },
                ThrowsMessage<ConversionError>(StrEq(c.message)));
  }
}

TEST(DailyNormsTest, FullStopSeparator) {
  // 0,93 times 70,5 is 65,565. The age of 29.5, in no band, does not matter for an activity.
  ExpectPersonal(ComputeDailyNorms("29.5", "70.5", kMale, kSleep, '.'), {65.565f, 0, 0, 0}, "");
  ExpectPersonal(ComputeDailyNorms("18.0", "1", kFemale, kGroup1, '.'), {2400, 78, 88, 324}, "");
}

}  // namespace
}  // namespace norms_test
}  // namespace vitogram
