#include "diary/location.h"

#include <string_view>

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

}  // namespace vitogram
