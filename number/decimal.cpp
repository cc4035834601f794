#include "number/decimal.h"
#include "number/plain_decimal.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "number/extended.h"

namespace vitogram {

namespace {

// The UTF-8 text cut after its first kQuotedCharacters characters, never
// inside one; true when something was cut off. A byte 10xxxxxx continues a
// character, every other byte starts one.
bool CutForQuoting(std::string_view& text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;
    if (characters == kQuotedCharacters) {
      text = text.substr(0, i);
      return true;
    }
    ++characters;
  }
  return false;
}

std::string ConversionMessage(std::string_view text) {
  constexpr std::string_view kTail = "' is not a valid floating point value";
  constexpr std::string_view kEllipsis = "\u2026";
  const bool cut = CutForQuoting(text);
  std::string message;
  message.reserve(text.size() + 1 + kEllipsis.size() + kTail.size());
  message += '\'';
  message += text;
  if (cut) message += kEllipsis;
  message += kTail;
  return message;
}

}  // namespace

std::string QuotedPart(std::string_view text) {
  const bool cut = CutForQuoting(text);
  std::string part(text);
  if (cut) part += "\u2026";
  return part;
}

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error(ConversionMessage(text)) {}

FloatingPointError::FloatingPointError()
    : std::runtime_error(std::string(kInvalidFloatingPointOperation)) {}

namespace {

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr std::uint64_t kPowersOfTen[] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000,
                                          10000000000000000,
                                          100000000000000000,
                                          1000000000000000000,
                                          10000000000000000000u};

// Exponents beyond this move every non-zero mantissa out of range or below
// the rounding position; clamping keeps the arithmetic below from overflowing.
constexpr std::int64_t kExponentClamp = 1'000'000'000;

