/*
 * Cuts the bytes of a composition file into product lines, and a line into its columns, as views
 * instead of copies wherever possible. Next() moves forward through the bytes and remembers where
 * its line began, and LineNumber() counts from that.
 */
#include "catalogue/composition_file.h"

#include <algorithm>

#include "catalogue/text.h"

namespace vitogram {

CompositionReader::CompositionReader(std::string_view bytes)
    : bytes_(bytes.substr(0, bytes.find('\x1A'))) {}

bool CompositionReader::Next(std::string_view& line) {
  while (position_ < bytes_.size() && IsBlank(bytes_[position_])) ++position_;
  if (position_ == bytes_.size()) return false;

  lineStart_ = position_;
  std::size_t end = bytes_.find('\n', position_);
  if (end == std::string_view::npos) end = bytes_.size();
  position_ = end == bytes_.size() ? end : end + 1;

  line = bytes_.substr(lineStart_, end - lineStart_);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Only a line with a carriage return inside is copied; the next such line overwrites the copy.
  if (line.find('\r') != std::string_view::npos) {
    scratch_.assign(line);
    std::erase(scratch_, '\r');
    line = scratch_;
  }
  return true;
}

std::size_t CompositionReader::LineNumber() const {
  return 1 +
         static_cast<std::size_t>(std::count(bytes_.begin(), bytes_.begin() + lineStart_, '\n'));
}

std::size_t SplitProductLine(std::string_view line, Columns& columns) {
  line = TrimBlanks(line);
  // Columns are a few characters long: a plain scan beats a library search
  // call per tab.
  std::size_t tabs = 0;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\t') continue;
    if (tabs < kColumnCount) columns[tabs] = TrimBlanks(line.substr(begin, i - begin));
    ++tabs;
    begin = i + 1;
  }
  // The last column has no tab after it. With fewer tabs than expected, the later entries of
  // `columns` keep their old contents.
  if (tabs < kColumnCount) columns[tabs] = TrimBlanks(line.substr(begin));
  return tabs;
}

}  // namespace vitogram
