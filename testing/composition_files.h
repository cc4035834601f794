#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace vitogram::test {

// Writes the twelve composition files into `directory`: group -> bytes, and
// an empty file for every group not given. Whatever stood in a file's place
// goes first, so that a pipe a test left there is not written into (which
// would wait for a reader).
void WriteCompositionFiles(const std::filesystem::path& directory,
                           const std::map<std::size_t, std::string>& contents);

}  // namespace vitogram::test
