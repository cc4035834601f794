#pragma once

// Failures of SQLite, of the file system and of memory turned into the
// diary's messages, for every source of the library that writes or reads a
// file (the diary itself, the CSV export).

#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

#include "diary/error.h"
#include "diary/files.h"
#include "diary/sqlite.h"

namespace vitogram {

inline constexpr std::string_view kOpenFailure = "Не удалось открыть дневник";
inline constexpr std::string_view kReadFailure = "Не удалось прочитать дневник";
inline constexpr std::string_view kWriteFailure = "Не удалось записать дневник";

// The reason of a SQLite failure as a message ends: "диск заполнен", ...
std::string SqliteReason(const sqlite::SqliteError& error);

// Runs `body`; a failure of SQLite, of the file system or of memory becomes
// the DiaryError "<failure> «<path>»: <reason>". A DiaryError passes as it is.
template <typename Body>
auto Guarded(std::string_view failure, const std::filesystem::path& path, Body&& body) {
  const auto fail = [&](const std::string& reason) {
    return DiaryError(std::string(failure) + " " + Quoted(path) + ": " + reason);
  };
  try {
    return body();
  } catch (const sqlite::SqliteError& e) {
    throw fail(SqliteReason(e));
  } catch (const std::system_error& e) {
    throw fail(SystemReason(e.code().value()));
  } catch (const std::bad_alloc&) {
    throw fail("не хватает памяти");
  }
}

}  // namespace vitogram
