// The diary's operations: recording, reading, the edits and their undo,
// and a period's figures, each one statement or one transaction.

#include "diary/diary.h"

#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

#include "diary/figures.h"
#include "diary/impl.h"
#include "diary/schema.h"

namespace vitogram {
namespace {

// Throws std::invalid_argument for values that no valid record can hold, and DiaryError with a
// message for input the user can correct. Record calls it before opening or creating the file, so
// a refused meal leaves no new diary behind.
void CheckMeal(const RecordedMeal& meal, Date today) {
  if (!IsDiaryDate(meal.date)) throw std::invalid_argument("meal date outside years 1 to 9999");
  if (meal.name.empty()) throw DiaryError(std::string(kNoMealNameMessage));
  if (meal.foods.empty()) throw DiaryError(std::string(kEmptyMealMessage));
  if (meal.date > today || meal.date < kFirstRecordedDate) {
    throw DiaryError(DateOutOfBoundsMessage(meal.date, today));
  }
  for (const RecordedFood& food : meal.foods) {
    if (food.group < 0 || food.group >= static_cast<int>(kGroupCount)) {
      throw std::invalid_argument("food group outside 0 to 11");
    }
    if (food.grams <= 0 || food.grams > kMaxRecordedGrams) {
      throw DiaryError(GramsOutOfBoundsMessage(food, food.gramsText, food.grams));
    }
  }
  // The text is thrown away; the call is made for its range check alone.
  IsoMoment(meal.recordedAt);  // throws std::invalid_argument outside the years 1 to 9999
}

// The personal data of the records `meals` and `measurements` (none in a
// file of a version without them) give, each newest first: the two merged,
// each field from the first that has it, read only while a field one of
// them has is still to be filled.
RememberedPerson NewestPerson(sqlite::Statement& meals, sqlite::Statement* measurements,
                              const std::filesystem::path& path, char separator) {
  // Steps one record further. An absent statement and one that has run out both give nothing, so
  // the merge below treats a file without measurements like one whose measurements are used up.
  const auto next = [&](sqlite::Statement* statement, bool measurement) {
    if (!statement || !statement->Step()) return std::optional<PersonRecord>();
    return std::optional<PersonRecord>(measurement
                                           ? PersonOf(ReadMeasurement(*statement, path), separator)
                                           : ReadMealPerson(*statement, path));
  };
  std::optional<PersonRecord> meal = next(&meals, false);
  std::optional<PersonRecord> measurement = next(measurements, true);
  PersonFill fill;
  for (;;) {
    // A kind whose fields are all filled has nothing more to say.
    if (!fill.WantsMeals()) meal.reset();
    // Once dropped, a kind is not read again: only the branch that takes a record steps its
    // statement. This is what ends the reading early.
    if (!fill.WantsMeasurements()) measurement.reset();
    if (!meal && !measurement) break;
    // Both lists run from newest to oldest, so comparing their heads gives the newest record left.
    // When Newer does not hold, the measurement is taken first.
    if (meal && (!measurement || Newer(*meal, *measurement))) {
      fill.Take(*meal);
      meal = next(&meals, false);
    } else {
      fill.Take(*measurement);
      measurement = next(measurements, true);
    }
  }
  return fill.Result();
}

void CheckMeasurement(const Measurement& measurement, Date today) {
  if (!IsDiaryDate(measurement.date)) {
    throw std::invalid_argument("measurement date outside years 1 to 9999");
  }
  // A refusal comes back as the finished message for the user and is thrown unchanged.
  if (std::optional<std::string> refusal = MeasurementRefusal(measurement, today)) {
    throw DiaryError(*refusal);
  }
  IsoMoment(measurement.recordedAt);  // throws std::invalid_argument outside the years 1 to 9999
}

std::string Changing(const std::filesystem::path& path) {
  return "Не удалось изменить дневник " + Quoted(path) + ": ";
}

[[noreturn]] void Gone(const std::filesystem::path& path) {
  throw DiaryError(Changing(path) +
                   "этой записи в нём уже нет (её удалили в другом окне Витограма)");
}

[[noreturn]] void ChangedMeanwhile(const std::filesystem::path& path, std::string_view what) {
  throw DiaryError(Changing(path) + std::string(what) + " в другом окне Витограма");
}

// Throws, as another copy of the program has deleted or changed the row
// since the window saw it, unless `found` is the row `seen`.
template <typename Row>
void StillAsSeen(const std::optional<Row>& found, const Row& seen,
                 const std::filesystem::path& path, std::string_view changed) {
  // A deleted row must be ruled out first, since the next line reads the value.
  if (!found) Gone(path);
  if (*found != seen) ChangedMeanwhile(path, changed);
}

constexpr std::string_view kMealChanged = "этот приём пищи изменён";
constexpr std::string_view kFoodChanged = "этот продукт изменён";
constexpr std::string_view kMeasurementChanged = "это измерение изменено";

// Returns the error instead of throwing it, so that each place in Undo says throw itself.
DiaryError UndoTaken(const std::filesystem::path& path) {
  return DiaryError("Не удалось отменить правку в дневнике " + Quoted(path) +
                    ": эту запись тем временем изменили в другом окне Витограма");
}

}  // namespace

// Nothing means that the id gave no meal, and each caller decides what that is: DeleteMeal reports
// the record as gone, while Meal passes the nothing on.
std::optional<RecordedMeal> Diary::Impl::ReadMeal(MealId id) {
  sqlite::Statement& select = Statement(Sql::kMealById);
  select.Bind(1, id);
  std::vector<RecordedMeal> meals = ReadMeals(select, path);
  if (meals.empty()) return std::nullopt;
  return std::move(meals.front());
}

// The statement is kept by Impl and used again, so the reset guard has to cover the early return
// as well as the normal one.
std::optional<Measurement> Diary::Impl::ReadMeasurementById(MeasurementId id) {
  sqlite::Statement& row = Statement(Sql::kMeasurementById);
  sqlite::ResetOnExit reset(row);
  row.Bind(1, id);
  if (!row.Step()) return std::nullopt;
  return ReadMeasurement(row, path);
}

// Without an id the database chooses one, as for a new record. Undo passes the old id to bring a
// deleted row back under it.
void Diary::Impl::InsertMeasurement(const Measurement& measurement,
                                    std::optional<MeasurementId> id) {
  sqlite::Statement& insert = Statement(Sql::kInsertMeasurement);
  sqlite::ResetOnExit reset(insert);
  BindMeasurement(insert, measurement, id);
  insert.Step();
}

// Unlike ReadMeal, a missing row throws here. The id of the meal the food belongs to comes back
// through `meal`, which DeleteFood needs to count that meal's foods.
RecordedFood Diary::Impl::ReadFood(FoodId id, MealId& meal) {
  sqlite::Statement& row = Statement(Sql::kFoodById);
  sqlite::ResetOnExit reset(row);
  row.Bind(1, id);
  if (!row.Step()) Gone(path);
  // The namespace is spelled out because this member function hides the free function of the same
  // name.
  return vitogram::ReadFood(row, id, path, meal);
}

// Writes the meal's own row only. Callers add the foods afterwards with InsertFood, which needs
// the meal's id, and do both in one transaction.
void Diary::Impl::InsertMeal(const RecordedMeal& meal, std::optional<MealId> id) {
  sqlite::Statement& insert = Statement(Sql::kInsertMeal);
  sqlite::ResetOnExit reset(insert);
  BindMeal(insert, meal, id);
  insert.Step();
}

// The position is the food's place in its meal: the list index for a new meal, the stored position
// when Undo restores a food.
void Diary::Impl::InsertFood(MealId meal, const RecordedFood& food, int position,
                             std::optional<FoodId> id) {
  sqlite::Statement& insert = Statement(Sql::kInsertFood);
  sqlite::ResetOnExit reset(insert);
  BindFood(insert, meal, food, position, id);
  insert.Step();
}

Diary::Diary(std::filesystem::path path, DiaryOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->path = std::move(path);
  impl_->options = std::move(options);
  // The path must be set before this call and the next, which both work on it. A file that is not
  // there is no error: Record and RecordMeasurement create it when first needed.
  RemoveLeftovers(impl_->path);
  impl_->OpenIfThere();
}

// Defaulted here rather than in the class, because destroying or moving the owning pointer needs
// the full definition of Impl.
Diary::~Diary() = default;
Diary::Diary(Diary&&) noexcept = default;
Diary& Diary::operator=(Diary&&) noexcept = default;

const std::filesystem::path& Diary::Path() const {
  return impl_->path;
}

const DiaryOptions& Diary::Options() const {
  return impl_->options;
}

bool Diary::Exists() const {
  return impl_->OpenIfThere();
}

// SQLite's data_version changes when another connection commits, not on this connection's own
// writes, so edits made through this object do not count as changes from elsewhere.
bool Diary::ChangedElsewhere() const {
  Impl& impl = *impl_;
  // Taken before OpenIfThere, which may open the file and hide that it was closed until now.
  const bool wasOpen = static_cast<bool>(impl.db);
  if (!impl.OpenIfThere()) return false;
  // A file that has only now appeared is new to the caller, so it counts as a change without
  // comparing versions.
  if (!wasOpen) return true;
  const std::int64_t version =
      Guarded(kReadFailure, impl.path, [&] { return impl.db.QueryInt("PRAGMA data_version"); });
  // Stores the new version while comparing with the old one, so each change is reported once and
  // the next call starts from here.
  return std::exchange(impl.dataVersion, version) != version;
}

MealId Diary::Record(const RecordedMeal& meal, Date today) {
  CheckMeal(meal, today);
  Impl& impl = *impl_;
  impl.OpenOrCreate();
  return impl.InTransaction([&] {
    return impl.WithNewIds([&] {
      impl.InsertMeal(meal, std::nullopt);
      // Read before the foods are inserted: each insert replaces the connection's last row id, and
      // the foods must carry the meal's.
      const MealId id = sqlite3_last_insert_rowid(impl.db.get());
      for (std::size_t i = 0; i < meal.foods.size(); ++i) {
        impl.InsertFood(id, meal.foods[i], static_cast<int>(i), std::nullopt);
      }
      return id;
    });
  });
}

MeasurementId Diary::RecordMeasurement(const Measurement& measurement, Date today) {
  // Checked before the file is opened or created, as in Record.
  CheckMeasurement(measurement, today);
  Impl& impl = *impl_;
  impl.OpenOrCreate();
  return impl.InTransaction([&] {
    return impl.WithNewIds([&] {
      impl.InsertMeasurement(measurement, std::nullopt);
      return MeasurementId{sqlite3_last_insert_rowid(impl.db.get())};
    });
  });
}

std::vector<Measurement> Diary::Measurements(Date first, Date last) const {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) return {};
  return Guarded(kReadFailure, impl.path, [&] {
    sqlite::Statement& select = impl.Statement(Sql::kMeasurementsOfDays);
    sqlite::ResetOnExit reset(select);
    // The bounds are given as ISO text, whose text order is date order. IsoDate throws
    // std::invalid_argument for a bound outside the years 1 to 9999.
    select.Bind(1, IsoDate(first)).Bind(2, IsoDate(last));
    std::vector<Measurement> measurements;
    while (select.Step()) measurements.push_back(ReadMeasurement(select, impl.path));
    return measurements;
  });
}

