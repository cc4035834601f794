// The BMI tab's measurements in the diary: recorded, read back, refused,
// edited with undo; their moving average and the change over a period; and
// the personal data the newest records remember.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "diary/edits.h"
#include "diary/personal_data.h"
#include "diary/weight.h"
#include "testing/diary_records.h"

namespace vitogram::test {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A measurement of `weight` kg on `date` at `hour` UTC, read with a comma.
Measurement Measured(Date date, std::string_view weight, int hour = 8,
                     std::string_view height = "175", std::string_view age = "30") {
  // The texts go through the real reading with a comma as separator, so "70,5" becomes 705000 in
  // Decimal4's ten-thousandths. A text the reading refuses throws here, before the test's own step
  // runs.
  Measurement measurement = ReadMeasurementTexts({weight, height, age}, kComma);
  measurement.date = date;
  measurement.recordedAt = Moment(date, hour);
  return measurement;
}

// RecordMeasurement returns the id, while Measured leaves the default one. An expected measurement
// needs the returned id before it can equal what the diary reads back.
Measurement WithId(Measurement measurement, MeasurementId id) {
  measurement.id = id;
  return measurement;
}

TEST_F(DiaryTest, MeasurementsAreReadBackByDateThenByTheTimeRecorded) {
  Diary diary(path_);
  // The first record makes the diary, as a meal's does.
  const Measurement late = Measured(Day(2026, 5, 2), "70,5", 20);
  // Recorded after `late` but taken at 7 against its 20, so the order of recording and the
  // expected order differ. A list sorted by id would fail here.
  const Measurement early = Measured(Day(2026, 5, 2), "71", 7, "175,5", "30,5");
  const Measurement before = Measured(Day(2026, 5, 1), "72");
  const Measurement outside = Measured(Day(2026, 5, 4), "69");
  const MeasurementId lateId = diary.RecordMeasurement(late, kToday);
  const MeasurementId earlyId = diary.RecordMeasurement(early, kToday);
  const MeasurementId beforeId = diary.RecordMeasurement(before, kToday);
  diary.RecordMeasurement(outside, kToday);
  EXPECT_TRUE(std::filesystem::exists(path_));

  // A second Diary on the same path does the reading, so the values must have reached the file and
  // not just the first object. The measurement of 4 May lies past the end of the period and has to
  // stay out.
  EXPECT_EQ(Diary(path_).Measurements(Day(2026, 5, 1), Day(2026, 5, 3)),
            (std::vector{WithId(before, beforeId), WithId(early, earlyId), WithId(late, lateId)}));
  EXPECT_TRUE(diary.Measurements(Day(2026, 4, 1), Day(2026, 4, 30)).empty());
  // Reading a diary whose file does not exist gives an empty list and does not throw.
  EXPECT_TRUE(Diary(scratch_.path() / "none.sqlite").Measurements(Day(1, 1, 1), kToday).empty());
}

TEST(MeasurementTexts, AreReadAsThePressReadsThemOrNamedByTheirField) {
  // Blanks before or after a figure are ignored.
  const Measurement read = ReadMeasurementTexts({" 70,5", "175 ", "30"}, kComma);
  EXPECT_EQ(read.weight, 705000);
  EXPECT_EQ(read.height, 1750000);
  EXPECT_EQ(read.age, 300000);
  // The exponent form is accepted too: 1.75e2 is 175, held as 1750000.
  EXPECT_EQ(ReadMeasurementTexts({"70.5", "1.75e2", "30"}, '.').height, 1750000);

  // Each row fails in one particular way. Blanks alone count as a field not given, so " \t" gets
  // the "not given" message and not the "not a number" one, and a text that is not a number is
  // quoted as typed.
  const struct {
    MeasurementTexts texts;
    const char* message;
  } refused[] = {
      {{"", "175", "30"}, "Не указан вес: измерение записывается с весом, ростом и возрастом"},
      {{"70", " \t", "30"}, "Не указан рост: измерение записывается с весом, ростом и возрастом"},
      {{"70", "175", ""}, "Не указан возраст: измерение записывается с весом, ростом и возрастом"},
      {{"70кг", "175", "30"}, "Вес: «70кг» — не число"},
      {{"70", "1,75 м", "x"}, "Рост: «1,75 м» — не число"},  // the first field that fails
      {{"70", "175", "тридцать"}, "Возраст: «тридцать» — не число"},
  };
  for (const auto& c : refused) {
    EXPECT_THAT([&] { ReadMeasurementTexts(c.texts, kComma); },
                ThrowsMessage<DiaryError>(StrEq(c.message)))
        << c.message;
  }
}

TEST(MeasurementRefusal, RefusesWhatCannotHaveBeenMeasured) {
  const Date today = Day(2026, 12, 16);
  // Builds the value straight from Decimal4 figures, so the rows can hold zero, negative and
  // extreme ones without going through the text reading. The age stays at 30 because no row tests
  // it.
  const auto on = [](Date date, Decimal4 weight, Decimal4 height) {
    Measurement measurement;
    measurement.date = date;
    measurement.weight = weight;
    measurement.height = height;
    measurement.age = 300000;
    return measurement;
  };
  // No refusal means the measurement is accepted. The accepted rows sit on the limits: today
  // itself, 1 January 1900, and 1, the smallest positive Decimal4. In the overflow row 1 000 000
  // kg at 0,0001 cm gives an index of 10^18, which Decimal4 scales to 10^22, past the 64-bit
  // maximum of about 9,2 x 10^18.
  const struct {
    Measurement measurement;
    std::optional<std::string> refusal;
  } cases[] = {
      {on(today, 705000, 1750000), std::nullopt},
      {on(Day(1900, 1, 1), 1, 1), std::nullopt},
      {on(today, 0, 1750000), "Измерение не записано: вес должен быть больше нуля"},
      {on(today, -705000, 1750000), "Измерение не записано: вес должен быть больше нуля"},
      {on(today, 705000, 0), "Измерение не записано: рост должен быть больше нуля"},
      {on(today, 705000, -1), "Измерение не записано: рост должен быть больше нуля"},
      // A hair's breadth: an index beyond 64 bits.
      {on(today, 10'000'000'000, 1),
       "Измерение не записано: при таком росте и весе индекс массы тела не вычислить"},
      {on(Day(2026, 12, 17), 705000, 1750000),
       "Дата 17.12.2026 ещё не наступила: в дневник записываются сделанные измерения"},
      {on(Day(1899, 12, 31), 705000, 1750000),
       "Дата 31.12.1899 раньше 1900 года: таких дат дневник не записывает"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MeasurementRefusal(c.measurement, today), c.refusal)
        << c.measurement.weight << " kg, " << c.measurement.height << " cm";
  }
}

TEST_F(DiaryTest, ARefusedMeasurementWritesNothing) {
  Diary diary(path_);
  // The weight is set to zero only after the reading, so the refusal tested is the one
  // RecordMeasurement makes, whatever the reading itself accepts.
  Measurement zero = Measured(Day(2026, 5, 1), "70");
  zero.weight = 0;
  EXPECT_THAT(
      [&] { diary.RecordMeasurement(zero, kToday); },
      ThrowsMessage<DiaryError>(StrEq("Измерение не записано: вес должен быть больше нуля")));
  EXPECT_THAT([&] { diary.RecordMeasurement(Measured(Day(2030, 1, 2), "70"), kToday); },
              ThrowsMessage<DiaryError>(StrEq(
                  "Дата 02.01.2030 ещё не наступила: в дневник записываются сделанные измерения")));
  // Not even the diary's directory is there: the refusal has to come before anything is created on
  // disk.
  EXPECT_FALSE(std::filesystem::exists(path_.parent_path()));
}

// The index is cut to one decimal, not rounded: 22,8571 would round to 22,9, but 228000 is
// expected.
TEST_F(DiaryTest, AMeasurementHasTheIndexAndClassOfTheMemo) {
  // 70 kg at 175 cm: 22,8571, cut to 22,8, «Норма» at 30 and at 20.
  EXPECT_EQ(MeasurementBmi(Measured(kToday, "70")), 228000);
  EXPECT_EQ(MeasurementClass(Measured(kToday, "70")), "Норма");
  EXPECT_EQ(MeasurementClass(Measured(kToday, "70", 8, "175", "20")), "Норма");
  // 50 kg at 170 cm, 17,3: both blocks, in the memo's order.
  EXPECT_EQ(MeasurementClass(Measured(kToday, "50", 8, "170")),
            "Анорексия нервная. Анорексия атароксическая.; Дефицит массы тела");
  // 60 kg at 178 cm, 18,9, at 20: the memo ends with the index.
  EXPECT_EQ(MeasurementClass(Measured(kToday, "60", 8, "178", "20")), "");
}

// Days count from 2026-05-01; a case lists its measurements (day, weight)
// and the average of each day from its first measurement in the period.
TEST(SevenDayAverage, IsTheMeanOfTheSevenCalendarDaysEndingOnEachDay) {
  const Date first = Day(2026, 5, 1);
  const Date last = Day(2026, 5, 31);
  // The offset is added to a day count, so it may leave the month: -7 is 24 April and 31 is 1
  // June.
  const auto day = [](int offset) {
    return Date{std::chrono::sys_days{Day(2026, 5, 1)} + std::chrono::days{offset}};
  };
  using Average = std::vector<std::optional<Decimal4>>;
  const std::nullopt_t none = std::nullopt;
  // Worked from the rows: 70, 71 and 74 average 71,66667, rounded to 716667. In the last row the
  // first day's mean is 700001,5 and the second's 700002,5; both go to the even 700002, one up and
  // one down, so rounding halves always up or always down would fail.
  const struct {
    const char* what;
    // Listed by date, since SevenDayAverage expects that order and the loop below does not sort.
    std::vector<std::pair<int, const char*>> measured;
    int firstDay;  // of the average
    Average average;
  } cases[] = {
      {"none", {}, 0, {}},
      {"one", {{3, "70"}}, 3, {700000}},
      {"a gap of a day", {{0, "70"}, {2, "72"}}, 0, {700000, 700000, 710000}},
      {"two on one day, both counted", {{0, "70"}, {0, "71"}, {1, "74"}}, 0, {705000, 716667}},
      {"a gap of more than a week",
       {{0, "70"}, {9, "80"}},
       0,
       {700000, 700000, 700000, 700000, 700000, 700000, 700000, none, none, 800000}},
      {"the day seven days later no longer counts it",
       {{0, "70"}, {6, "72"}, {7, "74"}},
       0,
       {700000, 700000, 700000, 700000, 700000, 700000, 710000, 730000}},
      {"the six days before the period count, the seventh not",
       {{-7, "50"}, {-6, "60"}, {0, "70"}},
       0,
       {650000}},
      {"before the period alone: nothing is drawn", {{-3, "60"}}, 0, {}},
      {"after the period: not looked at", {{30, "70"}, {31, "90"}}, 30, {700000}},
      {"halves to even",
       {{0, "70,0001"}, {0, "70,0002"}, {1, "70,0003"}, {1, "70,0004"}},
       0,
       {700002, 700002}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Measurement> measurements;
    for (const auto& [offset, weight] : c.measured)
      measurements.push_back(Measured(day(offset), weight));
    const MovingAverage average = SevenDayAverage(measurements, first, last);
    EXPECT_EQ(average.values, c.average);
    // Without measurements in the period the result is a default MovingAverage, whose first day
    // means nothing, so it is not compared.
    if (!c.average.empty()) {
      EXPECT_EQ(average.first, day(c.firstDay));
    }
  }
}

TEST(ChangeOverPeriod, IsFromTheFirstMeasurementOfThePeriodToItsLast) {
  // 30 April and 1 June lie just outside the period. Their weights, 90 and 60, are far from the
  // rest, so counting either would plainly change the result.
  const std::vector<Measurement> measurements = {
      Measured(Day(2026, 4, 30), "90"), Measured(Day(2026, 5, 2), "72,5", 7),
      Measured(Day(2026, 5, 2), "72", 9), Measured(Day(2026, 5, 20), "70,25"),
      Measured(Day(2026, 6, 1), "60")};
  const std::optional<WeightChange> change =
      ChangeOverPeriod(measurements, Day(2026, 5, 1), Day(2026, 5, 31));
  ASSERT_TRUE(change);
  // Two measurements share 2 May, and the one at 7 is the first. From its 72,5 to 70,25 is -2,25,
  // or -22500; starting from the one at 9 would give -17500.
  EXPECT_EQ(change->first, measurements[1]);
  EXPECT_EQ(change->last, measurements[3]);
  EXPECT_EQ(change->change, -22500);
  // Measurements on both sides of a period do not count for it: from 21 to 31 May there are none,
  // so there is no change, not a change of zero.
  EXPECT_FALSE(ChangeOverPeriod(measurements, Day(2026, 5, 21), Day(2026, 5, 31)));
}

class MeasurementEditsTest : public DiaryTest {
 protected:
  // Both are recorded on `mine_` directly, not through `edits_`, so the edits a test undoes are
  // its own. By hour, Shown()[0] is the 70 kg one and Shown()[1] the 71 kg one.
  void SetUp() override {
    mine_.RecordMeasurement(Measured(kDay, "70"), kToday);
    mine_.RecordMeasurement(Measured(kDay, "71", 20), kToday);
  }
  // Reads the diary anew at each call and covers kDay alone, so a measurement moved to another
  // date drops out of it.
  std::vector<Measurement> Shown() const { return mine_.Measurements(kDay, kDay); }

  const Date kDay = Day(2026, 12, 16);
  Diary mine_{path_};
  Diary other_{path_};  // another copy of the program on the same file
  // Declared after `mine_`, which it is built on: members are constructed in the order of
  // declaration.
  DiaryEdits edits_{mine_};
};

TEST_F(MeasurementEditsTest, EachEditIsUndoneAndMadeAgain) {
  const std::vector<Measurement> start = Shown();
  // The hour 1 differs from the recorded 20, so that the check below can tell a kept moment from
  // an overwritten one.
  Measurement changed = Measured(Day(2026, 12, 15), "69,5", 1, "176", "31");
  edits_.SetMeasurement(start[1], changed, kToday);
  std::vector<Measurement> moved = mine_.Measurements(Day(2026, 12, 15), kDay);
  ASSERT_EQ(moved.size(), 2u);
  // The date, weight, height and age changed; its id and moment kept.
  EXPECT_EQ(moved[0].id, start[1].id);
  EXPECT_EQ(moved[0].recordedAt, start[1].recordedAt);
  EXPECT_EQ(moved[0].date, Day(2026, 12, 15));
  EXPECT_EQ(moved[0].weight, 695000);
  EXPECT_EQ(moved[0].height, 1760000);
  EXPECT_EQ(moved[0].age, 310000);
  // The 71 kg measurement has moved to 15 December, so the 70 kg one is now alone on kDay and is
  // the one deleted.
  edits_.DeleteMeasurement(Shown()[0]);
  const std::vector<Measurement> end = mine_.Measurements(Day(2026, 12, 1), kDay);
  ASSERT_EQ(end.size(), 1u);

  // The first undo brings back the deleted measurement, the second the old values of the changed
  // one.
  edits_.Undo();
  edits_.Undo();
  EXPECT_EQ(Shown(), start);
  edits_.Redo();
  edits_.Redo();
  EXPECT_EQ(mine_.Measurements(Day(2026, 12, 1), kDay), end);

  // Refused as a record is, changing nothing and keeping the history.
  EXPECT_THAT([&] { edits_.SetMeasurement(end[0], Measured(Day(2030, 1, 2), "70"), kToday); },
              ThrowsMessage<DiaryError>(StrEq(
                  "Дата 02.01.2030 ещё не наступила: в дневник записываются сделанные измерения")));
  EXPECT_EQ(mine_.Measurements(Day(2026, 12, 1), kDay), end);
  // A refused edit must leave the history as it was: the two edits made again can still be undone,
  // and there is nothing to redo.
  EXPECT_TRUE(edits_.CanUndo());
  EXPECT_FALSE(edits_.CanRedo());
}

TEST_F(MeasurementEditsTest, NothingIsWrittenOverAnotherCopysChange) {
  const std::string changed = "Не удалось изменить дневник " + Quoted(path_) +
                              ": это измерение изменено в другом окне Витограма";
  const std::string undoTaken = "Не удалось отменить правку в дневнике " + Quoted(path_) +
                                ": эту запись тем временем изменили в другом окне Витограма";
  // A snapshot that goes stale as soon as `other_` writes. The edits below pass it on as what the
  // user was looking at.
  const std::vector<Measurement> seen = Shown();
  Measurement heavier = seen[0];
  heavier.weight = 800000;
  other_.SetMeasurement(other_.Measurements(kDay, kDay)[0], heavier, kToday);
  // The measurement still exists under its id, but its weight is no longer the one seen, so both
  // the edit and the deletion are refused.
  EXPECT_THAT([&] { edits_.SetMeasurement(seen[0], Measured(kDay, "60"), kToday); },
              ThrowsMessage<DiaryError>(StrEq(changed)));
  EXPECT_THAT([&] { edits_.DeleteMeasurement(seen[0]); },
              ThrowsMessage<DiaryError>(StrEq(changed)));

  // `other_` has not touched this one, so the edit succeeds and gives Undo something to take back.
  edits_.SetMeasurement(seen[1], Measured(kDay, "60"), kToday);
  // Index 1 is the measurement just set to 60, still ordered by its kept hour of 20. With it gone,
  // the undo has no record to restore the old values to.
  other_.DeleteMeasurement(other_.Measurements(kDay, kDay)[1]);
  EXPECT_THAT([&] { edits_.Undo(); }, ThrowsMessage<DiaryError>(StrEq(undoTaken)));
  // The other copy's 80 kg is all that is left: the refused steps neither overwrote it nor brought
  // the deleted measurement back.
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].weight, 800000);
}

// The fields a fill gives, each from the newest record that has it. Meals
// and measurements are made in the order listed, each on its day at its
// hour.
TEST_F(DiaryTest, PersonalDataComesFromTheNewestRecordThatHasIt) {
  // The helpers below fill exactly one of the two optionals, and the loop relies on that: without
  // a meal it dereferences the measurement unchecked.
  struct Made {
    Date date;
    int hour;
    std::optional<PersonalData> meal;        // a meal with this person data, or
    std::optional<Measurement> measurement;  // this measurement
  };
  const PersonalData man{"25", "80,5", "Мужской", 0, 1};
  const PersonalData woman{"41", "62", "Женский", 1, 3};
  const PersonalData typed{"40", "", "женщина", -1, -1};  // no weight, a typed sex, no activity
  const Date monday = Day(2026, 5, 4);
  const Date tuesday = Day(2026, 5, 5);
  const auto meal = [](Date date, int hour, PersonalData person) {
    return Made{date, hour, person, std::nullopt};
  };
  const auto measured = [](Date date, int hour, const char* weight, const char* height,
                           const char* age) {
    return Made{date, hour, std::nullopt, Measured(date, weight, hour, height, age)};
  };
  // In the last row each field is looked up on its own: age 40 from Tuesday's meal, weight and
  // height from the measurement at 9, activity 1 from the oldest meal. The typed sex keeps its
  // index of -1 and does not take 0 from the older meal, as text and index go together.
  const struct {
    const char* what;
    std::vector<Made> made;
    char separator;
    RememberedPerson expected;
  } cases[] = {
      {"no record", {}, ',', {}},
      {"a meal alone: no height",
       {meal(monday, 8, man)},
       ',',
       {"25", "80,5", std::nullopt, "Мужской", 0, 1}},
      {"a measurement alone: its figures with the separator given",
       {measured(monday, 8, "70,25", "175,5", "30")},
       '.',
       {"30", "70.25", "175.5", std::nullopt, -1, std::nullopt}},
      {"a later day wins over a later hour",
       {meal(tuesday, 7, woman), measured(monday, 22, "70", "175", "30")},
       ',',
       {"41", "62", "175", "Женский", 1, 3}},
      {"the same day: the later hour",
       {measured(monday, 9, "70", "175", "30"), meal(monday, 8, woman)},
       ',',
       {"30", "70", "175", "Женский", 1, 3}},
      {"the same moment: the measurement",
       {meal(monday, 8, woman), measured(monday, 8, "70", "175", "30")},
       ',',
       {"30", "70", "175", "Женский", 1, 3}},
      {"the same moment, two meals: the one recorded later",
       {meal(monday, 8, man), meal(monday, 8, woman)},
       ',',
       {"41", "62", std::nullopt, "Женский", 1, 3}},
      {"what the newest lacks, from the one before",
       {meal(monday, 8, man), measured(monday, 9, "70", "175", "30"), meal(tuesday, 8, typed)},
       ',',
       {"40", "70", "175", "женщина", -1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a diary file; otherwise the records of earlier cases would count
    // among the newest.
    std::filesystem::remove_all(path_.parent_path());
    Diary diary(path_);
    for (const Made& made : c.made) {
      if (made.meal) {
        RecordedMeal recorded =
            Meal(made.date, "Обед", {Food(Product("Суп", 30), "250")}, *made.meal);
        // The moment is set by hand, because the cases turn on which record is newer. The food is
        // the same for every meal and plays no part in the result.
        recorded.recordedAt = Moment(made.date, made.hour);
        diary.Record(recorded, kToday);
      } else {
        diary.RecordMeasurement(*made.measurement, kToday);
      }
    }
    EXPECT_EQ(diary.NewestPersonalData(c.separator), c.expected);
  }
}

TEST(RememberPersonalData, IsOneKeyOffByDefault) {
  // An unrelated key is there from the start, to show that storing this setting leaves the others
  // alone.
  SettingsValues settings{{"norms.source", "mr2021"}};
  EXPECT_FALSE(ReadRememberPersonalData(settings));
  StoreRememberPersonalData(true, settings);
  EXPECT_TRUE(ReadRememberPersonalData(settings));
  StoreRememberPersonalData(false, settings);
  EXPECT_FALSE(ReadRememberPersonalData(settings));
  // Switching off writes "0" and does not remove the key. Reading gives the same answer for a
  // missing key and for "0".
  EXPECT_EQ(settings, (SettingsValues{{"norms.source", "mr2021"}, {"personal.remember", "0"}}));
  // A value the setting does not know, such as "yes", reads as off.
  EXPECT_FALSE(ReadRememberPersonalData({{"personal.remember", "yes"}}));
}

}  // namespace
}  // namespace vitogram::test
