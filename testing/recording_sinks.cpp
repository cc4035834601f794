/*
 * Keeps appended lines in order and counts clears, so a test can tell a report replaced from one
 * added to.
 */
#include "testing/recording_sinks.h"

namespace vitogram::test {

void RecordingReportSink::Clear() {
  lines.clear();
  ++clears;
}

void RecordingReportSink::Append(const ReportLine& line) {
  lines.push_back(line);
}

std::vector<std::string> RecordingReportSink::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(lines.size());
  for (const ReportLine& line : lines) texts.push_back(line.text);
  return texts;
}

void RecordingLineSink::Clear() {
  lines.clear();
  ++clears;
}

void RecordingLineSink::Append(std::string_view line) {
  // Copied, as the view's characters may not outlive the call.
  lines.emplace_back(line);
}

}  // namespace vitogram::test
