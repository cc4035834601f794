/*
 * Runs LoadCatalogue on small composition files written to a temporary directory and checks the
 * slots, the rows and the count it leaves, after failures as well as successes. A test builds
 * lines with ProductLine, often replaces one column's text, writes the files with WriteFiles and
 * calls Load with the message it expects. Since column k holds k,5, a value that lands in the
 * wrong field shows. The fixture keeps one catalogue for the whole test, so a test that loads
 * repeatedly also relies on each load clearing what the last one left.
 */
#include "catalogue/loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "number/decimal.h"
#include "testing/composition_files.h"
#include "testing/rights_of_nobody.h"
#include "testing/temporary_directory.h"

namespace vitogram {
namespace {

namespace fs = std::filesystem;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A composition line whose value column k (2..29) holds k,5.
std::string ProductLine(const std::string& name) {
  std::map<std::size_t, std::string> values;
  for (std::size_t column = kFirstValueColumn; column < kColumnCount; ++column)
    values[column] = std::to_string(column) + ",5";
  return test::ProductLine(name, values);
}

// The same with "x" in its first value column, which is no number.
std::string LineWithBadNumber(const std::string& name) {
  std::string line = ProductLine(name);
  // The tab in the search text ties the match to the start of a column, so 12,5 or digits in a
  // name are not hit. The 4 replaced characters are that tab and "2,5"; the tab is put back to
  // keep 30 columns.
  line.replace(line.find("\t2,5"), 4, "\tx");
  return line;
}

std::string FileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

class LoaderTest : public ::testing::Test {
 protected:
  // Groups not given get an empty file.
  void WriteFiles(const std::map<std::size_t, std::string>& contents) {
    test::WriteCompositionFiles(directory_, contents);
  }

  // Loads, expecting the failure message `error` (none when empty).
  void Load(const std::string& error = "", char separator = ',') {
    // Wrapped in a lambda because ThrowsMessage calls what it is given and inspects the exception.
    // It accepts types derived from runtime_error too, and StrEq compares the whole text, so a
    // message with anything added fails.
    const auto load = [&] { LoadCatalogue(directory_, separator, catalogue_); };
    if (error.empty()) {
      EXPECT_NO_THROW(load());
    } else {
      EXPECT_THAT(load, ThrowsMessage<std::runtime_error>(StrEq(error)));
    }
    // Checked after failed loads too, since the tests go on to index slots beyond Count. A fatal
    // failure here leaves only this helper, not the test that called it.
    ASSERT_EQ(catalogue_.ProductBase.size(), kProductBaseSize);
  }

  // Rows over all the lists, to hold against Count: a product must get both its row and its place
  // in the count, or neither.
  std::size_t RowCount() const {
    std::size_t rows = 0;
    for (const auto& names : catalogue_.Names) rows += names.size();
    return rows;
  }

