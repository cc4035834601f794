#include "diary/record.h"

namespace vitogram {
namespace {

// A text from the user or a file as a message quotes it.
std::string Quote(std::string_view text) {
  return "«" + ShownText(text, kQuotedCharacters) + "»";
}

}  // namespace

std::string ShownText(std::string_view text, std::size_t characters) {
  std::size_t counted = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A character begins at every byte but a UTF-8 continuation byte.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (counted++ == characters) return std::string(text.substr(0, i)) + "…";
  }
  return std::string(text);
}

std::string GramsOutOfBoundsMessage(const RecordedFood& food, std::string_view gramsText,
                                    Decimal4 grams) {
  const std::string what =
      "Количество продукта " + Quote(food.product.Name) + " (" + ShownText(gramsText, 30) + " г)";
  if (grams <= 0) return what + " не записано: оно должно быть больше нуля";
  return what + " не записано: дневник принимает не больше " +
         FormatDecimal(kMaxRecordedGrams, ',') + " г одного продукта";
}

std::string DateOutOfBoundsMessage(Date date, Date today) {
  if (date > today) {
    return "Дата " + IsoDate(date) +
           " ещё не наступила: в дневник записывается то, что уже съедено";
  }
  return "Дата " + IsoDate(date) + " раньше 1900 года: таких дат дневник не записывает";
}

}  // namespace vitogram
