#pragma once

// The user's settings (settings/settings.h) as the windows keep them: read
// once at start-up from their place, $XDG_CONFIG_HOME/vitogram/settings.conf
// (~/.config/vitogram/ when XDG_CONFIG_HOME is unset), and written only when
// the user confirms a change, whole. A file that cannot be read leaves the
// defaults in force and is left as it is until the user saves settings; its
// message is shown once. Each part keeps its own keys in Values().

#include <filesystem>
#include <optional>
#include <string>

#include "settings/settings.h"

namespace vitogram {

class UserSettings {
 public:
  // Reads the settings at their place, found from XDG_CONFIG_HOME and HOME.
  static UserSettings FromEnvironment();
  // Reads the settings at `path`.
  explicit UserSettings(std::filesystem::path path);

  const SettingsValues& Values() const { return values_; }
  // Why the settings were not read, for the user; empty when they were or
  // there were none.
  const std::string& Problem() const { return problem_; }

  // Writes `values` in place of the settings and keeps them; throws
  // SettingsError with the message, the settings then staying as they were.
  void Save(const SettingsValues& values);

 private:
  UserSettings() = default;

  std::optional<std::filesystem::path> path_;  // none when no place was found
  SettingsValues values_;
  std::string problem_;
  std::string placeProblem_;  // why no place was found
};

}  // namespace vitogram
