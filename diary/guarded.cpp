/*
 * Puts a SQLite failure into words for the user, trying the system's error number for a full disk
 * first, then SQLite's own code, and falling back on SQLite's message.
 */
#include "diary/guarded.h"

#include <cerrno>

namespace vitogram {

std::string SqliteReason(const sqlite::SqliteError& error) {
  // However SQLite names it, a write that found no room is a full disk.
  if (error.systemErrno() == ENOSPC || error.systemErrno() == EDQUOT) return "диск заполнен";
  switch (error.code()) {
    case SQLITE_FULL:
      return "диск заполнен";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "нет прав на запись";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "дневник занят другой копией программы; попробуйте ещё раз";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "файл повреждён";
    case SQLITE_NOMEM:
      return "не хватает памяти";
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
      // These two codes say little by themselves, so the system's reason is preferred; 0 means
      // there is none to give.
      if (error.systemErrno() != 0) return SystemReason(error.systemErrno());
      return error.code() == SQLITE_CANTOPEN ? "файл не открывается" : "ошибка ввода-вывода";
    default:
      return std::string("ошибка SQLite: ") + error.what();
  }
}

}  // namespace vitogram
