/*
 * Decides where file dialogs open and records where the user ended up. AskFileToSave and
 * AskFileToOpen start in StartFolder and finish in Chosen, which hands an accepted file to
 * RememberFolder; printing goes through OfferPdfFile and RememberPrintedFile to the same two
 * functions. A folder is held in the run's static strings, which take precedence, and in the
 * settings behind keptIn, which must outlive the LastFoldersInSettings that points to them.
 */
#include "app/kit/userfolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include "app/kit/usersettings.h"

namespace vitogram {
namespace {

// The settings the last folders are kept in, while LastFoldersInSettings
// lives.
UserSettings* keptIn = nullptr;

const char* KeyOf(FileKind kind) {
  return kind == FileKind::kPicture ? kLastPicturesFolderKey : kLastDocumentsFolderKey;
}

// The folders last used in this run.
QString& RunFolder(FileKind kind) {
  // Returned by reference, so that callers can assign; empty means no folder taken yet in this
  // run.
  static QString picture;
  static QString document;
  return kind == FileKind::kPicture ? picture : document;
}

QString LastFolder(FileKind kind) {
  if (!RunFolder(kind).isEmpty() || !keptIn) return RunFolder(kind);
  const auto kept = keptIn->Values().find(KeyOf(kind));
  return kept == keptIn->Values().end() ? QString() : QString::fromStdString(kept->second);
}

QString UsersFolder(FileKind kind) {
  const QString folder = QStandardPaths::writableLocation(kind == FileKind::kPicture
                                                              ? QStandardPaths::PicturesLocation
                                                              : QStandardPaths::DocumentsLocation);
  // The platform may name a folder that was never created, hence the check on disk.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

std::optional<QString> Chosen(QFileDialog& dialog, FileKind kind) {
  // Cancelling returns before RememberFolder, so the last folder stays as it was.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString file = dialog.selectedFiles().front();
  RememberFolder(kind, file);
  return file;
}

}  // namespace

QString StartFolder(FileKind kind) {
  const QString last = LastFolder(kind);
  return !last.isEmpty() && QFileInfo(last).isDir() ? last : UsersFolder(kind);
}

void RememberFolder(FileKind kind, const QString& file) {
  const QString folder = QFileInfo(file).absolutePath();
  // Set ahead of the early returns below, so the run has the folder even when the settings are not
  // written.
  RunFolder(kind) = folder;
  if (!keptIn || !keptIn->Problem().empty()) return;
  // Save replaces the whole set of values, so it gets a copy with this one key changed.
  SettingsValues values = keptIn->Values();
  std::string& kept = values[KeyOf(kind)];
  if (kept == folder.toStdString()) return;
  kept = folder.toStdString();
  try {
    keptIn->Save(values);
  } catch (const SettingsError&) {
    // Kept for the run: see LastFoldersInSettings.
  }
}

LastFoldersInSettings::LastFoldersInSettings(UserSettings& settings) {
  keptIn = &settings;
  // LastFolder looks in the settings only while these are empty; a folder left from before would
  // hide the kept one.
  RunFolder(FileKind::kPicture).clear();
  RunFolder(FileKind::kDocument).clear();
}

LastFoldersInSettings::~LastFoldersInSettings() {
  keptIn = nullptr;
}

std::optional<QString> AskFileToSave(QWidget* parent, FileKind kind, const QString& title,
                                     const QString& filter, const QString& suggestedName) {
  QFileDialog dialog(parent, title, StartFolder(kind));
  // A save dialog asks before it replaces a file that is there.
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(filter);
  // A suggested "a.png" gives "png", which the dialog adds to a name typed without a suffix.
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
  // The name is empty when the output goes to a real printer.
  if (!printer.outputFileName().isEmpty()) {
    RememberFolder(FileKind::kDocument, printer.outputFileName());
  }
}

}  // namespace vitogram
