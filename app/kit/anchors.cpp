#include "app/kit/anchors.h"

#include <algorithm>

#include <QEvent>
#include <QWidget>

namespace vitogram {
namespace {

// One axis: a control anchored at both ends stretches, one anchored at the
// far end only moves, and one anchored at the near end (or at neither) stays.
void Stretch(int& start, int& length, int growth, bool nearEdge, bool farEdge) {
  if (farEdge && nearEdge) {
    length = std::max(0, length + growth);
  } else if (farEdge) {
    start += growth;
  }
}

}  // namespace

Anchors::Anchors(QWidget* clientArea, QSize designSize)
    : QObject(clientArea), clientArea_(clientArea), designSize_(designSize) {
  clientArea_->installEventFilter(this);
}

void Anchors::Add(QWidget* control, QRect design, Qt::Edges edges) {
  if (!edges) edges = Qt::LeftEdge | Qt::TopEdge;
  anchored_.push_back({control, design, edges});
  // Until the window is laid out the client area has no meaningful size;
  // its first resize places the control again.
  control->setGeometry(design);
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
  if (watched == clientArea_ && event->type() == QEvent::Resize) {
    for (const Anchored& anchored : anchored_) Place(anchored);
  }
  return QObject::eventFilter(watched, event);
}

void Anchors::Place(const Anchored& anchored) const {
  // A client area smaller than designed scrolls; the controls never shrink
  // or move in below their design.
  const QSize growth = (clientArea_->size() - designSize_).expandedTo(QSize(0, 0));
  int left = anchored.design.left(), width = anchored.design.width();
  int top = anchored.design.top(), height = anchored.design.height();
  Stretch(left, width, growth.width(), anchored.edges & Qt::LeftEdge,
          anchored.edges & Qt::RightEdge);
  Stretch(top, height, growth.height(), anchored.edges & Qt::TopEdge,
          anchored.edges & Qt::BottomEdge);
  anchored.control->setGeometry(left, top, width, height);
}

}  // namespace vitogram
