#pragma once

#include <filesystem>

namespace vitogram {

// Where the diary lives, from the values of the environment variables
// XDG_DATA_HOME and HOME, each null when unset: XDG_DATA_HOME/vitogram/
// diary.sqlite when XDG_DATA_HOME is an absolute path, otherwise (unset,
// empty or relative, which the base-directory rules say to ignore)
// HOME/.local/share/vitogram/diary.sqlite. Throws DiaryError when HOME is
// needed and is unset, empty or relative. Reads nothing else: the caller
// reads the environment.
std::filesystem::path DiaryPath(const char* xdgDataHome, const char* home);

}  // namespace vitogram
