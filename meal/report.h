#pragma once

// The nutrition report: the meal's totals beside the person's daily norms,
// written line by line, each line with its character attributes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/product.h"
#include "number/decimal.h"

namespace vitogram {

struct ReportLine {
  std::string text;  // UTF-8
  int pointSize = 12;
  std::uint32_t colour = 0;  // the colour as 0x00BBGGRR: 122 is red 122, 0 is black
  bool bold = false;
  friend bool operator==(const ReportLine&, const ReportLine&) = default;
};

// Where the report goes: Clear(), then the lines in order. A sink may show
// each line as it comes or all of them at once, but a failure part-way must
// leave the lines appended before it.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void Clear() = 0;
  virtual void Append(const ReportLine& line) = 0;
};

inline constexpr std::string_view kReportTitle = "Отчет по пищевой ценности продуктов";
inline constexpr std::string_view kProductsLabel = "Продукты: ";
inline constexpr std::string_view kNormLabel = "Необходимо до нормы:  ";
inline constexpr int kReportPointSize = 12;
inline constexpr std::uint32_t kTitleColour = 122;  // dark red
inline constexpr std::uint32_t kTextColour = 0;     // black

// One block of the report: the field it shows, the label before the total
// and the unit after each number. Labels end in two blanks (the energy label
// in three), units begin with one; the "B" of B-каротин is Latin.
struct ReportBlock {
  float ProductBaseRec::*field;
  std::string_view label;
  std::string_view unit;
};

inline constexpr std::size_t kReportBlockCount = 25;

// In report order: energy first, then the other fields in record order; the
// spare fields are not reported.
inline constexpr std::array<ReportBlock, kReportBlockCount> kReportBlocks = {{
    {&ProductBaseRec::Energy, "Общая калорийность:   ", " ккал"},
    {&ProductBaseRec::Water, "Всего воды:  ", " грамм"},
    {&ProductBaseRec::Protein, "Всего белка:  ", " грамм"},
    {&ProductBaseRec::Fat, "Всего жира:  ", " грамм"},
    {&ProductBaseRec::Pufa, "Всего ПНЖК:  ", " грамм"},
    {&ProductBaseRec::Cholesterol, "Всего холестерина:  ", " мг"},
    {&ProductBaseRec::Starch, "Всего крахмала:  ", " грамм"},
    {&ProductBaseRec::DigestibleCarbs, "Всего усвояемых углеводов:  ", " грамм"},
    {&ProductBaseRec::Fibre, "Всего пищевые волокон:  ", " грамм"},
    {&ProductBaseRec::OrganicAcids, "Всего органических кислот:  ", " грамм"},
    {&ProductBaseRec::Sodium, "Всего натрия:  ", " мг"},
    {&ProductBaseRec::Calcium, "Всего кальция:  ", " мг"},
    {&ProductBaseRec::Potassium, "Всего калия:  ", " мг"},
    {&ProductBaseRec::Manganese, "Всего марганца:  ", " мг"},
    {&ProductBaseRec::Macroelements, "Всего макроэлементов:  ", " мг"},
    {&ProductBaseRec::Iron, "Всего железа:  ", " мг"},
    {&ProductBaseRec::Retinol, "Всего ретинола:  ", " мкг"},
    {&ProductBaseRec::BetaCarotene, "Всего B-каротина:  ", " мкг"},
    {&ProductBaseRec::RetinolEquivalent, "Всего ретинолового эквивалента:  ", " мкг"},
    {&ProductBaseRec::TocopherolEquivalent, "Всего токоферолэквивалента:  ", " мг"},
    {&ProductBaseRec::Thiamine, "Всего тиамина:  ", " мг"},
    {&ProductBaseRec::Riboflavin, "Всего рибофлавина:  ", " мг"},
    {&ProductBaseRec::Niacin, "Всего ниацина:  ", " мг"},
    {&ProductBaseRec::NiacinEquivalent, "Всего ниацинового эквивалента:  ", " мг"},
    {&ProductBaseRec::AscorbicAcid, "Всего аскорбиновой кислоты:  ", " мг"},
}};

