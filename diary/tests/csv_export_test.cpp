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

// A line of the export whose values are all 0 but energy and protein.
std::string Line(std::string_view fields, std::string_view energy, std::string_view protein) {
  std::string line = std::string(fields) + ";" + std::string(energy) + ";0;" + std::string(protein);
  for (int i = 0; i < 22; ++i) line += ";0";
  return line + "\r\n";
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
  EXPECT_TRUE(ExportCsv(diary, Day(2026, 12, 1), Day(2026, 12, 17), target).empty());

  const std::string expected =
      "\xEF\xBB\xBF"
      "Дата;Приём пищи;Продукт;Граммы;Общая калорийность, ккал;Всего воды, грамм;"
      "Всего белка, грамм;Всего жира, грамм;Всего ПНЖК, грамм;Всего холестерина, мг;"
      "Всего крахмала, грамм;Всего усвояемых углеводов, грамм;Всего пищевые волокон, грамм;"
      "Всего органических кислот, грамм;Всего натрия, мг;Всего кальция, мг;Всего калия, мг;"
      "Всего марганца, мг;Всего макроэлементов, мг;Всего железа, мг;Всего ретинола, мкг;"
      "Всего B-каротина, мкг;Всего ретинолового эквивалента, мкг;"
      "Всего токоферолэквивалента, мг;Всего тиамина, мг;Всего рибофлавина, мг;"
      "Всего ниацина, мг;Всего ниацинового эквивалента, мг;Всего аскорбиновой кислоты, мг\r\n" +
      Line("2026-12-16;'-диета;\"Молоко; 3,2%\";200", "120", "6,4") +
      Line("2026-12-16;'-диета;\"'=HYPERLINK(\"\"x\"\")\";35,25", "88,125", "0") +
      Line("2026-12-16;Итого за день;;", "208,125", "6,4") +
      Line("2026-12-17;Обед;Суп;1000", "300", "0") +  // grams as read, not as typed
      Line("2026-12-17;Обед;'@чай;200", "0", "0") +
      Line("2026-12-17;Обед;\"'\tвода\r\n\";1", "0", "0") +
      Line("2026-12-17;Итого за день;;", "300", "0");
  EXPECT_EQ(Bytes(target), expected);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_.path()), {}),
            2);  // the diary's folder and the export: nothing left beside it
}

TEST_F(DiaryTest, CsvExportOfNothingAndFailure) {
  const Diary diary(path_);
  const std::filesystem::path target = scratch_.path() / "пусто.csv";
  ExportCsv(diary, Day(2026, 12, 1), Day(2026, 12, 31), target);
  const std::string bytes = Bytes(target);
  EXPECT_TRUE(
      bytes.starts_with("\xEF\xBB\xBF"
                        "Дата;Приём пищи;"));
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1);  // the header alone

  const std::filesystem::path nowhere = scratch_.path() / "нет такой папки" / "a.csv";
  EXPECT_THAT([&] { ExportCsv(diary, Day(2026, 12, 1), Day(2026, 12, 31), nowhere); },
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
      "2026-12-16;Итого за день;;;30;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0\r\n"
      "\r\n"
      "Дата;Вес, кг;Рост, см;Возраст, лет;ИМТ;Классификация\r\n"
      "2026-12-17;70;175;30,5;22,8;Норма\r\n"
      "2026-12-17;50;170;20;17,3;"
      "\"Анорексия нервная. Анорексия атароксическая.; Дефицит массы тела\"\r\n"
      "2026-12-18;60;178;20;18,9;\r\n";
  EXPECT_TRUE(bytes.ends_with(section)) << bytes;

  // A range without measurements has no section.
  ExportCsv(diary, Day(2026, 12, 16), Day(2026, 12, 16), target);
  EXPECT_TRUE(Bytes(target).ends_with("0;0\r\n"));
  EXPECT_EQ(Bytes(target).find("Классификация"), std::string::npos);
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
  EXPECT_THAT(text, ::testing::HasSubstr(Line("2026-12-15;Обед;Суп;100", "30", "0")));
  EXPECT_THAT(text, ::testing::HasSubstr(Line("2026-12-17;Итого за день;;", "60", "0")));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("2026-12-16")));
}

}  // namespace
}  // namespace vitogram::test
