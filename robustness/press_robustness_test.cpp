// The press on what the loader gives: a catalogue filled to the last slot,
// amounts at and beyond the edges of the number range, and a value whose
// report line leaves the range of four decimals.

#include <algorithm>
#include <string>

#include "robustness/fixture.h"

namespace vitogram::robustness {
namespace {

// `count` products spread over the twelve groups, each of 100 kcal.
std::map<std::size_t, std::string> ProductsOfOneHundredKcal(std::size_t count) {
  std::map<std::size_t, std::string> files;
  for (std::size_t product = 0; product < count; ++product) {
    const std::size_t group = std::min(product * kGroupCount / kProductBaseSize, kGroupCount - 1);
    files[group] += ProductLine("p" + std::to_string(product), {{kEnergyColumn, "100"}}) + "\r\n";
  }
  return files;
}

TEST_F(CatalogueTest, EveryRowOfAFullCatalogue) {
  const struct {
    std::size_t products;
    std::string error;
  } cases[] = {
      {2000, ""},
      {2001,
       "Файл cketchup.txt, строка 167: в каталоге нет места, он вмещает не более 2000 продуктов"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.products);
    WriteFiles(ProductsOfOneHundredKcal(c.products));
    EXPECT_EQ(Load(), c.error);
    ASSERT_EQ(catalogue_.Count, kProductBaseSize);
    for (test::FakeProductList& list : lists_) {
      for (test::FakeProductList::Row& row : list.rows) row.amount = "1";
    }

    EXPECT_EQ(Press(), "");
    ASSERT_EQ(report_.lines.size(), kReportLineCount);
    const std::string& products = report_.lines[2].text;
    EXPECT_EQ(std::count(products.begin(), products.end(), ','), 1999);
    EXPECT_TRUE(products.ends_with(", p1999")) << products.substr(products.size() - 40);
    EXPECT_EQ(report_.lines[4].text, "Общая калорийность:   2000 ккал");
  }
}

TEST_F(CatalogueTest, AmountsAtTheEdgesOfTheRange) {
  const auto notANumber = [](const std::string& text) {
    return "'" + text + "' is not a valid floating point value";
  };
  const std::string oneAnd299Zeros = "1" + std::string(299, '0');
  const struct {
    std::string amount;
    std::string error;
    std::string energyLine;
  } cases[] = {
      {"1e300", notANumber("1e300"), ""},
      {"9223372036854775807", notANumber("9223372036854775807"), ""},
      {"922337203685477,5808", notANumber("922337203685477,5808"), ""},
      {oneAnd299Zeros, notANumber("1" + std::string(99, '0') + "\u2026"), ""},
      {"-0", "", "Общая калорийность:   0 ккал"},
      {std::string(299, '0') + "5", "", "Общая калорийность:   5 ккал"},
      {"0," + std::string(299, '0') + "1", "", "Общая калорийность:   0 ккал"},
      {"1e-300", "", "Общая калорийность:   0 ккал"},
      // The largest amount; as the 32-bit float it is kept in, it is a little less.
      {"922337203685477,5807", "", "Общая калорийность:   922337180385280 ккал"},
  };
  WriteFiles({{4, ProductLine("Bread", {{kEnergyColumn, "100"}}) + "\r\n"}});
  ASSERT_EQ(Load(), "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount.substr(0, 40));
    lists_[4].rows[0].amount = c.amount;
    EXPECT_EQ(Press(), c.error);
    if (c.error.empty()) {
      ASSERT_EQ(report_.lines.size(), kReportLineCount);
      EXPECT_EQ(report_.lines[2].text, "Продукты: Bread");
      EXPECT_EQ(report_.lines[4].text, c.energyLine);
    } else {
      EXPECT_EQ(Report(), std::vector<std::string>{"previous report"});
    }
  }
}

TEST_F(CatalogueTest, AReportLineBeyondFourDecimalsStopsTheReportThere) {
  // The largest value a file can hold, twice over, is beyond what the report
  // can write with four decimals; energy, the block before water, is not.
  WriteFiles(
      {{0, ProductLine("Brine", {{kWaterColumn, "922337203685477,5807"}, {kEnergyColumn, "1"}}) +
               "\r\n"}});
  ASSERT_EQ(Load(), "");
  lists_[0].rows[0].amount = "200";
  EXPECT_EQ(Press(), "Invalid floating point operation");
  EXPECT_EQ(Report(), (std::vector<std::string>{
                          "Отчет по пищевой ценности продуктов",
                          "",
                          "Продукты: Brine",
                          "",
                          "Общая калорийность:   2 ккал",
                          "Необходимо до нормы:  3000 ккал",
                          "",
                      }));
}

}  // namespace
}  // namespace vitogram::robustness
