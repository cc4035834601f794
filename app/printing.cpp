#include "app/printing.h"

#include <memory>

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace vitogram {
namespace {

// The windows were drawn at 96 dpi.
constexpr double kDesignDpi = 96;

template <class Box>
void ShowPrintDialog(Box* box) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, box->window());
  dialog.setOption(QAbstractPrintDialog::PrintSelection, box->textCursor().hasSelection());
  if (dialog.exec() == QDialog::Accepted) PrintReport(box, &printer);
}

}  // namespace

template <class Box>
void PrintReport(const Box* box, QPrinter* printer) {
  const QTextDocument* document = box->document();
  const QTextCursor selection = box->textCursor();
  std::unique_ptr<QTextDocument> copy;
  if (printer->printRange() == QPrinter::Selection && selection.hasSelection()) {
    copy = std::make_unique<QTextDocument>();
    QTextCursor(copy.get()).insertFragment(selection.selection());
  } else {
    copy.reset(document->clone());
  }
  // The boxes' fonts are given in pixels, which at a printer's resolution
  // shrink to dots: the text prints at the size in points that those
  // pixels are on the screen the windows were drawn for.
  QFont font = document->defaultFont();
  if (font.pixelSize() > 0) font.setPointSizeF(font.pixelSize() * 72 / kDesignDpi);
  copy->setDefaultFont(font);
  copy->print(printer);
}

template <class Box>
QMenu* ReportContextMenu(Box* box) {
  QMenu* menu = box->createStandardContextMenu();
  menu->addSeparator();
  QAction* print = menu->addAction(QStringLiteral("Печать…"));
  print->setEnabled(!box->document()->isEmpty());
  QObject::connect(print, &QAction::triggered, box, [box] { ShowPrintDialog(box); });
  return menu;
}

template <class Box>
void AddPrintToContextMenu(Box* box, const QList<QAction*>* more) {
  // A scroll area reports the position in its viewport.
  box->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(box, &QWidget::customContextMenuRequested, box, [box, more](const QPoint& at) {
    QMenu* menu = ReportContextMenu(box);
    if (more) menu->addActions(*more);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(box->viewport()->mapToGlobal(at));
  });
}

template void AddPrintToContextMenu(QTextEdit*, const QList<QAction*>*);
template void AddPrintToContextMenu(QPlainTextEdit*, const QList<QAction*>*);
template QMenu* ReportContextMenu(QTextEdit*);
template QMenu* ReportContextMenu(QPlainTextEdit*);
template void PrintReport(const QTextEdit*, QPrinter*);
template void PrintReport(const QPlainTextEdit*, QPrinter*);

}  // namespace vitogram
