#pragma once

// The user's settings: keys with text values in one small file,
// $XDG_CONFIG_HOME/vitogram/settings.conf. The program reads it once at
// start-up and writes it only when the user confirms a change; a write puts
// the whole file in place or leaves the one before it as it was. Each part
// of the program keeps its own keys, named "part.key"; keys the program does
// not know (those of a later version) are kept as they are.
//
// The file is text: the line kSettingsHeader, then one "key=value" line per
// key in key order, each ending in a line feed. Keys are ASCII letters,
// digits and ".-_". A value is any bytes: in the file a backslash is written
// "\\" and a control character "\x" and two lower-case hex digits, so a
// raw control character anywhere marks the file as damaged.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vitogram {

using SettingsValues = std::map<std::string, std::string, std::less<>>;

inline constexpr std::string_view kSettingsHeader = "vitogram-settings 1";

// A file larger than this is no settings file of ours and is not read.
inline constexpr std::uintmax_t kMaxSettingsFileSize = 1 << 20;

// A failure to find the place of the settings or to write them; what() is
// the message for the user.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the settings live, from the values of XDG_CONFIG_HOME and HOME, each
// null when unset: XDG_CONFIG_HOME/vitogram/settings.conf when
// XDG_CONFIG_HOME is an absolute path, otherwise (unset, empty or relative,
// which the base-directory rules say to ignore)
// HOME/.config/vitogram/settings.conf. Throws SettingsError when HOME is
// needed and is unset, empty or relative.
std::filesystem::path SettingsPath(const char* xdgConfigHome, const char* home);

struct LoadedSettings {
  SettingsValues values;
  // Empty when the file was read or is not there; otherwise the message for
  // the user, naming the file and why it was not read. The values are then
  // empty (the defaults), and the file is left as it is.
  std::string problem;
};

// Reads the settings at `path`. Never throws for what the file holds: a
// file that cannot be read, is larger than kMaxSettingsFileSize, does not
// begin with kSettingsHeader (another program's, a later format) or has a
// line that is not a key and a value of the form above gives no values and
// a problem.
LoadedSettings ReadSettings(const std::filesystem::path& path);

// Writes `values` to `path`: the folder is made (mode 0700) where missing,
// the text goes to a new file beside `path` (mode 0600), is flushed to the
// disk and renamed onto `path`, and the folder is flushed. A write cut short
// (a full disk, the program killed) leaves `path` as it was. Throws
// SettingsError naming the file and the reason; a key that is not of the
// form above throws std::invalid_argument, writing nothing.
void WriteSettings(const std::filesystem::path& path, const SettingsValues& values);

}  // namespace vitogram
