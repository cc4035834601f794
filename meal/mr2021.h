#pragma once

// The adult norms of МР 2.3.1.0253-21 (2021), the current Russian norms of
// physiological needs, as the document's tables give them: energy, protein,
// fat, carbohydrates and fibre by sex, activity group and age band (tables 9
// and 14), and the vitamins and minerals the report shows (tables 11 to 13 and
// 16 to 18). The children's tables are not included. How they become the
// report's lines is norms.cpp's business.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/product.h"
#include "meal/norms.h"
#include "number/decimal.h"

namespace vitogram {

inline constexpr std::string_view kMr2021Name = "МР 2.3.1.0253-21";

// The group of the one column for people of 65 and over (КФА 1,7), which
// the document gives instead of the four activity groups.
inline constexpr int kMr2021Over65Group = 0;
inline constexpr int kMr2021GroupCount = 4;
inline constexpr int kMr2021AdultAge = 18;
inline constexpr int kMr2021Over65Age = 65;

// One cell of tables 9 (men) and 14 (women). The age band runs from ageFrom
// to ageTo in whole years as the tables write them, so 29 means "under 30":
// the bands leave no gap. ageTo 0 means no upper bound.
struct Mr2021Cell {
  int sex;                 // kMaleIndex or kFemaleIndex
  int group;               // the document's group 1 to 4, or kMr2021Over65Group
  Decimal4 kfa;            // the coefficient of physical activity of the column
  int ageFrom;             // years
  int ageTo;               // years, or 0
  Decimal4 energy;         // kcal
  Decimal4 protein;        // g
  Decimal4 animalProtein;  // g, of the protein
  Decimal4 fat;            // g
  Decimal4 carbs;          // g
  Decimal4 fibreFrom;      // g
  Decimal4 fibreTo;        // g
};

// clang-format off
inline constexpr std::array<Mr2021Cell, 28> kMr2021Cells = {{
    {kMaleIndex, 1, 1'4000, 18, 29, 2400'0000, 84'0000, 42'0000, 80'0000, 336'0000, 20'0000, 25'0000},
    {kMaleIndex, 1, 1'4000, 30, 44, 2300'0000, 81'0000, 41'0000, 77'0000, 322'0000, 20'0000, 25'0000},
    {kMaleIndex, 1, 1'4000, 45, 64, 2150'0000, 75'0000, 38'0000, 72'0000, 301'0000, 20'0000, 25'0000},
    {kMaleIndex, 2, 1'6000, 18, 29, 2750'0000, 89'0000, 45'0000, 92'0000, 392'0000, 20'0000, 25'0000},
    {kMaleIndex, 2, 1'6000, 30, 44, 2650'0000, 86'0000, 43'0000, 88'0000, 378'0000, 20'0000, 25'0000},
    {kMaleIndex, 2, 1'6000, 45, 64, 2450'0000, 80'0000, 40'0000, 82'0000, 349'0000, 20'0000, 25'0000},
    {kMaleIndex, 3, 1'9000, 18, 29, 3250'0000, 102'0000, 51'0000, 108'0000, 467'0000, 20'0000, 25'0000},
    {kMaleIndex, 3, 1'9000, 30, 44, 3150'0000, 98'0000, 49'0000, 105'0000, 453'0000, 20'0000, 25'0000},
    {kMaleIndex, 3, 1'9000, 45, 64, 2900'0000, 91'0000, 46'0000, 97'0000, 417'0000, 20'0000, 25'0000},
    {kMaleIndex, 4, 2'2000, 18, 29, 3800'0000, 114'0000, 57'0000, 127'0000, 551'0000, 20'0000, 25'0000},
    {kMaleIndex, 4, 2'2000, 30, 44, 3650'0000, 110'0000, 55'0000, 122'0000, 529'0000, 20'0000, 25'0000},
    {kMaleIndex, 4, 2'2000, 45, 64, 3400'0000, 102'0000, 51'0000, 113'0000, 493'0000, 20'0000, 25'0000},
    {kMaleIndex, kMr2021Over65Group, 1'7000, 65, 74, 2400'0000, 84'0000, 42'0000, 80'0000, 336'0000, 20'0000, 25'0000},
    {kMaleIndex, kMr2021Over65Group, 1'7000, 75, 0, 2300'0000, 81'0000, 41'0000, 77'0000, 322'0000, 20'0000, 25'0000},
    {kFemaleIndex, 1, 1'4000, 18, 29, 1900'0000, 67'0000, 34'0000, 63'0000, 266'0000, 20'0000, 25'0000},
    {kFemaleIndex, 1, 1'4000, 30, 44, 1800'0000, 63'0000, 32'0000, 60'0000, 252'0000, 20'0000, 25'0000},
    {kFemaleIndex, 1, 1'4000, 45, 64, 1700'0000, 60'0000, 30'0000, 57'0000, 238'0000, 20'0000, 25'0000},
    {kFemaleIndex, 2, 1'6000, 18, 29, 2200'0000, 72'0000, 36'0000, 73'0000, 314'0000, 20'0000, 25'0000},
    {kFemaleIndex, 2, 1'6000, 30, 44, 2100'0000, 68'0000, 34'0000, 70'0000, 299'0000, 20'0000, 25'0000},
    {kFemaleIndex, 2, 1'6000, 45, 64, 1950'0000, 63'0000, 32'0000, 65'0000, 278'0000, 20'0000, 25'0000},
    {kFemaleIndex, 3, 1'9000, 18, 29, 2600'0000, 81'0000, 41'0000, 87'0000, 374'0000, 20'0000, 25'0000},
    {kFemaleIndex, 3, 1'9000, 30, 44, 2500'0000, 78'0000, 39'0000, 83'0000, 359'0000, 20'0000, 25'0000},
    {kFemaleIndex, 3, 1'9000, 45, 64, 2300'0000, 72'0000, 36'0000, 77'0000, 331'0000, 20'0000, 25'0000},
    {kFemaleIndex, 4, 2'2000, 18, 29, 3000'0000, 90'0000, 45'0000, 100'0000, 435'0000, 20'0000, 25'0000},
    {kFemaleIndex, 4, 2'2000, 30, 44, 2850'0000, 86'0000, 43'0000, 95'0000, 413'0000, 20'0000, 25'0000},
    {kFemaleIndex, 4, 2'2000, 45, 64, 2700'0000, 81'0000, 41'0000, 90'0000, 392'0000, 20'0000, 25'0000},
    {kFemaleIndex, kMr2021Over65Group, 1'7000, 65, 74, 1900'0000, 67'0000, 34'0000, 63'0000, 266'0000, 20'0000, 25'0000},
    {kFemaleIndex, kMr2021Over65Group, 1'7000, 75, 0, 1800'0000, 63'0000, 32'0000, 60'0000, 252'0000, 20'0000, 25'0000},
}};
// clang-format on

// One row of the vitamin and mineral tables, named and in the units the
// document uses. over65 is the value from 65 years where the tables give
// one, else 0.
struct Mr2021Micronutrient {
  std::string_view name;
  std::string_view unit;
  Decimal4 men;
  Decimal4 women;
  Decimal4 over65;
};

// The rows the report's lines take, in the document's order.
inline constexpr std::array<Mr2021Micronutrient, 14> kMr2021Micronutrients = {{
    {"Витамин C", "мг", 100'0000, 100'0000, 0},
    {"Витамин B1 (тиамин)", "мг", 1'5000, 1'5000, 0},
    {"Витамин B2 (рибофлавин)", "мг", 1'8000, 1'8000, 0},
    {"Ниацин", "мг ниац. экв.", 20'0000, 20'0000, 0},
    {"Витамин A", "мкг рет. экв.", 900'0000, 800'0000, 0},
    {"Бета-каротин", "мг", 5'0000, 5'0000, 0},
    {"Витамин E", "мг ток. экв.", 15'0000, 15'0000, 0},
    {"Кальций", "мг", 1000'0000, 1000'0000, 1200'0000},
    {"Фосфор", "мг", 700'0000, 700'0000, 0},
    {"Магний", "мг", 420'0000, 420'0000, 0},
    {"Калий", "мг", 3500'0000, 3500'0000, 0},
    {"Натрий", "мг", 1300'0000, 1300'0000, 0},
    {"Железо", "мг", 10'0000, 18'0000, 0},
    {"Марганец", "мг", 2'0000, 2'0000, 0},
}};

// A report line whose norm is the sum of one or two rows of
// kMr2021Micronutrients, times `scale` into the line's unit: the bundled
// catalogue's macroelements are magnesium and phosphorus together, and its
// beta-carotene is in micrograms.
struct Mr2021MicronutrientLine {
  float ProductBaseRec::*field;
  std::string_view row;
  std::string_view plusRow;  // empty for none
  std::int64_t scale;
};

inline constexpr std::array<Mr2021MicronutrientLine, 13> kMr2021MicronutrientLines = {{
    {&ProductBaseRec::Sodium, "Натрий", {}, 1},
    {&ProductBaseRec::Calcium, "Кальций", {}, 1},
    {&ProductBaseRec::Potassium, "Калий", {}, 1},
    {&ProductBaseRec::Manganese, "Марганец", {}, 1},
    {&ProductBaseRec::Macroelements, "Магний", "Фосфор", 1},
    {&ProductBaseRec::Iron, "Железо", {}, 1},
    {&ProductBaseRec::BetaCarotene, "Бета-каротин", {}, 1000},
    {&ProductBaseRec::RetinolEquivalent, "Витамин A", {}, 1},
    {&ProductBaseRec::TocopherolEquivalent, "Витамин E", {}, 1},
    {&ProductBaseRec::Thiamine, "Витамин B1 (тиамин)", {}, 1},
    {&ProductBaseRec::Riboflavin, "Витамин B2 (рибофлавин)", {}, 1},
    {&ProductBaseRec::NiacinEquivalent, "Ниацин", {}, 1},
    {&ProductBaseRec::AscorbicAcid, "Витамин C", {}, 1},
}};

// The index of the row of kMr2021Micronutrients named `name`; the table's
// size when none is.
constexpr std::size_t FindMr2021Micronutrient(std::string_view name) {
  std::size_t row = 0;
  while (row < kMr2021Micronutrients.size() && kMr2021Micronutrients[row].name != name) ++row;
  return row;
}

// The shares of the energy norm that bound the polyunsaturated fat, in
// percent, and the kilocalories a gram of fat gives.
inline constexpr std::int64_t kMr2021PufaFromPercent = 6;
inline constexpr std::int64_t kMr2021PufaToPercent = 10;
inline constexpr std::int64_t kFatKcalPerGram = 9;

}  // namespace vitogram
