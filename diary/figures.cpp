/*
 * Works out the totals and norms of a day from its recorded meals, then sums days into the
 * averages of a period. A day's meals are first flattened into parallel lists of products and
 * amounts, which SumMeal adds up, while the latest complete person data goes into the norms.
 * FindUnwritable flattens the same meals again to name the food behind a figure too large to
 * write, so it must get the meals its figures came from. PeriodSum takes finished days one by one,
 * keeps counts beside its sums because a day may lack a norm, and divides only in Result.
 */
#include "diary/figures.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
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
    // Copied before the try block, so the data stays in the result even when its age or weight
    // turns out not to be a number.
    day.person = *person;
    // The table norms may already be set when a later call throws; the code after the block then
    // overwrites both kinds of norms, so no half-computed set remains.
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

namespace {

// The day's foods in the order the meals were recorded and then in food
// order, each with the amount a press reads: the Decimal4 rounded to the
// nearest float; and where each came from.
struct DayFoods {
  std::vector<ProductBaseRec> products;
  std::vector<SelectedEntry> eaten;
  // Parallel to `eaten`. These pointers and `person` point into the caller's meals, which must
  // outlive this object.
  std::vector<std::pair<const RecordedMeal*, const RecordedFood*>> from;
  const PersonalData* person = nullptr;  // the latest complete one

  explicit DayFoods(std::span<const RecordedMeal> meals) {
    for (const RecordedMeal& meal : meals) {
      // A later complete meal replaces an earlier one, while an incomplete meal leaves the earlier
      // data in force.
      if (PersonalDataComplete(meal.person)) person = &meal.person;
      for (const RecordedFood& food : meal.foods) {
        // The reference holds only until the next emplace_back, which may move the products; it is
        // not used past this iteration.
        ProductBaseRec& product = products.emplace_back(food.product);
        product.Name = ShownText(product.Name);
        eaten.push_back(
            {static_cast<std::int32_t>(products.size() - 1), Decimal4ToFloat(food.grams)});
        from.emplace_back(&meal, &food);
      }
    }
  }
};

// Whether the report and the export can write every figure they show.
bool Writable(const ProductBaseRec& values) {
  for (const ReportBlock& block : kReportBlocks) {
    if (!ReportFigure(values.*block.field)) return false;
  }
  return true;
}

// Whether the report can write every norm: an exact one always is.
bool Writable(const LineNorms& norms) {
  for (const Norm& norm : norms) {
    // A stored norm is a float that may not fit a report figure, whereas the other kinds already
    // hold Decimal4 values.
    if (norm.kind == NormKind::Stored && !ReportFigure(norm.stored)) return false;
  }
  return true;
}

}  // namespace

DayFigures ComputeDayFigures(std::span<const RecordedMeal> meals, char separator,
                             const NormsChoice& choice) {
  const DayFoods day(meals);
  return FiguresOfFoods(day.products, day.eaten, day.person, separator, choice);
}

std::optional<UnwritableDay> FindUnwritable(std::span<const RecordedMeal> meals,
                                            const DayFigures& figures) {
  // Besides having nothing to report, an empty day has no first meal to take the date from further
  // down.
  if (meals.empty()) return std::nullopt;
  const DayFoods day(meals);
  // Takes the name from the recorded food, not from the shortened copy in `products`;
  // UnwritableDayMessage does its own shortening.
  const auto named = [&](std::size_t i) {
    const auto [meal, food] = day.from[i];
    return UnwritableDay{meal->date, meal->name, food->product.Name, food->gramsText};
  };
  for (std::size_t i = 0; i < day.eaten.size(); ++i) {
    // The index is 0 because SumMeal gets a list of this one product, whatever its place in the
    // day.
    const SelectedEntry alone{0, day.eaten[i].amount};
    if (!Writable(SumMeal({day.products[i]}, {&alone, 1}))) return named(i);
  }
  if (!Writable(figures.totals)) {
    // The first food whose addition makes the sum unwritable: the sum of
    // none is 0, that of all is not, and halving keeps one end of each.
    std::size_t writable = 0;
    std::size_t unwritable = day.eaten.size();
    // The first `writable` foods fit and the first `unwritable` do not. With five foods of which
    // the third tips the sum, the middles are 2 (fits) and 3 (does not), the bounds end at 2 and
    // 3, and index 2 names the third food.
    while (unwritable - writable > 1) {
      const std::size_t middle = writable + (unwritable - writable) / 2;
      const bool fits = Writable(SumMeal(day.products, std::span(day.eaten).first(middle)));
      (fits ? writable : unwritable) = middle;
    }
    return named(unwritable - 1);
  }
  // Checked last, so a food is named in preference to the norms when both are too large.
  if (!Writable(figures.lineNorms)) return UnwritableDay{meals.front().date, {}, {}, {}};
  return std::nullopt;
}

