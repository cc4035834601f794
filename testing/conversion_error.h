#pragma once

// The failure of reading a number, as a test expects it.

#include <string>

#include <gmock/gmock.h>

#include "number/decimal.h"

namespace vitogram::test {

// Matches a call that throws ConversionError for `text`.
inline auto NotANumber(const std::string& text) {
  return ::testing::ThrowsMessage<ConversionError>(
      ::testing::StrEq("'" + text + "' is not a valid floating point value"));
}

}  // namespace vitogram::test
