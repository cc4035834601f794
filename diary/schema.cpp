/*
 * Decides whether a file is a diary this program may use, says in Russian why not, and runs the
 * SQL steps that build or upgrade the schema. A file can be judged from its raw 100-byte header,
 * without opening it as a database, and again through an open connection, where the id, the
 * version and then the whole schema are compared. The schema to compare with comes from running
 * the same migration steps in memory and reading the result back with the functions used on the
 * file. Refusals leave as DiaryError with the path in the text. MigrateSchema takes its version on
 * trust, so an existing file's version must be checked first.
 */
#include "diary/schema.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "diary/error.h"
#include "diary/files.h"
#include "diary/record.h"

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
    // 1 -> 2: the user's own foods and dishes, a dish's ingredients, and the
    // portions of each.
    R"sql(
CREATE TABLE own_food (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  kind TEXT NOT NULL CHECK (kind IN ('food', 'dish')),
  name TEXT NOT NULL UNIQUE CHECK (length(name) BETWEEN 1 AND 255),
  group_index INTEGER NOT NULL CHECK (group_index BETWEEN 0 AND 11),
  cooked_x10000 INTEGER CHECK (cooked_x10000 > 0),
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
  energy REAL NOT NULL
) STRICT;
CREATE TABLE own_food_ingredient (
  own_food_id INTEGER NOT NULL REFERENCES own_food (id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  group_index INTEGER NOT NULL CHECK (group_index BETWEEN 0 AND 11),
  grams_x10000 INTEGER NOT NULL CHECK (grams_x10000 > 0),
  PRIMARY KEY (own_food_id, position)
) STRICT;
CREATE TABLE own_food_portion (
  own_food_id INTEGER NOT NULL REFERENCES own_food (id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  measure TEXT NOT NULL,
  grams_x10000 INTEGER NOT NULL CHECK (grams_x10000 > 0),
  PRIMARY KEY (own_food_id, position)
) STRICT;
)sql",
    // 2 -> 3: the measurements of the BMI tab.
    R"sql(
CREATE TABLE measurement (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  date TEXT NOT NULL CHECK (date GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
  recorded_at TEXT NOT NULL,
  weight_x10000 INTEGER NOT NULL CHECK (weight_x10000 > 0),
  height_x10000 INTEGER NOT NULL CHECK (height_x10000 > 0),
  age_x10000 INTEGER NOT NULL
) STRICT;
CREATE INDEX measurement_by_date ON measurement (date, id);
)sql",
};
// The first step has to spell the id out in decimal inside its SQL text; the build stops if that
// number and the constant drift apart.
static_assert(kDiaryApplicationId == 1450469229);

// The length is given because the magic is 16 bytes with its closing NUL; a view made from the
// literal alone would stop at 15.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

// Bytes 00 00 00 03 give 3. Each byte is widened to unsigned before the shift, since a first byte
// of 0x80 or more would otherwise be shifted into the sign bit of an int. The result is signed: a
// version field with its top bit set comes out negative, and CheckVersion refuses it as below 1.
std::int32_t BigEndian32(const unsigned char* bytes) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
      static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]));
}

[[noreturn]] void NotADiary(const std::filesystem::path& path) {
  throw DiaryError("Файл " + Quoted(path) +
                   " не является дневником Витограма; он оставлен как есть");
}

// CheckDiaryHeader and CheckOpenDiary get here only after the application id has matched, so the
// message says what is wrong, which NotADiary does not. `why` lands in mid-sentence: it starts in
// lower case and carries no full stop.
[[noreturn]] void Refused(const std::filesystem::path& path, const std::string& why) {
  throw DiaryError("Файл " + Quoted(path) + " не принят как дневник Витограма: " + why +
                   "; он оставлен как есть");
}

