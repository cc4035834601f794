#pragma once

// The diary: meals recorded day by day in one SQLite file, read back, edited
// with undo, and summed into a day's and a period's figures by the same code
// as a press of «Посчитать» (diary/figures.h). The data flow:
//   record dialog --Diary::Record--> file
//   file --Diary::Day / Meal / Meals--> RecordedMeal (as recorded)
//   file --Diary::FiguresOfDay / FiguresOfPeriod--> SumMeal, ComputeDailyNorms
//   file --ExportCsv (diary/csv_export.h), Diary::Backup, Diary::Restore--> files
// The schema and the rules of the file are described in docs/diary.md.
//
// Every change is one transaction (BEGIN IMMEDIATE): it is in the file
// whole once the call returns, or not at all. Failures throw DiaryError
// with the message for the user, naming the file; the diary is then as it
// was before the call, and the call may be tried again.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/product.h"
#include "diary/date.h"
#include "diary/error.h"
#include "diary/figures.h"
#include "diary/record.h"
#include "meal/calculator.h"
#include "number/decimal.h"

namespace vitogram {

// For tests only: limits the file to this many pages of 4096 bytes, as a
// full disk would (SQLITE_FULL); 0 means no limit.
struct DiaryOptions {
  std::uint32_t maxPageCount = 0;
};

class Diary {
 public:
  // The diary in the file at `path` (DiaryPath gives the usual place).
  // With no file there, the diary is empty and nothing is created until the
  // first Record. An existing file is checked before SQLite opens it: a
  // folder, an empty file, a file that is not a diary (random bytes, another
  // program's SQLite file) or a diary of a newer schema throws DiaryError,
  // and the file is left as it was. A diary of an older schema passes
  // PRAGMA quick_check, is copied beside itself (diary-version-N.sqlite) and
  // then brought up to date in one transaction.
  //
  // PRAGMA quick_check reads the whole file (0.1 s for ten years of
  // records), so it runs before the first change made through this object,
  // in the change's transaction, rather than at every opening: reading
  // cannot harm the file, and SQLite checks each page it reads (a damaged
  // one throws DiaryError "... файл повреждён"). A diary that fails it
  // throws DiaryError "Дневник «…» повреждён (…); он оставлен как есть",
  // and nothing is written.
  explicit Diary(std::filesystem::path path, DiaryOptions options = {});
  ~Diary();
  Diary(Diary&&) noexcept;
  Diary& operator=(Diary&&) noexcept;

  const std::filesystem::path& Path() const;

  // Runs PRAGMA quick_check now, as the first change would (see above); a
  // window may call it when idle. Nothing to check when there is no file.
  void Check() const;

  // Whether the file exists (it is made by the first Record or Restore).
  // Another copy of the program may make it at any time: this and the
  // reading calls look again while it is missing, and throw as the
  // constructor does when what they find there is no diary.
  bool Exists() const;

  // Records `meal` in one transaction and gives its id. The first record
  // makes the folder (mode 0700) and the file (0600), whole or not at all.
  // The meal's name must not be empty (DiaryError kNoMealNameMessage), nor its
  // foods (DiaryError kEmptyMealMessage). A date or moment outside the
  // years 1 to 9999 or a group outside 0 to kGroupCount - 1 throws
  // std::invalid_argument. Empty person texts are kept as not filled.
  // Another program writing at the same moment is waited for up to 5 s.
  MealId Record(const RecordedMeal& meal);

  // The days from `first` to `last` inclusive that hold a meal, ascending.
  std::vector<Date> DaysWithRecords(Date first, Date last) const;

  // The meals of one day, or of the days from `first` to `last` inclusive,
  // by date, then in the order they were recorded, each with its foods in
  // order.
  std::vector<RecordedMeal> Day(Date date) const;
  std::vector<RecordedMeal> Meals(Date first, Date last) const;

  // One meal; nothing when there is no meal of that id.
  std::optional<RecordedMeal> Meal(MealId id) const;

  // Edits, each one transaction, each giving what undoes it. A food or meal
  // that no longer exists (another window deleted it) throws DiaryError.
  // SetGrams keeps `gramsText` and `grams` as given: the caller reads the
  // text with ParseDecimal first, with a press's message when it is no number.
  UndoStep SetGrams(FoodId food, std::string_view gramsText, Decimal4 grams);
  // Deleting the last food of a meal deletes the meal: the step is then a
  // DeletedMeal. A meal never stays without food.
  UndoStep DeleteFood(FoodId food);
  UndoStep DeleteMeal(MealId meal);

  // Puts back what an edit changed, with the original ids and positions.
  // Throws DiaryError, changing nothing, when that place was taken in the
  // meantime (another copy of the program edited the same meal).
  void Undo(const UndoStep& step);

  // A day's figures and report (diary/figures.h), with `separator` the
  // decimal separator the person texts were typed with, the norms by `choice`.
  DayFigures FiguresOfDay(Date date, char separator, const NormsChoice& choice = {}) const;

  // The period's figures over the days from `first` to `last` inclusive
  // (diary/figures.h).
  PeriodFigures FiguresOfPeriod(Date first, Date last, char separator,
                                const NormsChoice& choice = {}) const;

  // Writes a consistent copy of the diary to `target` through SQLite's
  // online backup, while other copies of the program may be writing: first
  // beside it under a temporary name, then renamed onto it (replacing a
  // file there: the caller has asked the user). The copy is a diary file of
  // its own. Throws DiaryError when there is no diary yet or writing fails;
  // `target` is then as it was.
  void Backup(const std::filesystem::path& target) const;

  // Replaces the diary's content with that of the diary file `chosen`:
  // checks it as opening does (any refusal changes nothing), keeps the
  // current diary beside itself as diary-YYYY-MM-DD.sqlite for `today`
  // (diary-YYYY-MM-DD-2.sqlite, ... when that name is taken), then copies
  // `chosen` in through the online backup in one transaction and brings an
  // older schema up to date. Gives the path of the kept copy, empty when
  // there was no diary. `chosen` itself is only read. If a step fails, the
  // diary is as it was, or (a failure after the copy) holds `chosen`'s
  // content with the previous content in the kept copy.
  std::filesystem::path Restore(const std::filesystem::path& chosen, Date today);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vitogram
