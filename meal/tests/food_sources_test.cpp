#include "meal/food_sources.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/loader.h"
#include "meal/report.h"

namespace vitogram {
// Named, so that its helpers stand apart from the other files of the
// program when they are compiled as one.
namespace food_sources_test {
namespace {

constexpr std::size_t kEnergy = 0;
constexpr std::size_t kProtein = 2;

// A catalogue as the loader leaves it, made in memory: products are added
// group by group, one slot and one row each.
class FixtureCatalogue {
 public:
  // Adds a product to `group` (which must not come before the last group
  // added to) with `protein` g and `energy` kcal per 100 g.
  FixtureCatalogue& Add(std::size_t group, const std::string& name, float protein,
                        float energy = 0) {
    ProductBaseRec& product = catalogue_.ProductBase[catalogue_.Count++];
    product.Name = name;
    product.Protein = protein;
    product.Energy = energy;
    catalogue_.Names[group].push_back(name);
    return *this;
  }
  // Fills the first slot past the loaded ones, as a line that failed on a
  // bad number leaves it: no row, not counted.
  FixtureCatalogue& HalfFilled(float protein) {
    catalogue_.ProductBase[catalogue_.Count].Name = "half-filled";
    catalogue_.ProductBase[catalogue_.Count].Protein = protein;
    return *this;
  }
  const Catalogue& Get() const { return catalogue_; }

