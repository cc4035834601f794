#pragma once

// The diary's file: how it is recognised, its schema and the steps that
// bring a file of an earlier schema version up to this one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "catalogue/product.h"
#include "diary/sqlite.h"

namespace vitogram {

// PRAGMA application_id of every diary: "Vtgm" read as a big-endian number,
// so that any other SQLite file is told apart from a diary.
inline constexpr std::int32_t kDiaryApplicationId = 0x5674676d;

// PRAGMA user_version of a diary this program writes. Each version's schema
// is reached by one step from the version before it (MigrateSchema); a file
// of a higher version is refused and left alone.
inline constexpr int kSchemaVersion = 3;

// The first version that keeps the user's own foods (meal/own_foods.h).
inline constexpr int kOwnFoodsVersion = 2;

// The first version whose files keep the BMI tab's measurements.
inline constexpr int kMeasurementsVersion = 3;

// The food table's columns of the 28 values per 100 g, in the order of
// kNutrientColumns (record order). The queries are made from this table;
// the schema itself is written out in each migration step, so that a step
// never changes once released.
inline constexpr std::array<std::string_view, kNutrientCount> kNutrientSqlNames = {
    "water",
    "protein",
    "fat",
    "spare1",
    "pufa",
    "cholesterol",
    "spare2",
    "starch",
    "digestible_carbs",
    "fibre",
    "organic_acids",
    "spare3",
    "sodium",
    "calcium",
    "potassium",
    "manganese",
    "macroelements",
    "iron",
    "retinol",
    "beta_carotene",
    "retinol_equivalent",
    "tocopherol_equivalent",
    "thiamine",
    "riboflavin",
    "niacin",
    "niacin_equivalent",
    "ascorbic_acid",
    "energy"};

// What the first 100 bytes of a diary file say.
struct DiaryHeader {
  int version = 0;   // the schema version (PRAGMA user_version)
  bool wal = false;  // written with a write-ahead log (journal_mode WAL)
};

// Reads the first 100 bytes of an existing file at `path` without opening
// it as a database. Throws DiaryError, the message naming the file, for a
// directory or anything but a regular file, an empty file, a file that is
// not SQLite's, a SQLite file of another program, text in another encoding
// than UTF-8, pages with room kept for an extension (reserved bytes), a
// version of 0 and a version above kSchemaVersion. Nothing
// is written. The header may lag behind a write-ahead log; CheckOpenDiary
// checks again once SQLite has read the log.
DiaryHeader CheckDiaryHeader(const std::filesystem::path& path);

// The version `version` as one this program can read and write, or a
// DiaryError naming `path` (a newer version, or none).
int CheckVersion(std::int64_t version, const std::filesystem::path& path);

// The same checks on an open connection (application_id, user_version),
// then CheckSchema. Gives the schema version.
int CheckOpenDiary(sqlite::Connection& connection, const std::filesystem::path& path);

// Compares the schema of the open file with the schema of `version`:
// every object of the file (tables, indexes, triggers, views, ...), and
// of each table its columns (name, declared type, NOT NULL, default,
// primary key), its CHECKs, its foreign keys and whether it is STRICT, and
// of each index its table and columns. The schema of a version is the one
// its migration steps make on an empty database (MigrateSchema), so that a
// new version adds its step and nothing here. Throws DiaryError naming
// `path` and the first difference: "Файл «…» не принят как дневник
// Витограма: в нём есть лишний триггер «t»; он оставлен как есть".
void CheckSchema(sqlite::Connection& connection, int version, const std::filesystem::path& path);

// PRAGMA quick_check of the whole file: throws DiaryError, naming `path`,
// with the first problems it reports.
void QuickCheck(sqlite::Connection& connection, const std::filesystem::path& path);

// PRAGMA integrity_check, which also finds an index that disagrees with its
// table (quick_check does not), in the same way: for a file to be taken in.
void IntegrityCheck(sqlite::Connection& connection, const std::filesystem::path& path);

// Brings the schema from `version` to kSchemaVersion, one step per version,
// and sets user_version, all inside the caller's transaction. Version 0 is
// a new, empty file: its step creates the tables and sets application_id.
void MigrateSchema(sqlite::Connection& connection, int version);

}  // namespace vitogram
