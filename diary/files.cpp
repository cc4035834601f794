/*
 * Creates, fills, places and clears away files so that a crash leaves either the old target or a
 * whole new one. FileBeside and FolderBeside make a temporary name in the target's own folder and
 * hold a lock on it; placing a file flushes it, gives it its final name, gives up the lock and
 * then flushes the folder. RemoveLeftovers looks for the same name pattern and takes only what it
 * can lock itself. Failed system calls surface as std::system_error, except in cleanup, where they
 * are ignored.
 */
#include "diary/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace vitogram {
namespace {

// Reads errno, so it must be called before any other call can change it.
[[noreturn]] void ThrowErrno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void SyncPath(const std::filesystem::path& path, int flags) {
  const int file = ::open(path.c_str(), flags | O_CLOEXEC);
  if (file < 0) ThrowErrno(path.string());
  const int result = ::fsync(file);
  // Saved first, because close may overwrite errno.
  const int error = errno;
  ::close(file);
  if (result != 0) throw std::system_error(error, std::generic_category(), path.string());
}

}  // namespace

std::string SystemReason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "диск заполнен";
    case EACCES:
    case EPERM:
    case EROFS:
      return "нет прав на запись";
    case ENOENT:
      return "нет такого файла или папки";
    case ENOTDIR:
      return "часть пути не является папкой";
    case EISDIR:
      return "это папка, а не файл";
    case EIO:
      return "ошибка ввода-вывода";
    case ENAMETOOLONG:
      return "слишком длинное имя";
    case ENOMEM:
      return "не хватает памяти";
    default:
      // An unlisted error keeps its number and the system's own text, so it can still be looked
      // up.
      return "системная ошибка " + std::to_string(error) + " (" + std::strerror(error) + ")";
  }
}

void MakePrivateFolders(const std::filesystem::path& folder) {
  std::filesystem::path sofar;
  for (const std::filesystem::path& part : folder) {
    sofar /= part;
    // Goes down from the top: /a/b tries /, then /a, then /a/b. Folders already there, even ones
    // another process has just made, count as success and keep their mode.
    if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) ThrowErrno(sofar.string());
  }
  // EEXIST may also stand for a file of that name.
  if (!std::filesystem::is_directory(folder)) {
    throw std::system_error(ENOTDIR, std::generic_category(), folder.string());
  }
}

void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  SyncPath(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY);
}

namespace {

// ".diary.sqlite." before the six random characters of mkstemp and mkdtemp.
std::string TemporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".";
}

std::string TemporaryPattern(const std::filesystem::path& target) {
  // Staying in the target's folder keeps both names on one file system, which rename and link
  // require.
  return (target.parent_path() / (TemporaryPrefix(target) + "XXXXXX")).string();
}

// Holds `file` locked for as long as it stays open; closes it on failure.
int Locked(int file, const std::string& what) {
  // Fails at once instead of waiting when another holder has the lock.
  if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(file);
    throw std::system_error(error, std::generic_category(), what);
  }
  return file;
}

}  // namespace

FileBeside::FileBeside(const std::filesystem::path& target) : target_(target) {
  std::string pattern = TemporaryPattern(target);
  // Writes the random characters into `pattern` itself, which then holds the real name.
  const int file = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (file < 0) ThrowErrno(pattern);
  path_ = pattern;
  // A destructor does not run for an object whose constructor throws, so the new file has to be
  // removed here.
  try {
    lock_ = Locked(file, pattern);
  } catch (...) {
    ::unlink(path_.c_str());
    throw;
  }
}

FileBeside::~FileBeside() {
  // Placed has set this to -1: the file now belongs under its final name and must stay.
  if (lock_ < 0) return;
  // With what SQLite may have left beside it after a failure.
  for (const char* ending : {"", "-journal", "-wal", "-shm"}) {
    ::unlink((path_.string() + ending).c_str());
  }
  ::close(lock_);
}

void FileBeside::Sync() {
  // Flushes the file's data whichever descriptor wrote it, so the lock's own one will do.
  if (::fsync(lock_) != 0) ThrowErrno(path_.string());
}

