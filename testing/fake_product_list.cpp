/*
 * Stands in for a ProductList with rows held in memory, each starting with a name and an empty
 * amount.
 */
#include "testing/fake_product_list.h"

#include <cstddef>

namespace vitogram::test {

FakeProductList::FakeProductList(const std::vector<std::string>& names) {
  rows.reserve(names.size());
  for (const std::string& name : names) rows.push_back({name, ""});
}

int FakeProductList::RowCount() const {
  // With no names there is still one row, whose key and amount are empty.
  return rows.empty() ? 1 : static_cast<int>(rows.size());
}

std::string FakeProductList::Key(int row) const {
  // `row` is not checked against the size.
  return rows.empty() ? std::string() : rows[static_cast<std::size_t>(row)].name;
}

std::string FakeProductList::Amount(int row) const {
  return rows.empty() ? std::string() : rows[static_cast<std::size_t>(row)].amount;
}

std::array<const ProductList*, kGroupCount> Pointers(const FakeProductLists& lists) {
  std::array<const ProductList*, kGroupCount> pointers{};
  // The pointers refer into `lists`, which must outlive them.
  for (std::size_t group = 0; group < kGroupCount; ++group) pointers[group] = &lists[group];
  return pointers;
}

}  // namespace vitogram::test
