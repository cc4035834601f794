// Backup and restore: whole copies of the diary through SQLite's online
// backup, which copies a consistent state even while another copy of the
// program writes, where copying the file's bytes could catch it half-way.

#include "diary/diary.h"
#include "diary/impl.h"
#include "diary/location.h"
#include "diary/own_food_rows.h"

namespace vitogram {
namespace {}  // namespace

void CheckEveryRow(sqlite::Connection& connection, const std::filesystem::path& path,
                   std::optional<Date> today) {
  sqlite::Statement rows = connection.Prepare(SqlTextOf(Sql::kEveryMeal));
  ForEachMeal(rows, path, [](RecordedMeal&&) { return true; });
  const std::int64_t version = connection.QueryInt("PRAGMA user_version");
  if (version >= kOwnFoodsVersion) ReadEveryOwnFood(connection, path);
  if (version < kMeasurementsVersion) return;
  sqlite::Statement measurements = connection.Prepare(SqlTextOf(Sql::kEveryMeasurement));
  while (measurements.Step()) {
    const Measurement measurement = ReadMeasurement(measurements, path);
    // A measurement is recorded once made.
    if (today && measurement.date > *today) {
      throw DiaryError("Файл " + Quoted(path) + " не принят как дневник Витограма: в нём " +
                       "измерение от " + ShownDate(measurement.date) +
                       ", а этот день ещё не наступил; он оставлен как есть");
    }
  }
}

void CopyDatabase(sqlite::Connection& from, sqlite::Connection& to) {
  sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
  if (backup == nullptr) sqlite::Fail(to.get(), sqlite3_errcode(to.get()));
  // All pages in one step: one transaction on `to`, so a failure leaves it
  // as it was.
  const int step = sqlite3_backup_step(backup, -1);
  const int finish = sqlite3_backup_finish(backup);
  if (step != SQLITE_DONE) sqlite::Fail(to.get(), step);
  if (finish != SQLITE_OK) sqlite::Fail(to.get(), finish);
}

void WriteCopy(sqlite::Connection& from, const std::filesystem::path& file, const char* vfs) {
  sqlite::Connection to(file, SQLITE_OPEN_READWRITE, vfs);
  sqlite3_busy_timeout(to.get(), kBusyTimeoutMilliseconds);
  to.Execute("PRAGMA synchronous = FULL");
  CopyDatabase(from, to);
  // The pages copied from a diary in WAL mode say so: the copy is set back
  // to a rollback journal, so that a program that only reads it (a restore,
  // sqlite3) makes no log beside it. The diary itself sets WAL again at its
  // first change.
  to.Execute("PRAGMA journal_mode = DELETE");
  to.Close();
}

void Diary::Backup(const std::filesystem::path& target) const {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) {
    throw DiaryError("Дневник " + Quoted(impl.path) + " ещё не создан: сохранять нечего");
  }
  Guarded("Не удалось сохранить копию дневника в", target, [&] {
    FileBeside copy(target);
    WriteCopy(impl.db, copy.path(), impl.Vfs());
    copy.ReplaceTarget();
  });
}

namespace {

void RefuseToRestoreItself(const std::filesystem::path& diary,
                           const std::filesystem::path& chosen) {
  if (IsDiaryOwnFile(diary, chosen)) {
    throw DiaryError("Файл " + Quoted(chosen) + " — это сам дневник; выберите его резервную копию");
  }
}

std::string RestoreFailure(const std::filesystem::path& diary) {
  return "Не удалось восстановить дневник " + Quoted(diary) + " из";
}

}  // namespace

void Diary::CheckRestorable(const std::filesystem::path& chosen, Date today) const {
  Impl& impl = *impl_;
  RefuseToRestoreItself(impl.path, chosen);
  const DiaryHeader header = CheckDiaryHeader(chosen);
  Guarded(RestoreFailure(impl.path), chosen, [&] {
    // A log to replay is replayed on a private copy in the diary's folder.
    MakePrivateFolders(impl.path.parent_path());
    Inspection source(chosen, header, impl.path, impl.Vfs());
    CheckOpenFile(source.connection(), chosen);
    const Snapshot snapshot(source.connection());
    IntegrityCheck(source.connection(), chosen);
    CheckEveryRow(source.connection(), chosen, today);
  });
}

std::filesystem::path Diary::Restore(const std::filesystem::path& chosen, Date today) {
  Impl& impl = *impl_;
  RefuseToRestoreItself(impl.path, chosen);
  const DiaryHeader header = CheckDiaryHeader(chosen);
  return Guarded(RestoreFailure(impl.path), chosen, [&] {
    const bool existed = impl.OpenIfThere();
    MakePrivateFolders(impl.path.parent_path());
    Inspection source(chosen, header, impl.path, impl.Vfs());
    CheckOpenFile(source.connection(), chosen);

    // The online backup copies pages as they are, so a copy of another page
    // size is first made one of the diary's through SQLite, and checked there.
    sqlite::Connection* checked = &source.connection();
    std::optional<FileBeside> resized;
    sqlite::Connection resizedCopy;
    const std::int64_t pageSize = existed ? impl.db.QueryInt("PRAGMA page_size") : kDiaryPageSize;
    if (source.connection().QueryInt("PRAGMA page_size") != pageSize) {
      // A copy of its own first (with a rollback journal, where the page
      // size can change), then written anew in the diary's page size.
      resized.emplace(impl.path);
      source.connection().Prepare("VACUUM INTO ?1").Bind(1, resized->path().string()).Run();
      resizedCopy = sqlite::Connection(resized->path(), SQLITE_OPEN_READWRITE, impl.Vfs());
      resizedCopy.Execute(("PRAGMA page_size = " + std::to_string(pageSize) + "; VACUUM").c_str());
      CheckOpenFile(resizedCopy, chosen);
      checked = &resizedCopy;
    }
    const Snapshot snapshot(*checked);
    IntegrityCheck(*checked, chosen);
    CheckEveryRow(*checked, chosen, today);

    std::filesystem::path kept;
    if (existed) {
      FileBeside copy(impl.path);
      WriteCopy(impl.db, copy.path(), impl.Vfs());
      kept = copy.LinkAsFirstFree(
          [&](int counter) { return KeptCopyName(impl.path, today, counter); });
    } else {
      impl.OpenOrCreate();
    }
    impl.SetWal();
    CopyDatabase(*checked, impl.db);
    // The content is the one just checked; brought up to date if older.
    impl.checked = true;
    sqlite::Transaction transaction(impl.db);
    impl.PrepareChange();
    transaction.Commit();
    return kept;
  });
}

}  // namespace vitogram
