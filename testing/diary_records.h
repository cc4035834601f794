#pragma once

// Meals, foods and a scratch place for a diary, shared by the diary's tests,
// its robustness tests and the window tests.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "diary/diary.h"
#include "number/decimal.h"
#include "testing/temporary_directory.h"

namespace vitogram::test {

inline constexpr char kComma = ',';

// The today the tests record with: after every day they record.
inline constexpr Date kToday{std::chrono::year{2030}, std::chrono::January, std::chrono::day{1}};

inline Date Day(int y, unsigned m, unsigned d) {
  return Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

inline std::chrono::sys_seconds Moment(Date date, int hour) {
  return std::chrono::sys_days{date} + std::chrono::hours{hour};
}

// A product whose 28 values are all different and none of them a round
// binary number, from `seed`: field i holds seed + i + 0.1, as a float.
inline ProductBaseRec Product(std::string name, float seed) {
  ProductBaseRec product;
  product.Name = std::move(name);
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    product.*kNutrientColumns[i].field = seed + static_cast<float>(i) + 0.1f;
  }
  return product;
}

inline RecordedFood Food(ProductBaseRec product, std::string gramsText, int group = 0) {
  RecordedFood food;
  food.product = std::move(product);
  food.group = group;
  food.grams = ParseDecimal(gramsText, kComma);
  food.gramsText = std::move(gramsText);
  return food;
}

inline RecordedMeal Meal(Date date, std::string name, std::vector<RecordedFood> foods,
                         PersonalData person = {}) {
  RecordedMeal meal;
  meal.date = date;
  meal.name = std::move(name);
  meal.recordedAt = Moment(date, 12);
  meal.person = std::move(person);
  meal.foods = std::move(foods);
  return meal;
}

// `meal` as the diary gives it back after recording it as `id`: the ids and
// positions filled in.
inline RecordedMeal AsRead(RecordedMeal meal, MealId id, const std::vector<FoodId>& foodIds) {
  meal.id = id;
  for (std::size_t i = 0; i < meal.foods.size(); ++i) {
    meal.foods[i].id = foodIds[i];
    meal.foods[i].position = static_cast<int>(i);
  }
  return meal;
}

inline std::vector<FoodId> FoodIds(const RecordedMeal& meal) {
  std::vector<FoodId> ids;
  for (const RecordedFood& food : meal.foods) ids.push_back(food.id);
  return ids;
}

// A file's bytes.
inline std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the SQLite file `file` by running `sql` on a new database, with
// SQLite's own API and nothing of the diary's.
inline void MakeSqliteFile(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  int code =
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code == SQLITE_OK) code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  const std::string message = sqlite3_errmsg(db);
  sqlite3_close(db);
  if (code != SQLITE_OK) throw std::runtime_error(file.string() + ": " + message);
}

// A diary's place in a scratch directory, two folders down, neither made.
class DiaryTest : public ::testing::Test {
 protected:
  const TemporaryDirectory scratch_{"diary"};
  const std::filesystem::path path_ = scratch_.path() / "data" / "vitogram" / "diary.sqlite";
};

}  // namespace vitogram::test
