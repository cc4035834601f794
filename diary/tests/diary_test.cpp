// Recording, reading back, edits and their undo, through the file.

#include "diary/diary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <variant>

#include "testing/diary_records.h"

namespace vitogram::test {
namespace {

using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Passed only to the meals of Breakfast; meals built without it are expected to read back with a
// default PersonalData.
const PersonalData kPerson{"25", "70,5", "Мужской", 0, 1};

// Three foods, so that deleting the middle one has a neighbour on either side. The texts are
// awkward on purpose: quotes and a semicolon in a name, a decimal comma, and 0,0001 g, which is a
// single unit at four decimal places.
RecordedMeal Breakfast(Date date) {
  return Meal(date, "Завтрак",
              {Food(Product("Молоко коровье", 60), "200"),
               Food(Product("Хлеб «Бородинский»; ржаной", 200), "35,25", 9),
               Food(Product("Овсянка", 300), "0,0001", 4)},
              kPerson);
}

TEST_F(DiaryTest, ReadingNoDiaryCreatesNothing) {
  Diary diary(path_);
  EXPECT_FALSE(diary.Exists());
  EXPECT_TRUE(diary.Day(Day(2026, 12, 16)).empty());
  EXPECT_TRUE(diary.DaysWithRecords(Day(2000, 1, 1), Day(2100, 1, 1)).empty());
  EXPECT_FALSE(diary.Meal(1).has_value());
  EXPECT_EQ(diary.FiguresOfPeriod(Day(2000, 1, 1), Day(2100, 1, 1), kComma).dayCount, 0);
  // Looks for the outer folder, so a read that made even an empty folder would fail here.
  EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "data"));
}

TEST_F(DiaryTest, FirstRecordMakesPrivateFolderAndFile) {
  Diary diary(path_);
  diary.Record(Breakfast(Day(2026, 12, 16)), kToday);
  EXPECT_TRUE(diary.Exists());
  struct stat folder {};
  struct stat file {};
  // Asserted, because the modes checked below mean nothing if stat failed and left the structures
  // zeroed.
  ASSERT_EQ(::stat(path_.parent_path().c_str(), &folder), 0);
  ASSERT_EQ(::stat(path_.c_str(), &file), 0);
  // The mask drops the file type bits, leaving the permissions: the owner alone may enter the
  // folder and read or write the file.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  // Nothing but the diary and SQLite's log and index beside it.
  std::vector<std::string> names;
  // The diary is still open here; SQLite normally removes the log and its index when the last
  // connection closes.
  for (const auto& entry : std::filesystem::directory_iterator(path_.parent_path())) {
    names.push_back(entry.path().filename());
  }
  // A directory is listed in no particular order.
  std::sort(names.begin(), names.end());
  EXPECT_THAT(names, ElementsAre("diary.sqlite", "diary.sqlite-shm", "diary.sqlite-wal"));
}

// A diary in a rollback journal (put there by hand, or by another program)
// is read as it is, and first set to the write-ahead log by a change.
TEST_F(DiaryTest, ReadingNeverChangesAFile) {
  const RecordedMeal lunch = Meal(Day(2026, 12, 16), "Обед", {Food(Product("Суп", 30), "250")});
  Diary(path_).Record(lunch, kToday);
  // The temporary Diary above is gone by now, which matters because SQLite leaves write-ahead
  // logging only when no other connection has the file open.
  MakeSqliteFile(path_, "PRAGMA journal_mode = DELETE");
  // Taken after the journal mode is switched, since the switch itself rewrites the file's header.
  const std::string bytes = Bytes(path_);
  {
    const Diary diary(path_);
    EXPECT_EQ(diary.Day(lunch.date).size(), 1u);
    // The results here do not matter, only that none of the calls touches the file.
    diary.DaysWithRecords(Day(2026, 1, 1), Day(2026, 12, 31));
    diary.FiguresOfPeriod(Day(2026, 1, 1), Day(2026, 12, 31), kComma);
    diary.Check();
    // Counted while the reader is still open: one entry means that no log or index appeared beside
    // the diary even for the time of reading.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path_.parent_path()), {}), 1);
  }
  EXPECT_EQ(Bytes(path_), bytes);
  Diary(path_).Record(lunch, kToday);
  sqlite::Connection check(path_, SQLITE_OPEN_READONLY);
  // The comparison is made in SQL, so the mode comes back as the integer 1 or 0.
  EXPECT_EQ(check.QueryInt("SELECT journal_mode = 'wal' FROM pragma_journal_mode"), 1);
}

