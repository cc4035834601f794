#include "diary/diary.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <utility>

#include "diary/figures.h"
#include "diary/impl.h"
#include "diary/schema.h"

namespace vitogram {
namespace {

// "f.water, f.protein, ..." in record order.
std::string ValueColumns(std::string_view table) {
  std::string columns;
  for (const std::string_view name : kNutrientSqlNames) {
    if (!columns.empty()) columns += ", ";
    columns.append(table).append(".").append(name);
  }
  return columns;
}

// The meals and their foods, by date, then in recording order, then in food
// order. A meal without food (only a hand-edited file has one) still shows.
std::string MealsQuery(std::string_view where) {
  return "SELECT m.id, m.date, m.name, m.recorded_at, m.age, m.weight, m.sex, m.sex_index, "
         "m.activity_index, f.id, f.position, f.name, f.group_index, f.grams_text, "
         "f.grams_x10000, " +
         ValueColumns("f") + " FROM meal AS m LEFT JOIN food AS f ON f.meal_id = m.id WHERE " +
         std::string(where) + " ORDER BY m.date, m.id, f.position";
}
constexpr int kFirstMealValueColumn = 15;

// Only what the figures need: no names, no texts of the amounts.
std::string EatenQuery() {
  return "SELECT m.date, m.id, m.age, m.weight, m.sex, m.sex_index, m.activity_index, "
         "f.grams_x10000, " +
         ValueColumns("f") +
         " FROM meal AS m JOIN food AS f ON f.meal_id = m.id WHERE m.date BETWEEN ?1 AND ?2 "
         "ORDER BY m.date, m.id, f.position";
}
constexpr int kFirstEatenValueColumn = 8;

std::string InsertFoodStatement() {
  std::string names;
  std::string parameters;
  for (std::size_t i = 0; i < kNutrientSqlNames.size(); ++i) {
    names.append(", ").append(kNutrientSqlNames[i]);
    parameters.append(", ?").append(std::to_string(i + 8));
  }
  return "INSERT INTO food (id, meal_id, position, name, group_index, grams_text, grams_x10000" +
         names + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7" + parameters + ")";
}

void ReadValues(const sqlite::Statement& row, int firstColumn, ProductBaseRec& product) {
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    // Each value went in as a float, which a REAL holds exactly.
    product.*kNutrientColumns[i].field =
        static_cast<float>(row.Double(firstColumn + static_cast<int>(i)));
  }
}

[[noreturn]] void Damaged(const std::filesystem::path& path, std::string_view what) {
  throw DiaryError("Дневник " + Quoted(path) + " повреждён: " + std::string(what));
}

Date ReadDate(const sqlite::Statement& row, int column, const std::filesystem::path& path) {
  const std::optional<Date> date = ParseIsoDate(row.Text(column));
  if (!date) Damaged(path, "дата «" + std::string(row.Text(column)) + "» не читается");
  return *date;
}

void CheckMeal(const RecordedMeal& meal) {
  if (!IsDiaryDate(meal.date)) throw std::invalid_argument("meal date outside years 1 to 9999");
  if (meal.name.empty()) throw DiaryError(std::string(kNoMealNameMessage));
  if (meal.foods.empty()) throw DiaryError(std::string(kEmptyMealMessage));
  for (const RecordedFood& food : meal.foods) {
    if (food.group < 0 || food.group >= static_cast<int>(kGroupCount)) {
      throw std::invalid_argument("food group outside 0 to 11");
    }
  }
  IsoMoment(meal.recordedAt);  // throws std::invalid_argument outside the years 1 to 9999
}

[[noreturn]] void Gone(const std::filesystem::path& path) {
  throw DiaryError("Не удалось изменить дневник " + Quoted(path) +
                   ": этой записи в нём уже нет (её удалили в другом окне программы)");
}

}  // namespace