std::string UnwritableDayMessage(const UnwritableDay& day) {
  const std::string start = "Цифры дня " + ShownDate(day.date) + " не записать: ";
  const std::string tooLarge = " больше, чем умещается в отчёте";
  if (day.food.empty()) {
    return start + "нормы по возрасту и весу, записанным в этот день," + tooLarge;
  }
  return start + "у продукта «" + ShownText(day.food, kQuotedCharacters) + "» (" +
         ShownText(day.gramsText, 30) + " г) в приёме пищи «" +
         ShownText(day.meal, kQuotedCharacters) + "» числа" + tooLarge;
}

float FoodEnergy(const RecordedFood& food) {
  const SelectedEntry alone{0, Decimal4ToFloat(food.grams)};
  return SumMeal({food.product}, {&alone, 1}).Energy;
}

// Reads only the energy of the sum, so the product names need no shortening here as they do for
// the day.
float MealEnergy(const RecordedMeal& meal) {
  std::vector<ProductBaseRec> products;
  std::vector<SelectedEntry> eaten;
  products.reserve(meal.foods.size());
  eaten.reserve(meal.foods.size());
  for (const RecordedFood& food : meal.foods) {
    products.push_back(food.product);
    eaten.push_back({static_cast<std::int32_t>(products.size() - 1), Decimal4ToFloat(food.grams)});
  }
  return SumMeal(products, eaten).Energy;
}

std::string ReadingFigure(Decimal4 value, std::size_t block, char separator) {
  // Block 0 is the energy line: 12.34 reads as 12 there and as 12.3 in another block.
  return FormatDecimal(RoundDecimal(value, block == 0 ? 0 : 1), separator);
}

std::string MissingPersonalData(std::span<const RecordedMeal> meals) {
  const PersonalData* latest = nullptr;
  for (const RecordedMeal& meal : meals) {
    const PersonalData& person = meal.person;
    if (PersonalDataComplete(person)) return {};
    // Keeps the last meal with at least one field filled and does not merge meals: an age in one
    // meal and a weight in a later one leave the age and the sex missing.
    if (!person.age.empty() || !person.weight.empty() || !person.sex.empty()) latest = &person;
  }
  std::vector<std::string_view> missing;
  if (!latest || latest->age.empty()) missing.push_back("возраст");
  if (!latest || latest->weight.empty()) missing.push_back("вес");
  if (!latest || latest->sex.empty()) missing.push_back("пол");
  std::string text = missing.size() == 1 ? "не записан " : "не записаны ";
  for (std::size_t i = 0; i < missing.size(); ++i) {
    // The last item is joined with the conjunction and those before it with commas; two items get
    // the conjunction alone.
    if (i > 0) text += i + 1 == missing.size() ? " и " : ", ";
    text += missing[i];
  }
  return text;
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
      // A norm of 0 or less sets no demand, so no total falls short of it.
      return norm.stored > 0 && total < norm.stored;
    case NormKind::Exact:
    case NormKind::Range:
      if (norm.from <= 0) return false;
      // Compares the figure as the report writes it, so a total printed equal to its norm is not
      // short. For a range only the lower bound counts, and a total above the range is not short
      // either.
      if (const std::optional<Decimal4> figure = ReportFigure(total)) return *figure < norm.from;
      return total < 0;  // too large to write: far above or below any norm
    case NormKind::Unset:
      break;
  }
  return false;
}

// `days` must not be 0. A sum of 0.0005 over 2 days is 0.00025 and gives 0.0002, the even
// neighbour; 0.0007 over 2 gives 0.0004.
Decimal4 Average(wide::Int128 sum, int days) {
  return wide::Saturate(wide::DivideHalfToEven(sum, days));
}

// The norms that the program's tables take from the person data: on a day
// without it they are 0, which is no norm the day had, and the period's
// average counts them only over the days whose norms were computed.
constexpr std::array kPersonalNormFields = {&ProductBaseRec::Energy, &ProductBaseRec::Protein,
                                            &ProductBaseRec::Fat, &ProductBaseRec::DigestibleCarbs};

