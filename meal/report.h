#pragma once

// The nutrition report: the meal's totals beside the person's daily norms,
// written line by line, each line with its character attributes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/product.h"

namespace vitogram {

struct ReportLine {
  std::string text;  // UTF-8
  int pointSize = 12;
  std::uint32_t colour = 0;  // the colour as 0x00BBGGRR: 122 is red 122, 0 is black
  bool bold = false;
  friend bool operator==(const ReportLine&, const ReportLine&) = default;
};

// Where the report goes (the text box whose objectName is CaloriOtchet). Each
// line is shown as it is appended, so a failure part-way leaves the lines
// before it.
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

// The reported nutrients as indexes into kNutrientColumns, in report order:
// energy first, then record order; the spare fields (no label) are left out.
inline constexpr std::size_t kReportBlockCount = 25;
inline constexpr std::array<std::size_t, kReportBlockCount> kReportBlocks = [] {
  std::array<std::size_t, kReportBlockCount> blocks{};
  std::size_t next = 0;
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    if (kNutrientColumns[i].field == &ProductBaseRec::Energy) blocks[next++] = i;
  }
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    const NutrientColumn& column = kNutrientColumns[i];
    if (!column.label.empty() && column.field != &ProductBaseRec::Energy) blocks[next++] = i;
  }
  // A table with another number of labelled fields stops the build here.
  if (next != kReportBlockCount) throw "the nutrient table does not hold 25 reported fields";
  return blocks;
}();

// Title, empty line, products line, empty line, three lines per block.
inline constexpr std::size_t kReportLineCount = 4 + 3 * kReportBlockCount;

// A stored value as the report writes it: value x 10000 rounded half to even
// (FloatToDecimal4), then FormatDecimal. Throws FloatingPointError when that
// leaves the signed 64-bit range (a magnitude of about 9.22e14 or more).
std::string ReportNumber(float value, char separator);

// Clears `report` and appends the kReportLineCount lines one at a time: the
// title (bold, kTitleColour), then in regular black an empty line,
// kProductsLabel with the joined names of `mealTotals`, an empty line, and
// per block the total line, the norm line (kNormLabel and the norm itself,
// not what is left to reach it) and an empty line. A number that cannot be
// written throws FloatingPointError before its line is appended; the lines
// appended before it stay.
void WriteNutritionReport(const ProductBaseRec& mealTotals, const ProductBaseRec& dailyNorms,
                          char separator, ReportSink& report);

}  // namespace vitogram
