// Opening a file as a diary: checked as one from outside before SQLite
// writes anything to it or beside it, made whole when there is none, set to
// its write-ahead log at the first change, and every change committed or
// said to be uncertain.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>

#include "diary/impl.h"

namespace vitogram {
namespace {

bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (std::filesystem::file_size(a, error) != std::filesystem::file_size(b, error) || error) {
    return false;
  }
  std::ifstream first(a, std::ios::binary);
  std::ifstream second(b, std::ios::binary);
  return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

// Whether one of the names `names(0)`, `names(1)`, ... already holds the
// bytes of `copy`, looked for up to the first free name.
template <typename Names>
bool KeptAlready(const std::filesystem::path& copy, Names names) {
  for (int counter = 0;; ++counter) {
    const std::filesystem::path name = names(counter);
    std::error_code error;
    if (!std::filesystem::exists(name, error)) return false;
    if (SameBytes(name, copy)) return true;
  }
}

bool Exists(const std::filesystem::path& path) {
  struct stat facts {};
  return ::lstat(path.c_str(), &facts) == 0;
}

// A path as a SQLite URI's path: "%", "?" and "#" escaped.
std::string UriPath(const std::filesystem::path& path) {
  std::string uri = "file://";
  for (const char c : std::filesystem::absolute(path).string()) {
    switch (c) {
      case '%':
        uri += "%25";
        break;
      case '?':
        uri += "%3f";
        break;
      case '#':
        uri += "%23";
        break;
      default:
        uri += c;
    }
  }
  return uri;
}

// Reads the schema's first page: what makes SQLite take a hot journal in
// hand or read the log.
void Touch(const sqlite::Connection& connection) {
  connection.QueryInt("SELECT count(*) FROM sqlite_schema");
}

}  // namespace

void ConfigureConnection(sqlite::Connection& connection, const DiaryOptions& options) {
  sqlite3_busy_timeout(connection.get(), kBusyTimeoutMilliseconds);
  connection.Execute("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL");
  if (options.maxPageCount != 0) {
    connection.Execute(("PRAGMA max_page_count = " + std::to_string(options.maxPageCount)).c_str());
  }
}

Inspection::Inspection(const std::filesystem::path& path, const DiaryHeader& header,
                       const std::filesystem::path& beside, const char* vfs) {
  const std::filesystem::path log = path.string() + "-wal";
  if (Exists(log)) {
    // A log with its index is one SQLite reads as it stands; without it,
    // reading would make the index.
    if (!Exists(path.string() + "-shm")) {
      ReadPrivateCopy(path, "-wal", beside, vfs);
      return;
    }
  } else if (header.wal) {
    // No log: the file holds everything, and SQLite reads it without making one.
    connection_ =
        sqlite::Connection::OpenUri(UriPath(path) + "?immutable=1", SQLITE_OPEN_READONLY, vfs);
    return;
  }
  connection_ = sqlite::Connection(path, SQLITE_OPEN_READONLY, vfs);
  connection_.CheckpointOnClose(false);
  sqlite3_busy_timeout(connection_.get(), kBusyTimeoutMilliseconds);
  try {
    Touch(connection_);
  } catch (const sqlite::SqliteError& e) {
    // A hot journal: a change cut short, which SQLite rolls back, writing
    // the file, before reading it. A log whose index is out of date, and
    // cannot be brought up to date here: SQLite replays it first.
    const bool journal = e.extendedCode() == SQLITE_READONLY_ROLLBACK;
    if (!journal && e.extendedCode() != SQLITE_READONLY_RECOVERY &&
        e.extendedCode() != SQLITE_READONLY_CANTINIT) {
      throw;
    }
    connection_ = {};
    ReadPrivateCopy(path, journal ? "-journal" : "-wal", beside, vfs);
  }
}

void Inspection::ReadPrivateCopy(const std::filesystem::path& path, std::string_view log,
                                 const std::filesystem::path& beside, const char* vfs) {
  copy_.emplace(beside);
  const std::filesystem::path copy = copy_->path() / "copy.sqlite";
  CopyRegularFile(path, copy);
  CopyRegularFile(path.string() + std::string(log), copy.string() + std::string(log));
  connection_ = sqlite::Connection(copy, SQLITE_OPEN_READWRITE, vfs);
  Touch(connection_);
}

int CheckOpenFile(sqlite::Connection& connection, const std::filesystem::path& path) {
  try {
    return CheckOpenDiary(connection, path);
  } catch (const sqlite::SqliteError& e) {
    // Damage that SQLite meets before quick_check can report it.
    if (e.code() != SQLITE_CORRUPT && e.code() != SQLITE_NOTADB) throw;
    throw DiaryError("Дневник " + Quoted(path) + " повреждён (" + e.what() +
                     "); он оставлен как есть");
  }
}

bool Diary::Impl::OpenIfThere() {
  if (db) return true;
  struct stat facts {};
  if (::stat(path.c_str(), &facts) != 0) {
    if (errno == ENOENT) return false;
    throw DiaryError(std::string(kOpenFailure) + " " + Quoted(path) + ": " + SystemReason(errno));
  }
  Open();
  return true;
}

void Diary::Impl::OpenOrCreate() {
  if (!OpenIfThere()) Create();
}

void Diary::Impl::Forget() {
  statements.Clear();
  db = {};
  wal = false;
}

void Diary::Impl::Open() {
  const DiaryHeader header = CheckDiaryHeader(path);
  Guarded(kOpenFailure, path, [&] {
    try {
      OpenChecked(header);
    } catch (...) {
      Forget();
      throw;
    }
  });
}

void Diary::Impl::OpenChecked(const DiaryHeader& header) {
  {
    Inspection inspection(path, header, path, Vfs());
    CheckOpenFile(inspection.connection(), path);
  }
  // Never SQLITE_OPEN_CREATE: a file that vanished since the check is not
  // made anew here. Checked again, as the file may have changed since.
  sqlite::Connection connection(path, SQLITE_OPEN_READWRITE, Vfs());
  // Until then, closing it leaves a log beside the file as it found it.
  connection.CheckpointOnClose(false);
  ConfigureConnection(connection, options);
  const int version = CheckOpenFile(connection, path);
  connection.CheckpointOnClose(true);
  Forget();
  checked = false;
  ++opening;
  if (checkAtOpening) {
    QuickCheck(connection, path);
    checked = true;
    checkAtOpening = false;
  }
  db = std::move(connection);
  dataVersion = db.QueryInt("PRAGMA data_version");
  if (version < kSchemaVersion) {
    if (!checked) QuickCheck(db, path);
    checked = true;
    // Brought up to date only whole: a file with a row that no diary holds
    // is refused before anything changes.
    CheckEveryRow(db, path, std::nullopt);
    SetWal();
    // A copy of the file as it was, before the schema changes: one, however
    // often a busy lock or a failed commit, which change nothing, make a
    // program try again.
    FileBeside copy(path);
    WriteCopy(db, copy.path(), Vfs());
    const auto name = [&](int counter) {
      return path.parent_path() /
             ("diary-version-" + std::to_string(version) +
              (counter == 0 ? "" : "-" + std::to_string(counter + 1)) + ".sqlite");
    };
    if (!KeptAlready(copy.path(), name)) copy.LinkAsFirstFree(name);
    sqlite::Transaction transaction(db);
    MigrateSchema(db, static_cast<int>(db.QueryInt("PRAGMA user_version")));
    transaction.Commit();
  }
}

void Diary::Impl::Create() {
  Guarded(kWriteFailure, path, [this] {
    MakePrivateFolders(path.parent_path());
    // Made whole under a name of its own, then given the diary's name only if
    // it is still free: the diary's name never stands for a half-made file,
    // and of two copies of the program making it at once, one file wins. The
    // file is made with a rollback journal, so that the commit itself writes
    // it whole and flushes it, or fails: every step's failure is seen, and
    // the file is then removed.
    FileBeside fresh(path);
    {
      sqlite::Connection connection(fresh.path(), SQLITE_OPEN_READWRITE, Vfs());
      ConfigureConnection(connection, options);
      connection.Execute(("PRAGMA page_size = " + std::to_string(kDiaryPageSize)).c_str());
      sqlite::Transaction transaction(connection);
      MigrateSchema(connection, 0);
      transaction.Commit();
      connection.Close();
    }
    fresh.LinkAsTarget();
  });
  Open();
}

void Diary::Impl::SetWal() {
  if (wal) return;
  sqlite::Statement mode = db.Prepare("PRAGMA journal_mode = WAL");
  // Another program reading the file in its rollback journal keeps it there.
  if (!mode.Step() || mode.Text(0) != "wal") throw sqlite::SqliteError(SQLITE_BUSY, 0, "no WAL");
  wal = true;
}

void Diary::Impl::PrepareChange() {
  if (!checked) {
    QuickCheck(db, path);
    checked = true;
  }
  const int version = CheckOpenFile(db, path);
  if (version < kSchemaVersion) MigrateSchema(db, version);
}

void Diary::Impl::Commit(std::optional<sqlite::Transaction>& transaction) {
  try {
    transaction->Commit();
  } catch (const sqlite::SqliteError& e) {
    // A full disk stops the commit before it is written; any other failure
    // of the disk may come after (a flush that failed).
    if (e.code() != SQLITE_IOERR || e.systemErrno() == ENOSPC || e.systemErrno() == EDQUOT) {
      throw;
    }
    transaction.reset();
    Forget();
    checkAtOpening = true;
    throw DiaryError(std::string(kWriteFailure) + " " + Quoted(path) +
                     ": запись могла не сохраниться; дневник будет проверен при следующем "
                     "открытии");
  }
}

std::uint64_t Diary::Opening() const {
  return impl_->db ? impl_->opening : 0;
}

void Diary::TakeCheck(std::uint64_t opening) {
  Impl& impl = *impl_;
  if (impl.db && opening == impl.opening) impl.checked = true;
}

void Diary::Check() const {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) return;
  Guarded(kReadFailure, impl.path, [&] {
    QuickCheck(impl.db, impl.path);
    impl.checked = true;
  });
}

}  // namespace vitogram
