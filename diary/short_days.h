#pragma once

// A period's short days in the order of the report's lines.

#include <array>

#include "diary/figures.h"
#include "meal/report.h"

namespace vitogram {

// For each block of kReportBlocks, in report order, the days of `period`
// on which that block's nutrient fell short of its norm
// (PeriodFigures::shortDays is kept in the order of kNutrientColumns).
std::array<int, kReportBlockCount> ShortDaysByReportLine(const PeriodFigures& period);

}  // namespace vitogram
