#include "app/reportsinks.h"

#include <set>
#include <string>
#include <vector>

#include <QImage>
#include <QPlainTextEdit>
#include <QTextDocument>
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

// Every character of the catalogue's names once, in order of first use.
std::string CharactersOfNames(const Catalogue& catalogue) {
  std::set<std::string_view> seen;  // UTF-8 sequences
  std::string characters;
  for (const std::vector<std::string>& names : catalogue.Names) {
    for (const std::string& name : names) {
      for (std::size_t at = 0; at < name.size();) {
        std::size_t end = at + 1;
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
        const std::string_view character(name.data() + at, end - at);
        if (seen.insert(character).second) characters += character;
        at = end;
      }
    }
  }
  return characters;
}

QTextCharFormat FormatOf(const ReportLine& line) {
  QTextCharFormat format;
  format.setFontPointSize(line.pointSize);
  format.setForeground(FromBgr(line.colour));
  format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
  return format;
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
  edit_.Append(FromUtf8(line.text), FormatOf(line));
}

void RehearseReport(const QTextEdit* box, char separator, const Catalogue& catalogue) {
  // A box of the same kind, size and settings, never shown: the real one
  // stays as it is, also for a screen reader watching it.
  QTextEdit stand_in;
  stand_in.setAttribute(Qt::WA_DontShowOnScreen);
  stand_in.setFont(box->font());
  stand_in.setPalette(box->palette());
  stand_in.setReadOnly(true);
  stand_in.setUndoRedoEnabled(false);
  stand_in.setLineWrapMode(box->lineWrapMode());
  stand_in.setVerticalScrollBarPolicy(box->verticalScrollBarPolicy());
  stand_in.setHorizontalScrollBarPolicy(box->horizontalScrollBarPolicy());
  stand_in.resize(box->size());
  // Between them the two numbers hold every digit.
  ProductBaseRec totals;
  ProductBaseRec norms;
  totals.Name = CharactersOfNames(catalogue);
  for (const NutrientColumn& column : kNutrientColumns) {
    totals.*column.field = 1234.5678f;
    norms.*column.field = 9876.0543f;
  }
  {
    RichEditSink sink(&stand_in);
    WriteNutritionReport(totals, norms, separator, sink);
  }
  QImage canvas(box->size(), QImage::Format_ARGB32_Premultiplied);
  stand_in.render(&canvas);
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
