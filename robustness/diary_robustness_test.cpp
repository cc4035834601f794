// Nothing lost: the diary under kill -9, foreign files in its place, a
// read-only folder, a full disk, and two programs recording at once. The
// other programs are diary_writer processes, which report each change the
// diary has confirmed before they start the next.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>

#include "diary/diary.h"
#include "diary/schema.h"
#include "testing/diary_records.h"

namespace vitogram::test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A diary_writer process whose standard output the test reads line by line.
class Writer {
 public:
  // With `asNobody`, a process started as root runs as the user nobody, for
  // whom the file system's permissions hold; `program` is then a copy of
  // diary_writer that nobody can run (WriterForNobody).
  explicit Writer(const std::vector<std::string>& arguments, bool asNobody = false,
                  const std::string& program = VITOGRAM_DIARY_WRITER) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(pipe[1], STDOUT_FILENO);
      if (asNobody && ::geteuid() == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
            ::setresuid(65534, 65534, 65534) != 0) {
          ::_exit(126);
        }
      }
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(pipe[1]);
    output_ = pipe[0];
  }
  ~Writer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    ::close(output_);
  }

  // The next line, without its end; nothing once the process has closed its output.
  std::optional<std::string> Line() {
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      char chunk[4096];
      const ssize_t got = ::read(output_, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

  void Kill() { ::kill(pid_, SIGKILL); }

  // The exit status as waitpid gives it.
  int Wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string buffer_;
};

// What the writers confirmed, and what the one change under way when a
// writer was killed may or may not have done.
struct Confirmed {
  std::map<MealId, std::set<FoodId>> meals;
  std::map<FoodId, std::string> grams;
  FoodId mayBeDeleted = 0;
  FoodId mayHaveGrams = 0;

  void Take(const std::string& line) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    mayBeDeleted = mayHaveGrams = 0;
    if (kind == "meal") {
      MealId meal = 0;
      words >> meal;
      FoodId food = 0;
      std::vector<FoodId> foods;
      while (words >> food) {
        meals[meal].insert(food);
        grams[food] = "100";
        foods.push_back(food);
      }
      if (!foods.empty()) mayHaveGrams = foods.front();  // the writer's next change
    } else if (kind == "grams") {
      FoodId food = 0;
      words >> food >> grams[food];
      // Next, the meal's last food goes: the one after this food.
      for (auto& [meal, foods] : meals) {
        if (foods.contains(food)) mayBeDeleted = *foods.rbegin();
      }
    } else if (kind == "deleted") {
      FoodId food = 0;
      words >> food;
      for (auto& [meal, foods] : meals) foods.erase(food);
      grams.erase(food);
    } else {
      ADD_FAILURE() << "the writer said: " << line;
    }
  }

  // Once the writer is dead, what its last change did is settled: taken
  // from the diary as it now stands.
  void Settle(const Diary& diary) {
    for (auto& [id, foods] : meals) {
      const std::optional<RecordedMeal> meal = diary.Meal(id);
      if (!meal) continue;
      std::set<FoodId> found;
      for (const RecordedFood& food : meal->foods) {
        found.insert(food.id);
        if (food.id == mayHaveGrams) grams[food.id] = food.gramsText;
      }
      if (foods.contains(mayBeDeleted) && !found.contains(mayBeDeleted)) {
        foods.erase(mayBeDeleted);
        grams.erase(mayBeDeleted);
      }
    }
    mayBeDeleted = mayHaveGrams = 0;
  }

  void CheckIn(const Diary& diary) const {
    for (const auto& [id, foods] : meals) {
      const std::optional<RecordedMeal> meal = diary.Meal(id);
      ASSERT_TRUE(meal.has_value()) << "confirmed meal " << id << " is missing";
      std::map<FoodId, std::string> found;
      for (const RecordedFood& food : meal->foods) found[food.id] = food.gramsText;
      for (const FoodId food : foods) {
        if (food == mayBeDeleted && !found.contains(food)) continue;
        ASSERT_TRUE(found.contains(food)) << "confirmed food " << food << " is missing";
        if (food == mayHaveGrams) continue;
        EXPECT_EQ(found[food], grams.at(food)) << "food " << food;
      }
    }
  }
};

