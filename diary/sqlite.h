#pragma once

// A small RAII layer over SQLite's C API, as the diary uses it: a
// connection, prepared statements and an immediate transaction. Failures
// throw SqliteError with SQLite's result code and the operating system's
// error number, which the diary turns into a message for the user.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vitogram::sqlite {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, int systemErrno, const std::string& what);
  int code() const { return code_; }  // the primary result code: SQLITE_FULL, ...
  int systemErrno() const { return systemErrno_; }

 private:
  int code_;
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

class Connection {
 public:
  Connection() = default;
  // sqlite3_open_v2 with these flags (SQLITE_OPEN_READWRITE, ...), with
  // extended result codes on. Throws SqliteError.
  Connection(const std::filesystem::path& path, int flags);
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