// A schema's SQL text with its blanks and letter case as SQLite reads
// them: runs of blanks as one, none beside punctuation, ASCII letters in
// lower case, all outside quotes. Two texts that differ only there make
// the same schema.
std::string Normalised(std::string_view sql) {
  // For example "CREATE TABLE Meal (\n  id INTEGER" becomes "create table meal(id integer".
  std::string text;
  char quote = 0;
  // A blank is only remembered, and written once the next character shows whether it matters.
  // Blanks at the end of the text are therefore never written.
  bool blank = false;
  // Operators such as + and - are not in this list, so "a + b" and "a+b" stay different texts.
  const auto punctuation = [](char c) {
    return std::string_view("(),;=<>").find(c) != std::string_view::npos;
  };
  for (const char c : sql) {
    if (quote != 0) {
      text += c;
      // A doubled quote, as in 'it''s', closes the text here and reopens it at the next character,
      // so escaped quotes need no case of their own.
      if (c == quote) quote = 0;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      blank = true;
      continue;
    }
    if (blank && !text.empty() && !punctuation(text.back()) && !punctuation(c)) text += ' ';
    blank = false;
    if (c == '\'' || c == '"' || c == '`') quote = c;
    // `quote` holds the character that ends the quoted text, which for a bracketed name is not the
    // one that began it. The brackets of the GLOB patterns lie inside single quotes and never get
    // this far.
    if (c == '[') quote = ']';
    // Lowering by hand leaves the bytes of UTF-8 letters alone and does not depend on the locale.
    text += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return text;
}

// The CHECK clauses of a normalised CREATE TABLE, in order: "check(...)".
std::vector<std::string> Checks(std::string_view sql) {
  // The search for "check(" relies on Normalised having removed the blank before the bracket and
  // lowered the case. "grams_x10000 integer not null check(grams_x10000>0)" gives
  // "check(grams_x10000>0)".
  std::vector<std::string> checks;
  for (std::size_t at = sql.find("check("); at != std::string_view::npos;
       at = sql.find("check(", at + 1)) {
    // Only the keyword, not a word that ends in it.
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(sql[at - 1])) || sql[at - 1] == '_')) {
      continue;
    }
    int depth = 0;
    char quote = 0;
    // "check" has five letters, so this is the opening bracket, and the first turn of the loop
    // raises `depth` to 1.
    std::size_t end = at + 5;
    for (; end < sql.size(); ++end) {
      const char c = sql[end];
      // Brackets inside quotes are not counted, so a clause like check(name<>')') is not cut short
      // at the quoted one.
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"' || c == '`') {
        quote = c;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        break;
      }
    }
    // The closing bracket is included. If the text ends before the brackets balance, `end` equals
    // its size and substr stops at the end of the text.
    checks.emplace_back(sql.substr(at, end + 1 - at));
  }
  return checks;
}

// One object of the schema, as sqlite_schema lists it.
struct SchemaObject {
  std::string type;  // table, index, trigger, view
  std::string name;
  std::string table;  // the table an index or trigger belongs to
  std::string sql;    // Normalised; empty for an index SQLite makes itself
  // Compares all four strings; CheckSchema's verdict rests on this.
  friend bool operator==(const SchemaObject&, const SchemaObject&) = default;
};

// The ORDER BY makes two lists comparable element by element, whatever order the objects were
// created in. What SQLite adds by itself is listed too, such as sqlite_sequence for AUTOINCREMENT
// or the index behind a UNIQUE; the expected schema gets these in the same way, so they match.
std::vector<SchemaObject> ReadObjects(const sqlite::Connection& connection) {
  sqlite::Statement rows =
      connection.Prepare("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name");
  std::vector<SchemaObject> objects;
  while (rows.Step()) {
    objects.push_back({std::string(rows.Text(0)), std::string(rows.Text(1)),
                       std::string(rows.Text(2)), Normalised(rows.Text(3))});
  }
  return objects;
}

