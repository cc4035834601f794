#include "catalogue/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vitogram {

namespace {

[[noreturn]] void ThrowFileError(const std::filesystem::path& path, int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      throw std::runtime_error("File not found");
    case EACCES:
    case EPERM:
      throw std::runtime_error("File access denied");
    case EISDIR:
      throw std::runtime_error("Не удалось прочитать файл " + path.filename().string() +
                               ": на его месте каталог");
    default:
      throw std::runtime_error("Не удалось прочитать файл " + path.filename().string() + ": " +
                               std::strerror(error));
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
    throw std::runtime_error("Не удалось прочитать файл " + path.filename().string() +
                             ": это не обычный файл");
  }
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t filled = 0;
  for (;;) {
    // The file may grow while it is read: read on until the end.
    if (filled == bytes.size()) bytes.resize(bytes.size() + 65536);
    const ssize_t got = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(path, errno);
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace vitogram
