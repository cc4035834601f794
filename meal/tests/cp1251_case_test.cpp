/*
 * Checks that FoldCp1251Case turns Latin and Cyrillic capitals in UTF-8 text into small letters
 * and leaves digits, punctuation and letters already small as they were.
 */
#include "meal/cp1251_case.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vitogram {
namespace {

TEST(FoldCaseTest, FoldsEveryCapitalOfWindows1251) {
  struct Case {
    std::string_view text;
    std::string_view folded;
  };
  // In ASCII, @ and [ stand just outside A to Z and ` and { just outside a to z, so they catch a
  // range one character too wide.
  const Case cases[] = {
      {"", ""},
      {"ABCXYZ abcxyz @[`{", "abcxyz abcxyz @[`{"},
      {"АБВГДЕЖЗИЙКЛМНОП", "абвгдежзийклмноп"},
      {"РСТУФХЦЧШЩЪЫЬЭЮЯ", "рстуфхцчшщъыьэюя"},
      {"ЁЂЃЄЅІЇЈЉЊЋЌЎЏ", "ёђѓєѕіїјљњћќўџ"},
      {"Ґ", "ґ"},
      {"абвгдежзийклмнопрстуфхцчшщъыьэюяёђѓєѕіїјљњћќўџґ",
       "абвгдежзийклмнопрстуфхцчшщъыьэюяёђѓєѕіїјљњћќўџґ"},
      {"Молоко КОРОВЬЕ 3,2% (Пастеризованное)", "молоко коровье 3,2% (пастеризованное)"},
      {"Сыр «Российский» № 1 — 50 µg", "сыр «российский» № 1 — 50 µg"},
      // A lone lead byte at the end is left as it is.
      {"Я\xD0", "я\xD0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FoldCp1251Case(c.text), c.folded) << c.text;
  }
}

}  // namespace
}  // namespace vitogram
