/*
 * Gives GoogleTest a readable form of a Norm: its printer finds PrintTo by argument-dependent
 * lookup, so the overload must stay in this namespace.
 */
#pragma once

// How a test failure shows a report line's norm.

#include <ostream>

#include "meal/report.h"
#include "number/decimal.h"

namespace vitogram {

// Prints only the fields its kind uses; a kind outside these four prints nothing.
inline void PrintTo(const Norm& norm, std::ostream* out) {
  switch (norm.kind) {
    case NormKind::Stored:
      *out << "Stored(" << norm.stored << ")";
      return;
    case NormKind::Exact:
      *out << "Exact(" << FormatDecimal(norm.from, '.') << ")";
      return;
    case NormKind::Range:
      *out << "Range(" << FormatDecimal(norm.from, '.') << ", " << FormatDecimal(norm.to, '.')
           << ")";
      return;
    case NormKind::Unset:
      *out << "Unset(" << norm.why << ")";
      return;
  }
}

}  // namespace vitogram
