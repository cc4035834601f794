/*
 * Turns the typed texts of a measurement into figures, judges whether they may be recorded, and
 * derives the index and its classification. Reading rejects only texts that are blank or no
 * number; limits on weight, height and date are left to MeasurementRefusal. Both the refusal and
 * the classification go through MeasurementBmi, so figures that give no index are refused and have
 * an empty class by the same rule.
 */
#include "diary/measurement.h"

#include <array>

#include "bmi/bmi.h"
#include "diary/error.h"
#include "diary/record.h"

namespace vitogram {
namespace {

// One of the tab's fields as the messages name it.
struct Field {
  std::string_view text;
  std::string_view name;     // «Вес»
  std::string_view missing;  // «вес», as in «Не указан вес»
  // The member that receives the parsed figure, which lets one loop fill all three.
  Decimal4 Measurement::*value;
};

Decimal4 ReadField(const Field& field, char separator) {
  if (field.text.find_first_not_of(" \t") == std::string_view::npos) {
    throw DiaryError("Не указан " + std::string(field.missing) +
                     ": измерение записывается с весом, ростом и возрастом");
  }
  const std::optional<Decimal4> value = TryParseDecimal(field.text, separator);
  if (!value) {
    throw DiaryError(std::string(field.name) + ": «" + ShownText(field.text, kQuotedCharacters) +
                     "» — не число");
  }
  return *value;
}

}  // namespace

Measurement ReadMeasurementTexts(const MeasurementTexts& texts, char separator) {
  const std::array<Field, 3> fields = {{
      {texts.weight, "Вес", "вес", &Measurement::weight},
      {texts.height, "Рост", "рост", &Measurement::height},
      {texts.age, "Возраст", "возраст", &Measurement::age},
  }};
  Measurement measurement;
  // The first field that fails throws, so with weight and height both blank the message names the
  // weight.
  for (const Field& field : fields) measurement.*field.value = ReadField(field, separator);
  return measurement;
}

std::optional<std::string> MeasurementRefusal(const Measurement& measurement, Date today) {
  if (measurement.weight <= 0) return "Измерение не записано: вес должен быть больше нуля";
  if (measurement.height <= 0) return "Измерение не записано: рост должен быть больше нуля";
  // Weight and height are above zero by now, so an empty result means the index calculation itself
  // failed.
  if (!MeasurementBmi(measurement)) {
    return "Измерение не записано: при таком росте и весе индекс массы тела не вычислить";
  }
  if (measurement.date > today) {
    return "Дата " + ShownDate(measurement.date) +
           " ещё не наступила: в дневник записываются сделанные измерения";
  }
  if (measurement.date < kFirstRecordedDate) return DateOutOfBoundsMessage(measurement.date, today);
  return std::nullopt;
}

std::optional<Decimal4> MeasurementBmi(const Measurement& measurement) {
  if (measurement.weight <= 0 || measurement.height <= 0) return std::nullopt;
  try {
    // FloatingPointError from the BMI core becomes an empty result, so callers need no handler of
    // their own for it.
    return CutToOneDecimal(FourDecimalBmi(measurement.height, measurement.weight));
  } catch (const FloatingPointError&) {
    return std::nullopt;
  }
}

std::string MeasurementClass(const Measurement& measurement) {
  const std::optional<Decimal4> bmi = MeasurementBmi(measurement);
  if (!bmi) return {};
  std::string text;
  // The classes are chosen by the index already cut to one decimal, the same value MeasurementBmi
  // reports.
  for (const std::string_view name : BmiClasses(*bmi, measurement.age)) {
    if (!text.empty()) text += "; ";
    text += name;
  }
  return text;
}

}  // namespace vitogram
