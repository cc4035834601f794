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
// bits on arm64) or no wider than double, and Extended is SoftExtended
// (number/soft_extended.h), which rounds after every operation just as the
// x87 format does.

#include <cfloat>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "number/decimal.h"

namespace vitogram {

class SoftExtended;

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

// Where long double is not the x87 format, the software type it stands for,
// and Boost with it: the same test as above in the preprocessor's terms, and
// checked against it.
#if !(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381)
#include "number/soft_extended.h"
static_assert(!vitogram::kLongDoubleIsExtended);
#else
static_assert(vitogram::kLongDoubleIsExtended);
#endif