  // Declared before directory_, which is initialised from its path; members are built in the order
  // of declaration.
  const test::TemporaryDirectory scratch_{"loader"};
  const fs::path directory_ = scratch_.path();
  Catalogue catalogue_;
};

TEST_F(LoaderTest, FillsSlotsGroupByGroupAndEachListFromItsOwnFile) {
  std::map<std::size_t, std::string> files;
  for (std::size_t group = 0; group < kGroupCount; ++group)
    files[group] = FileOf({ProductLine(std::string(ProductFiles[group].file) + " 1"),
                           ProductLine(std::string(ProductFiles[group].file) + " 2")});
  files[5] = "\r\n \r\n";  // cnut.txt: blank lines only, no products
  WriteFiles(files);
  Load();

  // Eleven files with two products each; the blank one adds none.
  EXPECT_EQ(catalogue_.Count, 22u);
  std::size_t slot = 0;
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    SCOPED_TRACE(ProductFiles[group].file);
    if (group == 5) {
      EXPECT_TRUE(catalogue_.Names[group].empty());
      // slot does not move for the empty group, so the next group must follow without a gap: group
      // 4 ends at slot 9 and group 6 starts at slot 10.
      continue;
    }
    const std::string prefix(ProductFiles[group].file);
    EXPECT_EQ(catalogue_.Names[group], (std::vector<std::string>{prefix + " 1", prefix + " 2"}));
    EXPECT_EQ(catalogue_.ProductBase[slot++].Name, prefix + " 1");
    EXPECT_EQ(catalogue_.ProductBase[slot++].Name, prefix + " 2");
  }
  for (; slot < kProductBaseSize; ++slot) EXPECT_EQ(catalogue_.ProductBase[slot], ProductBaseRec{});
}

TEST_F(LoaderTest, StoresEachColumnInItsField) {
  WriteFiles({{0, FileOf({ProductLine("\xCC\xEE\xEB\xEE\xEA\xEE 3,2%")})}});  // Молоко
  Load();
  const ProductBaseRec& milk = catalogue_.ProductBase[0];
  EXPECT_EQ(milk.Name, "Молоко 3,2%");
  for (const NutrientColumn& nutrient : kNutrientColumns)
    EXPECT_EQ(milk.*nutrient.field,
              Decimal4ToFloat(ParseDecimal(std::to_string(nutrient.column) + ",5", ',')));
  // The loop gets its expected values through the decimal conversion itself. These two literals,
  // exact in binary, pin the first and last columns independently of it.
  EXPECT_EQ(milk.Water, 2.5f);
  EXPECT_EQ(milk.Energy, 29.5f);
}

TEST_F(LoaderTest, DecodesNamesAndKeepsInnerSpaces) {
  // "Сыр  твёрдый" in Windows-1251, with blanks around the name and columns.
  std::string line = ProductLine("\xD1\xFB\xF0  \xF2\xE2\xB8\xF0\xE4\xFB\xE9 ");
  // Blanks inside a column make ReadPlainLine give up, so this line is read through
  // SplitCarefully, where each column is trimmed.
  line.replace(line.find("\t2,5"), 4, "\t 2,5 ");
  WriteFiles({{2, " \t" + line + " \t\n"}});
  Load();
  EXPECT_EQ(catalogue_.ProductBase[0].Name, "Сыр  твёрдый");
  EXPECT_EQ(catalogue_.ProductBase[0].Water, 2.5f);
}

TEST_F(LoaderTest, RoundsValuesToFourDecimals) {
  std::string line = ProductLine("a");
  // In units of 0,0001 the first text is 0.4 and rounds down to 0, the second is 0.6 and rounds up
  // to 1. Five decimals are too many for the plain reading, so the careful one does the rounding.
  line.replace(line.find("\t2,5"), 4, "\t0,00004");
  line.replace(line.find("\t3,5"), 4, "\t0,00006");
  WriteFiles({{0, line}});
  Load();
  EXPECT_EQ(catalogue_.ProductBase[0].Water, 0.0f);
  EXPECT_EQ(catalogue_.ProductBase[0].Protein, 0.0001f);
}

// Plain digit columns take a quicker reading than the others; both must store
// what reading the column text as a number gives.
TEST_F(LoaderTest, StoresWhatReadingTheColumnTextGives) {
  // The texts lie on both sides of what ReadPlainLine takes: 1,2345 has its four decimals at the
  // most, 1,23456 one too many, and signs, blanks and exponents are refused. 0,00005 and 0,00015
  // fall exactly between two four-decimal values, which tests ties. 16777217 is 2^24 + 1, the
  // first whole number a float cannot hold.
  const std::vector<std::string> texts = {"0",
                                          "7",
                                          "12345678901234",
                                          "123456789012345",
                                          "99999999999999,9999",
                                          "1,2345",
                                          "1,23456",
                                          "0,00005",
                                          "0,00015",
                                          "5,",
                                          ",5",
                                          "-0",
                                          "+1",
                                          "-2,5",
                                          " 1",
                                          "1 ",
                                          "1e2",
                                          "1,5E-1",
                                          "000000000000000000000001",
                                          "0,10000",
                                          "3,4028235",
                                          "16777217",
                                          "0,0001"};
  for (const std::string& text : texts) {
    // The first value column is ended by a tab with more values behind it, the last by the
    // trailing blanks added below, so both ways a number can end are covered.
    for (const NutrientColumn& nutrient : {kNutrientColumns.front(), kNutrientColumns.back()}) {
      std::string line = ProductLine("a");
      const std::string column = "\t" + std::to_string(nutrient.column) + ",5";
      line.replace(line.find(column), column.size(), "\t" + text);
      WriteFiles({{0, line + "\t \r\n"}});
      Load();
      EXPECT_EQ(catalogue_.ProductBase[0].*nutrient.field, Decimal4ToFloat(ParseDecimal(text, ',')))
          << "'" << text << "' in column " << nutrient.column;
      // Protein is the column right after Water: it comes out wrong if reading the text before it
      // stopped at the wrong place.
      EXPECT_EQ(catalogue_.ProductBase[0].Protein, 3.5f) << text;
    }
  }
}

TEST_F(LoaderTest, MissingFileStopsAtItsGroup) {
  std::map<std::size_t, std::string> files;
  // The groups after the missing file have a product as well, so their empty lists show that
  // loading stopped there and did not merely skip a file.
  for (std::size_t group = 0; group < kGroupCount; ++group) files[group] = ProductLine("p");
  WriteFiles(files);
  fs::remove(directory_ / "cfish.txt");
  Load("File not found");
  EXPECT_EQ(catalogue_.Count, 3u);
  for (std::size_t group = 0; group < kGroupCount; ++group)
    EXPECT_EQ(catalogue_.Names[group].size(), group < 3 ? 1u : 0u) << group;
  EXPECT_EQ(catalogue_.ProductBase[3], ProductBaseRec{});
}

TEST_F(LoaderTest, BadNumberKeepsTheLinesBeforeIt) {
  std::vector<std::string> meat;
  for (int i = 1; i <= 6; ++i) meat.push_back(ProductLine("meat " + std::to_string(i)));
  // The outer blanks are trimmed and the inner one stays, so the message quotes '1 000'.
  meat[4].replace(meat[4].find("\t5,5"), 4, "\t 1 000 ");  // column 5, `Spare1`
  WriteFiles({{0, FileOf({ProductLine("milk")})}, {2, FileOf(meat)}, {4, ProductLine("grain")}});
  Load("'1 000' is not a valid floating point value");

  EXPECT_EQ(catalogue_.Names[2].size(), 4u);
  EXPECT_TRUE(catalogue_.Names[4].empty());
  // One milk and four meat products take slots 0 to 4. The failing line is written into slot 5,
  // but the exception comes before its row is added and the counter moves.
  EXPECT_EQ(catalogue_.Count, 5u);
  // The failing line's slot keeps its name and the values before the bad column.
  const ProductBaseRec& failed = catalogue_.ProductBase[5];
  EXPECT_EQ(failed.Name, "meat 5");
  EXPECT_EQ(failed.Water, 2.5f);
  EXPECT_EQ(failed.Fat, 4.5f);
  // Still the default: values are stored in column order, so the bad column and those after it are
  // never reached.
  EXPECT_EQ(failed.Spare1, 0.0f);
  EXPECT_EQ(failed.Energy, 0.0f);
  EXPECT_EQ(catalogue_.ProductBase[6], ProductBaseRec{});
}

TEST_F(LoaderTest, ConversionErrorNamesTheDecodedColumnText) {
  std::string line = ProductLine("a");
  line.replace(line.find("\t7,5"), 4, "\t\xEF\xFF\xF2\xFC");  // "пять"
  WriteFiles({{0, line}});
  Load("'пять' is not a valid floating point value");
}

TEST_F(LoaderTest, FullStopSeparatorRejectsCommas) {
  WriteFiles({{0, ProductLine("a")}});
  Load("'2,5' is not a valid floating point value", '.');
}

TEST_F(LoaderTest, EmptyValueColumnFails) {
  std::string line = ProductLine("a");
  // The tabs on both sides remain, so the line still has 30 columns and fails as a number, not for
  // its column count.
  line.replace(line.find("\t9,5"), 4, "\t");
  WriteFiles({{0, line}});
  Load("'' is not a valid floating point value");
}

TEST_F(LoaderTest, MalformedLineNamesFileAndLine) {
  WriteFiles({{1, "\r\n" + ProductLine("egg") + "\r\n\r\nбез столбцов\r\n"}});
  Load("Файл cegg.txt, строка 4: ожидалось 30 столбцов, разделённых табуляцией, а найдено 1");
  EXPECT_EQ(catalogue_.Count, 1u);
  EXPECT_EQ(catalogue_.ProductBase[1], ProductBaseRec{});
}

TEST_F(LoaderTest, SameNameTwiceGivesTwoSlotsAndTwoRows) {
  const std::string kefir = ProductLine("\xCA\xE5\xF4\xE8\xF0");  // Кефир
  // Equal names are not merged, neither within a file nor between groups 0 and 10.
  WriteFiles({{0, FileOf({kefir, kefir})}, {10, kefir}});
  Load();
  EXPECT_EQ(catalogue_.Count, 3u);
  EXPECT_EQ(catalogue_.Names[0], (std::vector<std::string>{"Кефир", "Кефир"}));
  EXPECT_EQ(catalogue_.Names[10], (std::vector<std::string>{"Кефир"}));
  EXPECT_EQ(catalogue_.ProductBase[2].Name, "Кефир");
}

std::string ManyProducts(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes += ProductLine("p" + std::to_string(i)) + "\r\n";
  return bytes;
}

TEST_F(LoaderTest, ExactlyTwoThousandProductsFillEverySlot) {
  // The limit is tested only when a further line has been read, so a catalogue that is exactly
  // full loads without an error. Names start again at p0 in each file, which makes the last one
  // p999.
  WriteFiles({{0, ManyProducts(1000)}, {11, ManyProducts(1000)}});
  Load();
  EXPECT_EQ(catalogue_.Count, kProductBaseSize);
  EXPECT_EQ(catalogue_.ProductBase.back().Name, "p999");
}

TEST_F(LoaderTest, TheTwoThousandFirstProductStopsLoading) {
  // A line beyond the 2000th is checked for its columns, not its numbers.
  const std::string badNumber = LineWithBadNumber("p");
  const struct {
    const char* name;
    std::string line;
    std::string error;
  } cases[] = {
      {"a good line", ProductLine("p"),
       "Файл cketchup.txt, строка 1001: в каталоге нет места, он вмещает не более 2000 продуктов"},
      {"a bad number", badNumber,
       "Файл cketchup.txt, строка 1001: в каталоге нет места, он вмещает не более 2000 продуктов"},
      {"two columns", "p\t1",
       "Файл cketchup.txt, строка 1001: ожидалось 30 столбцов, разделённых табуляцией, а найдено "
       "2"},
  };
  // The order of checks decides the message: the column count, the name's length, the room left,
  // and last the numbers. So the bad number reports a full catalogue, while the line of two
  // columns reports its columns.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFiles({{0, ManyProducts(1000)}, {11, ManyProducts(1000) + c.line}});
    Load(c.error);
    EXPECT_EQ(catalogue_.Count, kProductBaseSize);
    EXPECT_EQ(RowCount(), kProductBaseSize);
    EXPECT_EQ(catalogue_.ProductBase.back().Name, "p999");
  }
}