void FileBeside::Placed() {
  // Closed only once SQLite is done with the file: closing any descriptor
  // of a file drops the process's POSIX locks on it, SQLite's among them.
  ::close(lock_);
  lock_ = -1;
}

void FileBeside::ReplaceTarget() {
  // Flushed before the rename, or a power cut could leave the target's name on incomplete
  // contents; flushing the folder afterwards makes the rename itself last. If the rename fails,
  // the old target is untouched and the destructor removes the temporary file.
  Sync();
  if (::rename(path_.c_str(), target_.c_str()) != 0) ThrowErrno(target_.string());
  Placed();
  SyncFolder(target_.parent_path());
}

bool FileBeside::LinkAsTarget() {
  Sync();
  return Link(target_);
}

bool FileBeside::Link(const std::filesystem::path& name) {
  // Unlike rename, link never replaces an existing name, so testing and taking the name are one
  // step. On false the temporary file is still held and another name can be tried.
  if (::link(path_.c_str(), name.c_str()) != 0) {
    if (errno == EEXIST) return false;
    ThrowErrno(name.string());
  }
  ::unlink(path_.c_str());
  Placed();
  SyncFolder(name.parent_path());
  return true;
}

FolderBeside::FolderBeside(const std::filesystem::path& target) {
  std::string pattern = TemporaryPattern(target);
  if (::mkdtemp(pattern.data()) == nullptr) ThrowErrno(pattern);
  path_ = pattern;
  const int folder = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  try {
    // Thrown inside the try block so that the folder, still empty at this point, is removed by
    // rmdir.
    if (folder < 0) ThrowErrno(pattern);
    lock_ = Locked(folder, pattern);
  } catch (...) {
    ::rmdir(path_.c_str());
    throw;
  }
}

FolderBeside::~FolderBeside() {
  std::error_code ignored;
  // Done while the lock is still held, so RemoveLeftovers in another process keeps away. The error
  // code form reports failures without throwing from the destructor.
  std::filesystem::remove_all(path_, ignored);
  ::close(lock_);
}

void CopyRegularFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the type is
  // checked below.
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (in < 0) ThrowErrno(from.string());
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // Takes the error as a value, so closing the descriptors cannot change what is reported.
  const auto fail = [&](int error, const std::filesystem::path& which) {
    ::close(in);
    if (out >= 0) ::close(out);
    throw std::system_error(error, std::generic_category(), which.string());
  };
  if (out < 0) fail(errno, to);
  struct stat facts {};
  if (::fstat(in, &facts) != 0) fail(errno, from);
  // Tests the open descriptor, not the path, so the file checked is the one read.
  if (!S_ISREG(facts.st_mode)) fail(EINVAL, from);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(errno, from);
    if (got == 0) break;
    // A write may take fewer bytes than asked: if 40000 of 65536 go out, the next round writes the
    // remaining 25536.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) fail(errno, to);
      done += put;
    }
  }
  ::close(in);
  // Some file systems report a failed write only at close, so this result counts as part of the
  // copy.
  if (::close(out) != 0) throw std::system_error(errno, std::generic_category(), to.string());
}

void RemoveLeftovers(const std::filesystem::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  // One made a moment ago may not be locked yet.
  constexpr std::time_t kSettledSeconds = 10;
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), failed)) {
    const std::string name = entry.path().filename().string();
    // The exact length leaves out SQLite's side files, whose names are longer; they go together
    // with their main file.
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
    // Opens files and folders alike, but refuses a symbolic link and does not wait on a FIFO.
    const int file = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0) continue;
    struct stat facts {};
    // The lock fails while a living process holds the entry. With a modification time of 100,
    // removal starts at 111, not at 110.
    if (::flock(file, LOCK_EX | LOCK_NB) == 0 && ::fstat(file, &facts) == 0 &&
        facts.st_mtime + kSettledSeconds < std::time(nullptr)) {
      // With what SQLite may have left beside it.
      for (const char* ending : {"-journal", "-wal", "-shm"}) {
        std::filesystem::remove(entry.path().string() + ending, failed);
      }
      std::filesystem::remove_all(entry.path(), failed);
    }
    ::close(file);
  }
}

}  // namespace vitogram
