#include "diary/schema.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "diary/error.h"
#include "diary/files.h"

namespace vitogram {
namespace {

// Step i takes a file of version i to version i + 1. Released steps never
// change: a later version adds a step.
constexpr std::array<const char*, kSchemaVersion> kMigrationSteps = {
    // 0 -> 1: the first schema.
    R"sql(
CREATE TABLE meal (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  date TEXT NOT NULL CHECK (date GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
  name TEXT NOT NULL CHECK (name <> ''),
  recorded_at TEXT NOT NULL,
  age TEXT CHECK (age <> ''),
  weight TEXT CHECK (weight <> ''),
  sex TEXT CHECK (sex <> ''),
  sex_index INTEGER NOT NULL CHECK (sex_index >= -1),
  activity_index INTEGER NOT NULL CHECK (activity_index >= -1)
) STRICT;
CREATE INDEX meal_by_date ON meal (date, id);
CREATE TABLE food (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  meal_id INTEGER NOT NULL REFERENCES meal (id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  group_index INTEGER NOT NULL CHECK (group_index BETWEEN 0 AND 11),
  grams_text TEXT NOT NULL,
  grams_x10000 INTEGER NOT NULL,
  water REAL NOT NULL,
  protein REAL NOT NULL,
  fat REAL NOT NULL,
  spare1 REAL NOT NULL,
  pufa REAL NOT NULL,
  cholesterol REAL NOT NULL,
  spare2 REAL NOT NULL,
  starch REAL NOT NULL,
  digestible_carbs REAL NOT NULL,
  fibre REAL NOT NULL,
  organic_acids REAL NOT NULL,
  spare3 REAL NOT NULL,
  sodium REAL NOT NULL,
  calcium REAL NOT NULL,
  potassium REAL NOT NULL,
  manganese REAL NOT NULL,
  macroelements REAL NOT NULL,
  iron REAL NOT NULL,
  retinol REAL NOT NULL,
  beta_carotene REAL NOT NULL,
  retinol_equivalent REAL NOT NULL,
  tocopherol_equivalent REAL NOT NULL,
  thiamine REAL NOT NULL,
  riboflavin REAL NOT NULL,
  niacin REAL NOT NULL,
  niacin_equivalent REAL NOT NULL,
  ascorbic_acid REAL NOT NULL,
  energy REAL NOT NULL,
  UNIQUE (meal_id, position)
) STRICT;
PRAGMA application_id = 1450469229;
)sql",
};
static_assert(kDiaryApplicationId == 1450469229);

constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

std::int32_t BigEndian32(const unsigned char* bytes) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
      static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]));
}

[[noreturn]] void NotADiary(const std::filesystem::path& path) {
  throw DiaryError("Файл " + Quoted(path) +
                   " не является дневником Витограма; он оставлен как есть");
}

}  // namespace

int CheckVersion(std::int64_t version, const std::filesystem::path& path) {
  if (version > kSchemaVersion) {
    throw DiaryError("Дневник " + Quoted(path) + " записан более новой версией Витограма (версия " +
                     std::to_string(version) + ", эта программа читает версии до " +
                     std::to_string(kSchemaVersion) + "); он оставлен как есть");
  }
  // A diary is made whole in one transaction, so version 0 with our
  // application_id is no state a diary passes through.
  if (version < 1) NotADiary(path);
  return static_cast<int>(version);
}

int CheckDiaryHeader(const std::filesystem::path& path) {
  struct stat facts {};
  if (::stat(path.c_str(), &facts) != 0) {
    throw DiaryError("Не удалось открыть дневник " + Quoted(path) + ": " + SystemReason(errno));
  }
  if (S_ISDIR(facts.st_mode)) {
    throw DiaryError("На месте дневника " + Quoted(path) +
                     " находится папка, а не файл; она оставлена как есть");
  }
  if (!S_ISREG(facts.st_mode)) NotADiary(path);
  if (facts.st_size == 0) {
    throw DiaryError("Файл дневника " + Quoted(path) +
                     " пуст и не является дневником Витограма; он оставлен как есть");
  }
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (file < 0) {
    throw DiaryError("Не удалось открыть дневник " + Quoted(path) + ": " + SystemReason(errno));
  }
  unsigned char header[100];
  std::size_t got = 0;
  while (got < sizeof header) {
    const ssize_t n = ::read(file, header + got, sizeof header - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(file);
  if (got < sizeof header || std::memcmp(header, kSqliteMagic.data(), kSqliteMagic.size()) != 0 ||
      BigEndian32(header + 68) != kDiaryApplicationId) {
    NotADiary(path);
  }
  return CheckVersion(BigEndian32(header + 60), path);
}

int CheckOpenDiary(sqlite::Connection& connection, const std::filesystem::path& path) {
  if (connection.QueryInt("PRAGMA application_id") != kDiaryApplicationId) NotADiary(path);
  return CheckVersion(connection.QueryInt("PRAGMA user_version"), path);
}

void QuickCheck(sqlite::Connection& connection, const std::filesystem::path& path) {
  sqlite::Statement check = connection.Prepare("PRAGMA quick_check");
  std::string problems;
  int count = 0;
  while (check.Step()) {
    const std::string_view line = check.Text(0);
    if (line == "ok") continue;
    // The first three say enough; there may be a hundred.
    if (++count > 3) continue;
    if (!problems.empty()) problems += "; ";
    problems += line;
  }
  if (count > 3) problems += "; …";
  if (!problems.empty()) {
    throw DiaryError("Дневник " + Quoted(path) + " повреждён (" + problems +
                     "); он оставлен как есть");
  }
}

void MigrateSchema(sqlite::Connection& connection, int version) {
  for (int step = version; step < kSchemaVersion; ++step) {
    connection.Execute(kMigrationSteps[static_cast<std::size_t>(step)]);
  }
  // PRAGMA takes no parameter; the number is ours.
  connection.Execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
}

}  // namespace vitogram
