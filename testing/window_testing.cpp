/*
 * Drives the program's real widgets with synthetic key events, button clicks and timers. The
 * environment has to be set before the QApplication is made, since Qt picks its platform there;
 * only then are windows started and controls found by object name. Modal windows block the code
 * that opens them, so their answers come from timers that keep firing in the nested event loop. A
 * missing button, an unexpected window or a refused file ends the process through qFatal instead
 * of leaving such a loop waiting.
 */
#include "testing/window_testing.h"

#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "app/calorie/productlist.h"
#include "app/help/helpwindow.h"

namespace vitogram {

ModalBoxAnswerer::ModalBoxAnswerer() {
  connect(&timer_, &QTimer::timeout, this, &ModalBoxAnswerer::Answer);
  // Polls every 10 ms: exec() of a modal box runs an event loop of its own, in which this timer
  // still fires.
  timer_.start(10);
}

void ModalBoxAnswerer::Answer() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return;
  // The values follow the field order of Box; the empty text, icon, format and buttons stay as
  // they are for a modal that is no QMessageBox.
  Box seen{modal->windowTitle(), {}, QMessageBox::NoIcon, Qt::AutoText, {}, false, false,
           modal->width()};
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == QLatin1String("Form1") && window->isVisible()) {
      seen.mainWindowVisible = true;
    }
    if (qobject_cast<HelpWindow*>(window)) seen.helpWindowCreated = true;
  }
  auto* box = qobject_cast<QMessageBox*>(modal);
  if (!box) {
    boxes_.append(seen);
    modal->close();
    return;
  }
  seen.text = box->text();
  seen.icon = box->icon();
  seen.textFormat = box->textFormat();
  for (QAbstractButton* button : box->buttons()) seen.buttons.append(box->standardButton(button));
  boxes_.append(seen);
  if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
    ok->click();
  } else {
    // Without an OK button the box is dismissed, so that the code waiting in its loop gets control
    // back.
    box->reject();
  }
}

ModalScript::ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
  connect(&timer_, &QTimer::timeout, this, &ModalScript::Answer);
  timer_.start(10);
}

void ModalScript::Answer() {
  QWidget* modal = QApplication::activeModalWidget();
  // The window last answered is skipped until another modal takes its place, or each tick would
  // use up a step on it.
  if (!modal || modal == answering_) return;
  // The next step is tried before answered_. With steps QFileDialog, QMessageBox, QFileDialog the
  // dialog gets steps 0 and 2 and the box over it step 1; with the first two alone, the dialog
  // seen again is found in answered_ and left.
  if (next_ == steps_.size() || !modal->inherits(steps_[next_].kind)) {
    if (answered_.contains(modal)) return;
    qFatal("an unexpected modal window: %s: %s", qPrintable(modal->windowTitle()),
           qPrintable(BoxText(modal)));
  }
  answering_ = modal;
  answered_.append(modal);
  // Run once this timer's turn is over: a timer does not fire again while
  // its handler runs, and a step may open a box of its own to be answered.
  QMetaObject::invokeMethod(
      this,
      [this, step = next_++, window = QPointer<QWidget>(modal)] {
        // The index was taken when the call was queued, so a box opened by this step is matched
        // with the following one. The guarded pointer is null if the window was destroyed
        // meanwhile, and then nothing runs.
        if (window) steps_[step].answer(window);
      },
      Qt::QueuedConnection);
}

void ClickButton(QWidget* window, const QString& text) {
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    // text() returns a copy, so removing the marks leaves the button as it is: "&Save" matches
    // "Save". Hidden buttons are passed over.
    if (button->text().remove(u'&') == text && button->isVisible()) {
      button->click();
      return;
    }
  }
  qFatal("no button %s in %s", qPrintable(text), qPrintable(window->windowTitle()));
}

void AnswerBox(QWidget* box, QMessageBox::StandardButton button) {
  auto* message = qobject_cast<QMessageBox*>(box);
  QAbstractButton* answer = message ? message->button(button) : nullptr;
  if (!answer) qFatal("no such button in %s", qPrintable(box->windowTitle()));
  answer->click();
}

QString BoxText(QWidget* window) {
  const auto* box = qobject_cast<QMessageBox*>(window);
  return box ? box->text() : QString();
}

void ChooseFile(QWidget* dialog, const QString& path) {
  auto* files = qobject_cast<QFileDialog*>(dialog);
  if (!files) qFatal("%s is no file dialog", qPrintable(dialog->windowTitle()));
  // The dialog leaves the name it suggested while its name field has the
  // focus.
  if (QWidget* focused = files->focusWidget()) focused->clearFocus();
  const QFileInfo chosen(path);
  files->selectFile(chosen.absoluteFilePath());
  // selectFile() reports no failure, so the selection is read back; it holds absolute paths, hence
  // the absolute form on both sides.
  if (files->selectedFiles() != QStringList(chosen.absoluteFilePath())) {
    qFatal("the file dialog chose %s", qPrintable(files->selectedFiles().join(u' ')));
  }
  // accept() is protected in QFileDialog but public in QDialog; being virtual, it still runs the
  // file dialog's own version.
  static_cast<QDialog*>(files)->accept();  // as its «Save» or «Open» button does
}

void ProgramUnderTest::StartUpShown() {
  windows_ = StartUp(catalogue_);
  if (!QTest::qWaitForWindowExposed(windows_.mainWindow.get())) {
    qFatal("the main window did not show");
  }
}

