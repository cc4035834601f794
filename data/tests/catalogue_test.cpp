// The bundled catalogue loads as the launcher makes the program load it: the
// copy in data/ with a comma as decimal separator, the copy in data/point/
// with a full stop.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

#include "catalogue/loader.h"
#include "catalogue/portions.h"
#include "catalogue/product.h"
#include "number/decimal.h"

namespace vitogram {
namespace {

using ::testing::Contains;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

const std::filesystem::path kDirectory = VITOGRAM_CATALOGUE_DIR;
const std::filesystem::path kFullStopDirectory = kDirectory / "point";

class BundledCatalogueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    catalogue_ = new Catalogue;
    try {
      LoadCatalogue(kDirectory, ',', *catalogue_);
    } catch (const std::exception& error) {
      failure_ = error.what();
    }
  }
  static void TearDownTestSuite() {
    delete catalogue_;
    catalogue_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(failure_, "") << "loading " << kDirectory << " failed"; }

  static const ProductBaseRec& Product(const std::string& name) {
    for (std::size_t slot = 0; slot < catalogue_->Count; ++slot) {
      if (catalogue_->ProductBase[slot].Name == name) return catalogue_->ProductBase[slot];
    }
    ADD_FAILURE() << "no product named " << name;
    return catalogue_->ProductBase.back();
  }

  static Catalogue* catalogue_;
  static std::string failure_;
};

Catalogue* BundledCatalogueTest::catalogue_ = nullptr;
std::string BundledCatalogueTest::failure_;

TEST_F(BundledCatalogueTest, FillsTheSlotsGroupByGroupAndLeavesTheRestEmpty) {
  const Catalogue& c = *catalogue_;
  ASSERT_EQ(c.ProductBase.size(), kProductBaseSize);
  EXPECT_GE(c.Count, 600u);
  EXPECT_LE(c.Count, 1500u);

  std::size_t slot = 0;
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    for (const std::string& name : c.Names[group]) {
      ASSERT_LT(slot, c.Count);
      EXPECT_EQ(c.ProductBase[slot].Name, name) << "slot " << slot;
      ++slot;
    }
  }
  EXPECT_EQ(slot, c.Count);
  for (; slot < kProductBaseSize; ++slot) {
    EXPECT_EQ(c.ProductBase[slot], ProductBaseRec{}) << "slot " << slot;
  }
}

TEST_F(BundledCatalogueTest, EveryGroupHasAtLeastTwentyProducts) {
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    EXPECT_GE(catalogue_->Names[group].size(), 20u) << ProductFiles[group].file;
  }
}

// A name in two slots would be counted twice when the user picks it.
TEST_F(BundledCatalogueTest, NamesAreUniqueAcrossTheGroups) {
  std::set<std::string> seen;
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    for (const std::string& name : catalogue_->Names[group]) {
      EXPECT_FALSE(name.empty()) << ProductFiles[group].file;
      EXPECT_TRUE(seen.insert(name).second) << name << " in " << ProductFiles[group].file;
    }
  }
}

TEST_F(BundledCatalogueTest, NoValueIsNegative) {
  for (std::size_t slot = 0; slot < catalogue_->Count; ++slot) {
    const ProductBaseRec& product = catalogue_->ProductBase[slot];
    for (const NutrientColumn& nutrient : kNutrientColumns) {
      EXPECT_GE(product.*nutrient.field, 0.0f) << product.Name << ", column " << nutrient.column;
    }
  }
}

