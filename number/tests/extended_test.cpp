#include "number/extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <utility>

#include "number/soft_extended.h"

namespace vitogram {
namespace {

// Where long double is the x87 format, SoftExtended must give the same bits
// as long double for every operation the program works in Extended: the four
// operations, rounding to a float, and rounding to a 64-bit integer. Where it
// is not, SoftExtended is the only path there is, and the meal, norm and BMI
// tests check it against the known results.

// One value in both kinds, made alike.
struct Value {
  long double native;
  SoftExtended soft;
};

Value operator-(const Value& v) {
  return {-v.native, -v.soft};
}

// significand x 2^exponent, exact in both kinds within their range.
Value Make(std::uint64_t significand, int exponent) {
  SoftExtended soft = significand;
  const SoftExtended chunk = std::uint64_t{1} << 60;
  int left = exponent;
  for (; left >= 60; left -= 60) soft = soft * chunk;
  for (; left <= -60; left += 60) soft = soft / chunk;
  const SoftExtended rest = std::uint64_t{1} << (left < 0 ? -left : left);
  soft = left < 0 ? soft / rest : soft * rest;
  return {std::ldexp(static_cast<long double>(significand), exponent), soft};
}

Value FromFloat(float f) {
  return {f, f};
}

Value FromInteger(std::int64_t i) {
  return {static_cast<long double>(i), i};
}

// The 80 bits of an x87 value: sign and exponent, then the significand.
std::string Bits(long double value) {
  unsigned char bytes[10];
  std::memcpy(bytes, &value, sizeof bytes);
  char text[24];
  std::snprintf(text, sizeof text, "%02x%02x:", bytes[9], bytes[8]);
  std::string bits = text;
  for (int i = 7; i >= 0; --i) {
    std::snprintf(text, sizeof text, "%02x", bytes[i]);
    bits += text;
  }
  return bits;
}

std::string Bits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char text[12];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(bits));
  return text;
}

// The same bits, or both NaN: a NaN's payload does not matter.
template <class Float>
bool Same(Float a, Float b) {
  constexpr std::size_t kSize = std::is_same_v<Float, float> ? 4 : 10;
  return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, kSize) == 0;
}

template <class X>
std::optional<std::int64_t> Rounded(const X& value) {
  try {
    return RoundHalfEven(value);
  } catch (const FloatingPointError&) {
    return std::nullopt;
  }
}

std::string Text(const std::optional<std::int64_t>& rounded) {
  return rounded ? std::to_string(*rounded) : "a failure";
}

// Everything the program does with a value it has worked out: keep it, round
// it to a float, round it to an integer. Rounding to an integer fails alike
// in both kinds beyond 2^64, at the first comparison; `everyRounding` off
// leaves those out, for a failure costs more under the sanitizers than
// everything else here.
testing::AssertionResult SameUse(const char* what, const Value& v, bool everyRounding) {
  const auto soft = static_cast<long double>(v.soft);
  if (!Same(soft, v.native)) {
    return testing::AssertionFailure()
           << what << ": " << Bits(soft) << " instead of " << Bits(v.native);
  }
  const auto softFloat = static_cast<float>(v.soft);
  const auto nativeFloat = static_cast<float>(v.native);
  if (!Same(softFloat, nativeFloat)) {
    return testing::AssertionFailure()
           << what << " " << Bits(v.native) << " as a float: " << Bits(softFloat) << " instead of "
           << Bits(nativeFloat);
  }
  if (!everyRounding && !(std::fabs(v.native) < 0x1p64L)) return testing::AssertionSuccess();
  const auto softInteger = Rounded(v.soft);
  const auto nativeInteger = Rounded(v.native);
  if (softInteger != nativeInteger) {
    return testing::AssertionFailure()
           << what << " " << Bits(v.native) << " rounded: " << Text(softInteger) << " instead of "
           << Text(nativeInteger);
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult SameResults(const Value& a, const Value& b, bool everyRounding) {
  if (!Same(static_cast<long double>(a.soft), a.native) ||
      !Same(static_cast<long double>(b.soft), b.native)) {
    return testing::AssertionFailure() << "the operands differ already";
  }
  for (const auto& [what, result] : {
           std::pair{"a", a},
           std::pair{"b", b},
           std::pair{"a + b", Value{a.native + b.native, a.soft + b.soft}},
           std::pair{"a - b", Value{a.native - b.native, a.soft - b.soft}},
           std::pair{"a x b", Value{a.native * b.native, a.soft * b.soft}},
           std::pair{"a / b", Value{a.native / b.native, a.soft / b.soft}},
       }) {
    if (auto same = SameUse(what, result, everyRounding); !same) {
      return same << " (a " << Bits(a.native) << ", b " << Bits(b.native) << ")";
    }
  }
  return testing::AssertionSuccess();
}

class SoftExtendedTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!kLongDoubleIsExtended) GTEST_SKIP() << "long double is not the x87 format here";
  }
};

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr int kMaxExponent = 16383 - 63;  // of a significand with its top bit set

