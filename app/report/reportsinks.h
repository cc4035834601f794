#pragma once

// The two report boxes as the cores write them, line by line. What a sink
// writes after Clear() (or from its first line) is one edit of the document:
// laid out and shown once, when the sink goes away, instead of once per
// line. A failure part-way still leaves the lines written before it on
// screen: the sink ends the edit as the failure leaves its owner's scope.
// Text is inserted as plain text, never read as markup. The program's writes
// are no steps of the box's undo history: Ctrl+Z right after a press does
// not empty the box, while what the user types into the memo afterwards
// can be undone. When the sink goes, the box's caret stands at the start of
// the report, where a keyboard or a screen reader begins to read it.

#include <string_view>

#include <QTextCursor>

#include "bmi/bmi.h"
#include "meal/meal.h"

class QPlainTextEdit;
class QTextDocument;
class QTextEdit;

namespace vitogram {

// One edit of a report box's document, open from Open() to Close() or the
// end of its life, appending one paragraph at a time at the document's end.
class ReportEdit {
 public:
  explicit ReportEdit(QTextDocument* document);
  ~ReportEdit() { Close(); }
  ReportEdit(const ReportEdit&) = delete;
  ReportEdit& operator=(const ReportEdit&) = delete;

  void Open();
  void Close();
  // Whether the edit was ever opened: the document may have changed.
  bool Opened() const { return opened_; }
  // The document has just been emptied: the next line fills its paragraph.
  void Reset() { empty_ = true; }
  // Opens the edit if needed and appends a paragraph: the first line after
  // Reset() fills the empty paragraph that a cleared document holds, each
  // later one starts a new paragraph, so an empty line is a paragraph of its
  // own.
  void Append(const QString& text, const QTextCharFormat& format);

 private:
  QTextDocument* document_;
  QTextCursor cursor_;
  bool open_ = false;
  bool opened_ = false;
  bool undoEnabled_ = false;  // the document's undo history, off while open
  bool empty_;                // no line yet: the next one goes into the first paragraph
};

// The calorie tab's report box (`CaloriOtchet`): each line with its size, colour and weight.
class RichEditSink : public ReportSink {
 public:
  explicit RichEditSink(QTextEdit* edit);
  ~RichEditSink() override;
  void Clear() override;
  void Append(const ReportLine& line) override;

 private:
  QTextEdit* box_;
  ReportEdit edit_;
};

// The BMI tab's memo (`IMTOtchetMemo`): plain lines in the memo's own font.
class MemoSink : public LineSink {
 public:
  explicit MemoSink(QPlainTextEdit* memo);
  ~MemoSink() override;
  void Clear() override;
  void Append(std::string_view line) override;

 private:
  QPlainTextEdit* memo_;
  ReportEdit edit_;
};

}  // namespace vitogram
