#include "diary/csv_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "testing/diary_records.h"

namespace vitogram::test {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ProductBaseRec EnergyAndProtein(std::string name, float energy, float protein) {
  ProductBaseRec product;
  product.Name = std::move(name);
  product.Energy = energy;
  product.Protein = protein;
  return product;
}

// A line of the export whose values are all 0 but energy and protein, each
// written as the file writes it (quoted where it holds a comma).
std::string Line(std::string_view fields, std::string_view energy, std::string_view protein) {
  std::string line = std::string(fields) + ";" + std::string(energy) + ";0;" + std::string(protein);
  for (int i = 0; i < 22; ++i) line += ";0";
  return line + "\r\n";
}

// The rows of `text` as a spreadsheet's import reads them: a field ends at
// any of `separators` outside double quotes, "" in quotes is one quote, a
// row ends at CR LF outside quotes; the byte-order mark is no field's.
std::vector<std::vector<std::string>> Imported(std::string_view text, std::string_view separators) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::string& field = rows.back().back();
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (separators.find(c) != std::string_view::npos) {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      rows.emplace_back(1);
    } else {
      field += c;
    }
  }
  if (rows.back() == std::vector<std::string>(1)) rows.pop_back();  // after the last line end
  return rows;
}

TEST_F(DiaryTest, CsvExportBytes) {
  Diary diary(path_);
  diary.Record(Meal(Day(2026, 12, 16), "-диета",
                    {Food(EnergyAndProtein("Молоко; 3,2%", 60, 3.2f), "200"),
                     Food(EnergyAndProtein("=HYPERLINK(\"x\")", 250, 0), "35,25")}),
               kToday);
  diary.Record(Meal(Day(2026, 12, 17), "Обед",
                    {Food(EnergyAndProtein("Суп", 30, 0), "1e3"),
                     Food(EnergyAndProtein("@чай", 0, 0), "200,0"),
                     Food(EnergyAndProtein("\tвода\r\n", 0, 0), "1")}),
               kToday);
  diary.Record(Meal(Day(2026, 12, 18), "Ужин", {Food(EnergyAndProtein("Сыр", 1, 1), "1")}), kToday);

  const std::filesystem::path target = scratch_.path() / "дневник.csv";
  std::ofstream(target) << "an older export";
  EXPECT_EQ(ExportCsv(diary, Day(2026, 12, 1), Day(2026, 12, 17), target),
            std::vector<UnwritableDay>{});

  const std::string expected =
      "\xEF\xBB\xBF"
      "Строка;Дата;Приём пищи;Продукт;Граммы;\"Общая калорийность, ккал\";\"Всего воды, грамм\";"
      "\"Всего белка, грамм\";\"Всего жира, грамм\";\"Всего ПНЖК, грамм\";"
      "\"Всего холестерина, мг\";\"Всего крахмала, грамм\";"
      "\"Всего усвояемых углеводов, грамм\";\"Всего пищевые волокон, грамм\";"
      "\"Всего органических кислот, грамм\";\"Всего натрия, мг\";\"Всего кальция, мг\";"
      "\"Всего калия, мг\";\"Всего марганца, мг\";\"Всего макроэлементов, мг\";"
      "\"Всего железа, мг\";\"Всего ретинола, мкг\";\"Всего B-каротина, мкг\";"
      "\"Всего ретинолового эквивалента, мкг\";\"Всего токоферолэквивалента, мг\";"
      "\"Всего тиамина, мг\";\"Всего рибофлавина, мг\";\"Всего ниацина, мг\";"
      "\"Всего ниацинового эквивалента, мг\";\"Всего аскорбиновой кислоты, мг\"\r\n" +
      Line("продукт;2026-12-16;'-диета;\"Молоко; 3,2%\";200", "120", "\"6,4\"") +
      Line("продукт;2026-12-16;'-диета;\"'=HYPERLINK(\"\"x\"\")\";\"35,25\"", "\"88,125\"", "0") +
      Line("Итого за день;2026-12-16;;;", "\"208,125\"", "\"6,4\"") +
      Line("продукт;2026-12-17;Обед;Суп;1000", "300", "0") +  // grams as read, not as typed
      Line("продукт;2026-12-17;Обед;'@чай;200", "0", "0") +
      Line("продукт;2026-12-17;Обед;\"'\tвода\r\n\";1", "0", "0") +
      Line("Итого за день;2026-12-17;;;", "300", "0");
  EXPECT_EQ(Bytes(target), expected);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_.path()), {}),
            2);  // the diary's folder and the export: nothing left beside it
}

