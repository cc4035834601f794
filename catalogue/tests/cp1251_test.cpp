/*
 * Checks Cp1251ToUtf8 on chosen bytes, among them NUL and 0x98, which Windows-1251 leaves
 * unassigned, and then on all 256 byte values.
 */
#include "catalogue/cp1251.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vitogram {
namespace {

TEST(Cp1251, DecodesCyrillicAndPunctuation) {
  EXPECT_EQ(Cp1251ToUtf8("\xCC\xEE\xEB\xEE\xEA\xEE 3,2%"), "Молоко 3,2%");
  EXPECT_EQ(Cp1251ToUtf8("\xA8\xB8\xB9\x96\x88"), "Ёё№–€");
  EXPECT_EQ(Cp1251ToUtf8("\xC0\xDF\xE0\xFF"), "АЯая");
  EXPECT_EQ(Cp1251ToUtf8("\x98"), "\u0098");
  EXPECT_EQ(Cp1251ToUtf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Cp1251, EveryByteIsItsOwnCharacter) {
  // A set drops repeats, so 256 entries mean that no two bytes decode alike.
  std::set<std::string> seen;
  for (int b = 0; b < 256; ++b) seen.insert(Cp1251ToUtf8(std::string(1, static_cast<char>(b))));
  EXPECT_EQ(seen.size(), 256u);
}

}  // namespace
}  // namespace vitogram
