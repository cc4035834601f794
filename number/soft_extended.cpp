#include "number/soft_extended.h"

#include <limits>

#include "number/decimal.h"

namespace vitogram {

SoftExtended::SoftExtended(float value) : value_(value) {}

SoftExtended::SoftExtended(const Value& value) : value_(value) {}

void SoftExtended::Assign(std::int64_t value) {
  value_ = value;
}

void SoftExtended::Assign(std::uint64_t value) {
  value_ = value;
}

SoftExtended::operator float() const {
  return value_.convert_to<float>();
}

SoftExtended::operator long double() const {
  return value_.convert_to<long double>();
}

SoftExtended operator-(const SoftExtended& value) {
  return SoftExtended(-value.value_);
}

SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) {
  // Boost 1.74, the version Debian 12 ships, rounds a difference wrongly when
  // the operands' exponents are exactly 65 apart (boostorg/multiprecision
  // issue 251): it can give the larger operand less one unit in the last
  // place. So the sum is formed in 130 bits and rounded once to 64. Operands
  // up to 65 places apart sum there exactly; further apart, the smaller one is
  // below a quarter of the larger one's last place, so the larger one is the
  // 64-bit result whichever way the 130 bits were rounded.
  using Wide = boost::multiprecision::number<
      boost::multiprecision::cpp_bin_float<130, boost::multiprecision::digit_base_2>,
      boost::multiprecision::et_off>;
  return SoftExtended(SoftExtended::Value(Wide(a.value_) + Wide(b.value_)));
}

SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) {
  return a + -b;
}

SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) {
  return SoftExtended(a.value_ * b.value_);
}

SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) {
  return SoftExtended(a.value_ / b.value_);
}

bool operator==(const SoftExtended& a, const SoftExtended& b) {
  return a.value_ == b.value_;
}

bool operator<(const SoftExtended& a, const SoftExtended& b) {
  return a.value_ < b.value_;
}

bool operator<=(const SoftExtended& a, const SoftExtended& b) {
  return a.value_ <= b.value_;
}

bool operator>(const SoftExtended& a, const SoftExtended& b) {
  return a.value_ > b.value_;
}

bool operator>=(const SoftExtended& a, const SoftExtended& b) {
  return a.value_ >= b.value_;
}

std::int64_t RoundHalfEven(const SoftExtended& value) {
  static const SoftExtended limit = std::uint64_t{1} << 63;
  // NaN fails both tests. What passes rounds to at most 2^63, which only the
  // increment below can reach.
  if (!(value >= -limit && value < limit)) throw FloatingPointError();
  // Cut toward zero; the part cut off is exact, and below 1 in magnitude.
  const auto whole = value.value_.convert_to<std::int64_t>();
  const SoftExtended fraction = value - whole;
  static const SoftExtended half = SoftExtended(1) / 2;
  const bool odd = (whole & 1) != 0;
  if (fraction > half || (fraction == half && odd)) {
    if (whole == std::numeric_limits<std::int64_t>::max()) throw FloatingPointError();
    return whole + 1;
  }
  // Negative values are at least -2^63, so a negative fraction leaves room
  // below `whole`.
  if (fraction < -half || (fraction == -half && odd)) return whole - 1;
  return whole;
}

}  // namespace vitogram
