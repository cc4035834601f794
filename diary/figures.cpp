#include "diary/figures.h"

#include <vector>

#include "meal/norms.h"
#include "number/decimal.h"

namespace vitogram {

DayFigures FiguresOfFoods(const std::vector<ProductBaseRec>& foods,
                          std::span<const SelectedEntry> eaten, const PersonalData* person,
                          char separator) {
  DayFigures day;
  day.totals = SumMeal(foods, eaten);
  if (person != nullptr) {
    day.person = *person;
    try {
      day.norms = ComputeDailyNorms(person->age, person->weight, person->sexIndex,
                                    person->activityIndex, separator);
      day.basis = NormsBasis::PersonalData;
      return day;
    } catch (const ConversionError& e) {
      day.basis = NormsBasis::NotANumber;
      day.normsProblem = e.what();
    }
  }
  // No sex and no activity: ComputeDailyNorms sets the fixed norms alone.
  day.norms = ComputeDailyNorms("0", "0", -1, -1, separator);
  return day;
}

DayFigures ComputeDayFigures(std::span<const RecordedMeal> meals, char separator) {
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
  return FiguresOfFoods(foods, eaten, person, separator);
}

void WriteDayReport(const DayFigures& day, char separator, ReportSink& report) {
  WriteNutritionReport(day.totals, day.norms, separator, report);
}

void PeriodSum::AddDay(const DayFigures& day) {
  ++dayCount_;
  if (day.basis == NormsBasis::PersonalData) ++daysWithPersonalData_;
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    const float total = day.totals.*kNutrientColumns[i].field;
    const float norm = day.norms.*kNutrientColumns[i].field;
    totals_[i] = totals_[i] + Extended(total);
    norms_[i] = norms_[i] + Extended(norm);
    if (norm > 0 && total < norm) ++shortDays_[i];
  }
}

PeriodFigures PeriodSum::Result() const {
  PeriodFigures period;
  period.dayCount = dayCount_;
  period.daysWithPersonalData = daysWithPersonalData_;
  period.shortDays = shortDays_;
  if (dayCount_ == 0) return period;
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    period.averageTotals.*kNutrientColumns[i].field =
        static_cast<float>(totals_[i] / Extended(dayCount_));
    period.averageNorms.*kNutrientColumns[i].field =
        static_cast<float>(norms_[i] / Extended(dayCount_));
  }
  return period;
}

}  // namespace vitogram
