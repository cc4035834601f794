#pragma once

// A directory of twelve composition files, the catalogue loaded from it, and
// the twelve product lists filled from the catalogue as the window fills
// them, so that a test drives the loader and the press end to end.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/loader.h"
#include "meal/meal.h"
#include "testing/composition_files.h"
#include "testing/fake_product_list.h"
#include "testing/recording_sinks.h"
#include "testing/temporary_directory.h"

namespace vitogram::robustness {

inline constexpr char kComma = ',';

using test::ProductLine;

inline constexpr std::size_t kWaterColumn = 2;
inline constexpr std::size_t kEnergyColumn = 29;

class CatalogueTest : public ::testing::Test {
 protected:
  // Groups not given get an empty file.
  void WriteFiles(const std::map<std::size_t, std::string>& contents) {
    test::WriteCompositionFiles(directory_, contents);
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
      lists_[group] = test::FakeProductList(catalogue_.Names[group]);
    }
    return error;
  }

  // Presses "Посчитать" for a man of 25 and 70 kg in the second activity
  // group (3000 kcal a day); gives the failure's message, "" when none. The
  // report box starts with one line of an earlier report.
  std::string Press() {
    const MealCalculator calculator(catalogue_, test::Pointers(lists_));
    report_.lines = {{"previous report"}};
    try {
      EXPECT_TRUE(calculator.Press({"25", "70", "Мужской", 0, 1}, kComma, report_));
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }

  // The texts of the report box's lines.
  std::vector<std::string> Report() const { return report_.Texts(); }

  const test::TemporaryDirectory scratch_{"robustness"};
  const std::filesystem::path directory_ = scratch_.path();
  Catalogue catalogue_;
  test::FakeProductLists lists_;
  test::RecordingReportSink report_;
};

}  // namespace vitogram::robustness
