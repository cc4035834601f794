#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bmi/bmi.h"
#include "meal/report.h"

namespace vitogram::test {

// Keeps what the calorie report box would show, and how often it was
// cleared. A test may put an earlier report's lines in first.
class RecordingReportSink final : public ReportSink {
 public:
  void Clear() override;
  void Append(const ReportLine& line) override;

  // The lines' texts alone.
  std::vector<std::string> Texts() const;

  std::vector<ReportLine> lines;
  int clears = 0;
};

// The same for the BMI report box.
class RecordingLineSink final : public LineSink {
 public:
  void Clear() override;
  void Append(std::string_view line) override;

  std::vector<std::string> lines;
  int clears = 0;
};

}  // namespace vitogram::test