UndoStep Diary::SetMeasurement(const Measurement& seen, const Measurement& changed, Date today) {
  // The id and the time of recording come from the row the window saw, whatever `changed` holds,
  // so an edit can neither move to another row nor alter when it was recorded. The check then runs
  // on the row as it will be stored.
  Measurement after = changed;
  after.id = seen.id;
  after.recordedAt = seen.recordedAt;
  CheckMeasurement(after, today);
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) Gone(impl.path);
  return impl.InTransaction([&]() -> UndoStep {
    // Read again inside the transaction, so that the row compared with `seen` is the row then
    // changed.
    StillAsSeen(impl.ReadMeasurementById(seen.id), seen, impl.path, kMeasurementChanged);
    sqlite::Statement& set = impl.Statement(Sql::kSetMeasurement);
    sqlite::ResetOnExit reset(set);
    BindMeasurement(set.Bind(1, seen.id), after, std::nullopt);
    set.Step();
    // Keeps both states: Undo compares the stored row with the second and writes back the first.
    return MeasurementEdit{seen, after};
  });
}

UndoStep Diary::DeleteMeasurement(const Measurement& seen) {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) Gone(impl.path);
  return impl.InTransaction([&]() -> UndoStep {
    StillAsSeen(impl.ReadMeasurementById(seen.id), seen, impl.path, kMeasurementChanged);
    impl.Statement(Sql::kDeleteMeasurement).Bind(1, seen.id).Run();
    // Holds the whole row with its id, all that Undo needs to insert it again.
    return DeletedMeasurement{seen};
  });
}

