// A day's and a period's figures: the press's own totals, norms and report.

#include "diary/figures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diary/diary.h"
#include "meal/norms.h"
#include "testing/diary_records.h"
#include "testing/fake_product_list.h"
#include "testing/line_norms.h"
#include "testing/recording_sinks.h"

namespace vitogram::test {
namespace {

using ::testing::ElementsAreArray;

// A catalogue of three products in two groups, typed amounts that are not
// round in binary, and a press of them beside the same foods in the diary.
TEST_F(DiaryTest, DayFiguresAreThoseOfAPressOfTheSameFoods) {
  Catalogue catalogue;
  catalogue.ProductBase[0] = Product("Молоко", 60.3f);
  catalogue.ProductBase[1] = Product("Кефир", 50.7f);
  catalogue.ProductBase[2] = Product("Гречка", 313.1f);
  catalogue.Count = 3;
  FakeProductLists lists;
  lists[0].rows = {{"Молоко", "123,4567"}, {"Кефир", "0,3"}};
  lists[4].rows = {{"Гречка", "77,7"}};
  const PersonalData person{"25", "70", "Мужской", 0, 1};

  RecordingReportSink press;
  const MealCalculator calculator(catalogue, Pointers(lists));
  ASSERT_TRUE(calculator.Press(person, kComma, press));

  // The same foods in two meals, in the press's order; person data with the
  // second meal only.
  Diary diary(path_);
  const Date today = Day(2026, 12, 16);
  diary.Record(Meal(today, "Завтрак",
                    {Food(catalogue.ProductBase[0], "123,4567", 0),
                     Food(catalogue.ProductBase[1], "0,3", 0)}),
               kToday);
  diary.Record(Meal(today, "Обед", {Food(catalogue.ProductBase[2], "77,7", 4)}, person), kToday);
  // A later catalogue changes nothing recorded.
  catalogue.ProductBase[0] = Product("Молоко", 1);

  const DayFigures day = ComputeDayFigures(diary.Day(today), kComma);
  EXPECT_EQ(day.basis, NormsBasis::PersonalData);
  EXPECT_EQ(day.person, person);
  EXPECT_EQ(day.totals.Name, "Молоко, Кефир, Гречка");
  RecordingReportSink report;
  WriteDayReport(day, kComma, report);
  EXPECT_EQ(report.lines, press.lines);
}

TEST(DayFigures, NormsComeFromTheLatestCompletePersonData) {
  const Date today = Day(2026, 12, 16);
  const RecordedFood food = Food(Product("Суп", 30), "100");
  const PersonalData man{"25", "70", "Мужской", kMaleIndex, 1};      // 3000 kcal
  const PersonalData woman{"40", "60", "Женский", kFemaleIndex, 4};  // 3900 kcal
  const PersonalData noSex{"25", "70", "", -1, 1};
  const PersonalData letters{"двадцать", "70", "Мужской", kMaleIndex, 1};
  const ProductBaseRec fixedOnly = ComputeDailyNorms("0", "0", -1, -1, kComma);
  const struct {
    const char* what;
    std::vector<PersonalData> people;  // one meal each, in recording order
    NormsBasis basis;
    PersonalData person;
    float energy;
    std::string problem;
  } cases[] = {
      {"none", {{}, noSex}, NormsBasis::NoPersonalData, {}, 0, ""},
      {"the latest", {man, woman}, NormsBasis::PersonalData, woman, 3900, ""},
      {"incomplete ones skipped", {woman, man, noSex, {}}, NormsBasis::PersonalData, man, 3000, ""},
      {"not a number",
       {man, letters},
       NormsBasis::NotANumber,
       letters,
       0,
       "'двадцать' is not a valid floating point value"},
      {"blanks are filled",
       {{" ", "70", " ", kMaleIndex, 1}},
       NormsBasis::NotANumber,
       {" ", "70", " ", kMaleIndex, 1},
       0,
       "' ' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<RecordedMeal> meals;
    for (const PersonalData& person : c.people)
      meals.push_back(Meal(today, "Обед", {food}, person));
    const DayFigures day = ComputeDayFigures(meals, kComma);
    EXPECT_EQ(day.basis, c.basis);
    EXPECT_EQ(day.person, c.person);
    EXPECT_EQ(day.normsProblem, c.problem);
    EXPECT_EQ(day.norms.Energy, c.energy);
    EXPECT_EQ(day.norms.Water, fixedOnly.Water);
    if (c.basis != NormsBasis::PersonalData) {
      EXPECT_EQ(day.norms, fixedOnly);
    }
  }
}

// The day's page: its meals by kind, the energy of each food and meal as
// the export and the report work it, and what its note says is missing.
TEST(DayAtAGlance, MealsByKindEnergiesAndWhatIsMissing) {
  const Date date = Day(2026, 12, 16);
  ProductBaseRec apple;
  apple.Name = "Яблоки";
  apple.Energy = 52.3f;
  const auto meal = [&](MealId id, std::string name, int hour, PersonalData person = {}) {
    RecordedMeal recorded = Meal(date, std::move(name), {Food(apple, "150,5")}, person);
    recorded.id = id;
    recorded.recordedAt = Moment(date, hour);
    return recorded;
  };
  std::vector<RecordedMeal> meals = {
      meal(1, "Полдник", 16), meal(2, "Ужин", 19),    meal(3, "Обед", 13),  meal(4, "Завтрак", 8),
      meal(5, "Обед", 12),    meal(6, "Перекус", 10), meal(7, "Ночной", 23)};
  OrderForTheDay(meals);
  std::vector<MealId> order;
  for (const RecordedMeal& m : meals) order.push_back(m.id);
  EXPECT_EQ(order, (std::vector<MealId>{4, 5, 3, 2, 6, 1, 7}));

  RecordedMeal two = meals.front();
  two.foods.push_back(Food(apple, "0,5"));
  EXPECT_EQ(FoodEnergy(two.foods[0]), 78.7115f);  // 1,505 x 52,3 in float steps
  EXPECT_EQ(MealEnergy(two), ComputeDayFigures({&two, 1}, kComma).totals.Energy);
  EXPECT_EQ(ReadingFigure(FloatToDecimal4(MealEnergy(two)), 0, kComma), "79");
  EXPECT_EQ(ReadingFigure(123456, 1, kComma), "12,3");

  const struct {
    std::vector<PersonalData> people;
    std::string missing;
  } cases[] = {
      {{{}}, "не записаны возраст, вес и пол"},
      {{{"", "70", "Мужской", 0, 1}}, "не записан возраст"},
      {{{"25", "", "", -1, -1}}, "не записаны вес и пол"},
      {{{"25", "70", "", -1, 1}, {}}, "не записан пол"},  // the latest meal with any
      {{{"", "70", "", -1, -1}, {"25", "70", "Женский", 1, 1}}, ""},
  };
  for (const auto& c : cases) {
    std::vector<RecordedMeal> day;
    for (const PersonalData& person : c.people) day.push_back(meal(1, "Обед", 12, person));
    EXPECT_EQ(MissingPersonalData(day), c.missing);
  }
}

// Three days in the range, one before it and one after; per 100 g the food
// has 1000 kcal and 10 g of protein, nothing else.
TEST_F(DiaryTest, PeriodAveragesAndShortDays) {
  ProductBaseRec dense;
  dense.Name = "Концентрат";
  dense.Energy = 1000;
  dense.Protein = 10;
  const PersonalData man{"25", "70", "Мужской", kMaleIndex, 1};  // 3000 kcal, 96 g protein
  Diary diary(path_);
  diary.Record(Meal(Day(2026, 11, 30), "Обед", {Food(dense, "1000")}, man), kToday);
  // 1000 kcal, 10 g: both short
  diary.Record(Meal(Day(2026, 12, 1), "Завтрак", {Food(dense, "40")}, man), kToday);
  diary.Record(Meal(Day(2026, 12, 1), "Ужин", {Food(dense, "60")}), kToday);
  // 3500 kcal, 35 g: only protein short
  diary.Record(Meal(Day(2026, 12, 3), "Обед", {Food(dense, "350")}, man), kToday);
  // 500 kcal, 5 g, no person data: norms of 0 count no short day
  diary.Record(Meal(Day(2026, 12, 7), "Обед", {Food(dense, "50")}), kToday);
  diary.Record(Meal(Day(2026, 12, 8), "Обед", {Food(dense, "1000")}, man), kToday);

  const PeriodFigures period = diary.FiguresOfPeriod(Day(2026, 12, 1), Day(2026, 12, 7), kComma);
  EXPECT_EQ(period.dayCount, 3);
  EXPECT_EQ(period.daysWithPersonalData, 2);
  EXPECT_EQ(period.averageTotals.Energy, 1666.6666f);  // 5000 / 3
  // The norms of the person data over the two days that have it: the day
  // without it had no such norm, not one of 0.
  EXPECT_EQ(period.averageNorms.Energy, 3000);
  EXPECT_EQ(period.averageLineNorms[0], StoredNorm(3000));
  EXPECT_EQ(period.averageTotals.Protein, 16.666666f);  // 50 / 3
  EXPECT_EQ(period.averageNorms.Protein, 96);
  EXPECT_EQ(period.averageTotals.Water, 0);
  EXPECT_EQ(period.averageNorms.Water, 2000);
  EXPECT_EQ(period.averageNorms.Thiamine, 1.4f);
  EXPECT_EQ(period.averageTotals.Name, "");

  std::array<int, kNutrientCount> shortDays{};
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    const float norm = ComputeDailyNorms("0", "0", -1, -1, kComma).*kNutrientColumns[i].field;
    if (norm > 0) shortDays[i] = 3;  // a fixed norm, and no food holds the nutrient
    if (kNutrientColumns[i].field == &ProductBaseRec::Energy) shortDays[i] = 1;
    // The group norms of fat and carbohydrates, on the two days with person data.
    if (kNutrientColumns[i].field == &ProductBaseRec::Protein ||
        kNutrientColumns[i].field == &ProductBaseRec::Fat ||
        kNutrientColumns[i].field == &ProductBaseRec::DigestibleCarbs) {
      shortDays[i] = 2;
    }
  }
  EXPECT_THAT(period.shortDays, ElementsAreArray(shortDays));

  // The same from the days' own figures.
  PeriodSum sum;
  for (const Date date : {Day(2026, 12, 1), Day(2026, 12, 3), Day(2026, 12, 7)}) {
    sum.AddDay(ComputeDayFigures(diary.Day(date), kComma));
  }
  const PeriodFigures byDays = sum.Result();
  EXPECT_EQ(byDays.averageTotals, period.averageTotals);
  EXPECT_EQ(byDays.averageNorms, period.averageNorms);
  EXPECT_EQ(byDays.shortDays, period.shortDays);

  // With no day of person data those norms have no average; the fixed
  // ones stand.
  const PeriodFigures unknown = diary.FiguresOfPeriod(Day(2026, 12, 7), Day(2026, 12, 7), kComma);
  EXPECT_EQ(unknown.averageNorms.Energy, 0);
  EXPECT_EQ(unknown.averageLineNorms[0], UnsetNorm(kNoPersonalDataWhy));
  EXPECT_EQ(unknown.averageNorms.Water, 2000);

  const PeriodFigures none = diary.FiguresOfPeriod(Day(2026, 12, 9), Day(2027, 1, 1), kComma);
  EXPECT_EQ(none.dayCount, 0);
  EXPECT_EQ(none.averageNorms, ProductBaseRec{});
}

// Figures past what the report writes come only from a file from outside:
// the day is named with the food that makes them so, alone or added to
// those before it.
TEST(DayFigures, UnwritableFiguresNameTheFood) {
  const Date day = Day(2026, 12, 16);
  ProductBaseRec sugar;
  sugar.Name = "Сахар";
  sugar.Energy = 400;
  const auto food = [&](std::string grams) {
    RecordedFood made = Food(sugar, std::move(grams));
    return made;
  };
  // 5e14 g of 400 kcal per 100 g: 2e15 kcal, beyond the report's 9.2e14.
  const RecordedFood huge = food("500000000000000");
  // 2e14 g: 8e14 kcal, written alone, not beside another of them.
  const RecordedFood large = food("200000000000000");
  const PersonalData giant{"30", "900000000000000", "Мужской", kMaleIndex, 19};
  const struct {
    const char* what;
    std::vector<RecordedMeal> meals;
    std::optional<UnwritableDay> found;
  } cases[] = {
      {"all written", {Meal(day, "Обед", {food("100"), large})}, std::nullopt},
      {"one food alone",
       {Meal(day, "Завтрак", {food("100")}), Meal(day, "Обед", {food("1"), huge})},
       UnwritableDay{day, "Обед", "Сахар", "500000000000000"}},
      {"the sum, at the second large food",
       {Meal(day, "Завтрак", {large}), Meal(day, "Обед", {food("1"), food("2"), large, food("3")})},
       UnwritableDay{day, "Обед", "Сахар", "200000000000000"}},
      {"the norms", {Meal(day, "Обед", {food("100")}, giant)}, UnwritableDay{day, "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindUnwritable(c.meals, ComputeDayFigures(c.meals, kComma)), c.found);
  }
  EXPECT_EQ(UnwritableDayMessage({day, "Обед", "Сахар", "500000000000000"}),
            "Цифры дня 16.12.2026 не записать: у продукта «Сахар» (500000000000000 г) в приёме "
            "пищи «Обед» числа больше, чем умещается в отчёте");
  EXPECT_EQ(UnwritableDayMessage({day, "", "", ""}),
            "Цифры дня 16.12.2026 не записать: нормы по возрасту и весу, записанным в этот день, "
            "больше, чем умещается в отчёте");
}

// A name of any length in a file from outside is shown, and reported, cut
// to the catalogue's longest.
TEST(DayFigures, NamesAreShownCut) {
  std::string longest;
  for (int i = 0; i < 255; ++i) longest += "щ";
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"Суп", "Суп"},
      {longest, longest},
      {longest + "и", longest + "…"},
      {longest + std::string(256 * 1024, 'x'), longest + "…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.size());
    EXPECT_EQ(ShownText(c.name), c.shown);
    const std::vector<RecordedMeal> meals = {Meal(
        Day(2026, 12, 16), "Обед", {Food(Product(c.name, 1), "1"), Food(Product("Чай", 1), "1")})};
    EXPECT_EQ(ComputeDayFigures(meals, kComma).totals.Name, c.shown + ", Чай");
  }
}

// Under the 2021 norms: a woman of 25 and a man of 25, both in "1-я
// группа", and a day without person data. Per 100 g each day's food holds
// the day's totals.
TEST_F(DiaryTest, PeriodOfRangesAndLinesWithoutANorm) {
  const auto food = [](float energy, float pufa, float fibre) {
    ProductBaseRec product;
    product.Name = "Обед";
    product.Energy = energy;
    product.Pufa = pufa;
    product.Fibre = fibre;
    return Food(product, "100");
  };
  const PersonalData woman{"25", "60", "Женский", kFemaleIndex, 0};  // 1900 kcal
  const PersonalData man{"25", "70", "Мужской", kMaleIndex, 0};      // 2400 kcal
  const NormsChoice choice{NormsSource::Mr2021, {}};
  Diary diary(path_);
  diary.Record(Meal(Day(2026, 12, 1), "Обед", {food(2000, 13, 19)}, woman), kToday);  // fibre short
  diary.Record(Meal(Day(2026, 12, 2), "Обед", {food(2000, 15, 22)}, man),
               kToday);                                                      // energy, PUFA short
  diary.Record(Meal(Day(2026, 12, 3), "Обед", {food(500, 5, 10)}), kToday);  // fibre short

  const PeriodFigures period =
      diary.FiguresOfPeriod(Day(2026, 12, 1), Day(2026, 12, 3), kComma, choice);
  const LineNorms& norms = period.averageLineNorms;
  // Over the days that have each norm: energy and iron over two days.
  EXPECT_EQ(norms[0], ExactNorm(2150'0000));
  EXPECT_EQ(norms[15], ExactNorm(14'0000));
  // Bounds averaged apart: (12,6667 + 16) / 2 = 14,33335 halves to even.
  EXPECT_EQ(norms[4], RangeNorm(14'3334, 23'8889));
  EXPECT_EQ(norms[8], RangeNorm(20'0000, 25'0000));
  EXPECT_EQ(norms[11], ExactNorm(1000'0000));
  EXPECT_EQ(norms[1], UnsetNorm(kWaterWhy));

  const auto shortDaysOf = [&period](float ProductBaseRec::*field) {
    for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
      if (kNutrientColumns[i].field == field) return period.shortDays[i];
    }
    return -1;
  };
  EXPECT_EQ(shortDaysOf(&ProductBaseRec::Energy), 1);
  EXPECT_EQ(shortDaysOf(&ProductBaseRec::Pufa), 1);
  EXPECT_EQ(shortDaysOf(&ProductBaseRec::Fibre), 2);
  EXPECT_EQ(shortDaysOf(&ProductBaseRec::Calcium), 3);
  EXPECT_EQ(shortDaysOf(&ProductBaseRec::Water), 0);

  // The days' own figures say the same, and the program's tables stay beside them.
  PeriodSum sum;
  for (unsigned d = 1; d <= 3; ++d) {
    const DayFigures day = ComputeDayFigures(diary.Day(Day(2026, 12, d)), kComma, choice);
    EXPECT_EQ(day.norms, ComputeDayFigures(diary.Day(Day(2026, 12, d)), kComma).norms);
    sum.AddDay(day);
  }
  const PeriodFigures byDays = sum.Result();
  EXPECT_EQ(byDays.averageLineNorms, period.averageLineNorms);
  EXPECT_EQ(byDays.shortDays, period.shortDays);
  EXPECT_EQ(byDays.averageNorms, period.averageNorms);
  EXPECT_EQ(ComputeDayFigures(diary.Day(Day(2026, 12, 3)), kComma, choice).lineNorms,
            LineNormsWithoutPersonalData(choice));
}

// With the program's tables the line norms are the record's, day and
// period alike; an own norm is in force on every day.
TEST(PeriodSumTest, TheProgramsTablesAverageAsTheRecordAndOwnNormsStandAlone) {
  const std::vector<RecordedMeal> days[] = {
      {Meal(Day(2026, 12, 1), "Обед", {Food(Product("Суп", 30), "100")},
            {"25", "70", "Мужской", kMaleIndex, 5})},  // "Сон": 65,1 kcal
      {Meal(Day(2026, 12, 2), "Обед", {Food(Product("Суп", 30), "100")},
            {"25", "71", "Мужской", kMaleIndex, 5})},  // 66,03 kcal
      {Meal(Day(2026, 12, 3), "Обед", {Food(Product("Суп", 30), "7")})},
  };
  NormsChoice own;
  own.own[2] = 50'0000;
  PeriodSum tables;
  PeriodSum withOwn;
  for (const auto& meals : days) {
    tables.AddDay(ComputeDayFigures(meals, kComma));
    withOwn.AddDay(ComputeDayFigures(meals, kComma, own));
  }
  const PeriodFigures period = tables.Result();
  EXPECT_EQ(period.averageLineNorms, NormsOfRecord(period.averageNorms));
  LineNorms expected = NormsOfRecord(period.averageNorms);
  expected[2] = ExactNorm(50'0000);
  EXPECT_EQ(withOwn.Result().averageLineNorms, expected);
  // The activity gives no protein norm; the own one finds every day short.
  std::array<int, kNutrientCount> shortDays = period.shortDays;
  ASSERT_EQ(kNutrientColumns[1].field, &ProductBaseRec::Protein);
  EXPECT_EQ(shortDays[1], 0);
  shortDays[1] = 3;
  EXPECT_EQ(withOwn.Result().shortDays, shortDays);
}

}  // namespace
}  // namespace vitogram::test