// A column as PRAGMA table_xinfo gives it.
struct ColumnShape {
  std::string name;
  std::string type;
  bool notNull = false;
  std::string defaultValue;
  // 0 outside the key, otherwise the column's place in it counted from 1: own_food_id is 1 and
  // position is 2 in own_food_portion.
  std::int64_t primaryKey = 0;
  std::int64_t hidden = 0;  // 0 a column, 2 and 3 generated
};

std::vector<ColumnShape> ReadColumns(const sqlite::Connection& connection, std::string_view table) {
  // table_xinfo is used because table_info leaves generated columns out. "notnull" is quoted
  // because it is also an SQL keyword.
  sqlite::Statement rows = connection.Prepare(
      "SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?1)");
  rows.Bind(1, table);
  std::vector<ColumnShape> columns;
  while (rows.Step()) {
    columns.push_back({std::string(rows.Text(0)), std::string(rows.Text(1)), rows.Int64(2) != 0,
                       std::string(rows.Text(3)), rows.Int64(4), rows.Int64(5)});
  }
  return columns;
}

// The rows of a pragma about `name`, each as one text.
std::vector<std::string> ReadRows(const sqlite::Connection& connection, const std::string& select,
                                  std::string_view name) {
  // `select` has to take the name as ?1 and join what is to be compared into its first column, the
  // only one read.
  sqlite::Statement rows = connection.Prepare(select);
  rows.Bind(1, name);
  std::vector<std::string> texts;
  while (rows.Step()) texts.emplace_back(rows.Text(0));
  return texts;
}

// An unknown type is returned as it came, so the result may point into the argument and must not
// outlive it.
std::string_view KindOf(std::string_view type) {
  if (type == "table") return "таблица";
  if (type == "index") return "индекс";
  if (type == "trigger") return "триггер";
  if (type == "view") return "представление";
  return type;
}

std::string Extra(const SchemaObject& object) {
  const std::string_view type = object.type;
  // The adjective follows the gender of the noun KindOf gives: "лишняя таблица", "лишнее
  // представление", "лишний индекс".
  const std::string_view extra = type == "table" ? "лишняя" : type == "view" ? "лишнее" : "лишний";
  return "в нём есть " + std::string(extra) + " " + std::string(KindOf(type)) + " «" +
         ShownText(object.name, kQuotedCharacters) + "»";
}

// Two words are enough because the migration steps create only tables and indexes. A step that
// made a trigger or a view would need its own wording here and in SchemaDifference. The name is
// the expected schema's, not the file's, so it is printed without ShownText.
std::string Missing(const SchemaObject& object) {
  return std::string("в нём нет ") + (object.type == "table" ? "таблицы" : "индекса") + " «" +
         object.name + "»";
}