RememberedPerson Diary::NewestPersonalData(char separator) const {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) return {};
  return Guarded(kReadFailure, impl.path, [&] {
    sqlite::Statement& meals = impl.Statement(Sql::kMealPersonsNewestFirst);
    sqlite::Statement& measurements = impl.Statement(Sql::kMeasurementsNewestFirst);
    // Both statements are open at once, as the merge steps them in turn, so each has its own
    // guard.
    sqlite::ResetOnExit resetMeals(meals);
    sqlite::ResetOnExit resetMeasurements(measurements);
    return NewestPerson(meals, &measurements, impl.path, separator);
  });
}

RememberedPerson ReadNewestPersonalData(const std::filesystem::path& path, char separator) {
  struct stat facts {};
  // Only a missing file counts as having no data. Any other failure of stat goes on to the header
  // check.
  if (::stat(path.c_str(), &facts) != 0 && errno == ENOENT) return {};
  const DiaryHeader header = CheckDiaryHeader(path);
  return Guarded(kOpenFailure, path, [&] {
    Inspection inspection(path, header, path, nullptr);
    sqlite::Connection& connection = inspection.connection();
    const int version = CheckOpenFile(connection, path);
    // There is no Diary here to keep prepared statements, so they are made for this call. Declared
    // after `inspection`, they are destroyed before it.
    sqlite::Statement meals = connection.Prepare(SqlTextOf(Sql::kMealPersonsNewestFirst));
    // Decided before the second statement is prepared: a file older than kMeasurementsVersion has
    // no measurements to select.
    if (version < kMeasurementsVersion) return NewestPerson(meals, nullptr, path, separator);
    sqlite::Statement measurements = connection.Prepare(SqlTextOf(Sql::kMeasurementsNewestFirst));
    return NewestPerson(meals, &measurements, path, separator);
  });
}

