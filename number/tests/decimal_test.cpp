/*
 * Checks reading, writing, rounding and multiplying Decimal4 values, which are integers counting
 * ten-thousandths, so that 3,5 is 35000. Most tests walk a table whose rows carry the exact
 * expected result, and a trace with the row's name or text tells which one failed. Where there is
 * a quick way and a general way to the same result, the two are run on the same input and must
 * agree exactly, on random values as well as on chosen edges. Halves go to the even neighbour
 * throughout, and the ends of the 64-bit range appear in nearly every table because scaling and
 * rounding can step over them. The tests share only constants, so they can run in any order.
 */
#include "number/decimal.h"
#include "number/extended.h"
#include "number/plain_decimal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vitogram {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// One text with the separator it is read under. The expected value is already scaled: "0,0001"
// gives 1 and "12" gives 120000.
struct ParseCase {
  std::string text;
  char separator;
  std::optional<Decimal4> expected;  // nothing: not a number
};

// The name goes into the failure trace of each of its cases, so it should state the rule that the
// rows have in common.
struct ParseGroup {
  const char* name;
  std::vector<ParseCase> cases;
};

// Compares equal to an empty optional, so the same constant marks a text that is no number here
// and a product out of range in the MultiplyDecimal table.
constexpr auto kInvalid = std::nullopt;
// As a number this is 922337203685477,5807, since the last four digits of the integer are the
// decimals.
constexpr Decimal4 kMax = std::numeric_limits<Decimal4>::max();
constexpr Decimal4 kMin = std::numeric_limits<Decimal4>::min();

// Rows grouped by the rule they show.
const ParseGroup kParseGroups[] = {
    {"plain numbers under both separators",
     {
         {"0", ',', 0},
         {"12", ',', 120000},
         {"3,5", ',', 35000},
         {"3.5", '.', 35000},
         {"3,5", '.', kInvalid},
         {"3.5", ',', kInvalid},
         {"0,0001", ',', 1},
     }},
    {"signs, and a lone separator that reads 0",
     {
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
     }},
    {"rounding at the fourth decimal, halves to even, decided on the digits",
     {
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
     }},
    {"exponents, with an optional sign and possibly no digits",
     {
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
     }},
    {"spaces: only code 32, and only around the number",
     {
         {"  12  ", ',', 120000},
         {" -1,5 ", ',', -15000},
         {"\t12", ',', kInvalid},
         {"12\t", ',', kInvalid},
         {"1 000", ',', kInvalid},
         {"- 1", ',', kInvalid},
         {" ", ',', kInvalid},
         {"12a", ',', kInvalid},
         {"０", ',', kInvalid},
     }},
    {"digit runs of any length",
     {
         {"0000000000000000000000012", ',', 120000},
         {"12,000000000000000000000000", ',', 120000},
         {std::string(300, '0') + "1", ',', 10000},
         {"1" + std::string(300, '0'), ',', kInvalid},
         {"0," + std::string(300, '0') + "1", ',', 0},
     }},
    {"the signed 64-bit range of the scaled value",
     {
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
     }},
};

// The range rows depend on rounding coming before the range check. 922337203685477,58074 drops its
// last digit and gives kMax, while 922337203685477,58075 is a tie between the odd 5807 and the
// even 5808, goes up and no longer fits.
TEST(ParseDecimal, ReadsTextsExactly) {
  for (const ParseGroup& group : kParseGroups) {
    for (const ParseCase& c : group.cases) {
      SCOPED_TRACE(std::string(group.name) + ": text '" + c.text + "' separator '" + c.separator +
                   "'");
      // Each text goes through both entry points: TryParseDecimal reports failure as an empty
      // optional, ParseDecimal by throwing, and they must agree on which texts are numbers.
      EXPECT_EQ(TryParseDecimal(c.text, c.separator), c.expected);
      if (c.expected) {
        EXPECT_EQ(ParseDecimal(c.text, c.separator), *c.expected);
      } else {
        // The texts are ASCII: a character a byte.
        const std::string quoted = c.text.size() > kQuotedCharacters
                                       ? c.text.substr(0, kQuotedCharacters) + "\u2026"
                                       : c.text;
        // The whole message is compared, not just the exception type. The row of "1" and 300 zeros
        // is the one failing text long enough to be cut: its quote is "1", 99 zeros and the
        // ellipsis.
        EXPECT_THAT([&] { ParseDecimal(c.text, c.separator); },
                    ThrowsMessage<ConversionError>(
                        StrEq("'" + quoted + "' is not a valid floating point value")));
      }
    }
  }
}

