#include "diary/csv_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "diary/csv.h"
#include "diary/figures.h"
#include "diary/files.h"
#include "diary/guarded.h"
#include "meal/own_foods.h"
#include "meal/report.h"
#include "number/decimal.h"

namespace vitogram {
namespace {

using csv::AppendField;
using csv::AppendName;
using csv::kComma;
using csv::Line;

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
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    AppendField(line, ValueLabel(block));
  }
  return line.text;
}

// The CSV's lines as they are made: the byte-order mark and the header,
// then the lines of each day appended. Whoever writes them out may take
// the text away at any line's end.
struct CsvLines {
  CsvLines() : text(csv::kByteOrderMark) {
    text += HeaderLine();
    text += csv::kLineEnd;
  }

  // Appends the lines of `day` (its meals, all of one date), or adds it to
  // `left` when its figures cannot be written.
  void AppendDay(std::span<const RecordedMeal> day, std::vector<UnwritableDay>& left) {
    const DayFigures figures = ComputeDayFigures(day, kComma);
    if (std::optional<UnwritableDay> unwritable = FindUnwritable(day, figures)) {
      left.push_back(std::move(*unwritable));
      return;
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
        End(line);
      }
    }
    Line line;
    AppendField(line, kDayTotalLabel);
    AppendField(line, date);
    AppendField(line, "");
    AppendField(line, "");
    AppendField(line, "");
    AppendValues(line, figures.totals);
    End(line);
  }

  void End(const Line& line) {
    text += line.text;
    text += csv::kLineEnd;
  }

  std::string text;
};

// How much text is gathered before it is written out: few writes, and
// little memory whatever the range.
constexpr std::size_t kWriteChunk = 64 * 1024;

// A file open for writing from its start, closed when it goes.
class OutputFile {
 public:
  explicit OutputFile(const std::filesystem::path& file)
      : file_(file), descriptor_(::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)) {
    if (descriptor_ < 0) Fail(errno);
  }
  ~OutputFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) Fail(errno);
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  void Close() {
    const int descriptor = std::exchange(descriptor_, -1);
    if (::close(descriptor) != 0) Fail(errno);
  }

 private:
  [[noreturn]] void Fail(int error) const {
    throw std::system_error(error, std::generic_category(), file_.string());
  }

  std::filesystem::path file_;
  int descriptor_;
};

}  // namespace

std::string DiaryCsv(std::span<const RecordedMeal> meals, std::vector<UnwritableDay>& left) {
  CsvLines lines;
  for (std::size_t first = 0; first < meals.size();) {
    std::size_t end = first;
    while (end < meals.size() && meals[end].date == meals[first].date) ++end;
    lines.AppendDay(meals.subspan(first, end - first), left);
    first = end;
  }
  return std::move(lines.text);
}

std::string MeasurementsCsv(std::span<const Measurement> measurements) {
  if (measurements.empty()) return {};
  std::string text(csv::kLineEnd);
  Line header;
  for (const std::string_view name :
       {"Строка", "Дата", "Вес, кг", "Рост, см", "Возраст, лет", "ИМТ", "Классификация"}) {
    AppendField(header, name);
  }
  text += header.text;
  text += csv::kLineEnd;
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
    text += csv::kLineEnd;
  }
  return text;
}

std::string NothingToExportMessage(Date first, Date last) {
  return "С " + ShownDate(first) + " по " + ShownDate(last) +
         " в дневнике нет записей: файл не записан";
}

std::optional<std::vector<UnwritableDay>> ExportCsv(const Diary& diary, Date first, Date last,
                                                    const std::filesystem::path& target,
                                                    const ExportProgress& goOn) {
  // The measurements of a range are few, a handful a day at most: read at
  // once, and written after the meals.
  const std::vector<Measurement> measurements = diary.Measurements(first, last);
  // Said before a file is made: nothing is written.
  if (measurements.empty() && diary.DaysWithRecords(first, last).empty()) {
    throw DiaryError(NothingToExportMessage(first, last));
  }
  constexpr std::string_view kFailure = "Не удалось записать файл";
  std::optional<FileBeside> file;
  std::optional<OutputFile> output;
  Guarded(kFailure, target, [&] {
    file.emplace(target);
    output.emplace(file->path());
  });
  // Written out inside the reading, so a failure is said as one of the file.
  const auto writeOut = [&](std::string& text) {
    Guarded(kFailure, target, [&] { output->Write(text); });
    text.clear();
  };
  CsvLines lines;
  std::vector<UnwritableDay> left;
  bool stopped = false;
  diary.ForEachDay(first, last, [&](std::span<const RecordedMeal> day) {
    lines.AppendDay(day, left);
    if (lines.text.size() >= kWriteChunk) writeOut(lines.text);
    stopped = goOn && !goOn(day.front().date);
    return !stopped;
  });
  if (stopped) return std::nullopt;
  lines.text += MeasurementsCsv(measurements);
  writeOut(lines.text);
  Guarded(kFailure, target, [&] {
    output->Close();
    file->ReplaceTarget();
  });
  return left;
}

}  // namespace vitogram
