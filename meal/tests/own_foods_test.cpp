/*
 * Checks the user's own foods and dishes from typed text to the meal report. Small builders make
 * products, foods, dishes and a catalogue laid out as the loader would leave it, and most tests
 * then walk a table of cases. The arithmetic of a dish, the reading of typed figures and the
 * faults of a stored food are tested as plain functions. The catalogue tests share one pattern: an
 * OwnFoodCatalogue is built over a Catalogue and changes that same object, so Place must run
 * before anything reads its slots, names or count. One test goes the whole way, through
 * composition files, lists and a press of the calculator.
 */
#include "meal/own_foods.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "catalogue/loader.h"
#include "meal/calculator.h"
#include "meal/food_sources.h"
#include "meal/report.h"
#include "testing/composition_files.h"
#include "testing/fake_product_list.h"
#include "testing/recording_sinks.h"
#include "testing/temporary_directory.h"

namespace vitogram {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

constexpr char kComma = ',';

// Sets the name and four values; the other fields keep the defaults of ProductBaseRec, which the
// dish tests count on being 0.
ProductBaseRec Product(std::string name, float energy, float protein = 0, float fat = 0,
                       float carbs = 0) {
  ProductBaseRec product;
  product.Name = std::move(name);
  product.Energy = energy;
  product.Protein = protein;
  product.Fat = fat;
  product.DigestibleCarbs = carbs;
  return product;
}

// Leaves id unset, so a food made here is a new one to Check unless the test gives it an id.
OwnFood Food(std::string name, int group, float energy = 100) {
  OwnFood food;
  food.product = Product(std::move(name), energy);
  food.group = group;
  return food;
}

// The nutrient values of the product stay at their defaults: the tests that use this look at the
// name, the ingredients and the weight, not at what the dish contains.
OwnFood Dish(std::string name, int group, std::vector<Ingredient> ingredients, Decimal4 cooked) {
  OwnFood dish;
  dish.kind = OwnFoodKind::kDish;
  dish.product.Name = std::move(name);
  dish.group = group;
  dish.ingredients = std::move(ingredients);
  dish.cookedGrams = cooked;
  return dish;
}

// Whole grams in units of 10^-4 g: Grams(600) is 600'0000. The int is converted to Decimal4 first,
// so the multiplication is not done in int, where 214749 g would already overflow.
Decimal4 Grams(int grams) {
  return Decimal4{grams} * kDecimal4Scale;
}

// A catalogue as the loader leaves it: per group, its products in order.
Catalogue Loaded(const std::vector<std::pair<int, ProductBaseRec>>& products) {
  // The outer loop goes by group, so products may be passed in any order of groups and still get
  // their slots group by group, while those of one group keep the order they were passed in. Each
  // product is entered twice, as a slot and as a name in its group's list, and Count ends as the
  // number of slots filled.
  Catalogue catalogue;
  for (int group = 0; group < static_cast<int>(kGroupCount); ++group) {
    for (const auto& [g, product] : products) {
      if (g != group) continue;
      catalogue.ProductBase[catalogue.Count++] = product;
      catalogue.Names[static_cast<std::size_t>(group)].push_back(product.Name);
    }
  }
  return catalogue;
}

// Σ grams × value ÷ cooked weight, value by value, as the report writes
// them: the figures expected of each dish, x 10^4.
TEST(DishValuesTest, PerHundredGramsOfTheCookedDish) {
  const ProductBaseRec potato = Product("Картофель", 77, 2.05f, 0.09f, 15.7f);
  const ProductBaseRec oil = Product("Масло подсолнечное", 899, 0, 99.9f);
  const ProductBaseRec milk = Product("Молоко", 60, 3.2f, 3.6f, 4.7f);
  const ProductBaseRec bread = Product("Хлеб", 250, 8, 1, 48.8f);
  const ProductBaseRec rice = Product("Рис", 333, 7, 1, 74);
  const ProductBaseRec tiny = Product("Щепоть", 0.0001f);
  // The parts point at the products declared above, so those must outlive the table. The worked
  // figures are per 100 g: for the loss in cooking, energy is (1000 × 77 + 20 × 899) ÷ 600 = 94980
  // ÷ 600 = 158,3.
  struct Case {
    const char* what;
    std::vector<DishPart> parts;
    Decimal4 cooked;  // 0: the raw weight
    Decimal4 energy, protein, fat, carbs;
  };
  const std::vector<Case> cases = {
      {"raw: 200 g as eaten",
       {{&milk, Grams(100)}, {&bread, Grams(100)}},
       0,
       155'0000,
       5'6000,
       2'3000,
       26'7500},
      // 1000 g of potato and 20 g of oil fried down to 600 g.
      {"a loss in cooking",
       {{&potato, Grams(1000)}, {&oil, Grams(20)}},
       Grams(600),
       158'3000,
       3'4167,
       3'4800,
       26'1667},
      // 200 g of rice that weighs 600 g boiled.
      {"a gain in cooking", {{&rice, Grams(200)}}, Grams(600), 111'0000, 2'3333, 3333, 24'6667},
      // The one division rounds halves to even: 0,5 and 1,5 of the last
      // decimal.
      {"half down to even", {{&tiny, Grams(1)}}, Grams(2), 0, 0, 0, 0},
      {"half up to even", {{&tiny, Grams(3)}}, Grams(2), 2, 0, 0, 0},
      {"grams with decimals", {{&milk, 35'2500}}, 35'2500, 60'0000, 3'2000, 3'6000, 4'7000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The division is by the cooked weight, or by the sum of the parts' grams where the case gives
    // 0. The raw case thus divides 100 × 60 + 100 × 250 by 200, which is 155.
    const ProductBaseRec dish = DishValues(c.parts, c.cooked != 0 ? c.cooked : RawGrams(c.parts));
    // The expected decimal goes through the same conversion to float, so the comparison can be
    // exact: the dish must hold the float of the figure rounded to four decimals, not of the
    // unrounded quotient.
    EXPECT_EQ(dish.Energy, Decimal4ToFloat(c.energy));
    EXPECT_EQ(dish.Protein, Decimal4ToFloat(c.protein));
    EXPECT_EQ(dish.Fat, Decimal4ToFloat(c.fat));
    EXPECT_EQ(dish.DigestibleCarbs, Decimal4ToFloat(c.carbs));
    EXPECT_EQ(dish.Spare1, 0);
    // Only values are worked out; the name is left to the caller.
    EXPECT_TRUE(dish.Name.empty());
  }
}

// The ingredient's own 90000000 is below the limit of 100000000. It is the boiling down of 1000 g
// to 1 g that multiplies it by 1000, so the limit has to be applied to the result and not just to
// what goes in.
TEST(DishValuesTest, AValueBeyondWhatAnOwnFoodHoldsIsRefused) {
  const ProductBaseRec salt = Product("Соль", 0);
  ProductBaseRec rich = salt;
  rich.Sodium = 90'000'000;
  const std::vector<DishPart> parts = {{&rich, Grams(1000)}};
  EXPECT_THAT([&] { DishValues(parts, Grams(1)); },
              ThrowsMessage<OwnFoodError>(StrEq(
                  "Значение «Всего натрия, мг» блюда вышло больше 100000000: проверьте граммы и "
                  "вес готового блюда")));
}

// An empty or blank value means 0, since a label need not state every nutrient, whereas empty
// grams are refused as not a number and 0 g as too little. Both limits are inclusive.
TEST(OwnValuesTest, TypedValuesAndGrams) {
  EXPECT_EQ(ReadOwnValue("", "Всего белка, грамм", kComma), 0);
  EXPECT_EQ(ReadOwnValue("  ", "Всего белка, грамм", kComma), 0);
  EXPECT_EQ(ReadOwnValue("3,25", "Всего белка, грамм", kComma), 3'2500);
  EXPECT_EQ(ReadOwnValue("100000000", "Всего белка, грамм", kComma), kMaxOwnValue);
  // With a comma as the separator a full stop makes the text no number at all. The last case is
  // over the limit by a single unit of the fourth decimal.
  const struct {
    const char* text;
    const char* message;
  } refused[] = {
      {"три", "Всего белка, грамм: «три» — не число"},
      {"3.25", "Всего белка, грамм: «3.25» — не число"},
      {"-1", "Всего белка, грамм: «-1» — значение не может быть меньше нуля"},
      {"100000000,0001", "Всего белка, грамм: «100000000,0001» — значение больше 100000000"},
  };
  for (const auto& r : refused) {
    EXPECT_THAT([&] { ReadOwnValue(r.text, "Всего белка, грамм", kComma); },
                ThrowsMessage<OwnFoodError>(StrEq(r.message)));
  }
  EXPECT_EQ(ReadOwnGrams("600", "Вес готового блюда", kMaxOwnGrams, kComma), Grams(600));
  EXPECT_THAT([] { ReadOwnGrams("", "Вес готового блюда", kMaxOwnGrams, kComma); },
              ThrowsMessage<OwnFoodError>(StrEq("Вес готового блюда: «» — не число")));
  EXPECT_THAT(
      [] { ReadOwnGrams("0", "Вес готового блюда", kMaxOwnGrams, kComma); },
      ThrowsMessage<OwnFoodError>(StrEq("Вес готового блюда: «0» — должно быть больше нуля")));
  EXPECT_THAT([] { ReadOwnGrams("100001", "Вес готового блюда", kMaxOwnGrams, kComma); },
              ThrowsMessage<OwnFoodError>(StrEq("Вес готового блюда: «100001» — больше 100000 г")));
  // The first and last labels pin the numbering of values to the report's blocks, from 0 to
  // kReportBlockCount - 1.
  EXPECT_EQ(ValueLabel(0), "Общая калорийность, ккал");
  EXPECT_EQ(ValueLabel(kReportBlockCount - 1), "Всего аскорбиновой кислоты, мг");
}

// Names are compared across all groups and without regard to case, Cyrillic letters included:
// «КЕФИР» offered for group 5 clashes with «Кефир» of group 10.
TEST(OwnFoodCatalogueTest, RefusesWhatWouldCountTwiceOrNotFit) {
  Catalogue catalogue = Loaded({{0, Product("Молоко", 60)}, {10, Product("Кефир", 50)}});
  OwnFoodCatalogue own(catalogue);
  OwnFood saved = Food("Сырники", 4);
  // The id tells an edited food from a new one. With id 7 the food may keep its name further down,
  // while «сырники» from a food without that id is refused in the table.
  saved.id = 7;
  own.Place({saved});

  const Ingredient milk{"Молоко", 0, Grams(200)};
  struct Case {
    const char* what;
    OwnFood food;
    std::string message;
  };
  // Messages differ between a product and a dish where no name is given. The name of 256 letters
  // is one over the limit, and the message quotes just its first 100 letters before the ellipsis.
  const std::vector<Case> cases = {
      {"no name", Food("", 3), "Не указано название продукта"},
      {"blanks alone", Dish("  ", 3, {milk}, Grams(200)), "Не указано название блюда"},
      {"a product's name", Food("Молоко", 5),
       "Название «Молоко» уже есть в каталоге, и расчёт сложил бы оба продукта: выберите другое"},
      {"a product's name in other letters", Food("КЕФИР", 5),
       "Название «КЕФИР» уже есть в каталоге, и расчёт сложил бы оба продукта: выберите другое"},
      {"another own food's name", Food("сырники", 4),
       "Название «сырники» уже есть у другого вашего продукта: выберите другое"},
      {"a dish without ingredients", Dish("Борщ", 6, {}, Grams(1000)),
       "В блюде «Борщ» нет ни одного ингредиента"},
      {"a dish of no weight", Dish("Борщ", 6, {milk}, 0),
       "Вес готового блюда «Борщ» должен быть больше нуля"},
      {"a name too long", Food(std::string(256, 'a'), 0),
       "Не сохранить «" + std::string(100, 'a') + "…»: название длиннее 255 символов"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT([&] { own.Check(c.food); }, ThrowsMessage<OwnFoodError>(StrEq(c.message)));
  }
  // The food itself keeps its name when edited, and a dish of its parts passes.
  saved.product.Energy = 220;
  EXPECT_NO_THROW(own.Check(saved));
  EXPECT_NO_THROW(own.Check(Dish("Каша", 4, {milk}, Grams(250))));
  // Names among the foods of one import clash as well.
  const std::vector<OwnFood> imported = {Food("Блины", 4), Food("БЛИНЫ", 4)};
  // The second argument lists the foods that would come in together, the checked one among them.
  // It must not clash with itself, yet it must clash with its neighbour, which differs only in
  // case.
  EXPECT_THAT([&] { own.Check(imported[1], imported); },
              ThrowsMessage<OwnFoodError>(
                  StrEq("Название «БЛИНЫ» уже есть у другого вашего продукта: выберите другое")));
}

// Starts with 1998 slots taken, so exactly two own foods fit.
TEST(OwnFoodCatalogueTest, The2000SlotsHoldTheCatalogueAndTheOwnFoods) {
  Catalogue catalogue;
  catalogue.Count = kProductBaseSize - 2;
  for (std::size_t slot = 0; slot < catalogue.Count; ++slot) {
    catalogue.ProductBase[slot].Name = "Продукт " + std::to_string(slot);
    catalogue.Names[0].push_back(catalogue.ProductBase[slot].Name);
  }
  OwnFoodCatalogue own(catalogue);
  OwnFood first = Food("Первый", 1);
  first.id = 1;
  own.Place({first});
  EXPECT_NO_THROW(own.Check(Food("Второй", 1)));
  // Foods of the same import count towards the room too: 1998 from the catalogue, 1 placed, 1
  // coming along and the one checked make 2001.
  EXPECT_THAT([&] { own.Check(Food("Третий", 1), std::vector{Food("Второй", 1)}); },
              ThrowsMessage<OwnFoodError>(StrEq(
                  "В каталоге нет места: он вмещает не более 2000 продуктов, а с вашими их было "
                  "бы 2001")));
  // Placed beyond the room, a food from the diary is left out and said why.
  OwnFood second = Food("Второй", 1), third = Food("Третий", 2);
  second.id = 2;
  third.id = 3;
  // Place takes the full set of own foods and replaces the earlier one; otherwise the first food
  // would now clash with itself. The 2 in the result is the position in the vector passed, counted
  // from 0, not an id: the food left out is the third, whose id is 3.
  EXPECT_EQ(own.Place({first, second, third}),
            (std::vector<LeftOutFood>{{2, "в каталоге нет места"}}));
  EXPECT_EQ(catalogue.Count, kProductBaseSize);
}

TEST(OwnFoodCatalogueTest, OwnFoodsFollowTheirGroupsProductsSlotsAndRows) {
  Catalogue catalogue =
      Loaded({{0, Product("Молоко", 60)}, {0, Product("Кефир", 50)}, {4, Product("Рис", 333)}});
  // A copy, because Place changes the catalogue itself and the test must later show that every
  // slot, name and the count came back.
  const Catalogue asLoaded = catalogue;
  OwnFoodCatalogue own(catalogue);
  EXPECT_TRUE(own.Place({}).empty());
  EXPECT_EQ(catalogue.ProductBase, asLoaded.ProductBase);

  // " рис " clashes with «Рис» despite the blanks and the small letter, and «СЫРНИКИ» with the
  // food placed before it in the same call, so of two equal names the earlier one stays.
  OwnFood syrniki = Food("Сырники", 0, 220), porridge = Food("Каша", 4, 120),
          clash = Food(" рис ", 4), twin = Food("СЫРНИКИ", 0);
  const std::vector<LeftOutFood> left = own.Place({syrniki, porridge, clash, twin});
  EXPECT_EQ(left,
            (std::vector<LeftOutFood>{{2, "такое название уже есть в каталоге"},
                                      {3, "такое название уже есть у другого вашего продукта"}}));
  EXPECT_EQ(catalogue.Names[0], (std::vector<std::string>{"Молоко", "Кефир", "Сырники"}));
  EXPECT_EQ(catalogue.Names[4], (std::vector<std::string>{"Рис", "Каша"}));
  EXPECT_EQ(catalogue.Count, 5u);
  // Slots group by group, one a row, as the loader leaves them.
  const std::vector<std::string> slots = {"Молоко", "Кефир", "Сырники", "Рис", "Каша", ""};
  // An own food goes in after the last product of its group and pushes later groups back: «Рис»
  // moves from slot 2 to slot 3. Slot numbers from before a Place are therefore stale after it.
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    EXPECT_EQ(catalogue.ProductBase[slot].Name, slots[slot]) << slot;
  }
  EXPECT_EQ(catalogue.ProductBase[4], porridge.product);
  // Rows count within one group's list and begin with the products of the files. Group 0 has two
  // of those, so its row 2 is the first own food, and row 1 belongs to a file and gives null.
  EXPECT_EQ(own.InRow(0, 2), &own.Foods()[0]);
  EXPECT_EQ(own.InRow(4, 1), &own.Foods()[1]);
  EXPECT_EQ(own.InRow(0, 1), nullptr);
  EXPECT_EQ(own.FileRows(0), 2u);
  // A lookup by ingredient answers with the catalogue's own slot, not a copy, and the grams play
  // no part in it. The group is a hint: the name is searched for elsewhere if that list lacks it,
  // and null means that no list has it.
  EXPECT_EQ(own.Product({"Каша", 4, 1}), &catalogue.ProductBase[4]);
  EXPECT_EQ(own.Product({"Рис", 0, 1}), &catalogue.ProductBase[3]);  // found in another list
  EXPECT_EQ(own.Product({"Борщ", 0, 1}), nullptr);

  // «Где взять?» finds an own food in its own list and row.
  const std::vector<FoodSource> richest = RichestFoods(catalogue, 0, std::nullopt);
  ASSERT_FALSE(richest.empty());
  EXPECT_EQ(richest.front().slot, 3u);                                      // Рис, 333 kcal
  EXPECT_EQ(std::pair(richest[1].group, richest[1].row), std::pair(0, 2));  // Сырники, 220 kcal

  // The last own food gone, the catalogue is as loaded again.
  own.Place({});
  EXPECT_EQ(catalogue.ProductBase, asLoaded.ProductBase);
  EXPECT_EQ(catalogue.Names, asLoaded.Names);
  EXPECT_EQ(catalogue.Count, asLoaded.Count);
}

// A food typed from its label counts in a press exactly as the same values
// in a composition file.
TEST(OwnFoodCatalogueTest, PressWithAnOwnFoodEqualsThePressWithItInAFile) {
  // One map of column to text feeds both sides, the line written to the file and the fields of the
  // own food, so the two cannot drift apart.
  const std::map<std::size_t, std::string> values = {{29, "231,5"}, {3, "17,25"}, {4, "9,3"},
                                                     {10, "2,1"},   {15, "164"},  {28, "0,4"}};
  OwnFood syrniki;
  syrniki.product.Name = "Syrniki";  // composition files are Windows-1251: ASCII reads alike
  syrniki.group = 0;
  for (const auto& [column, text] : values) {
    for (const NutrientColumn& nutrient : kNutrientColumns) {
      if (nutrient.column == column) {
        // The same parsing and conversion to float as elsewhere for typed figures, so that any
        // difference between the presses would come from the way the food entered the catalogue.
        syrniki.product.*nutrient.field = Decimal4ToFloat(ParseDecimal(text, kComma));
      }
    }
  }
  const auto press = [](const std::filesystem::path& directory, const std::string& milk,
                        const std::vector<OwnFood>& own) {
    test::WriteCompositionFiles(directory,
                                {{0, milk}, {4, test::ProductLine("Rice", {{29, "333"}})}});
    Catalogue catalogue;
    LoadCatalogue(directory, kComma, catalogue);
    OwnFoodCatalogue foods(catalogue);
    // Must come before the lists are filled from the names below, or the own food would have no
    // row to type an amount into.
    foods.Place(own);
    test::FakeProductLists lists;
    for (std::size_t group = 0; group < kGroupCount; ++group) {
      lists[group] = test::FakeProductList(catalogue.Names[group]);
    }
    // The last row of group 0 is Syrniki in both runs: there as the second line of the file, here
    // as the own food placed after Milk.
    lists[0].rows.back().amount = "150";
    lists[4].rows[0].amount = "80";
    const MealCalculator calculator(catalogue, test::Pointers(lists));
    test::RecordingReportSink sink;
    const std::optional<MealFigures> figures =
        calculator.Press({"30", "65", "Женский", 1, 1}, kComma, sink);
    // Both the totals and every line of the report are compared. The figures are read without a
    // test for emptiness, so the inputs above must be ones that Press accepts.
    return std::pair(figures->totals, sink.Texts());
  };
  // Each run has its own directory, so that neither can load files left by the other.
  test::TemporaryDirectory files("own-foods-files"), withOwn("own-foods-own");
  const std::string milk = test::ProductLine("Milk", {{29, "60"}});
  EXPECT_EQ(press(files.path(), milk + "\n" + test::ProductLine("Syrniki", values), {}),
            press(withOwn.path(), milk, {syrniki}));
}

TEST(OwnFoodFaultTest, WhatNoFileOrDialogMayHold) {
  const OwnFood good = Dish("Каша", 4, {{"Рис", 4, Grams(100)}}, Grams(300));
  EXPECT_EQ(OwnFoodFault(good), std::nullopt);
  // Applies one change to a copy of the good dish, so each expectation shows a single fault. An
  // empty text means that no fault was found.
  const auto with = [&](auto change) {
    OwnFood food = good;
    change(food);
    return OwnFoodFault(food).value_or("");
  };
  EXPECT_EQ(with([](OwnFood& f) { f.product.Name = " Каша"; }), "название с пробелами по краям");
  EXPECT_EQ(with([](OwnFood& f) { f.product.Name = "Ка\tша"; }),
            "название с управляющим символом (табуляцией или переводом строки)");
  // 255 letters is the longest name allowed; 256 are refused in the catalogue test above.
  EXPECT_EQ(with([](OwnFood& f) { f.product.Name = std::string(255, 'x'); }), "");
  EXPECT_EQ(with([](OwnFood& f) { f.group = 12; }), "группа 12 вне списков");
  EXPECT_EQ(with([](OwnFood& f) { f.product.Iron = -1; }), "значение 18 вне пределов");
  // A spare field is refused even at 1, a figure well inside the limits of an ordinary value.
  EXPECT_EQ(with([](OwnFood& f) { f.product.Spare2 = 1; }), "значение 7 вне пределов");
  EXPECT_EQ(with([](OwnFood& f) { f.product.Energy = 1e9f; }), "значение 28 вне пределов");
  EXPECT_EQ(with([](OwnFood& f) { f.cookedGrams = 0; }), "вес готового блюда вне пределов");
  EXPECT_EQ(with([](OwnFood& f) { f.ingredients.clear(); }), "в блюде нет ингредиентов");
  EXPECT_EQ(with([](OwnFood& f) { f.ingredients[0].grams = 0; }), "ингредиент «Рис» вне пределов");
  EXPECT_EQ(with([](OwnFood& f) { f.portions = {{"", Grams(1)}}; }), "название порции пустое");
  EXPECT_EQ(with([](OwnFood& f) {
              f.portions = {{"1 тарелка", 0}};
            }),
            "порция «1 тарелка» вне пределов");
}

TEST(ShortestValueTextTest, ReadsBackToTheSameFloat) {
  EXPECT_EQ(ShortestValueText(0, kComma), "0");
  EXPECT_EQ(ShortestValueText(0.1f, kComma), "0,1");
  EXPECT_EQ(ShortestValueText(Decimal4ToFloat(3'4167), kComma), "3,4167");
  EXPECT_EQ(ShortestValueText(155, '.'), "155");
  // Where a float is coarser than four decimals, fewer do.
  EXPECT_EQ(ShortestValueText(Decimal4ToFloat(12'345'678'9012), kComma), "12345679");
  // A fixed seed, so that a failure can be repeated.
  std::mt19937_64 random(20261216);
  std::uniform_int_distribution<Decimal4> decimals(0, kMaxOwnValue);
  for (int i = 0; i < 100000; ++i) {
    // The shift by 0 to 39 bits spreads the values over all magnitudes. The largest is 10^12
    // units, which 39 halvings bring down to 1; without the shift nearly all values would be large
    // and small decimals hardly tried.
    const float value = Decimal4ToFloat(decimals(random) >> (i % 40));
    const std::string text = ShortestValueText(value, kComma);
    ASSERT_EQ(Decimal4ToFloat(ParseDecimal(text, kComma)), value) << text;
  }
}

}  // namespace
}  // namespace vitogram