// The signed value of a magnitude, if the 64-bit range holds it.
std::optional<Decimal4> ToSigned(std::uint64_t magnitude, bool negative) noexcept {
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
  if (negative) {
    if (magnitude > kLimit) return std::nullopt;
    return magnitude == kLimit ? std::numeric_limits<std::int64_t>::min()
                               : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude >= kLimit) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

// Any text: digit runs of any length, exponents. Two passes, digit by digit.
std::optional<Decimal4> ParseGeneral(std::string_view text, char separator) noexcept {
  const char* p = text.data();
  const char* const end = p + text.size();

  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  const char* const intBegin = p;
  while (p != end && IsDigit(*p)) ++p;
  const char* const intEnd = p;
  const char* fracBegin = p;
  const char* fracEnd = p;
  bool hasSeparator = false;
  if (p != end && *p == separator) {
    hasSeparator = true;
    fracBegin = ++p;
    while (p != end && IsDigit(*p)) ++p;
    fracEnd = p;
  }
  if (intBegin == intEnd && !hasSeparator) return std::nullopt;

  std::int64_t exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    for (; p != end && IsDigit(*p); ++p) {
      if (exponent < kExponentClamp) exponent = exponent * 10 + (*p - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  while (p != end && *p == ' ') ++p;
  if (p != end) return std::nullopt;

  // The digits, integer part then fraction, form one digit string M; the
  // result is M x 10^shift rounded half to even, shift counting the four
  // decimals kept. Only the significant digits (from the first non-zero one)
  // matter: with `count` of them, the first `count + shift` make up the
  // integer part of the result and the next one decides the rounding.
  const auto digitAt = [&](std::int64_t i) {
    const std::int64_t intLength = intEnd - intBegin;
    return i < intLength ? intBegin[i] : fracBegin[i - intLength];
  };
  const std::int64_t total = (intEnd - intBegin) + (fracEnd - fracBegin);
  std::int64_t first = 0;
  while (first < total && digitAt(first) == '0') ++first;
  const std::int64_t count = total - first;
  if (count == 0) return 0;

  const std::int64_t shift = exponent - (fracEnd - fracBegin) + 4;
  const std::int64_t wholeDigits = count + shift;
  // The leading digit is non-zero, so 20 or more whole digits reach 10^19.
  if (wholeDigits > 19) return std::nullopt;

  std::uint64_t magnitude = 0;
  const std::int64_t taken = std::min(wholeDigits, count);
  for (std::int64_t i = 0; i < taken; ++i)
    magnitude = magnitude * 10 + static_cast<unsigned>(digitAt(first + i) - '0');
  if (wholeDigits > count) {
    // Still below 10^19: at most 19 whole digits.
    magnitude *= kPowersOfTen[wholeDigits - count];
  }
  if (wholeDigits >= 0 && wholeDigits < count) {
    const int roundingDigit = digitAt(first + wholeDigits) - '0';
    bool sticky = false;
    for (std::int64_t i = wholeDigits + 1; i < count && !sticky; ++i)
      sticky = digitAt(first + i) != '0';
    if (roundingDigit > 5 || (roundingDigit == 5 && (sticky || (magnitude & 1) != 0))) {
      if (magnitude == std::numeric_limits<std::uint64_t>::max()) return std::nullopt;
      ++magnitude;
    }
  }

  return ToSigned(magnitude, negative);
}

enum class Reading { kNumber, kNotANumber, kUndecided };

// The texts of composition files and of typed amounts: at most 14 whole
// digits, 19 digits in all and no exponent, read in one pass with nothing
// that can leave the range. Any other text is left undecided for the general
// reading.
Reading ParseShort(std::string_view text, char separator, Decimal4& value) noexcept {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  // Unsigned, so that a longer run may wrap harmlessly: it is left to the
  // general reading below.
  std::uint64_t digits = 0;
  const char* const intBegin = p;
  for (; p != end && IsDigit(*p); ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
  const std::ptrdiff_t wholeLength = p - intBegin;
  std::ptrdiff_t fractionLength = 0;
  bool hasSeparator = false;
  if (p != end && *p == separator) {
    hasSeparator = true;
    const char* const fracBegin = ++p;
    for (; p != end && IsDigit(*p); ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
    fractionLength = p - fracBegin;
  }
  if (wholeLength > 14 || wholeLength + fractionLength > 19) return Reading::kUndecided;
  if (wholeLength + fractionLength == 0 && !hasSeparator) return Reading::kNotANumber;
  if (p != end && (*p == 'E' || *p == 'e')) return Reading::kUndecided;
  while (p != end && *p == ' ') ++p;
  if (p != end) return Reading::kNotANumber;

  // Fewer than 15 whole digits: the result stays below 10^18.
  std::uint64_t magnitude;
  if (fractionLength <= 4) {
    magnitude = digits * kPowersOfTen[4 - fractionLength];
  } else {
    const std::uint64_t divisor = kPowersOfTen[fractionLength - 4];
    magnitude = digits / divisor;
    const std::uint64_t rest = digits % divisor;
    const std::uint64_t half = divisor / 2;
    if (rest > half || (rest == half && (magnitude & 1) != 0)) ++magnitude;
  }
  value = negative ? -static_cast<Decimal4>(magnitude) : static_cast<Decimal4>(magnitude);
  return Reading::kNumber;
}

}  // namespace

std::optional<Decimal4> TryParseDecimal(std::string_view text, char separator) noexcept {
  Decimal4 value;
  switch (ParseShort(text, separator, value)) {
    case Reading::kNumber:
      return value;
    case Reading::kNotANumber:
      return std::nullopt;
    case Reading::kUndecided:
      break;
  }
  return ParseGeneral(text, separator);
}

std::size_t ReadPlainDecimal(std::string_view text, char separator, Decimal4& value) noexcept {
  const char* p = text.data();
  const char* const end = p + text.size();
  std::uint64_t digits = 0;
  for (; p != end && IsDigit(*p); ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
  const std::ptrdiff_t wholeLength = p - text.data();
  if (wholeLength == 0 || wholeLength > 14) return 0;
  std::ptrdiff_t fractionLength = 0;
  if (p != end && *p == separator) {
    const char* const fractionBegin = ++p;
    for (; p != end && IsDigit(*p); ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
    fractionLength = p - fractionBegin;
    if (fractionLength > 4) return 0;
  }
  // Below 10^18, and nothing to round.
  value = static_cast<Decimal4>(digits * kPowersOfTen[4 - fractionLength]);
  return static_cast<std::size_t>(p - text.data());
}

Decimal4 ParseDecimal(std::string_view text, char separator) {
  Decimal4 value;
  const Reading reading = ParseShort(text, separator, value);
  if (reading == Reading::kNumber) return value;
  if (reading == Reading::kUndecided) {
    if (const auto general = ParseGeneral(text, separator)) return *general;
  }
  throw ConversionError(text);
}

std::string FormatDecimal(Decimal4 value, char separator) {
  // Unsigned, so that the most negative value has a magnitude too.
  const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                            : static_cast<std::uint64_t>(value);
  // Written backwards from the end: at most a sign, 15 whole digits, the
  // separator and four decimals.
  char buffer[24];
  char* begin = std::end(buffer);
  std::uint64_t fraction = magnitude % kDecimal4Scale;
  if (fraction != 0) {
    int digits = 4;
    for (; fraction % 10 == 0; fraction /= 10) --digits;
    for (; digits > 0; --digits, fraction /= 10) *--begin = static_cast<char>('0' + fraction % 10);
    *--begin = separator;
  }
  std::uint64_t whole = magnitude / kDecimal4Scale;
  do {
    *--begin = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (value < 0) *--begin = '-';
  return std::string(begin, std::end(buffer));
}

std::optional<Decimal4> MultiplyDecimal(Decimal4 a, Decimal4 b) noexcept {
  // The exact product of the two scaled values carries eight decimals; 128
  // bits hold it for any two 64-bit operands.
  __extension__ using Int128 = __int128;
  const Int128 product = Int128{a} * b;
  Int128 quotient = product / kDecimal4Scale;
  const Int128 remainder = product % kDecimal4Scale;  // carries the product's sign
  const Int128 twice = 2 * (remainder < 0 ? -remainder : remainder);
  if (twice > kDecimal4Scale || (twice == kDecimal4Scale && quotient % 2 != 0)) {
    quotient += product < 0 ? -1 : 1;
  }
  if (quotient < std::numeric_limits<Decimal4>::min() ||
      quotient > std::numeric_limits<Decimal4>::max()) {
    return std::nullopt;
  }
  return static_cast<Decimal4>(quotient);
}

Decimal4 RoundDecimal(Decimal4 value, int decimals) noexcept {
  std::int64_t step = 1;
  for (int i = std::clamp(decimals, 0, 4); i < 4; ++i) step *= 10;
  const std::int64_t whole = value / step;  // toward zero
  const std::int64_t rest = value % step;   // of the sign of value
  const std::int64_t twice = 2 * (rest < 0 ? -rest : rest);
  std::int64_t rounded = whole;
  if (twice > step || (twice == step && whole % 2 != 0)) rounded += value < 0 ? -1 : 1;
  if (rounded > std::numeric_limits<std::int64_t>::max() / step ||
      rounded < std::numeric_limits<std::int64_t>::min() / step) {
    return whole * step;
  }
  return rounded * step;
}

Decimal4 FloatToDecimal4(float value) {
  // A float's 24-bit significand times 10000 (14 bits) is exact in 64 bits.
  return RoundHalfEven(Extended(value) * kDecimal4Scale);
}

float Decimal4ToFloat(Decimal4 value) noexcept {
  // The float nearest the exact quotient x = D / 10000, which is also what
  // rounding the extended quotient to float gives. Loading reads tens of
  // thousands of values, so the common range multiplies instead of dividing.
  // The double 0.0001 is within 2^-54.2 of 1/10000 (relative), so:
  //  - a quotient halfway between two floats has 25 significant bits, and
  //    D x 0.0001 rounds back to exactly it: the tie goes to the even float;
  //  - any other quotient lies at least 2^-38 x from every float midpoint m
  //    (m = M / 2^k with M below 2^25 gives |x - m| >= 1 / (10000 x 2^k)),
  //    or at least 1 / 10000 = x / D when m is whole, which below 2^51 is
  //    more than the product's error of under 2^-52 x; so the product
  //    rounds to the float x rounds to.
  constexpr Decimal4 kFastRange = Decimal4{1} << 51;
  if (value > -kFastRange && value < kFastRange)
    return static_cast<float>(static_cast<double>(value) * 0.0001);
  return static_cast<float>(Extended(value) / kDecimal4Scale);
}

}  // namespace vitogram