 private:
  Catalogue catalogue_;
};

// Fourteen products in four groups, the second and fourth group empty; the
// richest is past the loaded slots.
Catalogue Fixture() {
  return FixtureCatalogue()
      .Add(0, "Молоко", 3.2f, 60)
      .Add(0, "Творог", 18, 160)
      .Add(0, "Сыр", 25, 360)
      .Add(2, "Говядина", 18.9f, 190)  // slot 3, row 0 of the meat list
      .Add(2, "Печень", 17.4f, 130)
      .Add(2, "Курица", 18, 200)  // ties with Творог: after it
      .Add(4, "Гречка", 12.6f, 310)
      .Add(4, "Рис", 7, 330)
      .Add(4, "Крахмал", 0, 330)      // none: left out
      .Add(4, "Овсянка", 12.6f, 340)  // ties with Гречка: after it
      .Add(5, "Горох", 20.5f, 300)
      .Add(5, "Соя", 34.9f, 380)
      .Add(5, "Странный", -1, 0)  // less than none: left out
      .Add(5, "Фасоль", 21, 290)
      .HalfFilled(90)
      .Get();
}

struct Ranked {
  std::string name;
  int group;
  int row;
  std::optional<std::int64_t> grams;
};

std::vector<Ranked> Rank(const Catalogue& catalogue, std::size_t block,
                         std::optional<Decimal4> shortfall, std::size_t count = kFoodSourceCount) {
  std::vector<Ranked> ranked;
  for (const FoodSource& source : RichestFoods(catalogue, block, shortfall, count)) {
    EXPECT_EQ(catalogue.Names[std::size_t(source.group)][std::size_t(source.row)],
              catalogue.ProductBase[source.slot].Name);
    ranked.push_back(
        {catalogue.ProductBase[source.slot].Name, source.group, source.row, source.grams});
  }
  return ranked;
}

void ExpectRanking(const std::vector<Ranked>& ranked, const std::vector<Ranked>& expected) {
  ASSERT_EQ(ranked.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ranked[i].name, expected[i].name);
    EXPECT_EQ(ranked[i].group, expected[i].group);
    EXPECT_EQ(ranked[i].row, expected[i].row);
    EXPECT_EQ(ranked[i].grams, expected[i].grams);
  }
}

TEST(RichestFoodsTest, TenRichestPer100GramsEqualOnesInCatalogueOrder) {
  ExpectRanking(Rank(Fixture(), kProtein, std::nullopt), {{"Соя", 5, 1, {}},
                                                          {"Сыр", 0, 2, {}},
                                                          {"Фасоль", 5, 3, {}},
                                                          {"Горох", 5, 0, {}},
                                                          {"Говядина", 2, 0, {}},
                                                          {"Творог", 0, 1, {}},
                                                          {"Курица", 2, 2, {}},
                                                          {"Печень", 2, 1, {}},
                                                          {"Гречка", 4, 0, {}},
                                                          {"Овсянка", 4, 3, {}}});
}

TEST(RichestFoodsTest, FewerWhenFewerProductsHoldTheNutrient) {
  const Catalogue catalogue =
      FixtureCatalogue().Add(1, "Яйцо", 12.7f).Add(1, "Белок", 0).Add(11, "Соус", 0.5f).Get();
  ExpectRanking(Rank(catalogue, kProtein, std::nullopt), {{"Яйцо", 1, 0, {}}, {"Соус", 11, 0, {}}});
  ExpectRanking(Rank(Catalogue{}, kProtein, std::nullopt), {});
  ExpectRanking(Rank(Fixture(), kProtein, std::nullopt, 2), {{"Соя", 5, 1, {}}, {"Сыр", 0, 2, {}}});
}

TEST(RichestFoodsTest, GramsThatCoverTheShortfallRoundedUp) {
  // 89,6 g of protein lacking: 256.73 g of soy (34,9 g per 100 g), 358.4 g
  // of cheese (25), 426.67 g of beans (21), 437.07 g of peas (20,5).
  const std::vector<Ranked> ranked = Rank(Fixture(), kProtein, 89'6000, 4);
  ExpectRanking(
      ranked,
      {{"Соя", 5, 1, 257}, {"Сыр", 0, 2, 359}, {"Фасоль", 5, 3, 427}, {"Горох", 5, 0, 438}});
  // A shortfall that a product's 100 g hold exactly: 25 g of protein, 100 g of cheese.
  EXPECT_EQ(Rank(Fixture(), kProtein, 25'0000, 2)[1].grams, 100);
  // The energy is the first block: 2880 kcal from 380 kcal per 100 g of soy.
  const std::vector<Ranked> energy = Rank(Fixture(), kEnergy, 2880'0000, 1);
  ASSERT_EQ(energy.size(), 1u);
  EXPECT_EQ(energy[0].name, "Соя");
  EXPECT_EQ(energy[0].grams, 758);
}

// Ranked by the nutrient in 100 kcal of each product: the grams to cover
// a shortfall still come from its 100 g.
TEST(RichestFoodsTest, Per100KilocaloriesLeavingOutFoodsWithoutEnergy) {
  struct Expected {
    std::string name;
    Decimal4 per100kcal;
    std::int64_t grams;
  };
  const std::vector<Expected> expected = {
      {"Печень", 13'3846, 515},   // 17,4 g in 130 kcal: 13,38461…
      {"Творог", 11'2500, 498},   // 18 in 160
      {"Говядина", 9'9474, 475},  // 18,9 in 190: 9,94736…
      {"Соя", 9'1842, 257},       // 34,9 in 380
      {"Курица", 9'0000, 498},    // 18 in 200
      {"Фасоль", 7'2414, 427},    // 21 in 290
      {"Сыр", 6'9444, 359},       // 25 in 360
      {"Горох", 6'8333, 438},     // 20,5 in 300
      {"Молоко", 5'3333, 2800},   // 3,2 in 60
      {"Гречка", 4'0645, 712},    // 12,6 in 310, before Овсянка's 3,7059
  };
  const Catalogue catalogue = Fixture();
  const std::vector<FoodSource> ranked =
      RichestFoods(catalogue, kProtein, 89'6000, FoodRanking::Per100kcal);
  ASSERT_EQ(ranked.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(catalogue.ProductBase[ranked[i].slot].Name, expected[i].name);
    EXPECT_EQ(ranked[i].per100kcal, expected[i].per100kcal);
    EXPECT_EQ(ranked[i].grams, expected[i].grams);
  }
  EXPECT_EQ(RichestFoods(catalogue, kProtein, std::nullopt)[0].per100kcal, std::nullopt);

  // Equal figures keep catalogue order; no energy, or less than none, is
  // left out, however rich the product.
  const Catalogue few = FixtureCatalogue()
                            .Add(0, "Порошок", 80, 0)
                            .Add(0, "Двойной", 20, 200)
                            .Add(1, "Одинарный", 10, 100)
                            .Add(1, "Странный", 5, -10)
                            .Get();
  std::vector<std::string> names;
  for (const FoodSource& source :
       RichestFoods(few, kProtein, std::nullopt, FoodRanking::Per100kcal)) {
    names.push_back(few.ProductBase[source.slot].Name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Двойной", "Одинарный"}));
  EXPECT_EQ(RichestFoods(few, kProtein, std::nullopt, FoodRanking::Per100kcal, 1).size(), 1u);
}

}  // namespace
}  // namespace food_sources_test
}  // namespace vitogram
