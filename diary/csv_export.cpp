#include "diary/csv_export.h"

#include <vector>

#include "diary/csv.h"
#include "diary/figures.h"
#include "meal/own_foods.h"
#include "meal/report.h"
#include "number/decimal.h"

namespace vitogram {
namespace {

using csv::AppendField;
using csv::AppendName;
using csv::kComma;
using csv::Line;

void AppendValues(Line& line, const ProductBaseRec& values) {
  for (const ReportBlock& block : kReportBlocks) {
    AppendField(line, ReportNumber(values.*block.field, kComma));
  }
}

std::string HeaderLine() {
  Line line;
  for (const std::string_view name : {"Строка", "Дата", "Приём пищи", "Продукт", "Граммы"}) {
    AppendField(line, name);
  }
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    AppendField(line, ValueLabel(block));
  }
  return line.text;
}

}  // namespace

std::string DiaryCsv(std::span<const RecordedMeal> meals, std::vector<UnwritableDay>& left) {
  std::string text(csv::kByteOrderMark);
  text += HeaderLine();
  text += csv::kLineEnd;
  for (std::size_t first = 0; first < meals.size();) {
    std::size_t end = first;
    while (end < meals.size() && meals[end].date == meals[first].date) ++end;
    const std::span<const RecordedMeal> day = meals.subspan(first, end - first);
    first = end;
    const DayFigures figures = ComputeDayFigures(day, kComma);
    if (std::optional<UnwritableDay> unwritable = FindUnwritable(day, figures)) {
      left.push_back(std::move(*unwritable));
      continue;
    }
    const std::string date = IsoDate(day.front().date);
    for (const RecordedMeal& meal : day) {
      for (const RecordedFood& food : meal.foods) {
        Line line;
        AppendField(line, kFoodRowLabel);
        AppendField(line, date);
        AppendName(line, meal.name);
        AppendName(line, food.product.Name);
        AppendField(line, FormatDecimal(food.grams, kComma));
        const SelectedEntry alone{0, Decimal4ToFloat(food.grams)};
        AppendValues(line, SumMeal({food.product}, {&alone, 1}));
        text += line.text;
        text += csv::kLineEnd;
      }
    }
    Line line;
    AppendField(line, kDayTotalLabel);
    AppendField(line, date);
    AppendField(line, "");
    AppendField(line, "");
    AppendField(line, "");
    AppendValues(line, figures.totals);
    text += line.text;
    text += csv::kLineEnd;
  }
  return text;
}

std::string MeasurementsCsv(std::span<const Measurement> measurements) {
  if (measurements.empty()) return {};
  std::string text(csv::kLineEnd);
  Line header;
  for (const std::string_view name :
       {"Строка", "Дата", "Вес, кг", "Рост, см", "Возраст, лет", "ИМТ", "Классификация"}) {
    AppendField(header, name);
  }
  text += header.text;
  text += csv::kLineEnd;
  for (const Measurement& measurement : measurements) {
    Line line;
    AppendField(line, kMeasurementRowLabel);
    AppendField(line, IsoDate(measurement.date));
    for (const Decimal4 figure : {measurement.weight, measurement.height, measurement.age}) {
      AppendField(line, FormatDecimal(figure, kComma));
    }
    const std::optional<Decimal4> bmi = MeasurementBmi(measurement);
    AppendField(line, bmi ? FormatDecimal(*bmi, kComma) : std::string());
    AppendField(line, MeasurementClass(measurement));
    text += line.text;
    text += csv::kLineEnd;
  }
  return text;
}

std::string NothingToExportMessage(Date first, Date last) {
  return "С " + ShownDate(first) + " по " + ShownDate(last) +
         " в дневнике нет записей: файл не записан";
}

std::vector<UnwritableDay> ExportCsv(const Diary& diary, Date first, Date last,
                                     const std::filesystem::path& target) {
  const std::vector<RecordedMeal> meals = diary.Meals(first, last);
  const std::vector<Measurement> measurements = diary.Measurements(first, last);
  if (meals.empty() && measurements.empty()) {
    throw DiaryError(NothingToExportMessage(first, last));
  }
  std::vector<UnwritableDay> left;
  const std::string text = DiaryCsv(meals, left) + MeasurementsCsv(measurements);
  csv::WriteCsvFile(target, text);
  return left;
}

}  // namespace vitogram