TEST_F(DiaryTest, RecordedMealsReadBackExactly) {
  const RecordedMeal breakfast = Breakfast(Day(2026, 12, 16));
  // "+50" here and "1e3" below are unusual ways to type a number; the meal must come back equal to
  // what was recorded.
  RecordedMeal snack = Meal(Day(2026, 12, 16), "Полдник у бабушки",
                            {Food(Product("Кефир", 50.5f), "+50", 0)});  // typed, no person data
  // Recorded a day later than the date it belongs to. It must still be found under the 16th: a day
  // is chosen by the meal's date, not by the moment of recording.
  snack.recordedAt = Moment(Day(2026, 12, 17), 23);
  const RecordedMeal lunch = Meal(Day(2026, 12, 17), "Обед", {Food(Product("Суп", 30), "1e3")});

  MealId ids[3];
  {
    Diary diary(path_);
    ids[0] = diary.Record(breakfast, kToday);
    ids[1] = diary.Record(snack, kToday);
    ids[2] = diary.Record(lunch, kToday);
  }
  const Diary diary(path_);  // read from the file anew
  const std::vector<RecordedMeal> day = diary.Day(Day(2026, 12, 16));
  // Asserted before indexing, as a shorter vector would be read past its end.
  ASSERT_EQ(day.size(), 2u);
  // Record returns only the meal's id, so the expected food ids are taken from the meal just read.
  EXPECT_EQ(day[0], AsRead(breakfast, ids[0], FoodIds(day[0])));
  EXPECT_EQ(day[1], AsRead(snack, ids[1], FoodIds(day[1])));
  EXPECT_EQ(day[1].person, PersonalData{});
  EXPECT_EQ(diary.Meal(ids[2]), AsRead(lunch, ids[2], FoodIds(*diary.Meal(ids[2]))));
  // The 16th has two meals but is listed once, and the days come in ascending order.
  EXPECT_THAT(diary.DaysWithRecords(Day(2026, 12, 1), Day(2026, 12, 31)),
              ElementsAre(Day(2026, 12, 16), Day(2026, 12, 17)));
  EXPECT_THAT(diary.DaysWithRecords(Day(2026, 12, 17), Day(2027, 1, 1)),
              ElementsAre(Day(2026, 12, 17)));
  // Both ends of the range count: two meals on the 16th and one on the 17th.
  EXPECT_EQ(diary.Meals(Day(2026, 12, 16), Day(2026, 12, 17)).size(), 3u);
}

