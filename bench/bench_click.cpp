// The calorie press from the click on «Посчитать» to the painted report, on
// the real main window (offscreen) with a generated catalogue of 2000
// products: one row filled, and every row filled. Each beside its floor, the
// same report put into the same box as one fragment in one edit and painted.

#include <benchmark/benchmark.h>

#include "bench/press_window.h"

namespace vitogram::bench {
namespace {

PressWindow* window = nullptr;

void Press(benchmark::State& state, bool everyRow) {
  window->FillRows(everyRow);
  for (auto _ : state) {
    if (!window->Press()) state.SkipWithError("the report box was not painted");
    state.PauseTiming();
    window->Settle();
    state.ResumeTiming();
  }
  state.counters["rows_filled"] = window->FilledRows();
}

void Floor(benchmark::State& state, bool everyRow) {
  window->FillRows(everyRow);
  window->Press();
  window->Settle();
  const QTextDocumentFragment report = window->Report();
  const QString text = window->ReportText();
  for (auto _ : state) {
    if (!window->ShowFloor(report)) state.SkipWithError("the report box was not painted");
    state.PauseTiming();
    window->Settle();
    state.ResumeTiming();
  }
  if (window->ReportText() != text) state.SkipWithError("the floor shows another report");
  state.counters["rows_filled"] = window->FilledRows();
}

void BM_PressOneRow(benchmark::State& state) {
  Press(state, false);
}
BENCHMARK(BM_PressOneRow);

void BM_FloorOneRow(benchmark::State& state) {
  Floor(state, false);
}
BENCHMARK(BM_FloorOneRow);

void BM_PressEveryRow(benchmark::State& state) {
  Press(state, true);
}
BENCHMARK(BM_PressEveryRow);

void BM_FloorEveryRow(benchmark::State& state) {
  Floor(state, true);
}
BENCHMARK(BM_FloorEveryRow);

}  // namespace
}  // namespace vitogram::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vitogram::bench::SetUpPressEnvironment();
  QApplication application(argc, argv);
  vitogram::bench::PressWindow window;
  vitogram::bench::window = &window;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
