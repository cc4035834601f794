/*
 * Writes the nutrition report into a sink: a title, the products, then for each block its total,
 * its norm and an empty line. Norms given as a record are first turned into one norm per line, so
 * both forms share one writer. ReportNumber lets the conversion's FloatingPointError through and
 * so ends the writing, while ReportFigure turns the same failure into an empty optional.
 */
#include "meal/report.h"

#include <cstddef>
#include <utility>

#include "number/decimal.h"

namespace vitogram {
namespace {

std::string Join(std::string_view label, std::string_view number, std::string_view unit) {
  std::string line;
  line.reserve(label.size() + number.size() + unit.size());
  line.append(label).append(number).append(unit);
  return line;
}

}  // namespace

LineNorms NormsOfRecord(const ProductBaseRec& norms) {
  LineNorms lines;
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    lines[block] = StoredNorm(norms.*kReportBlocks[block].field);
  }
  return lines;
}

std::string ReportNumber(float value, char separator) {
  return FormatDecimal(FloatToDecimal4(value), separator);
}

std::string NormText(const Norm& norm, std::string_view unit, char separator) {
  switch (norm.kind) {
    case NormKind::Stored:
      return Join(ReportNumber(norm.stored, separator), unit, {});
    case NormKind::Exact:
      return Join(FormatDecimal(norm.from, separator), unit, {});
    case NormKind::Range:
      // The unit stands once, after the upper bound. The inner Join's string is a temporary that
      // lives until the return expression is done, so the view of it stays valid.
      return Join("от ", FormatDecimal(norm.from, separator),
                  Join(" до ", FormatDecimal(norm.to, separator), unit));
    case NormKind::Unset:
      break;
  }
  return std::string(kNoNormText);
}

// Only FloatingPointError is caught; any other exception would end the program because of
// noexcept.
std::optional<Decimal4> ReportFigure(float value) noexcept {
  try {
    return FloatToDecimal4(value);
  } catch (const FloatingPointError&) {
    return std::nullopt;
  }
}

void WriteNutritionReport(const ProductBaseRec& mealTotals, const ProductBaseRec& dailyNorms,
                          char separator, ReportSink& report) {
  WriteNutritionReport(mealTotals, NormsOfRecord(dailyNorms), separator, report);
}

void WriteNutritionReport(const ProductBaseRec& mealTotals, const LineNorms& norms, char separator,
                          ReportSink& report) {
  // Emptied first, so a sink used again holds only the new report.
  report.Clear();
  report.Append({std::string(kReportTitle), kReportPointSize, kTitleColour, true});

  const auto append = [&report](std::string text) {
    report.Append({std::move(text), kReportPointSize, kTextColour, false});
  };
  append({});
  append(Join(kProductsLabel, mealTotals.Name, {}));
  append({});
  for (std::size_t i = 0; i < kReportBlockCount; ++i) {
    const ReportBlock& block = kReportBlocks[i];
    // `block.field` binds before `.*`, so this reads the total that the block's member pointer
    // selects.
    append(Join(block.label, ReportNumber(mealTotals.*block.field, separator), block.unit));
    append(Join(kNormLabel, NormText(norms[i], block.unit, separator), {}));
    append({});
  }
}

}  // namespace vitogram
