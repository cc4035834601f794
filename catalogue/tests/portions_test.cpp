/*
 * Tests how a portion file becomes lists of measures per food, and how such measures are then
 * offered and printed. The fixture writes the file into a scratch directory and loads it back, so
 * that a test compares the text on disk with the measures or the problem that come out. A bad file
 * is told by the Problem text beside an empty set of portions, not by an exception. Weights are
 * whole ten-thousandths of a gram: 12,5 g is 125000.
 */
#include "catalogue/portions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "testing/rights_of_nobody.h"
#include "testing/temporary_directory.h"

namespace vitogram {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// `utf8` in Windows-1251, as a portion file holds it: ASCII and the Russian
// letters, all that these tests write.
std::string Cp1251(std::string_view utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
      continue;
    }
    // Joins a two-byte UTF-8 sequence, the only kind besides ASCII that is decoded here, and steps
    // over its second byte. Я is D0 AF: 0x10 << 6 | 0x2F gives 0x42F, which becomes 0xC0 + 0x1F =
    // 0xDF below.
    const unsigned code = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
    // А to я run without a gap in both encodings, so one offset serves them; Ё and ё lie outside
    // that run and need their own bytes.
    if (code >= 0x410 && code <= 0x44F) {
      bytes += static_cast<char>(0xC0 + (code - 0x410));
    } else if (code == 0x401 || code == 0x451) {
      bytes += static_cast<char>(code == 0x401 ? 0xA8 : 0xB8);
    } else {
      // Fails the test but goes on, leaving the character out of the result.
      ADD_FAILURE() << "no Windows-1251 byte for U+" << std::hex << code;
    }
  }
  return bytes;
}

class PortionFileTest : public ::testing::Test {
 protected:
  // Writes the portion file: `text` in Windows-1251.
  void Write(std::string_view text) const {
    // Binary mode keeps CR LF and LF as the test wrote them. The temporary stream closes at the
    // end of the statement, so the file is complete before a Load, and a second Write replaces the
    // first.
    std::ofstream(directory_ / kPortionFile, std::ios::binary) << Cp1251(text);
  }

  PortionFile Load(char separator = ',') const { return LoadPortions(directory_, separator); }

  const test::TemporaryDirectory scratch_{"portions"};
  // Initialised from scratch_, so it has to stay declared after it.
  const fs::path directory_ = scratch_.path();
};

TEST_F(PortionFileTest, ReadsEachFoodsMeasuresInFileOrder) {
  // CR LF and LF, a blank line, blanks around columns, a last line without
  // its end, and the egg's lines apart.
  Write(
      "Яйцо куриное\t1 шт., крупное\t50\r\n"
      "\r\n"
      "Хлеб белый\t1 ломтик\t 29 \n"
      "  Яйцо куриное \t 1 стакан (240 мл) \t243\r\n"
      "Хлеб белый\t1 ломтик, тонкий\t12,5");
  const PortionFile file = Load();
  EXPECT_EQ(file.Problem, "");
  EXPECT_EQ(file.Portions.FoodCount(), 2u);
  // The egg's two lines have the bread's between them, yet they come out as one list.
  EXPECT_THAT(file.Portions.Of("Яйцо куриное"), ElementsAre(Portion{"1 шт., крупное", 500000},
                                                            Portion{"1 стакан (240 мл)", 2430000}));
  EXPECT_THAT(file.Portions.Of("Хлеб белый"),
              ElementsAre(Portion{"1 ломтик", 290000}, Portion{"1 ломтик, тонкий", 125000}));
  // Names are matched exactly, as the catalogue's are.
  EXPECT_THAT(file.Portions.Of("Молоко"), IsEmpty());
  // The beginning of a name is no match, and in the next check neither is a different case.
  EXPECT_THAT(file.Portions.Of("Хлеб"), IsEmpty());
  EXPECT_THAT(file.Portions.Of("хлеб белый"), IsEmpty());
}

