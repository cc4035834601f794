#include "app/report/printing.h"

#include <algorithm>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QContextMenuEvent>
#include <QFont>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>

#include "app/kit/keyboardmenu.h"
#include "app/kit/userfolders.h"

namespace vitogram {
namespace {

// The windows were drawn at 96 dpi.
constexpr double kDesignDpi = 96;
// The page margins of a printout.
constexpr double kPrintMarginCm = 2;

// The screen's resolution, in which a document's lengths (such as its
// margins) are given and which its layout scales to the printer's.
QPointF ScreenDpi() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    return {double(qRound(screen->logicalDotsPerInchX())),
            double(qRound(screen->logicalDotsPerInchY()))};
  }
  return {kDesignDpi, kDesignDpi};
}

// Lays `document` out in pages of `printer`, as QTextDocument::print lays
// out a document without pages: 2 cm margins, the page number below the
// text at the right.
void LayOutPages(QTextDocument* document, QPrinter* printer) {
  document->documentLayout()->setPaintDevice(printer);
  const QPointF dpi = ScreenDpi();
  const int across = int(kPrintMarginCm / 2.54 * dpi.x());
  const int down = int(kPrintMarginCm / 2.54 * dpi.y());
  QTextFrameFormat frame = document->rootFrame()->frameFormat();
  frame.setLeftMargin(across);
  frame.setRightMargin(across);
  frame.setTopMargin(down);
  frame.setBottomMargin(down);
  document->rootFrame()->setFrameFormat(frame);
  document->setPageSize(QSizeF(printer->width(), printer->height()));
}

// Starts each run of non-empty lines that a page break would cut (a
// nutrient's total and its norm, the BMI report's data) on a new page, when
// the run takes less than half a page.
void KeepRunsOnOnePage(QTextDocument* document) {
  const QAbstractTextDocumentLayout* layout = document->documentLayout();
  const double pageHeight = document->pageSize().height();
  const auto page = [pageHeight](double y) { return int(y / pageHeight); };
  QTextBlock block = document->begin();
  while (block.isValid()) {
    if (block.text().isEmpty()) {
      block = block.next();
      continue;
    }
    QTextBlock last = block;
    while (last.next().isValid() && !last.next().text().isEmpty()) last = last.next();
    // Where the lines stand, with the breaks set above: a line that would
    // cross the foot of a page is moved to the next one within its block,
    // which the block's rectangle does not show.
    (void)layout->documentSize();
    const QTextLine first = block.layout()->lineAt(0);
    const QTextLine end = last.layout()->lineAt(last.layout()->lineCount() - 1);
    const double top = block.layout()->position().y() + first.y();
    const double bottom = last.layout()->position().y() + end.y() + end.height();
    if (last != block && page(top) != page(bottom - 1) && bottom - top < pageHeight / 2) {
      QTextCursor cursor(block);
      QTextBlockFormat format = cursor.blockFormat();
      format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      cursor.setBlockFormat(format);
    }
    block = last.next();
  }
}

// Prints the pages of `document`, laid out by LayOutPages, within the
// printer's page range, each with its number as QTextDocument::print
// writes it.
void PrintPages(QTextDocument* document, QPrinter* printer) {
  QPainter painter(printer);
  if (!painter.isActive()) return;
  const QSizeF page = document->pageSize();
  const QTextFrameFormat frame = document->rootFrame()->frameFormat();
  const double scale = printer->logicalDpiY() / ScreenDpi().y();
  const QPointF numberAt(page.width() - frame.rightMargin() * scale,
                         page.height() - frame.bottomMargin() * scale +
                             QFontMetricsF(document->defaultFont(), printer).ascent() +
                             5 * printer->logicalDpiY() / 72.0);
  int first = 1;
  int last = document->pageCount();
  if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
    first = std::max(first, printer->fromPage());
    last = std::min(last, printer->toPage());
  }
  const int copies = printer->supportsMultipleCopies() ? 1 : printer->copyCount();
  bool started = false;
  for (int copy = 0; copy < copies; ++copy) {
    for (int number = first; number <= last; ++number) {
      if (started && !printer->newPage()) return;
      started = true;
      const QRectF shown(0, (number - 1) * page.height(), page.width(), page.height());
      painter.save();
      painter.translate(0, -shown.top());
      painter.setClipRect(shown);
      QAbstractTextDocumentLayout::PaintContext context;
      context.clip = shown;
      document->documentLayout()->draw(&painter, context);
      painter.restore();
      painter.setFont(document->defaultFont());
      const QString text = QString::number(number);
      painter.drawText(
          QPointF(numberAt.x() - painter.fontMetrics().horizontalAdvance(text), numberAt.y()),
          text);
    }
  }
}

// Opens the box's menu at `at` in its viewport, or at the nearest point
// inside the viewport.
template <class Box>
void PopUpReportMenu(Box* box, const QList<QAction*>* more, QPoint at) {
  QMenu* menu = ReportContextMenu(box);
  if (more) menu->addActions(*more);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const QRect inside = box->viewport()->rect();
  menu->popup(
      box->viewport()->mapToGlobal(QPoint(std::clamp(at.x(), inside.left(), inside.right()),
                                          std::clamp(at.y(), inside.top(), inside.bottom()))));
}

// Takes the keyboard's requests for the box's menu (the Menu key,
// Shift+F10) before the box, which would first scroll its caret into view:
// the menu opens at the caret when the caret is in sight, else at the
// nearest point inside the box, and the view stays where the user left it.
template <class Box>
class KeyboardMenuRequests : public QObject {
 public:
  KeyboardMenuRequests(Box* box, const QList<QAction*>* more)
      : QObject(box), box_(box), more_(more) {
    box->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_ || event->type() != QEvent::ContextMenu ||
        static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard) {
      return false;
    }
    PopUpReportMenu(box_, more_, box_->cursorRect().center());
    return true;
  }

 private:
  Box* box_;
  const QList<QAction*>* more_;
};

template <class Box>
void ShowPrintDialog(Box* box) {
  QPrinter printer(QPrinter::HighResolution);
  NamePrintout(&printer, box->accessibleName(), QDate::currentDate());
  QPrintDialog dialog(&printer, box->window());
  dialog.setOption(QAbstractPrintDialog::PrintSelection, box->textCursor().hasSelection());
  OfferPdfFile(dialog, printer.docName());
  if (dialog.exec() != QDialog::Accepted) return;
  RememberPrintedFile(printer);
  PrintReport(box, &printer);
}

}  // namespace

void NamePrintout(QPrinter* printer, const QString& title, QDate today) {
  printer->setDocName(title + u' ' + today.toString(Qt::ISODate));
  printer->setCreator(QStringLiteral("Витограм"));
}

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
  LayOutPages(copy.get(), printer);
  KeepRunsOnOnePage(copy.get());
  PrintPages(copy.get(), printer);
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
  QObject::connect(box, &QWidget::customContextMenuRequested, box,
                   [box, more](const QPoint& at) { PopUpReportMenu(box, more, at); });
  new KeyboardMenuRequests<Box>(box, more);
  OpenContextMenuOnShiftF10(box);
}

template void AddPrintToContextMenu(QTextEdit*, const QList<QAction*>*);
template void AddPrintToContextMenu(QPlainTextEdit*, const QList<QAction*>*);
template QMenu* ReportContextMenu(QTextEdit*);
template QMenu* ReportContextMenu(QPlainTextEdit*);
template void PrintReport(const QTextEdit*, QPrinter*);
template void PrintReport(const QPlainTextEdit*, QPrinter*);

}  // namespace vitogram
