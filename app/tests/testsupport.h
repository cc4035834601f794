#pragma once

// What the window tests share: answering modal boxes, failing instead of
// hanging, and typing into a product list as the user does.

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QTimer>

class QMenu;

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
  };

  ModalBoxAnswerer();
  const QList<Box>& boxes() const { return boxes_; }

 private:
  void Answer();

  QTimer timer_;
  QList<Box> boxes_;
};

// Ends the test program with a message when a test runs longer than
// `seconds`: a window test that waits on something never comes back.
class Watchdog : public QObject {
  Q_OBJECT

 public:
  explicit Watchdog(int seconds = 60);

 private:
  QTimer timer_;
};

// A dark desktop palette, as a dark desktop theme gives the program.
QPalette DarkDesktopPalette();

// Types `text` into `widget` key by key, any letters.
void TypeText(QWidget* widget, const QString& text);

// The texts of a menu's entries as the user reads them: no accelerator
// marks, no shortcut after the tab; a separator reads as an empty text.
QStringList MenuTexts(const QMenu* menu);
// Types `text` into the list's current cell and presses Enter.
void TypeIntoCurrentCell(ProductListEditor* list, const QString& text);

// Selects the amount cell of `row`, types `text` and presses Enter.
void TypeAmount(ProductListEditor* list, int row, const QString& text);

}  // namespace vitogram