class DiaryRobustness : public DiaryTest {};

TEST_F(DiaryRobustness, KillAtAnyMomentLosesNothingConfirmed) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  Confirmed confirmed;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    if (round % 10 == 0) {  // now and then from no diary at all: killed while making it
      std::filesystem::remove_all(path_.parent_path());
      confirmed = {};
    }
    Writer writer({"loop", path_.string()});
    // Up to seven changes confirmed, then up to 3 ms into whatever comes next.
    const int changes = std::uniform_int_distribution(0, 7)(random);
    for (int i = 0; i < changes; ++i) {
      const std::optional<std::string> line = writer.Line();
      ASSERT_TRUE(line.has_value()) << "the writer ended early";
      confirmed.Take(*line);
    }
    ::usleep(std::uniform_int_distribution(0u, 3000u)(random));
    writer.Kill();
    writer.Wait();
    // What it wrote before it died was confirmed too.
    while (const std::optional<std::string> line = writer.Line()) confirmed.Take(*line);

    if (!std::filesystem::exists(path_)) {
      ASSERT_TRUE(confirmed.meals.empty());
      continue;
    }
    const Diary diary(path_);  // opens: the header and the schema are good
    diary.Check();             // and so is every page (PRAGMA quick_check)
    confirmed.CheckIn(diary);
    confirmed.Settle(diary);
  }
  // A file made half-way never keeps the diary's name, and leaves at most
  // its own temporary file, which nothing reads.
  for (const auto& entry : std::filesystem::directory_iterator(path_.parent_path())) {
    const std::string name = entry.path().filename();
    EXPECT_TRUE(name.starts_with("diary.sqlite") || name.starts_with(".diary.sqlite.")) << name;
  }
}

// The same for the user's dishes: each change confirmed is there, whole,
// and the one under way is there whole or not at all.
TEST_F(DiaryRobustness, KillWhileSavingADishLosesNothingConfirmed) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::map<OwnFoodId, bool> confirmed;  // each dish kept, and whether edited
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    if (round % 10 == 0) {  // now and then from no diary at all: killed while making it
      std::filesystem::remove_all(path_.parent_path());
      confirmed.clear();
    }
    Writer writer({"dishes", path_.string(), std::to_string(round)});
    const int changes = std::uniform_int_distribution(0, 6)(random);
    std::vector<std::string> lines;
    for (int i = 0; i < changes; ++i) {
      const std::optional<std::string> line = writer.Line();
      ASSERT_TRUE(line.has_value()) << "the writer ended early";
      lines.push_back(*line);
    }
    ::usleep(std::uniform_int_distribution(0u, 3000u)(random));
    writer.Kill();
    writer.Wait();
    while (const std::optional<std::string> line = writer.Line()) lines.push_back(*line);
    // The change after the last one confirmed may or may not be done.
    OwnFoodId mayBeEdited = 0, mayBeDeleted = 0;
    for (const std::string& line : lines) {
      std::istringstream words(line);
      std::string kind;
      OwnFoodId id = 0;
      words >> kind >> id;
      mayBeEdited = mayBeDeleted = 0;
      if (kind == "dish") {
        confirmed[id] = false;
        mayBeEdited = id;
      } else if (kind == "edited") {
        confirmed[id] = true;
        if (id % 2 == 0) mayBeDeleted = id;
      } else if (kind == "deleted") {
        confirmed.erase(id);
      } else {
        ADD_FAILURE() << "the writer said: " << line;
      }
    }

    if (!std::filesystem::exists(path_)) {
      ASSERT_TRUE(confirmed.empty());
      continue;
    }
    const Diary diary(path_);
    diary.Check();
    std::map<OwnFoodId, bool> found;
    for (const OwnFood& dish : diary.OwnFoods()) {
      const bool edited = dish.product.Energy == 200;
      // Whole, as first saved or as edited, never between.
      EXPECT_EQ(dish.ingredients.size(), edited ? 3u : 2u) << dish.id;
      EXPECT_EQ(dish.portions.size(), edited ? 0u : 1u) << dish.id;
      found[dish.id] = edited;
    }
    for (const auto& [id, edited] : confirmed) {
      if (id == mayBeDeleted && !found.contains(id)) continue;
      ASSERT_TRUE(found.contains(id)) << "confirmed dish " << id << " is missing";
      if (id != mayBeEdited) {
        EXPECT_EQ(found[id], edited) << "dish " << id;
      }
    }
    // What the writer did under way is settled now.
    confirmed = found;
  }
}