// Why the table `table` of `found` differs from that of `expected`, both
// of the same name; empty when no part the pragmas show differs.
std::string TableDifference(const sqlite::Connection& expected, const sqlite::Connection& found,
                            const SchemaObject& want, const SchemaObject& have) {
  const std::string table = "«" + want.name + "»";
  const std::string strictSql = "SELECT strict FROM pragma_table_list(?1) WHERE schema = 'main'";
  // Each table declared in the steps is STRICT, so a mismatch is worded as the file's table
  // lacking it.
  if (ReadRows(expected, strictSql, want.name) != ReadRows(found, strictSql, want.name)) {
    return "таблица " + table + " объявлена без STRICT";
  }
  const std::vector<ColumnShape> wanted = ReadColumns(expected, want.name);
  const std::vector<ColumnShape> had = ReadColumns(found, want.name);
  // Missing and extra columns are looked for by name before anything is compared by position;
  // otherwise one dropped column would be reported as a change of order.
  for (const ColumnShape& column : wanted) {
    if (std::none_of(had.begin(), had.end(),
                     [&](const ColumnShape& c) { return c.name == column.name; })) {
      return "в таблице " + table + " нет столбца «" + column.name + "»";
    }
  }
  for (const ColumnShape& column : had) {
    if (std::none_of(wanted.begin(), wanted.end(),
                     [&](const ColumnShape& c) { return c.name == column.name; })) {
      return "в таблице " + table + " лишний столбец «" +
             ShownText(column.name, kQuotedCharacters) + "»";
    }
  }
  // Both loops above have passed and column names are unique within a table, so the two lists have
  // the same length and had[i] exists.
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const ColumnShape& want_ = wanted[i];
    const ColumnShape& have_ = had[i];
    const std::string column = "«" + want.name + "." + have_.name + "»";
    // This goes before the other comparisons, which mean something only for two columns of the
    // same name.
    if (want_.name != have_.name) return "столбцы таблицы " + table + " идут в другом порядке";
    if (want_.type != have_.type) {
      return "столбец " + column + " объявлен как «" + ShownText(have_.type, kQuotedCharacters) +
             "», а не «" + want_.type + "»";
    }
    if (want_.notNull != have_.notNull) {
      return "столбец " + column + (have_.notNull ? " не допускает NULL" : " допускает NULL");
    }
    if (want_.defaultValue != have_.defaultValue) {
      return "у столбца " + column + " другое значение по умолчанию";
    }
    if (want_.primaryKey != have_.primaryKey)
      return "у таблицы " + table + " другой первичный ключ";
    // No step declares a generated column, so the expected value is 0 and a mismatch means the
    // file's column is computed.
    if (want_.hidden != have_.hidden) return "столбец " + column + " вычисляемый";
  }
  const std::vector<std::string> wantedChecks = Checks(want.sql);
  const std::vector<std::string> hadChecks = Checks(have.sql);
  for (const std::string& check : wantedChecks) {
    if (std::find(hadChecks.begin(), hadChecks.end(), check) == hadChecks.end()) {
      return "в таблице " + table + " нет проверки " + check;
    }
  }
  for (const std::string& check : hadChecks) {
    if (std::find(wantedChecks.begin(), wantedChecks.end(), check) == wantedChecks.end()) {
      return "в таблице " + table + " лишняя проверка " + ShownText(check, kQuotedCharacters);
    }
  }
  // The key of food reads "meal(id) meal_id NO ACTION CASCADE NONE". Column names that are SQL
  // keywords are quoted.
  const std::string keysSql =
      "SELECT \"table\" || '(' || \"to\" || ') ' || \"from\" || ' ' || on_update || ' ' || "
      "on_delete || ' ' || match FROM pragma_foreign_key_list(?1) ORDER BY id, seq";
  if (ReadRows(expected, keysSql, want.name) != ReadRows(found, keysSql, want.name)) {
    return "у таблицы " + table + " другие внешние ключи";
  }
  // The definitions may still differ in something not asked about here, such as a dropped
  // AUTOINCREMENT; SchemaDifference then shows the file's definition.
  return {};
}

std::string IndexDifference(const sqlite::Connection& expected, const sqlite::Connection& found,
                            const SchemaObject& want, const SchemaObject& have) {
  const std::string index = "«" + want.name + "»";
  if (want.table != have.table) return "индекс " + index + " построен не по той таблице";
  // The first row for meal_by_date is "date 0 BINARY 1". SQLite gives no name for the rowid or for
  // an expression, and a NULL would make the whole joined row NULL, so '?' stands in. A UNIQUE or
  // WHERE added to the index does not show in these rows and is left to the caller's general
  // message.
  const std::string columnsSql =
      "SELECT coalesce(name, '?') || ' ' || \"desc\" || ' ' || coll || ' ' || \"key\" "
      "FROM pragma_index_xinfo(?1) ORDER BY seqno";
  if (ReadRows(expected, columnsSql, want.name) != ReadRows(found, columnsSql, want.name)) {
    return "индекс " + index + " построен по другим столбцам";
  }
  return {};
}

