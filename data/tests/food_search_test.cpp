// The food search over the bundled catalogue: what people type finds the
// food they mean first, and every everyday name finds foods of this
// catalogue.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/loader.h"
#include "meal/food_search.h"

namespace vitogram {
namespace {

using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::Not;

class BundledSearchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    catalogue_ = new Catalogue;
    LoadCatalogue(VITOGRAM_CATALOGUE_DIR, ',', *catalogue_);
    index_ = new FoodIndex(catalogue_->Names);
  }
  static void TearDownTestSuite() {
    delete index_;
    index_ = nullptr;
    delete catalogue_;
    catalogue_ = nullptr;
  }

  static std::vector<std::string> Found(std::string_view text) {
    std::vector<std::string> names;
    for (const FoodMatch match : index_->Find(text)) names.push_back(index_->Name(match));
    return names;
  }

  // The names with a word that begins with each of `starts`.
  static std::vector<std::string> Holding(std::string_view starts) {
    std::vector<std::string> names;
    for (const std::vector<std::string>& group : catalogue_->Names) {
      for (const std::string& name : group) {
        const std::vector<std::string> words = SearchWords(name);
        const auto begins = [&](const std::string& start) {
          return std::any_of(words.begin(), words.end(),
                             [&](const std::string& word) { return word.starts_with(start); });
        };
        const std::vector<std::string> wanted = SearchWords(starts);
        if (std::all_of(wanted.begin(), wanted.end(), begins)) names.push_back(name);
      }
    }
    return names;
  }

  static Catalogue* catalogue_;
  static FoodIndex* index_;
};

Catalogue* BundledSearchTest::catalogue_ = nullptr;
FoodIndex* BundledSearchTest::index_ = nullptr;

TEST_F(BundledSearchTest, WhatPeopleTypeFindsTheirFoodFirst) {
  struct Case {
    std::string_view text;
    std::string_view first;
  };
  const Case cases[] = {
      {"гречка", "Крупа гречневая ядрица"},
      {"яблоко", "Яблоки"},
      {"картошка", "Картофель"},
      {"курица", "Курица с кожей"},
      {"курятина", "Курица с кожей"},
      {"гречневая вар", "Крупа гречневая ядрица, варёная"},
      {"варёная гречневая", "Крупа гречневая ядрица, варёная"},
      {"огурец", "Огурцы"},
      {"грибы", "Шампиньоны"},
      {"овсянка", "Хлопья овсяные"},
      {"сгущёнка", "Молоко сгущённое с сахаром"},
      {"селёдка", "Сельдь атлантическая"},
      {"молоко", "Молоко 3,2%"},
      {"сыр", "Сыр рикотта"},
      {"кукуруза", "Кукуруза сахарная"},
      {"картофель фри", "Картофель фри"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> found = Found(c.text);
    ASSERT_THAT(found, Not(IsEmpty())) << c.text;
    EXPECT_EQ(found.front(), c.first) << c.text;
  }
}

// A row of the table that finds nothing in this catalogue is a typo or a
// name that changed; a row whose word does not call its names up is not
// read as written.
TEST_F(BundledSearchTest, EveryEverydayNameFindsItsFoods) {
  for (const EverydayName& name : EverydayNames()) {
    SCOPED_TRACE(name.word);
    EXPECT_EQ(SearchWords(name.word).size(), 1u);
    const std::vector<std::string> byWord = Found(name.word);
    for (std::string_view rest = name.names; !rest.empty();) {
      const std::size_t comma = std::min(rest.find(','), rest.size());
      const std::string_view alternative = rest.substr(0, comma);
      const std::vector<std::string> byAlternative = Holding(alternative);
      EXPECT_THAT(byAlternative, Not(IsEmpty())) << alternative;
      EXPECT_THAT(byWord, IsSupersetOf(byAlternative)) << alternative;
      rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
  }
}

}  // namespace
}  // namespace vitogram