TEST_F(DiaryRobustness, TwoProgramsRecordingAtOnceKeepBoth) {
  Writer first({"record", path_.string(), "25", "Первый "});
  Writer second({"record", path_.string(), "25", "Второй "});
  std::set<MealId> ids;
  for (Writer* writer : {&first, &second}) {
    while (const std::optional<std::string> line = writer->Line()) {
      ASSERT_THAT(*line, StartsWith("meal ")) << "the writer said: " << *line;
      ids.insert(std::stoll(line->substr(5)));
    }
    const int status = writer->Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(ids.size(), 50u);
  const Diary diary(path_);
  EXPECT_EQ(diary.Day(Day(2026, 12, 16)).size(), 50u);
  for (const MealId id : ids) EXPECT_TRUE(diary.Meal(id).has_value()) << id;
}

// A file's bytes, and its time of last change to the nanosecond.
struct FileState {
  std::string bytes;
  std::int64_t modified = 0;
  bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::filesystem::path& path) {
  struct stat facts {};
  ::stat(path.c_str(), &facts);
  FileState state;
  state.modified = std::int64_t{facts.st_mtim.tv_sec} * 1'000'000'000 + facts.st_mtim.tv_nsec;
  if (!std::filesystem::is_directory(path)) state.bytes = Bytes(path);
  return state;
}

std::set<std::string> Names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename());
  }
  return names;
}

TEST_F(DiaryRobustness, ForeignFileInTheDiarysPlaceIsLeftAlone) {
  const std::filesystem::path folder = path_.parent_path();
  const std::string notADiary =
      "Файл " + Quoted(path_) + " не является дневником Витограма; он оставлен как есть";
  const std::string newer =
      "Дневник " + Quoted(path_) + " записан более новой версией Витограма (версия " +
      std::to_string(kSchemaVersion + 1) + ", эта программа читает версии до " +
      std::to_string(kSchemaVersion) + "); он оставлен как есть";
  const auto diaryFile = [&] {
    Diary diary(path_);
    diary.Record(Meal(Day(2026, 12, 16), "Обед", {Food(Product("Суп", 30), "250")}), kToday);
  };
  const struct {
    const char* what;
    std::function<void()> make;
    ::testing::Matcher<std::string> message;
    bool opens = false;  // found only when read, or by quick_check before the first change
  } cases[] = {
      {"random bytes",
       [&] {
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& byte : bytes) byte = static_cast<char>(random());
         std::ofstream(path_, std::ios::binary) << bytes;
       },
       StrEq(notADiary)},
      {"an empty file", [&] { std::ofstream{path_}; },
       StrEq("Файл дневника " + Quoted(path_) +
             " пуст и не является дневником Витограма; он оставлен как есть")},
      {"another program's SQLite file",
       [&] {
         MakeSqliteFile(path_,
                        "PRAGMA journal_mode = WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1)");
       },
       StrEq(notADiary)},
      {"a diary of a newer schema",
       [&] {
         diaryFile();
         MakeSqliteFile(path_, "PRAGMA user_version = " + std::to_string(kSchemaVersion + 1));
       },
       StrEq(newer)},
      {"a damaged diary",
       [&] {
         diaryFile();
         // The second page, the first of the meal table, overwritten.
         std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(4096);
         file << std::string(64, '\x7f');
       },
       // SQLite's words or quick_check's, within the message
       AllOf(HasSubstr(Quoted(path_)), HasSubstr(" повреждён")), true},
      {"a folder",
       [&] {
         std::filesystem::create_directory(path_);
         std::ofstream(path_ / "something") << "kept";
       },
       StrEq("На месте дневника " + Quoted(path_) +
             " находится папка, а не файл; она оставлена как есть")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::optional<Diary> before(std::in_place, path_);  // opened while there was no diary yet
    c.make();
    const FileState state = StateOf(path_);
    const std::set<std::string> names = Names(folder);

    if (c.opens) {
      EXPECT_THAT([&] { Diary(path_).Check(); }, ThrowsMessage<DiaryError>(c.message));
    } else {
      EXPECT_THAT([&] { Diary diary(path_); }, ThrowsMessage<DiaryError>(c.message));
    }
    EXPECT_THAT([&] { before->Day(Day(2026, 12, 16)); }, ThrowsMessage<DiaryError>(c.message));
    EXPECT_THAT(
        [&] {
          before->Record(Meal(Day(2026, 12, 16), "Обед", {Food(Product("Суп", 30), "1")}), kToday);
        },
        ThrowsMessage<DiaryError>(c.message));
    before.reset();
    EXPECT_EQ(StateOf(path_), state);
    EXPECT_EQ(Names(folder), names);
  }
}