TEST_F(LoaderTest, NameOfMoreThan255CharactersStopsLoading) {
  // The limit applies to the bytes of the file, one per character, before decoding. These 255 load
  // although they become 510 bytes of UTF-8.
  const std::string longest(255, '\xDF');  // Я, two bytes once decoded
  const std::string badNumber = LineWithBadNumber(longest + "\xDF");
  const struct {
    const char* name;
    std::string line;
    std::string error;
  } cases[] = {
      {"255 characters load", ProductLine(" " + longest + " "), ""},
      {"256 characters", ProductLine(longest + "a"),
       "Файл cegg.txt, строка 2: название продукта длиннее 255 символов"},
      {"the name before the numbers", badNumber,
       "Файл cegg.txt, строка 2: название продукта длиннее 255 символов"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFiles(
        {{0, ProductLine("milk")}, {1, FileOf({ProductLine("egg"), c.line, ProductLine("yolk")})}});
    Load(c.error);
    if (c.error.empty()) {
      // Twice 255: the name was stored whole, and the blanks around it were trimmed before the
      // length was checked.
      EXPECT_EQ(catalogue_.Names[1][1].size(), 2 * longest.size());
      EXPECT_EQ(catalogue_.Count, 4u);
      continue;
    }
    // The products before it stay; its slot stays empty, and no row.
    EXPECT_EQ(catalogue_.Names[1], std::vector<std::string>{"egg"});
    EXPECT_EQ(catalogue_.Count, 2u);
    EXPECT_EQ(catalogue_.ProductBase[2], ProductBaseRec{});
  }
}

TEST_F(LoaderTest, DirectoryInPlaceOfAFile) {
  WriteFiles({{0, ProductLine("milk")}});
  fs::remove(directory_ / "cegg.txt");
  fs::create_directory(directory_ / "cegg.txt");
  Load("Не удалось прочитать файл cegg.txt: на его месте каталог");
  EXPECT_EQ(catalogue_.Count, 1u);
}

TEST_F(LoaderTest, UnreadableFile) {
  // The last file is the unreadable one, so the product loaded from the first
  // shows that the directory and the other files were within reach.
  WriteFiles({{0, ProductLine("a")}});
  // Lets other users list and enter the directory; without that the very first file would be out
  // of reach and Count would stay 0.
  fs::permissions(directory_, fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::add);
  fs::permissions(directory_ / ProductFiles[kGroupCount - 1].file, fs::perms::none);
  // Taken only once the modes are set, as changing them needs the owner's or a privileged user's
  // rights. Those rights must then be given up, because a privileged user can read a file whatever
  // its mode.
  const test::RightsOfNobody nobody;
  ASSERT_EQ(nobody.error(), "") << "cannot take the rights of nobody";
  Load("File access denied");
  EXPECT_EQ(catalogue_.Count, 1u);
}

TEST_F(LoaderTest, ReloadingStartsFromEmptySlots) {
  WriteFiles({{0, FileOf({ProductLine("a"), ProductLine("b")})}});
  Load();
  // One product fewer than before, so slot 1 is empty only if the second load cleared what the
  // first put there.
  WriteFiles({{0, ProductLine("c")}});
  Load();
  EXPECT_EQ(catalogue_.Count, 1u);
  EXPECT_EQ(catalogue_.ProductBase[1], ProductBaseRec{});
}

}  // namespace
}  // namespace vitogram
