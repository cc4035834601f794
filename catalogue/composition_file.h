#pragma once

// The line format of composition files: one product a line, 30 columns
// separated by tabs, Windows-1251 bytes. Everything here works on the bytes
// in place; only names and error texts are decoded.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "catalogue/product.h"

namespace vitogram {

// Gives the product lines of a file in order. A line ends at a line feed; a
// carriage return is dropped wherever it stands (before a line feed it is
// part of the line end). Byte 26 ends the file. Blanks before a line are
// skipped, so blank lines yield nothing and no line starts with a blank.
class CompositionReader {
 public:
  explicit CompositionReader(std::string_view bytes);

  // The next product line, valid until the next call; false at the end.
  bool Next(std::string_view& line);

  // The 1-based physical line number of the line last given by Next().
  std::size_t LineNumber() const;

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  std::size_t lineStart_ = 0;
  std::string scratch_;  // a line with carriage returns inside, without them
};

using Columns = std::array<std::string_view, kColumnCount>;

// Splits a product line into its trimmed columns. Gives the number of tabs of
// the trimmed line; the columns mean something only when that is 29, as in every
// well-formed line.
std::size_t SplitProductLine(std::string_view line, Columns& columns);

}  // namespace vitogram
