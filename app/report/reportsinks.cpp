#include "app/report/reportsinks.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

#include "app/kit/utf8.h"

namespace vitogram {
namespace {

// The report gives colours as 0x00BBGGRR: red in the lowest byte.
QColor FromBgr(std::uint32_t colour) {
  return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

QTextCharFormat FormatOf(const ReportLine& line) {
  QTextCharFormat format;
  format.setFontPointSize(line.pointSize);
  format.setForeground(FromBgr(line.colour));
  format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
  return format;
}

// Clearing empties the box's document at once, whatever edit is open; the
// lines that follow are a new edit.
template <class Box>
void ClearForOneEdit(Box* box, ReportEdit& edit) {
  edit.Close();
  box->clear();
  edit.Reset();
  edit.Open();
}

}  // namespace

ReportEdit::ReportEdit(QTextDocument* document)
    : document_(document), empty_(document->isEmpty()) {}

void ReportEdit::Open() {
  if (open_) return;
  // Turning the history off also empties it: the lines a press replaces
  // can no more be brought back than the press undone.
  undoEnabled_ = document_->isUndoRedoEnabled();
  document_->setUndoRedoEnabled(false);
  cursor_ = QTextCursor(document_);
  cursor_.movePosition(QTextCursor::End);
  cursor_.beginEditBlock();
  open_ = true;
  opened_ = true;
}

void ReportEdit::Close() {
  if (!open_) return;
  open_ = false;
  cursor_.endEditBlock();  // the one layout of everything appended
  document_->setUndoRedoEnabled(undoEnabled_);
}

void ReportEdit::Append(const QString& text, const QTextCharFormat& format) {
  Open();
  if (empty_) {
    cursor_.setBlockCharFormat(format);
  } else {
    cursor_.insertBlock(QTextBlockFormat(), format);
  }
  cursor_.insertText(text, format);
  empty_ = false;
}

RichEditSink::RichEditSink(QTextEdit* edit) : box_(edit), edit_(edit->document()) {}

RichEditSink::~RichEditSink() {
  edit_.Close();
  if (edit_.Opened()) box_->moveCursor(QTextCursor::Start);
}

void RichEditSink::Clear() {
  ClearForOneEdit(box_, edit_);
}

void RichEditSink::Append(const ReportLine& line) {
  edit_.Append(FromUtf8(line.text), FormatOf(line));
}

MemoSink::MemoSink(QPlainTextEdit* memo) : memo_(memo), edit_(memo->document()) {}

MemoSink::~MemoSink() {
  edit_.Close();
  if (edit_.Opened()) memo_->moveCursor(QTextCursor::Start);
}

void MemoSink::Clear() {
  ClearForOneEdit(memo_, edit_);
}

void MemoSink::Append(std::string_view line) {
  edit_.Append(FromUtf8(line), QTextCharFormat());
}

}  // namespace vitogram
