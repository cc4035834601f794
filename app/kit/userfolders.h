#pragma once

// Where the program's file dialogs start: in the folder last used for that
// kind of file, else in the user's own folder for it, never in the working
// directory (the catalogue's folder, which the user may not write). Pictures
// (the chart's PNG and SVG) start in the pictures folder, documents (a PDF,
// the diary's CSV and its backups) in the documents folder; each falls back
// on the home folder where that one does not exist. The last folders are
// kept in the user's settings (LastFoldersInSettings), so that they outlive
// the run.

#include <optional>

#include <QString>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace vitogram {

class UserSettings;

enum class FileKind { kPicture, kDocument };

// The settings keys of the last folders.
inline constexpr char kLastPicturesFolderKey[] = "folders.pictures";
inline constexpr char kLastDocumentsFolderKey[] = "folders.documents";

// While it lives, the last folders are read from `settings`, the program's
// one settings, and each folder newly taken is written there at once: the
// user chose it in a dialog. Settings that could not be read at start-up are
// not written for this (a damaged or foreign file is replaced only when the
// user saves settings of their own), and a write that fails keeps the folder
// for the run alone: neither is worth a message where the user only saves a
// file. Without one, the folders are kept for the run.
class LastFoldersInSettings {
 public:
  explicit LastFoldersInSettings(UserSettings& settings);
  ~LastFoldersInSettings();
  LastFoldersInSettings(const LastFoldersInSettings&) = delete;
  LastFoldersInSettings& operator=(const LastFoldersInSettings&) = delete;
};

// The folder a dialog for `kind` starts in: the last one used for it while
// it is still a folder, else the user's folder for that kind.
QString StartFolder(FileKind kind);
// Takes the folder of `file` as the last one used for `kind`.
void RememberFolder(FileKind kind, const QString& file);

// A save dialog titled `title` for files of `kind` matching `filter`,
// offering `suggestedName` in StartFolder(kind), asking before it replaces
// a file; the file chosen, its folder remembered, or nothing when the user
// cancels.
std::optional<QString> AskFileToSave(QWidget* parent, FileKind kind, const QString& title,
                                     const QString& filter, const QString& suggestedName);
// The same for a file to read.
std::optional<QString> AskFileToOpen(QWidget* parent, FileKind kind, const QString& title,
                                     const QString& filter);

// Offers `name`.pdf in StartFolder(kDocument) in the print dialog's field
// for printing into a file, where the dialog has one (the toolkit's own on
// this platform). Setting it on the printer instead would also choose
// printing into a file over the user's printer.
void OfferPdfFile(QPrintDialog& dialog, const QString& name);
// After a print dialog was accepted: when it prints into a file, takes that
// file's folder as the last one used for documents.
void RememberPrintedFile(const QPrinter& printer);

}  // namespace vitogram
