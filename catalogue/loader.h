#pragma once

// Loading the twelve composition files into the catalogue.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "product.h"

namespace vitogram {

inline constexpr std::size_t kProductBaseSize = 2000;
// The longest product name a composition file may hold, in characters.
inline constexpr std::size_t kMaxNameLength = 255;

struct Catalogue {
  // Always exactly kProductBaseSize slots; loaded products fill slots
  // [0, Count) group by group in file order, the rest stay empty.
  std::vector<ProductBaseRec> ProductBase = std::vector<ProductBaseRec>(kProductBaseSize);
  // Per group, the names of its products in file order: the rows of its list.
  std::array<std::vector<std::string>, kGroupCount> Names;
  // The slot counter: the number of products loaded, one per row.
  std::size_t Count = 0;
};

// Resets `catalogue` and loads ProductFiles from `directory` in group order,
// reading numbers with `separator`. Loading stops at the first failure, which
// is thrown; everything loaded before it stays in `catalogue`: earlier groups
// in full, earlier lines of the failing group, and for a bad number the
// failing line's slot holds its name and the values before the bad column but
// gets no row and is not counted. Failures:
//  - "File not found", "File access denied", or a text naming the file for
//    any other reason it cannot be read;
//  - ConversionError for a value column that is not a number;
//  - a text naming the file and line for a line without exactly 30 columns;
//  - a text naming the file and line for a name longer than kMaxNameLength;
//    that line's slot stays empty;
//  - a text naming the file and line for a product beyond the 2000th.
void LoadCatalogue(const std::filesystem::path& directory, char separator, Catalogue& catalogue);

}  // namespace vitogram
