#pragma once

// A small RAII layer over SQLite's C API, as the diary uses it: a
// connection, prepared statements and an immediate transaction. Failures
// throw SqliteError with SQLite's result code and the operating system's
// error number, which the diary turns into a message for the user.
//
// Every connection is opened as one on a file from outside: SQLite's
// defensive mode, no function of the file's schema run unless it is
// harmless (trusted_schema off), no extension loading, and no trigger or
// view ever run. A diary holds none of them, and a file that holds one is
// refused before it is read; switched off, one that appears later (another
// program changing the file under us) still never runs.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vitogram::sqlite {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, int systemErrno, const std::string& what);
  int code() const { return extendedCode_ & 0xff; }   // the primary result code: SQLITE_FULL, ...
  int extendedCode() const { return extendedCode_; }  // SQLITE_IOERR_FSYNC, ...
  int systemErrno() const { return systemErrno_; }

 private:
  int extendedCode_;
  int systemErrno_;
};

// Throws the SqliteError of `code`, which a call on `db` returned.
[[noreturn]] void Fail(sqlite3* db, int code);

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  explicit operator bool() const { return statement_ != nullptr; }

  // Parameters are numbered from 1, as in SQLite. A text is copied.
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, int value) { return Bind(index, std::int64_t{value}); }
  Statement& Bind(int index, double value);
  Statement& Bind(int index, std::string_view value);
  // NULL for an empty text.
  Statement& BindTextOrNull(int index, std::string_view value);

  // Runs to the next row: true when there is one, false when done.
  bool Step();
  // Runs a statement that gives no row, then resets it.
  void Run();
  // Ready to run again, the parameters cleared.
  void Reset();

  // Columns are numbered from 0.
  std::int64_t Int64(int column) const { return sqlite3_column_int64(statement_, column); }
  int Int(int column) const { return sqlite3_column_int(statement_, column); }
  double Double(int column) const { return sqlite3_column_double(statement_, column); }
  // The text of a column, "" for NULL; valid until the next Step or Reset.
  std::string_view Text(int column) const;
  bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// Resets a statement when leaving a scope, however it is left.
class ResetOnExit {
 public:
  explicit ResetOnExit(Statement& statement) : statement_(statement) {}
  ~ResetOnExit() { statement_.Reset(); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  Statement& statement_;
};

// The longest path SQLite opens: its files on Unix take 512 bytes, 8 of
// which it keeps for the endings of the files beside (-journal).
inline constexpr std::size_t kMaxPathBytes = 504;

class Connection {
 public:
  Connection() = default;
  // sqlite3_open_v2 with these flags (SQLITE_OPEN_READWRITE, ...), with
  // extended result codes on and the defences above. A path longer than
  // kMaxPathBytes fails with ENAMETOOLONG. `vfs` names the SQLite VFS to
  // open the file with, the default one when null. Throws SqliteError.
  Connection(const std::filesystem::path& path, int flags, const char* vfs = nullptr);
  // The same for a URI ("file:...?immutable=1") with SQLITE_OPEN_URI.
  static Connection OpenUri(const std::string& uri, int flags, const char* vfs = nullptr);
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  explicit operator bool() const { return db_ != nullptr; }
  sqlite3* get() const { return db_; }

  // Runs one or more statements that give no rows.
  void Execute(const char* sql);
  Statement Prepare(std::string_view sql) const { return Statement(db_, sql); }
  // The one integer of a statement such as "PRAGMA user_version".
  std::int64_t QueryInt(std::string_view sql) const;
  // Whether closing the last connection to a file in WAL mode writes the
  // log into the file and removes it (SQLite's default), or leaves both as
  // they are.
  void CheckpointOnClose(bool on);
  // Closes now; throws when SQLite refuses (a statement still open).
  void Close();

 private:
  sqlite3* db_ = nullptr;
};

// BEGIN IMMEDIATE at construction, so a writer waits for the write lock (up
// to the busy timeout) before reading anything; ROLLBACK at destruction
// unless Commit() was called.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Commit();

 private:
  Connection& connection_;
  bool open_ = true;
};

}  // namespace vitogram::sqlite
