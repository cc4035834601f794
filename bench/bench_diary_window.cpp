// The «Дневник» window on the ten-year diary of bench/diary_fixture.h,
// offscreen, the diary open as the program keeps it once opened. Each
// iteration takes the next of two days in the middle of the ten years and
// waits for the day's report to be painted:
//   opening the window on a day: made (the calendar's marks, the day, the
//     week's figures), shown and painted;
//   choosing a day in the open window: read, its tree, report and chart
//     made, and painted;
// each beside reading that day's rows with one bare prepared SELECT. For
// reference, the least a window must do on top of that SELECT to show the
// day: its 79-line report written into a box of the report's size and
// painted.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include <QApplication>
#include <QCalendarWidget>
#include <QTextEdit>

#include "app/diary/diarydates.h"
#include "app/diary/diarywindow.h"
#include "app/report/reportsinks.h"
#include "bench/diary_fixture.h"
#include "bench/paint_watch.h"
#include "diary/figures.h"

namespace vitogram::bench {
namespace {

const std::array<QDate, 2> kDays = {ToQDate(kShownDay), ToQDate(kShownDay).addDays(1)};

QTextEdit* Report(const DiaryWindow& window) {
  auto* report = window.findChild<QTextEdit*>(QStringLiteral("DayReport"));
  if (!report) qFatal("no report in the diary window");
  return report;
}

void BM_OpenWindowOnADay(benchmark::State& state) {
  Diary diary(TenYears::Get().path());
  std::size_t next = 0;
  for (auto _ : state) {
    DiaryWindow window(diary, ',', kDays[next]);
    next = 1 - next;
    PaintWatch paints;
    Report(window)->viewport()->installEventFilter(&paints);
    window.show();
    if (!WaitForPaint(paints)) state.SkipWithError("the day was not painted");
  }
}
BENCHMARK(BM_OpenWindowOnADay);

void BM_ChooseADay(benchmark::State& state) {
  Diary diary(TenYears::Get().path());
  DiaryWindow window(diary, ',', kDays[1]);
  PaintWatch paints;
  Report(window)->viewport()->installEventFilter(&paints);
  window.show();
  WaitForPaint(paints);
  auto* calendar = window.findChild<QCalendarWidget*>(QStringLiteral("DiaryCalendar"));
  std::size_t next = 0;
  for (auto _ : state) {
    calendar->setSelectedDate(kDays[next]);
    next = 1 - next;
    if (!WaitForPaint(paints)) state.SkipWithError("the day was not painted");
  }
}
BENCHMARK(BM_ChooseADay);

void BM_SelectDayPrepared(benchmark::State& state) {
  const BareConnection bare(TenYears::Get().path());
  sqlite3_stmt* select = bare.Prepare(DaySql());
  const std::array<std::string, 2> days = {IsoDate(ToDiaryDate(kDays[0])),
                                           IsoDate(ToDiaryDate(kDays[1]))};
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SelectDay(select, days[next]));
    next = 1 - next;
  }
  sqlite3_finalize(select);
}
BENCHMARK(BM_SelectDayPrepared);

void BM_ReportPainted(benchmark::State& state) {
  Diary diary(TenYears::Get().path());
  std::array<DayFigures, 2> days;
  for (std::size_t d = 0; d < days.size(); ++d) {
    days[d] = ComputeDayFigures(diary.Day(ToDiaryDate(kDays[d])), ',');
  }
  DiaryWindow window(diary, ',', kDays[0]);
  QTextEdit box;
  box.setReadOnly(true);
  box.resize(Report(window)->size());
  PaintWatch paints;
  box.viewport()->installEventFilter(&paints);
  box.show();
  WaitForPaint(paints);
  std::size_t next = 0;
  for (auto _ : state) {
    {
      RichEditSink sink(&box);
      WriteDayReport(days[next], ',', sink);
    }
    next = 1 - next;
    if (!WaitForPaint(paints)) state.SkipWithError("the report was not painted");
  }
}
BENCHMARK(BM_ReportPainted);

}  // namespace
}  // namespace vitogram::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  vitogram::bench::TenYears::Get();  // made before any timing
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
