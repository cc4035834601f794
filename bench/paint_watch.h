#pragma once

// Waiting for a widget's paint, for the benchmarks that time what the user
// sees: from a change to the widget painted.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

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

// What another thread sends back has come within this time, or never will.
inline constexpr int kMaxWaitMilliseconds = 60000;

// Ends the benchmark program with `what`: a figure whose work never ends
// measures nothing.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::exit(2);
}

// Turns the event loop, sleeping while there is nothing to do, until
// `done()`: for work that ends in another thread. A timer wakes the loop now
// and then to look again.
template <class Done>
void WaitUntil(Done done) {
  const QDeadlineTimer deadline(kMaxWaitMilliseconds);
  QTimer wake;
  wake.start(20);
  while (!done()) {
    if (deadline.hasExpired()) Fail("waited in vain");
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

// WaitForPaint, ending the program when no paint came.
inline void AwaitPaint(PaintWatch& watch) {
  if (!WaitForPaint(watch)) Fail("not painted");
}

}  // namespace vitogram::bench
