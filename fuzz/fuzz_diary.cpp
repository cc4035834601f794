// A diary file from outside: the input is the file, taken once as the
// diary's own and once as a backup to restore. Whatever its bytes, every
// call either works or throws DiaryError; a file refused is left byte for
// byte as it was, with nothing made beside it, and the diary a refused
// restore was meant for is as it was; what is taken in reads back whole,
// and a day said to be writable writes its report; every measurement read
// has its index, and one restored was made by today. The own foods read at
// start-up change nothing, whatever the file; only a diary of an older
// version, taken as the diary's own, is brought up to date.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "diary/csv_export.h"
#include "diary/diary.h"
#include "diary/figures.h"
#include "diary/schema.h"
#include "diary/weight.h"
#include "fuzz/check.h"
#include "testing/recording_sinks.h"
#include "testing/temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using vitogram::Date;
using vitogram::Diary;
using vitogram::DiaryError;
using vitogram::RecordedMeal;

constexpr Date kToday{std::chrono::year{2026}, std::chrono::December, std::chrono::day{16}};
constexpr Date kFirst{std::chrono::year{1}, std::chrono::January, std::chrono::day{1}};
constexpr Date kLast{std::chrono::year{9999}, std::chrono::December, std::chrono::day{31}};

// Removed when the process ends.
const fs::path& Directory() {
  static const vitogram::test::TemporaryDirectory directory("fuzz-diary");
  return directory.path();
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

RecordedMeal Lunch() {
  RecordedMeal meal;
  meal.date = kToday;
  meal.name = "Обед";
  meal.recordedAt = std::chrono::sys_days{kToday};
  meal.person = {"25", "70", "Мужской", 0, 1};
  vitogram::RecordedFood& food = meal.foods.emplace_back();
  food.product.Name = "Суп";
  food.product.Energy = 30;
  food.gramsText = "250";
  food.grams = 2500000;
  return meal;
}

// Everything a window reads of the diary, each figure it writes included.
// `whole`: the file passed integrity_check, so its indexes agree with its
// tables, and each day shows what the whole range holds (quick_check,
// which opening runs, does not look so far).
void ReadAll(const Diary& diary, bool whole) {
  const std::vector<RecordedMeal> meals = diary.Meals(kFirst, kLast);
  std::size_t shown = 0;
  for (const Date day : diary.DaysWithRecords(kFirst, kLast)) {
    const std::vector<RecordedMeal> dayMeals = diary.Day(day);
    shown += dayMeals.size();
    const vitogram::DayFigures figures = vitogram::ComputeDayFigures(dayMeals, ',');
    if (!vitogram::FindUnwritable(dayMeals, figures)) {
      vitogram::test::RecordingReportSink report;
      vitogram::WriteDayReport(figures, ',', report);
    }
  }
  VITOGRAM_FUZZ_CHECK(!whole || shown == meals.size());
  std::vector<vitogram::UnwritableDay> left;
  vitogram::DiaryCsv(meals, left);
  diary.FiguresOfPeriod(kFirst, kLast, ',');
  // The weight page and the export of its days, and the fill.
  const std::vector<vitogram::Measurement> measurements = diary.Measurements(kFirst, kLast);
  for (const vitogram::Measurement& measurement : measurements) {
    VITOGRAM_FUZZ_CHECK(vitogram::MeasurementBmi(measurement).has_value());
    vitogram::MeasurementClass(measurement);
  }
  vitogram::SevenDayAverage(measurements, kFirst, kLast);
  vitogram::ChangeOverPeriod(measurements, kFirst, kLast);
  vitogram::MeasurementsCsv(measurements);
  diary.NewestPersonalData(',');
  // Every own food read is one the lists can show.
  for (const vitogram::OwnFood& food : diary.OwnFoods()) {
    VITOGRAM_FUZZ_CHECK(!vitogram::OwnFoodFault(food));
  }
}

vitogram::Measurement Weighed() {
  vitogram::Measurement measurement;
  measurement.date = kToday;
  measurement.recordedAt = std::chrono::sys_days{kToday};
  measurement.weight = 705000;
  measurement.height = 1750000;
  measurement.age = 300000;
  return measurement;
}

// The schema version the input's header gives, 0 for none.
std::int64_t HeaderVersion(std::string_view input) {
  if (input.size() < 100) return 0;
  std::int64_t version = 0;
  for (std::size_t i = 60; i < 64; ++i)
    version = version << 8 | static_cast<unsigned char>(input[i]);
  return version;
}

// Runs `body`; gives whether it threw DiaryError. Any other failure ends
// the run.
template <typename Body>
bool Refuses(Body&& body) {
  try {
    body();
    return false;
  } catch (const DiaryError&) {
    return true;
  }
}

// The input as the diary's own file: read, checked, then written to.
void AsTheDiary(std::string_view input) {
  const fs::path folder = Directory() / "own";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / "diary.sqlite";
  Write(file, input);
  const std::set<std::string> names = Names(folder);
  // At start-up, before anything else opens it.
  Refuses([&] { vitogram::ReadOwnFoods(file); });
  VITOGRAM_FUZZ_CHECK(Bytes(file) == input);
  VITOGRAM_FUZZ_CHECK(Names(folder) == names);
  std::optional<Diary> diary;
  const bool refused = Refuses([&] {
    diary.emplace(file);
    ReadAll(*diary, false);
    diary->Check();
  });
  if (Bytes(file) != input) {
    // Only an older diary that passes every check, brought up to date at
    // its opening, its copy kept beside it.
    VITOGRAM_FUZZ_CHECK(!refused && HeaderVersion(input) < vitogram::kSchemaVersion);
    VITOGRAM_FUZZ_CHECK(
        fs::exists(folder / ("diary-version-" + std::to_string(HeaderVersion(input)) + ".sqlite")));
  }
  if (refused) {
    diary.reset();
    VITOGRAM_FUZZ_CHECK(Names(folder) == names);
    return;
  }
  if (Refuses([&] { diary->Record(Lunch(), kToday); })) return;
  if (Refuses([&] { diary->RecordMeasurement(Weighed(), kToday); })) return;
  ReadAll(*diary, false);
}

// The input as a backup to restore into a diary of one meal.
void AsABackup(std::string_view input) {
  const fs::path folder = Directory() / "restore";
  fs::remove_all(folder);
  fs::create_directories(folder / "chosen");
  const fs::path chosen = folder / "chosen" / "копия.sqlite";
  Write(chosen, input);
  Diary diary(folder / "data" / "diary.sqlite");
  diary.Record(Lunch(), kToday);
  const std::set<std::string> names = Names(folder / "data");
  diary.RecordMeasurement(Weighed(), kToday);
  if (Refuses([&] { diary.Restore(chosen, kToday); })) {
    VITOGRAM_FUZZ_CHECK(diary.Meals(kFirst, kLast).size() == 1);
    VITOGRAM_FUZZ_CHECK(diary.Measurements(kFirst, kLast) ==
                        std::vector<vitogram::Measurement>{[&] {
                          vitogram::Measurement kept = Weighed();
                          kept.id = 1;
                          return kept;
                        }()});
    VITOGRAM_FUZZ_CHECK(Names(folder / "data") == names);
  } else {
    // Every row was checked on the way in, no measurement after today among them.
    for (const vitogram::Measurement& measurement : diary.Measurements(kFirst, kLast)) {
      VITOGRAM_FUZZ_CHECK(measurement.date <= kToday);
    }
    ReadAll(diary, true);
    diary.Check();
  }
  VITOGRAM_FUZZ_CHECK(Bytes(chosen) == input);
  VITOGRAM_FUZZ_CHECK(Names(folder / "chosen") == std::set<std::string>{"копия.sqlite"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  AsTheDiary(input);
  AsABackup(input);
  return 0;
}
