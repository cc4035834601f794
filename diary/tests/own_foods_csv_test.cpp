// Own foods written as CSV and read back: the same foods bit for bit, and
// every line that cannot be taken named, with nothing taken.

#include "diary/own_foods_csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "diary/diary.h"
#include "testing/diary_records.h"

namespace vitogram::test {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Sample foods are turned into CSV text by OwnFoodsCsv or into a file by ExportOwnFoods, read back
// by ReadOwnFoodsCsv or ImportOwnFoods, and compared as whole foods. The group names serve both
// directions: a food holds an index, the file holds the name found there, so 6 is written as
// «Овощи, грибы» and must be looked up again on reading. Reading also needs the catalogue, because
// a name already in it is refused; the tests pass an empty one unless the clash is the point. The
// last test goes through two diaries and a real file.
const GroupNames kGroups = {
    "Молочные продукты", "Яйцепродукты",         "Мясо",         "Рыба",
    "Зернопродукты",     "Бобовые, орехи",       "Овощи, грибы", "Фрукты, ягоды",
    "Масла и жиры",      "Кондитерские изделия", "Напитки",      "Пищевые добавки, соусы"};

// The foods of an empty catalogue: nothing clashes, there is room.
struct EmptyCatalogue {
  // Must stay above `own`: members are initialised in the order they are declared, and `own` is
  // constructed from this object.
  Catalogue catalogue;
  OwnFoodCatalogue own{catalogue};
};

// Three foods that strain different parts of the format: a food with portions, a dish with
// ingredients, and one with little more than a name. Ids stay at their default, as the CSV has no
// column for them, so the list can be compared directly with what reading returns.
std::vector<OwnFood> Foods() {
  OwnFood label;
  // Starts with a formula's sign and holds both the field separator and the quote character, so
  // the name survives only if it is guarded, quoted and then undone exactly.
  label.product.Name = "=HYPERLINK(\"x\";\"y\")";
  label.group = 10;
  // Fixed-point numbers carry four decimal places: 45'0001 is 45.0001. A writer that kept fewer
  // digits would return a different float.
  label.product.Energy = Decimal4ToFloat(45'0001);
  // 0.1 has no exact binary form, so the text has to carry enough digits to lead back to this very
  // float.
  label.product.Protein = 0.1f;
  label.product.AscorbicAcid = Decimal4ToFloat(1234'5678);
  // The second name begins with an apostrophe, the same character the writer puts before a leading
  // «=». Reading may drop only the one that was added, never one that belongs to the name. The
  // grams are 180 and 12.5.
  label.portions = {{"1 упаковка", 180 * kDecimal4Scale}, {"'пачка", 12'5000}};
  OwnFood dish;
  dish.kind = OwnFoodKind::kDish;
  dish.product.Name = "'Борщ; «как у бабушки»";
  dish.group = 6;
  // 2499.9999 g is one smallest step below 2500, so rounding anywhere on the way shows.
  dish.cookedGrams = 2499'9999;
  const ProductBaseRec beet = Product("Свёкла", 40);
  const ProductBaseRec beef = Product("Говядина", 187);
  // The parts hold pointers, so `beet` and `beef` have to be named locals that live until
  // DishValues has run.
  const std::vector<DishPart> parts = {{&beet, 300'0000}, {&beef, 35'2500}};
  dish.product = DishValues(parts, dish.cookedGrams);
  // Set again because the assignment above replaced the whole product record, and with it the name
  // given earlier.
  dish.product.Name = "'Борщ; «как у бабушки»";
  // A leading minus can also start a formula in a spreadsheet, here in an ingredient's name
  // instead of a food's.
  dish.ingredients = {{"Свёкла", 6, 300'0000}, {"-Говядина", 2, 35'2500}};
  OwnFood plain;
  // Nothing beyond name and group is filled in. The last test appends a second «Вода» and counts
  // on this one being in the file.
  plain.product.Name = "Вода";
  plain.group = 10;
  return {label, dish, plain};
}

TEST(OwnFoodsCsvTest, WrittenAndReadBackTheSameBitForBit) {
  const EmptyCatalogue empty;
  const std::vector<OwnFood> foods = Foods();
  EXPECT_EQ(ReadOwnFoodsCsv(OwnFoodsCsv(foods, kGroups), kGroups, empty.own), foods);
}

TEST(OwnFoodsCsvTest, TheFileASpreadsheetReads) {
  OwnFood soup;
  soup.kind = OwnFoodKind::kDish;
  soup.product.Name = "=Суп";
  soup.product.Energy = Decimal4ToFloat(31'2500);
  soup.product.Protein = 0.1f;
  soup.group = 6;
  soup.cookedGrams = 600 * kDecimal4Scale;
  soup.ingredients = {{"Капуста", 6, 1020 * kDecimal4Scale}};
  soup.portions = {{"1 тарелка", 250 * kDecimal4Scale}};
  // A pointer and a count give a view of the single food without building a vector.
  const std::string text = OwnFoodsCsv({&soup, 1}, kGroups);
  // After the grams come 25 nutrient cells. Left empty, they show as the 24 separators between
  // them; ingredient and portion rows have no nutrient values of their own.
  const std::string empty24 = std::string(24, ';');
  // The whole text is compared, so the byte order mark, the column order, the decimal comma and
  // the CRLF line ends are all fixed here. A cell with a comma is quoted even though the separator
  // is a semicolon, and «=Суп» gets its apostrophe. A portion leaves the group cell empty.
  EXPECT_EQ(
      text,
      "\xEF\xBB\xBF"
      "Вид;Название;Группа;\"Выход, г\";\"Общая калорийность, ккал\";\"Всего воды, "
      "грамм\";\"Всего белка, грамм\";\"Всего жира, грамм\";\"Всего ПНЖК, грамм\";\"Всего "
      "холестерина, мг\";\"Всего крахмала, грамм\";\"Всего усвояемых углеводов, "
      "грамм\";\"Всего пищевые волокон, грамм\";\"Всего органических кислот, "
      "грамм\";\"Всего натрия, мг\";\"Всего кальция, мг\";\"Всего калия, мг\";\"Всего "
      "марганца, мг\";\"Всего макроэлементов, мг\";\"Всего железа, мг\";\"Всего ретинола, "
      "мкг\";\"Всего B-каротина, мкг\";\"Всего ретинолового эквивалента, мкг\";\"Всего "
      "токоферолэквивалента, мг\";\"Всего тиамина, мг\";\"Всего рибофлавина, мг\";\"Всего "
      "ниацина, мг\";\"Всего ниацинового эквивалента, мг\";\"Всего аскорбиновой кислоты, "
      "мг\"\r\n"
      "блюдо;'=Суп;\"Овощи, грибы\";600;\"31,25\";0;\"0,1\";0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;"
      "0;0;0;0;0\r\n"
      "ингредиент;Капуста;\"Овощи, грибы\";1020;" +
          empty24 + "\r\nпорция;1 тарелка;;250;" + empty24 + "\r\n");
}

TEST(OwnFoodsCsvTest, ALineThatCannotBeTakenIsNamedAndNothingIsTaken) {
  Catalogue catalogue;
  // Written with a capital here and as «молоко» in the case below, so the clash must be found
  // regardless of letter case.
  catalogue.ProductBase[0].Name = "Молоко";
  catalogue.Names[0] = {"Молоко"};
  catalogue.Count = 1;
  const OwnFoodCatalogue own(catalogue);
  const std::string header = OwnFoodsCsv({}, kGroups);
  // Rows end at the energy cell, leaving out the 24 cells after it. Such short rows are accepted,
  // as the final check shows, so a refusal comes from the cell a case spoils.
  const auto food = [](std::string_view kind, std::string_view name, std::string_view group,
                       std::string_view grams, std::string_view energy = "100") {
    return std::string(kind) + ";" + std::string(name) + ";" + std::string(group) + ";" +
           std::string(grams) + ";" + std::string(energy) + "\r\n";
  };
  const std::string kefir = food("продукт", "Кефир", "Напитки", "");
  const std::string borsch = food("блюдо", "Борщ", "Овощи, грибы", "2500");
  const std::string beet = food("ингредиент", "Свёкла", "Овощи, грибы", "300", "");
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"a bad number", header + kefir + food("продукт", "Ряженка", "Напитки", "", "сто"),
       "строка 3: Общая калорийность, ккал: «сто» — не число"},
      {"a negative value", header + food("продукт", "Ряженка", "Напитки", "", "-1"),
       "строка 2: Общая калорийность, ккал: «-1» — значение не может быть меньше нуля"},
      {"an unknown group", header + food("продукт", "Ряженка", "Сладости", ""),
       "строка 2: неизвестная группа «Сладости»"},
      {"a catalogue product's name", header + kefir + food("продукт", "молоко", "Напитки", ""),
       "строка 3: Название «молоко» уже есть в каталоге, и расчёт сложил бы оба продукта: "
       "выберите другое"},
      {"a name twice in the file", header + kefir + kefir,
       "строка 3: Название «Кефир» уже есть у другого вашего продукта: выберите другое"},
      {"a dish without ingredients", header + borsch + kefir,
       "строка 2: В блюде «Борщ» нет ни одного ингредиента"},
      {"an ingredient's grams", header + borsch + food("ингредиент", "Свёкла", "Овощи, грибы", "0"),
       "строка 3: Граммы ингредиента «Свёкла»: «0» — должно быть больше нуля"},
      {"an ingredient of a food", header + kefir + beet, "строка 3: ингредиент без своего блюда"},
      {"a cooked weight of a food", header + food("продукт", "Ряженка", "Напитки", "200"),
       "строка 2: «Выход, г» бывает только у блюда"},
      {"an unknown kind", header + food("напиток", "Ряженка", "Напитки", ""),
       "строка 2: неизвестный вид «напиток»: бывают «продукт», «блюдо», «ингредиент» и «порция»"},
      {"a quote not closed", header + kefir + "продукт;\"Ряженка;Напитки;;1\r\n\r\n",
       "строка 3: кавычка не закрыта"},
      // Lines are counted in the file, a field's own line breaks among them
      // (a note beside an ingredient, which nothing reads).
      {"after a field of two lines",
       header + borsch + "ингредиент;Свёкла;Овощи, грибы;300;\"заметка\nв две строки\"\r\n" +
           kefir + kefir,
       "строка 6: Название «Кефир» уже есть у другого вашего продукта: выберите другое"},
      {"a name of two lines", header + "продукт;\"Ряженка\nдомашняя\";Напитки;;1\r\n",
       "строка 2: Не сохранить «Ряженка\nдомашняя»: название с управляющим символом (табуляцией "
       "или переводом строки)"},
      {"another file", "Дата;Приём пищи;Продукт;Граммы\r\n",
       "его первая строка не «Вид;Название;Группа;Выход, г;…»: это не список продуктов "
       "Витограма"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Good rows ahead of the bad one are lost too: the function throws instead of returning a
    // partial list.
    EXPECT_THAT([&] { ReadOwnFoodsCsv(c.text, kGroups, own); },
                ThrowsMessage<OwnFoodError>(StrEq(c.message)));
  }
  // A blank line and a line of bare separators are skipped, and the ingredient row joins the dish
  // above it, so four lines after the header make one food.
  EXPECT_EQ(ReadOwnFoodsCsv(header + borsch + beet + "\r\n;;;\r\n", kGroups, own).size(), 1u);
}

TEST_F(DiaryTest, ExportedThenImportedIntoAnEmptyDiaryGivesTheSameFoods) {
  Diary diary(path_);
  diary.AddOwnFoods(Foods());
  // A space and Cyrillic letters in the file name exercise the path handling as well.
  const std::filesystem::path file = scratch_.path() / "мои продукты.csv";
  ExportOwnFoods(diary.OwnFoods(), kGroups, file);

  Diary empty(scratch_.path() / "other" / "diary.sqlite");
  const EmptyCatalogue catalogue;
  empty.AddOwnFoods(ImportOwnFoods(file, kGroups, catalogue.own));
  EXPECT_EQ(empty.OwnFoods(), diary.OwnFoods());

  const std::string failure = "Не удалось прочитать файл ";
  // Trouble with the file itself, here a folder in its place, is a DiaryError; trouble with a line
  // inside it is an OwnFoodError.
  EXPECT_THAT(
      [&] { ImportOwnFoods(scratch_.path(), kGroups, catalogue.own); },
      ThrowsMessage<DiaryError>(StrEq(failure + Quoted(scratch_.path()) + ": это не файл")));
  const std::filesystem::path huge = scratch_.path() / "huge.csv";
  std::ofstream(huge).close();
  // Stretches the empty file to one byte over the limit without writing its contents, so a
  // comparison off by one would let it through.
  std::filesystem::resize_file(huge, kMaxOwnFoodsFileBytes + 1);
  EXPECT_THAT([&] { ImportOwnFoods(huge, kGroups, catalogue.own); },
              ThrowsMessage<DiaryError>(StrEq(
                  failure + Quoted(huge) + ": он больше 16 МБ, а список продуктов много меньше")));
  std::ofstream(file, std::ios::app) << "продукт;Вода;Напитки;;0\r\n";
  EXPECT_THAT([&] { ImportOwnFoods(file, kGroups, catalogue.own); },
              ThrowsMessage<OwnFoodError>(
                  StrEq("Ничего не импортировано из файла " + Quoted(file) +
                        ": строка 9: Название «Вода» уже есть у другого вашего продукта: выберите "
                        "другое")));
}

}  // namespace
}  // namespace vitogram::test
