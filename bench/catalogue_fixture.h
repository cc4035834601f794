#pragma once

// Catalogues for the benchmarks: the bundled one, and generated ones of the
// same shape for sizes the bundled one does not have.

#include <cstddef>
#include <filesystem>

namespace vitogram::bench {

// Writes the twelve composition files into `directory`: `productCount`
// products spread over the groups, Windows-1251 names of a few words, CR LF
// line ends, comma decimals with up to four places, a third of them zero, as
// in the bundled files. The same count always gives the same bytes.
void WriteGeneratedCatalogue(const std::filesystem::path& directory, std::size_t productCount);

// The directory of the bundled catalogue in the source tree.
std::filesystem::path CatalogueDirectory();

}  // namespace vitogram::bench
