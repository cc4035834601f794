#pragma once

// A person's daily norms of the nutrients that the nutrition report shows.
// They depend only on age, weight, sex and activity, never on the meal.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "catalogue/product.h"
#include "meal/report.h"
#include "number/decimal.h"
#include "settings/settings.h"

namespace vitogram {

// The sex by index; -1 means none is picked.
inline constexpr int kMaleIndex = 0;
inline constexpr int kFemaleIndex = 1;

// The activity by index: the five labour-intensity groups first, then the
// physical activities; -1 means none is picked.
inline constexpr int kFirstGroupIndex = 0;
inline constexpr int kGroupIndexCount = 5;
inline constexpr int kFirstActivityIndex = 5;
inline constexpr int kActivityCount = 30;

// Energy spent in one hour of an activity per kilogram of body weight, times
// 1000, as a Decimal4: 261'6000 is 261.6. Several activities share a
// coefficient, and the running and cycling ones are far below walking: these
// are the published figures.
struct ActivityCoefficient {
  int index;
  Decimal4 coefficient;
};

inline constexpr std::array<ActivityCoefficient, kActivityCount> ActivityCoefficients = {{
    {5, 930'0000},     // sleep
    {6, 1098'0000},    // lying at rest, awake
    {7, 1458'0000},    // mental work, seated
    {8, 1500'0000},    // reading aloud
    {9, 1500'0000},    // standing in a yard
    {10, 3060'0000},   // walking at 50 m/min
    {11, 6540'0000},   // walking at 6 km/h
    {12, 7140'0000},   // walking indoors at 100 m/min
    {13, 7140'0000},   // skiing on level ground
    {14, 7140'0000},   // walking at 8 km/h
    {15, 9288'0000},   // walking and running, 140 m/min
    {16, 10818'0000},  // obstacle course
    {17, 13542'0000},  // crawling
    {18, 21288'0000},  // 60 m sprint, competition
    {19, 38874'0000},  // 100 m sprint
    {20, 2700'0000},   // running at 200 m/min
    {21, 603'0000},    // running at 325 m/min
    {22, 2250'0000},   // running at 8 km/h
    {23, 498'0000},    // fighting stance, knees bent
    {24, 261'6000},    // shadow boxing
    {25, 631'2000},    // wrestling
    {26, 672'0000},    // rowing
    {27, 656'4000},    // canoeing
    {28, 698'4000},    // cycling at 3.5 km/h
    {29, 152'4000},    // cycling at 15 km/h
    {30, 363'0000},    // skating
    {31, 300'0000},    // skiing at 8 km/h
    {32, 514'2000},    // swimming at 10 m/min
    {33, 180'0000},    // swimming at 70 m/min
    {34, 1548'0000},   // fencing
}};

// Age bands with inclusive bounds on the age times 10000, as it is read, so
// that 29.5 lies between two bands and in neither.
struct AgeBand {
  Decimal4 from;
  Decimal4 to;
};

inline constexpr std::array<AgeBand, 3> kAgeBands = {{
    {180000, 290000},                                // 18 to 29
    {300000, 390000},                                // 30 to 39
    {400000, std::numeric_limits<Decimal4>::max()},  // 40 and over
}};

// One cell of the norms by sex, age band and labour-intensity group (the
// activity index 0 to 4). Some cells repeat others or look out of line (fat
// 440 g in the third group at 18 to 29): they are the published figures.
struct GroupNorm {
  int sex;
  int band;
  int group;
  float Energy;           // kcal
  float Protein;          // g
  float Fat;              // g
  float DigestibleCarbs;  // g
};

inline constexpr std::array<GroupNorm, 30> GroupNorms = {{
    {kMaleIndex, 0, 0, 2800, 91, 103, 378},    {kMaleIndex, 0, 1, 3000, 96, 103, 412},
    {kMaleIndex, 0, 2, 3200, 117, 440, 378},   {kMaleIndex, 0, 3, 3700, 102, 136, 518},
    {kMaleIndex, 0, 4, 4300, 118, 158, 602},   {kMaleIndex, 1, 0, 2700, 88, 99, 365},
    {kMaleIndex, 1, 1, 2900, 87, 106, 399},    {kMaleIndex, 1, 2, 3100, 93, 114, 426},
    {kMaleIndex, 1, 3, 3600, 99, 132, 426},    {kMaleIndex, 1, 4, 4100, 113, 150, 574},
    {kMaleIndex, 2, 0, 2550, 83, 93, 344},     {kMaleIndex, 2, 1, 2750, 82, 101, 378},
    {kMaleIndex, 2, 2, 2950, 88, 108, 406},    {kMaleIndex, 2, 3, 3450, 95, 126, 483},
    {kMaleIndex, 2, 4, 3900, 107, 143, 546},   {kFemaleIndex, 0, 0, 2400, 78, 88, 324},
    {kFemaleIndex, 0, 1, 2550, 77, 93, 351},   {kFemaleIndex, 0, 2, 2700, 117, 440, 378},
    {kFemaleIndex, 0, 3, 3150, 81, 99, 371},   {kFemaleIndex, 0, 4, 4300, 87, 116, 441},
    {kFemaleIndex, 1, 0, 2300, 75, 84, 310},   {kFemaleIndex, 1, 1, 2450, 74, 90, 337},
    {kFemaleIndex, 1, 2, 2600, 78, 95, 358},   {kFemaleIndex, 1, 3, 3050, 84, 112, 427},
    {kFemaleIndex, 1, 4, 4100, 113, 150, 574}, {kFemaleIndex, 2, 0, 2200, 72, 81, 297},
    {kFemaleIndex, 2, 1, 2350, 70, 86, 323},   {kFemaleIndex, 2, 2, 2500, 75, 92, 406},
    {kFemaleIndex, 2, 3, 2900, 70, 106, 344},  {kFemaleIndex, 2, 4, 3900, 107, 143, 546},
}};

// The norms that are the same for every person and every activity. The
// spare fields are listed too, to say that they stay 0.
struct FixedNorm {
  float ProductBaseRec::*field;
  float value;
};

inline constexpr std::array<FixedNorm, 24> kFixedNorms = {{
    {&ProductBaseRec::Water, 2000},
    {&ProductBaseRec::Spare1, 0},
    {&ProductBaseRec::Pufa, 4.5f},
    {&ProductBaseRec::Cholesterol, 1},
    {&ProductBaseRec::Spare2, 0},
    {&ProductBaseRec::Starch, 425},
    {&ProductBaseRec::Fibre, 25},
    {&ProductBaseRec::OrganicAcids, 2},
    {&ProductBaseRec::Spare3, 0},
    {&ProductBaseRec::Sodium, 5000},
    {&ProductBaseRec::Calcium, 3750},
    {&ProductBaseRec::Potassium, 800},
    {&ProductBaseRec::Manganese, 7.5f},
    {&ProductBaseRec::Macroelements, 1125},
    {&ProductBaseRec::Iron, 15},
    {&ProductBaseRec::Retinol, 2},
    {&ProductBaseRec::BetaCarotene, 1000},
    {&ProductBaseRec::RetinolEquivalent, 1000},
    {&ProductBaseRec::TocopherolEquivalent, 15},
    {&ProductBaseRec::Thiamine, 1.4f},
    {&ProductBaseRec::Riboflavin, 2},
    {&ProductBaseRec::Niacin, 25},
    {&ProductBaseRec::NiacinEquivalent, 20},
    {&ProductBaseRec::AscorbicAcid, 85},
}};

// The daily norms for the texts of the age and weight fields, the index of the
// picked sex (-1 for none) and of the picked activity (-1 for none). Both texts
// are read with ParseDecimal, the age first, whatever the activity, so a text
// that is not a number always fails with its ConversionError even where its
// value would not be used. Energy comes from the activity and the weight
// (indexes 5 to 34) or, like protein, fat and digestible carbohydrates, from
// GroupNorms (indexes 0 to 4, a picked sex and an age in a band); otherwise
// those four stay 0. The fixed norms are always set. Name stays empty. Values
// are not checked for plausibility: a negative weight gives a negative energy.
ProductBaseRec ComputeDailyNorms(std::string_view age, std::string_view weight, int sexIndex,
                                 int activityIndex, char separator);

// Where the norms come from, by the index of the item that names it.
enum class NormsSource {
  ProgramTables = 0,  // GroupNorms, ActivityCoefficients and kFixedNorms above
  Mr2021 = 1,         // the adult norms of МР 2.3.1.0253-21 (meal/mr2021.h)
};

// The user's own norms by report block (kReportBlocks order); each one set
// is above 0.
using OwnNorms = std::array<std::optional<Decimal4>, kReportBlockCount>;

// The user's choice: one source, and own norms that replace that source's
// norm of their line, whichever source it is.
struct NormsChoice {
  NormsSource source = NormsSource::ProgramTables;
  OwnNorms own{};
  bool HasOwnNorms() const;
  friend bool operator==(const NormsChoice&, const NormsChoice&) = default;
};

// Why a line has no norm under МР 2.3.1.0253-21 (Norm::why).
inline constexpr std::string_view kUnderAgeWhy = "для возраста до 18 лет нормы не заданы";
inline constexpr std::string_view kFifthGroupWhy =
    "5-я группа: в МР 2.3.1.0253-21 четыре группы активности";
inline constexpr std::string_view kNoActivityWhy = "активность не выбрана";
inline constexpr std::string_view kNoSexWhy = "пол не выбран";
inline constexpr std::string_view kNoPersonalDataWhy = "нет личных данных";
inline constexpr std::string_view kHourlyActivityWhy =
    "для физической активности известен только расход энергии за час";
inline constexpr std::string_view kNotInMr2021Why = "в МР 2.3.1.0253-21 такой нормы нет";
inline constexpr std::string_view kWaterWhy = "в МР 2.3.1.0253-21 норма воды — это напитки";
inline constexpr std::string_view kRetinolWhy =
    "в МР 2.3.1.0253-21 норма витамина A — ретиноловый эквивалент";
inline constexpr std::string_view kNiacinWhy =
    "в МР 2.3.1.0253-21 норма ниацина — ниациновый эквивалент";

// The norms of the report's lines for the texts of the age and weight
// fields, the picked sex and activity (as ComputeDailyNorms takes them),
// by `choice`: its source's norm of each line, and in place of it each
// own norm. Both texts are read first, the age first, with the failures of
// ComputeDailyNorms, whatever the source.
//
// With ProgramTables every line is the Stored norm of ComputeDailyNorms.
// With Mr2021 (ages as read, to four decimals; the bands 18 to under 30, 30
// to under 45, 45 to under 65, 65 to under 75, 75 and over):
//   - under 18 no line has a norm;
//   - energy, protein, fat and digestible carbohydrates come from the cell
//     of the sex, band and group ("1-я группа" to "4-я группа" are groups 1
//     to 4), and from 65 from the one column of the band whatever the group
//     picked; "5-я группа" under 65, no group and no sex give none;
//   - one of the 30 activities gives its hourly energy exactly as
//     ComputeDailyNorms does (a Stored norm) and no protein, fat or
//     carbohydrates;
//   - polyunsaturated fat ranges from 6 % to 10 % of the cell's energy at
//     9 kcal a gram, each bound rounded to four decimals, halves to even;
//     none where the energy is not a cell's;
//   - fibre ranges over the cell's 20 to 25 g, for every adult;
//   - the vitamins and minerals of kMr2021MicronutrientLines, by sex where
//     men's and women's differ (none with no sex), from 65 the over-65
//     value where the table gives one;
//   - water, cholesterol, starch, organic acids, retinol and niacin have
//     none.
// A line without a norm says why (Norm::why).
LineNorms ComputeLineNorms(std::string_view age, std::string_view weight, int sexIndex,
                           int activityIndex, const NormsChoice& choice, char separator);

// ComputeLineNorms once ComputeDailyNorms has given `tableNorms` for the
// same texts and picks: what a press or a diary day already holds, so that
// the texts are read once. `age` is then known to be a number.
LineNorms LineNormsOf(const ProductBaseRec& tableNorms, std::string_view age, int sexIndex,
                      int activityIndex, const NormsChoice& choice, char separator);

// The norms of a day or a dialog without person data: with ProgramTables
// the fixed norms alone, energy, protein, fat and carbohydrates 0, as
// ComputeDailyNorms gives them with no sex and no activity; with Mr2021 the
// norms of an adult under 65 that need neither sex nor activity, the others
// none (kNoPersonalDataWhy). Own norms replace either.
LineNorms LineNormsWithoutPersonalData(const NormsChoice& choice);

// The failure of reading an own norm; what() is the message for the user,
// naming the line and the text.
class OwnNormError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An own norm as typed for the line named `lineName`: nothing for an empty
// text or one of spaces alone (no own norm), else the text read as
// ParseDecimal reads it. Throws OwnNormError
// "Своя норма «<line>»: «<text>» — не число." or
// "Своя норма «<line>»: «<text>» — норма должна быть больше нуля."
std::optional<Decimal4> ReadOwnNorm(std::string_view text, std::string_view lineName,
                                    char separator);

// Each own norm of `own` in place of its line's norm.
void ApplyOwnNorms(const OwnNorms& own, LineNorms& norms);

// The choice as the user's settings keep it: kNormsSourceKey holds "tables"
// or "mr2021"; kOwnNormKeyPrefix followed by a block's key (OwnNormKey) holds
// an own norm written with a full stop. StoreNormsChoice writes every key of
// the choice and removes the own norms not set; ReadNormsChoice reads them,
// leaving out what it cannot read (an unknown source is ProgramTables, an own
// norm that is no number above 0 is not set), so that a setting from another
// version never stops the program.
inline constexpr std::string_view kNormsSourceKey = "norms.source";
inline constexpr std::string_view kOwnNormKeyPrefix = "norms.own.";
std::string OwnNormKey(std::size_t block);
void StoreNormsChoice(const NormsChoice& choice, SettingsValues& settings);
NormsChoice ReadNormsChoice(const SettingsValues& settings);

}  // namespace vitogram
