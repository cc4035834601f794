#include "app/help/secondarywindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include "app/kit/accessibility.h"
#include "app/kit/fonts.h"
#include "app/kit/screenfit.h"

namespace vitogram {
namespace {

// The title bar and borders around a secondary window's client area, as
// designed (637 x 610 around 629 x 576 for Help, 205 x 152 around 197 x 118
// for About).
constexpr QSize kAroundClientArea(8, 34);

}  // namespace

QScrollArea* SetUpSecondaryWindow(QWidget* window, const SecondaryWindowDesign& design) {
  window->setObjectName(QLatin1String(design.name));
  window->setWindowTitle(design.title);
  window->setFont(DialogFont());
  // A screen smaller than the designed window, as a laptop's at 200 %, gets
  // the window fitted into its free area, as the main window is; the content
  // then scrolls. The frame the window system will add is not known before
  // the window is shown, so the designed frame stands in.
  QRect frame(design.screenPosition, design.clientSize + kAroundClientArea);
  QScreen* screen = QGuiApplication::screenAt(design.screenPosition);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) frame = FitToScreen(frame, screen->availableGeometry());
  window->resize(frame.size() - kAroundClientArea);
  window->move(frame.topLeft());
  // Only the main window ends the program when it closes.
  window->setAttribute(Qt::WA_QuitOnClose, false);
  AnnounceAsWindow(window);

  auto* scroll = new QScrollArea(window);
  scroll->setObjectName(QLatin1String(design.scrollName));
  scroll->setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  return scroll;
}

}  // namespace vitogram
