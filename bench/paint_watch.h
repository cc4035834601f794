#pragma once

// Waiting for a widget's paint, for the benchmarks that time what the user
// sees: from a change to the widget painted.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace vitogram::bench {

// Notes the paints of the widgets it is installed on.
class PaintWatch final : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

// A paint that has not come after this many turns of the event loop will
// not come.
inline constexpr int kMaxTurns = 1000;

// Turns the event loop until `watch` has seen a paint; false when none came.
inline bool WaitForPaint(PaintWatch& watch) {
  for (int turn = 0; turn < kMaxTurns && !watch.painted; ++turn) {
    QCoreApplication::processEvents();
  }
  const bool painted = watch.painted;
  watch.painted = false;
  return painted;
}

}  // namespace vitogram::bench