TEST_F(PortionFileTest, ReadsGramsWithTheSeparatorGiven) {
  // The same weight with a full stop is refused under the default comma, as a case of the damaged
  // lines shows.
  Write("Мёд\t1 ст. л.\t21.5\n");
  const PortionFile file = Load('.');
  EXPECT_EQ(file.Problem, "");
  EXPECT_THAT(file.Portions.Of("Мёд"), ElementsAre(Portion{"1 ст. л.", 215000}));
}

TEST_F(PortionFileTest, AnEmptyFileHasNoMeasuresAndNoProblem) {
  // Creates a file of no bytes, which differs from a missing file: that one is a problem.
  Write("");
  const PortionFile file = Load();
  EXPECT_EQ(file.Problem, "");
  EXPECT_EQ(file.Portions.FoodCount(), 0u);
}

TEST_F(PortionFileTest, ADamagedLineLeavesNoMeasuresAndIsNamed) {
  // One character over the 255 allowed; the grams below are one over the 100 that a message quotes
  // before it cuts them with an ellipsis.
  const std::string longName(256, 'x');
  const std::string longGrams(101, '7');
  // `problem` is what follows the file name and line number, which the loop puts in front.
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      {"Мёд\t1 ст. л.\n", "ожидалось 3 столбца, разделённых табуляцией, а найдено 2"},
      {"Мёд\t1 ст. л.\t21\t\n", "ожидалось 3 столбца, разделённых табуляцией, а найдено 4"},
      {"Мёд\t1 ст. л.\t21\tмного\n", "ожидалось 3 столбца, разделённых табуляцией, а найдено 4"},
      // Blanks before a line, tabs among them, are skipped as in a
      // composition file: a line without its name is short of a column.
      {" \t1 ст. л.\t21\n", "ожидалось 3 столбца, разделённых табуляцией, а найдено 2"},
      {"Мёд\t\t21\n", "нет названия меры"},
      {longName + "\t1 ст. л.\t21\n", "название продукта длиннее 255 символов"},
      {"Мёд\t" + longName + "\t21\n", "название меры длиннее 255 символов"},
      {"Мёд\t1 ст. л.\t\n", "вес «» — не число"},
      {"Мёд\t1 ст. л.\tмного\n", "вес «много» — не число"},
      {"Мёд\t1 ст. л.\t21.5\n", "вес «21.5» — не число"},  // the other separator
      {"Мёд\t1 ст. л.\t" + longGrams + "\n", "вес «" + longGrams.substr(0, 100) + "…» — не число"},
      {"Мёд\t1 ст. л.\t0\n", "вес меры должен быть больше 0 и не больше 100000 г, а указано 0"},
      {"Мёд\t1 ст. л.\t-21\n", "вес меры должен быть больше 0 и не больше 100000 г, а указано -21"},
      {"Мёд\t1 ст. л.\t100000,0001\n",
       "вес меры должен быть больше 0 и не больше 100000 г, а указано 100000,0001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A good line before the bad one, so that the line's number counts and
    // nothing read before the damage stays.
    Write("Мёд\t1 ч. л.\t7\r\n\r\n" + c.text + "Мёд\t1 стакан (240 мл)\t339\n");
    const PortionFile file = Load();
    EXPECT_EQ(file.Problem, "Файл portions.txt, строка 3: " + c.problem);
    EXPECT_EQ(file.Portions.FoodCount(), 0u);
  }
}

TEST_F(PortionFileTest, TheHeaviestMeasureIsAHundredKilograms) {
  // The limit itself is allowed: 100000 g is 1000000000 ten-thousandths, while 100000,0001 g is
  // refused above.
  Write("Арбуз\t1 шт.\t100000\n");
  EXPECT_THAT(Load().Portions.Of("Арбуз"), ElementsAre(Portion{"1 шт.", kMaxPortionGrams}));
}

