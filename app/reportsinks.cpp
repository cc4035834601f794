#include "app/reportsinks.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace vitogram {
namespace {

// The report gives colours as 0x00BBGGRR: red in the lowest byte.
QColor FromBgr(std::uint32_t colour) {
  return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

ReportEdit::ReportEdit(QTextDocument* document)
    : document_(document), empty_(document->isEmpty()) {}

void ReportEdit::Open() {
  if (open_) return;
  cursor_ = QTextCursor(document_);
  cursor_.movePosition(QTextCursor::End);
  cursor_.beginEditBlock();
  open_ = true;
}

void ReportEdit::Close() {
  if (!open_) return;
  open_ = false;
  cursor_.endEditBlock();  // the one layout of everything appended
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

void RichEditSink::Clear() {
  // Clearing empties the document at once, whatever edit is open; the lines
  // that follow are a new edit.
  edit_.Close();
  box_->clear();
  edit_.Reset();
  edit_.Open();
}

void RichEditSink::Append(const ReportLine& line) {
  QTextCharFormat format;
  format.setFontPointSize(line.pointSize);
  format.setForeground(FromBgr(line.colour));
  format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
  edit_.Append(FromUtf8(line.text), format);
}

MemoSink::MemoSink(QPlainTextEdit* memo) : memo_(memo), edit_(memo->document()) {}

void MemoSink::Clear() {
  edit_.Close();
  memo_->clear();
  edit_.Reset();
  edit_.Open();
}

void MemoSink::Append(std::string_view line) {
  edit_.Append(FromUtf8(line), QTextCharFormat());
}

}  // namespace vitogram
