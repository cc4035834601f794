/*
 * Sorts the meals of a day and words the messages and questions about dates and amounts. The texts
 * pass names and typed amounts through ShownText, directly or by Quote, so that a long one cannot
 * swell a message. The message functions only choose words: the caller has already found the value
 * out of bounds.
 */
#include "diary/record.h"

#include <algorithm>
#include <tuple>

#include "diary/error.h"

namespace vitogram {
namespace {

// A text from the user or a file as a message quotes it.
std::string Quote(std::string_view text) {
  return "«" + ShownText(text, kQuotedCharacters) + "»";
}

}  // namespace

void OrderForTheDay(std::vector<RecordedMeal>& meals) {
  const auto kind = [](const RecordedMeal& meal) {
    // The index in kMealNames, or 4 for any other name, since find then returns the end: «Обед»
    // gives 1, and typed names share the last place.
    return std::find(kMealNames.begin(), kMealNames.end(), meal.name) - kMealNames.begin();
  };
  std::stable_sort(meals.begin(), meals.end(), [&](const RecordedMeal& a, const RecordedMeal& b) {
    return std::tuple(kind(a), a.recordedAt, a.id) < std::tuple(kind(b), b.recordedAt, b.id);
  });
}

std::string ShownText(std::string_view text, std::size_t characters) {
  std::size_t counted = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A character begins at every byte but a UTF-8 continuation byte.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // Compares before counting, so a cut needs one character beyond the limit. With a limit of 3,
    // "abc" returns whole and "abcd" becomes "abc…".
    if (counted++ == characters) return std::string(text.substr(0, i)) + "…";
  }
  return std::string(text);
}

std::string GramsOutOfBoundsMessage(const RecordedFood& food, std::string_view gramsText,
                                    Decimal4 grams) {
  const std::string what =
      "Количество продукта " + Quote(food.product.Name) + " (" + ShownText(gramsText, 30) + " г)";
  // Any amount above zero is taken to have passed the upper limit.
  if (grams <= 0) return what + " не записано: оно должно быть больше нуля";
  return what + " не записано: дневник принимает не больше " +
         FormatDecimal(kMaxRecordedGrams, ',') + " г одного продукта";
}

std::string DateOutOfBoundsMessage(Date date, Date today) {
  if (date > today) {
    return "Дата " + ShownDate(date) +
           " ещё не наступила: в дневник записывается то, что уже съедено";
  }
  return "Дата " + ShownDate(date) + " раньше 1900 года: таких дат дневник не записывает";
}

std::string LargeGramsQuestion(std::string_view action, std::span<const RecordedFood> foods) {
  const std::string limit = FormatDecimal(kGramsToConfirm, ',') + " г одного продукта";
  const auto grams = [](const RecordedFood& food) { return ShownText(food.gramsText, 30) + " г"; };
  // One food fits into the question itself; several are listed a line each.
  if (foods.size() == 1) {
    return std::string(action) + " " + grams(foods.front()) + " продукта " +
           Quote(foods.front().product.Name) + "? Это больше " + limit +
           ": проверьте, нет ли опечатки.";
  }
  std::string question = std::string(action) + " столько? Больше " + limit + ":";
  for (const RecordedFood& food : foods) {
    question += "\n" + Quote(food.product.Name) + " — " + grams(food);
  }
  return question + "\nПроверьте, нет ли опечатки.";
}

Decimal4 ReadEditedGrams(const RecordedFood& food, std::string_view text, char separator) {
  // Only the number is read here; bounds are not checked, so zero passes.
  if (const std::optional<Decimal4> grams = TryParseDecimal(text, separator)) return *grams;
  throw DiaryError("Граммы продукта " + Quote(food.product.Name) + ": " + Quote(text) +
                   " — не число");
}

}  // namespace vitogram