TEST_F(PortionFileTest, AFileThatCannotBeReadIsNamed) {
  // Nothing has been written yet: the directory is there, the file is not.
  EXPECT_EQ(Load().Problem, "Файл portions.txt не найден");

  fs::create_directory(directory_ / kPortionFile);
  EXPECT_EQ(Load().Problem, "Не удалось прочитать файл portions.txt: на его месте каталог");
  // Clears the name, so that Write can create a regular file there.
  fs::remove(directory_ / kPortionFile);

  Write("Мёд\t1 ст. л.\t21\n");
  // Lets other users into the directory, so that the refusal comes from the mode of the file
  // itself. Both modes are set while the test still has its own rights.
  fs::permissions(directory_, fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::add);
  fs::permissions(directory_ / kPortionFile, fs::perms::none);
  // Root reads a file whatever its mode, so the load has to run with lesser rights to be refused.
  const test::RightsOfNobody nobody;
  ASSERT_EQ(nobody.error(), "") << "cannot take the rights of nobody";
  const PortionFile file = Load();
  EXPECT_EQ(file.Problem, "Нет доступа к файлу portions.txt");
  EXPECT_EQ(file.Portions.FoodCount(), 0u);
}

TEST_F(PortionFileTest, TheLoaderReadsTheFileWhenFirstAskedAndOnce) {
  // Made before the file exists: a loader that read at once would report it as not found.
  const PortionLoader loader(directory_, ',');
  Write("Мёд\t1 ст. л.\t21\n");
  const PortionFile& file = loader.File();
  EXPECT_THAT(file.Portions.Of("Мёд"), ElementsAre(Portion{"1 ст. л.", 210000}));
  // With the file gone, a second read would end in a problem instead of the measures kept.
  fs::remove(directory_ / kPortionFile);
  EXPECT_EQ(&loader.File(), &file);
  EXPECT_EQ(loader.File().Problem, "");
}

TEST(PortionChoices, AFoodsMeasuresOrAHundredGramsAndTheGramsLastTyped) {
  const Portion piece{"1 шт., крупное", 500000};
  const Portion cup{"1 стакан (240 мл)", 2430000};
  const std::vector<Portion> measures{piece, cup};
  // An empty name marks a plain weight, here 100 g.
  const Portion hundred{"", 1000000};
  // The `measures` spans only point into the vector above, which must outlive the table. A typed
  // weight is offered after the hundred grams if it is above 0, at most kMaxPortionGrams and not
  // 100 g itself; 1505000, or 150.5 g, is added.
  const struct {
    const char* name;
    std::span<const Portion> measures;
    std::optional<Decimal4> lastTyped;
    std::vector<Portion> expected;
  } cases[] = {
      {"the measures, whatever was typed", measures, 1500000, {piece, cup}},
      {"nothing typed", {}, std::nullopt, {hundred}},
      {"typed", {}, 1505000, {hundred, {"", 1505000}}},
      {"a hundred grams typed, offered once", {}, 1000000, {hundred}},
      {"nothing to weigh", {}, 0, {hundred}},
      {"less than nothing", {}, -10000, {hundred}},
      {"no portion", {}, kMaxPortionGrams + 1, {hundred}},
      {"the heaviest portion", {}, kMaxPortionGrams, {hundred, {"", kMaxPortionGrams}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PortionChoices(c.measures, c.lastTyped), c.expected);
  }
}

TEST(PortionText, TheMeasureAndItsGramsOrTheGramsAlone) {
  EXPECT_EQ(PortionText({"1 шт., крупное", 500000}, ','), "1 шт., крупное — 50 г");
  // Zeros at the end of the fraction are dropped: 1225000 is 122,5 and 500000 above is 50, without
  // a separator.
  EXPECT_EQ(PortionText({"1/2 стакана (120 мл)", 1225000}, ','), "1/2 стакана (120 мл) — 122,5 г");
  EXPECT_EQ(PortionText({"1/2 стакана (120 мл)", 1225000}, '.'), "1/2 стакана (120 мл) — 122.5 г");
  EXPECT_EQ(PortionText({"", 1000000}, ','), "100 г");
  EXPECT_EQ(PortionText({"", 1505000}, ','), "150,5 г");
}

}  // namespace
}  // namespace vitogram
