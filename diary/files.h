#pragma once

// File-system steps the diary takes with care: folders made private,
// files written beside their target and put in place whole, and the reasons
// of failures in words.

#include <filesystem>
#include <string>

namespace vitogram {

// The reason of a failed system call as a message ends: "диск заполнен",
// "нет прав на запись", ...
std::string SystemReason(int error);

// Makes `folder` and every missing folder above it with mode 0700. Throws
// std::system_error.
void MakePrivateFolders(const std::filesystem::path& folder);

// Flushes a folder's entries (a rename or link in it) to the disk.
void SyncFolder(const std::filesystem::path& folder);

// A new empty file (mode 0600) beside `target`, named after it with a dot
// in front and a random ending (".diary.sqlite.Ab3xYz"), removed at
// destruction unless it was put in place. While it lives, the process holds
// a lock on it, by which RemoveLeftovers knows it from the leftover of a
// process that died. Throws std::system_error.
class FileBeside {
 public:
  explicit FileBeside(const std::filesystem::path& target);
  ~FileBeside();
  FileBeside(const FileBeside&) = delete;
  FileBeside& operator=(const FileBeside&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Flushes the file to the disk and renames it onto `target`, replacing
  // what was there, then flushes the folder.
  void ReplaceTarget();

  // Flushes the file and gives it the name `target` only if that name is
  // free (a hard link, then the temporary name goes): false when taken.
  bool LinkAsTarget();

  // Flushes the file and gives it the first free name of `names(0)`,
  // `names(1)`, ...; gives that name.
  template <typename Names>
  std::filesystem::path LinkAsFirstFree(Names names) {
    Sync();
    for (int counter = 0;; ++counter) {
      const std::filesystem::path name = names(counter);
      if (Link(name)) return name;
    }
  }

 private:
  bool Link(const std::filesystem::path& name);
  void Sync();
  void Placed();

  std::filesystem::path target_;
  std::filesystem::path path_;
  int lock_ = -1;  // the file, open and locked while it is a temporary one
};

// A new private folder (mode 0700) beside `target`, named as FileBeside
// names its files, removed with all it holds at destruction, and locked in
// the same way while it lives. Throws std::system_error.
class FolderBeside {
 public:
  explicit FolderBeside(const std::filesystem::path& target);
  ~FolderBeside();
  FolderBeside(const FolderBeside&) = delete;
  FolderBeside& operator=(const FolderBeside&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  int lock_ = -1;
};

// Copies the regular file `from` to the new file `to` (mode 0600); throws
// std::system_error, also when `from` is anything but a regular file (a
// FIFO would never end).
void CopyRegularFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes what FileBeside and FolderBeside made beside `target` in a
// process that ended before removing it (killed, or the power gone): every
// such name that no living process holds. Failures are ignored: a leftover
// harms nothing but the room it takes.
void RemoveLeftovers(const std::filesystem::path& target);

}  // namespace vitogram
