#include "app/kit/screenfit.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vitogram {
namespace {

// The start of a span of `length` that begins at `start` if it can, inside
// the span from `first` of `room` (length <= room).
int Inside(int start, int length, int first, int room) {
  return std::clamp(start, first, first + room - length);
}

}  // namespace

QRect FitToScreen(QRect designFrame, QRect available) {
  if (available.isEmpty() || available.contains(designFrame)) return designFrame;
  const QSize size = designFrame.size().boundedTo(available.size());
  return QRect(Inside(designFrame.left(), size.width(), available.left(), available.width()),
               Inside(designFrame.top(), size.height(), available.top(), available.height()),
               size.width(), size.height());
}

void FitWindowToItsScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect fitted = FitToScreen(window->frameGeometry(), screen->availableGeometry());
  const QSize frame = window->frameGeometry().size() - window->size();
  window->resize(fitted.size() - frame);
  window->move(fitted.topLeft());
}

}  // namespace vitogram
