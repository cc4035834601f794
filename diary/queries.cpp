/*
 * Builds the SQL text of each diary statement, prepares it on first use, and converts between rows
 * and records. Each column table pairs an enum value with its SQL, and static_asserts hold the
 * tables to enum order, so Row can use the enum value itself as the column index. A caller takes a
 * statement from Statements::Get and binds it, for inserts through the Bind functions. ForEachMeal
 * steps its statement itself, while the other row readers expect one already standing on a row.
 * The readers pass dates, moments, indexes and nutrient values through checks that end in Damaged,
 * which throws.
 */
#include "diary/queries.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "diary/error.h"
#include "diary/own_food_rows.h"
#include "diary/schema.h"
#include "meal/norms.h"

namespace vitogram {
namespace {

// A column of a query and the SQL that selects it.
template <typename Column>
struct Selected {
  // Serves only the compile-time order check; the text sent to SQLite comes from `sql` alone.
  Column column;
  std::string_view sql;
};

// True when each entry stands at the place its column names.
template <typename Column, std::size_t N>
constexpr bool InColumnOrder(const std::array<Selected<Column>, N>& columns) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(columns[i].column) != i) return false;
  }
  // kFirstValue stands last in these enums, so its number is the count of the columns before it.
  // For MealColumn that is 15: the table needs 15 entries, and the nutrient values begin at column
  // 15, where Row::Value(0) looks.
  return N == static_cast<std::size_t>(Column::kFirstValue);
}

constexpr std::array<Selected<MealColumn>, 15> kMealSelect = {{
    {MealColumn::kMealId, "m.id"},
    {MealColumn::kDate, "m.date"},
    {MealColumn::kMealName, "m.name"},
    {MealColumn::kRecordedAt, "m.recorded_at"},
    {MealColumn::kAge, "m.age"},
    {MealColumn::kWeight, "m.weight"},
    {MealColumn::kSex, "m.sex"},
    {MealColumn::kSexIndex, "m.sex_index"},
    {MealColumn::kActivityIndex, "m.activity_index"},
    {MealColumn::kFoodId, "f.id"},
    {MealColumn::kPosition, "f.position"},
    {MealColumn::kFoodName, "f.name"},
    {MealColumn::kGroup, "f.group_index"},
    {MealColumn::kGramsText, "f.grams_text"},
    {MealColumn::kGrams, "f.grams_x10000"},
}};
static_assert(InColumnOrder(kMealSelect));

// The meal's person columns repeat on every food row of that meal, so one row is enough to read
// both the person and the food.
constexpr std::array<Selected<EatenColumn>, 9> kEatenSelect = {{
    {EatenColumn::kDate, "m.date"},
    {EatenColumn::kMealId, "m.id"},
    {EatenColumn::kAge, "m.age"},
    {EatenColumn::kWeight, "m.weight"},
    {EatenColumn::kSex, "m.sex"},
    {EatenColumn::kSexIndex, "m.sex_index"},
    {EatenColumn::kActivityIndex, "m.activity_index"},
    {EatenColumn::kFoodId, "f.id"},
    {EatenColumn::kGrams, "f.grams_x10000"},
}};
static_assert(InColumnOrder(kEatenSelect));

// The food's own id is not selected: the query is asked by id, and ReadFood takes that id from its
// caller.
constexpr std::array<Selected<FoodColumn>, 6> kFoodSelect = {{
    {FoodColumn::kMealId, "meal_id"},
    {FoodColumn::kPosition, "position"},
    {FoodColumn::kName, "name"},
    {FoodColumn::kGroup, "group_index"},
    {FoodColumn::kGramsText, "grams_text"},
    {FoodColumn::kGrams, "grams_x10000"},
}};
static_assert(InColumnOrder(kFoodSelect));

// The same for the columns of a query without the 28 values.
template <typename Column, std::size_t N>
constexpr bool InPlainColumnOrder(const std::array<Selected<Column>, N>& columns) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(columns[i].column) != i) return false;
  }
  // These enums end in kCount, so a column added to the enum without its SQL stops the build here.
  return N == static_cast<std::size_t>(Column::kCount);
}

