#include "number/decimal.h"
#include "number/extended.h"
#include "number/plain_decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace vitogram {
namespace {

struct ParseCase {
  std::string text;
  char separator;
  std::optional<Decimal4> expected;  // nothing: not a number
};

constexpr auto kInvalid = std::nullopt;
constexpr Decimal4 kMax = std::numeric_limits<Decimal4>::max();
constexpr Decimal4 kMin = std::numeric_limits<Decimal4>::min();

const ParseCase kParseCases[] = {
    // Plain numbers under both separators.
    {"0", ',', 0},
    {"12", ',', 120000},
    {"3,5", ',', 35000},
    {"3.5", '.', 35000},
    {"3,5", '.', kInvalid},
    {"3.5", ',', kInvalid},
    {"0,0001", ',', 1},
    // Signs; a lone separator reads 0.
    {"+7", ',', 70000},
    {"-7,25", ',', -72500},
    {"-0", ',', 0},
    {",", ',', 0},
    {"-,", ',', 0},
    {"+.", '.', 0},
    {",5", ',', 5000},
    {"5,", ',', 50000},
    {"", ',', kInvalid},
    {"+", ',', kInvalid},
    {"-", ',', kInvalid},
    {"--1", ',', kInvalid},
    {"+-1", ',', kInvalid},
    {",,", ',', kInvalid},
    {"1,2,3", ',', kInvalid},
    // Rounding at the fourth decimal, halves to even, decided on the digits.
    {"0,00004", ',', 0},
    {"0,00005", ',', 0},
    {"0,00006", ',', 1},
    {"0,00015", ',', 2},
    {"0,00025", ',', 2},
    {"0,00035", ',', 4},
    {"0,000250000000000000000001", ',', 3},
    {"-0,00015", ',', -2},
    {"-0,00025", ',', -2},
    {"0,99995", ',', 10000},
    {"0,00005e0", ',', 0},
    // Exponents: optional sign, possibly no digits.
    {"1E2", ',', 1000000},
    {"1e2", ',', 1000000},
    {"1e+2", ',', 1000000},
    {"25e-1", ',', 25000},
    {"1e", ',', 10000},
    {"1e+", ',', 10000},
    {"1e-", ',', 10000},
    {"1,5e-4", ',', 2},
    {"1,5e-5", ',', 0},
    {"5e-5", ',', 0},
    {"15e-5", ',', 2},
    {"0e999999999999999999999", ',', 0},
    {"1e-999999999999999999999", ',', 0},
    {"1e999999999999999999999", ',', kInvalid},
    {"e5", ',', kInvalid},
    {",e5", ',', 0},
    {"1e2e3", ',', kInvalid},
    {"1E 2", ',', kInvalid},
    // Only code 32 is skipped, and only around the number.
    {"  12  ", ',', 120000},
    {" -1,5 ", ',', -15000},
    {"\t12", ',', kInvalid},
    {"12\t", ',', kInvalid},
    {"1 000", ',', kInvalid},
    {"- 1", ',', kInvalid},
    {" ", ',', kInvalid},
    {"12a", ',', kInvalid},
    {"０", ',', kInvalid},
    // Digit runs of any length.
    {"0000000000000000000000012", ',', 120000},
    {"12,000000000000000000000000", ',', 120000},
    {std::string(300, '0') + "1", ',', 10000},
    {"1" + std::string(300, '0'), ',', kInvalid},
    {"0," + std::string(300, '0') + "1", ',', 0},
    // The signed 64-bit range of the scaled value.
    {"922337203685477,5807", ',', kMax},
    {"922337203685477,5808", ',', kInvalid},
    {"922337203685477,58074", ',', kMax},
    {"922337203685477,58075", ',', kInvalid},
    {"-922337203685477,5808", ',', kMin},
    {"-922337203685477,5809", ',', kInvalid},
    {"9223372036854775807", ',', kInvalid},
    {"1e300", ',', kInvalid},
    {"9223372036854775807e-4", ',', kMax},
    {"92233720368547758075e-5", ',', kInvalid},
    {"92233720368547758074e-5", ',', kMax},
    {"99999999999999999999e-5", ',', kInvalid},
};

TEST(ParseDecimal, ReadsTextsExactly) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE("text '" + c.text + "' separator '" + c.separator + "'");
    EXPECT_EQ(TryParseDecimal(c.text, c.separator), c.expected);
    if (c.expected) {
      EXPECT_EQ(ParseDecimal(c.text, c.separator), *c.expected);
    } else {
      try {
        ParseDecimal(c.text, c.separator);
        ADD_FAILURE() << "no error";
      } catch (const ConversionError& e) {
        EXPECT_EQ(e.what(), "'" + c.text + "' is not a valid floating point value");
      }
    }
  }
}

