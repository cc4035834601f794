/*
 * Works out a day's norm for each report line from one of two sources, lays the user's own norms
 * over the result, and carries the choice to and from the settings. ComputeLineNorms first has
 * ComputeDailyNorms read the texts and look up the program's tables, then LineNormsOf either
 * converts that record or calls Mr2021Norms, and ApplyOwnNorms comes last so that own norms win.
 * LineNorms, OwnNorms and the settings keys share one numbering, the position in kReportBlocks.
 * Tables read by position are checked by static_assert, so a row out of place stops the build.
 */
#include "meal/norms.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "meal/mr2021.h"
#include "meal/wide.h"
#include "number/extended.h"

namespace vitogram {
namespace {

// Lets GroupNorms be read by position: the rows run by sex, then band, then
// group, exactly as the cells are numbered here.
constexpr std::size_t CellIndex(int sex, int band, int group) {
  // Sex 1, band 2, group 3 gives (1 * 3 + 2) * 5 + 3 = 28, the 29th row of GroupNorms.
  return static_cast<std::size_t>(
      (sex * static_cast<int>(kAgeBands.size()) + band) * kGroupIndexCount + group);
}

constexpr bool GroupNormsInCellOrder() {
  for (std::size_t i = 0; i < GroupNorms.size(); ++i) {
    const GroupNorm& cell = GroupNorms[i];
    if (CellIndex(cell.sex, cell.band, cell.group) != i) return false;
  }
  return true;
}
static_assert(GroupNormsInCellOrder());

// ComputeDailyNorms subtracts kFirstActivityIndex and reads the row at that position without
// looking at its index field, so index 5 must be row 0 and index 34 row 29.
constexpr bool ActivitiesInIndexOrder() {
  for (std::size_t i = 0; i < ActivityCoefficients.size(); ++i) {
    if (ActivityCoefficients[i].index != kFirstActivityIndex + static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(ActivitiesInIndexOrder());

// Gives nothing for an age below the first band or between two: 29.5 is read as 295000, above
// 290000 and below 300000. ComputeDailyNorms then takes no cell of GroupNorms.
std::optional<int> FindAgeBand(Decimal4 scaledAge) {
  for (std::size_t band = 0; band < kAgeBands.size(); ++band) {
    if (scaledAge >= kAgeBands[band].from && scaledAge <= kAgeBands[band].to) {
      return static_cast<int>(band);
    }
  }
  return std::nullopt;
}

// A field with no report block gives kReportBlockCount, one past the last index, so the result may
// index LineNorms only for a field that has a block. The bound is tested first in the loop to keep
// the search inside kReportBlocks.
constexpr std::size_t BlockOf(float ProductBaseRec::*field) {
  std::size_t block = 0;
  while (block < kReportBlockCount && kReportBlocks[block].field != field) ++block;
  return block;
}

constexpr std::size_t kEnergyBlock = BlockOf(&ProductBaseRec::Energy);
constexpr std::size_t kProteinBlock = BlockOf(&ProductBaseRec::Protein);
constexpr std::size_t kFatBlock = BlockOf(&ProductBaseRec::Fat);
constexpr std::size_t kCarbsBlock = BlockOf(&ProductBaseRec::DigestibleCarbs);
constexpr std::size_t kPufaBlock = BlockOf(&ProductBaseRec::Pufa);
constexpr std::size_t kFibreBlock = BlockOf(&ProductBaseRec::Fibre);

// The lines the document gives no norm for, and why.
struct Mr2021Gap {
  float ProductBaseRec::*field;
  std::string_view why;
};

// A field listed here must have no other rule: giving one of these lines a norm means removing its
// row, or the check below fails.
constexpr std::array<Mr2021Gap, 6> kMr2021Gaps = {{
    {&ProductBaseRec::Water, kWaterWhy},
    {&ProductBaseRec::Cholesterol, kNotInMr2021Why},
    {&ProductBaseRec::Starch, kNotInMr2021Why},
    {&ProductBaseRec::OrganicAcids, kNotInMr2021Why},
    {&ProductBaseRec::Retinol, kRetinolWhy},
    {&ProductBaseRec::Niacin, kNiacinWhy},
}};

// Every report line has exactly one rule under the 2021 norms: the four of
// the cells, polyunsaturated fat, fibre, a micronutrient line or a gap.
constexpr bool EveryLineHasOneMr2021Rule() {
  for (const ReportBlock& block : kReportBlocks) {
    const auto field = block.field;
    int rules = 0;
    for (const auto cellField :
         {&ProductBaseRec::Energy, &ProductBaseRec::Protein, &ProductBaseRec::Fat,
          &ProductBaseRec::DigestibleCarbs, &ProductBaseRec::Pufa, &ProductBaseRec::Fibre}) {
      if (cellField == field) ++rules;
    }
    for (const Mr2021MicronutrientLine& line : kMr2021MicronutrientLines) {
      if (line.field == field) ++rules;
      // FindMr2021Micronutrient gives the table's size for a name it does not find.
      // MicronutrientNorm indexes the table with that result directly, so a misspelt row name has
      // to fail here, at compile time.
      if (FindMr2021Micronutrient(line.row) == kMr2021Micronutrients.size()) return false;
      if (!line.plusRow.empty() &&
          FindMr2021Micronutrient(line.plusRow) == kMr2021Micronutrients.size()) {
        return false;
      }
    }
    for (const Mr2021Gap& gap : kMr2021Gaps) {
      if (gap.field == field) ++rules;
    }
    // With no rule Mr2021Norms would leave the line as it was constructed; with two, the later
    // step would overwrite the earlier one.
    if (rules != 1) return false;
  }
  return true;
}
static_assert(EveryLineHasOneMr2021Rule());

// Fibre is 20 to 25 g in every column, so an adult has that range whatever
// is known of them.
constexpr bool OneFibreRange() {
  // Mr2021Norms takes the range from the first cell even when no cell was found for the person,
  // which holds only while all cells agree.
  for (const Mr2021Cell& cell : kMr2021Cells) {
    if (cell.fibreFrom != kMr2021Cells.front().fibreFrom ||
        cell.fibreTo != kMr2021Cells.front().fibreTo) {
      return false;
    }
  }
  return true;
}
static_assert(OneFibreRange());

// Whole years on the scale of a parsed age: Years(18) is 180000.
constexpr Decimal4 Years(int years) {
  return Decimal4{years} * kDecimal4Scale;
}

// The cell for the sex, the document's group (or kMr2021Over65Group) and the
// age, the bands running without gaps: ageTo 29 holds every age under 30.
const Mr2021Cell* FindMr2021Cell(int sex, int group, Decimal4 age) {
  for (const Mr2021Cell& cell : kMr2021Cells) {
    if (cell.sex != sex || cell.group != group || age < Years(cell.ageFrom)) continue;
    // An ageTo of 0 marks a band with no upper end. Otherwise the bound is the start of the next
    // year: with ageTo 29, an age of 29.9999 (299999) is below 300000 and still belongs to the
    // band.
    if (cell.ageTo == 0 || age < Years(cell.ageTo + 1)) return &cell;
  }
  return nullptr;
}

// What is known of the person for the 2021 norms; no person at all is an
// adult under 65 of unknown sex and activity.
struct Mr2021Person {
  bool known = false;
  // Exactly the adult age passes the under-age test in Mr2021Norms, which is strict, so the
  // default person still gets the norms that need no sex or activity.
  Decimal4 age = Years(kMr2021AdultAge);
  int sex = -1;
  int activity = -1;
  float activityEnergy = 0;  // ComputeDailyNorms' energy for an activity
};

// The norm of a micronutrient line for the person.
Norm MicronutrientNorm(const Mr2021MicronutrientLine& line, const Mr2021Person& person,
                       std::string_view noSexWhy) {
  const bool over65 = person.age >= Years(kMr2021Over65Age);
  const bool sexKnown = person.sex == kMaleIndex || person.sex == kFemaleIndex;
  Decimal4 sum = 0;
  // A line may be the sum of two rows; an empty plusRow means there is just one.
  for (const std::string_view name : {line.row, line.plusRow}) {
    if (name.empty()) continue;
    const Mr2021Micronutrient& row = kMr2021Micronutrients[FindMr2021Micronutrient(name)];
    // A zero over65 value means the row has none of its own, and the person falls through to the
    // values by sex.
    if (over65 && row.over65 != 0) {
      sum += row.over65;
    } else if (row.men == row.women) {
      // Equal values need no sex, so this case comes before the test for it.
      sum += row.men;
    } else if (sexKnown) {
      sum += person.sex == kMaleIndex ? row.men : row.women;
    } else {
      // One row that cannot be decided drops the whole line, since the other row alone would pass
      // for a complete but too small norm.
      return UnsetNorm(noSexWhy);
    }
  }
  // The scale is applied once to the sum, so both rows of a line must be in the same unit.
  return ExactNorm(sum * line.scale);
}

// Fills the lines in independent steps: those that depend on a cell, fibre, micronutrients, then
// gaps. EveryLineHasOneMr2021Rule ensures that no step overwrites another's line.
LineNorms Mr2021Norms(const Mr2021Person& person) {
  LineNorms norms;
  if (person.age < Years(kMr2021AdultAge)) {
    norms.fill(UnsetNorm(kUnderAgeWhy));
    return norms;
  }
  const auto personal = [&person](std::string_view why) {
    return person.known ? why : kNoPersonalDataWhy;
  };

  // Energy, protein, fat and carbohydrates, and the fat range that follows
  // the energy.
  const int group = person.activity - kFirstGroupIndex;
  // Both offsets come from the same index, and at most one is in range: index 3 gives group 3 and
  // activity -2, index 7 gives group 7 and activity 2, and -1 leaves both negative.
  const int activity = person.activity - kFirstActivityIndex;
  const bool sexKnown = person.sex == kMaleIndex || person.sex == kFemaleIndex;
  const bool over65 = person.age >= Years(kMr2021Over65Age);
  const Mr2021Cell* cell = nullptr;
  std::string_view why;
  // The order decides which reason is shown. An hourly activity is also outside the groups, so it
  // must be caught first or it would be reported as no activity picked.
  if (activity >= 0 && activity < kActivityCount) {
    why = kHourlyActivityWhy;
  } else if (group < 0 || group >= kGroupIndexCount) {
    why = personal(kNoActivityWhy);
  } else if (!over65 && group >= kMr2021GroupCount) {
    why = kFifthGroupWhy;
  } else if (!sexKnown) {
    why = personal(kNoSexWhy);
  } else {
    // The picked group counts from 0 and the cells' groups from 1. From 65 the picked group no
    // longer matters, which is why the fifth one is refused above only under that age.
    cell = FindMr2021Cell(person.sex, over65 ? kMr2021Over65Group : group + 1, person.age);
  }
  if (cell != nullptr) {
    norms[kEnergyBlock] = ExactNorm(cell->energy);
    norms[kProteinBlock] = ExactNorm(cell->protein);
    norms[kFatBlock] = ExactNorm(cell->fat);
    norms[kCarbsBlock] = ExactNorm(cell->carbs);
    // Energy is already scaled by 10000, so energy x percent / (100 x 9) gives grams on the same
    // scale. For 2400 kcal the bounds are 24000000 x 6 / 900 = 160000, or 16 g, and 24000000 x 10
    // / 900 = 266666.67, rounded to 266667, or 26.6667 g. Dividing once, at the end, rounds once.
    constexpr wide::Int128 kPerEnergy = wide::Int128{100} * kFatKcalPerGram;
    norms[kPufaBlock] =
        RangeNorm(static_cast<Decimal4>(wide::DivideHalfToEven(
                      wide::Int128{cell->energy} * kMr2021PufaFromPercent, kPerEnergy)),
                  static_cast<Decimal4>(wide::DivideHalfToEven(
                      wide::Int128{cell->energy} * kMr2021PufaToPercent, kPerEnergy)));
  } else {
    for (const std::size_t block :
         {kEnergyBlock, kProteinBlock, kFatBlock, kCarbsBlock, kPufaBlock}) {
      norms[block] = UnsetNorm(why);
    }
    // Has to follow the loop, which has just marked energy as unset along with the other four
    // lines.
    if (activity >= 0 && activity < kActivityCount) {
      norms[kEnergyBlock] = StoredNorm(person.activityEnergy);
    }
  }

  norms[kFibreBlock] = RangeNorm(kMr2021Cells.front().fibreFrom, kMr2021Cells.front().fibreTo);
  for (const Mr2021MicronutrientLine& line : kMr2021MicronutrientLines) {
    norms[BlockOf(line.field)] = MicronutrientNorm(line, person, personal(kNoSexWhy));
  }
  for (const Mr2021Gap& gap : kMr2021Gaps) norms[BlockOf(gap.field)] = UnsetNorm(gap.why);
  return norms;
}

// The key of each line's own norm in the settings, in kReportBlocks order.
struct OwnNormName {
  float ProductBaseRec::*field;
  std::string_view key;
};

// These keys are written into the user's settings. After a key is renamed, a norm stored under the
// old one is no longer found and reads as not set.
constexpr std::array<OwnNormName, kReportBlockCount> kOwnNormNames = {{
    {&ProductBaseRec::Energy, "energy"},
    {&ProductBaseRec::Water, "water"},
    {&ProductBaseRec::Protein, "protein"},
    {&ProductBaseRec::Fat, "fat"},
    {&ProductBaseRec::Pufa, "pufa"},
    {&ProductBaseRec::Cholesterol, "cholesterol"},
    {&ProductBaseRec::Starch, "starch"},
    {&ProductBaseRec::DigestibleCarbs, "digestible_carbs"},
    {&ProductBaseRec::Fibre, "fibre"},
    {&ProductBaseRec::OrganicAcids, "organic_acids"},
    {&ProductBaseRec::Sodium, "sodium"},
    {&ProductBaseRec::Calcium, "calcium"},
    {&ProductBaseRec::Potassium, "potassium"},
    {&ProductBaseRec::Manganese, "manganese"},
    {&ProductBaseRec::Macroelements, "macroelements"},
    {&ProductBaseRec::Iron, "iron"},
    {&ProductBaseRec::Retinol, "retinol"},
    {&ProductBaseRec::BetaCarotene, "beta_carotene"},
    {&ProductBaseRec::RetinolEquivalent, "retinol_equivalent"},
    {&ProductBaseRec::TocopherolEquivalent, "tocopherol_equivalent"},
    {&ProductBaseRec::Thiamine, "thiamine"},
    {&ProductBaseRec::Riboflavin, "riboflavin"},
    {&ProductBaseRec::Niacin, "niacin"},
    {&ProductBaseRec::NiacinEquivalent, "niacin_equivalent"},
    {&ProductBaseRec::AscorbicAcid, "ascorbic_acid"},
}};

// OwnNormKey picks the key by block number alone, so a row out of order would store one line's
// norm under another line's name.
constexpr bool OwnNormNamesInBlockOrder() {
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    if (kOwnNormNames[block].field != kReportBlocks[block].field) return false;
  }
  return true;
}
static_assert(OwnNormNamesInBlockOrder());

constexpr std::string_view kTablesSetting = "tables";
constexpr std::string_view kMr2021Setting = "mr2021";

// Own norms are kept with a full stop whatever the regional settings, so
// that the file reads the same after they change.
constexpr char kSettingsSeparator = '.';

}  // namespace

ProductBaseRec ComputeDailyNorms(std::string_view age, std::string_view weight, int sexIndex,
                                 int activityIndex, char separator) {
  const Decimal4 scaledAge = ParseDecimal(age, separator);
  const Decimal4 scaledWeight = ParseDecimal(weight, separator);

  ProductBaseRec norms;
  const int activity = activityIndex - kFirstActivityIndex;
  if (activity >= 0 && activity < kActivityCount) {
    // coefficient x weight / 1000, with the weight still scaled by 10000. The
    // coefficient comes out of its Decimal4 by one correctly rounded division:
    // the 64-bit value nearest to it, which is what a literal such as 261.6L
    // means on x86. Where long double is wider, such a literal would be
    // rounded twice (to that width, then to 64 bits) and could end one unit
    // off. The scaled weight converts exactly, and nothing overflows.
    const Extended coefficient =
        Extended(ActivityCoefficients[static_cast<std::size_t>(activity)].coefficient) /
        kDecimal4Scale;
    // Activity index 24 and a weight of 70 give 261.6 x 700000 / 1000 / 10000 = 18.312; the value
    // is narrowed to float only here, after all the arithmetic.
    norms.Energy = static_cast<float>(coefficient * Extended(scaledWeight) / 1000 / kDecimal4Scale);
  }

  const int group = activityIndex - kFirstGroupIndex;
  const bool sexPicked = sexIndex == kMaleIndex || sexIndex == kFemaleIndex;
  // The sex is tested before it is used, as -1 would put CellIndex outside the table. Group and
  // hourly indexes do not overlap, so this never replaces an energy set above.
  if (sexPicked && group >= 0 && group < kGroupIndexCount) {
    if (const std::optional<int> band = FindAgeBand(scaledAge)) {
      const GroupNorm& cell = GroupNorms[CellIndex(sexIndex, *band, group)];
      norms.Energy = cell.Energy;
      norms.Protein = cell.Protein;
      norms.Fat = cell.Fat;
      norms.DigestibleCarbs = cell.DigestibleCarbs;
    }
  }

  // None of these fields is energy, protein, fat or digestible carbohydrates, so the values found
  // above survive.
  for (const FixedNorm& norm : kFixedNorms) norms.*norm.field = norm.value;
  return norms;
}

bool NormsChoice::HasOwnNorms() const {
  return std::any_of(own.begin(), own.end(),
                     [](const std::optional<Decimal4>& norm) { return norm.has_value(); });
}

std::optional<Decimal4> ReadOwnNorm(std::string_view text, std::string_view lineName,
                                    char separator) {
  // Only the space character counts as blank here; a text of tabs goes on to the parser.
  if (text.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
  const std::optional<Decimal4> norm = TryParseDecimal(text, separator);
  // Zero is refused like a negative number. Below, whether norm holds a value tells the two
  // failures apart: a number that is not above zero, or no number at all.
  if (norm && *norm > 0) return norm;
  std::string message = "Своя норма «";
  message.append(lineName).append("»: «").append(QuotedPart(text)).append("» — ");
  message += norm ? "норма должна быть больше нуля." : "не число.";
  throw OwnNormError(message);
}

void ApplyOwnNorms(const OwnNorms& own, LineNorms& norms) {
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    // Also gives a norm to a line the source left without one, replacing its reason.
    if (own[block]) norms[block] = ExactNorm(*own[block]);
  }
}

// The table norms are computed even for Mr2021, which needs the hourly energy from them; this is
// also where the weight is read and a bad one fails.
LineNorms ComputeLineNorms(std::string_view age, std::string_view weight, int sexIndex,
                           int activityIndex, const NormsChoice& choice, char separator) {
  return LineNormsOf(ComputeDailyNorms(age, weight, sexIndex, activityIndex, separator), age,
                     sexIndex, activityIndex, choice, separator);
}

LineNorms LineNormsOf(const ProductBaseRec& tableNorms, std::string_view age, int sexIndex,
                      int activityIndex, const NormsChoice& choice, char separator) {
  LineNorms norms;
  if (choice.source == NormsSource::Mr2021) {
    // The values follow the order of Mr2021Person's members. The energy passed is used only for an
    // hourly activity; for a group it is the GroupNorms figure and is ignored, so tableNorms must
    // come from the same activityIndex.
    norms = Mr2021Norms(
        {true, ParseDecimal(age, separator), sexIndex, activityIndex, tableNorms.Energy});
  } else {
    norms = NormsOfRecord(tableNorms);
  }
  ApplyOwnNorms(choice.own, norms);
  return norms;
}

// An index of -1 matches neither a group nor an activity, so the zero texts serve only to be
// parsed and add nothing to the norms.
LineNorms LineNormsWithoutPersonalData(const NormsChoice& choice) {
  LineNorms norms = choice.source == NormsSource::Mr2021
                        ? Mr2021Norms({})
                        : NormsOfRecord(ComputeDailyNorms("0", "0", -1, -1, kSettingsSeparator));
  ApplyOwnNorms(choice.own, norms);
  return norms;
}

// Throws std::out_of_range for a block past the last one.
std::string OwnNormKey(std::size_t block) {
  return std::string(kOwnNormKeyPrefix).append(kOwnNormNames.at(block).key);
}

void StoreNormsChoice(const NormsChoice& choice, SettingsValues& settings) {
  settings.insert_or_assign(
      std::string(kNormsSourceKey),
      std::string(choice.source == NormsSource::Mr2021 ? kMr2021Setting : kTablesSetting));
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    if (choice.own[block]) {
      settings.insert_or_assign(OwnNormKey(block),
                                FormatDecimal(*choice.own[block], kSettingsSeparator));
    } else {
      // The settings may still hold a norm from an earlier choice; without the removal it would
      // return at the next read.
      settings.erase(OwnNormKey(block));
    }
  }
}

NormsChoice ReadNormsChoice(const SettingsValues& settings) {
  NormsChoice choice;
  const auto source = settings.find(kNormsSourceKey);
  if (source != settings.end() && source->second == kMr2021Setting) {
    choice.source = NormsSource::Mr2021;
  }
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    const auto own = settings.find(OwnNormKey(block));
    if (own == settings.end()) continue;
    const std::optional<Decimal4> norm = TryParseDecimal(own->second, kSettingsSeparator);
    // The same bound as in ReadOwnNorm, but without an exception: a stored "0" or "-5" just leaves
    // the line with its source's norm.
    if (norm && *norm > 0) choice.own[block] = norm;
  }
  return choice;
}

}  // namespace vitogram
