#pragma once

// Printing the two report boxes. Each box's context menu holds its standard
// entries and then «Печать…», which opens the platform's print dialog and
// prints the box's content with its character formats (the report's bold,
// coloured title). The program itself writes no file: printing into one is
// a choice the print dialog offers the user.

#include <QList>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QTextEdit;

namespace vitogram {

// Each for a QTextEdit or a QPlainTextEdit.

// Makes the box's context menu the one ReportContextMenu builds, followed by
// `more`, if given: the actions of the box's owner, read each time the menu
// opens from a list that lives as long as the box.
template <class Box>
void AddPrintToContextMenu(Box* box, const QList<QAction*>* more = nullptr);

// The box's standard context menu (in Qt's texts), a separator and «Печать…»,
// which is disabled while the box is empty. The caller owns the menu.
template <class Box>
QMenu* ReportContextMenu(Box* box);

// Prints the box's document on `printer` as «Печать…» does once the print
// dialog is accepted: only the selection when the dialog asked for it.
template <class Box>
void PrintReport(const Box* box, QPrinter* printer);

}  // namespace vitogram
