#include "settings/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vitogram {
namespace {

bool IsAbsolute(const char* value) {
  return value != nullptr && value[0] == '/';
}

std::string Quoted(const std::filesystem::path& path) {
  return "«" + path.string() + "»";
}

std::string Reason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "диск заполнен";
    case EACCES:
    case EPERM:
    case EROFS:
      return "нет прав на запись";
    case ENOTDIR:
      return "часть пути не является папкой";
    case EISDIR:
      return "это папка, а не файл";
    default:
      return std::strerror(error);
  }
}

bool IsKey(std::string_view key) {
  if (key.empty()) return false;
  for (const char c : key) {
    const bool letterOrDigit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '.' && c != '-' && c != '_') return false;
  }
  return true;
}

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

constexpr char kHexDigits[] = "0123456789abcdef";

// A value on one line of text: the backslash and every control character
// escaped, so that any bytes (a folder's name may hold any but "/" and NUL)
// come back as they were.
std::string Escaped(std::string_view value) {
  std::string escaped;
  escaped.reserve(value.size());
  for (const char c : value) {
    if (c == '\\') {
      escaped += "\\\\";
    } else if (IsControl(c)) {
      const auto byte = static_cast<unsigned char>(c);
      escaped += "\\x";
      escaped += kHexDigits[byte >> 4];
      escaped += kHexDigits[byte & 0xF];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of an escaped text; false when it holds a control character or
// an escape that Escaped does not write.
bool Unescape(std::string_view text, std::string& value) {
  value.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsControl(text[i])) return false;
    if (text[i] != '\\') {
      value += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '\\') {
      value += '\\';
      i += 1;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexValue(text[i + 2]) >= 0 &&
               HexValue(text[i + 3]) >= 0) {
      value += static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

// The values of a settings text, or the reason it is not one.
bool Parse(std::string_view text, SettingsValues& values, std::string& reason) {
  bool header = true;
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      reason = "файл обрывается посреди строки";
      return false;
    }
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    ++number;
    if (header) {
      if (line != kSettingsHeader) {
        reason = "это не файл настроек программы";
        return false;
      }
      header = false;
      continue;
    }
    const std::size_t equals = line.find('=');
    std::string value;
    if (equals == std::string_view::npos || !IsKey(line.substr(0, equals)) ||
        !Unescape(line.substr(equals + 1), value) ||
        !values.try_emplace(std::string(line.substr(0, equals)), std::move(value)).second) {
      reason = "строка " + std::to_string(number) + " повреждена";
      return false;
    }
  }
  if (header) {
    reason = "файл пуст";
    return false;
  }
  return true;
}

// Writes all of `text` to the open file, or gives the errno of the failure.
int WriteAll(int file, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(file, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int MakePrivateFolders(const std::filesystem::path& folder) {
  std::filesystem::path sofar;
  for (const std::filesystem::path& part : folder) {
    sofar /= part;
    if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  std::error_code error;
  return std::filesystem::is_directory(folder, error) ? 0 : ENOTDIR;
}

int SyncFolder(const std::filesystem::path& folder) {
  const int file = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (file < 0) return errno;
  const int error = ::fsync(file) == 0 ? 0 : errno;
  ::close(file);
  return error;
}

// The whole text at `path`, through a file beside it renamed onto it; the
// errno of the first step that failed, with nothing left behind.
int ReplaceWhole(const std::filesystem::path& path, std::string_view text) {
  const std::filesystem::path folder = path.parent_path();
  if (const int error = MakePrivateFolders(folder)) return error;
  std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int file = ::mkstemp(temporary.data());  // mode 0600
  if (file < 0) return errno;
  int error = WriteAll(file, text);
  if (error == 0 && ::fsync(file) != 0) error = errno;
  if (::close(file) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  // The new name is in place; a failure to flush the folder is told, though
  // the file is whole either way.
  return SyncFolder(folder);
}

}  // namespace

std::filesystem::path SettingsPath(const char* xdgConfigHome, const char* home) {
  std::filesystem::path base;
  if (IsAbsolute(xdgConfigHome)) {
    base = xdgConfigHome;
  } else if (IsAbsolute(home)) {
    base = std::filesystem::path(home) / ".config";
  } else {
    throw SettingsError(
        "Не удалось найти место для настроек: переменная окружения HOME не задана "
        "или не является полным путём");
  }
  return base / "vitogram" / "settings.conf";
}

LoadedSettings ReadSettings(const std::filesystem::path& path) {
  LoadedSettings loaded;
  const auto refuse = [&](const std::string& reason) {
    loaded.values.clear();
    loaded.problem = "Настройки " + Quoted(path) + " не прочитаны (" + reason +
                     "). Программа работает с настройками по умолчанию; файл останется как "
                     "есть, пока вы не сохраните настройки.";
    return loaded;
  };

  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (file < 0) {
    if (errno == ENOENT) return loaded;
    return refuse(Reason(errno));
  }
  struct stat status {};
  std::string text;
  int error = ::fstat(file, &status) == 0 ? 0 : errno;
  if (error == 0 && S_ISDIR(status.st_mode)) error = EISDIR;
  // Only a regular file is read: a pipe or a device put there could block
  // the start-up or never end.
  const bool regular = error == 0 && S_ISREG(status.st_mode);
  if (regular) {
    char buffer[4096];
    while (text.size() <= kMaxSettingsFileSize) {
      const ssize_t count = ::read(file, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) error = errno;
      if (count <= 0) break;
      text.append(buffer, static_cast<std::size_t>(count));
    }
  }
  ::close(file);
  if (error != 0) return refuse(Reason(error));
  if (!regular) return refuse("это не обычный файл");
  if (text.size() > kMaxSettingsFileSize) return refuse("файл слишком велик");
  std::string reason;
  if (!Parse(text, loaded.values, reason)) return refuse(reason);
  return loaded;
}

void WriteSettings(const std::filesystem::path& path, const SettingsValues& values) {
  std::string text(kSettingsHeader);
  text += '\n';
  for (const auto& [key, value] : values) {
    if (!IsKey(key)) throw std::invalid_argument("not a settings key: " + key);
    text.append(key).append("=").append(Escaped(value)).append("\n");
  }
  if (const int error = ReplaceWhole(path, text)) {
    throw SettingsError("Настройки не сохранены в " + Quoted(path) + ": " + Reason(error) + ".");
  }
}

}  // namespace vitogram
