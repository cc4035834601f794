// How much memory reading a composition file takes. Every allocation of this
// program goes through the replacements below, which keep the bytes in use
// and their peak; so the test is a program of its own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "catalogue/file_bytes.h"

namespace {

std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

void* Allocate(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block) {
    const std::size_t now = inUse += malloc_usable_size(block);
    std::size_t seen = peak;
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
  }
  return block;
}

void Release(void* block) noexcept {
  if (!block) return;
  inUse -= malloc_usable_size(block);
  std::free(block);
}

}  // namespace

// The sanitizers' own replacements count the same way: sizes are asked of the
// allocator, which knows them with or without them.
void* operator new(std::size_t size) {
  if (void* block = Allocate(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  Release(block);
}
void operator delete[](void* block) noexcept {
  Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  Release(block);
}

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
  const std::size_t before = inUse;
  peak = before;
  std::string bytes = ReadFileBytes(path);
  const std::size_t used = peak - before;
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
