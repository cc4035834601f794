#pragma once

// The software path of number/extended.h: the extended precision where long
// double is not the x87 format, and on x86 in the test that compares both
// paths. Only those include this header, and with it Boost, whose headers
// bring in the standard streams and their start-up work.

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <concepts>
#include <cstdint>
#include <type_traits>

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
  // soft_extended.cpp.
  using Value = boost::multiprecision::number<
      boost::multiprecision::cpp_bin_float<64, boost::multiprecision::digit_base_2, void, int,
                                           -16382, 16383>,
      boost::multiprecision::et_off>;

  explicit SoftExtended(const Value& value);
  void Assign(std::int64_t value);
  void Assign(std::uint64_t value);

  Value value_;
};

}  // namespace vitogram