TEST_F(DiaryTest, RefusesWhatIsNoMealAndWritesNothing) {
  Diary diary(path_);
  // Passed to Record as the current day, so the 17th in the table is a day in the future whatever
  // the real clock says.
  const Date today = Day(2026, 12, 16);
  const auto soup = [](std::string grams) { return Food(Product("Суп", 30), std::move(grams)); };
  // Builds the expected message with the grams exactly as typed, comma and sign included.
  const auto amount = [](std::string_view grams, std::string_view why) {
    return "Количество продукта «Суп» (" + std::string(grams) +
           " г) не записано: " + std::string(why);
  };
  const std::string tooMuch = "дневник принимает не больше 100000 г одного продукта";
  // One refused meal per row. A good food before a bad one does not save the meal. 100000,0001 g
  // is one unit over the bound, and 900000000000000 g is 9·10^18 units, just under the signed
  // 64-bit limit of about 9.22·10^18, so it is the bound that refuses it and not an overflow.
  const struct {
    RecordedMeal meal;
    std::string message;
  } cases[] = {
      {Meal(today, "Обед", {}), std::string(kEmptyMealMessage)},
      {Meal(today, "", {soup("100")}), std::string(kNoMealNameMessage)},
      {Meal(today, "Обед", {soup("100"), soup("0")}), amount("0", "оно должно быть больше нуля")},
      {Meal(today, "Обед", {soup("-0,0001")}), amount("-0,0001", "оно должно быть больше нуля")},
      {Meal(today, "Обед", {soup("100000,0001")}), amount("100000,0001", tooMuch)},
      {Meal(today, "Обед", {soup("900000000000000")}), amount("900000000000000", tooMuch)},
      {Meal(Day(2026, 12, 17), "Обед", {soup("100")}),
       "Дата 17.12.2026 ещё не наступила: в дневник записывается то, что уже съедено"},
      {Meal(Day(1899, 12, 31), "Обед", {soup("100")}),
       "Дата 31.12.1899 раньше 1900 года: таких дат дневник не записывает"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_THAT([&] { diary.Record(c.meal, today); }, ThrowsMessage<DiaryError>(StrEq(c.message)));
  }
  // Meals are checked before anything is created: after all the refusals there is not even a
  // folder.
  EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "data"));

  // The bounds themselves are recorded.
  diary.Record(Meal(today, "Обед", {soup("100000"), soup("0,0001")}), today);
  diary.Record(Meal(Day(1900, 1, 1), "Обед", {soup("1")}), today);
  EXPECT_EQ(diary.Day(today).front().foods.front().grams, kMaxRecordedGrams);
  EXPECT_EQ(diary.Day(Day(1900, 1, 1)).size(), 1u);
  // Two limits work apart: above 100000 g is refused, above 5000 g only needs confirming. Exactly
  // 5000 g passes without a question, and one ten-thousandth more asks.
  EXPECT_TRUE(GramsNeedConfirming(5000 * kDecimal4Scale + 1));
  EXPECT_FALSE(GramsNeedConfirming(5000 * kDecimal4Scale));
}

// What the windows ask before an amount above 5000 g, and say of grams
// typed in the diary window that are no number: the food by its name.
TEST(DiaryWords, LargeAmountsAskedAndGramsThatAreNoNumberNamed) {
  const RecordedFood apples = Food(Product("Яблоки", 50), "12000");
  const RecordedFood milk = Food(Product("Молоко", 60), "6000,5");
  // A single food passed as a pointer and a count. It is named within the question itself, while
  // several foods are listed below it, one to a line.
  EXPECT_EQ(LargeGramsQuestion("Записать", {&apples, 1}),
            "Записать 12000 г продукта «Яблоки»? Это больше 5000 г одного продукта: проверьте, "
            "нет ли опечатки.");
  const std::vector<RecordedFood> both = {apples, milk};
  EXPECT_EQ(LargeGramsQuestion("Вписать в списки", both),
            "Вписать в списки столько? Больше 5000 г одного продукта:\n«Яблоки» — 12000 г\n"
            "«Молоко» — 6000,5 г\nПроверьте, нет ли опечатки.");

  // Spaces around the number are dropped, and 150,5 g becomes 1505000 ten-thousandths.
  EXPECT_EQ(ReadEditedGrams(apples, " 150,5 ", kComma), 1505000);
  // With a decimal comma in force, "150.5" is no number; the message quotes the text as it was
  // typed.
  for (const std::string_view text : {"", "abc", "150.5"}) {
    EXPECT_THAT([&] { ReadEditedGrams(apples, text, kComma); },
                ThrowsMessage<DiaryError>(
                    StrEq("Граммы продукта «Яблоки»: «" + std::string(text) + "» — не число")));
  }
}

