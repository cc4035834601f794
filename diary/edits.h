#pragma once

// The edits made in a diary window, for undo and redo while it is open.
// Each edit goes to the diary at once, in its own transaction, carrying
// the row as the window last saw it; the history keeps what undoes it
// (the diary's UndoStep), which also makes it again. An edit, an undo or a
// redo over a row that another copy of the program has changed since is
// refused by the diary with its DiaryError, and the history is then as it
// was before the call: the window reads the day again, and the user sees
// the other copy's change.

#include <string_view>
#include <vector>

#include "diary/diary.h"

namespace vitogram {

class DiaryEdits {
 public:
  explicit DiaryEdits(Diary& diary) : diary_(diary) {}

  void SetGrams(const RecordedFood& seen, std::string_view gramsText, Decimal4 grams);
  void DeleteFood(const RecordedFood& seen);
  void DeleteMeal(const RecordedMeal& seen);
  void SetMeasurement(const Measurement& seen, const Measurement& changed, Date today);
  void DeleteMeasurement(const Measurement& seen);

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
  void Done(UndoStep step);

  Diary& diary_;
  std::vector<UndoStep> done_;
  std::vector<UndoStep> undone_;  // each as Undo took it
};

}  // namespace vitogram
