#pragma once

// The bytes a program holds through new and delete, and their peak: a
// program that links this replaces the global allocation functions with
// ones that count, so a test of how much memory a step takes is a program
// of its own.

#include <cstddef>

namespace vitogram::test {

// The bytes allocated through new and not yet deleted.
std::size_t BytesInUse();

// Starts a measure: gives BytesInUse(), from which PeakSince counts.
std::size_t StartPeak();

// How many bytes beyond `start` (what StartPeak gave) were held at most
// since StartPeak.
std::size_t PeakSince(std::size_t start);

}  // namespace vitogram::test
