/*
 * Wraps a SQLite connection, its prepared statements and a transaction in objects that release
 * their handles, and turns result codes into exceptions. Opening goes through one helper, which
 * applies the defences before the handle reaches a Connection. A Statement is then bound, stepped
 * and read, and must be reset before it is bound and run again. Fail reads the message and the
 * system's error off the connection, so it has to come before another call on that connection.
 */
#include "diary/sqlite.h"

#include <cerrno>
#include <utility>

namespace vitogram::sqlite {

SqliteError::SqliteError(int code, int systemErrno, const std::string& what)
    : std::runtime_error(what), extendedCode_(code), systemErrno_(systemErrno) {}

namespace {

// The system's reason of a failure: SQLite keeps one only for the failures
// of a system call, and gives the last one kept for any other.
int SystemErrno(sqlite3* db, int code) {
  // An extended code keeps the primary one in its low byte: SQLITE_IOERR_FSYNC is 1034, and 1034 &
  // 0xff gives 10, SQLITE_IOERR.
  const int primary = code & 0xff;
  if (db == nullptr || (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN)) return 0;
  return sqlite3_system_errno(db);
}

}  // namespace

void Fail(sqlite3* db, int code) {
  const int systemErrno = SystemErrno(db, code);
  std::string what = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  throw SqliteError(code, systemErrno, what);
}

Statement::Statement(sqlite3* db, std::string_view sql) {
  // The length is passed, so `sql` needs no terminating zero. Only the first statement of the text
  // is compiled.
  const int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
  if (code != SQLITE_OK) Fail(db, code);
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

Statement::Statement(Statement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

// Swaps, so the statement held before is finalized when `other` is destroyed, not here.
Statement& Statement::operator=(Statement&& other) noexcept {
  std::swap(statement_, other.statement_);
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  const int code = sqlite3_bind_int64(statement_, index, value);
  if (code != SQLITE_OK) Fail(sqlite3_db_handle(statement_), code);
  return *this;
}

Statement& Statement::Bind(int index, double value) {
  const int code = sqlite3_bind_double(statement_, index, value);
  if (code != SQLITE_OK) Fail(sqlite3_db_handle(statement_), code);
  return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
  const int code = sqlite3_bind_text64(statement_, index, value.data(), value.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK) Fail(sqlite3_db_handle(statement_), code);
  return *this;
}

Statement& Statement::BindTextOrNull(int index, std::string_view value) {
  if (!value.empty()) return Bind(index, value);
  const int code = sqlite3_bind_null(statement_, index);
  if (code != SQLITE_OK) Fail(sqlite3_db_handle(statement_), code);
  return *this;
}

bool Statement::Step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  Fail(sqlite3_db_handle(statement_), code);
}

void Statement::Run() {
  // The guard resets also when Step throws; Fail has copied the message by then.
  ResetOnExit reset(*this);
  Step();
}

void Statement::Reset() {
  // sqlite3_reset returns the last step's failure again, which Step has already thrown, so the
  // result is dropped. It keeps the bindings, hence the second call.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::string_view Statement::Text(int column) const {
  // The text is asked for before its length: reading a number as text converts it, and the byte
  // count must be that of the converted text.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (text == nullptr) return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

namespace {

// The defences every connection gets (see the header).
void Defend(sqlite3* db) {
  const struct {
    int option;
    int value;
  } settings[] = {
      {SQLITE_DBCONFIG_DEFENSIVE, 1},
      {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
      {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
      {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
      {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
  };
  for (const auto& setting : settings) {
    // -1 is neither 0 nor 1, so a setting that was never written back fails the check below too.
    int now = -1;
    const int code = sqlite3_db_config(db, setting.option, setting.value, &now);
    if (code != SQLITE_OK) Fail(db, code);
    if (now != setting.value) Fail(db, SQLITE_MISUSE);
  }
}

sqlite3* Open(const char* name, int flags, const char* vfs) {
  sqlite3* db = nullptr;
  // SQLite takes the reason of a failure to open from errno, which only a
  // failed system call sets: cleared first, so that an earlier call's
  // reason is never given for one that made none.
  errno = 0;
  const int code = sqlite3_open_v2(name, &db, flags | SQLITE_OPEN_EXRESCODE, vfs);
  if (code != SQLITE_OK) {
    // The handle is made even when opening fails, to carry the message.
    const int systemErrno = SystemErrno(db, code);
    // Copied before the close, which frees the handle's own message.
    const std::string what = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close_v2(db);
    throw SqliteError(code, systemErrno, what);
  }
  try {
    Defend(db);
  } catch (...) {
    // No Connection owns the handle yet, so no destructor would close it.
    sqlite3_close_v2(db);
    throw;
  }
  return db;
}

}  // namespace

Connection::Connection(const std::filesystem::path& path, int flags, const char* vfs) {
  // The limit itself passes: 504 bytes go on to SQLite, 505 are refused here.
  if (path.native().size() > kMaxPathBytes) {
    throw SqliteError(SQLITE_CANTOPEN, ENAMETOOLONG, "path too long: " + path.native());
  }
  db_ = Open(path.c_str(), flags, vfs);
}

Connection Connection::OpenUri(const std::string& uri, int flags, const char* vfs) {
  Connection connection;
  connection.db_ = Open(uri.c_str(), flags | SQLITE_OPEN_URI, vfs);
  return connection;
}

Connection::~Connection() {
  // With statements still open, sqlite3_close_v2 puts off the real close until the last is
  // finalized; null is ignored.
  sqlite3_close_v2(db_);
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  std::swap(db_, other.db_);
  return *this;
}

void Connection::Execute(const char* sql) {
  // Stops at the first statement that fails; those before it keep their effect unless a
  // transaction is rolled back.
  const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Fail(db_, code);
}

std::int64_t Connection::QueryInt(std::string_view sql) const {
  Statement statement = Prepare(sql);
  // No row gives 0, the same as a stored 0 or NULL.
  if (!statement.Step()) return 0;
  return statement.Int64(0);
}

void Connection::CheckpointOnClose(bool on) {
  // SQLite's option is the negative one, so `on` is passed inverted.
  const int code = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
  if (code != SQLITE_OK) Fail(db_, code);
}

void Connection::Close() {
  if (db_ == nullptr) return;
  const int code = sqlite3_close(db_);
  if (code != SQLITE_OK) Fail(db_, code);
  // Reached only on success: a refused close leaves the handle usable, and the destructor still
  // has it to close.
  db_ = nullptr;
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
  // When this throws, the destructor does not run, so no ROLLBACK is sent for a transaction that
  // never began.
  connection_.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  // A failed COMMIT or a statement error may already have ended it; then
  // ROLLBACK fails harmlessly.
  if (open_) sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
  connection_.Execute("COMMIT");
  // Cleared only after COMMIT succeeds, so a failed one is still rolled back by the destructor.
  open_ = false;
}

}  // namespace vitogram::sqlite
