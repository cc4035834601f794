#pragma once

// The two report boxes as the cores write them: line by line, each line shown
// as soon as it is appended, so a failure part-way leaves the lines written
// before it. Text is inserted as plain text, never read as markup.

#include <string_view>

#include "bmi/bmi.h"
#include "meal/meal.h"

class QPlainTextEdit;
class QTextEdit;

namespace vitogram {

// The calorie tab's report box (`CaloriOtchet`): each line with its size, colour and weight.
class RichEditSink : public ReportSink {
 public:
  explicit RichEditSink(QTextEdit* edit);
  void Clear() override;
  void Append(const ReportLine& line) override;

 private:
  QTextEdit* edit_;
  bool empty_;  // no line yet: the next one goes into the first paragraph
};

// The BMI tab's memo (`IMTOtchetMemo`): plain lines in the memo's own font.
class MemoSink : public LineSink {
 public:
  explicit MemoSink(QPlainTextEdit* memo);
  void Clear() override;
  void Append(std::string_view line) override;

 private:
  QPlainTextEdit* memo_;
  bool empty_;
};

}  // namespace vitogram