// The folders above the diary belong to the user the writer runs as.
void GiveToNobody(const std::filesystem::path& top) {
  if (::geteuid() != 0) return;
  ::chown(top.c_str(), 65534, 65534);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
    ::chown(entry.path().c_str(), 65534, 65534);
  }
}

// A copy of diary_writer in `folder`, which nobody can reach: the build may
// lie where only its owner enters (a clone in /root or in mktemp -d).
std::string WriterForNobody(const std::filesystem::path& folder) {
  const std::filesystem::path copy = folder / "diary_writer";
  std::filesystem::copy_file(VITOGRAM_DIARY_WRITER, copy,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(
      copy, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                std::filesystem::perms::others_exec);
  return copy.string();
}

TEST_F(DiaryRobustness, ReadOnlyFolderGivesAClearMessage) {
  const std::filesystem::path data = scratch_.path() / "data";
  const std::string writerProgram = WriterForNobody(scratch_.path());
  // No diary yet: its folder cannot be made. A diary there: its log cannot be.
  for (const bool withDiary : {false, true}) {
    SCOPED_TRACE(withDiary ? "with a diary" : "without a diary");
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    if (withDiary) {
      Diary(path_).Record(Meal(Day(2026, 12, 16), "Обед", {Food(Product("Суп", 30), "250")}),
                          kToday);
    }
    GiveToNobody(scratch_.path());
    const std::filesystem::path readOnly = withDiary ? path_.parent_path() : data;
    ::chmod(readOnly.c_str(), 0500);
    Writer writer({"record-once", path_.string()}, true, writerProgram);
    const std::optional<std::string> line = writer.Line();
    writer.Wait();
    ::chmod(readOnly.c_str(), 0700);
    ASSERT_TRUE(line.has_value());
    EXPECT_THAT(*line, AllOf(StartsWith("error Не удалось "), HasSubstr(Quoted(path_)),
                             EndsWith(": нет прав на запись")));
    if (withDiary) {
      EXPECT_EQ(Diary(path_).Day(Day(2026, 12, 16)).size(), 1u);
    } else {
      EXPECT_FALSE(std::filesystem::exists(path_.parent_path()));
    }
  }
}

// A small file system of its own where the system allows mounting one;
// elsewhere the diary's page limit stands in for it.
class SmallDisk {
 public:
  explicit SmallDisk(const std::filesystem::path& where) : where_(where) {
    std::filesystem::create_directories(where_);
    mounted_ =
        ::mount("tmpfs", where_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=2m,mode=0700") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path where_;
  bool mounted_ = false;
};

TEST_F(DiaryRobustness, FullDiskGivesAClearMessageAndKeepsTheDiary) {
  const std::filesystem::path disk = scratch_.path() / "disk";
  const SmallDisk small(disk);
  const std::filesystem::path path = disk / "vitogram" / "diary.sqlite";
  const RecordedMeal lunch = Meal(Day(2026, 12, 16), "Обед", {Food(Product("Суп", 30), "250")});
  RecordedMeal feast = Meal(Day(2026, 12, 16), "Ужин", {});
  for (int i = 0; i < 300; ++i)
    feast.foods.push_back(Food(Product("Блюдо " + std::to_string(i), 1), "1"));

  Diary(path).Record(lunch, kToday);
  DiaryOptions options;
  if (!small.mounted()) {
    sqlite::Connection db(path, SQLITE_OPEN_READONLY);
    options.maxPageCount = static_cast<std::uint32_t>(db.QueryInt("PRAGMA page_count"));
  }
  SCOPED_TRACE(small.mounted() ? "tmpfs" : "page limit");
  // The diary is open, as in the diary window, when the disk fills up.
  std::optional<Diary> diary(std::in_place, path, options);
  const std::filesystem::path filler = disk / "filler";
  if (small.mounted()) {
    std::ofstream out(filler, std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  EXPECT_THAT([&] { diary->Record(feast, kToday); },
              ThrowsMessage<DiaryError>(
                  StrEq("Не удалось записать дневник " + Quoted(path) + ": диск заполнен")));
  EXPECT_EQ(diary->Day(Day(2026, 12, 16)).size(), 1u);
  if (small.mounted()) {
    // A restore needs room for the copy it keeps.
    const std::filesystem::path backup = scratch_.path() / "копия.sqlite";
    Diary(scratch_.path() / "other" / "diary.sqlite").Record(feast, kToday);
    Diary(scratch_.path() / "other" / "diary.sqlite").Backup(backup);
    EXPECT_THAT([&] { diary->Restore(backup, kToday); },
                ThrowsMessage<DiaryError>(StrEq("Не удалось восстановить дневник " + Quoted(path) +
                                                " из " + Quoted(backup) + ": диск заполнен")));
    EXPECT_EQ(diary->Day(Day(2026, 12, 16)).size(), 1u);
  }

  // Room again: the same meal, tried again, is recorded.
  if (small.mounted()) {
    std::filesystem::remove(filler);
  } else {
    diary.emplace(path);
  }
  diary->Record(feast, kToday);
  EXPECT_EQ(diary->Day(Day(2026, 12, 16)).size(), 2u);
  EXPECT_EQ(Diary(path).Day(Day(2026, 12, 16)).size(), 2u);
}

// The first record on a real disk with little room, from none to more than
// the first record needs: a whole diary or none, whatever the step the room
// ends at, and once there is room, the diary is made normally.
TEST_F(DiaryRobustness, FirstRecordOnANearlyFullDiskMakesAWholeDiaryOrNone) {
  const std::filesystem::path disk = scratch_.path() / "disk";
  const SmallDisk small(disk);
  if (!small.mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
  const std::filesystem::path path = disk / "vitogram" / "diary.sqlite";
  const RecordedMeal lunch = Meal(Day(2026, 12, 16), "Обед", {Food(Product("Суп", 30), "250")});
  const std::filesystem::path filler = disk / "filler";
  for (std::uintmax_t room = 0; room <= 160 * 1024; room += 4096) {
    SCOPED_TRACE("room " + std::to_string(room));
    std::filesystem::remove_all(path.parent_path());
    {
      std::ofstream out(filler, std::ios::binary | std::ios::trunc);
      const std::string block(4096, 'x');
      while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
      }
    }
    std::filesystem::resize_file(filler, std::filesystem::file_size(filler) - room);
    std::string message;
    {
      Diary diary(path);
      try {
        diary.Record(lunch, kToday);
      } catch (const DiaryError& e) {
        message = e.what();
      }
    }
    std::filesystem::remove(filler);
    if (!message.empty()) {
      EXPECT_THAT(message, AllOf(StartsWith("Не удалось записать дневник " + Quoted(path)),
                                 EndsWith(": диск заполнен")));
    }
    for (const auto& entry : std::filesystem::directory_iterator(disk)) {
      const std::string name = entry.path().filename();
      EXPECT_TRUE(name == "vitogram" || name == "filler") << name;
    }
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
      EXPECT_TRUE(entry.path().filename().string().starts_with("diary.sqlite")) << entry.path();
    }
    const std::size_t before =
        std::filesystem::exists(path) ? Diary(path).Day(lunch.date).size() : 0;
    EXPECT_EQ(before, message.empty() ? 1u : 0u);
    Diary diary(path);
    diary.Check();
    diary.Record(lunch, kToday);
    EXPECT_EQ(diary.Day(lunch.date).size(), before + 1);
  }
}

}  // namespace
}  // namespace vitogram::test
