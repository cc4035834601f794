#include "app/reportsinks.h"

#include <QPlainTextEdit>
#include <QTextCursor>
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

// Appends one paragraph at the end of `document`: the first line fills the
// empty paragraph that a cleared document holds, each later one starts a new
// paragraph, so an empty line is a paragraph of its own.
void AppendParagraph(QTextDocument* document, bool& empty, const QString& text,
                     const QTextCharFormat& format) {
  QTextCursor cursor(document);
  cursor.movePosition(QTextCursor::End);
  if (empty) {
    cursor.setBlockCharFormat(format);
  } else {
    cursor.insertBlock(QTextBlockFormat(), format);
  }
  cursor.insertText(text, format);
  empty = false;
}

}  // namespace

RichEditSink::RichEditSink(QTextEdit* edit) : edit_(edit), empty_(edit->document()->isEmpty()) {}

void RichEditSink::Clear() {
  edit_->clear();
  empty_ = true;
}

void RichEditSink::Append(const ReportLine& line) {
  QTextCharFormat format;
  format.setFontPointSize(line.pointSize);
  format.setForeground(FromBgr(line.colour));
  format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
  AppendParagraph(edit_->document(), empty_, FromUtf8(line.text), format);
}

MemoSink::MemoSink(QPlainTextEdit* memo) : memo_(memo), empty_(memo->document()->isEmpty()) {}

void MemoSink::Clear() {
  memo_->clear();
  empty_ = true;
}

void MemoSink::Append(std::string_view line) {
  AppendParagraph(memo_->document(), empty_, FromUtf8(line), QTextCharFormat());
}

}  // namespace vitogram