// Source figures per 100 g, in one product of the first, a middle and the last
// file: each column lands in its own field.
TEST_F(BundledCatalogueTest, ValuesLandInTheirFields) {
  const ProductBaseRec& milk = Product("Молоко 3,2%");
  EXPECT_FLOAT_EQ(milk.Water, 88.13f);
  EXPECT_FLOAT_EQ(milk.Protein, 3.15f);
  EXPECT_FLOAT_EQ(milk.Fat, 3.27f);
  EXPECT_FLOAT_EQ(milk.Spare1, 1.865f);
  EXPECT_FLOAT_EQ(milk.Cholesterol, 10.0f);
  EXPECT_FLOAT_EQ(milk.DigestibleCarbs, 4.78f);
  EXPECT_FLOAT_EQ(milk.Calcium, 113.0f);
  EXPECT_FLOAT_EQ(milk.Macroelements, 94.0f);  // magnesium 10 and phosphorus 84
  EXPECT_FLOAT_EQ(milk.RetinolEquivalent, 46.0f);
  EXPECT_FLOAT_EQ(milk.NiacinEquivalent, 0.7557f);  // 0.089 + 0.04 g tryptophan / 60 mg
  EXPECT_FLOAT_EQ(milk.Energy, 61.0f);

  const ProductBaseRec& buckwheat = Product("Крупа гречневая ядрица, варёная");
  EXPECT_FLOAT_EQ(buckwheat.DigestibleCarbs, 17.24f);  // 19.94 less 2.7 of fibre
  EXPECT_FLOAT_EQ(buckwheat.Fibre, 2.7f);
  EXPECT_FLOAT_EQ(buckwheat.OrganicAcids, 0.0f);
  EXPECT_FLOAT_EQ(buckwheat.Energy, 92.0f);

  const ProductBaseRec& ketchup = Product("Кетчуп");
  EXPECT_FLOAT_EQ(ketchup.Sodium, 907.0f);
  EXPECT_FLOAT_EQ(ketchup.AscorbicAcid, 4.1f);
  EXPECT_FLOAT_EQ(ketchup.Energy, 101.0f);
}

// The full-stop copy is the same catalogue, product for product and value
// for value; only the decimal separator of its files differs.
TEST_F(BundledCatalogueTest, TheFullStopCopyHoldsTheSameCatalogue) {
  Catalogue point;
  LoadCatalogue(kFullStopDirectory, '.', point);
  EXPECT_EQ(point.Count, catalogue_->Count);
  EXPECT_EQ(point.Names, catalogue_->Names);
  EXPECT_EQ(point.ProductBase, catalogue_->ProductBase);
}

// Every food with measures is one of the catalogue's, and both copies hold
// the same measures.
TEST_F(BundledCatalogueTest, PortionsAreThoseOfItsFoods) {
  const PortionFile comma = LoadPortions(kDirectory, ',');
  ASSERT_EQ(comma.Problem, "");
  std::size_t foods = 0;
  std::size_t measures = 0;
  for (const auto& names : catalogue_->Names) {
    for (const std::string& name : names) {
      const auto portions = comma.Portions.Of(name);
      if (!portions.empty()) ++foods;
      measures += portions.size();
    }
  }
  EXPECT_EQ(foods, comma.Portions.FoodCount());
  EXPECT_EQ(foods, 859u);
  EXPECT_EQ(measures, 1843u);
  EXPECT_THAT(comma.Portions.Of("Яйцо куриное"), Contains(Portion{"1 шт., крупное", 500000}));
  EXPECT_THAT(comma.Portions.Of("Креветки"), Contains(Portion{"4 шт., крупные", 280000}));

  const PortionFile point = LoadPortions(kFullStopDirectory, '.');
  EXPECT_EQ(point.Problem, "");
  EXPECT_TRUE(point.Portions == comma.Portions);
}

// Read with the other copy's separator, each copy fails at its first value
// with a fraction: the launcher must start the program on the copy that
// matches the separator it runs with.
TEST(BundledCatalogue, NeitherCopyLoadsWithTheOtherSeparator) {
  struct Case {
    std::filesystem::path directory;
    char separator;
    const char* message;
  };
  const Case cases[] = {
      {kDirectory, '.', "'88,13' is not a valid floating point value"},
      {kFullStopDirectory, ',', "'88.13' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    Catalogue catalogue;
    EXPECT_THAT([&] { LoadCatalogue(c.directory, c.separator, catalogue); },
                ThrowsMessage<ConversionError>(StrEq(c.message)));
  }
}

}  // namespace
}  // namespace vitogram
