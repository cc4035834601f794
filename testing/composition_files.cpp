#include "testing/composition_files.h"

#include <fstream>

#include "catalogue/product.h"

namespace vitogram::test {

void WriteCompositionFiles(const std::filesystem::path& directory,
                           const std::map<std::size_t, std::string>& contents) {
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    const auto found = contents.find(group);
    const std::filesystem::path file = directory / ProductFiles[group].file;
    std::filesystem::remove(file);
    std::ofstream(file, std::ios::binary) << (found == contents.end() ? "" : found->second);
  }
}

}  // namespace vitogram::test
