#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "bmi/bmi.h"
#include "number/extended.h"

namespace vitogram {
namespace {

constexpr Decimal4 kMax = std::numeric_limits<Decimal4>::max();
constexpr Decimal4 kMin = std::numeric_limits<Decimal4>::min();

TEST(CutToOneDecimal, DropsEverythingAfterTheFirstDecimalTowardZero) {
  const struct {
    Decimal4 bmi;
    Decimal4 expected;
  } cases[] = {
      {228571, 228000},   {229999, 229000},   {250000, 250000}, {220571, 220000},
      {228000, 228000},   {999, 0},           {1000, 1000},     {0, 0},
      {-228571, -228000}, {-250000, -250000}, {-999, 0},        {kMax, kMax - 807},
      {kMin, kMin + 808},
  };
  for (const auto& c : cases) EXPECT_EQ(CutToOneDecimal(c.bmi), c.expected) << c.bmi;
}

// The cut defined on the fraction's text, which only works with a comma as
// separator: x = bmi / 10000 in long double, t = x cut toward zero, the
// fraction x - t times 10000 rounded and written as a Decimal4, its third
// character (the first decimal, if the text has one) read back after "0,",
// and t x 10000 added.
Decimal4 CutThroughText(Decimal4 bmi) {
  const long double x = static_cast<long double>(bmi) / kDecimal4Scale;
  const long double t = std::trunc(x);
  const std::string fraction = FormatDecimal(RoundHalfEven((x - t) * kDecimal4Scale), ',');
  const std::string digit = fraction.size() < 3 ? "" : fraction.substr(2, 1);
  return static_cast<Decimal4>(t) * kDecimal4Scale + ParseDecimal("0," + digit, ',');
}

testing::AssertionResult CutsAgree(Decimal4 bmi) {
  const Decimal4 arithmetic = CutToOneDecimal(bmi);
  const Decimal4 text = CutThroughText(bmi);
  if (arithmetic == text) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << bmi << " cuts to " << arithmetic << ", through text to " << text;
}

// The arithmetic cut must give what the text-based one gives under a comma for
// every index that is not negative. Near the top of the range x keeps only a
// few bits of fraction, so that is where a difference would show.
TEST(CutToOneDecimal, MatchesTheCutThroughTheFractionsText) {
  for (Decimal4 bmi = 0; bmi <= 2'000'000; ++bmi) ASSERT_TRUE(CutsAgree(bmi));
  // The text-based cut itself needs a 64-bit significand to find the right
  // fraction of a large index; with less it is no reference up there.
  if (std::numeric_limits<long double>::digits < 64) GTEST_SKIP() << "long double too short";
  for (Decimal4 bmi = kMax - 500'000; bmi < kMax; ++bmi) ASSERT_TRUE(CutsAgree(bmi));
  ASSERT_TRUE(CutsAgree(kMax));

  // Around every power of two, where the spacing of long doubles changes,
  // the fractions that are easiest to get wrong.
  for (int power = 0; power < 63; ++power) {
    const Decimal4 whole = (Decimal4{1} << power) / kDecimal4Scale;
    for (Decimal4 near = whole - 2; near <= whole + 2; ++near) {
      for (Decimal4 fraction : {0, 1, 999, 1000, 1001, 5000, 8999, 9000, 9999}) {
        if (near < 0 || near > kMax / kDecimal4Scale - 1) continue;
        ASSERT_TRUE(CutsAgree(near * kDecimal4Scale + fraction));
      }
    }
  }

  std::mt19937_64 random(20240601);
  std::uniform_int_distribution<Decimal4> anywhere(0, kMax);
  for (int i = 0; i < 1'000'000; ++i) ASSERT_TRUE(CutsAgree(anywhere(random)));
}

}  // namespace
}  // namespace vitogram