// The blocks follow the catalogue's record order, energy taken to the front,
// and leave out exactly the spare fields.
constexpr bool ReportBlocksFollowTheRecord() {
  if (kReportBlocks.front().field != &ProductBaseRec::Energy) return false;
  std::size_t block = 1;
  for (const NutrientColumn& column : kNutrientColumns) {
    if (IsSpare(column.field) || column.field == &ProductBaseRec::Energy) continue;
    if (block == kReportBlocks.size() || kReportBlocks[block].field != column.field) return false;
    ++block;
  }
  return block == kReportBlocks.size();
}
static_assert(ReportBlocksFollowTheRecord());

// Title, empty line, products line, empty line, three lines per block.
inline constexpr std::size_t kReportLineCount = 4 + 3 * kReportBlockCount;

// How the norm of one report line is given.
enum class NormKind : std::uint8_t {
  // One value held as a 32-bit float, as the program's own tables and a
  // period's average of them hold it: written as a total is (ReportNumber).
  Stored,
  // One value held exactly: a norm of the 2021 tables or one the user set.
  Exact,
  // A range from `from` to `to`, both held exactly, from <= to.
  Range,
  // No norm: the line reads kNoNormText, and `why` says why.
  Unset,
};

inline constexpr std::string_view kNoNormText = "не установлена";

struct Norm {
  NormKind kind = NormKind::Unset;
  float stored = 0;      // Stored
  Decimal4 from = 0;     // Exact, and the lower bound of a Range
  Decimal4 to = 0;       // the upper bound of a Range
  std::string_view why;  // Unset: a text with static storage, or empty
  friend bool operator==(const Norm&, const Norm&) = default;
};

constexpr Norm StoredNorm(float value) {
  return {NormKind::Stored, value, 0, 0, {}};
}
constexpr Norm ExactNorm(Decimal4 value) {
  return {NormKind::Exact, 0, value, value, {}};
}
constexpr Norm RangeNorm(Decimal4 from, Decimal4 to) {
  return {NormKind::Range, 0, from, to, {}};
}
constexpr Norm UnsetNorm(std::string_view why) {
  return {NormKind::Unset, 0, 0, 0, why};
}

// The norms of the report's blocks, in kReportBlocks order.
using LineNorms = std::array<Norm, kReportBlockCount>;

// The norms of a record of norms such as ComputeDailyNorms gives: each
// block's field as a Stored norm, so that the report, the chart and the
// diary treat them exactly as they treat the record itself.
LineNorms NormsOfRecord(const ProductBaseRec& norms);

// A stored value as the report writes it: value x 10000 rounded half to even
// (FloatToDecimal4), then FormatDecimal. Throws FloatingPointError when that
// leaves the signed 64-bit range (a magnitude of about 9.22e14 or more).
std::string ReportNumber(float value, char separator);

// The text of a norm line after kNormLabel, with the block's `unit`: a
// Stored norm as ReportNumber writes it (and its FloatingPointError), an
// Exact one as FormatDecimal does, a Range as "от <from> до <to>", each
// followed by the unit, and an Unset one as kNoNormText alone.
std::string NormText(const Norm& norm, std::string_view unit, char separator);

// The figure ReportNumber writes for a stored value (FloatToDecimal4), or
// nothing where it would throw.
std::optional<Decimal4> ReportFigure(float value) noexcept;

// Clears `report` and appends the kReportLineCount lines one at a time: the
// title (bold, kTitleColour), then in regular black an empty line,
// kProductsLabel with the joined names of `mealTotals`, an empty line, and
// per block the total line, the norm line (kNormLabel and the norm itself,
// not what is left to reach it) and an empty line. A number that cannot be
// written throws FloatingPointError before its line is appended; the lines
// appended before it stay.
void WriteNutritionReport(const ProductBaseRec& mealTotals, const ProductBaseRec& dailyNorms,
                          char separator, ReportSink& report);

// The same with a norm per line, each norm line kNormLabel and NormText.
// WriteNutritionReport of a record is this of NormsOfRecord.
void WriteNutritionReport(const ProductBaseRec& mealTotals, const LineNorms& norms, char separator,
                          ReportSink& report);

}  // namespace vitogram
