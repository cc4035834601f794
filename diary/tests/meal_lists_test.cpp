// The foods a press records and where «Повторить» puts them back, over a real
// calculator on fake lists.

#include "diary/meal_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "testing/conversion_error.h"
#include "testing/diary_records.h"
#include "testing/fake_product_list.h"

namespace vitogram::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Milk in the milk list (group 0), buckwheat in the grain list (group 4), and
// a product loaded twice under one name (two slots, one row).
struct ListsFixture {
  Catalogue catalogue;
  FakeProductLists lists;

  ListsFixture() {
    catalogue.ProductBase[0] = Product("Молоко", 60.3f);
    catalogue.ProductBase[1] = Product("Кефир", 50.7f);
    catalogue.ProductBase[2] = Product("Кефир", 40.1f);
    catalogue.ProductBase[3] = Product("Гречка", 313.1f);
    catalogue.Count = 4;
    lists[0].rows = {{"Молоко", ""}, {"Кефир", ""}};
    lists[4].rows = {{"Гречка", ""}};
  }
  MealCalculator Calculator() const { return MealCalculator(catalogue, Pointers(lists)); }
};

// A recorded food as these tests compare it: its grams as read must be its
// text as a press reads it.
struct Recorded {
  ProductBaseRec product;
  int group;
  std::string gramsText;
  friend bool operator==(const Recorded&, const Recorded&) = default;
  friend void PrintTo(const Recorded& food, std::ostream* out) {
    *out << food.product.Name << " (list " << food.group << "), \"" << food.gramsText << '"';
  }
};

std::vector<Recorded> Shown(const std::vector<RecordedFood>& foods) {
  std::vector<Recorded> shown;
  for (const RecordedFood& food : foods) {
    EXPECT_EQ(food.grams, ParseDecimal(food.gramsText, kComma)) << food.gramsText;
    shown.push_back({food.product, food.group, food.gramsText});
  }
  return shown;
}

TEST(FoodsToRecord, AreTheEntriesOfAPressWithTheirSlotsAsTheyAreNow) {
  ListsFixture f;
  f.lists[0].rows[1].amount = "0,3";
  f.lists[4].rows[0].amount = " 77,70 ";
  f.lists[0].rows[0].amount = "123,4567";
  const MealCalculator calculator = f.Calculator();
  const std::vector<RecordedFood> foods = FoodsToRecord(f.catalogue, calculator.Gather(kComma));
  // List order, then row order; both slots of the name that was loaded twice.
  const std::vector<ProductBaseRec> slots(f.catalogue.ProductBase.begin(),
                                          f.catalogue.ProductBase.begin() + 4);
  EXPECT_THAT(Shown(foods),
              ElementsAre(Recorded{slots[0], 0, "123,4567"}, Recorded{slots[1], 0, "0,3"},
                          Recorded{slots[2], 0, "0,3"}, Recorded{slots[3], 4, " 77,70 "}));
  // A copy: the catalogue changed later changes nothing recorded.
  f.catalogue.ProductBase[0].Energy = 1;
  EXPECT_EQ(foods[0].product, slots[0]);
}

TEST(FoodsToRecord, AnAmountThatIsNoNumberStopsAsAPressDoes) {
  ListsFixture f;
  f.lists[0].rows[0].amount = "12,3";
  f.lists[4].rows[0].amount = "сто";
  const MealCalculator calculator = f.Calculator();
  EXPECT_THAT([&] { FoodsToRecord(f.catalogue, calculator.Gather(kComma)); }, NotANumber("сто"));
}

