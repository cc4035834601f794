// ParseDecimal on any text. The first byte is the separator when it is a full
// stop and otherwise stands for a comma (the two the program passes); the
// rest is the text. Every text either
// reads as a value, which FormatDecimal writes back to the same value and a
// plain digit-string reference agrees with, or fails with the conversion
// error naming the text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "number/decimal.h"
#include "number/plain_decimal.h"

namespace {

using vitogram::Decimal4;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The reading rules done the long way: the digits become one decimal string
// that is cut at the fourth decimal and rounded half to even by hand.
std::optional<Decimal4> Reference(std::string_view text, char separator) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t begin = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return text.substr(begin, i - begin);
  };
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::string_view whole = digits();
  std::string_view fraction;
  bool separatorSeen = false;
  if (i < text.size() && text[i] == separator) {
    separatorSeen = true;
    ++i;
    fraction = digits();
  }
  if (whole.empty() && !separatorSeen) return std::nullopt;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    // Beyond a million the exponent outweighs any digit string an input can hold.
    for (const char c : digits()) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000L);
    if (negativeExponent) exponent = -exponent;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return std::nullopt;

  std::string mantissa = std::string(whole) + std::string(fraction);
  mantissa.erase(0, mantissa.find_first_not_of('0'));
  if (mantissa.empty()) return 0;
  // value x 10000 = mantissa x 10^scale
  const long scale = exponent - static_cast<long>(fraction.size()) + 4;
  const long integerDigits = static_cast<long>(mantissa.size()) + scale;
  if (integerDigits > 19) return std::nullopt;
  std::string integer;
  std::string rest;
  if (scale >= 0) {
    integer = mantissa + std::string(static_cast<std::size_t>(scale), '0');
  } else if (integerDigits >= 0) {
    integer = mantissa.substr(0, static_cast<std::size_t>(integerDigits));
    rest = mantissa.substr(static_cast<std::size_t>(integerDigits));
  } else {
    return 0;  // below 0.00005: the digit after the fourth decimal is a zero
  }
  // At most 19 digits, so below 10^19, which 64 bits hold with room for the +1.
  std::uint64_t magnitude = 0;
  for (const char c : integer) magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
  if (!rest.empty()) {
    const bool aboveHalf =
        rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    const bool half = rest[0] == '5' && !aboveHalf;
    if (aboveHalf || (half && magnitude % 2 == 1)) ++magnitude;
  }
  constexpr std::uint64_t limit = std::uint64_t{1} << 63;
  if (magnitude > limit || (!negative && magnitude == limit)) return std::nullopt;
  return negative ? static_cast<Decimal4>(0 - magnitude) : static_cast<Decimal4>(magnitude);
}

// The text as a message quotes it: whole up to 100 characters, else its
// first 100 and "…". Any byte that is not 10xxxxxx starts a character.
std::string QuotedReference(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) >> 6) != 2) starts.push_back(i);
  if (starts.size() <= vitogram::kQuotedCharacters) return std::string(text);
  return std::string(text.substr(0, starts[vitogram::kQuotedCharacters])) + "\u2026";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = data[0] == '.' ? '.' : ',';
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::optional<Decimal4> value = vitogram::TryParseDecimal(text, separator);
  VITOGRAM_FUZZ_CHECK(value == Reference(text, separator));
  try {
    const Decimal4 parsed = vitogram::ParseDecimal(text, separator);
    VITOGRAM_FUZZ_CHECK(value == parsed);
  } catch (const vitogram::ConversionError& error) {
    VITOGRAM_FUZZ_CHECK(!value);
    const std::string message =
        "'" + QuotedReference(text) + "' is not a valid floating point value";
    VITOGRAM_FUZZ_CHECK(error.what() == vitogram::fuzz::AsWhat(message));
  }
  // The plain reading of a prefix agrees with the full reading of it.
  Decimal4 plain = 0;
  if (const std::size_t length = vitogram::ReadPlainDecimal(text, separator, plain); length != 0)
    VITOGRAM_FUZZ_CHECK(Reference(text.substr(0, length), separator) == plain);
  if (value) {
    const std::string written = vitogram::FormatDecimal(*value, separator);
    VITOGRAM_FUZZ_CHECK(vitogram::TryParseDecimal(written, separator) == value);
  }
  return 0;
}
