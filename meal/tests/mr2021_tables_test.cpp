// The 2021 tables in the code are the document's, as copied into the
// shared data folder; skipped where that folder is absent.
#include "meal/mr2021.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "number/decimal.h"

namespace vitogram {
namespace mr2021_tables_test {
namespace {

// The path is a macro that the build must define. Each test checks that the folder exists before
// reading from it.
const std::filesystem::path kSource = VITOGRAM_NORMS_SOURCE;

// The rows of a tab-separated file, comment lines and the header left out.
std::vector<std::vector<std::string>> Rows(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.starts_with('#')) continue;
    // The header is the first line that is not a comment, so comments may stand above it.
    if (header) {
      header = false;
      continue;
    }
    // The reference is good only until the next emplace_back, so it must not outlive this pass of
    // the loop.
    std::vector<std::string>& fields = rows.emplace_back();
    std::istringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(field);
    // getline yields no field after a final tab: "a\tb\t" splits into two. Adding the empty third
    // keeps the column count right when the last figure is blank.
    if (line.ends_with('\t')) fields.emplace_back();
  }
  return rows;
}

// A figure as the document writes it, with a decimal comma; nothing for an
// empty field.
std::optional<Decimal4> Figure(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return ParseDecimal(text, ',');
}

// Gives plain years, not scaled to four decimals: "65" is 65. An empty bound becomes 0.
Decimal4 Years(const std::string& text) {
  return text.empty() ? 0 : std::stoi(text);
}

TEST(Mr2021TablesTest, CellsAreTables9And14) {
  if (!std::filesystem::exists(kSource)) GTEST_SKIP() << kSource << " is absent";
  const auto rows = Rows(kSource / "macronutrients.tsv");
  ASSERT_EQ(rows.size(), kMr2021Cells.size());
  // Rows and cells are matched by position, so kMr2021Cells must keep the order of the file.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string>& row = rows[i];
    const Mr2021Cell& cell = kMr2021Cells[i];
    SCOPED_TRACE("row " + std::to_string(i + 1));
    // Stops the test before the indexing below, which reaches column 10.
    ASSERT_EQ(row.size(), 11u);
    EXPECT_EQ(cell.sex, row[0] == "м" ? kMaleIndex : kFemaleIndex);
    EXPECT_EQ(cell.group, row[1] == "65+" ? kMr2021Over65Group : std::stoi(row[1]));
    EXPECT_EQ(cell.kfa, Figure(row[2]));
    EXPECT_EQ(cell.ageFrom, Years(row[3]));
    EXPECT_EQ(cell.ageTo, Years(row[4]));
    EXPECT_EQ(cell.energy, Figure(row[5]));
    EXPECT_EQ(cell.protein, Figure(row[6]));
    EXPECT_EQ(cell.animalProtein, Figure(row[7]));
    EXPECT_EQ(cell.fat, Figure(row[8]));
    EXPECT_EQ(cell.carbs, Figure(row[9]));
    // "20-25" splits into 20 and 25. Without a dash, find gives npos and npos + 1 wraps to 0, so
    // both ends would be the whole field.
    const std::size_t dash = row[10].find('-');
    EXPECT_EQ(cell.fibreFrom, Figure(row[10].substr(0, dash)));
    EXPECT_EQ(cell.fibreTo, Figure(row[10].substr(dash + 1)));
  }
}

TEST(Mr2021TablesTest, MicronutrientsAreThoseOfTables11To13And16To18) {
  if (!std::filesystem::exists(kSource)) GTEST_SKIP() << kSource << " is absent";
  const auto rows = Rows(kSource / "micronutrients.tsv");
  for (const Mr2021Micronutrient& nutrient : kMr2021Micronutrients) {
    SCOPED_TRACE(std::string(nutrient.name));
    int found = 0;
    // Matched by name, so the order is free here. Names found only in the file are not reported.
    for (const std::vector<std::string>& row : rows) {
      if (row.at(0) != nutrient.name) continue;
      ++found;
      ASSERT_GE(row.size(), 5u);
      EXPECT_EQ(nutrient.unit, row[1]);
      EXPECT_EQ(nutrient.men, Figure(row[2]));
      EXPECT_EQ(nutrient.women, Figure(row[3]));
      // The table holds 0 where the document leaves the column from 65 blank.
      EXPECT_EQ(nutrient.over65, Figure(row[4]).value_or(0));
    }
    // Fails for a name that is missing from the file as well as for one listed twice.
    EXPECT_EQ(found, 1);
  }
}

}  // namespace
}  // namespace mr2021_tables_test
}  // namespace vitogram
