#include "meal/report.h"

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

std::string ReportNumber(float value, char separator) {
  return FormatDecimal(FloatToDecimal4(value), separator);
}

void WriteNutritionReport(const ProductBaseRec& mealTotals, const ProductBaseRec& dailyNorms,
                          char separator, ReportSink& report) {
  report.Clear();
  report.Append({std::string(kReportTitle), kReportPointSize, kTitleColour, true});

  const auto append = [&report](std::string text) {
    report.Append({std::move(text), kReportPointSize, kTextColour, false});
  };
  append({});
  append(Join(kProductsLabel, mealTotals.Name, {}));
  append({});
  for (const ReportBlock& block : kReportBlocks) {
    append(Join(block.label, ReportNumber(mealTotals.*block.field, separator), block.unit));
    append(Join(kNormLabel, ReportNumber(dailyNorms.*block.field, separator), block.unit));
    append({});
  }
}

}  // namespace vitogram
