#include "testing/temporary_directory.h"

#include <unistd.h>

#include <atomic>
#include <string>
#include <system_error>

namespace vitogram::test {

TemporaryDirectory::TemporaryDirectory(std::string_view purpose) {
  static std::atomic<unsigned> made = 0;
  path_ = std::filesystem::temp_directory_path() /
          ("vitogram-" + std::string(purpose) + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(made++));
  // Left over from an earlier process with the same number, if any.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace vitogram::test