std::string SqliteReason(const sqlite::SqliteError& error) {
  switch (error.code()) {
    case SQLITE_FULL:
      return "диск заполнен";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "нет прав на запись";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "дневник занят другой копией программы; попробуйте ещё раз";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "файл повреждён";
    case SQLITE_NOMEM:
      return "не хватает памяти";
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
      if (error.systemErrno() != 0) return SystemReason(error.systemErrno());
      return error.code() == SQLITE_CANTOPEN ? "файл не открывается" : "ошибка ввода-вывода";
    default:
      return std::string("ошибка SQLite: ") + error.what();
  }
}

void ConfigureConnection(sqlite::Connection& connection, const DiaryOptions& options) {
  sqlite3_busy_timeout(connection.get(), kBusyTimeoutMilliseconds);
  {
    sqlite::Statement mode = connection.Prepare("PRAGMA journal_mode = WAL");
    if (!mode.Step() || mode.Text(0) != "wal") {
      throw sqlite::SqliteError(SQLITE_CANTOPEN, 0, "no WAL journal");
    }
  }
  connection.Execute("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL");
  if (options.maxPageCount != 0) {
    connection.Execute(("PRAGMA max_page_count = " + std::to_string(options.maxPageCount)).c_str());
  }
}

bool Diary::Impl::OpenIfThere() {
  if (db) return true;
  struct stat facts {};
  if (::stat(path.c_str(), &facts) != 0) {
    if (errno == ENOENT) return false;
    throw DiaryError(std::string(kOpenFailure) + " " + Quoted(path) + ": " + SystemReason(errno));
  }
  Open();
  return true;
}

void Diary::Impl::OpenOrCreate() {
  if (!OpenIfThere()) Create();
}

void Diary::Impl::Open() {
  CheckDiaryHeader(path);
  checked = false;
  Guarded(kOpenFailure, path, [this] {
    try {
      OpenChecked();
    } catch (...) {
      statements = {};
      db = {};
      throw;
    }
  });
}

void Diary::Impl::OpenChecked() {
  // Never SQLITE_OPEN_CREATE: a file that vanished since the check is not
  // made anew here.
  sqlite::Connection connection(path, SQLITE_OPEN_READWRITE);
  int version = 0;
  try {
    ConfigureConnection(connection, options);
    version = CheckOpenDiary(connection, path);
  } catch (const sqlite::SqliteError& e) {
    // Damage that SQLite meets before quick_check can report it.
    if (e.code() != SQLITE_CORRUPT && e.code() != SQLITE_NOTADB) throw;
    throw DiaryError("Дневник " + Quoted(path) + " повреждён (" + e.what() +
                     "); он оставлен как есть");
  }
  if (version < kSchemaVersion) {
    QuickCheck(connection, path);
    checked = true;
    // A copy of the file as it was, before the schema changes.
    FileBeside copy(path);
    WriteCopy(connection, copy.path());
    copy.LinkAsFirstFree([&](int counter) {
      return path.parent_path() /
             ("diary-version-" + std::to_string(version) +
              (counter == 0 ? "" : "-" + std::to_string(counter + 1)) + ".sqlite");
    });
    sqlite::Transaction transaction(connection);
    MigrateSchema(connection, static_cast<int>(connection.QueryInt("PRAGMA user_version")));
    transaction.Commit();
  }
  statements = {};
  db = std::move(connection);
}

void Diary::Impl::Create() {
  Guarded(kWriteFailure, path, [this] {
    MakePrivateFolders(path.parent_path());
    // Made whole under a name of its own, then given the diary's name only if
    // it is still free: the diary's name never stands for a half-made file,
    // and of two copies of the program making it at once, one file wins.
    FileBeside fresh(path);
    {
      sqlite::Connection connection(fresh.path(), SQLITE_OPEN_READWRITE);
      ConfigureConnection(connection, options);
      sqlite::Transaction transaction(connection);
      MigrateSchema(connection, 0);
      transaction.Commit();
      connection.Close();  // the log is written into the file and removed
    }
    fresh.LinkAsTarget();
  });
  Open();
}

void Diary::Check() const {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) return;
  Guarded(kReadFailure, impl.path, [&] {
    QuickCheck(impl.db, impl.path);
    impl.checked = true;
  });
}

