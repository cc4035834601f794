#pragma once

// What the start-up programs share, so that they differ only in the
// windows they build: a watchdog, and running the event loop until the main
// window has been painted once.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace vitogram::bench {

// A start-up that has not painted its window within this time is stuck,
// most likely in a message box that nobody will answer.
inline constexpr int kWatchdogMilliseconds = 30000;

// Call before the windows are built: a modal box during start-up runs its
// own event loop, in which this timer still fires.
inline void StartWatchdog(QApplication& application) {
  QTimer::singleShot(kWatchdogMilliseconds, &application, [] {
    std::fputs("start-up did not paint its main window in time\n", stderr);
    std::_Exit(2);
  });
}

// Quits the application at the first paint of the window it watches: the
// moment the user sees the window.
class FirstPaint final : public QObject {
 public:
  explicit FirstPaint(QApplication& application) : application_(application) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      QTimer::singleShot(0, &application_, &QCoreApplication::quit);
    return QObject::eventFilter(watched, event);
  }

 private:
  QApplication& application_;
};

// Runs the event loop of a shown, not yet painted `window` until it has been
// painted once, then ends the process at once: what is timed is the wait
// from the start to the painted window, and taking the windows down at the
// end is no part of it (it would weigh the program's hundred controls
// against the floor's one).
[[noreturn]] inline void ExitWhenPainted(QApplication& application, QWidget& window) {
  FirstPaint firstPaint(application);
  window.installEventFilter(&firstPaint);
  const int status = application.exec();
  std::fflush(stdout);
  std::_Exit(status);
}

}  // namespace vitogram::bench
