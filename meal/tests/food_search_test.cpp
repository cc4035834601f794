#include "meal/food_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vitogram {
// Named, so that its helpers stand apart from the other files of the
// program when they are compiled as one.
namespace food_search_test {
namespace {

using ::testing::ElementsAreArray;

// Names in five lists, out of the order the search puts them in where that
// shows the order.
std::array<std::vector<std::string>, kGroupCount> Names() {
  std::array<std::vector<std::string>, kGroupCount> names;
  names[0] = {"Молоко 3,2%", "Сырок творожный", "Сыр «Российский»", "Молоко 3,2%"};
  names[2] = {"ГОВЯДИНА отварная", "Котлета куриная", "Курица-гриль"};
  names[4] = {"Крупа гречневая ядрица", "Крупа гречневая ядрица, варёная", "Лапша гречневая",
              "Мука кукурузная"};
  names[6] = {"Свёкла", "Кукуруза сахарная"};
  names[7] = {"Пюре яблочное", "Яблоки", "Ежевика"};
  names[11] = {"Соус томатный"};
  return names;
}

// The names Find gives for `text`, each as "group:row name".
std::vector<std::string> Found(const FoodIndex& index, std::string_view text) {
  std::vector<std::string> shown;
  for (const FoodMatch match : index.Find(text)) {
    shown.push_back(std::to_string(match.group) + ":" + std::to_string(match.row) + " " +
                    index.Name(match));
  }
  return shown;
}

TEST(FoodSearchTest, FindsWhatPeopleTypeBestFirst) {
  const FoodIndex index(Names());
  const std::vector<std::string> buckwheat = {
      "4:0 Крупа гречневая ядрица", "4:1 Крупа гречневая ядрица, варёная", "4:2 Лапша гречневая"};
  struct Case {
    std::string_view why;
    std::string_view text;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"an everyday name", "гречка", buckwheat},
      {"an everyday name in another form", "гречку", buckwheat},
      {"another form, then an everyday name", "яблоко", {"7:1 Яблоки", "7:0 Пюре яблочное"}},
      {"two words", "гречневая вар", {"4:1 Крупа гречневая ядрица, варёная"}},
      {"two words in another order", "вар гречневая", {"4:1 Крупа гречневая ядрица, варёная"}},
      {"every word must match", "кукурузная крупа", {}},
      // While a word is typed, from its first letter on: a name that
      // begins with it first.
      {"typing 1",
       "г",
       {"2:0 ГОВЯДИНА отварная", "2:2 Курица-гриль", buckwheat[0], buckwheat[1], buckwheat[2]}},
      {"typing 2", "гр", {"2:2 Курица-гриль", buckwheat[0], buckwheat[1], buckwheat[2]}},
      {"typing 3", "гре", buckwheat},
      {"typing 5", "гречн", buckwheat},
      {"typing an everyday name", "гречк", buckwheat},
      {"the same word before a word's start",
       "сыр",
       {"0:2 Сыр «Российский»", "0:1 Сырок творожный"}},
      {"a word made from it", "кукуруза", {"6:1 Кукуруза сахарная", "4:3 Мука кукурузная"}},
      {"its start, the name beginning with it first",
       "кукуруз",
       {"6:1 Кукуруза сахарная", "4:3 Мука кукурузная"}},
      {"the same word, then an everyday name",
       "курица",
       {"2:2 Курица-гриль", "2:1 Котлета куриная"}},
      {"hyphenated words", "курица-гриль", {"2:2 Курица-гриль"}},
      {"a short stem finds no words made from it", "соя", {}},
      {"inside a word", "ечн", {}},
      {"upper case typed", "ГРЕЧН", buckwheat},
      {"upper case in the name", "говядина", {"2:0 ГОВЯДИНА отварная"}},
      {"«е» typed for «ё»", "свекл", {"6:0 Свёкла"}},
      {"«Ё» typed for «Е»", "ЁЖ", {"7:2 Ежевика"}},
      {"punctuation", "«рос", {"0:2 Сыр «Российский»"}},
      {"a name twice: both rows", "3,2", {"0:0 Молоко 3,2%", "0:3 Молоко 3,2%"}},
      {"no match", "ананас", {}},
      {"empty", "", {}},
      {"blanks and punctuation only", " ,%", {}},
      {"a stray byte splits words", "греч\xFFядр", {buckwheat[0], buckwheat[1]}},
      {"a cut character is no letter", "\xD0", {}},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(Found(index, c.text), ElementsAreArray(c.found)) << c.why << ": " << c.text;
  }
}

TEST(FoodSearchTest, CutsWordsAtWhatIsNoLetterOrDigit) {
  EXPECT_THAT(SearchWords("Фарш «Домашний» 10%, ЖАРЕНЫЙ (Ёлка-палка) № 5 — x2"),
              ElementsAreArray({"фарш", "домашний", "10", "жареный", "елка", "палка", "5", "x2"}));
  // Letters that no name of Windows-1251 holds stay letters, and match
  // nothing.
  EXPECT_THAT(SearchWords("crème brûlée αβγ"), ElementsAreArray({"crème", "brûlée", "αβγ"}));
}

}  // namespace
}  // namespace food_search_test
}  // namespace vitogram