const std::string& SqlText(Sql which) {
  // Made once, from constants only.
  static const std::array<std::string, kSqlCount> texts = [] {
    std::array<std::string, kSqlCount> sql;
    sql[static_cast<std::size_t>(Sql::kInsertMeal)] =
        "INSERT INTO meal (id, date, name, recorded_at, age, weight, sex, sex_index, "
        "activity_index) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
    sql[static_cast<std::size_t>(Sql::kInsertFood)] = InsertFoodStatement();
    sql[static_cast<std::size_t>(Sql::kMealsOfDays)] = MealsQuery("m.date BETWEEN ?1 AND ?2");
    sql[static_cast<std::size_t>(Sql::kMealById)] = MealsQuery("m.id = ?1");
    sql[static_cast<std::size_t>(Sql::kDaysOfRange)] =
        "SELECT DISTINCT date FROM meal WHERE date BETWEEN ?1 AND ?2 ORDER BY date";
    sql[static_cast<std::size_t>(Sql::kEatenOfDays)] = EatenQuery();
    sql[static_cast<std::size_t>(Sql::kFoodById)] =
        "SELECT meal_id, position, name, group_index, grams_text, grams_x10000, " +
        ValueColumns("food") + " FROM food WHERE id = ?1";
    sql[static_cast<std::size_t>(Sql::kSetGrams)] =
        "UPDATE food SET grams_text = ?2, grams_x10000 = ?3 WHERE id = ?1";
    sql[static_cast<std::size_t>(Sql::kDeleteFood)] = "DELETE FROM food WHERE id = ?1";
    sql[static_cast<std::size_t>(Sql::kDeleteMeal)] = "DELETE FROM meal WHERE id = ?1";
    sql[static_cast<std::size_t>(Sql::kFoodCount)] = "SELECT count(*) FROM food WHERE meal_id = ?1";
    sql[static_cast<std::size_t>(Sql::kMealExists)] = "SELECT 1 FROM meal WHERE id = ?1";
    return sql;
  }();
  return texts[static_cast<std::size_t>(which)];
}

sqlite::Statement& Diary::Impl::Statement(Sql which) {
  sqlite::Statement& statement = statements[static_cast<std::size_t>(which)];
  // Prepared when first used: a window that shows one day prepares one.
  if (!statement) statement = db.Prepare(SqlText(which));
  return statement;
}

void Diary::Impl::PrepareChange() {
  if (!checked) {
    QuickCheck(db, path);
    checked = true;
  }
  const int version = CheckVersion(db.QueryInt("PRAGMA user_version"), path);
  if (version < kSchemaVersion) MigrateSchema(db, version);
}

std::vector<RecordedMeal> Diary::Impl::ReadMeals(sqlite::Statement& statement) {
  sqlite::ResetOnExit reset(statement);
  std::vector<RecordedMeal> meals;
  while (statement.Step()) {
    const MealId id = statement.Int64(0);
    if (meals.empty() || meals.back().id != id) {
      RecordedMeal& meal = meals.emplace_back();
      meal.id = id;
      meal.date = ReadDate(statement, 1, path);
      meal.name = statement.Text(2);
      const std::optional<std::chrono::sys_seconds> moment = ParseIsoMoment(statement.Text(3));
      if (!moment)
        Damaged(path, "время записи «" + std::string(statement.Text(3)) + "» не читается");
      meal.recordedAt = *moment;
      meal.person.age = statement.Text(4);
      meal.person.weight = statement.Text(5);
      meal.person.sex = statement.Text(6);
      meal.person.sexIndex = statement.Int(7);
      meal.person.activityIndex = statement.Int(8);
    }
    if (statement.IsNull(9)) continue;
    RecordedFood& food = meals.back().foods.emplace_back();
    food.id = statement.Int64(9);
    food.position = statement.Int(10);
    food.product.Name = statement.Text(11);
    food.group = statement.Int(12);
    food.gramsText = statement.Text(13);
    food.grams = statement.Int64(14);
    ReadValues(statement, kFirstMealValueColumn, food.product);
  }
  return meals;
}

std::optional<RecordedMeal> Diary::Impl::ReadMeal(MealId id) {
  sqlite::Statement& select = Statement(Sql::kMealById);
  select.Bind(1, id);
  std::vector<RecordedMeal> meals = ReadMeals(select);
  if (meals.empty()) return std::nullopt;
  return std::move(meals.front());
}

