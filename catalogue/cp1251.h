#pragma once

// Composition files are Windows-1251; the program works in UTF-8.

#include <string>
#include <string_view>

namespace vitogram {

// Appends the UTF-8 form of Windows-1251 `bytes`. Every byte value maps to a
// character of its own (0x98, unassigned in the code page, to U+0098), so
// equal bytes give equal text and different bytes different text.
void AppendCp1251AsUtf8(std::string_view bytes, std::string& out);

inline std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string text;
  AppendCp1251AsUtf8(bytes, text);
  return text;
}

}  // namespace vitogram
