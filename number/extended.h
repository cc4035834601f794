#pragma once

// The precision the program's float results are worked in. The sums of the
// meal totals, an activity's energy norm, the body-mass index and the way
// from a stored float to a Decimal4 and back are each a few operations on
// values with a 64-bit binary significand, every operation rounded to the
// nearest value with halves to even, and only the result rounded to a float
// or an integer. The results depend on that to the last bit (a total of
// 465.2557373046875 where double would give 465.25574), so every CPU must
// work them alike.
//
// On x86, long double is the x87 80-bit format, exactly that arithmetic, and
// Extended is long double at no cost. Elsewhere long double is wider (113
// bits on arm64) or no wider than double, and Extended is SoftExtended, which
// rounds after every operation just as the x87 format does.

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "number/decimal.h"

namespace vitogram {

// A binary floating-point value with a 64-bit significand and the exponent
// range of the x87 format (normal values from 2^-16382 to below 2^16384,
// then infinity), worked in software. The x87 format also has subnormal
// values below 2^-16382, where this type has only zero; nothing the program
// computes comes near either end: its values are floats, 64-bit integers,
// and a few products and quotients of them, all between 2^-400 and 2^400.
class SoftExtended {
 public:
  SoftExtended() = default;
  // Exact: a float's 24-bit significand and any 64-bit integer fit.
  SoftExtended(float value);
  template <std::integral Integer>
  SoftExtended(Integer value) {
    if constexpr (std::is_signed_v<Integer>) {
      Assign(static_cast<std::int64_t>(value));
    } else {
      Assign(static_cast<std::uint64_t>(value));
    }
  }
  // A double or long double would be rounded on the way in, and a long
  // double literal such as 261.6L twice where long double is wider than 64
  // bits (first to its own precision, then to this one): not allowed.
  SoftExtended(double) = delete;
  SoftExtended(long double) = delete;

  // The float nearest to the value, halves to even.
  explicit operator float() const;
  // Exact where long double has a significand of 64 bits or more.
  explicit operator long double() const;

  friend SoftExtended operator-(const SoftExtended& value);
  friend SoftExtended operator+(const SoftExtended& a, const SoftExtended& b);
  friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b);
  friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b);
  friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b);

  // As for floating point: a NaN is unordered, and equal to nothing.
  friend bool operator==(const SoftExtended& a, const SoftExtended& b);
  friend bool operator<(const SoftExtended& a, const SoftExtended& b);
  friend bool operator<=(const SoftExtended& a, const SoftExtended& b);
  friend bool operator>(const SoftExtended& a, const SoftExtended& b);
  friend bool operator>=(const SoftExtended& a, const SoftExtended& b);

  friend std::int64_t RoundHalfEven(const SoftExtended& value);

 private:
  // Expression templates off: each operation is rounded as it is done, never
  // fused with the next. Everything that works on it is in
  // soft_extended.cpp, so that where long double is the x87 format no part
  // of it is built into the program (nor Boost's start-up work for it).
  using Value = boost::multiprecision::number<
      boost::multiprecision::cpp_bin_float<64, boost::multiprecision::digit_base_2, void, int,
                                           -16382, 16383>,
      boost::multiprecision::et_off>;

  explicit SoftExtended(const Value& value);
  void Assign(std::int64_t value);
  void Assign(std::uint64_t value);

  Value value_;
};

// True where long double is the x87 format.
inline constexpr bool kLongDoubleIsExtended =
    std::numeric_limits<long double>::digits == 64 &&
    std::numeric_limits<long double>::max_exponent == 16384 &&
    std::numeric_limits<long double>::min_exponent == -16381;

using Extended = std::conditional_t<kLongDoubleIsExtended, long double, SoftExtended>;

// The value rounded to the nearest integer, halves to even. Throws
// FloatingPointError when the result leaves the signed 64-bit range (NaN and
// the infinities among them).
std::int64_t RoundHalfEven(long double value);
std::int64_t RoundHalfEven(const SoftExtended& value);

}  // namespace vitogram
