#pragma once

// What the Help and About windows share: a window of fixed content, placed at
// its designed position and client size (fitted into a smaller screen), that
// only hides when closed (the main window alone ends the program), whose
// content scrolls when the window is smaller than it, and that screen readers
// announce as a window.

#include <QPoint>
#include <QSize>
#include <QString>

class QScrollArea;
class QWidget;

namespace vitogram {

struct SecondaryWindowDesign {
  const char* name;        // the window's object name
  const char* scrollName;  // its scroll area's object name
  QString title;
  QSize clientSize;
  QPoint screenPosition;
};

// Sets `window` up as designed and gives it a frameless scroll area filling
// it, into which the caller puts the content.
QScrollArea* SetUpSecondaryWindow(QWidget* window, const SecondaryWindowDesign& design);

}  // namespace vitogram
