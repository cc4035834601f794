/*
 * Follows a meal from typed amounts to the written report: list rows are matched by name to
 * catalogue slots, the matches become weighted totals, and a press sets these beside the person's
 * norms and writes them to a sink. Tests lay out a Fixture's catalogue and lists first and then
 * build a MealCalculator from them. Failures are thrown, so the order in which amounts, age and
 * weight are read decides which error surfaces, and whether the previous report is still there
 * afterwards.
 */
#include "meal/calculator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "meal/cp1251_case.h"
#include "meal/norms.h"
#include "number/decimal.h"
#include "testing/conversion_error.h"
#include "testing/fake_product_list.h"
#include "testing/recording_sinks.h"

namespace vitogram {
namespace {

using test::FakeProductList;
using test::FakeProductLists;
using test::RecordingReportSink;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

constexpr char kComma = ',';

ProductBaseRec Product(std::string name, float energy, float protein = 0) {
  ProductBaseRec product;
  product.Name = std::move(name);
  product.Energy = energy;
  product.Protein = protein;
  return product;
}

// Twelve lists and a catalogue; the calculator is built from them on demand,
// after the test has laid out its rows, as the program does after loading.
struct Fixture {
  Catalogue catalogue;
  FakeProductLists lists;

  // Loads `product` into `slot`; the slots below it count as loaded too.
  void Put(std::size_t slot, ProductBaseRec product) {
    catalogue.ProductBase[slot] = std::move(product);
    // Count only grows, so slots may be filled in any order: 7 and then 2 leaves it at 8. The
    // slots skipped keep empty names, which a blank row name matches.
    catalogue.Count = std::max(catalogue.Count, slot + 1);
  }
  // The calculator is given pointers to the lists, so the Fixture must outlive it. Tests that
  // change rows or slots call this again rather than keep an earlier calculator.
  MealCalculator Calculator() const { return MealCalculator(catalogue, test::Pointers(lists)); }
};

// The totals of `amount` of `product`, the one product of the catalogue and
// the one row of the first list.
ProductBaseRec TotalsOfOne(ProductBaseRec product, std::string_view amount) {
  Fixture f;
  // The row copies the name before Put moves the product away; in the other order it would read a
  // moved-from name.
  f.lists[0].rows = {{product.Name, std::string(amount)}};
  f.Put(0, std::move(product));
  return f.Calculator().Totals(kComma);
}

using test::NotANumber;

// Milk: 60 kcal and 3,2 g protein per 100 g, and a value in every other field
// so that each one shows whether it is summed.
ProductBaseRec Milk() {
  ProductBaseRec milk;
  milk.Name = "Молоко коровье";
  // The values run 1, 2, 3 and so on in column order, so a field left out or taken from a
  // neighbour shows as a wrong number.
  float value = 1;
  for (const NutrientColumn& column : kNutrientColumns) milk.*column.field = value++;
  milk.Protein = 3.2f;
  milk.Energy = 60;
  return milk;
}

TEST(MealPressTest, WorkedExample) {
  Fixture f;
  f.Put(0, Milk());
  f.Put(1, Product("Кефир", 50));
  f.lists[0].rows = {{"Молоко коровье", "200"}, {"Кефир", ""}};
  const MealCalculator calculator = f.Calculator();

  ProductBaseRec expected = Milk();
  expected.Name = "Молоко коровье";
  for (const NutrientColumn& column : kNutrientColumns) expected.*column.field *= 2;
  EXPECT_EQ(calculator.Totals(kComma), expected);

  RecordingReportSink sink;
  const PersonalData person{"25", "70", "Мужской", 0, 1};
  const std::optional<MealFigures> figures = calculator.Press(person, kComma, sink);
  ASSERT_TRUE(figures);
  EXPECT_EQ(figures->totals, expected);
  EXPECT_EQ(figures->norms, ComputeDailyNorms("25", "70", 0, 1, kComma));
  ASSERT_EQ(sink.lines.size(), kReportLineCount);
  EXPECT_EQ(sink.lines[0].text, "Отчет по пищевой ценности продуктов");
  EXPECT_EQ(sink.lines[2].text, "Продукты: Молоко коровье");
  EXPECT_EQ(sink.lines[4].text, "Общая калорийность:   120 ккал");
  EXPECT_EQ(sink.lines[5].text, "Необходимо до нормы:  3000 ккал");
  EXPECT_EQ(sink.lines[10].text, "Всего белка:  6,4 грамм");
  EXPECT_EQ(sink.lines[11].text, "Необходимо до нормы:  96 грамм");
  EXPECT_EQ(sink.lines[14].text, "Необходимо до нормы:  103 грамм");
  EXPECT_EQ(sink.lines[26].text, "Необходимо до нормы:  412 грамм");
}

// The press reports the norms of the choice, and keeps the program's tables
// beside them.
TEST(MealPressTest, NormsOfTheChoice) {
  Fixture f;
  f.Put(0, Milk());
  f.lists[0].rows = {{"Молоко коровье", "200"}};
  const MealCalculator calculator = f.Calculator();
  const PersonalData woman{"25", "60", "Женский", 1, 0};
  NormsChoice choice{NormsSource::Mr2021, {}};
  // Index 2 is protein, as in the report's blocks. A Decimal4 counts ten-thousandths, so 700000 is
  // 70 g, and the user's value takes the place of the chosen source's norm for this one line.
  choice.own[2] = 70'0000;  // protein

  RecordingReportSink sink;
  const std::optional<MealFigures> figures = calculator.Press(woman, kComma, sink, choice);
  ASSERT_TRUE(figures);
  EXPECT_EQ(figures->norms, ComputeDailyNorms("25", "60", 1, 0, kComma));
  EXPECT_EQ(figures->lineNorms, ComputeLineNorms("25", "60", 1, 0, choice, kComma));
  ASSERT_EQ(sink.lines.size(), kReportLineCount);
  EXPECT_EQ(sink.lines[5].text, "Необходимо до нормы:  1900 ккал");
  EXPECT_EQ(sink.lines[8].text, "Необходимо до нормы:  не установлена");
  EXPECT_EQ(sink.lines[11].text, "Необходимо до нормы:  70 грамм");
  EXPECT_EQ(sink.lines[17].text, "Необходимо до нормы:  от 12,6667 до 21,1111 грамм");

  // The same failures before the report, whatever the source.
  RecordingReportSink kept;
  kept.lines.push_back({"previous report", 12, 0, false});
  const PersonalData badWeight{"25", "шестьдесят", "Женский", 1, 0};
  EXPECT_THAT(
      [&] { calculator.Press(badWeight, kComma, kept, choice); },
      ThrowsMessage<ConversionError>(StrEq("'шестьдесят' is not a valid floating point value")));
  EXPECT_EQ(kept.lines.size(), 1u);
}

TEST(MealPressTest, PersonalDataCheckLooksOnlyForEmptyTexts) {
  Fixture f;
  f.Put(0, Milk());
  f.lists[0].rows = {{"Молоко коровье", "200"}};
  const MealCalculator calculator = f.Calculator();
  struct Case {
    const char* name;
    PersonalData person;
    bool reported;
  };
  // Only an empty age, weight or sex text stops the press. The text counts and not the picked
  // index: an empty sex text with item 0 is refused, while a blank one with index -1 is reported.
  const Case cases[] = {
      {"nothing given", {"", "", "", -1, -1}, false},
      {"no age", {"", "70", "Мужской", 0, 1}, false},
      {"no weight", {"25", "", "Мужской", 0, 1}, false},
      {"no sex", {"25", "70", "", -1, 1}, false},
      {"no sex text, though an item is picked", {"25", "70", "", 0, 1}, false},
      {"a blank sex text", {"25", "70", " ", -1, 1}, true},
      {"a sex text no item has", {"25", "70", "Средний", -1, -1}, true},
      {"no activity picked", {"25", "70", "Мужской", 0, -1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingReportSink sink;
    sink.lines.push_back({"previous report"});
    EXPECT_EQ(calculator.Press(c.person, kComma, sink).has_value(), c.reported);
    // A refused press leaves the old line alone. A reported one clears it first, or the count
    // would be 80 instead of 4 + 3 x 25 = 79.
    EXPECT_EQ(sink.lines.size(), c.reported ? kReportLineCount : 1u);
  }
}

TEST(MealPressTest, FailuresBeforeTheReportLeaveThePreviousReport) {
  struct Case {
    const char* name;
    std::string cheeseInList6;
    std::string cheeseInList8;
    PersonalData person;
    std::string notANumber;
  };
  // The first case has three bad texts, and the error names the sixth list's: lists are read in
  // order, and amounts before the age. In the second, the blank age passes the check for empty
  // texts and fails only when it is converted.
  const Case cases[] = {
      {"the first bad amount, before the norms read the age",
       "много",
       "мало",
       {"x", "70", "Мужской", 0, 1},
       "много"},
      {"a bad age", "100", "", {" ", "70", "Мужской", 0, 1}, " "},
      {"a bad weight", "100", "", {"25", "семьдесят", "Мужской", 0, 1}, "семьдесят"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.Put(0, Milk());
    f.Put(1, Product("Сыр", 360));
    f.lists[0].rows = {{"Молоко коровье", "200"}};
    f.lists[5].rows = {{"Сыр", c.cheeseInList6}};
    f.lists[7].rows = {{"Сыр", c.cheeseInList8}};
    RecordingReportSink sink;
    sink.lines.push_back({"previous report"});
    EXPECT_THAT([&] { f.Calculator().Press(c.person, kComma, sink); }, NotANumber(c.notANumber));
    EXPECT_EQ(sink.lines, std::vector<ReportLine>{{"previous report"}});
  }
}

TEST(MealPressTest, FailureInsideTheReportKeepsTheLinesWritten) {
  Fixture f;
  f.Put(0, Product("Сахар", 10000));
  // The amount itself fits: 1E14 x 10000 is 1e18, below the signed 64-bit limit of about 9.22e18.
  // The energy becomes 10000 x 1E14 / 100 = 1e16, too large for a report number, so the failure
  // comes only when the first total is written, after four lines.
  f.lists[9].rows = {{"Сахар", "1E14"}};
  RecordingReportSink sink;
  sink.lines.push_back({"previous report"});
  EXPECT_THAT(
      [&] {
        f.Calculator().Press({"25", "70", "Женский", 1, 0}, kComma, sink);
      },
      ThrowsMessage<FloatingPointError>(StrEq("Invalid floating point operation")));
  ASSERT_EQ(sink.lines.size(), 4u);
  EXPECT_EQ(sink.lines[2].text, "Продукты: Сахар");
}

TEST(MealPressTest, AProductWhoseLineFailedToLoadTakesNoPart) {
  // Loading stopped at the line after the cheese: its slot keeps the name and
  // the values read before the failure, but no list shows that product.
  Fixture f;
  f.Put(0, Product("Сыр", 360));
  // Assigned directly and not with Put, so Count stays at 1 and this is the slot where loading
  // stopped.
  f.catalogue.ProductBase[1] = Product("Кефир", 50);
  f.lists[0].rows = {{"Сыр", "100"}};
  f.lists[4].rows = {{"Кефир", "100"}};
  RecordingReportSink sink;
  ASSERT_TRUE(f.Calculator().Press({"25", "70", "Мужской", 0, 1}, kComma, sink));
  EXPECT_EQ(sink.lines[2].text, "Продукты: Сыр");
  EXPECT_EQ(sink.lines[4].text, "Общая калорийность:   360 ккал");

  // A blank name still matches every empty slot, the half-filled one
  // excepted, even when its name is blank too.
  f.catalogue.ProductBase[1].Name = " ";
  f.lists[4].rows = {{" ", "100"}};
  const std::vector<SelectedEntry> selection = f.Calculator().Select(kComma);
  EXPECT_EQ(selection.size(), 1 + kProductBaseSize - 2);
  EXPECT_EQ(std::count_if(selection.begin(), selection.end(),
                          [](const SelectedEntry& entry) { return entry.slot == 1; }),
            0);
  // The empty slots add zero, so the total is still the cheese's 360; with slot 1 taking part it
  // would be 410.
  EXPECT_EQ(f.Calculator().Totals(kComma).Energy, 360);
}

TEST(MealTotalsTest, AmountsScaleThePer100gValues) {
  struct Case {
    const char* name;
    std::string_view amount;
    float energy;
    float protein;
  };
  // The factor is amount / 100: 12,5 g at 60 kcal per 100 g gives 7,5. Amounts are held to four
  // decimals, so 0,00004 counts as 0. A zero is still an amount, though: the product is selected
  // and named, which an empty text would prevent.
  const Case cases[] = {
      {"none", "0", 0, 0},
      {"100 g", "100", 60, 3.2f},
      {"negative", "-50", -30, -1.6f},
      {"twice", "200", 120, 6.4f},
      {"a fraction", "12,5", 7.5f, 0.4f},
      {"blanks and an exponent", " 1E2 ", 60, 3.2f},
      {"a sign and no whole part", "+,5", 0.3f, 0.016f},
      {"below four decimals", "0,00004", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProductBaseRec totals = TotalsOfOne(Product("Молоко", 60, 3.2f), c.amount);
    EXPECT_EQ(totals.Name, "Молоко");
    EXPECT_EQ(totals.Energy, c.energy);
    EXPECT_EQ(totals.Protein, c.protein);
  }
}

TEST(MealTotalsTest, NamesJoinInListRowAndSlotOrder) {
  Fixture f;
  // The energies are powers of two, so the sum tells which products went in: 14 is 2 + 4 + 8,
  // without the 1 of the row that has no amount.
  f.Put(0, Product("Творог", 1));
  f.Put(1, Product("Сметана", 2));
  f.Put(2, Product("Яйцо", 4));
  f.Put(3, Product("Хлеб", 8));
  f.lists[0].rows = {{"Творог", ""}, {"Сметана", "100"}};
  f.lists[1].rows = {{"Яйцо", "100"}};
  f.lists[9].rows = {{"Хлеб", "100"}};
  const ProductBaseRec totals = f.Calculator().Totals(kComma);
  EXPECT_EQ(totals.Name, "Сметана, Яйцо, Хлеб");
  EXPECT_EQ(totals.Energy, 14);

  Fixture none;
  none.Put(0, Product("Творог", 1));
  none.lists[0].rows = {{"Творог", ""}};
  EXPECT_EQ(none.Calculator().Totals(kComma), ProductBaseRec{});
}

TEST(MealTotalsTest, MatchingRowsToSlots) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::string>> slots;
    std::vector<FakeProductList::Row> rows;
    std::vector<SelectedEntry> selection;
    std::string_view names;
  };
  // Two rules meet here. A row takes its amount from the uppermost row of its list whose name is
  // equal with letter case ignored, even if that amount is empty. It selects the slots whose name
  // is equal with letter case kept and outer blanks ignored. So СЫР takes the 100 of Сыр above it,
  // but selects slot 1 and not slot 0.
  const Case cases[] = {
      {"two rows and two slots of one name: the upper amount, each row both slots",
       {{0, "Сыр"}, {1, "Сыр"}},
       {{"Сыр", "100"}, {"Сыр", "50"}},
       {{0, 100}, {1, 100}, {0, 100}, {1, 100}},
       "Сыр, Сыр, Сыр, Сыр"},
      {"an amount only in the lower of two equal rows is ignored",
       {{0, "Сыр"}, {1, "Сыр"}},
       {{"Сыр", ""}, {"Сыр", "50"}},
       {},
       ""},
      {"rows that differ in case share the upper amount, each its own slot",
       {{0, "Сыр"}, {1, "СЫР"}},
       {{"Сыр", "100"}, {"СЫР", ""}},
       {{0, 100}, {1, 100}},
       "Сыр, СЫР"},
      {"an amount only in the lower of rows that differ in case is ignored",
       {{0, "ёжевика"}, {1, "Ёжевика"}},
       {{"ёжевика", ""}, {"Ёжевика", "50"}},
       {},
       ""},
      {"one name in two slots: counted twice, in slot order",
       {{7, "Кефир"}, {2, "Кефир"}},
       {{"Кефир", "30"}},
       {{2, 30}, {7, 30}},
       "Кефир, Кефир"},
      {"blanks around either name do not matter",
       {{4, " Кефир\t"}},
       {{"\tКефир  ", "30"}},
       {{4, 30}},
       " Кефир\t"},
      {"letter case does", {{4, "Кефир"}}, {{"кефир", "30"}}, {}, ""},
      {"a row that matches nothing never reads its amount",
       {{4, "Кефир"}},
       {{"Ряженка", "ведро"}, {"Кефир", "30"}},
       {{4, 30}},
       "Кефир"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    for (const auto& [slot, name] : c.slots) f.Put(slot, Product(name, 10));
    f.lists[2].rows = c.rows;
    const MealCalculator calculator = f.Calculator();
    EXPECT_EQ(calculator.Select(kComma), c.selection);
    EXPECT_EQ(calculator.Totals(kComma).Name, c.names);
  }
}

TEST(MealTotalsTest, ABlankRowNameMatchesEveryEmptySlot) {
  Fixture f;
  f.Put(0, Product("Сыр", 10));
  f.Put(1, Product(" \t", 20));
  f.lists[4].rows = {{" ", "10"}};
  const std::vector<SelectedEntry> selection = f.Calculator().Select(kComma);
  // Slots 1 to 1999 match: slot 1 has a name of blanks and the rest were left empty. Count is only
  // 2, so matching does not stop there.
  ASSERT_EQ(selection.size(), kProductBaseSize - 1);
  EXPECT_EQ(selection[0], (SelectedEntry{1, 10}));
  EXPECT_EQ(selection[1], (SelectedEntry{2, 10}));
  EXPECT_EQ(selection.back(), (SelectedEntry{static_cast<std::int32_t>(kProductBaseSize) - 1, 10}));

  const ProductBaseRec totals = f.Calculator().Totals(kComma);
  EXPECT_EQ(totals.Energy, 2);
  // The names of the 1998 empty slots add a separator each.
  std::string names = " \t";
  for (std::size_t i = 0; i < kProductBaseSize - 2; ++i) names += ", ";
  EXPECT_EQ(totals.Name, names);
}

TEST(MealTotalsTest, ABadAmountFailsOnlyWhereItsRowMatches) {
  Fixture f;
  f.Put(0, Product("Сыр", 10));
  f.Put(1, Product("Кефир", 10));
  // The abc is never converted, since no slot is called Ряженка. The first text refused is the
  // seventh list's 1 000, ahead of the blank in the ninth.
  f.lists[3].rows = {{"Ряженка", "abc"}, {"Сыр", "100"}};
  f.lists[6].rows = {{"Кефир", "1 000"}};
  f.lists[8].rows = {{"Сыр", " "}};
  EXPECT_THAT([&] { f.Calculator().Totals(kComma); }, NotANumber("1 000"));

  f.lists[6].rows = {{"Кефир", "12.5"}};
  EXPECT_THAT([&] { f.Calculator().Totals(kComma); }, NotANumber("12.5"));
  // With '.' as the separator 12.5 is a number, so reading goes on to the ninth list, where a
  // single blank counts as an amount and not as an empty one.
  EXPECT_THAT([&] { f.Calculator().Totals('.'); }, NotANumber(" "));

  f.lists[8].rows = {};
  EXPECT_EQ(f.Calculator().Totals('.').Energy, 11.25f);
}

TEST(MealTotalsTest, EveryStepIsStoredAsA32BitFloat) {
  // 2^24 + 1 is not a float: summed one step at a time, each +1 rounds back
  // to 2^24 (half to even), where one sum kept in Extended would reach 2^24 + 4.
  Fixture f;
  f.Put(0, Product("База", 16777216));
  f.Put(1, Product("Крошка", 1));
  f.Put(2, Product("Крошка", 1));
  f.Put(3, Product("Крошка", 1));
  f.Put(4, Product("Крошка", 1));
  f.lists[0].rows = {{"База", "100"}, {"Крошка", "100"}};
  EXPECT_EQ(f.Calculator().Totals(kComma).Energy, 16777216.0f);
}

TEST(MealTotalsTest, EachStepIsWorkedWithA64BitSignificand) {
  struct Case {
    const char* name;
    std::string_view amount;
    float per100g;
    float total;
  };
  // The third case is a tie: 406,3 is held as the float 406.29998779296875, and 31.25 hundredths
  // of it lie exactly halfway between 126.96874237060547 and 126.96875. The last bits of the
  // working decide which is stored, so the precision of the steps shows in the result.
  const Case cases[] = {
      {"one float higher if worked in float", "33", 60, 19.8f},
      {"one float higher if worked in float, again", "33", 3.2f, 1.056f},
      {"126.96875 if worked in double", "406,3", 31.25f, 126.96874237060547f},
      {"465.25574 if worked in double", "150,5", 309.14f, 465.2557373046875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TotalsOfOne(Product("Продукт", c.per100g), c.amount).Energy, c.total);
  }
}

// The gathering written as a scan of every slot for every chosen row, to
// check the indexed one against.
std::vector<SelectedEntry> LiteralScan(const Catalogue& catalogue, const FakeProductLists& lists,
                                       char separator) {
  // Bytes up to 32 are blanks. The cast matters where char is signed: the UTF-8 bytes of Cyrillic
  // letters would be negative there and be cut off as blanks.
  const auto trim = [](std::string text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.erase(0, 1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.pop_back();
    return text;
  };
  std::vector<SelectedEntry> selection;
  for (const FakeProductList& list : lists) {
    for (int r = 0; r < list.RowCount(); ++r) {
      const std::string name = list.Key(r);
      std::string amount;
      for (int first = 0; first < list.RowCount(); ++first) {
        // Outer blanks count here, unlike in the match with slots below, so a name with a leading
        // blank and the same name without one keep separate amounts.
        if (FoldCp1251Case(list.Key(first)) == FoldCp1251Case(name)) {
          amount = list.Amount(first);
          break;
        }
      }
      if (amount.empty()) continue;
      for (std::size_t s = 0; s < catalogue.ProductBase.size(); ++s) {
        if (trim(catalogue.ProductBase[s].Name) == trim(name)) {
          // The amount is parsed inside the match, so a bad one throws only if some slot has the
          // row's name.
          selection.push_back(
              {static_cast<std::int32_t>(s), Decimal4ToFloat(ParseDecimal(amount, separator))});
        }
      }
    }
  }
  return selection;
}

TEST(MealGatheringTest, IndexedGatheringSelectsWhatTheLiteralScanSelects) {
  // Spellings of a few names that differ in case, plus the empty name.
  const std::vector<std::vector<std::string>> spellings = {
      {"Молоко", "молоко", "МОЛОКО"},
      {"Сыр", "сыр", "СЫР"},
      {"Kefir", "kefir", "KEFIR"},
      {"Ёжевика", "ёжевика"},
      {"Ґрунт", "ґрунт"},
      {"Яйцо", "яЙЦО"},
      {""},
  };
  const std::vector<std::string> blanks = {"", "", "", " ", "\t", " \t "};
  const std::vector<std::string> goodAmounts = {"", "", "", "", "100", "0", "-50", "12,5"};
  const std::vector<std::string> badAmounts = {"abc", " "};

  std::mt19937 random(20240515);
  const auto pick = [&random](const auto& items) -> const auto& {
    // Returns a reference into the container given, which must outlive its use and must not be
    // empty: with size 0 the upper bound would wrap round.
    return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
  };
  const auto randomName = [&] {
    const std::vector<std::string>& name = pick(spellings);
    return pick(blanks) + pick(name) + pick(blanks);
  };

  int failures = 0;
  for (int round = 0; round < 150; ++round) {
    Fixture f;
    const int filled = std::uniform_int_distribution<int>(0, 40)(random);
    for (int s = 0; s < filled; ++s) {
      // Now and then an empty slot among the filled ones.
      const int slot = std::uniform_int_distribution<int>(0, 60)(random);
      f.Put(static_cast<std::size_t>(slot), Product(randomName(), 1));
    }
    for (FakeProductList& list : f.lists) {
      const int rows = std::uniform_int_distribution<int>(0, 6)(random);
      for (int r = 0; r < rows; ++r) {
        // Bad amounts go only into every third round, at about one row in 31, so at least 100 of
        // the 150 rounds compare whole selections.
        const bool bad = round % 3 == 0 && std::uniform_int_distribution<int>(0, 30)(random) == 0;
        list.rows.push_back({randomName(), bad ? pick(badAmounts) : pick(goodAmounts)});
      }
    }

    // The messages are compared as well as the selections, so both sides must stop at the same bad
    // text. After a throw the selection is still empty, because the assignment never took place.
    std::string expectedError = "no error";
    std::vector<SelectedEntry> expected;
    try {
      expected = LiteralScan(f.catalogue, f.lists, kComma);
    } catch (const ConversionError& error) {
      expectedError = error.what();
      ++failures;
    }
    std::string actualError = "no error";
    std::vector<SelectedEntry> actual;
    try {
      actual = f.Calculator().Select(kComma);
    } catch (const ConversionError& error) {
      actualError = error.what();
    }
    ASSERT_EQ(actualError, expectedError) << "round " << round;
    ASSERT_EQ(actual, expected) << "round " << round;
  }
  // The rounds must exercise both outcomes.
  EXPECT_GT(failures, 0);
  EXPECT_LT(failures, 100);
}

TEST(MealGatheringTest, EachEntryTellsItsListRowAndAmountAsTyped) {
  Fixture f;
  f.Put(0, Product("Сыр", 10));
  f.Put(1, Product("СЫР", 10));
  f.Put(2, Product("Кефир", 10));
  f.Put(3, Product(" Кефир", 10));
  // The lower «СЫР» takes the amount of the upper «Сыр»: its row is its own,
  // its text the upper one's.
  f.lists[2].rows = {{"Хлеб", ""}, {"Сыр", "12,50"}, {"СЫР", ""}};
  f.lists[7].rows = {{"Кефир", "0"}};
  // The first three numbers are list, row and slot, counted from 0; the last is the amount in
  // ten-thousandths, so 12,50 is 125000. The kefir row gives an entry for each of the two slots it
  // matches, and its 0 is kept.
  const std::vector<GatheredEntry> expected = {
      {2, 1, 0, "12,50", 125000},
      {2, 2, 1, "12,50", 125000},
      {7, 0, 2, "0", 0},
      {7, 0, 3, "0", 0},
  };
  EXPECT_EQ(f.Calculator().Gather(kComma), expected);

  f.lists[7].rows = {{"Кефир", "много"}};
  EXPECT_THAT([&] { f.Calculator().Gather(kComma); }, NotANumber("много"));
}

TEST(MealGatheringTest, AnAmountGoesWhereAPressReadsIt) {
  struct Case {
    const char* name;
    int group;
    std::string_view product;
    std::optional<ListPlace> place;
  };
  Fixture f;
  f.lists[1].rows = {{"Творог", ""}, {"Сыр", ""}};
  f.lists[3].rows = {{"сыр", ""}, {"Сыр", ""}, {"\tКефир ", ""}};
  f.lists[5].rows = {{"Кефир", ""}};
  // The name is looked for with letter case kept and outer blanks ignored; the answer is then the
  // uppermost row equal to it with case ignored, whose text a press reads. So Сыр in group 3
  // matches row 1 but is answered with row 0. The lists are numbered 0 to 11, so group 12 has none
  // of its own to try first. A blank name gets no place, although a blank row selects empty slots.
  const Case cases[] = {
      {"its own group first", 1, "Сыр", ListPlace{1, 1}},
      {"then the others in group order", 5, "Творог", ListPlace{1, 0}},
      {"the row the list reads the name's amount from", 3, "Сыр", ListPlace{3, 0}},
      {"in another group as well", 1, "сыр", ListPlace{3, 0}},
      {"blanks around either name do not matter", 3, " Кефир\t", ListPlace{3, 2}},
      {"a group outside the lists searches them all", 12, "Кефир", ListPlace{3, 2}},
      {"letter case does", 1, "ТВОРОГ", std::nullopt},
      {"no list has it", 0, "Ряженка", std::nullopt},
      {"a blank name is no product", 3, " ", std::nullopt},
  };
  const MealCalculator calculator = f.Calculator();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(calculator.AmountPlaceOf(c.group, c.product), c.place);
  }
}

}  // namespace
}  // namespace vitogram
