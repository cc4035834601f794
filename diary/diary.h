#pragma once

// The diary: meals recorded day by day in one SQLite file, read back, edited
// with undo, and summed into a day's and a period's figures by the same code
// as a press of «Посчитать» (diary/figures.h). The data flow:
//   record dialog --Diary::Record--> file
//   file --Diary::Day / Meal / Meals--> RecordedMeal (as recorded)
//   RecordedMeal --ComputeDayFigures--> SumMeal, ComputeDailyNorms
//   file --Diary::FiguresOfPeriod--> the same, day by day
//   file --ExportCsv (diary/csv_export.h), Diary::Backup, Diary::Restore--> files
// The schema and the rules of the file are described in docs/diary.md.
//
// Every change is one transaction (BEGIN IMMEDIATE): it is in the file
// whole once the call returns, or not at all. Failures throw DiaryError
// with the message for the user, naming the file; the diary is then as it
// was before the call, and the call may be tried again.
//
// Every file is taken as one from outside, the diary's own as much as one
// the user hands in: before anything is read from it, its header, its
// version and its schema (table by table, column by column, index by index,
// CHECKs included) are compared with those of its version, and a file that
// differs, or holds anything more (a trigger, a view), is refused with a
// message that names it and says why. A refused file is left exactly as it
// was, and nothing is made beside it. What is read from a file is checked
// where it is read: a value out of its range (a group, a sex, an activity,
// a date) refuses the file in the same way.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/product.h"
#include "diary/date.h"
#include "diary/error.h"
#include "diary/figures.h"
#include "diary/measurement.h"
#include "diary/personal_data.h"
#include "diary/record.h"
#include "meal/calculator.h"
#include "meal/own_foods.h"
#include "number/decimal.h"

namespace vitogram {

// For tests only.
struct DiaryOptions {
  // Limits the file to this many pages of 4096 bytes, as a full disk would
  // (SQLITE_FULL); 0 means no limit.
  std::uint32_t maxPageCount = 0;
  // The SQLite VFS every file of the diary is opened with (one that fails
  // on command); empty for SQLite's own.
  std::string vfs;
};

class Diary {
 public:
  // The diary in the file at `path` (DiaryPath gives the usual place).
  // With no file there, the diary is empty and nothing is created until the
  // first Record. An existing file is checked before SQLite opens it to
  // write: a folder, an empty file, a file that is not a diary (random
  // bytes, another program's SQLite file, a schema of its version that
  // differs) or a diary of a newer schema throws DiaryError, and the file is
  // left as it was. A diary of an older schema passes PRAGMA quick_check, is
  // copied beside itself (diary-version-N.sqlite) and then brought up to
  // date in one transaction. Temporary files that an interrupted run of the
  // program left beside the diary are removed.
  //
  // PRAGMA quick_check reads the whole file (0.1 s for ten years of
  // records), so it runs before the first change made through this object,
  // in the change's transaction, rather than at every opening: reading
  // cannot harm the file, and SQLite checks each page it reads (a damaged
  // one throws DiaryError "... файл повреждён"). A diary that fails it
  // throws DiaryError "Дневник «…» повреждён (…); он оставлен как есть",
  // and nothing is written. A window spares the first change that wait by
  // running the check when idle on a connection of its own and handing the
  // result over (Opening, TakeCheck). After a change whose outcome is
  // unknown (the disk failed to confirm it), the file is opened and checked
  // anew at the next call.
  explicit Diary(std::filesystem::path path, DiaryOptions options = {});
  ~Diary();
  Diary(Diary&&) noexcept;
  Diary& operator=(Diary&&) noexcept;

  const std::filesystem::path& Path() const;
  const DiaryOptions& Options() const;

  // Runs PRAGMA quick_check now, as the first change would (see above).
  // Nothing to check when there is no file.
  void Check() const;

  // Which opening of the file this object is on: a number that changes
  // whenever it opens the file anew, 0 while there is no file.
  std::uint64_t Opening() const;
  // The file passed Check on another connection (another Diary of the same
  // path, in another thread) that opened it after this object's opening
  // `opening`: the changes of that opening need not run it again. Ignored
  // when this object has opened the file anew since, or has none open.
  void TakeCheck(std::uint64_t opening);

