// A window's history of edits: undo and redo of each edit, and two copies
// of the program on one diary, where neither ever writes over what the
// other changed since it last read the day.

#include "diary/edits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "testing/diary_records.h"

namespace vitogram::test {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

class DiaryEditsTest : public DiaryTest {
 protected:
  void SetUp() override {
    mine_.Record(Meal(kDay, "Завтрак",
                      {Food(Product("Молоко", 60), "100"), Food(Product("Хлеб", 250), "30")}),
                 kToday);
    mine_.Record(Meal(kDay, "Обед", {Food(Product("Суп", 30), "250")}), kToday);
  }

  std::vector<RecordedMeal> Shown() const { return mine_.Day(kDay); }

  const Date kDay = Day(2026, 12, 16);
  Diary mine_{path_};
  Diary other_{path_};  // another copy of the program on the same file
  DiaryEdits edits_{mine_};
  std::vector<RecordedMeal> seen_;  // the day as this window last read it
};

TEST_F(DiaryEditsTest, EachEditIsUndoneAndMadeAgain) {
  const std::vector<RecordedMeal> start = Shown();
  edits_.SetGrams(start[0].foods[0], "150", 1500000);
  edits_.DeleteFood(Shown()[0].foods[1]);
  edits_.DeleteMeal(Shown()[1]);
  const std::vector<RecordedMeal> end = Shown();
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].foods.size(), 1u);
  EXPECT_EQ(end[0].foods[0].gramsText, "150");

  for (int i = 0; i < 3; ++i) edits_.Undo();
  EXPECT_EQ(Shown(), start);
  EXPECT_FALSE(edits_.CanUndo());
  edits_.Undo();  // nothing to undo: nothing happens
  for (int i = 0; i < 3; ++i) edits_.Redo();
  EXPECT_EQ(Shown(), end);
  EXPECT_FALSE(edits_.CanRedo());

  // A new edit forgets what was undone.
  edits_.Undo();
  edits_.SetGrams(Shown()[0].foods[0], "160", 1600000);
  EXPECT_FALSE(edits_.CanRedo());
  EXPECT_EQ(Shown()[1].name, "Обед");
}

// The other copy changes a row after this window read it, then this window
// edits, undoes or makes again an edit of that row: refused, the other's
// change kept, this history as it was.
TEST_F(DiaryEditsTest, NothingIsWrittenOverAnotherCopysChange) {
  const std::string changed = "Не удалось изменить дневник " + Quoted(path_) +
                              ": этот продукт изменён в другом окне Витограма";
  const std::string mealChanged = "Не удалось изменить дневник " + Quoted(path_) +
                                  ": этот приём пищи изменён в другом окне Витограма";
  const std::string undoTaken = "Не удалось отменить правку в дневнике " + Quoted(path_) +
                                ": эту запись тем временем изменили в другом окне Витограма";
  const auto otherSets = [this](std::string grams) {
    const RecordedFood milk = other_.Day(kDay)[0].foods[0];
    other_.SetGrams(milk, grams, ParseDecimal(grams, kComma));
  };
  const struct {
    const char* what;
    std::function<void()> before;  // what this window does first, and reads again after
    std::function<void()> act;     // what it does once the other copy has changed the milk
    std::string message;
  } cases[] = {
      {"an edit of grams", [] {}, [&] { edits_.SetGrams(seen_[0].foods[0], "200", 2000000); },
       changed},
      {"a deletion of the food", [] {}, [&] { edits_.DeleteFood(seen_[0].foods[0]); }, changed},
      {"a deletion of its meal", [] {}, [&] { edits_.DeleteMeal(seen_[0]); }, mealChanged},
      {"an undo of an edit", [&] { edits_.SetGrams(Shown()[0].foods[0], "200", 2000000); },
       [&] { edits_.Undo(); }, undoTaken},
      {"a redo of an edit",
       [&] {
         edits_.SetGrams(Shown()[0].foods[0], "200", 2000000);
         edits_.Undo();
       },
       [&] { edits_.Redo(); }, changed},
      {"a redo of a deletion",
       [&] {
         edits_.DeleteFood(Shown()[0].foods[0]);
         edits_.Undo();
       },
       [&] { edits_.Redo(); }, changed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    edits_.Clear();
    c.before();
    seen_ = Shown();
    const bool canUndo = edits_.CanUndo();
    const bool canRedo = edits_.CanRedo();
    otherSets("300");

    EXPECT_THAT(c.act, ThrowsMessage<DiaryError>(StrEq(c.message)));
    const std::vector<RecordedMeal> now = Shown();
    ASSERT_EQ(now[0].foods.size(), 2u);
    EXPECT_EQ(now[0].foods[0].gramsText, "300");
    EXPECT_EQ(edits_.CanUndo(), canUndo);
    EXPECT_EQ(edits_.CanRedo(), canRedo);
    otherSets("100");
  }
}

}  // namespace
}  // namespace vitogram::test