TEST_F(DiaryTest, TwoDiariesOnOneFileSeeEachOther) {
  Diary first(path_);
  Diary second(path_);  // opened before the file exists
  // With no file yet there is nothing that could have changed.
  EXPECT_FALSE(second.ChangedElsewhere());
  first.Record(Breakfast(Day(2026, 12, 16)), kToday);
  EXPECT_TRUE(second.ChangedElsewhere());  // the file appeared
  EXPECT_TRUE(second.Exists());
  // The change was reported once above and is not reported again until another one comes.
  EXPECT_FALSE(second.ChangedElsewhere());
  second.Record(Breakfast(Day(2026, 12, 16)), kToday);
  EXPECT_FALSE(second.ChangedElsewhere());  // its own change
  EXPECT_EQ(first.Day(Day(2026, 12, 16)).size(), 2u);
  // Reading the day just above already showed the other's meal, but did not use up the notice;
  // only asking does.
  EXPECT_TRUE(first.ChangedElsewhere());
  EXPECT_FALSE(first.ChangedElsewhere());
}

TEST_F(DiaryTest, EditsAndTheirUndo) {
  Diary diary(path_);
  const MealId breakfastId = diary.Record(Breakfast(Day(2026, 12, 16)), kToday);
  const MealId lunchId =
      diary.Record(Meal(Day(2026, 12, 16), "Обед", {Food(Product("Суп", 30), "250")}), kToday);
  const std::vector<RecordedMeal> before = diary.Day(Day(2026, 12, 16));
  // Refers into the vector above, which must therefore stay unchanged while the rows below use it.
  const RecordedMeal& breakfast = before[0];

  // Each edit, what the day looks like after it, then its undo.
  const struct {
    const char* what;
    std::function<UndoStep()> edit;
    // Called between the edit and its undo, with the day read anew and the step the edit returned.
    std::function<void(const std::vector<RecordedMeal>&, const UndoStep&)> check;
  } cases[] = {
      {"grams", [&] { return diary.SetGrams(breakfast.foods[1], "40.5", 405000); },
       [&](const std::vector<RecordedMeal>& after, const UndoStep& step) {
         EXPECT_EQ(after[0].foods[1].gramsText, "40.5");
         EXPECT_EQ(after[0].foods[1].grams, 405000);
         // The step keeps the food both before and after the edit, so an undo can tell whether the
         // row is still as the edit left it.
         EXPECT_EQ(step, UndoStep(GramsEdit{breakfast.foods[1], after[0].foods[1]}));
       }},
      {"middle food", [&] { return diary.DeleteFood(breakfast.foods[1]); },
       [&](const std::vector<RecordedMeal>& after, const UndoStep& step) {
         // Inside a lambda a failed ASSERT leaves only the lambda; the undo after it still runs.
         ASSERT_EQ(after[0].foods.size(), 2u);
         EXPECT_EQ(after[0].foods[0], breakfast.foods[0]);
         EXPECT_EQ(after[0].foods[1], breakfast.foods[2]);
         EXPECT_EQ(step, UndoStep(DeletedFood{breakfastId, breakfast.foods[1]}));
       }},
      {"last food of a meal", [&] { return diary.DeleteFood(before[1].foods[0]); },
       [&](const std::vector<RecordedMeal>& after, const UndoStep& step) {
         ASSERT_EQ(after.size(), 1u);
         // A meal is not left without foods: deleting its only one deletes the meal, and the step
         // holds the whole meal so that an undo brings back both.
         EXPECT_EQ(step, UndoStep(DeletedMeal{before[1]}));
       }},
      {"meal", [&] { return diary.DeleteMeal(breakfast); },
       [&](const std::vector<RecordedMeal>& after, const UndoStep& step) {
         ASSERT_EQ(after.size(), 1u);
         EXPECT_EQ(after[0].id, lunchId);
         EXPECT_EQ(step, UndoStep(DeletedMeal{breakfast}));
       }},
  };
  // All rows run on one diary, so each relies on the undo before it having restored the day
  // completely, ids and order included.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UndoStep step = c.edit();
    c.check(diary.Day(Day(2026, 12, 16)), step);
    diary.Undo(step);
    EXPECT_EQ(diary.Day(Day(2026, 12, 16)), before);
  }
  // An undone deletion keeps its place among later records.
  const UndoStep step = diary.DeleteMeal(breakfast);
  // Recorded while the breakfast is missing, so an undo that simply appended the meal would put it
  // last.
  diary.Record(Breakfast(Day(2026, 12, 16)), kToday);
  diary.Undo(step);
  const std::vector<RecordedMeal> after = diary.Day(Day(2026, 12, 16));
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], breakfast);

  // An edit of grams keeps the bounds of recording.
  EXPECT_THAT([&] { diary.SetGrams(breakfast.foods[0], "0", 0); },
              ThrowsMessage<DiaryError>(StrEq("Количество продукта «Молоко коровье» (0 г) не "
                                              "записано: оно должно быть больше нуля")));
  // The refused edit left the restored meal exactly as it was.
  EXPECT_EQ(diary.Day(Day(2026, 12, 16))[0], breakfast);
}

