#pragma once

// A directory of twelve composition files, the catalogue loaded from it, and
// the twelve product lists filled from the catalogue as the window fills
// them, so that a test drives the loader and the press end to end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/loader.h"
#include "meal/meal.h"

namespace vitogram::robustness {

inline constexpr char kComma = ',';

// A Windows-1251 composition line: the name, a code, and 28 values, each "0"
// unless `values` (column -> text) says otherwise.
inline std::string ProductLine(std::string_view name,
                               const std::map<std::size_t, std::string>& values = {}) {
  std::string line = std::string(name) + "\t00001";
  for (std::size_t column = kFirstValueColumn; column < kColumnCount; ++column) {
    const auto found = values.find(column);
    line += '\t';
    line += found == values.end() ? "0" : found->second;
  }
  return line;
}

inline constexpr std::size_t kWaterColumn = 2;
inline constexpr std::size_t kEnergyColumn = 29;

// A list as the window shows it: one row a product, or one empty row.
class List final : public ProductList {
 public:
  int RowCount() const override { return keys.empty() ? 1 : static_cast<int>(keys.size()); }
  std::string Key(int row) const override { return keys.empty() ? "" : keys[row]; }
  std::string Amount(int row) const override { return amounts.empty() ? "" : amounts[row]; }

  std::vector<std::string> keys;
  std::vector<std::string> amounts;
};

class Sink final : public ReportSink {
 public:
  void Clear() override { lines.clear(); }
  void Append(const ReportLine& line) override { lines.push_back(line.text); }
  std::vector<std::string> lines;
};

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("vitogram-robustness-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  // Writes every group's file; groups not given get an empty file. Whatever
  // stood in a file's place goes first: writing into a pipe would wait for a
  // reader.
  void WriteFiles(const std::map<std::size_t, std::string>& contents) {
    for (std::size_t group = 0; group < kGroupCount; ++group) {
      const auto found = contents.find(group);
      const std::filesystem::path file = directory_ / ProductFiles[group].file;
      std::filesystem::remove(file);
      std::ofstream(file, std::ios::binary) << (found == contents.end() ? "" : found->second);
    }
  }

  // Loads and fills the lists; gives the failure's message, "" when none.
  std::string Load() {
    std::string error;
    try {
      LoadCatalogue(directory_, kComma, catalogue_);
    } catch (const std::exception& e) {
      error = e.what();
    }
    for (std::size_t group = 0; group < kGroupCount; ++group) {
      lists_[group].keys = catalogue_.Names[group];
      lists_[group].amounts.assign(lists_[group].keys.size(), "");
    }
    return error;
  }

  // Presses "Посчитать" for a man of 25 and 70 kg in the second activity
  // group (3000 kcal a day); gives the failure's message, "" when none. The
  // sink starts with one line of an earlier report.
  std::string Press() {
    std::array<const ProductList*, kGroupCount> lists;
    for (std::size_t group = 0; group < kGroupCount; ++group) lists[group] = &lists_[group];
    const MealCalculator calculator(catalogue_, lists);
    report_.lines = {"previous report"};
    try {
      EXPECT_EQ(calculator.Press({"25", "70", "Мужской", 0, 1}, kComma, report_),
                MealOutcome::Reported);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }

  std::filesystem::path directory_;
  Catalogue catalogue_;
  std::array<List, kGroupCount> lists_;
  Sink report_;
};

}  // namespace vitogram::robustness
