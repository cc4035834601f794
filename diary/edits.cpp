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

void DiaryEdits::SetMeasurement(const Measurement& seen, const Measurement& changed, Date today) {
  Done(diary_.SetMeasurement(seen, changed, today));
}

void DiaryEdits::DeleteMeasurement(const Measurement& seen) {
  Done(diary_.DeleteMeasurement(seen));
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
  } else if (const auto* meal = std::get_if<DeletedMeal>(&step)) {
    again = diary_.DeleteMeal(meal->meal);
  } else if (const auto* edit = std::get_if<MeasurementEdit>(&step)) {
    // Its date was checked against the day the edit was made; made again,
    // it is the same edit, so that day stands for today.
    again = diary_.SetMeasurement(edit->before, edit->after, edit->after.date);
  } else {
    again = diary_.DeleteMeasurement(std::get<DeletedMeasurement>(step).measurement);
  }
  undone_.pop_back();
  done_.push_back(std::move(again));
}

void DiaryEdits::Clear() {
  done_.clear();
  undone_.clear();
}

}  // namespace vitogram