constexpr std::array<Selected<MeasurementColumn>, 6> kMeasurementSelect = {{
    {MeasurementColumn::kId, "id"},
    {MeasurementColumn::kDate, "date"},
    {MeasurementColumn::kRecordedAt, "recorded_at"},
    {MeasurementColumn::kWeight, "weight_x10000"},
    {MeasurementColumn::kHeight, "height_x10000"},
    {MeasurementColumn::kAge, "age_x10000"},
}};
static_assert(InPlainColumnOrder(kMeasurementSelect));

constexpr std::array<Selected<PersonColumn>, 8> kPersonSelect = {{
    {PersonColumn::kMealId, "id"},
    {PersonColumn::kDate, "date"},
    {PersonColumn::kRecordedAt, "recorded_at"},
    {PersonColumn::kAge, "age"},
    {PersonColumn::kWeight, "weight"},
    {PersonColumn::kSex, "sex"},
    {PersonColumn::kSexIndex, "sex_index"},
    {PersonColumn::kActivityIndex, "activity_index"},
}};
static_assert(InPlainColumnOrder(kPersonSelect));

// "SELECT a, b, ..." of the columns, and no more.
template <typename Column, std::size_t N>
std::string SelectPlain(const std::array<Selected<Column>, N>& columns) {
  std::string sql = "SELECT ";
  for (std::size_t i = 0; i < N; ++i) {
    // The comma goes before each column but the first, because FROM follows the last one directly.
    if (i != 0) sql += ", ";
    sql += columns[i].sql;
  }
  return sql;
}

// Both arguments are pasted into the SQL as they stand, so they must be constants; values from
// outside go through ?1, ?2. An empty `where` selects every row.
std::string MeasurementsQuery(std::string_view where, std::string_view order) {
  std::string sql = SelectPlain(kMeasurementSelect) + " FROM measurement";
  if (!where.empty()) sql.append(" WHERE ").append(where);
  return sql.append(" ORDER BY ").append(order);
}

// By date, then in the order recorded.
constexpr std::string_view kMeasurementOrder = "date, recorded_at, id";
// Shared by the meal and the measurement queries, so both lists come in the same order. The names
// carry no table prefix, so it suits only a query over one table.
constexpr std::string_view kNewestFirst = "date DESC, recorded_at DESC, id DESC";

// "SELECT a, b, ..., t.water, t.protein, ..." of the columns, then the 28
// values of the food table as `table` names it ("f.", or "" alone).
template <typename Column, std::size_t N>
std::string Select(const std::array<Selected<Column>, N>& columns, std::string_view table) {
  std::string sql = "SELECT ";
  // A comma may follow every column here, unlike in SelectPlain, because the nutrient values
  // always come after them.
  for (const Selected<Column>& column : columns) sql.append(column.sql).append(", ");
  for (std::size_t i = 0; i < kNutrientSqlNames.size(); ++i) {
    if (i != 0) sql += ", ";
    sql.append(table).append(kNutrientSqlNames[i]);
  }
  return sql;
}

// The meals and their foods, by date, then in recording order, then in food
// order. A meal without food (only a hand-edited file has one) still shows.
std::string MealsQuery(std::string_view where) {
  std::string sql =
      Select(kMealSelect, "f.") + " FROM meal AS m LEFT JOIN food AS f ON f.meal_id = m.id";
  if (!where.empty()) sql.append(" WHERE ").append(where);
  // Ordering by m.id within a date keeps the rows of one meal together. ForEachMeal depends on
  // that: it takes a change of id as the end of a meal, so scattered rows would give the same meal
  // several times.
  return sql + " ORDER BY m.date, m.id, f.position";
}

std::string InsertFoodStatement() {
  std::string names;
  std::string parameters;
  for (std::size_t i = 0; i < kNutrientSqlNames.size(); ++i) {
    names.append(", ").append(kNutrientSqlNames[i]);
    // ?1 to ?7 belong to the fixed columns, so the values start at ?8: i = 0 gives ?8, and i = 27
    // gives ?35. BindFood counts from the same 8, and the two must change together.
    parameters.append(", ?").append(std::to_string(i + 8));
  }
  return "INSERT INTO food (id, meal_id, position, name, group_index, grams_text, grams_x10000" +
         names + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7" + parameters + ")";
}

// Each statement's text, made once, from constants only.
struct SqlText {
  Sql which;
  // A plain function pointer, to which a lambda without captures converts. It lets the table be
  // constexpr while the strings themselves are made at run time.
  std::string (*make)();
};