  // Whether the file exists (it is made by the first Record or Restore).
  // Another copy of the program may make it at any time: this and the
  // reading calls look again while it is missing, and throw as the
  // constructor does when what they find there is no diary.
  bool Exists() const;

  // Records `meal` in one transaction and gives its id. The first record
  // makes the folder (mode 0700) and the file (0600), whole or not at all.
  // Refused with a DiaryError, writing nothing (see record.h for the
  // messages): an empty name or no food, an amount that is not above 0 or
  // is above kMaxRecordedGrams, a date after `today` or before
  // kFirstRecordedDate. A moment outside the years 1 to 9999 or a group
  // outside 0 to kGroupCount - 1 throws std::invalid_argument. Empty person
  // texts are kept as not filled. Another program writing at the same
  // moment is waited for up to 5 s.
  MealId Record(const RecordedMeal& meal, Date today);

  // Whether another copy of the program has changed the file since this
  // call last looked, or since the file was opened: also when the file has
  // appeared or was opened anew meanwhile. A window that shows the diary
  // asks when it comes to the front, and reads again only then. Its own
  // changes through this object are not counted: it reads after them.
  bool ChangedElsewhere() const;

  // The days from `first` to `last` inclusive that hold a meal, ascending.
  std::vector<Date> DaysWithRecords(Date first, Date last) const;

  // The meals of one day, or of the days from `first` to `last` inclusive,
  // by date, then in the order they were recorded, each with its foods in
  // order.
  std::vector<RecordedMeal> Day(Date date) const;
  std::vector<RecordedMeal> Meals(Date first, Date last) const;

  // The meals of the days from `first` to `last` inclusive, as Meals gives
  // them, one day at a time: each day's meals are given to `take` once they
  // are read, and only one day is held, however long the range. `take`
  // gives false to read no further, and must not read this Diary. Reads in
  // one transaction: the days are those of one moment of the file.
  void ForEachDay(Date first, Date last,
                  const std::function<bool(std::span<const RecordedMeal>)>& take) const;

  // One meal; nothing when there is no meal of that id.
  std::optional<RecordedMeal> Meal(MealId id) const;

  // Edits, each one transaction, each giving what undoes it. Each takes the
  // row as the window last saw it (as Day gave it), and is refused with a
  // DiaryError, changing nothing, when another copy of the program has
  // changed or deleted that row since. SetGrams keeps `gramsText` and
  // `grams` as given (the caller reads the text with ParseDecimal first,
  // with a press's message when it is no number), within the bounds Record
  // keeps.
  UndoStep SetGrams(const RecordedFood& seen, std::string_view gramsText, Decimal4 grams);
  // Deleting the last food of a meal deletes the meal: the step is then a
  // DeletedMeal. A meal never stays without food.
  UndoStep DeleteFood(const RecordedFood& seen);
  UndoStep DeleteMeal(const RecordedMeal& seen);

  // Puts back what an edit changed, with the original ids and positions.
  // Throws DiaryError, changing nothing, when the row is no longer as the
  // edit left it or its place was taken in the meantime (another copy of
  // the program edited the same meal).
  void Undo(const UndoStep& step);

  // Records `measurement` in one transaction and gives its id, as Record
  // does a meal. Refused with a DiaryError, writing nothing, where
  // MeasurementRefusal says why. A date or a moment outside the years 1 to
  // 9999 throws std::invalid_argument.
  MeasurementId RecordMeasurement(const Measurement& measurement, Date today);

  // The measurements of the days from `first` to `last` inclusive, by date,
  // then in the order they were recorded.
  std::vector<Measurement> Measurements(Date first, Date last) const;

  // Changes the date, the weight, the height and the age of the measurement
  // `seen` (as Measurements gave it) to those of `changed`, keeping its id
  // and when it was recorded; refused as RecordMeasurement refuses, and
  // when another copy of the program has changed or deleted it since.
  UndoStep SetMeasurement(const Measurement& seen, const Measurement& changed, Date today);
  UndoStep DeleteMeasurement(const Measurement& seen);

