#pragma once

// A day's and a period's figures from what the diary holds, computed by the
// calorie press's own code: SumMeal for the totals, ComputeDailyNorms and
// ComputeLineNorms for the norms, WriteNutritionReport for the report. The
// norms follow the user's choice of norms at the time of reading, not at
// the time of recording: the diary keeps the person data, not the norms.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/product.h"
#include "diary/record.h"
#include "meal/calculator.h"
#include "meal/norms.h"
#include "meal/report.h"
#include "meal/wide.h"
#include "number/extended.h"

namespace vitogram {

// Where a day's norms come from.
enum class NormsBasis {
  // The person data of the latest meal of the day that has them.
  PersonalData,
  // No meal of the day has person data (age, weight and sex all filled, as a
  // press requires): only the fixed norms are set, energy, protein, fat and
  // digestible carbohydrates are 0.
  NoPersonalData,
  // The latest meal's age or weight is not a number: the fixed norms only, as
  // above, and `normsProblem` holds the message a press would show.
  NotANumber,
};

struct DayFigures {
  // SumMeal over every food of the day, in the order the meals were
  // recorded and then in food order, each with the amount
  // Decimal4ToFloat(grams): the totals a press of the same foods gives.
  // Name joins the foods' names with ", ".
  ProductBaseRec totals;
  // ComputeDailyNorms of `person`, or the fixed norms alone (see basis):
  // the program's tables whatever the choice.
  ProductBaseRec norms;
  // The norms of the report's lines by the choice: ComputeLineNorms of
  // `person`, or LineNormsWithoutPersonalData.
  LineNorms lineNorms = NormsOfRecord(norms);
  NormsBasis basis = NormsBasis::NoPersonalData;
  PersonalData person;       // the data the norms were taken from; empty for NoPersonalData
  std::string normsProblem;  // the ConversionError message for NotANumber, else empty
};

// The figures of one day's meals (as Diary::Day gives them), the norms by
// `choice`. `separator` is the decimal separator the person texts are read
// with. Never throws for person texts that are not numbers (NotANumber).
// The names in totals.Name are each cut as ShownText cuts them.
DayFigures ComputeDayFigures(std::span<const RecordedMeal> meals, char separator,
                             const NormsChoice& choice = {});

// The energy of one food as its row of the export has it (SumMeal of the
// food alone), and of a meal (SumMeal over its foods in order): what the
// day's page shows beside each.
float FoodEnergy(const RecordedFood& food);
float MealEnergy(const RecordedMeal& meal);

// A figure of the report's block `block` as a page rounds it for reading:
// whole kilocalories for the energy, one decimal for every other line. The
// report, the export and the tooltips keep the figure exact.
std::string ReadingFigure(Decimal4 value, std::size_t block, char separator);

// What the day's meals lack of the person data that the norms need, as the
// day's page says it: the age, the weight and the sex that the latest meal
// with any of them misses ("не записан возраст", "не записаны вес и пол"),
// all three when no meal has any ("не записаны возраст, вес и пол"). Empty
// when a meal has all three.
std::string MissingPersonalData(std::span<const RecordedMeal> meals);

// A day whose figures the report cannot write: a value beyond what four
// decimals in 64 bits hold (about 9.2e14), which only a file from outside
// holds, its amounts past the bounds of recording.
struct UnwritableDay {
  Date date;
  std::string meal;       // the meal of the food that makes it so; empty when the norms do
  std::string food;       // that food's name
  std::string gramsText;  // its amount as typed
  friend bool operator==(const UnwritableDay&, const UnwritableDay&) = default;
};

// Nothing when every figure of the day can be written: its totals and the
// norms of its lines (the report), and each food's own figures (the
// export's rows).
// Else the day and the first food that, alone or added to those before it
// in the day's order, makes a figure unwritable, or no food when the norms
// cannot be written. `meals` are one day's, `figures` their
// ComputeDayFigures.
std::optional<UnwritableDay> FindUnwritable(std::span<const RecordedMeal> meals,
                                            const DayFigures& figures);

// What is shown in the place of such a day's figures, naming the day and
// the food: "Цифры дня 2026-12-16 не записать: ...".
std::string UnwritableDayMessage(const UnwritableDay& day);

// ComputeDayFigures once the meals are read: `foods` are the products as
// recorded, `eaten` the (index into foods, amount in grams) pairs in order,
// `person` the latest complete person data of the day, null when there is
// none. Diary::FiguresOfPeriod calls it day by day.
DayFigures FiguresOfFoods(const std::vector<ProductBaseRec>& foods,
                          std::span<const SelectedEntry> eaten, const PersonalData* person,
                          char separator, const NormsChoice& choice = {});

// The 79-line report of a day: WriteNutritionReport of its totals and line
// norms.
void WriteDayReport(const DayFigures& day, char separator, ReportSink& report);

// A period's figures over the days that have records. For every nutrient
// field F (the spare ones included):
//   averageTotals.F = (sum over the days of the day's float total of F,
//                      worked in Extended) / dayCount, worked in Extended,
//                     then stored as a float;
//   averageNorms.F  = the same over the days' norms, but for the norms the
//                     program's tables take from the person data (energy,
//                     protein, fat, digestible carbohydrates), averaged
//                     over the days with person data alone (0 with none):
//                     a day without it has no such norm, not a norm of 0;
//   averageLineNorms[b] = the average of the days' line norms of block b
//                     (a Stored norm of those four on a day without person
//                     data counts as none, kNoPersonalDataWhy):
//                     where every day's is Stored, exactly as averageNorms
//                     (over the days, as a float); otherwise the figures
//                     (a Stored one as the report writes it) summed exactly
//                     over the days that have a norm of the line and divided
//                     by their number, rounded to four decimals, halves to
//                     even, a range's bounds apart (a single norm counts as
//                     a range of one value when other days have ranges);
//                     Unset when no day has one;
//   shortDays[i]    = the number of days whose norm of the field
//                     kNutrientColumns[i] is above 0 and whose total is below
//                     that norm: for a report line, its line norm's figure
//                     or lower bound against the total as the report writes
//                     it, a Stored norm as before; days without a norm of
//                     the line are not short.
// Days without records count for nothing: with none, every figure is 0 and
// every line norm Unset.
struct PeriodFigures {
  int dayCount = 0;                             // days with records in the period
  int daysWithPersonalData = 0;                 // of them, days whose norms have basis PersonalData
  ProductBaseRec averageTotals;                 // Name empty
  ProductBaseRec averageNorms;                  // Name empty
  LineNorms averageLineNorms{};                 // by report block
  std::array<int, kNutrientCount> shortDays{};  // by index of kNutrientColumns
};

// Adds up the days of a period in any order; Diary::FiguresOfPeriod feeds
// it one day at a time.
class PeriodSum {
 public:
  void AddDay(const DayFigures& day);
  PeriodFigures Result() const;

 private:
  int dayCount_ = 0;
  int daysWithPersonalData_ = 0;
  std::array<Extended, kNutrientCount> totals_{};
  std::array<Extended, kNutrientCount> norms_{};
  std::array<int, kNutrientCount> normDays_{};  // the days each of norms_ counts
  std::array<int, kNutrientCount> shortDays_{};

  // The line norms of the days, by report block.
  struct LineSum {
    int storedDays = 0;     // days with a Stored norm
    Extended stored = 0;    // their sum
    int exactDays = 0;      // days with an Exact or Range norm
    bool anyRange = false;  // of them, days with a range
    int figureDays = 0;     // days whose norm has a figure: all but unwritable Stored ones
    wide::Int128 from = 0;  // the sum of their figures or lower bounds
    wide::Int128 to = 0;    // the sum of their figures or upper bounds
    std::string_view why;   // of the first day without a norm
  };
  std::array<LineSum, kReportBlockCount> lines_{};
};

}  // namespace vitogram
