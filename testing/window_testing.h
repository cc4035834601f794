#pragma once

// What the window tests share: the program started on a catalogue with its
// controls found by name, answering modal boxes, failing instead of hanging,
// and typing into a product list as the user does.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include "app/shell/startup.h"

class QMenu;
class QTextDocument;

namespace vitogram {

class ProductListEditor;

// Answers every modal box that opens while it lives, as the user would with
// OK, after noting what the box showed and what else was on screen.
class ModalBoxAnswerer : public QObject {
  Q_OBJECT

 public:
  struct Box {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    Qt::TextFormat textFormat;
    QList<QMessageBox::StandardButton> buttons;
    bool mainWindowVisible;  // was the main window on screen when the box showed?
    bool helpWindowCreated;  // did the Help window exist yet?
    int width;               // the box's width as shown
  };

  ModalBoxAnswerer();
  const QList<Box>& boxes() const { return boxes_; }

 private:
  void Answer();

  QTimer timer_;
  QList<Box> boxes_;
};

// Answers the modal windows that open while it lives, in the order they
// open, each with the next of its steps, as the user would. A step names the
// class of the window it answers (as QObject::inherits takes it), so that a
// window already answered, seen again for a moment while it closes after a
// box over it, is not taken for the next one; a step may leave its window
// open for a box over it, and the window is met again by a later step. A
// modal window that is neither the next step's nor one answered before ends
// the test program with its title and text instead of waiting for an answer
// never given.
class ModalScript : public QObject {
  Q_OBJECT

 public:
  struct Step {
    const char* kind;
    std::function<void(QWidget* modal)> answer;
  };
  explicit ModalScript(std::vector<Step> steps);
  // Whether every step has run.
  bool Done() const { return next_ == steps_.size(); }

 private:
  void Answer();

  QTimer timer_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  QPointer<QWidget> answering_;
  QList<QPointer<QWidget>> answered_;
};

// Clicks the button of `window` that reads `text` (accelerator marks
// aside); ends the test program when there is none.
void ClickButton(QWidget* window, const QString& text);
// Clicks the standard `button` of the message box `box`, whatever the
// language of its text; ends the test program when there is none.
void AnswerBox(QWidget* box, QMessageBox::StandardButton button = QMessageBox::Ok);
// The text of a message box; empty for any other window.
QString BoxText(QWidget* window);
// Chooses `path` in a file dialog and accepts it.
void ChooseFile(QWidget* dialog, const QString& path);

// Ends the test program with a message when a test runs longer than
// `seconds`: a window test that waits on something never comes back.
class Watchdog : public QObject {
  Q_OBJECT

 public:
  explicit Watchdog(int seconds = 60);

 private:
  QTimer timer_;
};

// The child of `window` named `name`; ends the test program when there is
// none, since every later step would fail for that one reason.
template <class T>
T* Find(const QWidget* window, const char* name) {
  T* found = window->findChild<T*>(QLatin1String(name));
  if (!found) qFatal("no control %s", name);
  return found;
}

// The program as a window test holds it: started on a catalogue, its
// controls found by their object names. Taken down by the test's cleanup().
class ProgramUnderTest {
 protected:
  // Starts the program on the composition files in `catalogue_` and waits
  // until the main window is on screen.
  void StartUpShown();
  // The main window's control named `name`.
  template <class T>
  T* Control(const char* name) const {
    return Find<T>(windows_.mainWindow.get(), name);
  }
  // Types age 25 and weight 70, picks "Мужской" and "2-я группа".
  void FillPersonalData() const;

  std::filesystem::path catalogue_;
  Windows windows_;
};

// The program's settings and its diary in folders of this process that hold
// none, never the user's, until a test writes some or points elsewhere: a
// developer's own norms or own foods must not change what a test sees.
void UseOwnUserFolders();

// Before a window test program makes its QApplication: the Russian regional
// settings, since the test catalogues write decimals with a comma; settings
// and the diary of the program in folders of the test's own, none at first;
// and
// under the offscreen platform given no screen, the screen described in
// `largeScreen` (a configuration file of that platform), which holds the
// designed main window: the platform's own screen is too small for it, and
// the window would open fitted into it.
void PrepareWindowTestEnvironment(const char* largeScreen);

// While it lives, a desktop whose pictures and documents folders are
// Pictures() and Documents(), in a temporary home of its own: the
// user-dirs.dirs of XDG_CONFIG_HOME names them, which is set to that home's
// config folder, and set back after.
class DesktopFolders {
 public:
  DesktopFolders();
  ~DesktopFolders();
  DesktopFolders(const DesktopFolders&) = delete;
  DesktopFolders& operator=(const DesktopFolders&) = delete;

  QString Pictures() const { return Folder("Изображения"); }
  QString Documents() const { return Folder("Документы"); }
  // A folder `name` in the home, made where missing.
  QString Folder(const char* name) const;

 private:
  QTemporaryDir home_;
  QByteArray configHome_;
};

// The lines (paragraphs) of a report box's document.
QStringList Lines(const QTextDocument* document);

// A dark desktop palette, as a dark desktop theme gives the program.
QPalette DarkDesktopPalette();

// Types `text` into `widget` key by key, any letters.
void TypeText(QWidget* widget, const QString& text);

// The texts of a menu's entries as the user reads them: no accelerator
// marks, no shortcut after the tab; a separator reads as an empty text.
QStringList MenuTexts(const QMenu* menu);
// Sends what the toolkit sends a widget for the Menu key: a keyboard request
// for its context menu at its caret or current cell; returns the menu shown,
// if any.
QMenu* PressMenuKey(QWidget* focused);
// Types `text` into the list's current cell and presses Enter.
void TypeIntoCurrentCell(ProductListEditor* list, const QString& text);

// Selects the amount cell of `row`, types `text` and presses Enter.
void TypeAmount(ProductListEditor* list, int row, const QString& text);

}  // namespace vitogram
