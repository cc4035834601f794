#pragma once

// What the diary keeps of a meal, as the record dialog gives it and as the
// diary gives it back.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/loader.h"
#include "catalogue/product.h"
#include "diary/date.h"
#include "diary/measurement.h"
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

// What undoes one edit, with the row as the edit left it: Diary::Undo puts
// the row back only while it is still so, and a redo makes the same edit
// again over the row as the undo left it.
struct GramsEdit {
  RecordedFood before;  // as the window saw it
  RecordedFood after;   // as the edit wrote it
  friend bool operator==(const GramsEdit&, const GramsEdit&) = default;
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
struct MeasurementEdit {
  Measurement before;  // as the window saw it
  Measurement after;   // as the edit wrote it
  friend bool operator==(const MeasurementEdit&, const MeasurementEdit&) = default;
};
struct DeletedMeasurement {
  Measurement measurement;
  friend bool operator==(const DeletedMeasurement&, const DeletedMeasurement&) = default;
};
using UndoStep =
    std::variant<GramsEdit, DeletedFood, DeletedMeal, MeasurementEdit, DeletedMeasurement>;

// The amounts the diary records, at recording and at every edit of grams.
// Above 0: a food not eaten is not recorded. At most 100 kg of one food, a
// hundred times any meal, so that every figure stays exact and writable:
// the report writes a value times 10000 in 64 bits, up to about 9.2e14,
// and 100 000 g of even a food of 100 000 units per 100 g (all of it a
// mineral, in mg) gives 1e8, so a day would need some nine million such
// foods before its totals could not be written; and the grams themselves,
// 1e9 as a Decimal4, convert to a float as a press converts them, far from
// any limit. A file from outside may hold anything: it is read and shown
// as it is, and a day whose figures cannot be written says so (figures.h).
inline constexpr Decimal4 kMaxRecordedGrams = 100'000 * kDecimal4Scale;

// Above this amount of one food, more likely a slip of the keyboard than a
// meal, the windows ask before recording it.
inline constexpr Decimal4 kGramsToConfirm = 5'000 * kDecimal4Scale;
inline constexpr bool GramsNeedConfirming(Decimal4 grams) {
  return grams > kGramsToConfirm;
}

// The first day the diary records, and, given by the caller, the last:
// today. A meal is recorded once eaten.
inline constexpr Date kFirstRecordedDate{std::chrono::year{1900}, std::chrono::January,
                                         std::chrono::day{1}};

// Puts a day's meals in the order its page lists them: by their kind, the
// kMealNames in that order and then every other name, each kind in the
// order recorded (the moment, then the id). The day's figures keep the
// order the diary gives.
void OrderForTheDay(std::vector<RecordedMeal>& meals);

// The messages of a meal refused by those bounds, naming the food or the
// date (a date of the years 1 to 9999): "Количество продукта «Молоко»
// (0 г) не записано: ...".
std::string GramsOutOfBoundsMessage(const RecordedFood& food, std::string_view gramsText,
                                    Decimal4 grams);
std::string DateOutOfBoundsMessage(Date date, Date today);

// The question the windows ask before `action` ("Записать", "Вписать в
// списки") takes amounts above kGramsToConfirm, naming each of `foods`
// (those amounts, as typed) and its amount: "Записать 12000 г продукта
// «Яблоки»? ...".
std::string LargeGramsQuestion(std::string_view action, std::span<const RecordedFood> foods);

// The grams typed in the diary window for `food`, read with `separator`;
// a text that is no number throws DiaryError naming the food and the
// text: "Граммы продукта «Яблоки»: «» — не число".
Decimal4 ReadEditedGrams(const RecordedFood& food, std::string_view text, char separator);

// A text read from the diary as the windows and the report show it: at
// most kMaxShownCharacters characters, cut with "…" when longer. A file from
// outside may hold names of any length, which the windows would lay out for
// minutes; the catalogue's names are never longer.
inline constexpr std::size_t kMaxShownCharacters = kMaxNameLength;
std::string ShownText(std::string_view text, std::size_t characters = kMaxShownCharacters);

}  // namespace vitogram