TEST_F(SoftExtendedTest, WorksLikeTheX87FormatAtTheEdges) {
  const Value one = FromInteger(1);
  const Value largest = Make(~std::uint64_t{0}, kMaxExponent);
  const Value infinity = {largest.native * 2, largest.soft * 2};
  const struct {
    const char* name;
    Value a;
    Value b;
  } cases[] = {
      // Boost 1.74 gets these differences wrong by itself.
      {"65 places apart, odd larger significand", Make(kTop + 1, 0), Make(kTop + 3, -65)},
      {"65 places apart, even larger significand", Make(kTop + 2, 0), Make(kTop + 3, -65)},
      {"65 places apart, smaller a power of two", Make(kTop + 1, 0), Make(kTop, -65)},
      {"65 places apart, larger a power of two", Make(kTop, 0), Make(kTop + 3, -65)},
      {"65 places apart, negative", -Make(kTop + 5, 40), -Make(~std::uint64_t{0}, -25)},
      {"64 places apart", Make(kTop + 1, 0), Make(kTop + 3, -64)},
      {"66 places apart", Make(kTop + 1, 0), Make(kTop + 3, -66)},
      {"66 places apart, larger a power of two", Make(kTop, 0), Make(~std::uint64_t{0}, -66)},
      {"200 places apart", Make(kTop + 7, 100), Make(kTop + 9, -100)},
      {"a sum halfway between two values, down to the even one", Make(kTop, 0), Make(1, -1)},
      {"a sum halfway between two values, up to the even one", Make(kTop + 1, 0), Make(1, -1)},
      {"a difference that cancels", Make(kTop + 12345, -7), Make(kTop + 12345, -7)},
      {"halfway between two floats, up to the even one", Make(0x8000'0180'0000'0000, -60), one},
      {"halfway between two floats, down to the even one", Make(0x8000'0280'0000'0000, -60), one},
      {"halfway between the largest float and 2^128", Make(0xFFFF'FF80'0000'0000, 64), one},
      {"halfway between the two smallest floats", Make(kTop + (kTop >> 1), -212), one},
      {"halves to even integers", Make(5, -1), Make(7, -1)},
      {"negative halves", -Make(5, -1), Make(1, -1)},
      {"just below 2^63, where a half rounds up to it", Make(~std::uint64_t{0}, -1), one},
      {"2^63 less one", Make(kTop - 1, 0), one},
      {"-2^63 and the next value below", -Make(kTop, 0), -Make(kTop + 1, 0)},
      {"2^62 and a half", Make(kTop + 1, -1), Make(kTop + 3, -1)},
      {"the largest value and one past it", largest, Make(1, kMaxExponent)},
      {"beyond the largest value", largest, Make(2, 0)},
      {"infinity", infinity, one},
      {"infinity less infinity", infinity, infinity},
      {"zero by zero", FromInteger(0), FromInteger(0)},
      {"float extremes", FromFloat(std::numeric_limits<float>::max()),
       FromFloat(std::numeric_limits<float>::denorm_min())},
      {"64-bit integer extremes", FromInteger(std::numeric_limits<std::int64_t>::min()),
       FromInteger(std::numeric_limits<std::int64_t>::max())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(SameResults(c.a, c.b, true));
  }
}

// An operand of the kinds the program meets: a float, a 64-bit integer, or a
// worked-out value, now and then close to `near` in size so that a sum or a
// difference has to line the two up across most of their bits.
Value RandomOperand(std::mt19937_64& random, const Value* near) {
  const std::uint64_t bits = random();
  const bool nearIsNormal = near != nullptr && std::isnormal(near->native);
  Value value;
  switch (random() % 6) {
    case 0: {
      float f;
      const auto floatBits = static_cast<std::uint32_t>(bits);
      std::memcpy(&f, &floatBits, sizeof f);
      if (!std::isfinite(f)) f = 1.0f;
      value = FromFloat(f);
      break;
    }
    case 1:
      value = FromInteger(static_cast<std::int64_t>(bits >> (random() % 64)));
      break;
    case 2:  // a few bits, for halves and other ties
      value = Make(kTop | (bits & 0xFF) << 55, static_cast<int>(random() % 160) - 100);
      break;
    case 3:
      if (nearIsNormal) {
        // 60 to 70 binary places above or below `near`.
        const int apart = 60 + static_cast<int>(random() % 11);
        const int exponentOfNear = std::ilogb(near->native) - 63;
        value = Make(bits | kTop, exponentOfNear + (random() % 2 ? apart : -apart));
        break;
      }
      [[fallthrough]];
    default:
      value = Make(bits | kTop, static_cast<int>(random() % 800) - 400);
      break;
  }
  return random() % 2 ? -value : value;
}

TEST_F(SoftExtendedTest, WorksLikeTheX87FormatOnAMillionRandomOperands) {
  std::mt19937_64 random(20250611);
  for (int i = 0; i < 1'000'000; ++i) {
    const Value a = RandomOperand(random, nullptr);
    const Value b = RandomOperand(random, &a);
    ASSERT_TRUE(SameResults(a, b, false)) << "case " << i;
  }
}

}  // namespace
}  // namespace vitogram
