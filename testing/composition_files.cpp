/*
 * Builds composition lines and files for tests from sparse maps, filling in whatever the caller
 * leaves out.
 */
#include "testing/composition_files.h"

#include <fstream>

#include "catalogue/product.h"

namespace vitogram::test {

std::string ProductLine(std::string_view name, const std::map<std::size_t, std::string>& values) {
  std::string line = std::string(name) + "\t00001";
  // Only columns in this range are looked up, so a key outside it is ignored. Each value follows
  // its tab, so no tab ends the line.
  for (std::size_t column = kFirstValueColumn; column < kColumnCount; ++column) {
    const auto found = values.find(column);
    line += '\t';
    line += found == values.end() ? "0" : found->second;
  }
  return line;
}

void WriteCompositionFiles(const std::filesystem::path& directory,
                           const std::map<std::size_t, std::string>& contents) {
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    // Likewise, a group number of kGroupCount or more writes nothing.
    const auto found = contents.find(group);
    const std::filesystem::path file = directory / ProductFiles[group].file;
    std::filesystem::remove(file);
    std::ofstream(file, std::ios::binary) << (found == contents.end() ? "" : found->second);
  }
}

}  // namespace vitogram::test