TEST_F(DiaryTest, EditsOfWhatIsGoneAreRefused) {
  Diary diary(path_);
  const MealId id = diary.Record(Breakfast(Day(2026, 12, 16)), kToday);
  // A copy from before the edits below; its second food keeps its old grams here, but what the
  // refusals report is that the record is gone.
  const RecordedMeal meal = *diary.Meal(id);
  Diary other(path_);  // another window
  const UndoStep deletedFood = diary.DeleteFood(meal.foods[0]);
  const UndoStep gramsEdit = diary.SetGrams(meal.foods[1], "1", 10000);
  // The other window reads the meal anew, because the two edits above changed it and deleting from
  // an outdated copy is refused.
  other.DeleteMeal(*other.Meal(id));

  // Two different refusals: a new edit of a deleted record says that it is gone, while an undo
  // says that the record was changed in the meantime.
  const std::string gone = "Не удалось изменить дневник " + Quoted(path_) +
                           ": этой записи в нём уже нет (её удалили в другом окне Витограма)";
  const std::string taken = "Не удалось отменить правку в дневнике " + Quoted(path_) +
                            ": эту запись тем временем изменили в другом окне Витограма";
  EXPECT_THAT([&] { diary.SetGrams(meal.foods[1], "2", 20000); },
              ThrowsMessage<DiaryError>(StrEq(gone)));
  EXPECT_THAT([&] { diary.DeleteFood(meal.foods[1]); }, ThrowsMessage<DiaryError>(StrEq(gone)));
  EXPECT_THAT([&] { diary.DeleteMeal(meal); }, ThrowsMessage<DiaryError>(StrEq(gone)));
  // The deleted food has no meal to return to, and the grams edit no row to restore.
  EXPECT_THAT([&] { diary.Undo(deletedFood); }, ThrowsMessage<DiaryError>(StrEq(taken)));
  EXPECT_THAT([&] { diary.Undo(gramsEdit); }, ThrowsMessage<DiaryError>(StrEq(taken)));
  // Neither undo brought back a part of the deleted meal.
  EXPECT_TRUE(diary.Day(Day(2026, 12, 16)).empty());

  // Undoing one deletion twice: the second finds its place taken.
  const MealId again = diary.Record(Breakfast(Day(2026, 12, 16)), kToday);
  const UndoStep step = diary.DeleteMeal(*diary.Meal(again));
  diary.Undo(step);
  EXPECT_THAT([&] { diary.Undo(step); }, ThrowsMessage<DiaryError>(StrEq(taken)));
  // The refused second undo added no duplicate.
  EXPECT_EQ(diary.Day(Day(2026, 12, 16)).size(), 1u);
}

}  // namespace
}  // namespace vitogram::test
