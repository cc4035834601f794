#include "diary/short_days.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>

namespace vitogram {
namespace {

using ::testing::ElementsAreArray;

// Each field's short days set to its file column: the report's lines then
// read the columns in report order, energy first and the spare fields
// (columns 5, 8 and 13) left out.
TEST(ShortDaysByReportLine, FollowTheReportsOrder) {
  PeriodFigures period;
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    period.shortDays[i] = int(kNutrientColumns[i].column);
  }
  EXPECT_THAT(ShortDaysByReportLine(period),
              ElementsAreArray({29, 2,  3,  4,  6,  7,  9,  10, 11, 12, 14, 15, 16,
                                17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}));
}

}  // namespace
}  // namespace vitogram