constexpr std::array<SqlText, kSqlCount> kSqlTexts = {{
    {Sql::kInsertMeal,
     [] {
       return std::string(
           "INSERT INTO meal (id, date, name, recorded_at, age, weight, sex, sex_index, "
           "activity_index) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
     }},
    {Sql::kInsertFood, InsertFoodStatement},
    {Sql::kMealsOfDays, [] { return MealsQuery("m.date BETWEEN ?1 AND ?2"); }},
    {Sql::kMealById, [] { return MealsQuery("m.id = ?1"); }},
    {Sql::kEveryMeal, [] { return MealsQuery(""); }},
    {Sql::kDaysOfRange,
     [] {
       // BETWEEN includes both days. Dates are stored as ISO text, year first with fixed-width
       // fields, so comparing the texts compares the dates. DISTINCT gives a day with several
       // meals once.
       return std::string(
           "SELECT DISTINCT date FROM meal WHERE date BETWEEN ?1 AND ?2 ORDER BY date");
     }},
    {Sql::kEatenOfDays,
     [] {
       // A plain JOIN, unlike the LEFT JOIN of MealsQuery: a meal without food gives no row, so
       // the readers of these rows need no check for a NULL food.
       return Select(kEatenSelect, "f.") +
              " FROM meal AS m JOIN food AS f ON f.meal_id = m.id WHERE m.date BETWEEN ?1 AND "
              "?2 ORDER BY m.date, m.id, f.position";
     }},
    {Sql::kFoodById, [] { return Select(kFoodSelect, "") + " FROM food WHERE id = ?1"; }},
    {Sql::kSetGrams,
     [] {
       // The typed text and the number change in one statement, so a row cannot be left with the
       // text of one amount and the number of another.
       return std::string("UPDATE food SET grams_text = ?2, grams_x10000 = ?3 WHERE id = ?1");
     }},
    {Sql::kDeleteFood, [] { return std::string("DELETE FROM food WHERE id = ?1"); }},
    {Sql::kDeleteMeal, [] { return std::string("DELETE FROM meal WHERE id = ?1"); }},
    {Sql::kFoodCount, [] { return std::string("SELECT count(*) FROM food WHERE meal_id = ?1"); }},
    {Sql::kMealExists, [] { return std::string("SELECT 1 FROM meal WHERE id = ?1"); }},
    {Sql::kIdsSpent,
     [] {
       // The number is the largest 64-bit signed integer, SQLite's highest row id. The answer is 1
       // when any of the maxima equals it. Without a match it is 0, or NULL if one of the tables
       // is empty, since max() over no rows is NULL and IN then has no definite answer.
       return std::string(
           "SELECT 9223372036854775807 IN ((SELECT max(seq) FROM sqlite_sequence), "
           "(SELECT max(id) FROM meal), (SELECT max(id) FROM food), "
           "(SELECT max(id) FROM measurement), (SELECT max(id) FROM own_food))");
     }},
    {Sql::kInsertMeasurement,
     [] {
       return std::string(
           "INSERT INTO measurement (id, date, recorded_at, weight_x10000, height_x10000, "
           "age_x10000) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
     }},
    {Sql::kMeasurementsOfDays,
     [] { return MeasurementsQuery("date BETWEEN ?1 AND ?2", kMeasurementOrder); }},
    {Sql::kMeasurementById, [] { return MeasurementsQuery("id = ?1", kMeasurementOrder); }},
    {Sql::kEveryMeasurement, [] { return MeasurementsQuery("", kMeasurementOrder); }},
    {Sql::kSetMeasurement,
     [] {
       // The parameters have the same numbers and meaning as in kInsertMeasurement, which lets
       // BindMeasurement serve both statements.
       return std::string(
           "UPDATE measurement SET date = ?2, recorded_at = ?3, weight_x10000 = ?4, "
           "height_x10000 = ?5, age_x10000 = ?6 WHERE id = ?1");
     }},
    {Sql::kDeleteMeasurement, [] { return std::string("DELETE FROM measurement WHERE id = ?1"); }},
    {Sql::kMealPersonsNewestFirst,
     [] {
       // Reads the meal table alone, so each meal gives one row however many foods it has, even
       // none.
       return SelectPlain(kPersonSelect) + " FROM meal ORDER BY " + std::string(kNewestFirst);
     }},
    {Sql::kMeasurementsNewestFirst, [] { return MeasurementsQuery("", kNewestFirst); }},
    {Sql::kOwnFoods, [] { return OwnFoodsQuery(""); }},
    {Sql::kOwnFoodById, [] { return OwnFoodsQuery("id = ?1"); }},
    {Sql::kIngredients, [] { return IngredientsQuery(""); }},
    {Sql::kIngredientsOf, [] { return IngredientsQuery("own_food_id = ?1"); }},
    {Sql::kPortions, [] { return PortionsQuery(""); }},
    {Sql::kPortionsOf, [] { return PortionsQuery("own_food_id = ?1"); }},
    {Sql::kInsertOwnFood, [] { return InsertOwnFoodStatement(); }},
    {Sql::kInsertIngredient,
     [] {
       return std::string(
           "INSERT INTO own_food_ingredient (own_food_id, position, name, group_index, "
           "grams_x10000) VALUES (?1, ?2, ?3, ?4, ?5)");
     }},
    {Sql::kInsertPortion,
     [] {
       return std::string(
           "INSERT INTO own_food_portion (own_food_id, position, measure, grams_x10000) "
           "VALUES (?1, ?2, ?3, ?4)");
     }},
    {Sql::kDeleteOwnFood, [] { return std::string("DELETE FROM own_food WHERE id = ?1"); }},
}};

// Guards the lookup by position in SqlTextOf. An entry left out at the end is zero-filled, so its
// `which` is the first statement and its `make` is null, and either one fails the check.
constexpr bool InSqlOrder() {
  for (std::size_t i = 0; i < kSqlTexts.size(); ++i) {
    if (static_cast<std::size_t>(kSqlTexts[i].which) != i || kSqlTexts[i].make == nullptr) {
      return false;
    }
  }
  return true;
}
static_assert(InSqlOrder(), "one text per statement, in the order of Sql");

// An integer of a row within [least, most], or the file is damaged:
// "у продукта 12 группа 1000000, а бывает от 0 до 11".
int InRange(std::int64_t value, int least, int most, const std::filesystem::path& path,
            std::string_view whose, std::int64_t id, std::string_view what) {
  // The comparison is made in 64 bits, before the value is narrowed. Cast first, 4294967297 would
  // become 1 and pass as a valid index.
  if (value < least || value > most) {
    Damaged(path, std::string(whose) + " " + std::to_string(id) + " " + std::string(what) + " " +
                      std::to_string(value) + ", а бывает от " + std::to_string(least) + " до " +
                      std::to_string(most));
  }
  return static_cast<int>(value);
}

int SexIndex(std::int64_t value, const std::filesystem::path& path, MealId meal) {
  // -1 stands for a sex that was not filled in, and is the one negative value accepted.
  return InRange(value, -1, kFemaleIndex, path, "у приёма пищи", meal, "пол");
}

int ActivityIndex(std::int64_t value, const std::filesystem::path& path, MealId meal) {
  // The upper bound is the last activity itself, since InRange includes both ends; -1 again means
  // not filled in.
  return InRange(value, -1, kFirstActivityIndex + kActivityCount - 1, path, "у приёма пищи", meal,
                 "активность");
}

int Position(std::int64_t value, const std::filesystem::path& path, FoodId food) {
  // Every int is accepted, negative ones too; only a number that does not fit an int counts as
  // damage.
  return InRange(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), path,
                 "у продукта", food, "место");
}

int GroupIndex(std::int64_t value, const std::filesystem::path& path, FoodId food) {
  // There is no -1 here, because every food comes from some list. With 12 groups the accepted
  // values are 0 to 11.
  return InRange(value, 0, static_cast<int>(kGroupCount) - 1, path, "у продукта", food, "группа");
}

template <typename Column>
void ReadValues(const Row<Column>& row, const std::filesystem::path& path, std::int64_t id,
                ProductBaseRec& product) {
  // The same i picks the selected column, the name in the message and the field to fill, so
  // kNutrientSqlNames and kNutrientColumns must list the nutrients in one order.
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    // Each value went in as a float, which a REAL holds exactly; one out of
    // a float's range was never one.
    const double value = row.Value(i);
    // Written as a negation so that NaN fails too: every comparison with NaN is false, and
    // `fabs(value) > FLT_MAX` would let it through. Infinity fails as well. The check must precede
    // the cast, which is undefined for a finite double beyond a float's range.
    if (!(std::fabs(value) <= FLT_MAX)) {
      Damaged(path, "у продукта " + std::to_string(id) + " значение «" +
                        std::string(kNutrientSqlNames[i]) + "» вне пределов числа");
    }
    product.*kNutrientColumns[i].field = static_cast<float>(value);
  }
}

}  // namespace

