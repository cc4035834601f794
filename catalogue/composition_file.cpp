#include "catalogue/composition_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vitogram {

std::string_view TrimBlanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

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

CompositionReader::CompositionReader(std::string_view bytes)
    : bytes_(bytes.substr(0, bytes.find('\x1A'))) {}

bool CompositionReader::Next(std::string_view& line) {
  while (position_ < bytes_.size() && IsBlank(bytes_[position_])) ++position_;
  if (position_ == bytes_.size()) return false;

  lineStart_ = position_;
  std::size_t end = bytes_.find('\n', position_);
  if (end == std::string_view::npos) end = bytes_.size();
  position_ = end == bytes_.size() ? end : end + 1;

  line = bytes_.substr(lineStart_, end - lineStart_);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.find('\r') != std::string_view::npos) {
    scratch_.assign(line);
    std::erase(scratch_, '\r');
    line = scratch_;
  }
  return true;
}

std::size_t CompositionReader::LineNumber() const {
  return 1 +
         static_cast<std::size_t>(std::count(bytes_.begin(), bytes_.begin() + lineStart_, '\n'));
}

std::size_t SplitProductLine(std::string_view line, Columns& columns) {
  line = TrimBlanks(line);
  // Columns are a few characters long: a plain scan beats a library search
  // call per tab.
  std::size_t tabs = 0;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\t') continue;
    if (tabs < kColumnCount) columns[tabs] = TrimBlanks(line.substr(begin, i - begin));
    ++tabs;
    begin = i + 1;
  }
  if (tabs < kColumnCount) columns[tabs] = TrimBlanks(line.substr(begin));
  return tabs;
}

}  // namespace vitogram
