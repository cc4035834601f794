#include "diary/csv_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "diary/figures.h"
#include "diary/files.h"
#include "diary/guarded.h"
#include "meal/report.h"
#include "number/decimal.h"

namespace vitogram {
namespace {

constexpr char kComma = ',';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

// One line being written: fields are joined by ";".
struct Line {
  std::string text;
  bool started = false;
};

void AppendField(Line& line, std::string_view field) {
  if (line.started) line.text += ';';
  line.started = true;
  std::string& text = line.text;
  if (field.find_first_of(",;\t\"\r\n") == std::string_view::npos) {
    text += field;
    return;
  }
  text += '"';
  for (const char c : field) {
    if (c == '"') text += '"';
    text += c;
  }
  text += '"';
}

// A name as a spreadsheet should show it: never as a formula.
void AppendName(Line& line, std::string_view name) {
  if (!name.empty() && std::string_view("=+-@\t\r").find(name.front()) != std::string_view::npos) {
    AppendField(line, "'" + std::string(name));
  } else {
    AppendField(line, name);
  }
}

void AppendValues(Line& line, const ProductBaseRec& values) {
  for (const ReportBlock& block : kReportBlocks) {
    AppendField(line, ReportNumber(values.*block.field, kComma));
  }
}

std::string HeaderLine() {
  Line line;
  for (const std::string_view name : {"Строка", "Дата", "Приём пищи", "Продукт", "Граммы"}) {
    AppendField(line, name);
  }
  for (const ReportBlock& block : kReportBlocks) {
    std::string_view label = block.label;
    label = label.substr(0, label.find(':'));
    std::string_view unit = block.unit;
    unit.remove_prefix(1);  // its leading blank
    AppendField(line, std::string(label) + ", " + std::string(unit));
  }
  return line.text;
}

void WriteAll(const std::filesystem::path& file, std::string_view bytes) {
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (descriptor < 0) throw std::system_error(errno, std::generic_category(), file.string());
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      const int error = errno;
      ::close(descriptor);
      throw std::system_error(error, std::generic_category(), file.string());
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::close(descriptor) != 0) {
    throw std::system_error(errno, std::generic_category(), file.string());
  }
}

}  // namespace

std::string DiaryCsv(std::span<const RecordedMeal> meals, std::vector<UnwritableDay>& left) {
  std::string text(kByteOrderMark);
  text += HeaderLine();
  text += kLineEnd;
  for (std::size_t first = 0; first < meals.size();) {
    std::size_t end = first;
    while (end < meals.size() && meals[end].date == meals[first].date) ++end;
    const std::span<const RecordedMeal> day = meals.subspan(first, end - first);
    first = end;
    const DayFigures figures = ComputeDayFigures(day, kComma);
    if (std::optional<UnwritableDay> unwritable = FindUnwritable(day, figures)) {
      left.push_back(std::move(*unwritable));
      continue;
    }
    const std::string date = IsoDate(day.front().date);
    for (const RecordedMeal& meal : day) {
      for (const RecordedFood& food : meal.foods) {
        Line line;
        AppendField(line, kFoodRowLabel);
        AppendField(line, date);
        AppendName(line, meal.name);
        AppendName(line, food.product.Name);
        AppendField(line, FormatDecimal(food.grams, kComma));
        const SelectedEntry alone{0, Decimal4ToFloat(food.grams)};
        AppendValues(line, SumMeal({food.product}, {&alone, 1}));
        text += line.text;
        text += kLineEnd;
      }
    }
    Line line;
    AppendField(line, kDayTotalLabel);
    AppendField(line, date);
    AppendField(line, "");
    AppendField(line, "");
    AppendField(line, "");
    AppendValues(line, figures.totals);
    text += line.text;
    text += kLineEnd;
  }
  return text;
}

std::string MeasurementsCsv(std::span<const Measurement> measurements) {
  if (measurements.empty()) return {};
  std::string text(kLineEnd);
  Line header;
  for (const std::string_view name :
       {"Строка", "Дата", "Вес, кг", "Рост, см", "Возраст, лет", "ИМТ", "Классификация"}) {
    AppendField(header, name);
  }
  text += header.text;
  text += kLineEnd;
  for (const Measurement& measurement : measurements) {
    Line line;
    AppendField(line, kMeasurementRowLabel);
    AppendField(line, IsoDate(measurement.date));
    for (const Decimal4 figure : {measurement.weight, measurement.height, measurement.age}) {
      AppendField(line, FormatDecimal(figure, kComma));
    }
    const std::optional<Decimal4> bmi = MeasurementBmi(measurement);
    AppendField(line, bmi ? FormatDecimal(*bmi, kComma) : std::string());
    AppendField(line, MeasurementClass(measurement));
    text += line.text;
    text += kLineEnd;
  }
  return text;
}

std::string NothingToExportMessage(Date first, Date last) {
  return "С " + ShownDate(first) + " по " + ShownDate(last) +
         " в дневнике нет записей: файл не записан";
}

std::vector<UnwritableDay> ExportCsv(const Diary& diary, Date first, Date last,
                                     const std::filesystem::path& target) {
  const std::vector<RecordedMeal> meals = diary.Meals(first, last);
  const std::vector<Measurement> measurements = diary.Measurements(first, last);
  if (meals.empty() && measurements.empty()) {
    throw DiaryError(NothingToExportMessage(first, last));
  }
  std::vector<UnwritableDay> left;
  const std::string text = DiaryCsv(meals, left) + MeasurementsCsv(measurements);
  Guarded("Не удалось записать файл", target, [&] {
    FileBeside file(target);
    WriteAll(file.path(), text);
    file.ReplaceTarget();
  });
  return left;
}

}  // namespace vitogram
