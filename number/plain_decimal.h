#pragma once

// Not part of the number type's public face: the quick reading that the
// catalogue loader tries first on every value column, kept beside the other
// readings so that it shares their digit tables, and checked against a
// reference by the fuzz target fuzz/fuzz_decimal.cpp.

#include <cstddef>
#include <string_view>

#include "number/decimal.h"

namespace vitogram {

// The plainest numbers at the start of `text`, the form of almost every
// column of a composition file: 1 to 14 digits, optionally `separator` and at
// most four more digits. Gives how many bytes that number takes and sets
// `value`, or gives 0 when the text does not start with one. Where it reads a
// number, TryParseDecimal reads the same bytes as the same value; it only
// makes no second pass over them.
std::size_t ReadPlainDecimal(std::string_view text, char separator, Decimal4& value) noexcept;

}  // namespace vitogram
