/*
 * Serves two kinds of run from one registration: each figure's set-up goes into a map for counting
 * and into Google Benchmark's registry for timing. RunSteps chooses between them, so figures must
 * be registered before it is called. Both paths share `running` and `counting`, by which
 * Unmeasured knows which measure to suspend around its work.
 */
#include "bench/steps.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
// Without valgrind's headers the steps run uncounted.
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace vitogram::bench {
namespace {

// The run of the step being measured: Google Benchmark's, or none while
// counted.
benchmark::State* running = nullptr;
// Whether callgrind's instrumentation is on for the steps being counted.
bool counting = false;

// Built on first use, so figures can register during another file's static initialisation.
std::map<std::string, std::function<Step()>>& Prepared() {
  static std::map<std::string, std::function<Step()>> figures;
  return figures;
}

int Count(const std::string& name) {
  const auto figure = Prepared().find(name);
  if (figure == Prepared().end()) {
    std::fprintf(stderr, "no figure %s\n", name.c_str());
    return 2;
  }
  const Step step = figure->second();
  for (int i = 0; i < kWarmUpSteps; ++i) step();
  // Set only after the warm-up: Unmeasured ends by starting instrumentation, which there would
  // count warm-up steps.
  counting = true;
  CALLGRIND_START_INSTRUMENTATION;
  for (int i = 0; i < kCountedSteps; ++i) step();
  CALLGRIND_STOP_INSTRUMENTATION;
  counting = false;
  std::printf("%d\n", kCountedSteps);
  return 0;
}

}  // namespace

void RegisterStep(const std::string& name, std::function<Step()> prepare, Clock clock) {
  Prepared().emplace(name, prepare);
  benchmark::internal::Benchmark* figure =
      benchmark::RegisterBenchmark(name.c_str(), [prepare](benchmark::State& state) {
        // Google Benchmark may call this several times while it settles the iteration count, so
        // each call prepares afresh, before timing starts.
        const Step step = prepare();
        running = &state;
        for (auto _ : state) step();
        running = nullptr;
      });
  if (clock == Clock::kWall) figure->UseRealTime();
}

void Unmeasured(const std::function<void()>& work) {
  if (running) {
    running->PauseTiming();
    work();
    running->ResumeTiming();
    return;
  }
  if (!counting) return work();
  CALLGRIND_STOP_INSTRUMENTATION;
  work();
  CALLGRIND_START_INSTRUMENTATION;
}

int RunSteps(int argc, char** argv) {
  constexpr std::string_view kCount = "--count=";
  for (int i = 1; i < argc; ++i) {
    // Looked for before Initialize, since ReportUnrecognizedArguments would reject this flag.
    if (std::strncmp(argv[i], kCount.data(), kCount.size()) == 0) {
      return Count(argv[i] + kCount.size());
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace vitogram::bench