// Read as a spreadsheet's stock import reads it (comma, semicolon and tab
// at once, quotes honoured) or with ";" alone, every row has every column,
// each field whole; the first column tells the foods from the days' totals.
TEST_F(DiaryTest, CsvExportIsKeptWholeByAnyImport) {
  Diary diary(path_);
  diary.Record(Meal(Day(2026, 12, 16), "Обед, поздний",
                    {Food(EnergyAndProtein("Молоко 3,2%", 60.75f, 3.2f), "121,515"),
                     Food(EnergyAndProtein("Хлеб\tржаной", 250, 0), "35,25")}),
               kToday);
  diary.Record(Meal(Day(2026, 12, 17), "Ужин", {Food(EnergyAndProtein("Суп", 30, 0), "250")}),
               kToday);
  std::vector<UnwritableDay> left;
  const std::string text = DiaryCsv(diary.Meals(Day(2026, 12, 16), Day(2026, 12, 17)), left);
  for (const std::string_view separators : {",;\t", ";"}) {
    SCOPED_TRACE(separators == ";" ? "semicolon alone" : "comma, semicolon and tab");
    const auto rows = Imported(text, separators);
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& row : rows) EXPECT_EQ(row.size(), 5u + kReportBlockCount) << row[0];
    EXPECT_EQ(rows[0][0], "Строка");
    EXPECT_EQ(rows[0][5], "Общая калорийность, ккал");
    const std::vector<std::string> milk(rows[1].begin(), rows[1].begin() + 8);
    EXPECT_EQ(milk, (std::vector<std::string>{"продукт", "2026-12-16", "Обед, поздний",
                                              "Молоко 3,2%", "121,515", "73,8204", "0", "3,8885"}));
    EXPECT_EQ(rows[2][3], "Хлеб\tржаной");
    EXPECT_EQ(rows[3][0], "Итого за день");
    EXPECT_EQ(rows[3][2], "");
    EXPECT_EQ(rows[3][5], "161,9454");  // 73,8204 + 88,125, as a float sum
    EXPECT_EQ(rows[5][0], "Итого за день");
    EXPECT_EQ(rows[5][1], "2026-12-17");
  }
}

TEST_F(DiaryTest, CsvExportOfNothingWritesNothing) {
  Diary diary(path_);
  diary.Record(Meal(Day(2026, 11, 30), "Обед", {Food(EnergyAndProtein("Суп", 30, 0), "1")}),
               kToday);
  const std::filesystem::path target = scratch_.path() / "пусто.csv";
  std::ofstream(target) << "an older export";
  EXPECT_THAT([&] { ExportCsv(diary, Day(2026, 12, 1), Day(2026, 12, 31), target); },
              ThrowsMessage<DiaryError>(
                  StrEq("С 01.12.2026 по 31.12.2026 в дневнике нет записей: файл не записан")));
  EXPECT_EQ(Bytes(target), "an older export");

  const std::filesystem::path nowhere = scratch_.path() / "нет такой папки" / "a.csv";
  EXPECT_THAT([&] { ExportCsv(diary, Day(2026, 11, 1), Day(2026, 11, 30), nowhere); },
              ThrowsMessage<DiaryError>(StrEq("Не удалось записать файл " + Quoted(nowhere) +
                                              ": нет такого файла или папки")));
}

