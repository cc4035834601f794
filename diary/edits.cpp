#include "diary/edits.h"

#include <utility>
#include <variant>

namespace vitogram {

void DiaryEdits::Done(UndoStep step) {
  done_.push_back(std::move(step));
  undone_.clear();
}

void DiaryEdits::SetGrams(const RecordedFood& seen, std::string_view gramsText, Decimal4 grams) {
  Done(diary_.SetGrams(seen, gramsText, grams));
}

void DiaryEdits::DeleteFood(const RecordedFood& seen) {
  Done(diary_.DeleteFood(seen));
}

void DiaryEdits::DeleteMeal(const RecordedMeal& seen) {
  Done(diary_.DeleteMeal(seen));
}

void DiaryEdits::Undo() {
  if (done_.empty()) return;
  diary_.Undo(done_.back());
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
}

void DiaryEdits::Redo() {
  if (undone_.empty()) return;
  // The undo put the rows back as the edit found them, with their ids: the
  // same edit, over the rows as they now are.
  const UndoStep& step = undone_.back();
  UndoStep again;
  if (const auto* grams = std::get_if<GramsEdit>(&step)) {
    again = diary_.SetGrams(grams->before, grams->after.gramsText, grams->after.grams);
  } else if (const auto* food = std::get_if<DeletedFood>(&step)) {
    again = diary_.DeleteFood(food->food);
  } else {
    again = diary_.DeleteMeal(std::get<DeletedMeal>(step).meal);
  }
  undone_.pop_back();
  done_.push_back(std::move(again));
}

void DiaryEdits::Clear() {
  done_.clear();
  undone_.clear();
}

}  // namespace vitogram
