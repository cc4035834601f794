#!/bin/sh
# Configures the project as the README's install recipe does, without tests
# and benchmarks, with GoogleTest and Google Benchmark made unfindable, and
# checks that no test, benchmark or fuzz target is made.
# Usage: configure_test.sh CMAKE SOURCE_DIR WORK_DIR CXX_COMPILER
set -eu
cmake=$1 source=$2 work=$3 compiler=$4

rm -rf "$work"
if ! "$cmake" -S "$source" -B "$work" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER="$compiler" \
  -DVITOGRAM_BUILD_TESTS=OFF -DVITOGRAM_BUILD_BENCHMARKS=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  >"$work.log" 2>&1; then
  cat "$work.log" >&2
  echo "FAIL: configuring without tests and benchmarks" >&2
  exit 1
fi
targets=$("$cmake" --build "$work" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p')
listed=$(printf '%s\n' "$targets" | tr '\n' ' ')
unwanted=$(printf '%s\n' "$targets" | grep -Ei 'test|bench|fuzz|gtest|gmock' || true)
if [ -n "$unwanted" ]; then
  echo "FAIL: targets made without tests and benchmarks:" "$(printf '%s\n' "$unwanted" | tr '\n' ' ')" >&2
  exit 1
fi
printf '%s\n' "$targets" | grep -qx vitogram || {
  echo "FAIL: no vitogram target among: $listed" >&2
  exit 1
}
echo "configured without test libraries; targets: $listed"
