#include "number/extended.h"

#include <cmath>

namespace vitogram {

std::int64_t RoundHalfEven(long double value) {
  // nearbyint rounds in the current mode, which the program never changes
  // from round-to-nearest-even.
  const long double rounded = std::nearbyint(value);
  // Both bounds are exact in a 64-bit significand; NaN fails both tests.
  if (!(rounded >= -0x1p63L && rounded < 0x1p63L)) throw FloatingPointError();
  return static_cast<std::int64_t>(rounded);
}

}  // namespace vitogram