std::vector<Date> Diary::DaysWithRecords(Date first, Date last) const {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) return {};
  return Guarded(kReadFailure, impl.path, [&] {
    sqlite::Statement& select = impl.Statement(Sql::kDaysOfRange);
    sqlite::ResetOnExit reset(select);
    select.Bind(1, IsoDate(first)).Bind(2, IsoDate(last));
    std::vector<Date> days;
    // Gives the dates alone, without building meals; ExportCsv uses this to learn whether a range
    // holds any records before it makes a file.
    while (select.Step()) {
      days.push_back(ReadDate(Row<DayColumn>(select).Text(DayColumn::kDate), impl.path));
    }
    return days;
  });
}

std::vector<RecordedMeal> Diary::Day(Date date) const {
  return Meals(date, date);
}

std::vector<RecordedMeal> Diary::Meals(Date first, Date last) const {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) return {};
  return Guarded(kReadFailure, impl.path, [&] {
    // Loads the whole range into memory; ForEachDay runs the same query but holds one day at a
    // time.
    sqlite::Statement& select = impl.Statement(Sql::kMealsOfDays);
    select.Bind(1, IsoDate(first)).Bind(2, IsoDate(last));
    return ReadMeals(select, impl.path);
  });
}

// Relies on the query giving meals by date, since a day is known to be complete only when a meal
// of another date arrives. With two meals on the 1st and one on the 3rd, `take` gets the two when
// the third is read, and the last one after the loop.
void Diary::ForEachDay(Date first, Date last,
                       const std::function<bool(std::span<const RecordedMeal>)>& take) const {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) return;
  Guarded(kReadFailure, impl.path, [&] {
    sqlite::Statement& select = impl.Statement(Sql::kMealsOfDays);
    select.Bind(1, IsoDate(first)).Bind(2, IsoDate(last));
    std::vector<RecordedMeal> day;
    bool more = true;
    ForEachMeal(select, impl.path, [&](RecordedMeal&& meal) {
      if (!day.empty() && day.front().date != meal.date) {
        more = take(day);
        // The span given to `take` points into this vector, so it is valid only during the call.
        day.clear();
      }
      day.push_back(std::move(meal));
      return more;
    });
    // The last day has no later meal to close it. It is skipped after a stop, when `day` already
    // holds the first meal of a day the caller does not want.
    if (more && !day.empty()) take(day);
  });
}

