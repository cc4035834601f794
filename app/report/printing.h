#pragma once

// Printing the two report boxes. Each box's context menu holds its standard
// entries and then «Печать…», which opens the platform's print dialog and
// prints the box's content with its character formats (the report's bold,
// coloured title). The program itself writes no file: printing into one is
// a choice the print dialog offers the user, who is offered a file named
// after the report and the day in the folder last used for documents, or
// the documents folder (userfolders.h).
//
// The printout is named as screen readers name the box (its accessible
// name): that is the PDF's title, with the day.

#include <QDate>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QTextEdit;

namespace vitogram {

// Each for a QTextEdit or a QPlainTextEdit.

// Makes the box's context menu the one ReportContextMenu builds, followed by
// `more`, if given: the actions of the box's owner, read each time the menu
// opens from a list that lives as long as the box. The Menu key and
// Shift+F10 open it at the caret when the caret is in sight, else at the
// nearest point inside the box.
template <class Box>
void AddPrintToContextMenu(Box* box, const QList<QAction*>* more = nullptr);

// The box's standard context menu (in Qt's texts), a separator and «Печать…»,
// which is disabled while the box is empty. The caller owns the menu.
template <class Box>
QMenu* ReportContextMenu(Box* box);

// Names a printout of `title` made on `today`: the document's name (the
// PDF's title) is the title and the date as 2026-12-16, its creator
// «Витограм».
void NamePrintout(QPrinter* printer, const QString& title, QDate today);

// Prints the box's document on `printer` as «Печать…» does once the print
// dialog is accepted: only the selection when the dialog asked for it. A
// report line and the line right after it (a nutrient's total and its norm)
// are never split by a page break.
template <class Box>
void PrintReport(const Box* box, QPrinter* printer);

}  // namespace vitogram
