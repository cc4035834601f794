#pragma once

// The diary's statements: each SQL text with the columns it selects named
// beside it, so that a column added to a SELECT cannot shift another, and
// the readers that turn its rows into records, checking every value where
// it is read. What the Diary's operations (diary.cpp) and its opening
// (opening.cpp) run.

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diary/measurement.h"
#include "diary/personal_data.h"
#include "diary/record.h"
#include "diary/sqlite.h"

namespace vitogram {

// The statements of the diary, by what they do.
enum class Sql {
  kInsertMeal,
  kInsertFood,
  kMealsOfDays,  // MealColumn, ?1 and ?2 the first and last day
  kMealById,     // MealColumn, ?1 the meal
  kEveryMeal,    // MealColumn, every row of the file
  kDaysOfRange,  // DayColumn, ?1 and ?2 the first and last day
  kEatenOfDays,  // EatenColumn, ?1 and ?2 the first and last day
  kFoodById,     // FoodColumn, ?1 the food
  kSetGrams,
  kDeleteFood,
  kDeleteMeal,
  kFoodCount,  // CountColumn, ?1 the meal
  kMealExists,
  kIdsSpent,  // CountColumn: 1 when a table's ids have reached the largest there is
  kInsertMeasurement,
  kMeasurementsOfDays,  // MeasurementColumn, ?1 and ?2 the first and last day
  kMeasurementById,     // MeasurementColumn, ?1 the measurement
  kEveryMeasurement,    // MeasurementColumn, every row of the file
  kSetMeasurement,
  kDeleteMeasurement,
  kMealPersonsNewestFirst,   // PersonColumn, every meal, the newest first
  kMeasurementsNewestFirst,  // MeasurementColumn, every measurement, the newest first
  // The user's own foods (own_food_rows.h): every one, or one by its id.
  kOwnFoods,       // OwnFoodColumn
  kOwnFoodById,    // OwnFoodColumn, ?1 the food
  kIngredients,    // IngredientColumn, every one by food and position
  kIngredientsOf,  // IngredientColumn, ?1 the food
  kPortions,       // PortionColumn, every one by food and position
  kPortionsOf,     // PortionColumn, ?1 the food
  kInsertOwnFood,  // ?1 the id or NULL, then as OwnFoodColumn after the id
  kInsertIngredient,
  kInsertPortion,
  kDeleteOwnFood,  // ?1 the food; its ingredients and portions go with it
  kCount,
};
inline constexpr std::size_t kSqlCount = static_cast<std::size_t>(Sql::kCount);

// The columns of the meal queries: a meal and one of its foods per row
// (the food's columns NULL for a meal without food), then the food's 28
// values in record order.
enum class MealColumn {
  kMealId,
  kDate,
  kMealName,
  kRecordedAt,
  kAge,
  kWeight,
  kSex,
  kSexIndex,
  kActivityIndex,
  kFoodId,
  kPosition,
  kFoodName,
  kGroup,
  kGramsText,
  kGrams,
  kFirstValue,
};

// The columns of the figures' query: only what the figures need.
enum class EatenColumn {
  kDate,
  kMealId,
  kAge,
  kWeight,
  kSex,
  kSexIndex,
  kActivityIndex,
  kFoodId,
  kGrams,
  kFirstValue,
};

// The columns of one food by its id.
enum class FoodColumn {
  kMealId,
  kPosition,
  kName,
  kGroup,
  kGramsText,
  kGrams,
  kFirstValue,
};

// The columns of a measurement.
enum class MeasurementColumn {
  kId,
  kDate,
  kRecordedAt,
  kWeight,
  kHeight,
  kAge,
  kCount,
};

// The columns of a meal's person data.
enum class PersonColumn {
  kMealId,
  kDate,
  kRecordedAt,
  kAge,
  kWeight,
  kSex,
  kSexIndex,
  kActivityIndex,
  kCount,
};

enum class DayColumn { kDate };
enum class CountColumn { kCount };

// The SQL text of a statement.
const std::string& SqlTextOf(Sql which);

// A row of a statement whose columns are those of `Column`.
template <typename Column>
class Row {
 public:
  explicit Row(const sqlite::Statement& statement) : statement_(statement) {}
  std::int64_t Int64(Column column) const { return statement_.Int64(Index(column)); }
  std::string_view Text(Column column) const { return statement_.Text(Index(column)); }
  bool IsNull(Column column) const { return statement_.IsNull(Index(column)); }
  // The i-th of the 28 values.
  double Value(std::size_t i) const {
    return statement_.Double(Index(Column::kFirstValue) + static_cast<int>(i));
  }

 private:
  static int Index(Column column) { return static_cast<int>(column); }
  const sqlite::Statement& statement_;
};

// The statements of one connection, each prepared when first used: a
// window that shows one day prepares one.
class Statements {
 public:
  sqlite::Statement& Get(const sqlite::Connection& db, Sql which);
  void Clear() { statements_ = {}; }

 private:
  std::array<sqlite::Statement, kSqlCount> statements_;
};

// Readers of rows, each value checked: a value that no diary holds throws
// DiaryError "Дневник «path» повреждён: ...; он оставлен как есть".
[[noreturn]] void Damaged(const std::filesystem::path& path, const std::string& what);

// The meals of a meal query, grouped by meal, each given to `take` once
// its foods are read; `take` gives false to read no further.
void ForEachMeal(sqlite::Statement& statement, const std::filesystem::path& path,
                 const std::function<bool(RecordedMeal&&)>& take);
std::vector<RecordedMeal> ReadMeals(sqlite::Statement& statement,
                                    const std::filesystem::path& path);
// The food of a kFoodById row, and in `meal` its meal.
RecordedFood ReadFood(const sqlite::Statement& statement, FoodId id,
                      const std::filesystem::path& path, MealId& meal);
// The person data, the amount and the 28 values of a kEatenOfDays row.
PersonalData ReadEatenPerson(const sqlite::Statement& statement, const std::filesystem::path& path);
void ReadEatenFood(const sqlite::Statement& statement, const std::filesystem::path& path,
                   ProductBaseRec& product, Decimal4& grams);
Date ReadDate(std::string_view text, const std::filesystem::path& path);
// The measurement of a MeasurementColumn row, checked as a recorded one is:
// a weight and a height above 0, whose index can be worked out.
Measurement ReadMeasurement(const sqlite::Statement& statement, const std::filesystem::path& path);
// What a kMealPersonsNewestFirst row or a measurement says of the person,
// figures written with `separator`.
PersonRecord ReadMealPerson(const sqlite::Statement& statement, const std::filesystem::path& path);
PersonRecord PersonOf(const Measurement& measurement, char separator);

// Binds a meal or a food to kInsertMeal or kInsertFood, with its own id, or
// with none for a new one.
void BindMeal(sqlite::Statement& insert, const RecordedMeal& meal, std::optional<MealId> id);
void BindFood(sqlite::Statement& insert, MealId meal, const RecordedFood& food, int position,
              std::optional<FoodId> id);
// Binds a measurement to kInsertMeasurement (?1 its id or none, as above)
// or to kSetMeasurement (?1 the id of the row to change).
void BindMeasurement(sqlite::Statement& statement, const Measurement& measurement,
                     std::optional<MeasurementId> id);

}  // namespace vitogram