TEST(ReadPlainDecimal, ReadsOnlyThePlainestFormAtTheStart) {
  const struct {
    std::string text;
    std::size_t length;  // 0: not read
  } cases[] = {
      {"12,5\tx", 4},
      {"7", 1},
      {"5,", 2},
      {"1,2345", 6},
      {"0,0001 ", 6},
      {"7e3", 1},
      {"1.5", 1},
      {"12345678901234,9999", 19},
      {"", 0},
      {",5", 0},
      {"-1", 0},
      {"+1", 0},
      {" 1", 0},
      {"1,23456", 0},
      {"123456789012345", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text '" + c.text + "'");
    Decimal4 value = -1;
    ASSERT_EQ(ReadPlainDecimal(c.text, ',', value), c.length);
    if (c.length != 0) {
      EXPECT_EQ(TryParseDecimal(c.text.substr(0, c.length), ','), value);
    }
  }
}

// Short texts take a one-pass reading; an exponent sends the same text down
// the general one, which must agree to the last unit and on every failure.
TEST(ParseDecimal, ShortAndGeneralReadingsAgree) {
  std::mt19937_64 random(20261215);
  const std::string alphabet = "0123456789,,.5";
  for (int i = 0; i < 200000; ++i) {
    std::string text(random() % 3, ' ');
    if (random() % 4 == 0) text += "+-"[random() % 2];
    const std::size_t length = random() % 24;
    for (std::size_t k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    for (const char separator : {',', '.'}) {
      ASSERT_EQ(TryParseDecimal(text, separator), TryParseDecimal(text + "e0", separator))
          << "'" << text << "' separator '" << separator << "'";
    }
  }
}

TEST(ParseDecimal, EmptyTextNamesTwoApostrophes) {
  EXPECT_THROW(
      {
        try {
          ParseDecimal("", ',');
        } catch (const ConversionError& e) {
          EXPECT_STREQ(e.what(), "'' is not a valid floating point value");
          throw;
        }
      },
      ConversionError);
}

TEST(FormatDecimal, WritesShortestTextWithAtMostFourDecimals) {
  const struct {
    Decimal4 value;
    char separator;
    const char* expected;
  } cases[] = {
      {20000000, ',', "2000"},
      {0, ',', "0"},
      {64000, ',', "6,4"},
      {500, ',', "0,05"},
      {1, ',', "0,0001"},
      {-25000, ',', "-2,5"},
      {-1, ',', "-0,0001"},
      {64000, '.', "6.4"},
      {50000000, ',', "5000"},
      {228000, ',', "22,8"},
      {250000, ',', "25"},
      {8571, ',', "0,8571"},
      {kMax, ',', "922337203685477,5807"},
      {kMin, ',', "-922337203685477,5808"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDecimal(c.value, c.separator), c.expected);
}

TEST(FloatToDecimal4, RoundsTheExactProductHalfToEven) {
  const struct {
    float value;
    Decimal4 expected;
  } cases[] = {
      {120.0f, 1200000},         {6.4f, 64000},   {1.4f, 14000},
      {1234.56789f, 12345679},    // 1234.56787109375
      {123456.789f, 1234567891},  // 123456.7890625
      {0.03125f, 312},           {0.09375f, 938}, {0.00004f, 0},
      {-2.5f, -25000},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToDecimal4(c.value), c.expected) << c.value;
}

TEST(FloatToDecimal4, FailsOutsideTheRange) {
  for (const float value : {1e15f, -1e15f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()}) {
    try {
      FloatToDecimal4(value);
      ADD_FAILURE() << value;
    } catch (const FloatingPointError& e) {
      EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
  }
}

// Decimal4ToFloat takes a shorter way than the extended quotient where it
// can prove the same result; compare both over every magnitude.
TEST(Decimal4ToFloat, AgreesWithTheExtendedQuotient) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 2000000; ++i) {
    const int bits = static_cast<int>(random() % 64);
    Decimal4 value = static_cast<Decimal4>(random() >> (63 - bits));
    if (random() % 2) value = -value;
    if (i < 200000) value = (Decimal4{1} << 51) - 100000 + i;  // around the switch
    const float expected = static_cast<float>(Extended(value) / 10000);
    ASSERT_EQ(Decimal4ToFloat(value), expected) << value;
  }
}

// Quotients exactly halfway between two floats round to the even one.
TEST(Decimal4ToFloat, TiesBetweenFloats) {
  for (int shift = -30; shift <= 25; ++shift) {
    // 2^24 + 1 lies halfway between the floats 2^24 and 2^24 + 2.
    const long double tie = std::ldexp(static_cast<long double>((1 << 24) + 1), shift);
    const long double scaled = tie * 10000;
    if (scaled != std::floor(scaled) || std::fabs(scaled) >= 0x1p62L) continue;
    const auto value = static_cast<Decimal4>(scaled);
    EXPECT_EQ(Decimal4ToFloat(value), static_cast<float>(std::ldexp(1.0L * (1 << 24), shift)))
        << value;
    EXPECT_EQ(Decimal4ToFloat(-value), -static_cast<float>(std::ldexp(1.0L * (1 << 24), shift)));
  }
}

TEST(Decimal4ToFloat, GivesTheNearestFloat) {
  EXPECT_EQ(Decimal4ToFloat(1), 0.0001f);
  EXPECT_EQ(Decimal4ToFloat(35000), 3.5f);
  EXPECT_EQ(Decimal4ToFloat(14000), 1.4f);
  EXPECT_EQ(Decimal4ToFloat(-651000), -65.1f);
}

}  // namespace
}  // namespace vitogram
