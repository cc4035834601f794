// The user's own foods in the diary: read with the file's other rows,
// added, replaced and deleted, each change one transaction.

#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>

#include "diary/diary.h"
#include "diary/impl.h"
#include "diary/own_food_rows.h"

namespace vitogram {
namespace {

// Applies the same OwnFoodFault that ReadOwnFoods applies to rows, so a food that reading would
// call damage is refused before it is written.
void CheckWritable(const OwnFood& food) {
  if (std::optional<std::string> fault = OwnFoodFault(food)) {
    throw std::invalid_argument("own food «" + food.product.Name + "»: " + *fault);
  }
}

std::string Changing(const std::filesystem::path& path) {
  return "Не удалось изменить дневник " + Quoted(path) + ": ";
}

}  // namespace

// Call it inside a transaction, as both callers do: the food, its ingredients and its portions are
// separate inserts that belong together. The food row goes first because the others refer to its
// id.
OwnFoodId Diary::Impl::InsertOwnFood(const OwnFood& food, std::optional<OwnFoodId> id) {
  try {
    sqlite::Statement& insert = Statement(Sql::kInsertOwnFood);
    // Leaves the statement ready for the next food even when Step throws.
    sqlite::ResetOnExit reset(insert);
    BindOwnFood(insert, food, id);
    insert.Step();
  } catch (const sqlite::SqliteError& e) {
    // Just a clash with a unique column is explained as a name already taken; other errors, a
    // primary key clash among them, go on unchanged.
    if (e.extendedCode() != SQLITE_CONSTRAINT_UNIQUE) throw;
    throw DiaryError(std::string(kWriteFailure) + " " + Quoted(path) + ": продукт «" +
                     ShownText(food.product.Name, kQuotedCharacters) +
                     "» уже есть среди ваших продуктов (его добавили в другом окне Витограма)");
  }
  // Taken before the loops, since each insert there can change the last rowid.
  const OwnFoodId made = sqlite3_last_insert_rowid(db.get());
  for (std::size_t i = 0; i < food.ingredients.size(); ++i) {
    const Ingredient& ingredient = food.ingredients[i];
    Statement(Sql::kInsertIngredient)
        .Bind(1, made)
        .Bind(2, static_cast<std::int64_t>(i))
        .Bind(3, ingredient.name)
        .Bind(4, ingredient.group)
        .Bind(5, ingredient.grams)
        .Run();
  }
  for (std::size_t i = 0; i < food.portions.size(); ++i) {
    Statement(Sql::kInsertPortion)
        .Bind(1, made)
        .Bind(2, static_cast<std::int64_t>(i))
        .Bind(3, food.portions[i].Measure)
        .Bind(4, food.portions[i].Grams)
        .Run();
  }
  return made;
}

// Binds the same id to all three statements and leaves their reset to ReadOwnFoods. An id with no
// row gives nullopt, not an error.
std::optional<OwnFood> Diary::Impl::ReadOwnFood(OwnFoodId id) {
  sqlite::Statement& foods = Statement(Sql::kOwnFoodById);
  sqlite::Statement& ingredients = Statement(Sql::kIngredientsOf);
  sqlite::Statement& portions = Statement(Sql::kPortionsOf);
  foods.Bind(1, id);
  ingredients.Bind(1, id);
  portions.Bind(1, id);
  std::vector<OwnFood> read = ReadOwnFoods(foods, ingredients, portions, path);
  if (read.empty()) return std::nullopt;
  return std::move(read.front());
}

namespace {

[[noreturn]] void Gone(const std::filesystem::path& path) {
  throw DiaryError(Changing(path) +
                   "этого продукта в нём уже нет (его удалили в другом окне Витограма)");
}

}  // namespace

// Another copy of the program may have changed or deleted it since the
// window read it.
void Diary::Impl::CheckOwnFoodUnchanged(const OwnFood& seen) {
  // Has to run in the same transaction as the write that follows; otherwise another process could
  // change the food between the check and the write.
  const std::optional<OwnFood> now = ReadOwnFood(seen.id);
  if (!now) Gone(path);
  if (*now != seen) {
    throw DiaryError(Changing(path) + "этот продукт изменён в другом окне Витограма");
  }
}

std::vector<OwnFood> Diary::OwnFoods() const {
  Impl& impl = *impl_;
  // A diary that does not exist yet gives an empty list and is not created by reading.
  if (!impl.OpenIfThere()) return {};
  return Guarded(kReadFailure, impl.path, [&] {
    // Foods, ingredients and portions are three statements: of one moment,
    // a dish another copy adds meanwhile is no ingredient without its food.
    const Snapshot snapshot(impl.db);
    return ReadOwnFoods(impl.Statement(Sql::kOwnFoods), impl.Statement(Sql::kIngredients),
                        impl.Statement(Sql::kPortions), impl.path);
  });
}

std::vector<OwnFoodId> Diary::AddOwnFoods(std::span<const OwnFood> foods) {
  // The whole list is checked before the file is opened, so one bad food neither creates a diary
  // nor starts a transaction.
  for (const OwnFood& food : foods) CheckWritable(food);
  Impl& impl = *impl_;
  impl.OpenOrCreate();
  // One transaction for the whole list: if the third food clashes by name, the first two are not
  // kept either. The ids come back in the order of `foods`.
  return impl.InTransaction([&] {
    std::vector<OwnFoodId> ids;
    ids.reserve(foods.size());
    for (const OwnFood& food : foods) ids.push_back(impl.InsertOwnFood(food, std::nullopt));
    return ids;
  });
}

void Diary::ReplaceOwnFood(const OwnFood& seen, const OwnFood& edited) {
  CheckWritable(edited);
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) Gone(impl.path);
  impl.InTransaction([&] {
    // Must come before the delete, which would take away the very row it compares.
    impl.CheckOwnFoodUnchanged(seen);
    // Its ingredients and portions go with it, and come back as edited.
    impl.Statement(Sql::kDeleteOwnFood).Bind(1, seen.id).Run();
    // Inserted under the old id, so the edited food keeps it; the id inside `edited` is not looked
    // at. The delete has to come first, or the old row would still hold this id.
    impl.InsertOwnFood(edited, seen.id);
  });
}

void Diary::DeleteOwnFood(const OwnFood& seen) {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) Gone(impl.path);
  impl.InTransaction([&] {
    // Refuses when the stored food differs from the one the user saw, so a change made elsewhere
    // is not deleted unseen.
    impl.CheckOwnFoodUnchanged(seen);
    impl.Statement(Sql::kDeleteOwnFood).Bind(1, seen.id).Run();
  });
}

std::vector<OwnFood> ReadOwnFoods(const std::filesystem::path& path) {
  struct stat facts {};
  // Just a missing file means no foods; on any other stat error the path goes on to the header
  // check.
  if (::stat(path.c_str(), &facts) != 0 && errno == ENOENT) return {};
  const DiaryHeader header = CheckDiaryHeader(path);
  return Guarded(kOpenFailure, path, [&] {
    Inspection inspection(path, header, path, nullptr);
    // A diary older than kOwnFoodsVersion gives an empty list before the own-food queries are
    // prepared. The return type is spelled out so that both returns of the lambda agree.
    if (CheckOpenFile(inspection.connection(), path) < kOwnFoodsVersion) {
      return std::vector<OwnFood>{};
    }
    const Snapshot snapshot(inspection.connection());
    return ReadEveryOwnFood(inspection.connection(), path);
  });
}

}  // namespace vitogram