RecordedFood Diary::Impl::ReadFood(FoodId id, MealId& meal) {
  sqlite::Statement& row = Statement(Sql::kFoodById);
  sqlite::ResetOnExit reset(row);
  row.Bind(1, id);
  if (!row.Step()) Gone(path);
  meal = row.Int64(0);
  RecordedFood food;
  food.id = id;
  food.position = row.Int(1);
  food.product.Name = row.Text(2);
  food.group = row.Int(3);
  food.gramsText = row.Text(4);
  food.grams = row.Int64(5);
  ReadValues(row, 6, food.product);
  return food;
}

void Diary::Impl::InsertMeal(const RecordedMeal& meal, std::optional<MealId> id) {
  sqlite::Statement& insert = Statement(Sql::kInsertMeal);
  sqlite::ResetOnExit reset(insert);
  if (id) insert.Bind(1, *id);
  insert.Bind(2, IsoDate(meal.date))
      .Bind(3, meal.name)
      .Bind(4, IsoMoment(meal.recordedAt))
      .BindTextOrNull(5, meal.person.age)
      .BindTextOrNull(6, meal.person.weight)
      .BindTextOrNull(7, meal.person.sex)
      .Bind(8, meal.person.sexIndex < 0 ? -1 : meal.person.sexIndex)
      .Bind(9, meal.person.activityIndex < 0 ? -1 : meal.person.activityIndex);
  insert.Step();
}

void Diary::Impl::InsertFood(MealId meal, const RecordedFood& food, int position,
                             std::optional<FoodId> id) {
  sqlite::Statement& insert = Statement(Sql::kInsertFood);
  sqlite::ResetOnExit reset(insert);
  if (id) insert.Bind(1, *id);
  insert.Bind(2, meal)
      .Bind(3, position)
      .Bind(4, food.product.Name)
      .Bind(5, food.group)
      .Bind(6, food.gramsText)
      .Bind(7, food.grams);
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    insert.Bind(8 + static_cast<int>(i),
                static_cast<double>(food.product.*kNutrientColumns[i].field));
  }
  insert.Step();
}

Diary::Diary(std::filesystem::path path, DiaryOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->path = std::move(path);
  impl_->options = options;
  impl_->OpenIfThere();
}

Diary::~Diary() = default;
Diary::Diary(Diary&&) noexcept = default;
Diary& Diary::operator=(Diary&&) noexcept = default;

const std::filesystem::path& Diary::Path() const {
  return impl_->path;
}

bool Diary::Exists() const {
  return impl_->OpenIfThere();
}

MealId Diary::Record(const RecordedMeal& meal) {
  CheckMeal(meal);
  Impl& impl = *impl_;
  impl.OpenOrCreate();
  return impl.InTransaction([&] {
    impl.InsertMeal(meal, std::nullopt);
    const MealId id = sqlite3_last_insert_rowid(impl.db.get());
    for (std::size_t i = 0; i < meal.foods.size(); ++i) {
      impl.InsertFood(id, meal.foods[i], static_cast<int>(i), std::nullopt);
    }
    return id;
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
    while (select.Step()) days.push_back(ReadDate(select, 0, impl.path));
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
    impl.Statement(Sql::kMealsOfDays).Bind(1, IsoDate(first)).Bind(2, IsoDate(last));
    return impl.ReadMeals(impl.Statement(Sql::kMealsOfDays));
  });
}

std::optional<RecordedMeal> Diary::Meal(MealId id) const {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) return std::nullopt;
  return Guarded(kReadFailure, impl.path, [&] { return impl.ReadMeal(id); });
}

UndoStep Diary::SetGrams(FoodId food, std::string_view gramsText, Decimal4 grams) {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) Gone(impl.path);
  return impl.InTransaction([&]() -> UndoStep {
    MealId meal = 0;
    const RecordedFood before = impl.ReadFood(food, meal);
    impl.Statement(Sql::kSetGrams).Bind(1, food).Bind(2, gramsText).Bind(3, grams).Run();
    return GramsBefore{food, before.gramsText, before.grams};
  });
}

