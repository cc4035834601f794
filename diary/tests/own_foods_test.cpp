// The user's own foods in the diary: kept whole with their ingredients and
// portions, changed only over what the window saw, and carried by backup
// and restore.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diary/diary.h"
#include "diary/sqlite.h"
#include "testing/diary_records.h"

namespace vitogram::test {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Foods are saved, edited and deleted through Diary, then checked through its list and, for the
// ingredient and portion tables, by counting rows over a separate SQLite connection. The builders
// make foods without ids; WithId adds the one AddOwnFoods returned, so whole foods can be
// compared. Replacing or deleting takes the food as the caller last saw it, so a test must pass on
// the latest saved state from step to step. Two Diary objects on one path play two windows.
OwnFood Syrniki() {
  OwnFood food;
  food.product.Name = "Сырники";
  food.product.Protein = 17.25f;
  food.product.Energy = 220.5f;
  food.portions = {{"1 штука", 50 * kDecimal4Scale}};
  return food;
}

// Fills both child lists, so that saving it puts rows in the ingredient and portion tables. The
// nutrient values are set by hand and are not derived from the ingredients.
OwnFood Borsch() {
  OwnFood dish;
  dish.kind = OwnFoodKind::kDish;
  dish.product.Name = "Борщ";
  dish.product.Energy = 49.1234f;
  dish.product.Fibre = 0.1f;
  dish.group = 6;
  dish.cookedGrams = 2500 * kDecimal4Scale;
  dish.ingredients = {{"Свёкла", 6, 300 * kDecimal4Scale}, {"Говядина", 2, 35'2500}};
  dish.portions = {{"1 тарелка", 300 * kDecimal4Scale}};
  return dish;
}

OwnFood WithId(OwnFood food, OwnFoodId id) {
  food.id = id;
  return food;
}

// The table name is joined into the SQL because SQLite cannot bind an identifier as a parameter;
// pass only literal table names.
std::int64_t Rows(const std::filesystem::path& file, const std::string& table) {
  sqlite::Connection db(file, SQLITE_OPEN_READONLY);
  return db.QueryInt("SELECT count(*) FROM " + table);
}

TEST_F(DiaryTest, OwnFoodsAreKeptWholeAndChangedWhole) {
  Diary diary(path_);
  // Reading comes before the existence check on purpose: asking for the foods of a diary not yet
  // made gives an empty list and must not create the file.
  EXPECT_TRUE(diary.OwnFoods().empty());
  EXPECT_FALSE(diary.Exists());
  // The first save makes the diary.
  const std::vector<OwnFoodId> ids = diary.AddOwnFoods(std::vector{Syrniki(), Borsch()});
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_TRUE(diary.Exists());
  // Ids come back in the order the foods were given, so the two lists pair up by index.
  const std::vector<OwnFood> saved = {WithId(Syrniki(), ids[0]), WithId(Borsch(), ids[1])};
  EXPECT_EQ(diary.OwnFoods(), saved);
  // A fresh object has nothing remembered from the save, so this reads what reached the disk.
  EXPECT_EQ(Diary(path_).OwnFoods(), saved);
  EXPECT_EQ(ReadOwnFoods(path_), saved);

  // Edited: its ingredients and portions as edited, its id kept.
  OwnFood edited = saved[1];
  edited.product.Name = "Борщ с фасолью";
  // One ingredient is swapped for another and the portions are emptied, so a replace that merely
  // added or updated rows would leave old ones behind.
  edited.ingredients.pop_back();
  edited.ingredients.push_back({"Фасоль", 5, 80 * kDecimal4Scale});
  edited.portions.clear();
  diary.ReplaceOwnFood(saved[1], edited);
  EXPECT_EQ(diary.OwnFoods(), (std::vector{saved[0], edited}));

  // Takes `edited`, not `saved[1]`: the food passed has to match what is stored now.
  diary.DeleteOwnFood(edited);
  EXPECT_EQ(diary.OwnFoods(), (std::vector{saved[0]}));
  // Counted in the tables themselves, since rows left without their food would not show in the
  // list. The one portion that remains is «1 штука» of «Сырники».
  EXPECT_EQ(Rows(path_, "own_food_ingredient"), 0);
  EXPECT_EQ(Rows(path_, "own_food_portion"), 1);

  // What no list could show is never written.
  OwnFood tabbed = Syrniki();
  tabbed.product.Name = "Сыр\tники";
  EXPECT_THROW(diary.AddOwnFoods({{tabbed}}), std::invalid_argument);
}

// Two copies of the program: a name the other took meanwhile, and a food the
// other changed or deleted, are refused, changing nothing.
TEST_F(DiaryTest, OwnFoodsChangedInAnotherWindowAreNotWrittenOver) {
  Diary mine(path_);
  Diary other(path_);
  // The id is copied out of the temporary vector before that vector is gone.
  const OwnFood syrniki = WithId(Syrniki(), mine.AddOwnFoods({{Syrniki()}})[0]);
  const std::string changing = "Не удалось изменить дневник " + Quoted(path_) + ": ";

  EXPECT_THAT(
      [&] {
        // «Борщ» comes first and is acceptable by itself, so the refusal of «Сырники» after it has
        // to undo a food already added. The list checked below holds no «Борщ».
        other.AddOwnFoods(std::vector{Borsch(), Syrniki()});
      },
      ThrowsMessage<DiaryError>(
          StrEq("Не удалось записать дневник " + Quoted(path_) +
                ": продукт «Сырники» уже есть среди ваших продуктов (его добавили в "
                "другом окне Витограма)")));
  EXPECT_EQ(mine.OwnFoods(), (std::vector{syrniki}));

  OwnFood theirs = syrniki;
  theirs.product.Energy = 200;
  other.ReplaceOwnFood(syrniki, theirs);
  OwnFood ours = syrniki;
  // Our edit starts from the energy of 220.5 seen before, while 200 is stored by now. Writing 240
  // would silently lose the other window's change.
  ours.product.Energy = 240;
  EXPECT_THAT(
      [&] { mine.ReplaceOwnFood(syrniki, ours); },
      ThrowsMessage<DiaryError>(StrEq(changing + "этот продукт изменён в другом окне Витограма")));
  EXPECT_THAT(
      [&] { mine.DeleteOwnFood(syrniki); },
      ThrowsMessage<DiaryError>(StrEq(changing + "этот продукт изменён в другом окне Витограма")));
  other.DeleteOwnFood(theirs);
  // Passes the last stored state, so the refusal can only be about the food being gone, not about
  // it having changed.
  EXPECT_THAT(
      [&] { mine.DeleteOwnFood(theirs); },
      ThrowsMessage<DiaryError>(
          StrEq(changing + "этого продукта в нём уже нет (его удалили в другом окне Витограма)")));
}

TEST_F(DiaryTest, BackupAndRestoreTakeOwnFoodsAlong) {
  Diary diary(path_);
  diary.AddOwnFoods(std::vector{Syrniki(), Borsch()});
  const std::vector<OwnFood> saved = diary.OwnFoods();
  const std::filesystem::path copy = scratch_.path() / "копия.sqlite";
  diary.Backup(copy);

  Diary elsewhere(scratch_.path() / "elsewhere" / "diary.sqlite");
  // Gives the target a food of its own first, so the comparison shows that restoring replaces the
  // list and does not add to it.
  elsewhere.AddOwnFoods({{Borsch()}});
  elsewhere.Restore(copy, kToday);
  EXPECT_EQ(elsewhere.OwnFoods(), saved);
}

}  // namespace
}  // namespace vitogram::test