// The reader may stop at a foreign character but not inside a run of digits. "7e3" gives length 1,
// whereas "1,23456" gives 0 and not the 6 bytes of "1,2345", which would be a wrong value for that
// text.
TEST(ReadPlainDecimal, ReadsOnlyThePlainestFormAtTheStart) {
  const struct {
    const char* name;
    std::string text;
    std::size_t length;  // 0: not read
  } cases[] = {
      {"up to a tab", "12,5\tx", 4},
      {"one digit", "7", 1},
      {"a separator with no decimals", "5,", 2},
      {"four decimals", "1,2345", 6},
      {"up to a space", "0,0001 ", 6},
      {"up to an exponent", "7e3", 1},
      {"up to another separator", "1.5", 1},
      {"14 whole digits and four decimals", "12345678901234,9999", 19},
      {"nothing", "", 0},
      {"no whole digit", ",5", 0},
      {"a minus", "-1", 0},
      {"a plus", "+1", 0},
      {"a space first", " 1", 0},
      {"five decimals", "1,23456", 0},
      {"15 whole digits", "123456789012345", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": text '" + c.text + "'");
    // The reader takes no sign and so cannot produce -1. If it returned a length without setting
    // the value, the comparison below would fail.
    Decimal4 value = -1;
    ASSERT_EQ(ReadPlainDecimal(c.text, ',', value), c.length);
    if (c.length != 0) {
      // Only the bytes reported as taken are passed on, because the rest, such as the "\tx" after
      // "12,5", would make TryParseDecimal refuse the text.
      EXPECT_EQ(TryParseDecimal(c.text.substr(0, c.length), ','), value);
    }
  }
}

