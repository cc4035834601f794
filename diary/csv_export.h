#pragma once

// The diary as CSV for a spreadsheet with Russian settings: UTF-8 with a
// byte-order mark, ";" between fields, a decimal comma, CR LF line ends.
//   header:   Строка;Дата;Приём пищи;Продукт;Граммы;"Общая калорийность, ккал";...
//   per food: "продукт", the date (YYYY-MM-DD), the meal, the food, the
//             grams, then the food's energy and 24 nutrients (amount / 100 x
//             value per 100 g, as SumMeal works it for that food alone);
//   per day, after its foods: "Итого за день", the date, three empty fields,
//             the day's totals (DayFigures::totals).
// The first column tells a food's row from a day's, so that a filter or a
// SUMIF counts each food once. The nutrient columns follow the report's
// order, headed by the report's label without its colon and blanks, a comma
// and the unit. Numbers are written as the report writes them (ReportNumber
// with a comma). A field holding a comma, ";", a tab, a double quote, CR or
// LF is quoted, its quotes doubled: numbers with a decimal comma too, so an
// import that splits at commas, semicolons and tabs at once (a
// spreadsheet's stock settings) keeps every field whole, as does one that
// splits at ";" alone. A meal or food name that begins with =, +, -, @, a
// tab or CR gets an apostrophe in front, so that a spreadsheet shows it as
// text and never runs it as a formula. A day whose figures cannot be written
// (FindUnwritable) is left out, and said which.
//
// The measurements of the range follow as a section of their own, after an
// empty line, in the same conventions:
//   header:   Строка;Дата;"Вес, кг";"Рост, см";"Возраст, лет";ИМТ;Классификация
//   per measurement, by date, then in the order recorded: "измерение", the
//             date, the weight, height and age as read, the index as the BMI
//             tab reports it (cut to one decimal) and its classification
//             (MeasurementClass).

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "diary/diary.h"

namespace vitogram {

// The first column's words: a food's row, a day's totals, a measurement's.
inline constexpr std::string_view kFoodRowLabel = "продукт";
inline constexpr std::string_view kDayTotalLabel = "Итого за день";
inline constexpr std::string_view kMeasurementRowLabel = "измерение";

// Why a range without records is not exported: "С 2026-12-01 по 2026-12-31
// в дневнике нет записей: файл не записан".
std::string NothingToExportMessage(Date first, Date last);

// The whole CSV text of `meals` (as Diary::Meals gives them: by date, then
// in recording order), but the days whose figures cannot be written, which
// are added to `left` in date order.
std::string DiaryCsv(std::span<const RecordedMeal> meals, std::vector<UnwritableDay>& left);

// The section of `measurements` (as Diary::Measurements gives them): its
// empty line, header and rows; empty when there are none.
std::string MeasurementsCsv(std::span<const Measurement> measurements);

// Asked after each day is written, with that day: whether to go on.
using ExportProgress = std::function<bool(Date written)>;

// Writes DiaryCsv of the diary's meals from `first` to `last` inclusive,
// then MeasurementsCsv of its measurements of those days, to `target`, the
// meals a day at a time as they are read (Diary::ForEachDay), so that the
// export holds one day and a few kilobytes of text whatever the range:
// first beside `target` under a temporary name, then renamed onto it,
// replacing a file there (the caller has asked the user). Gives the days
// it left out; nothing when `goOn` said to stop, and then nothing is left
// beside `target`, which is as it was. Throws DiaryError naming `target`
// when writing fails, or the diary when reading it fails, and
// NothingToExportMessage, writing nothing, when the range has no meal and
// no measurement; `target` is then as it was.
std::optional<std::vector<UnwritableDay>> ExportCsv(const Diary& diary, Date first, Date last,
                                                    const std::filesystem::path& target,
                                                    const ExportProgress& goOn = {});

}  // namespace vitogram
