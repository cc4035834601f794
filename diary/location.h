#pragma once

#include <filesystem>

#include "diary/date.h"

namespace vitogram {

// Where the diary lives, from the values of the environment variables
// XDG_DATA_HOME and HOME, each null when unset: XDG_DATA_HOME/vitogram/
// diary.sqlite when XDG_DATA_HOME is an absolute path, otherwise (unset,
// empty or relative, which the base-directory rules say to ignore)
// HOME/.local/share/vitogram/diary.sqlite. Throws DiaryError when HOME is
// needed and is unset, empty or relative. Reads nothing else: the caller
// reads the environment.
std::filesystem::path DiaryPath(const char* xdgDataHome, const char* home);

// The name a restore on `today` keeps the diary at `diary` under:
// diary-YYYY-MM-DD.sqlite beside it, or with -2, -3, ... before the ending
// when that name is taken, the first name that is free now. No copy is
// ever overwritten. Diary::Restore keeps it under this name unless another
// program takes the name first.
std::filesystem::path KeptCopyPath(const std::filesystem::path& diary, Date today);
// The `counter`-th of those names, from 0.
std::filesystem::path KeptCopyName(const std::filesystem::path& diary, Date today, int counter);

// Whether `file` is the diary at `diary` or one of SQLite's files beside it
// (its log, its index, its journal), by any path to the same folder:
// writing there would replace the diary, and reading it back as a copy of
// itself would gain nothing.
bool IsDiaryOwnFile(const std::filesystem::path& diary, const std::filesystem::path& file);

}  // namespace vitogram