std::optional<RecordedMeal> Diary::Meal(MealId id) const {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) return std::nullopt;
  return Guarded(kReadFailure, impl.path, [&] { return impl.ReadMeal(id); });
}

UndoStep Diary::SetGrams(const RecordedFood& seen, std::string_view gramsText, Decimal4 grams) {
  // Zero is refused as well: removing a food is DeleteFood's work. The check needs no file, so it
  // comes before opening one.
  if (grams <= 0 || grams > kMaxRecordedGrams) {
    throw DiaryError(GramsOutOfBoundsMessage(seen, gramsText, grams));
  }
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) Gone(impl.path);
  return impl.InTransaction([&]() -> UndoStep {
    MealId meal = 0;
    if (impl.ReadFood(seen.id, meal) != seen) ChangedMeanwhile(impl.path, kFoodChanged);
    impl.Statement(Sql::kSetGrams).Bind(1, seen.id).Bind(2, gramsText).Bind(3, grams).Run();
    // Both sides start as the row seen, then the new amount goes into `after`. Undo later compares
    // the stored row with `after`, so it must match what was just written.
    GramsEdit edit{seen, seen};
    edit.after.gramsText = gramsText;
    edit.after.grams = grams;
    return edit;
  });
}

// Deleting the only food of a meal deletes the meal, which keeps the rule of CheckMeal that a meal
// has at least one food. The kind of step returned tells Undo which of the two happened.
UndoStep Diary::DeleteFood(const RecordedFood& seen) {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) Gone(impl.path);
  return impl.InTransaction([&]() -> UndoStep {
    MealId meal = 0;
    if (impl.ReadFood(seen.id, meal) != seen) ChangedMeanwhile(impl.path, kFoodChanged);
    sqlite::Statement& count = impl.Statement(Sql::kFoodCount);
    sqlite::ResetOnExit reset(count);
    count.Bind(1, meal).Step();
    if (Row<CountColumn>(count).Int64(CountColumn::kCount) <= 1) {
      // The meal is read before it is deleted, as the step must carry its name, date and personal
      // data as well as the food.
      DeletedMeal step{*impl.ReadMeal(meal)};
      impl.Statement(Sql::kDeleteMeal).Bind(1, meal).Run();
      return step;
    }
    impl.Statement(Sql::kDeleteFood).Bind(1, seen.id).Run();
    // The other foods are not renumbered here, so the deleted food's position stays free for Undo.
    return DeletedFood{meal, seen};
  });
}

UndoStep Diary::DeleteMeal(const RecordedMeal& seen) {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) Gone(impl.path);
  return impl.InTransaction([&]() -> UndoStep {
    // Compared as a whole inside the transaction, so a meal changed in another window since it was
    // shown is not deleted unseen.
    const std::optional<RecordedMeal> meal = impl.ReadMeal(seen.id);
    if (!meal) Gone(impl.path);
    if (*meal != seen) ChangedMeanwhile(impl.path, kMealChanged);
    impl.Statement(Sql::kDeleteMeal).Bind(1, seen.id).Run();  // its foods go with it
    return DeletedMeal{seen};
  });
}

