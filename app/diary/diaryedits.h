#pragma once

// The edits made in the diary window, for undo and redo while it is open.
// Each edit goes to the diary at once, in its own transaction; the history
// keeps what undoes it (the diary's UndoStep) and what makes it again.
// Failures throw DiaryError from the diary, and the history is then as it
// was before the call.

#include <string>
#include <variant>
#include <vector>

#include "diary/diary.h"

namespace vitogram {

class DiaryEdits {
 public:
  explicit DiaryEdits(Diary& diary) : diary_(diary) {}

  void SetGrams(FoodId food, std::string gramsText, Decimal4 grams);
  void DeleteFood(FoodId food);
  void DeleteMeal(MealId meal);

  bool CanUndo() const { return !done_.empty(); }
  bool CanRedo() const { return !undone_.empty(); }
  // Undoes the latest edit not undone; nothing when there is none.
  void Undo();
  // Makes the latest undone edit again; nothing when there is none. A new
  // edit forgets what was undone.
  void Redo();
  // Forgets every edit, as when the window closes or the diary is replaced.
  void Clear();

 private:
  struct NewGrams {
    FoodId food;
    std::string gramsText;
    Decimal4 grams;
  };
  struct FoodDeletion {
    FoodId food;
  };
  struct MealDeletion {
    MealId meal;
  };
  using Change = std::variant<NewGrams, FoodDeletion, MealDeletion>;
  struct Edit {
    Change change;
    UndoStep undo;
  };

  UndoStep Apply(const Change& change);
  void Make(Change change);

  Diary& diary_;
  std::vector<Edit> done_;
  std::vector<Change> undone_;
};

}  // namespace vitogram
