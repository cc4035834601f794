/*
 * Runs SettingsPath, ReadSettings and WriteSettings and checks what the caller gets and what is
 * left on disk. The tests that touch files do so in a TemporaryDirectory, and the small helpers
 * read and write raw bytes through plain streams, so a file is judged without the code under test.
 * Damaged input is put in place by hand and then read. A write cut short needs a child process,
 * because the file-size limit and the signal that comes with it would otherwise strike the test
 * program itself.
 */
#include "settings/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "testing/temporary_directory.h"

namespace vitogram {
namespace settings_test {
namespace {

using test::TemporaryDirectory;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A file that cannot be opened gives an empty string and no failure, so a missing file shows up
// only when the expected text is not empty.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Put(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The mask drops the file-type bits: a regular file's 0100600 becomes 0600. If stat fails, the
// zeroed status gives 0 after the failure is recorded.
int Mode(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return static_cast<int>(status.st_mode & 0777);
}

// Values of every kind a later key may hold: a folder's name with a line
// break, a backslash and Cyrillic letters; an empty value; a key of a
// later version.
SettingsValues Sample() {
  // The value "=" is stored as the line later-version_key.2==, which reads back only if the key
  // ends at the first equals sign. The byte \x7f is a control character too, though it lies above
  // the printable range.
  return {{"norms.source", "mr2021"},
          {"norms.own.energy", "2100.5"},
          {"export.folder", "/home/аня/Мои\\документы\nи\tещё\x7f"},
          {"later.empty", ""},
          {"later-version_key.2", "="}};
}

TEST(SettingsPathTest, ConfigHomeWhenAbsoluteElseHomeConfig) {
  EXPECT_EQ(SettingsPath("/x/config", "/home/u"), "/x/config/vitogram/settings.conf");
  EXPECT_EQ(SettingsPath(nullptr, "/home/u"), "/home/u/.config/vitogram/settings.conf");
  EXPECT_EQ(SettingsPath("", "/home/u"), "/home/u/.config/vitogram/settings.conf");
  EXPECT_EQ(SettingsPath("relative", "/home/u"), "/home/u/.config/vitogram/settings.conf");
  // The cast gives the list one element type; a bare nullptr beside string literals would not
  // deduce.
  for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
    EXPECT_THROW(SettingsPath(nullptr, home), SettingsError) << (home ? home : "unset");
  }
}

TEST(SettingsTest, WrittenWholeAndReadBackWithKeysOfLaterVersions) {
  TemporaryDirectory directory("settings");
  // Neither "config" nor "vitogram" exists yet, so the write has to make two folders, and the mode
  // of each is checked below.
  const auto path = directory.path() / "config" / "vitogram" / "settings.conf";
  EXPECT_EQ(ReadSettings(path).values, SettingsValues{}) << "no file: the defaults, no problem";
  EXPECT_THAT(ReadSettings(path).problem, IsEmpty());

  WriteSettings(path, Sample());
  const LoadedSettings loaded = ReadSettings(path);
  EXPECT_THAT(loaded.problem, IsEmpty());
  EXPECT_EQ(loaded.values, Sample());
  EXPECT_THAT(Contents(path), StartsWith("vitogram-settings 1\n"));
  EXPECT_EQ(Mode(path), 0600);
  EXPECT_EQ(Mode(path.parent_path()), 0700);
  EXPECT_EQ(Mode(path.parent_path().parent_path()), 0700);
  // Only the file itself is left in its folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);

  // A second write replaces the file and merges nothing: the five keys of Sample go and only this
  // one is left.
  WriteSettings(path, {{"norms.source", "tables"}});
  EXPECT_EQ(ReadSettings(path).values, (SettingsValues{{"norms.source", "tables"}}));
}

TEST(SettingsTest, DamagedOrForeignFilesGiveTheDefaultsAndAreLeftAsTheyAre) {
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  const std::string good = "vitogram-settings 1\nnorms.source=mr2021\n";
  // The cut case drops the last four bytes, "021" and the line feed, and so ends at
  // "norms.source=mr2". The binary case gives its length, 7, because the text holds zero bytes,
  // and its literal is split so that the E is not read as another hex digit of \x7f. In the last
  // case the value alone is as long as the limit, so the header and the other line take the file
  // past it.
  const Case cases[] = {
      {"another program's", "[General]\nnorms.source=mr2021\n", "это не файл настроек программы"},
      {"a later format", "vitogram-settings 2\nnorms.source=mr2021\n",
       "это не файл настроек программы"},
      {"empty", "", "файл пуст"},
      {"cut inside a line", good.substr(0, good.size() - 4), "файл обрывается посреди строки"},
      {"a line without a value", good + "norms.own.fat\n", "строка 3 повреждена"},
      {"a key with a blank", good + "norms own=1\n", "строка 3 повреждена"},
      {"a key twice", good + "norms.source=tables\n", "строка 3 повреждена"},
      {"an escape not written", good + "a=\\q\n", "строка 3 повреждена"},
      {"an escape cut short", good + "a=\\x4\n", "строка 3 повреждена"},
      {"a raw control character", good + "a=b\rc\n", "строка 3 повреждена"},
      {"binary",
       std::string("\x7f"
                   "ELF\0\0\1",
                   7) +
           "\n",
       "это не файл настроек программы"},
      {"too large", good + "a=" + std::string(kMaxSettingsFileSize, 'x') + "\n",
       "файл слишком велик"},
  };
  TemporaryDirectory directory("settings");
  const auto path = directory.path() / "settings.conf";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opening the stream truncates the file, so nothing of the previous case's text remains.
    Put(path, c.text);
    const LoadedSettings loaded = ReadSettings(path);
    EXPECT_EQ(loaded.values, SettingsValues{});
    EXPECT_THAT(loaded.problem, HasSubstr("«" + path.string() + "»"));
    EXPECT_THAT(loaded.problem, HasSubstr(c.reason));
    EXPECT_THAT(loaded.problem, HasSubstr("настройками по умолчанию"));
    // Reading must not repair or replace a file it rejects; the bytes have to be the ones put
    // there.
    EXPECT_EQ(Contents(path), c.text);
  }
}

TEST(SettingsTest, AFolderOrAPipeInPlaceOfTheFileIsNotFatal) {
  TemporaryDirectory directory("settings");
  const auto folder = directory.path() / "settings.conf";
  std::filesystem::create_directory(folder);
  EXPECT_THAT(ReadSettings(folder).problem, HasSubstr("это папка, а не файл"));
  const auto pipe = directory.path() / "pipe.conf";
  // Opening a pipe to read normally blocks until a writer opens it, so a careless reader would
  // hang the test, not fail it. The assertion stops the test here because a pipe that was not made
  // would pass for a missing file, which is no problem at all.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Read without waiting for a writer that never comes.
  EXPECT_THAT(ReadSettings(pipe).problem, HasSubstr("это не обычный файл"));
}

TEST(SettingsTest, AFailedWriteSaysWhyAndLeavesTheFileBefore) {
  TemporaryDirectory directory("settings");
  const auto file = directory.path() / "plain";
  Put(file, "not a folder");
  // The catch is written out because the whole message is compared, not just the type; a call that
  // returns is then reported by hand.
  try {
    WriteSettings(file / "settings.conf", Sample());
    ADD_FAILURE() << "no SettingsError";
  } catch (const SettingsError& e) {
    EXPECT_EQ(std::string(e.what()), "Настройки не сохранены в «" +
                                         (file / "settings.conf").string() +
                                         "»: часть пути не является папкой.");
  }
  EXPECT_EQ(Contents(file), "not a folder");
  // The blank is outside the characters a key may have. Keys must be checked before the disk is
  // touched, so no file may appear.
  EXPECT_THROW(WriteSettings(directory.path() / "s.conf", {{"bad key", "1"}}),
               std::invalid_argument);
  EXPECT_FALSE(std::filesystem::exists(directory.path() / "s.conf"));
}

// A write cut short by the file-size limit, in a child process: killed by
// SIGXFSZ part-way (as a kill or a crash would), or told EFBIG (as a full
// disk would) when the signal is ignored. Gives the child's wait status.
int WriteCutShort(const std::filesystem::path& path, bool killed) {
  // The child leaves only through _exit, which runs no exit handlers and does not return into the
  // parent's test code. Its codes are 0 for a write that succeeded, 3 for the disk-full message
  // and 4 for another SettingsError.
  const pid_t child = ::fork();
  if (child == 0) {
    // The default action of SIGXFSZ ends the process; once ignored, the same write returns EFBIG
    // instead.
    if (!killed) std::signal(SIGXFSZ, SIG_IGN);
    // The limit binds the child alone. The 64 KiB value below cannot fit in 4096 bytes, so the
    // write stops with part of the text already out.
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    SettingsValues large = Sample();
    large["later.large"] = std::string(64 * 1024, 'x');
    try {
      WriteSettings(path, large);
    } catch (const SettingsError& e) {
      const bool full = std::string(e.what()).ends_with(": диск заполнен.");
      ::_exit(full ? 3 : 4);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(SettingsTest, AWriteCutShortLeavesThePreviousSettingsWhole) {
  TemporaryDirectory directory("settings");
  const auto path = directory.path() / "settings.conf";
  WriteSettings(path, Sample());
  const std::string before = Contents(path);

  const int killed = WriteCutShort(path, true);
  // WTERMSIG has a meaning only for a child that a signal ended, hence the assertion first.
  ASSERT_TRUE(WIFSIGNALED(killed)) << "status " << killed;
  EXPECT_EQ(WTERMSIG(killed), SIGXFSZ);
  EXPECT_EQ(Contents(path), before);
  EXPECT_EQ(ReadSettings(path).values, Sample());

  // The killed child's leftover file is still in the folder, so this also shows that it does not
  // get in the way of a later write.
  const int refused = WriteCutShort(path, false);
  ASSERT_TRUE(WIFEXITED(refused)) << "status " << refused;
  EXPECT_EQ(WEXITSTATUS(refused), 3) << "SettingsError ending in «диск заполнен»";
  EXPECT_EQ(Contents(path), before);
  // The refused write takes its temporary file away; the killed one could not.
  int temporaries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
    if (entry.path() != path) ++temporaries;
  }
  EXPECT_EQ(temporaries, 1);
}

}  // namespace
}  // namespace settings_test
}  // namespace vitogram