void Damaged(const std::filesystem::path& path, const std::string& what) {
  // It never returns, and its callers rely on that: they dereference an optional or narrow a
  // number right after the call, with no else branch.
  throw DiaryError("Дневник " + Quoted(path) + " повреждён: " + what + "; он оставлен как есть");
}

const std::string& SqlTextOf(Sql which) {
  // The texts are built at the first call, and a local static is initialised once even when
  // threads race. The references handed out stay valid until the program ends.
  static const std::array<std::string, kSqlCount> texts = [] {
    std::array<std::string, kSqlCount> made;
    for (std::size_t i = 0; i < kSqlCount; ++i) made[i] = kSqlTexts[i].make();
    return made;
  }();
  return texts[static_cast<std::size_t>(which)];
}

sqlite::Statement& Statements::Get(const sqlite::Connection& db, Sql which) {
  sqlite::Statement& statement = statements_[static_cast<std::size_t>(which)];
  // `db` matters only for the first use of each statement; later calls return the one already
  // prepared. Clear must therefore come before the same object is used with another connection.
  // Callers asking for the same `which` share one statement, with its bindings and its current
  // row.
  if (!statement) statement = db.Prepare(SqlTextOf(which));
  return statement;
}

Date ReadDate(std::string_view text, const std::filesystem::path& path) {
  const std::optional<Date> date = ParseIsoDate(text);
  // The text comes from the file and may be of any length, so only its beginning is quoted.
  if (!date) Damaged(path, "дата «" + ShownText(text, kQuotedCharacters) + "» не читается");
  return *date;
}