  // The personal data of the newest records (personal_data.h): each field
  // from the newest meal or measurement that has it, a measurement's
  // figures written with `separator`. Reads records from the newest back
  // only until every field is found. Nothing when there is no diary.
  RememberedPerson NewestPersonalData(char separator) const;

  // The period's figures over the days from `first` to `last` inclusive
  // (diary/figures.h), with `separator` the decimal separator the person
  // texts were typed with, the norms by `choice`.
  PeriodFigures FiguresOfPeriod(Date first, Date last, char separator,
                                const NormsChoice& choice = {}) const;

  // The user's own foods and dishes (meal/own_foods.h), in the order they
  // were made, each with its ingredients and portions; none when there is no
  // file. Every food is checked as it is read: one that no diary holds (a
  // group out of range, a name no list could show, a value that is not
  // finite: OwnFoodFault) throws DiaryError "Дневник «…» повреждён: у своего
  // продукта 3 «…» …; он оставлен как есть".
  std::vector<OwnFood> OwnFoods() const;

  // Adds `foods` in one transaction, each under a new id, and gives the ids
  // in order. The first makes the diary. A food that another own food's name
  // has taken in the file meanwhile (another copy of the program) throws
  // DiaryError, and nothing is added; one with an OwnFoodFault throws
  // std::invalid_argument (the windows check every food first:
  // OwnFoodCatalogue::Check).
  std::vector<OwnFoodId> AddOwnFoods(std::span<const OwnFood> foods);

  // Replaces the own food `seen`, as OwnFoods gave it, by `edited` under the
  // same id, or deletes it, in one transaction. Refused with a DiaryError,
  // changing nothing, when another copy of the program has changed or
  // deleted that food since.
  void ReplaceOwnFood(const OwnFood& seen, const OwnFood& edited);
  void DeleteOwnFood(const OwnFood& seen);

  // Writes a consistent copy of the diary to `target` through SQLite's
  // online backup, while other copies of the program may be writing: first
  // beside it under a temporary name, then renamed onto it (replacing a
  // file there: the caller has asked the user). The copy is a diary file of
  // its own, in a rollback journal: reading it makes nothing beside it. Throws DiaryError when
  // there is no diary yet or writing fails; `target` is then as it was.
  void Backup(const std::filesystem::path& target) const;

  // Checks `chosen` as Restore checks it on `today`, changing nothing, so
  // that a file that is no backup is refused before the user is asked to
  // replace the diary with it: throws Restore's DiaryError.
  void CheckRestorable(const std::filesystem::path& chosen, Date today) const;

  // Replaces the diary's content with that of the diary file `chosen`,
  // which is only read: it is checked as opening checks a diary, and every
  // row as reading checks it, a measurement dated after `today` refused too
  // (any refusal changes nothing, here or there);
  // a log beside it is read by SQLite on a private copy, so that only what
  // was committed is taken in. Then the current diary is kept beside itself
  // as KeptCopyPath(Path(), today) names it, and `chosen` is copied in
  // through the online backup in one transaction and brought up to date
  // when it is of an older schema. Gives the path of the kept copy, empty
  // when there was no diary. If a step fails, the diary is as it was, or (a
  // failure after the copy) holds `chosen`'s content with the previous
  // content in the kept copy.
  std::filesystem::path Restore(const std::filesystem::path& chosen, Date today);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The own foods of the diary file at `path`, read without opening it as
// the diary: checked as opening checks a file, on a connection that changes
// nothing there or beside it, and never brought up to date, so that the
// program can show them at start-up and write nothing. None when there is
// no file, or its version keeps no own foods. Throws DiaryError as the
// Diary's constructor and OwnFoods do.
std::vector<OwnFood> ReadOwnFoods(const std::filesystem::path& path);

// Diary::NewestPersonalData of the diary file at `path`, read as
// ReadOwnFoods reads it, for the start-up of «Помнить мои данные»: a file
// of any version is read as it stands, changing nothing. Nothing when there
// is no file.
RememberedPerson ReadNewestPersonalData(const std::filesystem::path& path, char separator);

}  // namespace vitogram