// Names the folders without making them. The process id keeps programs running side by side apart:
// process 1234 gets vitogram-ui-settings-1234.
void UseOwnUserFolders() {
  qputenv("XDG_CONFIG_HOME",
          QDir::temp()
              .filePath(
                  QStringLiteral("vitogram-ui-settings-%1").arg(QCoreApplication::applicationPid()))
              .toUtf8());
  // Nor the user's diary, whose own foods start-up reads: a folder of this
  // process that holds none, until a test points elsewhere.
  qputenv(
      "XDG_DATA_HOME",
      QDir::temp()
          .filePath(QStringLiteral("vitogram-ui-data-%1").arg(QCoreApplication::applicationPid()))
          .toUtf8());
}

void PrepareWindowTestEnvironment(const char* largeScreen) {
  qputenv("LC_ALL", "ru_RU.UTF-8");
  UseOwnUserFolders();
  // Only the bare name matches, so a value that already carries a configfile, or another platform,
  // is left as given.
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + largeScreen);
  }
}

DesktopFolders::DesktopFolders() : configHome_(qgetenv("XDG_CONFIG_HOME")) {
  const QString config = Folder("config");
  QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
  if (!dirs.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(dirs.fileName()));
  dirs.write("XDG_PICTURES_DIR=\"" + Pictures().toUtf8() + "\"\nXDG_DOCUMENTS_DIR=\"" +
             Documents().toUtf8() + "\"\n");
  // Closed before the variable points here, so that the buffered text is in the file when the
  // folders are looked up.
  dirs.close();
  qputenv("XDG_CONFIG_HOME", config.toUtf8());
}

DesktopFolders::~DesktopFolders() {
  // A null array means the variable was unset, which setting it to an empty value would not
  // restore.
  if (configHome_.isNull()) {
    qunsetenv("XDG_CONFIG_HOME");
  } else {
    qputenv("XDG_CONFIG_HOME", configHome_);
  }
}

QString DesktopFolders::Folder(const char* name) const {
  const QString folder = home_.filePath(QString::fromUtf8(name));
  if (!QDir().mkpath(folder)) qFatal("cannot make %s", qPrintable(folder));
  return folder;
}

void ProgramUnderTest::FillPersonalData() const {
  QTest::keyClicks(Control<QLineEdit>("age"), QStringLiteral("25"));
  QTest::keyClicks(Control<QLineEdit>("vashves"), QStringLiteral("70"));
  Control<QComboBox>("pol")->setCurrentIndex(0);
  Control<QComboBox>("active")->setCurrentIndex(1);
}

// An empty document still has one block, so it gives one empty line, not an empty list.
QStringList Lines(const QTextDocument* document) {
  QStringList lines;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    lines.append(block.text());
  }
  return lines;
}

// The timer also fires in nested loops, so a test stuck in a modal box is ended too; destroying
// the watchdog earlier stops it.
Watchdog::Watchdog(int seconds) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [] {
    qFatal(
        "A window test has not finished in time; it is waiting for something that never "
        "comes.");
  });
  timer_.start(seconds * 1000);
}

QPalette DarkDesktopPalette() {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(53, 53, 53));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Base, QColor(42, 42, 42));
  dark.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::Button, QColor(53, 53, 53));
  dark.setColor(QPalette::ButtonText, Qt::white);
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  dark.setColor(QPalette::HighlightedText, Qt::black);
  dark.setColor(QPalette::ToolTipBase, QColor(53, 53, 53));
  dark.setColor(QPalette::ToolTipText, Qt::white);
  dark.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
  // setColor() without a group sets all groups, so the disabled greys must come after the general
  // colours or be overwritten.
  dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
  dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
  dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
  return dark;
}

void TypeText(QWidget* widget, const QString& text) {
  // QTest::keyClicks takes Latin-1 only; a letter's key code is its upper
  // case code point.
  for (QChar character : text) {
    // The key code loses the case and the text keeps it: ж (U+0436) goes with key U+0416 and text
    // ж.
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(character.toUpper().unicode()),
                        QString(character), Qt::NoModifier);
  }
}

QMenu* PressMenuKey(QWidget* focused) {
  const QPoint at = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at));
  // Sent, not posted: the handler has run on return, so a menu it popped up is already the active
  // popup.
  QApplication::sendEvent(focused, &request);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QStringList MenuTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    // For example, "&Copy" followed by a tab and "Ctrl+C" gives "Copy".
    texts.append(action->text().remove(u'&').section(u'\t', 0, 0));
  }
  return texts;
}

void TypeAmount(ProductListEditor* list, int row, const QString& text) {
  // Column 1 holds the amount; the cell must be current first, since the typing goes there.
  list->setCurrentIndex(list->model()->index(row, 1));
  TypeIntoCurrentCell(list, text);
}

void TypeIntoCurrentCell(ProductListEditor* list, const QString& text) {
  // The first key opens the editor and goes into it; the rest go to the
  // editor itself.
  TypeText(list, text.left(1));
  // A closed editor is hidden at once but deleted later.
  QLineEdit* editor = nullptr;
  for (QLineEdit* open : list->viewport()->findChildren<QLineEdit*>()) {
    if (!open->isHidden()) editor = open;
  }
  // Where the first key opened no editor, the rest is not typed and no Return is sent. Otherwise
  // "150" goes as "1" to the list and "50" to the editor.
  if (!editor) return;
  TypeText(editor, text.mid(1));
  QTest::keyClick(editor, Qt::Key_Return);
  // The editor hands its text to the list on the next turn of the loop.
  QCoreApplication::processEvents();
}

}  // namespace vitogram