namespace {

std::chrono::sys_seconds ReadMoment(std::string_view text, const std::filesystem::path& path) {
  const std::optional<std::chrono::sys_seconds> moment = ParseIsoMoment(text);
  if (!moment) {
    Damaged(path, "время записи «" + ShownText(text, kQuotedCharacters) + "» не читается");
  }
  return *moment;
}

}  // namespace

Measurement ReadMeasurement(const sqlite::Statement& statement, const std::filesystem::path& path) {
  const Row<MeasurementColumn> row(statement);
  Measurement measurement;
  // The id is read first because every message below about weight, height or index names it.
  measurement.id = row.Int64(MeasurementColumn::kId);
  measurement.date = ReadDate(row.Text(MeasurementColumn::kDate), path);
  measurement.recordedAt = ReadMoment(row.Text(MeasurementColumn::kRecordedAt), path);
  measurement.weight = row.Int64(MeasurementColumn::kWeight);
  measurement.height = row.Int64(MeasurementColumn::kHeight);
  measurement.age = row.Int64(MeasurementColumn::kAge);
  const std::string whose = "у измерения " + std::to_string(measurement.id);
  // Weight and height are kept times 10000, so 705000 is 70.5 kg. The age gets no such check.
  if (measurement.weight <= 0) {
    Damaged(path, whose + " вес " + FormatDecimal(measurement.weight, ',') +
                      " кг, а должен быть больше нуля");
  }
  if (measurement.height <= 0) {
    Damaged(path, whose + " рост " + FormatDecimal(measurement.height, ',') +
                      " см, а должен быть больше нуля");
  }
  // Comes after the two checks above, so that a zero weight or height is reported by name and not
  // as an index that cannot be worked out.
  if (!MeasurementBmi(measurement)) {
    Damaged(path, whose + " при росте " + FormatDecimal(measurement.height, ',') + " см и весе " +
                      FormatDecimal(measurement.weight, ',') +
                      " кг индекс массы тела не вычислить");
  }
  return measurement;
}

