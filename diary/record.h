#pragma once

// What the diary keeps of a meal, as the record dialog gives it and as the
// diary gives it back.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/product.h"
#include "diary/date.h"
#include "meal/calculator.h"
#include "number/decimal.h"

namespace vitogram {

using MealId = std::int64_t;
using FoodId = std::int64_t;

// The meals the record dialog offers; any other non-empty name may be typed.
inline constexpr std::array<std::string_view, 4> kMealNames = {"Завтрак", "Обед", "Ужин",
                                                               "Перекус"};

inline constexpr std::string_view kEmptyMealMessage =
    "Нечего записывать: ни у одного продукта не указано количество";
inline constexpr std::string_view kNoMealNameMessage =
    "Не указан приём пищи: выберите его из списка или введите название";

// One food of a meal, with a copy of its product as the catalogue held it
// when it was recorded, so that a later catalogue never changes history.
struct RecordedFood {
  FoodId id = 0;           // set by the diary when read; Record ignores it
  int position = 0;        // order within the meal, ascending, set when read; Record ignores it
  ProductBaseRec product;  // name (UTF-8) and the 28 values per 100 g
  int group = 0;           // the product list it came from, 0 to kGroupCount - 1
  std::string gramsText;   // the amount as typed
  Decimal4 grams = 0;      // the amount as ParseDecimal read it
  friend bool operator==(const RecordedFood&, const RecordedFood&) = default;
};

// One meal as recorded.
struct RecordedMeal {
  MealId id = 0;                        // set by the diary when read; Record ignores it
  Date date{};                          // the day it was eaten
  std::string name;                     // Завтрак, Обед, ... or typed; not empty
  std::chrono::sys_seconds recordedAt;  // when the user recorded it (the caller's clock)
  PersonalData person;                  // as typed; empty texts and -1 where not filled
  std::vector<RecordedFood> foods;      // in the order of the lists, at least one
  friend bool operator==(const RecordedMeal&, const RecordedMeal&) = default;
};

// What undoes one edit: the state before it, with the original ids and
// positions, for Diary::Undo.
struct GramsBefore {
  FoodId food = 0;
  std::string gramsText;
  Decimal4 grams = 0;
  friend bool operator==(const GramsBefore&, const GramsBefore&) = default;
};
struct DeletedFood {
  MealId meal = 0;
  RecordedFood food;
  friend bool operator==(const DeletedFood&, const DeletedFood&) = default;
};
struct DeletedMeal {
  RecordedMeal meal;
  friend bool operator==(const DeletedMeal&, const DeletedMeal&) = default;
};
using UndoStep = std::variant<GramsBefore, DeletedFood, DeletedMeal>;

}  // namespace vitogram