constexpr bool IsPersonalNorm(float ProductBaseRec::*field) {
  for (const auto personal : kPersonalNormFields) {
    if (personal == field) return true;
  }
  return false;
}

}  // namespace

// Goes over the day twice: by nutrient field for the totals, table norms and short days, then by
// report block for the line norms, which may differ from the table.
void PeriodSum::AddDay(const DayFigures& day) {
  ++dayCount_;
  const bool computed = day.basis == NormsBasis::PersonalData;
  if (computed) ++daysWithPersonalData_;
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    const float total = day.totals.*kNutrientColumns[i].field;
    const float norm = day.norms.*kNutrientColumns[i].field;
    // Added in Extended, so the sum is not rounded to a float after each day.
    totals_[i] = totals_[i] + Extended(total);
    // Energy norms of 2000 and 2200 with a third day lacking person data average 2100 over two
    // days, not 1400 over three.
    if (computed || !IsPersonalNorm(kNutrientColumns[i].field)) {
      norms_[i] = norms_[i] + Extended(norm);
      ++normDays_[i];
    }
    const std::size_t block = kBlockOfColumn[i];
    // Fields shown in the report are judged by the norm the report shows; the spare ones have no
    // line, so they are judged by the table norm.
    const bool isShort =
        block < kReportBlockCount ? ShortOf(day.lineNorms[block], total) : norm > 0 && total < norm;
    if (isShort) ++shortDays_[i];
  }
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    const Norm& norm = day.lineNorms[block];
    LineSum& sum = lines_[block];
    std::optional<Decimal4> from = norm.from;
    // Only stored norms depend on the person data in this way; an exact or range norm for the same
    // line counts on such a day too.
    const bool notComputed =
        norm.kind == NormKind::Stored && !computed && IsPersonalNorm(kReportBlocks[block].field);
    if (notComputed || norm.kind == NormKind::Unset) {
      // The first day's reason is kept. It is held as a view, so the text behind it must outlive
      // this sum.
      if (sum.why.empty()) sum.why = notComputed ? kNoPersonalDataWhy : norm.why;
      continue;
    }
    switch (norm.kind) {
      // Filtered out above; the case keeps the switch complete over the kinds.
      case NormKind::Unset:
        continue;
      case NormKind::Stored:
        ++sum.storedDays;
        sum.stored = sum.stored + Extended(norm.stored);
        // Empty when the norm is too large to write: the day then stays in the stored sum but is
        // left out of the figures.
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
    // A single value goes into both bounds: a range of 50 to 70 on one day and an exact 60 on
    // another average to 55 to 65.
    sum.to += norm.kind == NormKind::Range ? norm.to : *from;
  }
}

PeriodFigures PeriodSum::Result() const {
  PeriodFigures period;
  period.dayCount = dayCount_;
  period.daysWithPersonalData = daysWithPersonalData_;
  period.shortDays = shortDays_;
  // Filled before the early return, so a period without days has unset line norms too.
  period.averageLineNorms.fill(UnsetNorm({}));
  if (dayCount_ == 0) return period;
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    period.averageTotals.*kNutrientColumns[i].field =
        static_cast<float>(totals_[i] / Extended(dayCount_));
    // With no day counted the average keeps its 0, and the division by zero is avoided.
    if (normDays_[i] > 0) {
      period.averageNorms.*kNutrientColumns[i].field =
          static_cast<float>(norms_[i] / Extended(normDays_[i]));
    }
  }
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    const LineSum& sum = lines_[block];
    Norm& norm = period.averageLineNorms[block];
    // Purely stored norms are averaged as floats, including those too large to write. One exact or
    // range day switches the line to decimal figures, where a stored day counts only if it could
    // be written.
    if (sum.exactDays == 0 && sum.storedDays > 0) {
      norm = StoredNorm(static_cast<float>(sum.stored / Extended(sum.storedDays)));
    } else if (sum.exactDays > 0 && sum.figureDays > 0) {
      const Decimal4 from = Average(sum.from, sum.figureDays);
      norm = sum.anyRange ? RangeNorm(from, Average(sum.to, sum.figureDays)) : ExactNorm(from);
    } else {
      // Reached when no day had a norm for this line, since an exact or range day always adds a
      // figure.
      norm = UnsetNorm(sum.why);
    }
  }
  return period;
}

}  // namespace vitogram