PersonRecord ReadMealPerson(const sqlite::Statement& statement, const std::filesystem::path& path) {
  const Row<PersonColumn> row(statement);
  PersonRecord record;
  record.id = row.Int64(PersonColumn::kMealId);
  record.date = ReadDate(row.Text(PersonColumn::kDate), path);
  record.recordedAt = ReadMoment(row.Text(PersonColumn::kRecordedAt), path);
  // Keeps NULL apart from a text: a column left empty in the row gives nullopt, not an empty
  // string.
  const auto text = [&row](PersonColumn column) {
    return row.IsNull(column) ? std::nullopt : std::optional<std::string>(row.Text(column));
  };
  record.age = text(PersonColumn::kAge);
  record.weight = text(PersonColumn::kWeight);
  record.sex = text(PersonColumn::kSex);
  record.sexIndex = SexIndex(row.Int64(PersonColumn::kSexIndex), path, record.id);
  const int activity = ActivityIndex(row.Int64(PersonColumn::kActivityIndex), path, record.id);
  // An activity of -1 leaves the field at its default, whereas sexIndex above takes the -1 as it
  // is.
  if (activity >= 0) record.activityIndex = activity;
  return record;
}

PersonRecord PersonOf(const Measurement& measurement, char separator) {
  PersonRecord record;
  record.id = measurement.id;
  record.date = measurement.date;
  record.recordedAt = measurement.recordedAt;
  // Tells which table the id belongs to: a meal and a measurement may have the same id. Sex and
  // activity stay at their defaults in a record made here.
  record.measurement = true;
  record.age = FormatDecimal(measurement.age, separator);
  record.weight = FormatDecimal(measurement.weight, separator);
  record.height = FormatDecimal(measurement.height, separator);
  return record;
}

void ForEachMeal(sqlite::Statement& statement, const std::filesystem::path& path,
                 const std::function<bool(RecordedMeal&&)>& take) {
  // Resets the statement on every way out: the end of the rows, a `take` that gives false, and an
  // exception from a damaged value. A SELECT left half-stepped would keep its read transaction
  // open in SQLite.
  sqlite::ResetOnExit reset(statement);
  std::optional<RecordedMeal> meal;
  while (statement.Step()) {
    const Row<MealColumn> row(statement);
    const MealId id = row.Int64(MealColumn::kMealId);
    // A new id closes the meal before it. Rows (5, bread), (5, milk), (6, NULL) hand over meal 5
    // with two foods when the third row arrives, and meal 6 with none after the loop.
    if (!meal || meal->id != id) {
      // A false ends the whole function, so the meal begun by the current row is neither built nor
      // given to `take`.
      if (meal && !take(std::move(*meal))) return;
      // Replaces the moved-from meal with a fresh one; its leftover contents must not run into the
      // next.
      meal.emplace();
      meal->id = id;
      meal->date = ReadDate(row.Text(MealColumn::kDate), path);
      // Text gives a view into the row, which SQLite keeps only until the next step, so each text
      // is copied into a string of the meal.
      meal->name = row.Text(MealColumn::kMealName);
      meal->recordedAt = ReadMoment(row.Text(MealColumn::kRecordedAt), path);
      PersonalData& person = meal->person;
      person.age = row.Text(MealColumn::kAge);
      person.weight = row.Text(MealColumn::kWeight);
      person.sex = row.Text(MealColumn::kSex);
      person.sexIndex = SexIndex(row.Int64(MealColumn::kSexIndex), path, id);
      person.activityIndex = ActivityIndex(row.Int64(MealColumn::kActivityIndex), path, id);
    }
    // The LEFT JOIN gives NULL in all food columns when a meal has no food. The meal itself is
    // already started above, so it is still handed over, with an empty list.
    if (row.IsNull(MealColumn::kFoodId)) continue;
    RecordedFood& food = meal->foods.emplace_back();
    food.id = row.Int64(MealColumn::kFoodId);
    food.position = Position(row.Int64(MealColumn::kPosition), path, food.id);
    food.product.Name = row.Text(MealColumn::kFoodName);
    food.group = GroupIndex(row.Int64(MealColumn::kGroup), path, food.id);
    food.gramsText = row.Text(MealColumn::kGramsText);
    food.grams = row.Int64(MealColumn::kGrams);
    ReadValues(row, path, food.id, food.product);
  }
  // No later row closes the last meal, so it is handed over here. The answer of `take` no longer
  // matters, and a query without rows never calls it.
  if (meal) take(std::move(*meal));
}

std::vector<RecordedMeal> ReadMeals(sqlite::Statement& statement,
                                    const std::filesystem::path& path) {
  std::vector<RecordedMeal> meals;
  ForEachMeal(statement, path, [&](RecordedMeal&& meal) {
    meals.push_back(std::move(meal));
    // Never stops early, so the vector holds every meal of the query.
    return true;
  });
  return meals;
}

