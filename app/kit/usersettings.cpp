/*
 * Holds the settings in memory beside the path of their file: the constructor reads them, Save
 * writes them. When no path can be found the object still exists, with problem_ telling why, and
 * Save throws.
 */
#include "app/kit/usersettings.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace vitogram {

UserSettings UserSettings::FromEnvironment() {
  try {
    return UserSettings(SettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
  } catch (const SettingsError& e) {
    UserSettings placeless;
    placeless.placeProblem_ = e.what();
    placeless.problem_ =
        placeless.placeProblem_ + ". Программа работает с настройками по умолчанию.";
    return placeless;
  }
}

UserSettings::UserSettings(std::filesystem::path path) : path_(std::move(path)) {
  LoadedSettings loaded = ReadSettings(*path_);
  values_ = std::move(loaded.values);
  problem_ = std::move(loaded.problem);
}

void UserSettings::Save(const SettingsValues& values) {
  if (!path_) throw SettingsError("Настройки не сохранены. " + placeProblem_);
  // Written before the members change: if this throws, values_ and problem_ keep their old state.
  WriteSettings(*path_, values);
  values_ = values;
  problem_.clear();
}

bool ClearAfterRecord(const UserSettings& settings) {
  const auto kept = settings.Values().find(kClearAfterRecordKey);
  // Only the exact text "no" turns clearing off; a missing key or another value leaves it on.
  return kept == settings.Values().end() || kept->second != "no";
}

void KeepClearAfterRecord(UserSettings& settings, bool clear) {
  // An unchanged choice is not written, so a missing key stays missing while clear is true.
  if (!settings.Problem().empty() || ClearAfterRecord(settings) == clear) return;
  SettingsValues values = settings.Values();
  values[kClearAfterRecordKey] = clear ? "yes" : "no";
  try {
    settings.Save(values);
  } catch (const SettingsError&) {
    // Kept for the run by the caller.
  }
}

}  // namespace vitogram
