#include "diary/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vitogram {
namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void SyncPath(const std::filesystem::path& path, int flags) {
  const int file = ::open(path.c_str(), flags | O_CLOEXEC);
  if (file < 0) ThrowErrno(path.string());
  const int result = ::fsync(file);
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
      return "системная ошибка " + std::to_string(error) + " (" + std::strerror(error) + ")";
  }
}

void MakePrivateFolders(const std::filesystem::path& folder) {
  std::filesystem::path sofar;
  for (const std::filesystem::path& part : folder) {
    sofar /= part;
    if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) ThrowErrno(sofar.string());
  }
  // EEXIST may also stand for a file of that name.
  if (!std::filesystem::is_directory(folder)) {
    throw std::system_error(ENOTDIR, std::generic_category(), folder.string());
  }
}

void SyncFolder(const std::filesystem::path& folder) {
  SyncPath(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY);
}

FileBeside::FileBeside(const std::filesystem::path& target) : target_(target) {
  std::string pattern =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int file = ::mkstemp(pattern.data());
  if (file < 0) ThrowErrno(pattern);
  ::close(file);
  path_ = pattern;
}

FileBeside::~FileBeside() {
  if (!placed_) ::unlink(path_.c_str());
}

void FileBeside::Sync() {
  SyncPath(path_, O_RDONLY);
}

void FileBeside::ReplaceTarget() {
  Sync();
  if (::rename(path_.c_str(), target_.c_str()) != 0) ThrowErrno(target_.string());
  placed_ = true;
  SyncFolder(target_.parent_path());
}

bool FileBeside::LinkAsTarget() {
  Sync();
  return Link(target_);
}

bool FileBeside::Link(const std::filesystem::path& name) {
  if (::link(path_.c_str(), name.c_str()) != 0) {
    if (errno == EEXIST) return false;
    ThrowErrno(name.string());
  }
  ::unlink(path_.c_str());
  placed_ = true;
  SyncFolder(name.parent_path());
  return true;
}

}  // namespace vitogram