// Reverses one step, chosen by its type. Restored rows get their old ids back, so earlier steps
// still find them: after an amount is changed and the meal deleted, undoing the deletion brings
// back the very row that undoing the amount then looks for.
void Diary::Undo(const UndoStep& step) {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) throw UndoTaken(impl.path);
  impl.InTransaction([&] {
    try {
      if (const auto* grams = std::get_if<GramsEdit>(&step)) {
        // Only over the row as the edit left it: another window's later
        // amount is never written over.
        sqlite::Statement& row = impl.Statement(Sql::kFoodById);
        sqlite::ResetOnExit reset(row);
        row.Bind(1, grams->after.id);
        MealId meal = 0;
        // The order matters: ReadFood may run only when Step has found a row.
        if (!row.Step() || ReadFood(row, grams->after.id, impl.path, meal) != grams->after) {
          throw UndoTaken(impl.path);
        }
        impl.Statement(Sql::kSetGrams)
            .Bind(1, grams->before.id)
            .Bind(2, grams->before.gramsText)
            .Bind(3, grams->before.grams)
            .Run();
      } else if (const auto* food = std::get_if<DeletedFood>(&step)) {
        // The meal may have been deleted since, and a food cannot return without it.
        sqlite::Statement& select = impl.Statement(Sql::kMealExists);
        sqlite::ResetOnExit reset(select);
        if (!select.Bind(1, food->meal).Step()) throw UndoTaken(impl.path);
        impl.InsertFood(food->meal, food->food, food->food.position, food->food.id);
      } else if (const auto* deletedMeal = std::get_if<DeletedMeal>(&step)) {
        const RecordedMeal& meal = deletedMeal->meal;
        // The meal goes in before its foods, which refer to its id.
        impl.InsertMeal(meal, meal.id);
        for (const RecordedFood& each : meal.foods) {
          impl.InsertFood(meal.id, each, each.position, each.id);
        }
      } else if (const auto* edit = std::get_if<MeasurementEdit>(&step)) {
        // Only over the row as the edit left it.
        if (impl.ReadMeasurementById(edit->after.id) != edit->after) throw UndoTaken(impl.path);
        // A row that is gone has failed the comparison above too, since an empty optional differs
        // from any value.
        sqlite::Statement& set = impl.Statement(Sql::kSetMeasurement);
        sqlite::ResetOnExit reset(set);
        BindMeasurement(set.Bind(1, edit->before.id), edit->before, std::nullopt);
        set.Step();
      } else {
        // The last kind left. If another kind of step is added without a branch of its own,
        // std::get throws std::bad_variant_access here.
        const Measurement& measurement = std::get<DeletedMeasurement>(step).measurement;
        impl.InsertMeasurement(measurement, measurement.id);
      }
    } catch (const sqlite::SqliteError& e) {
      // The id or the position is taken, or the meal is gone.
      if (e.code() == SQLITE_CONSTRAINT) throw UndoTaken(impl.path);
      // Other database errors say nothing about another window's edits, so they pass on unchanged.
      throw;
    }
  });
}

// Reads one row per food eaten and closes a day whenever the date changes, so only one day's foods
// are in memory. Days without rows are never added to the sum.
PeriodFigures Diary::FiguresOfPeriod(Date first, Date last, char separator,
                                     const NormsChoice& choice) const {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) return {};
  return Guarded(kReadFailure, impl.path, [&] {
    sqlite::Statement& rows = impl.Statement(Sql::kEatenOfDays);
    sqlite::ResetOnExit reset(rows);
    rows.Bind(1, IsoDate(first)).Bind(2, IsoDate(last));

    PeriodSum sum;
    std::vector<ProductBaseRec> foods;
    std::vector<SelectedEntry> eaten;
    std::optional<PersonalData> person;  // the latest complete one of the day
    std::string date;
    MealId meal = 0;
    // Adds the gathered day to the sum and empties the lists for the next. A day without complete
    // personal data passes a null pointer.
    const auto endDay = [&] {
      sum.AddDay(FiguresOfFoods(foods, eaten, person ? &*person : nullptr, separator, choice));
      foods.clear();
      eaten.clear();
      person.reset();
    };
    while (rows.Step()) {
      const Row<EatenColumn> row(rows);
      if (row.Text(EatenColumn::kDate) != date) {
        // The date is empty only before the first row, when there is no day to close yet.
        if (!date.empty()) endDay();
        date = row.Text(EatenColumn::kDate);
        ReadDate(date, impl.path);
        // Makes the first row of a day count as the start of a meal, so its personal data is read.
        meal = 0;
      }
      if (row.Int64(EatenColumn::kMealId) != meal) {
        meal = row.Int64(EatenColumn::kMealId);
        PersonalData data = ReadEatenPerson(rows, impl.path);
        // Looked at once per meal, not per food. A later complete set replaces an earlier one, and
        // an incomplete one leaves it: with a complete breakfast and an incomplete dinner, the day
        // uses the breakfast's.
        if (PersonalDataComplete(data)) person = std::move(data);
      }
      Decimal4 grams = 0;
      ReadEatenFood(rows, impl.path, foods.emplace_back(), grams);
      // The entry points to its food by index, so it is made after the food is appended: the day's
      // third food gets index 2. Both lists are cleared together to keep these indexes right.
      eaten.push_back({static_cast<std::int32_t>(foods.size() - 1), Decimal4ToFloat(grams)});
    }
    // Closes the last day, which no change of date has ended. Without rows, the result is that of
    // an empty sum.
    if (!date.empty()) endDay();
    return sum.Result();
  });
}

}  // namespace vitogram
