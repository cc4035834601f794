#include "bench/press_window.h"

#include <unistd.h>

#include <QAbstractItemModel>
#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <string>

#include "app/calorie/productlist.h"
#include "app/kit/productgroups.h"
#include "bench/catalogue_fixture.h"
#include "bench/own_folders.h"
#include "catalogue/loader.h"
#include "testing/window_testing.h"

namespace vitogram::bench {

// Notes the report box's paints.
class PressWindow::PaintWatch final : public QObject {
 public:
  explicit PaintWatch(bool& painted) : painted_(painted) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted_ = true;
    return QObject::eventFilter(watched, event);
  }

 private:
  bool& painted_;
};

namespace {

// A paint that has not come after this many turns of the event loop will
// not come.
constexpr int kMaxTurns = 1000;

// Milliseconds from the first paint to the first thing the user does.
constexpr int kUserArrives = 300;

}  // namespace

void SetUpPressEnvironment() {
  qputenv("LC_ALL", "ru_RU.UTF-8");
  UseOwnUserFolders();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

PressWindow::PressWindow()
    : directory_(std::filesystem::temp_directory_path() /
                 ("vitogram-press-window-" + std::to_string(::getpid()))) {
  WriteGeneratedCatalogue(directory_, kProductBaseSize);
  windows_ = StartUp(directory_);
  button_ = Find<QPushButton>(windows_.mainWindow.get(), "Button1");
  report_ = Find<QTextEdit>(windows_.mainWindow.get(), "CaloriOtchet");
  watch_ = new PaintWatch(painted_);
  watch_->setParent(report_);
  report_->viewport()->installEventFilter(watch_);
  // The window's first paint, as at start-up.
  for (int turn = 0; turn < kMaxTurns && !windows_.mainWindow->isVisible(); ++turn)
    QCoreApplication::processEvents();
  WaitForPaint();
  // The user reads the window and types before the first press: a press
  // never comes within a fraction of a second of the first paint, and what
  // the program does while it waits for the user is no part of the press.
  QEventLoop idle;
  QTimer::singleShot(kUserArrives, &idle, &QEventLoop::quit);
  idle.exec();

  Find<QLineEdit>(windows_.mainWindow.get(), "age")->setText(QStringLiteral("25"));
  Find<QLineEdit>(windows_.mainWindow.get(), "vashves")->setText(QStringLiteral("70"));
  Find<QComboBox>(windows_.mainWindow.get(), "pol")->setCurrentIndex(0);
  Find<QComboBox>(windows_.mainWindow.get(), "active")->setCurrentIndex(1);
}

PressWindow::~PressWindow() {
  windows_ = {};
  std::filesystem::remove_all(directory_);
}

void PressWindow::FillRows(bool everyRow) {
  filled_ = 0;
  for (const ProductGroupView& group : kProductGroupViews) {
    QAbstractItemModel* rows =
        Find<ProductListEditor>(windows_.mainWindow.get(), group.listName)->model();
    for (int row = 0; row < rows->rowCount(); ++row) {
      const bool fill = everyRow || filled_ == 0;
      rows->setData(rows->index(row, 1), fill ? QStringLiteral("150") : QString(), Qt::EditRole);
      filled_ += fill;
    }
  }
}

bool PressWindow::WaitForPaint() {
  for (int turn = 0; turn < kMaxTurns && !painted_; ++turn) QCoreApplication::processEvents();
  const bool painted = painted_;
  painted_ = false;
  return painted;
}

bool PressWindow::Press() {
  painted_ = false;
  button_->click();
  return WaitForPaint();
}

bool PressWindow::ShowFloor(const QTextDocumentFragment& report) {
  painted_ = false;
  report_->clear();
  QTextCursor cursor(report_->document());
  cursor.beginEditBlock();
  cursor.insertFragment(report);
  cursor.endEditBlock();
  return WaitForPaint();
}

void PressWindow::Settle() {
  QTextDocument* document = report_->document();
  // Asking for the last paragraph's place lays out everything before it.
  document->documentLayout()->blockBoundingRect(document->lastBlock());
  QCoreApplication::processEvents();
  painted_ = false;
}

QTextDocumentFragment PressWindow::Report() const {
  return QTextDocumentFragment(report_->document());
}

QString PressWindow::ReportText() const {
  return report_->toPlainText();
}

}  // namespace vitogram::bench