// Short texts take a one-pass reading; an exponent sends the same text down
// the general one, which must agree to the last unit and on every failure.
TEST(ParseDecimal, ShortAndGeneralReadingsAgree) {
  // A fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937_64 random(20261215);
  // The comma and the 5 each stand twice, which makes decimals and ties at the fifth decimal more
  // frequent. The full stop is a separator in one pass of the inner loop and an invalid character
  // in the other.
  const std::string alphabet = "0123456789,,.5";
  for (int i = 0; i < 200000; ++i) {
    // Spaces are added only in front. One at the end would separate the number from the "e0"
    // appended below and make that text invalid.
    std::string text(random() % 3, ' ');
    if (random() % 4 == 0) text += "+-"[random() % 2];
    // Lengths run from 0 to 23, so the texts include empty ones and digit runs too long for the
    // 64-bit range, and both readings must refuse the same ones.
    const std::size_t length = random() % 24;
    for (std::size_t k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    for (const char separator : {',', '.'}) {
      ASSERT_EQ(TryParseDecimal(text, separator), TryParseDecimal(text + "e0", separator))
          << "'" << text << "' separator '" << separator << "'";
    }
  }
}

TEST(ParseDecimal, EmptyTextNamesTwoApostrophes) {
  EXPECT_THAT([] { ParseDecimal("", ','); },
              ThrowsMessage<ConversionError>(StrEq("'' is not a valid floating point value")));
}

// The limit counts characters, not bytes: 100 two-byte letters are 200 bytes and stay whole. A cut
// falls between characters, as in "1" with 120 four-byte characters, where "1" and 99 of them
// remain, 397 bytes before the ellipsis.
TEST(ConversionError, QuotesAtMostAHundredCharacters) {
  const std::string ya = "\u044F";        // я: two bytes
  const std::string clef = "\U0001D11E";  // four bytes
  const auto repeat = [](const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
  };
  const struct {
    const char* name;
    std::string text;
    std::string quoted;
  } cases[] = {
      {"100 characters, whole", std::string(100, '9'), std::string(100, '9')},
      {"101 characters, cut", std::string(101, '9'), std::string(100, '9') + "\u2026"},
      {"100 two-byte letters, whole", repeat(ya, 100), repeat(ya, 100)},
      {"cut after a whole two-byte letter", repeat(ya, 150), repeat(ya, 100) + "\u2026"},
      {"cut after a whole four-byte character", "1" + repeat(clef, 120),
       "1" + repeat(clef, 99) + "\u2026"},
      {"ten megabytes", std::string(10 << 20, '9'), std::string(100, '9') + "\u2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary exception lives until the comparison is done, so the pointer from what() is
    // still valid when it is read.
    EXPECT_EQ(ConversionError(c.text).what(),
              "'" + c.quoted + "' is not a valid floating point value");
  }
}

// Zeros are dropped only at the end of the decimals: 500 is 0,0500 and becomes "0,05". The row for
// kMin matters because its magnitude, 2^63, does not fit in a Decimal4, so the sign cannot be
// removed by simply negating the value.
TEST(FormatDecimal, WritesShortestTextWithAtMostFourDecimals) {
  const struct {
    const char* name;
    Decimal4 value;
    char separator;
    const char* expected;
  } cases[] = {
      {"whole", 20000000, ',', "2000"},
      {"another whole", 50000000, ',', "5000"},
      {"zero", 0, ',', "0"},
      {"trailing zeros dropped", 64000, ',', "6,4"},
      {"a full stop", 64000, '.', "6.4"},
      {"a whole part of 0", 500, ',', "0,05"},
      {"the least", 1, ',', "0,0001"},
      {"four decimals", 12345678, ',', "1234,5678"},
      {"four decimals below 1", 8571, ',', "0,8571"},
      {"negative", -25000, ',', "-2,5"},
      {"the least negative", -1, ',', "-0,0001"},
      {"one decimal", 228000, ',', "22,8"},
      {"a whole index", 250000, ',', "25"},
      {"the largest", kMax, ',', "922337203685477,5807"},
      {"the most negative", kMin, ',', "-922337203685477,5808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatDecimal(c.value, c.separator), c.expected);
  }
}

// A float has 24 significant bits and 10000 adds few enough that the product is exact in 64, so
// rounding happens once. 0.03125 gives 312.5 and goes to 312; 0.09375 gives 937.5 and goes to 938.
TEST(FloatToDecimal4, RoundsTheExactProductHalfToEven) {
  const struct {
    const char* name;
    float value;
    Decimal4 expected;
  } cases[] = {
      {"whole", 120.0f, 1200000},
      {"the float nearest 6.4", 6.4f, 64000},
      {"the float nearest 1.4", 1.4f, 14000},
      {"1234.56787109375, rounded up", 1234.56789f, 12345679},
      {"123456.7890625, rounded up", 123456.789f, 1234567891},
      {"a half, down to the even 312", 0.03125f, 312},
      {"a half, up to the even 938", 0.09375f, 938},
      {"below half the least", 0.00004f, 0},
      {"negative", -2.5f, -25000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FloatToDecimal4(c.value), c.expected);
  }
}

// 1e15 is a valid float, but times 10000 it is about 1e19, above the 64-bit limit of about
// 9.22e18. NaN and infinity must end in the same exception.
TEST(FloatToDecimal4, FailsOutsideTheRange) {
  for (const float value : {1e15f, -1e15f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(value);
    EXPECT_THAT([value] { FloatToDecimal4(value); },
                ThrowsMessage<FloatingPointError>(StrEq("Invalid floating point operation")));
  }
}

// The raw product counts units of 10^-8 and is divided by 10000: 5000 × 123457 is 617285000, thus
// 61728.5, which goes to the even 61728. For kMax × 10000 the raw product exceeds 64 bits although
// the result, kMax, fits, so the range may be judged only after the division.
TEST(MultiplyDecimal, RoundsTheExactProductHalfToEven) {
  const struct {
    const char* name;
    Decimal4 a;
    Decimal4 b;
    std::optional<Decimal4> expected;
  } cases[] = {
      {"whole", 20000, 500000, 1000000},                          // 2 × 50 = 100
      {"a half of a measure", 5000, 1225000, 612500},             // 0,5 × 122,5 = 61,25
      {"four decimals need no rounding", 15000, 123456, 185184},  // 1,5 × 12,3456
      {"a half, down to the even 6,1728", 5000, 123457, 61728},
      {"a half, up to the even 6,173", 5000, 123459, 61730},
      {"a half, up to the even 0,0002", 15000, 1, 2},
      {"a half, down to the even 0", 5000, 1, 0},
      {"a half, down to the even 0,0002", 25000, 1, 2},
      {"below half the least", 1, 1, 0},
      {"negative, a half away to the even -0,0002", -15000, 1, -2},
      {"negative, a half to the even 0", 5000, -1, 0},
      {"negative times negative", -20000, -25000, 50000},
      {"zero", 0, kMax, 0},
      {"the largest", kMax, 10000, kMax},
      {"the smallest", kMin, 10000, kMin},
      {"beyond the largest", kMax, 10001, kInvalid},
      {"beyond the smallest", kMin, -10000, kInvalid},
      {"far beyond", kMax, kMax, kInvalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MultiplyDecimal(c.a, c.b), c.expected);
    // Swapping the factors must change neither the rounding nor the range check.
    EXPECT_EQ(MultiplyDecimal(c.b, c.a), c.expected);
  }
}

// The result keeps the scale of four decimals, with the dropped places set to zero: 12,35 to one
// decimal is 124000, not 124. For kMax the nearest whole number would be 922337203685478, which
// does not fit, so the multiple nearer zero is expected; kMin mirrors this.
TEST(RoundDecimal, ToFewerDecimalsHalfToEven) {
  const struct {
    Decimal4 value;
    int decimals;
    Decimal4 expected;
  } cases[] = {
      {6139833, 0, 6140000},  // 613,9833 kcal: 614
      {6134999, 0, 6130000},
      {25000, 0, 20000},  // 2,5: 2, the even one
      {35000, 0, 40000},
      {-25000, 0, -20000},
      {-26000, 0, -30000},
      {123456, 1, 123000},  // 12,3456: 12,3
      {123500, 1, 124000},  // 12,35: 12,4
      {122500, 1, 122000},  // 12,25: 12,2
      {123456, 4, 123456},
      {kMax, 0, kMax / 10000 * 10000},  // the multiple beyond is out of range
      {kMin, 0, kMin / 10000 * 10000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundDecimal(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
  }
}

// Decimal4ToFloat takes a shorter way than the extended quotient where it
// can prove the same result; compare both over every magnitude.
TEST(Decimal4ToFloat, AgreesWithTheExtendedQuotient) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 2000000; ++i) {
    const int bits = static_cast<int>(random() % 64);
    // The shift runs from 63, leaving a single bit, to 0, leaving all 64, so small values come up
    // as often as huge ones. A plain 64-bit draw would almost never be small.
    Decimal4 value = static_cast<Decimal4>(random() >> (63 - bits));
    if (random() % 2) value = -value;
    // The first 200000 rounds replace the random value with consecutive ones from 2^51 - 100000 to
    // 2^51 + 99999, so both sides of the switch are covered without gaps.
    if (i < 200000) value = (Decimal4{1} << 51) - 100000 + i;  // around the switch
    // Extended holds any Decimal4 exactly, so this rounds twice: the quotient to 64 bits, then
    // that to a float. The shorter way has to match this result.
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
    // Keeps only ties that are whole numbers of ten-thousandths and leave room in 64 bits. (2^24 +
    // 1) × 10000 is an odd number times 2^4, so shifts below -4 leave a fraction, and shift 25
    // passes 2^62; shifts -4 to 24 remain.
    if (scaled != std::floor(scaled) || std::fabs(scaled) >= 0x1p62L) continue;
    const auto value = static_cast<Decimal4>(scaled);
    // At shift 0 the value is 167772170000, or 16777217, and the expected float is 16777216, whose
    // significand is even; 16777218 has an odd one.
    EXPECT_EQ(Decimal4ToFloat(value), static_cast<float>(std::ldexp(1.0L * (1 << 24), shift)))
        << value;
    EXPECT_EQ(Decimal4ToFloat(-value), -static_cast<float>(std::ldexp(1.0L * (1 << 24), shift)));
  }
}

// The expected values are literals rounded by the compiler, so this check does not lean on
// Extended as the random comparison does.
TEST(Decimal4ToFloat, GivesTheNearestFloat) {
  EXPECT_EQ(Decimal4ToFloat(1), 0.0001f);
  EXPECT_EQ(Decimal4ToFloat(35000), 3.5f);
  EXPECT_EQ(Decimal4ToFloat(14000), 1.4f);
  EXPECT_EQ(Decimal4ToFloat(-651000), -65.1f);
}

}  // namespace
}  // namespace vitogram