TEST(RepeatInLists, PutsEachFoodWhereAPressCountsItAndNamesTheMissing) {
  ListsFixture f;
  // Buckwheat has moved to the cereal list's second row; milk's list has the
  // name twice in two cases, and a press takes the amount of the first; nuts
  // are in an earlier list too, and go back to their own.
  f.lists[1].rows = {{"Орехи", ""}};
  f.lists[4].rows = {{"Рис", ""}};
  f.lists[5].rows = {{"Орехи", ""}, {"Гречка", ""}};
  f.lists[0].rows.push_back({"молоко", ""});
  const MealCalculator calculator = f.Calculator();
  const std::vector<RecordedFood> foods = {
      Food(Product("Гречка", 313.1f), "77,7", 4), Food(Product("Сыр", 350), "30", 0),
      Food(Product("молоко", 60.3f), "200", 0),   Food(Product("  ", 1), "5", 0),
      Food(Product("Кефир", 50.7f), "0,3", 9),    Food(Product("Орехи", 600), "15", 5),
  };
  const MealRepeat repeat = RepeatInLists(calculator, foods);
  EXPECT_THAT(repeat.amounts, ElementsAre(AmountToRepeat{{5, 1}, "77,7", 777000, "Гречка"},
                                          AmountToRepeat{{0, 0}, "200", 2000000, "молоко"},
                                          AmountToRepeat{{0, 1}, "0,3", 3000, "Кефир"},
                                          AmountToRepeat{{5, 0}, "15", 150000, "Орехи"}));
  ASSERT_EQ(repeat.missing.size(), 2u);
  EXPECT_EQ(repeat.missing[0], foods[1]);
  EXPECT_EQ(repeat.missing[1], foods[3]);
}

TEST(RepeatInLists, ARecordedMealGoesBackWhereItWasTyped) {
  ListsFixture f;
  f.lists[0].rows[0].amount = "123,4567";
  f.lists[4].rows[0].amount = "77,7";
  const MealCalculator calculator = f.Calculator();
  const std::vector<GatheredEntry> typed = calculator.Gather(kComma);
  const MealRepeat repeat = RepeatInLists(calculator, FoodsToRecord(f.catalogue, typed));
  EXPECT_THAT(repeat.missing, IsEmpty());
  ASSERT_EQ(repeat.amounts.size(), typed.size());
  for (std::size_t i = 0; i < typed.size(); ++i) {
    EXPECT_EQ(repeat.amounts[i].place, (ListPlace{typed[i].group, typed[i].row}));
    EXPECT_EQ(repeat.amounts[i].gramsText, typed[i].amountText);
  }
}

// Two meals that share a food: the second added to the first, exactly, as
// decimals; a place the meal names twice (a name loaded twice) counts once.
TEST(AddedToTheLists, SumsTheGramsOfAFoodInBothAsDecimals) {
  const std::vector<AmountToRepeat> meal = {
      {{0, 0}, "100", 1000000, "Яблоки"}, {{0, 1}, "0,3", 3000, "Кефир"},
      {{0, 1}, "0,3", 3000, "Кефир"},     {{4, 0}, "77,7", 777000, "Гречка"},
      {{4, 1}, "1e3", 10000000, "Рис"},
  };
  const std::map<std::pair<int, int>, std::string> cells = {
      {{0, 0}, "180"}, {{0, 1}, "0,1"}, {{4, 0}, " "}, {{4, 1}, ""}};
  const auto current = [&](ListPlace place) { return cells.at({place.group, place.row}); };
  EXPECT_THAT(AddedToTheLists(meal, current, kComma),
              ElementsAre(AmountToRepeat{{0, 0}, "280", 2800000, "Яблоки"},
                          AmountToRepeat{{0, 1}, "0,4", 4000, "Кефир"},
                          AmountToRepeat{{4, 0}, "77,7", 777000, "Гречка"},
                          AmountToRepeat{{4, 1}, "1e3", 10000000, "Рис"}));

  const std::vector<AmountToRepeat> apples = {meal.front()};
  for (const auto& [typed, why] : std::vector<std::pair<std::string, std::string>>{
           {"сто", "не число, и прибавить к ним нечего"},
           {"922337203685477", "слишком много, чтобы прибавить к ним ещё"}}) {
    EXPECT_THAT(
        [&] {
          AddedToTheLists(
              apples, [&](ListPlace) { return typed; }, kComma);
        },
        ::testing::ThrowsMessage<DiaryError>(
            ::testing::StrEq("Граммы продукта «Яблоки» в списках: «" + typed + "» — " + why)));
  }
}

}  // namespace
}  // namespace vitogram::test