// The measurements of the range follow the meals as a section of their own:
// the figures as read, the index and class as the BMI tab names them.
TEST_F(DiaryTest, CsvExportHasASectionOfMeasurements) {
  Diary diary(path_);
  diary.Record(Meal(Day(2026, 12, 16), "Обед", {Food(EnergyAndProtein("Суп", 30, 0), "100")}),
               kToday);
  const auto measure = [&](Date date, int hour, Decimal4 weight, Decimal4 height, Decimal4 age) {
    Measurement measurement;
    measurement.date = date;
    measurement.recordedAt = Moment(date, hour);
    measurement.weight = weight;
    measurement.height = height;
    measurement.age = age;
    diary.RecordMeasurement(measurement, kToday);
  };
  measure(Day(2026, 11, 30), 8, 800000, 1750000, 300000);  // before the range
  measure(Day(2026, 12, 17), 9, 500000, 1700000, 200000);
  measure(Day(2026, 12, 17), 7, 700000, 1750000, 305000);
  measure(Day(2026, 12, 18), 8, 600000, 1780000, 200000);
  const std::filesystem::path target = scratch_.path() / "дневник.csv";
  ExportCsv(diary, Day(2026, 12, 1), Day(2026, 12, 31), target);
  const std::string bytes = Bytes(target);
  const std::string section =
      Line("Итого за день;2026-12-16;;;", "30", "0") +
      "\r\n"
      "Строка;Дата;\"Вес, кг\";\"Рост, см\";\"Возраст, лет\";ИМТ;Классификация\r\n"
      "измерение;2026-12-17;70;175;\"30,5\";\"22,8\";Норма\r\n"
      "измерение;2026-12-17;50;170;20;\"17,3\";"
      "\"Анорексия нервная. Анорексия атароксическая.; Дефицит массы тела\"\r\n"
      "измерение;2026-12-18;60;178;20;\"18,9\";\r\n";
  EXPECT_TRUE(bytes.ends_with(section)) << bytes;
  // An import that splits at commas too keeps each figure whole.
  const std::vector<std::vector<std::string>> rows = Imported(bytes, ",;\t");
  ASSERT_GE(rows.size(), 4u);
  EXPECT_THAT(rows[rows.size() - 3], ::testing::ElementsAre("измерение", "2026-12-17", "70", "175",
                                                            "30,5", "22,8", "Норма"));

  // A range without measurements has no section.
  ExportCsv(diary, Day(2026, 12, 16), Day(2026, 12, 16), target);
  EXPECT_TRUE(Bytes(target).ends_with("0;0\r\n"));
  EXPECT_EQ(Bytes(target).find("Классификация"), std::string::npos);

  // Nor is a range of measurements alone nothing to export: the meals' header
  // stands over no rows, and the section follows.
  ExportCsv(diary, Day(2026, 12, 18), Day(2026, 12, 18), target);
  EXPECT_THAT(Bytes(target), ::testing::EndsWith("Классификация\r\n"
                                                 "измерение;2026-12-18;60;178;20;\"18,9\";\r\n"));
}

// A day whose figures cannot be written (from a file from outside) is left
// out and named; the days around it are written.
TEST(DiaryCsv, LeavesOutADayItCannotWrite) {
  const RecordedMeal before =
      Meal(Day(2026, 12, 15), "Обед", {Food(EnergyAndProtein("Суп", 30, 0), "100")});
  const RecordedMeal huge =
      Meal(Day(2026, 12, 16), "Ужин", {Food(EnergyAndProtein("Сахар", 400, 0), "500000000000000")});
  const RecordedMeal after =
      Meal(Day(2026, 12, 17), "Обед", {Food(EnergyAndProtein("Суп", 30, 0), "200")});
  std::vector<UnwritableDay> left;
  const std::string text = DiaryCsv(std::vector{before, huge, after}, left);
  EXPECT_THAT(left, ::testing::ElementsAre(
                        UnwritableDay{Day(2026, 12, 16), "Ужин", "Сахар", "500000000000000"}));
  EXPECT_THAT(text, ::testing::HasSubstr(Line("продукт;2026-12-15;Обед;Суп;100", "30", "0")));
  EXPECT_THAT(text, ::testing::HasSubstr(Line("Итого за день;2026-12-17;;;", "60", "0")));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("2026-12-16")));
}

}  // namespace
}  // namespace vitogram::test
