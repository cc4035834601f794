#pragma once

// Exact arithmetic on products of two Decimal4 figures (a percentage of a
// norm, the grams that cover a shortfall), which need up to 128 bits: each
// figure fills up to 63 bits. GCC and Clang give a 128-bit integer on every
// 64-bit target; `__extension__` says that using it is meant.

#include <cstdint>
#include <limits>

namespace vitogram::wide {

__extension__ typedef __int128 Int128;

// numerator / denominator rounded to the nearest integer, halves to even.
// denominator > 0.
inline Int128 DivideHalfToEven(Int128 numerator, Int128 denominator) {
  Int128 quotient = numerator / denominator;   // toward zero
  Int128 remainder = numerator % denominator;  // the sign of the numerator
  const bool negative = remainder < 0;
  if (negative) remainder = -remainder;
  const Int128 twice = 2 * remainder;
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) {
    quotient += negative ? -1 : 1;
  }
  return quotient;
}

// numerator / denominator rounded up. numerator >= 0, denominator > 0.
inline Int128 DivideUp(Int128 numerator, Int128 denominator) {
  return (numerator + denominator - 1) / denominator;
}

// `value` held to the signed 64-bit range.
inline std::int64_t Saturate(Int128 value) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  if (value > kMax) return kMax;
  if (value < kMin) return kMin;
  return static_cast<std::int64_t>(value);
}

}  // namespace vitogram::wide
