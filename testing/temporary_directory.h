#pragma once

#include <filesystem>
#include <string_view>

namespace vitogram::test {

// A directory of its own in the system's temporary directory, empty when
// made and removed with all it holds when destroyed. Its name carries
// `purpose`, the process and a count, so that tests running side by side,
// in one process or in several, never share one.
class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(std::string_view purpose);
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vitogram::test
