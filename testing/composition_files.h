#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace vitogram::test {

// A composition line: the name, a code, and the 28 value columns, each "0"
// unless `values` (column -> text) says otherwise. No line end.
std::string ProductLine(std::string_view name,
                        const std::map<std::size_t, std::string>& values = {});

// Writes the twelve composition files into `directory`: group -> bytes, and
// an empty file for every group not given. Whatever stood in a file's place
// goes first, so that a pipe a test left there is not written into (which
// would wait for a reader).
void WriteCompositionFiles(const std::filesystem::path& directory,
                           const std::map<std::size_t, std::string>& contents);

}  // namespace vitogram::test
