/*
 * Runs each edit through Apply, which picks the diary call that fits the variant's alternative and
 * hands back its UndoStep, and keeps the edits on two stacks. Undo moves a change from done_ to
 * undone_; Redo makes it afresh, so a redone edit gets a new UndoStep.
 */
#include "app/diary/diaryedits.h"

#include <utility>

namespace vitogram {
namespace {

template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

}  // namespace

UndoStep DiaryEdits::Apply(const Change& change) {
  return std::visit(
      Overloaded{
          [this](const NewGrams& grams) {
            return diary_.SetGrams(grams.food, grams.gramsText, grams.grams);
          },
          [this](const FoodDeletion& deletion) { return diary_.DeleteFood(deletion.food); },
          [this](const MealDeletion& deletion) { return diary_.DeleteMeal(deletion.meal); },
      },
      change);
}

void DiaryEdits::Make(Change change) {
  // Apply comes before the push: when it throws, done_ is untouched, and the callers do not reach
  // the line that clears or pops undone_.
  UndoStep undo = Apply(change);
  done_.push_back({std::move(change), std::move(undo)});
}

void DiaryEdits::SetGrams(FoodId food, std::string gramsText, Decimal4 grams) {
  Make(NewGrams{food, std::move(gramsText), grams});
  undone_.clear();
}

void DiaryEdits::DeleteFood(FoodId food) {
  Make(FoodDeletion{food});
  undone_.clear();
}

void DiaryEdits::DeleteMeal(MealId meal) {
  Make(MealDeletion{meal});
  undone_.clear();
}

void DiaryEdits::Undo() {
  if (done_.empty()) return;
  // The entry leaves done_ only after the diary has undone it, so a throw here keeps it on the
  // stack.
  diary_.Undo(done_.back().undo);
  undone_.push_back(std::move(done_.back().change));
  done_.pop_back();
}

void DiaryEdits::Redo() {
  if (undone_.empty()) return;
  // The undo put back the original ids, so the same change applies again.
  Make(undone_.back());
  undone_.pop_back();
}

void DiaryEdits::Clear() {
  done_.clear();
  undone_.clear();
}

}  // namespace vitogram
