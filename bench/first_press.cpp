// The first calorie press after start-up beside the presses after it, from
// the click to the painted report, on the real main window (offscreen) with a
// generated catalogue of 2000 products. Only a fresh process has a first
// press, so bench/run-all runs this program several times.
//   first_press [one|every] [LATER_PRESSES]
// Prints the first press and the median of the later ones, in nanoseconds of
// the process's CPU time, as the benchmarks count: the machine may be busy
// with other work.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "bench/press_window.h"

namespace {

long long CpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

long long TimedPress(vitogram::bench::PressWindow& window) {
  const long long start = CpuNanoseconds();
  if (!window.Press()) {
    std::fputs("the report box was not painted\n", stderr);
    std::exit(2);
  }
  const long long end = CpuNanoseconds();
  window.Settle();
  return end - start;
}

}  // namespace

int main(int argc, char** argv) {
  const bool everyRow = argc < 2 || std::strcmp(argv[1], "one") != 0;
  const int later = argc < 3 ? 9 : std::max(1, std::atoi(argv[2]));
  vitogram::bench::SetUpPressEnvironment();
  QApplication application(argc, argv);
  vitogram::bench::PressWindow window;
  window.FillRows(everyRow);
  // The amounts show before the press, as they do while the user types
  // them: their painting is no part of the press.
  window.Settle();

  const long long first = TimedPress(window);
  std::vector<long long> times;
  for (int i = 0; i < later; ++i) times.push_back(TimedPress(window));
  std::nth_element(times.begin(), times.begin() + later / 2, times.end());
  std::printf("%lld %lld\n", first, times[std::size_t(later / 2)]);
  return 0;
}
