#include "app/kit/userfolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace vitogram {
namespace {

// The folders last used, for this run.
QString& LastFolder(FileKind kind) {
  static QString picture;
  static QString document;
  return kind == FileKind::kPicture ? picture : document;
}

QString UsersFolder(FileKind kind) {
  const QString folder = QStandardPaths::writableLocation(kind == FileKind::kPicture
                                                              ? QStandardPaths::PicturesLocation
                                                              : QStandardPaths::DocumentsLocation);
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

std::optional<QString> Chosen(QFileDialog& dialog, FileKind kind) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString file = dialog.selectedFiles().front();
  RememberFolder(kind, file);
  return file;
}

}  // namespace

QString StartFolder(FileKind kind) {
  const QString& last = LastFolder(kind);
  return !last.isEmpty() && QFileInfo(last).isDir() ? last : UsersFolder(kind);
}

void RememberFolder(FileKind kind, const QString& file) {
  LastFolder(kind) = QFileInfo(file).absolutePath();
}

std::optional<QString> AskFileToSave(QWidget* parent, FileKind kind, const QString& title,
                                     const QString& filter, const QString& suggestedName) {
  QFileDialog dialog(parent, title, StartFolder(kind));
  // A save dialog asks before it replaces a file that is there.
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(QFileInfo(suggestedName).suffix());
  dialog.selectFile(suggestedName);
  return Chosen(dialog, kind);
}

std::optional<QString> AskFileToOpen(QWidget* parent, FileKind kind, const QString& title,
                                     const QString& filter) {
  QFileDialog dialog(parent, title, StartFolder(kind));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(filter);
  return Chosen(dialog, kind);
}

void OfferPdfFile(QPrintDialog& dialog, const QString& name) {
  if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
    field->setText(QDir(StartFolder(FileKind::kDocument)).filePath(name + QStringLiteral(".pdf")));
  }
}

void RememberPrintedFile(const QPrinter& printer) {
  if (!printer.outputFileName().isEmpty()) {
    RememberFolder(FileKind::kDocument, printer.outputFileName());
  }
}

}  // namespace vitogram
