#pragma once

// Fixed-point numbers with four decimals, the form in which every number of
// the program is read (composition files and everything the user types) and
// written (both reports). Reading and writing are decimal-exact: no value
// passes through binary floating point on its way between text and Decimal4.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vitogram {

// A value times 10000 in a signed 64-bit integer.
using Decimal4 = std::int64_t;

inline constexpr Decimal4 kDecimal4Scale = 10000;

// A message quotes at most this many characters of a text that the user or
// a file gave, followed by "…"; a shorter text is quoted whole. A message box
// lays out and shows a quoted text of any length, which for a text of
// megabytes takes longer than the user waits.
inline constexpr std::size_t kQuotedCharacters = 100;

// `text` (UTF-8) as a message quotes it: cut after kQuotedCharacters
// characters, never inside one, and followed by "…" when something was cut.
std::string QuotedPart(std::string_view text);

// The failure of reading a number; what() is exactly
// "'<text>' is not a valid floating point value", where <text> is the UTF-8
// text, cut to kQuotedCharacters characters and "…" when longer.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(std::string_view text);
};

// The failure of turning a floating-point value into an integer that cannot
// hold it (out of range, infinite or NaN).
class FloatingPointError : public std::runtime_error {
 public:
  FloatingPointError();
};

inline constexpr std::string_view kInvalidFloatingPointOperation =
    "Invalid floating point operation";

// Reads `text` as: spaces (code 32 only), an optional "+" or "-", a run of
// digits, optionally `separator` and a further run of digits (at least one
// digit or the separator must be there; a separator alone reads 0), an
// optional exponent ("E"/"e", optional sign, digits, none meaning 0), spaces.
// The value times 10000 is rounded half to even. Gives nothing when the text
// does not have that form or the result leaves the signed 64-bit range.
// Digit runs may be of any length. Allocates nothing.
std::optional<Decimal4> TryParseDecimal(std::string_view text, char separator) noexcept;

// As TryParseDecimal, but a text that is not a number throws ConversionError
// naming the text as given.
Decimal4 ParseDecimal(std::string_view text, char separator);

// The shortest text with at most four decimals: "-" for negatives, the whole
// part without leading zeros ("0" when zero), and only for a non-zero fraction
// the separator and the fraction's four digits less trailing zeros.
// 64000 -> "6,4", 500 -> "0,05", -25000 -> "-2,5", 20000000 -> "2000".
std::string FormatDecimal(Decimal4 value, char separator);

// a × b exactly, rounded to four decimals half to even: 1,5 × 0,0001 gives
// 0,0002 and 0,5 × 0,0001 gives 0. Gives nothing when the product leaves the
// signed 64-bit range.
std::optional<Decimal4> MultiplyDecimal(Decimal4 a, Decimal4 b) noexcept;

// `value` rounded to `decimals` decimals (0 to 4), half to even, for
// reading where four are more than the eye wants: 6139833 (613,9833) to 0
// decimals gives 6140000, 25000 (2,5) gives 20000. At the very ends of the
// range, where the multiple beyond is out of it, the one toward zero.
Decimal4 RoundDecimal(Decimal4 value, int decimals) noexcept;

// A stored 32-bit value as a Decimal4: v x 10000 (exact in the extended
// precision of number/extended.h), rounded half to even. Throws
// FloatingPointError outside the 64-bit range.
Decimal4 FloatToDecimal4(float value);

// The 32-bit float nearest to value / 10000: the quotient rounded in the
// extended precision, then to float (which equals the float nearest the exact
// quotient).
float Decimal4ToFloat(Decimal4 value) noexcept;

}  // namespace vitogram
