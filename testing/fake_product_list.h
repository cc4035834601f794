#pragma once

#include <array>
#include <string>
#include <vector>

#include "catalogue/product.h"
#include "meal/calculator.h"

namespace vitogram::test {

// A product list as the window shows it: a row a product with its name and
// the amount as typed; with no product, one empty row.
class FakeProductList final : public ProductList {
 public:
  struct Row {
    std::string name;
    std::string amount;
  };

  FakeProductList() = default;
  // The rows the window makes after loading: the names in order, no amounts.
  explicit FakeProductList(const std::vector<std::string>& names);

  int RowCount() const override;
  std::string Key(int row) const override;
  std::string Amount(int row) const override;

  std::vector<Row> rows;
};

using FakeProductLists = std::array<FakeProductList, kGroupCount>;

// The lists, the one of each group, as MealCalculator takes them.
std::array<const ProductList*, kGroupCount> Pointers(const FakeProductLists& lists);

}  // namespace vitogram::test