// Why the schema of `found` differs from that of `expected`: the first
// difference, object by object, then within the first object that differs.
std::string SchemaDifference(const sqlite::Connection& expected,
                             const std::vector<SchemaObject>& wanted,
                             const sqlite::Connection& found,
                             const std::vector<SchemaObject>& had) {
  // Matches by type and name alone, so that an object with a changed definition is still paired
  // with its counterpart.
  const auto find = [](const std::vector<SchemaObject>& in, const SchemaObject& object) {
    return std::find_if(in.begin(), in.end(), [&](const SchemaObject& o) {
      return o.type == object.type && o.name == object.name;
    });
  };
  // Extra objects are reported before missing ones, so an object under a changed name appears as
  // an extra one.
  for (const SchemaObject& object : had) {
    if (find(wanted, object) == wanted.end()) return Extra(object);
  }
  for (const SchemaObject& object : wanted) {
    if (find(had, object) == had.end()) return Missing(object);
  }
  for (const SchemaObject& want : wanted) {
    // The loop above has shown that each wanted object has a counterpart, so the iterator can be
    // dereferenced.
    const SchemaObject& have = *find(had, want);
    if (have == want) continue;
    std::string why;
    // The schemas are already known to differ, so an SQLite error while looking for details must
    // not take the place of the refusal.
    try {
      why = want.type == "table" ? TableDifference(expected, found, want, have)
                                 : IndexDifference(expected, found, want, have);
    } catch (const sqlite::SqliteError&) {
      // What the pragmas cannot read is said below.
    }
    if (!why.empty()) return why;
    const bool table = want.type == "table";
    return std::string(table ? "таблица «" : "индекс «") + want.name +
           (table ? "» определена иначе: " : "» определён иначе: ") +
           ShownText(have.sql, kQuotedCharacters);
  }
  // CheckSchema calls this only for lists that differ; this line keeps the function from ending
  // without a reason.
  return "его схема не та, что у дневника";
}

// The schema each version's steps make on an empty database: the
// connection, kept to be asked the details of a difference, and its objects.
struct ExpectedSchema {
  sqlite::Connection connection;
  std::vector<SchemaObject> objects;
};

// `version` must lie between 1 and kSchemaVersion, since it is used as an index unchecked; element
// 0 is only filler that makes index and version agree. All versions are built together on the
// first call and kept until the program ends, so the reference stays valid.
const ExpectedSchema& ExpectedSchemaOf(int version) {
  static const std::array<ExpectedSchema, kSchemaVersion + 1> schemas = [] {
    std::array<ExpectedSchema, kSchemaVersion + 1> made;
    for (int v = 1; v <= kSchemaVersion; ++v) {
      ExpectedSchema& schema = made[static_cast<std::size_t>(v)];
      schema.connection = sqlite::Connection(":memory:", SQLITE_OPEN_READWRITE);
      // Version v is the result of steps 0 to v - 1, each time from an empty database: version 1
      // runs one step, version 3 runs three. Older versions are needed because an older file is
      // compared with the schema of its own version.
      for (int step = 0; step < v; ++step) {
        schema.connection.Execute(kMigrationSteps[static_cast<std::size_t>(step)]);
      }
      schema.objects = ReadObjects(schema.connection);
    }
    return made;
  }();
  return schemas[static_cast<std::size_t>(version)];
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
  // Only 1 to kSchemaVersion is left at this point, so narrowing to int loses nothing.
  return static_cast<int>(version);
}

