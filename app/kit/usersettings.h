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

// «Очистить списки после записи» in the record dialog: on unless the user
// recorded with it unticked; kept as "no" or "yes".
inline constexpr char kClearAfterRecordKey[] = "diary.clear-after-record";
bool ClearAfterRecord(const UserSettings& settings);
// Keeps `clear` in `settings` when they hold another choice: the user has
// recorded a meal with it. Settings that could not be read at start-up are
// not written for this, and a write that fails keeps the choice for the run
// alone (the caller holds it): neither is worth a message where the user
// only records a meal.
void KeepClearAfterRecord(UserSettings& settings, bool clear);

}  // namespace vitogram
