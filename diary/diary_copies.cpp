// Backup and restore: whole copies of the diary through SQLite's online
// backup, which copies a consistent state even while another copy of the
// program writes, where copying the file's bytes could catch it half-way.

#include <system_error>

#include "diary/diary.h"
#include "diary/impl.h"
#include "diary/schema.h"

namespace vitogram {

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

void WriteCopy(sqlite::Connection& from, const std::filesystem::path& file) {
  sqlite::Connection to(file, SQLITE_OPEN_READWRITE);
  sqlite3_busy_timeout(to.get(), kBusyTimeoutMilliseconds);
  to.Execute("PRAGMA synchronous = FULL");
  CopyDatabase(from, to);
  to.Execute("PRAGMA journal_mode = WAL");
  to.Close();  // the log is written into the file and removed
}

void Diary::Backup(const std::filesystem::path& target) const {
  Impl& impl = *impl_;
  if (!impl.OpenIfThere()) {
    throw DiaryError("Дневник " + Quoted(impl.path) + " ещё не создан: сохранять нечего");
  }
  Guarded("Не удалось сохранить копию дневника в", target, [&] {
    FileBeside copy(target);
    WriteCopy(impl.db, copy.path());
    copy.ReplaceTarget();
  });
}

std::filesystem::path Diary::Restore(const std::filesystem::path& chosen, Date today) {
  Impl& impl = *impl_;
  const std::string day = IsoDate(today);
  CheckDiaryHeader(chosen);
  std::error_code ignored;
  if (std::filesystem::file_size(chosen.string() + "-wal", ignored) > 0 && !ignored) {
    throw DiaryError("Файл " + Quoted(chosen) +
                     " ещё открыт другой программой или закрыт ею не до конца; закройте её и "
                     "попробуйте снова");
  }
  const std::string failure = "Не удалось восстановить дневник " + Quoted(impl.path) + " из";
  return Guarded(failure, chosen, [&] {
    // The chosen file is copied beside the diary and read there: the user's
    // file is only read, and it cannot change under the steps below.
    MakePrivateFolders(impl.path.parent_path());
    FileBeside staged(impl.path);
    std::filesystem::copy_file(chosen, staged.path(),
                               std::filesystem::copy_options::overwrite_existing);
    sqlite::Connection source(staged.path(), SQLITE_OPEN_READWRITE);
    ConfigureConnection(source, {});
    CheckOpenDiary(source, chosen);
    QuickCheck(source, chosen);

    std::filesystem::path kept;
    if (impl.OpenIfThere()) {
      FileBeside copy(impl.path);
      WriteCopy(impl.db, copy.path());
      kept = copy.LinkAsFirstFree([&](int counter) {
        return impl.path.parent_path() /
               ("diary-" + day + (counter == 0 ? "" : "-" + std::to_string(counter + 1)) +
                ".sqlite");
      });
    } else {
      impl.OpenOrCreate();
    }

    CopyDatabase(source, impl.db);
    sqlite::Transaction transaction(impl.db);
    impl.checked = false;  // the content is new: checked again before the change below
    impl.PrepareChange();
    transaction.Commit();
    CheckOpenDiary(impl.db, impl.path);
    return kept;
  });
}

}  // namespace vitogram