RecordedFood ReadFood(const sqlite::Statement& statement, FoodId id,
                      const std::filesystem::path& path, MealId& meal) {
  const Row<FoodColumn> row(statement);
  // `meal` is written before the checks, so it may already be changed when a damaged value throws.
  meal = row.Int64(FoodColumn::kMealId);
  RecordedFood food;
  food.id = id;
  food.position = Position(row.Int64(FoodColumn::kPosition), path, id);
  food.product.Name = row.Text(FoodColumn::kName);
  food.group = GroupIndex(row.Int64(FoodColumn::kGroup), path, id);
  food.gramsText = row.Text(FoodColumn::kGramsText);
  food.grams = row.Int64(FoodColumn::kGrams);
  ReadValues(row, path, id, food.product);
  return food;
}

PersonalData ReadEatenPerson(const sqlite::Statement& statement,
                             const std::filesystem::path& path) {
  const Row<EatenColumn> row(statement);
  // Needed only to name the meal if its sex or activity index is out of range.
  const MealId meal = row.Int64(EatenColumn::kMealId);
  return {std::string(row.Text(EatenColumn::kAge)), std::string(row.Text(EatenColumn::kWeight)),
          std::string(row.Text(EatenColumn::kSex)),
          SexIndex(row.Int64(EatenColumn::kSexIndex), path, meal),
          ActivityIndex(row.Int64(EatenColumn::kActivityIndex), path, meal)};
}

void ReadEatenFood(const sqlite::Statement& statement, const std::filesystem::path& path,
                   ProductBaseRec& product, Decimal4& grams) {
  const Row<EatenColumn> row(statement);
  // Only the amount and the nutrient values are filled in; the product's name is left as the
  // caller had it. The amount is set first, so it is already changed if a value then throws.
  grams = row.Int64(EatenColumn::kGrams);
  ReadValues(row, path, row.Int64(EatenColumn::kFoodId), product);
}

void BindMeal(sqlite::Statement& insert, const RecordedMeal& meal, std::optional<MealId> id) {
  // Without an id ?1 is not touched, and SQLite reads an unbound parameter as NULL. Bindings
  // outlive a reset until they are cleared, so ?1 must not still hold an earlier id.
  if (id) insert.Bind(1, *id);
  // The numbers follow the column list of kInsertMeal. Any negative index is written as -1, the
  // only negative one the readers accept: a -5 stored as it is would make the file count as
  // damaged when read back.
  insert.Bind(2, IsoDate(meal.date))
      .Bind(3, meal.name)
      .Bind(4, IsoMoment(meal.recordedAt))
      .BindTextOrNull(5, meal.person.age)
      .BindTextOrNull(6, meal.person.weight)
      .BindTextOrNull(7, meal.person.sex)
      .Bind(8, meal.person.sexIndex < 0 ? -1 : meal.person.sexIndex)
      .Bind(9, meal.person.activityIndex < 0 ? -1 : meal.person.activityIndex);
}

void BindFood(sqlite::Statement& insert, MealId meal, const RecordedFood& food, int position,
              std::optional<FoodId> id) {
  if (id) insert.Bind(1, *id);
  // The meal, the position and the id come from the arguments; food.position and food.id are not
  // looked at.
  insert.Bind(2, meal)
      .Bind(3, position)
      .Bind(4, food.product.Name)
      .Bind(5, food.group)
      .Bind(6, food.gramsText)
      .Bind(7, food.grams);
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    // Widening a float to a double is exact, so ReadValues gets the same float back. With i = 27
    // the parameter is ?35, the last in InsertFoodStatement.
    insert.Bind(8 + static_cast<int>(i),
                static_cast<double>(food.product.*kNutrientColumns[i].field));
  }
}

void BindMeasurement(sqlite::Statement& statement, const Measurement& measurement,
                     std::optional<MeasurementId> id) {
  // An update needs the id: with ?1 NULL, `id = ?1` is true for no row and nothing would change.
  if (id) statement.Bind(1, *id);
  statement.Bind(2, IsoDate(measurement.date))
      .Bind(3, IsoMoment(measurement.recordedAt))
      .Bind(4, measurement.weight)
      .Bind(5, measurement.height)
      .Bind(6, measurement.age);
}

}  // namespace vitogram
