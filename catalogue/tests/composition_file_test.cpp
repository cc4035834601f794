/*
 * Checks how the bytes of a composition file become product lines, and how one line becomes
 * columns. ReadAll drains a CompositionReader into a Read, pairing each line with the number
 * reported for it, so a case compares both at once. Line joins texts with tabs to feed
 * SplitProductLine, whose result is the count of tabs left after trimming, one less than the
 * columns found.
 */
#include "catalogue/composition_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vitogram {
namespace {

struct Read {
  std::vector<std::string> lines;
  std::vector<std::size_t> numbers;
  friend bool operator==(const Read&, const Read&) = default;
};

// LineNumber() is asked straight after each Next(), so it gives the place of the line just
// returned. Blank lines are not returned but still count.
Read ReadAll(std::string_view bytes) {
  Read read;
  CompositionReader reader(bytes);
  std::string_view line;
  while (reader.Next(line)) {
    read.lines.emplace_back(line);
    read.numbers.push_back(reader.LineNumber());
  }
  return read;
}

TEST(CompositionReader, FindsProductLines) {
  using namespace std::string_literals;
  // A literal with NULs inside needs the s suffix, or the string would end at the first one. The
  // literal after byte 26 is split because \x1Aa would read as a single escape.
  const struct {
    const char* name;
    std::string bytes;
    Read expected;
  } cases[] = {
      {"line feeds", "a\nb\n", {{"a", "b"}, {1, 2}}},
      {"carriage return and line feed", "a\r\nb\r\n", {{"a", "b"}, {1, 2}}},
      {"no line end at the end", "a\r\nb", {{"a", "b"}, {1, 2}}},
      {"blank lines anywhere", "\r\n\r\n  \t\na\r\n\r\n\r\nb\r\n \r\n", {{"a", "b"}, {4, 7}}},
      {"only blank lines", "\r\n \n\t\r\n", {}},
      {"empty file", "", {}},
      {"leading blanks and controls skipped",
       " \t\x01\x1F a b \r\n",
       {{
            "a b ",
        },
        {1}}},
      {"lone carriage return dropped", "a\rb\r\r\nc", {{"ab", "c"}, {1, 2}}},
      {"byte 26 ends the file", "a\r\nb\x1A\r\nc\r\n", {{"a", "b"}, {1, 2}}},
      {"byte 26 first",
       "\x1A"
       "a\r\n",
       {}},
      {"NUL is a blank before a line", "\0\0a\0b\n"s, {{"a\0b"s}, {1}}},
      {"bytes above 127 start a line", "\xC0\r\n\xFF", {{"\xC0", "\xFF"}, {1, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(c.bytes), c.expected);
  }
}

TEST(CompositionReader, ReadsALineOfAMegabyte) {
  // 1 << 20 is 1,048,576 characters; the short lines on either side show that none of it spills
  // into its neighbours.
  const std::string longLine(1 << 20, 'x');
  const Read read = ReadAll("a\r\n" + longLine + "\r\nb");
  ASSERT_EQ(read.lines.size(), 3u);
  EXPECT_EQ(read.lines[1], longLine);
  EXPECT_EQ(read.numbers, (std::vector<std::size_t>{1, 2, 3}));
}

std::string Line(const std::vector<std::string>& columns) {
  std::string line;
  for (std::size_t i = 0; i < columns.size(); ++i) line += (i ? "\t" : "") + columns[i];
  return line;
}

TEST(SplitProductLine, TrimsTheLineAndEveryColumn) {
  std::vector<std::string> texts(kColumnCount);
  for (std::size_t i = 0; i < kColumnCount; ++i) texts[i] = std::to_string(i);
  texts[0] = "Сыр  твёрдый";
  texts[1] = "";
  texts[2] = " 3,5 ";
  // The outer tabs are trimmed off with the blanks, so only the 29 between the 30 columns count.
  const std::string line = " \t" + Line(texts) + " \t\x01";
  Columns columns;
  EXPECT_EQ(SplitProductLine(line, columns), 29u);
  EXPECT_EQ(columns[0], "Сыр  твёрдый");
  EXPECT_EQ(columns[1], "");
  EXPECT_EQ(columns[2], "3,5");
  EXPECT_EQ(columns[29], "29");
}

TEST(SplitProductLine, CountsTheTabsOfMalformedLines) {
  std::vector<std::string> texts(kColumnCount, "1");
  Columns columns;
  EXPECT_EQ(SplitProductLine("name", columns), 0u);
  EXPECT_EQ(SplitProductLine(Line(texts) + "\t1", columns), 30u);
  texts[0] = "";  // an empty name: trimming takes its tab away
  EXPECT_EQ(SplitProductLine(Line(texts), columns), 28u);
  texts[0] = "n";
  texts[29] = "";  // likewise an empty energy column
  EXPECT_EQ(SplitProductLine(Line(texts), columns), 28u);
}

}  // namespace
}  // namespace vitogram
