#pragma once

// Anchors: a control keeps its distance to the named edges of its parent
// while the window is resized. Every anchored control of a window moves with
// the same client area, so one object watches that area and places them all
// from their design rectangles and the area's growth since its design size.

#include <vector>

#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace vitogram {

// A control that stretches with the window both ways.
inline constexpr Qt::Edges kAllEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

class Anchors : public QObject {
  Q_OBJECT

 public:
  // Watches `clientArea`, whose design size is `designSize`.
  Anchors(QWidget* clientArea, QSize designSize);

  // Places `control` at `design` (parent coordinates at the design size)
  // and keeps its distances to `edges` (left and top when none is named).
  void Add(QWidget* control, QRect design, Qt::Edges edges);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Anchored {
    QWidget* control;
    QRect design;
    Qt::Edges edges;
  };

  void Place(const Anchored& anchored) const;

  QWidget* clientArea_;
  QSize designSize_;
  std::vector<Anchored> anchored_;
};

}  // namespace vitogram
