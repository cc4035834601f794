// Every schema version this program has written opens, and reads as it was
// recorded. Each version's file is made from its SQL script in fixtures/.

#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diary/diary.h"
#include "diary/schema.h"
#include "testing/diary_records.h"
#include "testing/failing_vfs.h"

namespace vitogram::test {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The two meals every fixture holds (see the comment at its top).
std::vector<RecordedMeal> FixtureMeals() {
  RecordedFood milk;
  milk.id = 1;
  milk.product.Name = "Молоко";
  milk.product.Water = 0.1f;
  milk.product.Protein = 3.25f;
  milk.product.Energy = 60.5f;
  milk.gramsText = "200";
  milk.grams = 2000000;
  RecordedFood bread;
  bread.id = 2;
  bread.position = 1;
  bread.product.Name = "Хлеб «Бородинский»";
  bread.product.Energy = 250;
  bread.group = 9;
  bread.gramsText = "35,25";
  bread.grams = 352500;
  RecordedFood apple;
  apple.id = 3;
  apple.product.Name = "Яблоко";
  apple.product.Water = 86;
  apple.product.Energy = 47;
  apple.group = 7;
  apple.gramsText = "150";
  apple.grams = 1500000;

  RecordedMeal breakfast =
      Meal(Day(2026, 1, 5), "Завтрак", {milk, bread}, {"25", "70,5", "Мужской", 0, 1});
  breakfast.id = 1;
  breakfast.recordedAt = Moment(Day(2026, 1, 5), 7) + std::chrono::minutes{30};
  RecordedMeal snack = Meal(Day(2026, 1, 6), "Перекус", {apple});
  snack.id = 2;
  snack.recordedAt = Moment(Day(2026, 1, 6), 15);
  return {breakfast, snack};
}

// The two measurements of every fixture from the version that keeps them.
std::vector<Measurement> FixtureMeasurements() {
  Measurement first;
  first.id = 1;
  first.date = Day(2026, 1, 5);
  first.recordedAt = Moment(Day(2026, 1, 5), 7);
  first.weight = 705000;
  first.height = 1750000;
  first.age = 250000;
  Measurement second;
  second.id = 2;
  second.date = Day(2026, 1, 6);
  second.recordedAt = Moment(Day(2026, 1, 6), 8) + std::chrono::minutes{15};
  second.weight = 702500;
  second.height = 1755000;
  second.age = 255000;
  return {first, second};
}

// The two own foods of every fixture from the version that keeps them on.
std::vector<OwnFood> FixtureOwnFoods() {
  OwnFood syrniki;
  syrniki.id = 1;
  syrniki.product.Name = "Сырники";
  syrniki.product.Protein = 17.25f;
  syrniki.product.Fat = 9.5f;
  syrniki.product.Energy = 220.5f;
  syrniki.portions = {{"1 штука", 500000}};
  OwnFood porridge;
  porridge.id = 2;
  porridge.kind = OwnFoodKind::kDish;
  porridge.product.Name = "Каша на молоке";
  porridge.product.Water = 70.5f;
  porridge.product.Protein = 3.5f;
  porridge.product.Energy = 123.25f;
  porridge.group = 4;
  porridge.cookedGrams = 5000000;
  porridge.ingredients = {{"Молоко", 0, 4000000}, {"Рис", 4, 600000}};
  porridge.portions = {{"1 тарелка", 2500000}, {"1 ложка", 152500}};
  return {syrniki, porridge};
}

TEST_F(DiaryTest, EveryVersionOpensAndReads) {
  for (int version = 1; version <= kSchemaVersion; ++version) {
    SCOPED_TRACE(version);
    const std::filesystem::path script = std::filesystem::path(VITOGRAM_DIARY_FIXTURES) /
                                         ("diary-v" + std::to_string(version) + ".sql");
    // A new schema version comes with the fixture of its files.
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    const std::filesystem::path file = scratch_.path() / script.stem().concat(".sqlite");
    MakeSqliteFile(file, Bytes(script));
    const std::vector<OwnFood> ownFoods =
        version >= kOwnFoodsVersion ? FixtureOwnFoods() : std::vector<OwnFood>{};
    // Read at start-up without bringing the file up to date: not a byte changes,
    // nothing is made beside it.
    const std::string bytes = Bytes(file);
    const auto entries = [&] {
      return std::distance(std::filesystem::directory_iterator(scratch_.path()), {});
    };
    const auto before = entries();
    EXPECT_EQ(ReadOwnFoods(file), ownFoods);
    // The personal data: the breakfast's, but where a measurement is newer.
    RememberedPerson person{"25", "70,5", std::nullopt, "Мужской", 0, 1};
    if (version >= kMeasurementsVersion) {
      person.weight = "70,25";
      person.height = "175,5";
      person.age = "25,5";
    }
    EXPECT_EQ(ReadNewestPersonalData(file, ','), person);
    EXPECT_EQ(Bytes(file), bytes);
    EXPECT_EQ(entries(), before);

    // Restored from a backup of that version: taken in and brought up to date.
    std::vector<Measurement> measurements;
    if (version >= kMeasurementsVersion) measurements = FixtureMeasurements();
    Diary restored(scratch_.path() / "restored" / "diary.sqlite");
    restored.Restore(file, kToday);
    EXPECT_EQ(restored.Meals(Day(2026, 1, 1), Day(2026, 1, 31)), FixtureMeals());
    EXPECT_EQ(restored.Measurements(Day(2026, 1, 1), Day(2026, 1, 31)), measurements);
    EXPECT_EQ(restored.OwnFoods(), ownFoods);

    Diary diary(file);
    EXPECT_EQ(diary.Meals(Day(2026, 1, 1), Day(2026, 1, 31)), FixtureMeals());
    EXPECT_EQ(diary.Measurements(Day(2026, 1, 1), Day(2026, 1, 31)), measurements);
    EXPECT_EQ(diary.OwnFoods(), ownFoods);
    // Brought up to this version, and it records.
    diary.Record(Meal(Day(2026, 1, 7), "Обед", {Food(Product("Суп", 30), "250")}), kToday);
    Measurement measured = FixtureMeasurements()[0];
    measured.date = Day(2026, 1, 7);
    diary.RecordMeasurement(measured, kToday);
    sqlite::Connection check(file, SQLITE_OPEN_READONLY);
    EXPECT_EQ(check.QueryInt("PRAGMA user_version"), kSchemaVersion);
    EXPECT_EQ(diary.Meals(Day(2026, 1, 1), Day(2026, 1, 31)).size(), 3u);
    EXPECT_EQ(diary.Measurements(Day(2026, 1, 1), Day(2026, 1, 31)).size(),
              measurements.size() + 1);
    // And keeps own foods.
    OwnFood soup;
    soup.product.Name = "Щи";
    soup.product.Energy = 31;
    soup.group = 6;
    diary.AddOwnFoods({{soup}});
    EXPECT_EQ(diary.OwnFoods().size(), ownFoods.size() + 1);
    // The file as it was is kept beside it, and takes none of these.
    const std::filesystem::path kept =
        scratch_.path() / ("diary-version-" + std::to_string(version) + ".sqlite");
    if (version < kSchemaVersion) {
      ASSERT_TRUE(std::filesystem::exists(kept));
      EXPECT_EQ(sqlite::Connection(kept, SQLITE_OPEN_READONLY).QueryInt("PRAGMA user_version"),
                version);
    }
  }
}

// An older diary is brought up to date only when every row of it reads: one
// that holds what no diary does is refused before anything changes, and no
// copy of it is made.
TEST_F(DiaryTest, ADamagedOlderVersionIsRefusedUnchanged) {
  const std::filesystem::path script =
      std::filesystem::path(VITOGRAM_DIARY_FIXTURES) / "diary-v1.sql";
  std::filesystem::create_directories(path_.parent_path());
  MakeSqliteFile(path_, Bytes(script) + "UPDATE meal SET sex_index = 7 WHERE id = 2;");
  const std::string bytes = Bytes(path_);
  EXPECT_THAT([&] { Diary diary(path_); },
              ThrowsMessage<DiaryError>(StrEq("Дневник " + Quoted(path_) +
                                              " повреждён: у приёма пищи 2 пол 7, а бывает от -1 "
                                              "до 1; он оставлен как есть")));
  EXPECT_EQ(Bytes(path_), bytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path_.parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A newer program brings the file further while this one has it open: this
// one changes nothing more, and leaves the version as it found it.
TEST_F(DiaryTest, NewerVersionWrittenMeanwhileStopsChanges) {
  Diary diary(path_);
  const MealId id =
      diary.Record(Meal(Day(2026, 1, 7), "Обед", {Food(Product("Суп", 30), "250")}), kToday);
  MakeSqliteFile(path_, "PRAGMA user_version = " + std::to_string(kSchemaVersion + 1));
  const std::string newer =
      "Дневник " + Quoted(path_) + " записан более новой версией Витограма (версия " +
      std::to_string(kSchemaVersion + 1) + ", эта программа читает версии до " +
      std::to_string(kSchemaVersion) + "); он оставлен как есть";
  const RecordedMeal seen = *diary.Meal(id);
  EXPECT_THAT([&] { diary.DeleteMeal(seen); }, ThrowsMessage<DiaryError>(StrEq(newer)));
  sqlite::Connection check(path_, SQLITE_OPEN_READONLY);
  EXPECT_EQ(check.QueryInt("PRAGMA user_version"), kSchemaVersion + 1);
  EXPECT_EQ(check.QueryInt("SELECT count(*) FROM meal"), 1);
}

// The schema every fixture and every new file has: the columns the queries
// name, in the order docs/diary.md lists them.
TEST_F(DiaryTest, SchemaHasTheNutrientColumnsInRecordOrder) {
  Diary(path_).Record(Meal(Day(2026, 1, 7), "Обед", {Food(Product("Суп", 30), "250")}), kToday);
  sqlite::Connection db(path_, SQLITE_OPEN_READONLY);
  sqlite::Statement columns = db.Prepare("SELECT name FROM pragma_table_info('food')");
  std::vector<std::string> names;
  while (columns.Step()) names.emplace_back(columns.Text(0));
  ASSERT_EQ(names.size(), 7 + kNutrientCount);
  EXPECT_EQ(names[6], "grams_x10000");
  for (std::size_t i = 0; i < kNutrientCount; ++i) EXPECT_EQ(names[7 + i], kNutrientSqlNames[i]);
}

// Bringing an older diary up to date keeps one copy of it as it was,
// however often a failing step makes it try again.
TEST_F(DiaryTest, AnUpdateTriedAgainKeepsOneCopyOfTheOlderFile) {
  FailingVfs::Register();
  const std::string script = Bytes(std::filesystem::path(VITOGRAM_DIARY_FIXTURES) / "diary-v1.sql");
  const auto copies = [this] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path_.parent_path())) {
      count += entry.path().filename().string().starts_with("diary-version-1") ? 1 : 0;
    }
    return count;
  };
  DiaryOptions options;
  options.vfs = kFailingVfs;
  for (std::int64_t step = 0;; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    std::filesystem::remove_all(path_.parent_path());
    std::filesystem::create_directories(path_.parent_path());
    MakeSqliteFile(path_, script);
    FailingVfs::Arm(step, Fault::kIoError);
    std::optional<Diary> diary;
    try {
      diary.emplace(path_, options);
      diary->Meals(Day(2026, 1, 1), Day(2026, 1, 31));
    } catch (const DiaryError&) {
    }
    const bool failed = FailingVfs::Failed();
    FailingVfs::Arm(-1, Fault::kIoError);
    if (!failed) {
      EXPECT_GT(step, 10);
      break;
    }
    if (!diary) diary.emplace(path_, options);
    // Tried again by the same diary, and once more: brought up to date, with
    // one copy beside it.
    for (int again = 0; again < 2; ++again) {
      try {
        diary->Meals(Day(2026, 1, 1), Day(2026, 1, 31));
      } catch (const DiaryError&) {
      }
    }
    EXPECT_EQ(diary->Meals(Day(2026, 1, 1), Day(2026, 1, 31)), FixtureMeals());
    EXPECT_LE(copies(), 1);
    if (step > 1000) FAIL() << "the update never went through untouched";
  }
}

}  // namespace
}  // namespace vitogram::test
