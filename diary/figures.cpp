#include "diary/figures.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "meal/norms.h"
#include "number/decimal.h"

namespace vitogram {

DayFigures FiguresOfFoods(const std::vector<ProductBaseRec>& foods,
                          std::span<const SelectedEntry> eaten, const PersonalData* person,
                          char separator, const NormsChoice& choice) {
  DayFigures day;
  day.totals = SumMeal(foods, eaten);
  if (person != nullptr) {
    day.person = *person;
    try {
      day.norms = ComputeDailyNorms(person->age, person->weight, person->sexIndex,
                                    person->activityIndex, separator);
      day.lineNorms = LineNormsOf(day.norms, person->age, person->sexIndex, person->activityIndex,
                                  choice, separator);
      day.basis = NormsBasis::PersonalData;
      return day;
    } catch (const ConversionError& e) {
      day.basis = NormsBasis::NotANumber;
      day.normsProblem = e.what();
    }
  }
  // No sex and no activity: ComputeDailyNorms sets the fixed norms alone.
  day.norms = ComputeDailyNorms("0", "0", -1, -1, separator);
  day.lineNorms = LineNormsWithoutPersonalData(choice);
  return day;
}

DayFigures ComputeDayFigures(std::span<const RecordedMeal> meals, char separator,
                             const NormsChoice& choice) {
  std::vector<ProductBaseRec> foods;
  std::vector<SelectedEntry> eaten;
  const PersonalData* person = nullptr;
  for (const RecordedMeal& meal : meals) {
    if (PersonalDataComplete(meal.person)) person = &meal.person;
    for (const RecordedFood& food : meal.foods) {
      foods.push_back(food.product);
      // As a press reads an amount: the Decimal4 rounded to the nearest float.
      eaten.push_back({static_cast<std::int32_t>(foods.size() - 1), Decimal4ToFloat(food.grams)});
    }
  }
  return FiguresOfFoods(foods, eaten, person, separator, choice);
}

void WriteDayReport(const DayFigures& day, char separator, ReportSink& report) {
  WriteNutritionReport(day.totals, day.lineNorms, separator, report);
}

namespace {

// The report block of each field of kNutrientColumns; kReportBlockCount
// for a spare one.
constexpr std::array<std::size_t, kNutrientCount> kBlockOfColumn = [] {
  std::array<std::size_t, kNutrientCount> blocks{};
  for (std::size_t i = 0; i < kNutrientCount; ++i) {
    blocks[i] = kReportBlockCount;
    for (std::size_t block = 0; block < kReportBlockCount; ++block) {
      if (kReportBlocks[block].field == kNutrientColumns[i].field) blocks[i] = block;
    }
  }
  return blocks;
}();

// Whether a day with `total` falls short of its line norm.
bool ShortOf(const Norm& norm, float total) {
  switch (norm.kind) {
    case NormKind::Stored:
      return norm.stored > 0 && total < norm.stored;
    case NormKind::Exact:
    case NormKind::Range:
      if (norm.from <= 0) return false;
      if (const std::optional<Decimal4> figure = ReportFigure(total)) return *figure < norm.from;
      return total < 0;  // too large to write: far above or below any norm
    case NormKind::Unset:
      break;
  }
  return false;
}

Decimal4 Average(wide::Int128 sum, int days) {
  return wide::Saturate(wide::DivideHalfToEven(sum, days));
}

}  // namespace

void PeriodSum::AddDay(const DayFigures& day) {
  ++dayCount_;
  if (day.basis == NormsBasis::PersonalData) ++daysWithPersonalData_;
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    const float total = day.totals.*kNutrientColumns[i].field;
    const float norm = day.norms.*kNutrientColumns[i].field;
    totals_[i] = totals_[i] + Extended(total);
    norms_[i] = norms_[i] + Extended(norm);
    const std::size_t block = kBlockOfColumn[i];
    const bool isShort =
        block < kReportBlockCount ? ShortOf(day.lineNorms[block], total) : norm > 0 && total < norm;
    if (isShort) ++shortDays_[i];
  }
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    const Norm& norm = day.lineNorms[block];
    LineSum& sum = lines_[block];
    std::optional<Decimal4> from = norm.from;
    switch (norm.kind) {
      case NormKind::Unset:
        if (sum.why.empty()) sum.why = norm.why;
        continue;
      case NormKind::Stored:
        ++sum.storedDays;
        sum.stored = sum.stored + Extended(norm.stored);
        from = ReportFigure(norm.stored);
        break;
      case NormKind::Range:
        sum.anyRange = true;
        [[fallthrough]];
      case NormKind::Exact:
        ++sum.exactDays;
        break;
    }
    if (!from) continue;
    ++sum.figureDays;
    sum.from += *from;
    sum.to += norm.kind == NormKind::Range ? norm.to : *from;
  }
}

PeriodFigures PeriodSum::Result() const {
  PeriodFigures period;
  period.dayCount = dayCount_;
  period.daysWithPersonalData = daysWithPersonalData_;
  period.shortDays = shortDays_;
  period.averageLineNorms.fill(UnsetNorm({}));
  if (dayCount_ == 0) return period;
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    period.averageTotals.*kNutrientColumns[i].field =
        static_cast<float>(totals_[i] / Extended(dayCount_));
    period.averageNorms.*kNutrientColumns[i].field =
        static_cast<float>(norms_[i] / Extended(dayCount_));
  }
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    const LineSum& sum = lines_[block];
    Norm& norm = period.averageLineNorms[block];
    if (sum.exactDays == 0 && sum.storedDays > 0) {
      norm = StoredNorm(static_cast<float>(sum.stored / Extended(sum.storedDays)));
    } else if (sum.exactDays > 0 && sum.figureDays > 0) {
      const Decimal4 from = Average(sum.from, sum.figureDays);
      norm = sum.anyRange ? RangeNorm(from, Average(sum.to, sum.figureDays)) : ExactNorm(from);
    } else {
      norm = UnsetNorm(sum.why);
    }
  }
  return period;
}

}  // namespace vitogram
