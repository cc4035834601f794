// Composition files far from what the bundled catalogue looks like: huge
// lines, masses of blank lines, every byte value in a name. Each loads, or
// stops with the loader's message for the line at fault.

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "catalogue/cp1251.h"
#include "robustness/fixture.h"

namespace vitogram::robustness {
namespace {

constexpr std::size_t kTenMegabytes = 10 << 20;

TEST_F(CatalogueTest, TenMegabyteLines) {
  const std::string big(kTenMegabytes, 'x');
  const std::string nines(kTenMegabytes, '9');
  const struct {
    const char* name;
    std::string line;
    std::string error;
    std::size_t nameSize;
    float water;
  } cases[] = {
      {"a name of 10 MB", ProductLine(big, {{kWaterColumn, "1,5"}}),
       "Файл cmilk.txt, строка 1: название продукта длиннее 255 символов", 0, 0},
      {"a value of 10 MB of leading zeros",
       ProductLine("a", {{kWaterColumn, std::string(kTenMegabytes, '0') + "1,5"}}), "", 1, 1.5f},
      {"a line of 10 MB without a tab", big,
       "Файл cmilk.txt, строка 1: ожидалось 30 столбцов, разделённых табуляцией, а найдено 1", 0,
       0},
      {"a value of 10 MB of nines", ProductLine("a", {{kWaterColumn, nines}}),
       "'" + nines.substr(0, 100) + "\u2026' is not a valid floating point value", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFiles({{0, c.line + "\r\n"}, {1, ProductLine("egg") + "\r\n"}});
    const std::string error = Load();
    EXPECT_TRUE(error == c.error) << error.substr(0, 200);
    EXPECT_EQ(catalogue_.ProductBase[0].Name.size(), c.nameSize);
    EXPECT_EQ(catalogue_.ProductBase[0].Water, c.water);
    EXPECT_EQ(catalogue_.Count, c.error.empty() ? 2u : 0u);
  }
}

TEST_F(CatalogueTest, HundredThousandBlankLines) {
  std::string blankLines;
  for (int i = 0; i < 100'000; ++i) blankLines += i % 2 ? "\r\n" : " \t\x01\n";
  WriteFiles({{0, blankLines},
              {1, blankLines + ProductLine("egg") + "\r\n" + blankLines + ProductLine("yolk") +
                      "\r\n" + blankLines},
              {2, blankLines + "not a product line"}});
  EXPECT_EQ(Load(),
            "Файл cmeat.txt, строка 100001: ожидалось 30 столбцов, разделённых табуляцией, а "
            "найдено 1");
  EXPECT_TRUE(catalogue_.Names[0].empty());
  EXPECT_EQ(catalogue_.Names[1], (std::vector<std::string>{"egg", "yolk"}));
}

// Every byte value inside a name, except those the file format gives a
// meaning: tab (a column), line feed (a line), carriage return (dropped) and
// byte 26 (the end of the file).
std::string EveryByteValue() {
  std::string bytes = "A";
  for (int byte = 0; byte < 256; ++byte) {
    if (byte != '\t' && byte != '\n' && byte != '\r' && byte != 26)
      bytes += static_cast<char>(byte);
  }
  return bytes + "Z";
}

TEST_F(CatalogueTest, BytesInNames) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    std::string bytes;
    std::string error;
    std::string loadedName;
  } cases[] = {
      {"every byte value", EveryByteValue(), "", Cp1251ToUtf8(EveryByteValue())},
      {"NUL bytes inside", "a\0\0b"s, "", "a\0\0b"s},
      {"a carriage return inside is dropped", "Mi\rlk", "", "Milk"},
      {"byte 26 ends the file inside the name", "Mi\x1Alk",
       "Файл cmilk.txt, строка 1: ожидалось 30 столбцов, разделённых табуляцией, а найдено 1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFiles({{0, ProductLine(c.bytes, {{kEnergyColumn, "7"}}) + "\r\n"}});
    EXPECT_EQ(Load(), c.error);
    EXPECT_EQ(catalogue_.ProductBase[0].Name, c.loadedName);
    if (!c.error.empty()) continue;

    // The row the window shows finds its product again.
    lists_[0].rows[0].amount = "100";
    EXPECT_EQ(Press(), "");
    ASSERT_EQ(report_.lines.size(), kReportLineCount);
    EXPECT_EQ(report_.lines[2].text, "Продукты: " + c.loadedName);
    EXPECT_EQ(report_.lines[4].text, "Общая калорийность:   7 ккал");
  }
}

// What may stand in a composition file's place besides a file. Loading stops
// there without hanging on a pipe or reading a device without end, and the
// groups before it are there to be pressed.
TEST_F(CatalogueTest, NotAFileInAFilesPlace) {
  const std::filesystem::path egg = directory_ / "cegg.txt";
  const std::filesystem::path elsewhere = directory_ / "elsewhere.txt";
  const struct {
    const char* name;
    // Makes `place` a link to `target`, or something else in its place.
    void (*make)(const std::filesystem::path& place, const std::filesystem::path& target);
    std::string error;
  } cases[] = {
      {"a named pipe",
       [](const auto& place, const auto&) { ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0); },
       "Не удалось прочитать файл cegg.txt: это не обычный файл"},
      {"a link to an endless device",
       [](const auto& place, const auto&) { std::filesystem::create_symlink("/dev/zero", place); },
       "Не удалось прочитать файл cegg.txt: это не обычный файл"},
      {"a link to nowhere",
       [](const auto& place, const auto& target) {
         std::filesystem::create_symlink(target, place);
       },
       "File not found"},
      {"a link to a file",
       [](const auto& place, const auto& target) {
         std::ofstream(target) << ProductLine("egg") << "\r\n";
         std::filesystem::create_symlink(target, place);
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFiles({{0, ProductLine("milk", {{kEnergyColumn, "60"}}) + "\r\n"}});
    std::filesystem::remove(egg);
    std::filesystem::remove(elsewhere);
    c.make(egg, elsewhere);
    EXPECT_EQ(Load(), c.error);
    EXPECT_EQ(catalogue_.Count, c.error.empty() ? 2u : 1u);

    lists_[0].rows[0].amount = "200";
    EXPECT_EQ(Press(), "");
    ASSERT_EQ(report_.lines.size(), kReportLineCount);
    EXPECT_EQ(report_.lines[4].text, "Общая калорийность:   120 ккал");
  }
}

}  // namespace
}  // namespace vitogram::robustness
