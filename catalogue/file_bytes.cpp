#include "catalogue/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vitogram {

FileReadError::FileReadError(const std::string& message, int error)
    : std::runtime_error(message), error_(error) {}

namespace {

[[noreturn]] void ThrowFileError(const std::filesystem::path& path, int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      throw FileReadError("File not found", error);
    case EACCES:
    case EPERM:
      throw FileReadError("File access denied", error);
    case EISDIR:
      throw FileReadError(
          "Не удалось прочитать файл " + path.filename().string() + ": на его месте каталог",
          error);
    default:
      throw FileReadError(
          "Не удалось прочитать файл " + path.filename().string() + ": " + std::strerror(error),
          error);
  }
}

// Closes the descriptor on every way out.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string ReadFileBytes(const std::filesystem::path& path) {
  // O_NONBLOCK: a FIFO in the file's place must not hang the start-up; it is
  // refused below like any other file that is not a regular one.
  const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) ThrowFileError(path, errno);
  struct stat status {};
  if (::fstat(file.fd, &status) != 0) ThrowFileError(path, errno);
  if (S_ISDIR(status.st_mode)) ThrowFileError(path, EISDIR);
  if (!S_ISREG(status.st_mode)) {
    throw FileReadError(
        "Не удалось прочитать файл " + path.filename().string() + ": это не обычный файл", 0);
  }
  // Reads into `buffer` as much as one call gives; 0 at the end of the file.
  const auto readSome = [&](char* buffer, std::size_t size) {
    for (;;) {
      const ssize_t got = ::read(file.fd, buffer, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) ThrowFileError(path, errno);
    }
  };
  // The buffer takes the size the file has now, and is filled to the end.
  // The file may have grown meanwhile, or may show a size of 0 as some
  // system files do: a small read tells, and only then does the buffer grow,
  // so that a file that kept its size is read in no more memory than it
  // takes.
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled < bytes.size()) {
      const std::size_t got = readSome(bytes.data() + filled, bytes.size() - filled);
      if (got == 0) break;
      filled += got;
      continue;
    }
    char probe[4096];
    const std::size_t got = readSome(probe, sizeof probe);
    if (got == 0) break;
    // More is coming: room for as much again as was read, and the probe.
    bytes.resize(filled + std::max(filled, sizeof probe));
    std::memcpy(bytes.data() + filled, probe, got);
    filled += got;
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace vitogram
