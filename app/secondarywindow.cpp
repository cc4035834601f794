/*
 * Applies a design's name, title, font, size and position to a secondary window and fills it with
 * a frameless scroll area, which is returned still empty for the caller's content and is deleted
 * with the window.
 */
#include "app/secondarywindow.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include "app/fonts.h"

namespace vitogram {

QScrollArea* SetUpSecondaryWindow(QWidget* window, const SecondaryWindowDesign& design) {
  window->setObjectName(QLatin1String(design.name));
  window->setWindowTitle(design.title);
  window->setFont(DialogFont());
  window->resize(design.clientSize);
  window->move(design.screenPosition);
  // Only the main window ends the program when it closes.
  window->setAttribute(Qt::WA_QuitOnClose, false);

  auto* scroll = new QScrollArea(window);
  scroll->setObjectName(QLatin1String(design.scrollName));
  scroll->setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(window);
  // Without margins the scroll area reaches the window's edges.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  return scroll;
}

}  // namespace vitogram
