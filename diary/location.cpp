/*
 * Works out paths around the diary: its own place from two environment values, a dated name for a
 * copy kept beside it, and whether a given path falls on the diary or its SQLite side files.
 * KeptCopyPath walks the numbering of KeptCopyName until a name is free. Nothing here creates a
 * file, so a free name stays unreserved.
 */
#include "diary/location.h"

#include <string>
#include <string_view>
#include <system_error>

#include "diary/error.h"

namespace vitogram {
namespace {

bool IsAbsolute(const char* value) {
  return value != nullptr && value[0] == '/';
}

}  // namespace

std::filesystem::path DiaryPath(const char* xdgDataHome, const char* home) {
  std::filesystem::path base;
  if (IsAbsolute(xdgDataHome)) {
    base = xdgDataHome;
  } else if (IsAbsolute(home)) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    throw DiaryError(
        "Не удалось найти место для дневника: переменная окружения HOME не задана "
        "или не является полным путём");
  }
  return base / "vitogram" / "diary.sqlite";
}

// Counter 0 adds no number and counter 1 gives "-2", so the numbering never shows a "-1".
std::filesystem::path KeptCopyName(const std::filesystem::path& diary, Date today, int counter) {
  return diary.parent_path() /
         ("diary-" + IsoDate(today) + (counter == 0 ? "" : "-" + std::to_string(counter + 1)) +
          ".sqlite");
}

std::filesystem::path KeptCopyPath(const std::filesystem::path& diary, Date today) {
  for (int counter = 0;; ++counter) {
    std::filesystem::path name = KeptCopyName(diary, today, counter);
    std::error_code failed;
    // symlink_status looks at the link itself, so a dangling symbolic link also counts as a taken
    // name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(name, failed))) return name;
  }
}

bool IsDiaryOwnFile(const std::filesystem::path& diary, const std::filesystem::path& file) {
  std::error_code failed;
  if (std::filesystem::equivalent(diary, file, failed)) return true;  // also by another name
  const std::string name = file.filename().string();
  const std::string own = diary.filename().string();
  // Names are compared too because equivalent gives false for a file that does not exist yet, such
  // as a log SQLite has still to make.
  if (name != own && name != own + "-wal" && name != own + "-shm" && name != own + "-journal") {
    return false;
  }
  const auto folder = [&](const std::filesystem::path& path) {
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path.parent_path(), failed),
                                             failed);
  };
  return folder(diary) == folder(file);
}

}  // namespace vitogram
