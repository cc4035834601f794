#pragma once

// Blanks, as composition files and the product lists count them: every
// character code from 0 to 32, so that tabs, line ends and stray control
// characters around a name or a number never make it differ.

#include <cstddef>
#include <string_view>

namespace vitogram {

// Codes 0 to 32: space, tab, line ends and the other control characters.
constexpr bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// `text` without the blanks at either end.
constexpr std::string_view TrimBlanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace vitogram
