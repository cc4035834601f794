// Writes the ten-year diary of bench/diary_fixture.h to the path given, for
// run-all to make it once and hand it to every program of a run.

#include <cstdio>
#include <exception>

#include "bench/diary_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: ten_years NEW_DIARY_FILE\n", stderr);
    return 2;
  }
  try {
    vitogram::bench::WriteTenYears(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