UndoStep Diary::DeleteFood(FoodId food) {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) Gone(impl.path);
  return impl.InTransaction([&]() -> UndoStep {
    MealId meal = 0;
    RecordedFood deleted = impl.ReadFood(food, meal);
    sqlite::Statement& count = impl.Statement(Sql::kFoodCount);
    sqlite::ResetOnExit reset(count);
    count.Bind(1, meal).Step();
    if (count.Int64(0) <= 1) {
      DeletedMeal step{*impl.ReadMeal(meal)};
      impl.Statement(Sql::kDeleteMeal).Bind(1, meal).Run();
      return step;
    }
    impl.Statement(Sql::kDeleteFood).Bind(1, food).Run();
    return DeletedFood{meal, std::move(deleted)};
  });
}

UndoStep Diary::DeleteMeal(MealId meal) {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) Gone(impl.path);
  return impl.InTransaction([&]() -> UndoStep {
    std::optional<RecordedMeal> deleted = impl.ReadMeal(meal);
    if (!deleted) Gone(impl.path);
    impl.Statement(Sql::kDeleteMeal).Bind(1, meal).Run();  // its foods go with it
    return DeletedMeal{std::move(*deleted)};
  });
}

void Diary::Undo(const UndoStep& step) {
  Impl& impl = *impl_;
  const auto taken = [&impl] {
    return DiaryError("Не удалось отменить правку в дневнике " + Quoted(impl.path) +
                      ": эту запись тем временем изменили в другом окне программы");
  };
  if (!impl.OpenIfThere()) throw taken();
  impl.InTransaction([&] {
    try {
      if (const auto* grams = std::get_if<GramsBefore>(&step)) {
        impl.Statement(Sql::kSetGrams)
            .Bind(1, grams->food)
            .Bind(2, grams->gramsText)
            .Bind(3, grams->grams)
            .Run();
        if (sqlite3_changes(impl.db.get()) == 0) throw taken();
      } else if (const auto* food = std::get_if<DeletedFood>(&step)) {
        sqlite::Statement& select = impl.Statement(Sql::kMealExists);
        sqlite::ResetOnExit reset(select);
        if (!select.Bind(1, food->meal).Step()) throw taken();
        impl.InsertFood(food->meal, food->food, food->food.position, food->food.id);
      } else {
        const RecordedMeal& meal = std::get<DeletedMeal>(step).meal;
        impl.InsertMeal(meal, meal.id);
        for (const RecordedFood& each : meal.foods) {
          impl.InsertFood(meal.id, each, each.position, each.id);
        }
      }
    } catch (const sqlite::SqliteError& e) {
      // The id or the position is taken, or the meal is gone.
      if (e.code() == SQLITE_CONSTRAINT) throw taken();
      throw;
    }
  });
}

DayFigures Diary::FiguresOfDay(Date date, char separator, const NormsChoice& choice) const {
  const std::vector<RecordedMeal> meals = Day(date);
  return ComputeDayFigures(meals, separator, choice);
}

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
    const auto endDay = [&] {
      sum.AddDay(FiguresOfFoods(foods, eaten, person ? &*person : nullptr, separator, choice));
      foods.clear();
      eaten.clear();
      person.reset();
    };
    while (rows.Step()) {
      if (rows.Text(0) != date) {
        if (!date.empty()) endDay();
        date = rows.Text(0);
        meal = 0;
      }
      if (rows.Int64(1) != meal) {
        meal = rows.Int64(1);
        PersonalData data{std::string(rows.Text(2)), std::string(rows.Text(3)),
                          std::string(rows.Text(4)), rows.Int(5), rows.Int(6)};
        if (PersonalDataComplete(data)) person = std::move(data);
      }
      ReadValues(rows, kFirstEatenValueColumn, foods.emplace_back());
      eaten.push_back(
          {static_cast<std::int32_t>(foods.size() - 1), Decimal4ToFloat(rows.Int64(7))});
    }
    if (!date.empty()) endDay();
    return sum.Result();
  });
}

}  // namespace vitogram