DiaryHeader CheckDiaryHeader(const std::filesystem::path& path) {
  struct stat facts {};
  // The kind of file is settled before opening, so that a folder or an empty file gets a message
  // of its own.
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
  // O_NONBLOCK keeps the call from waiting for a writer should the path be a FIFO by now, and
  // O_NOCTTY keeps a terminal from becoming the controlling one. Closing this descriptor drops the
  // POSIX locks the process holds on the file, so the check belongs before SQLite opens it, not
  // during.
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (file < 0) {
    throw DiaryError("Не удалось открыть дневник " + Quoted(path) + ": " + SystemReason(errno));
  }
  unsigned char header[100];
  std::size_t got = 0;
  // A read may give fewer bytes than asked for, so it is repeated until the header is full. The
  // end of the file or an error ends the loop early, and the length test below then refuses the
  // file: one of 40 bytes is no diary.
  while (got < sizeof header) {
    const ssize_t n = ::read(file, header + got, sizeof header - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(file);
  // The length is tested first, so that the other two tests see only bytes that were read. SQLite
  // keeps the application id at offset 68.
  if (got < sizeof header || std::memcmp(header, kSqliteMagic.data(), kSqliteMagic.size()) != 0 ||
      BigEndian32(header + 68) != kDiaryApplicationId) {
    NotADiary(path);
  }
  // Text encoding 1 is UTF-8, the diary's: 2 and 3 are UTF-16.
  if (BigEndian32(header + 56) != 1) Refused(path, "текст в нём записан не в UTF-8");
  // Room kept at the end of each page, for an extension this program has
  // not: the pages of such a file cannot be copied into a diary's.
  if (header[20] != 0) Refused(path, "на его страницах оставлено место для чужого расширения");
  DiaryHeader read;
  read.version = CheckVersion(BigEndian32(header + 60), path);
  // Bytes 18 and 19 are SQLite's write and read format versions: 1 for a rollback journal, 2 for a
  // write-ahead log.
  read.wal = header[18] == 2 || header[19] == 2;
  return read;
}

int CheckOpenDiary(sqlite::Connection& connection, const std::filesystem::path& path) {
  if (connection.QueryInt("PRAGMA application_id") != kDiaryApplicationId) NotADiary(path);
  // Must pass before CheckSchema, which leads to an array index made from the version.
  const int version = CheckVersion(connection.QueryInt("PRAGMA user_version"), path);
  CheckSchema(connection, version, path);
  return version;
}

void CheckSchema(sqlite::Connection& connection, int version, const std::filesystem::path& path) {
  const ExpectedSchema& expected = ExpectedSchemaOf(version);
  const std::vector<SchemaObject> found = ReadObjects(connection);
  if (found == expected.objects) return;
  Refused(path, SchemaDifference(expected.connection, expected.objects, connection, found));
}

namespace {

void CheckWith(sqlite::Connection& connection, const std::filesystem::path& path,
               std::string_view pragma) {
  sqlite::Statement check = connection.Prepare(pragma);
  std::string problems;
  int count = 0;
  try {
    while (check.Step()) {
      const std::string_view line = check.Text(0);
      if (line == "ok") continue;
      // The first three say enough; there may be a hundred.
      if (++count > 3) continue;
      if (!problems.empty()) problems += "; ";
      problems += line;
    }
  } catch (const sqlite::SqliteError& e) {
    // Damage too deep for the check to list.
    if (e.code() != SQLITE_CORRUPT && e.code() != SQLITE_NOTADB) throw;
    // Replaces the problems gathered so far, as the check could not finish.
    problems = e.what();
  }
  if (count > 3) problems += "; …";
  if (!problems.empty()) {
    throw DiaryError("Дневник " + Quoted(path) + " повреждён (" + problems +
                     "); он оставлен как есть");
  }
}

}  // namespace

void QuickCheck(sqlite::Connection& connection, const std::filesystem::path& path) {
  CheckWith(connection, path, "PRAGMA quick_check");
}

void IntegrityCheck(sqlite::Connection& connection, const std::filesystem::path& path) {
  CheckWith(connection, path, "PRAGMA integrity_check");
}

void MigrateSchema(sqlite::Connection& connection, int version) {
  // Version 1 runs steps 1 and 2, version 0 runs all three, and kSchemaVersion runs none. The
  // version number is written last. SQLite keeps it and the application id in the database header,
  // which a transaction covers, so a rollback undoes them together with the tables.
  for (int step = version; step < kSchemaVersion; ++step) {
    connection.Execute(kMigrationSteps[static_cast<std::size_t>(step)]);
  }
  // PRAGMA takes no parameter; the number is ours.
  connection.Execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
}

}  // namespace vitogram
