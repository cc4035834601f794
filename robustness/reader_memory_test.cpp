// How much memory reading a composition file takes. Every allocation of this
// program is counted (testing/counted_allocations.h); so the test is a
// program of its own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "catalogue/file_bytes.h"
#include "testing/counted_allocations.h"

namespace vitogram {
namespace {

TEST(ReadFileBytes, TakesTheFilesSizeAndAFewKilobytes) {
  // 200 MB, sparse: all zeros but the last byte.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("vitogram-reader-" + std::to_string(::getpid()));
  constexpr std::size_t kSize = std::size_t{200} << 20;
  {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::ftruncate(file, kSize - 1), 0);
    ASSERT_EQ(::pwrite(file, "z", 1, kSize - 1), 1);
    ::close(file);
  }
  const std::size_t before = test::StartPeak();
  std::string bytes = ReadFileBytes(path);
  const std::size_t used = test::PeakSince(before);
  std::filesystem::remove(path);

  ASSERT_EQ(bytes.size(), kSize);
  EXPECT_EQ(bytes.back(), 'z');
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\0'), std::ptrdiff_t(kSize - 1));
  EXPECT_LE(used, kSize + 64 * 1024) << used - kSize << " bytes beyond the file's size";
}

TEST(ReadFileBytes, ReadsOnWhereTheSizeSaysNothing) {
  // The system's files tell a size of 0 and have content all the same.
  const std::string status = ReadFileBytes("/proc/self/status");
  EXPECT_TRUE(status.starts_with("Name:")) << status.substr(0, 40);
  EXPECT_TRUE(status.ends_with("\n"));
}

}  // namespace
}  // namespace vitogram
