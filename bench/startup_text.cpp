// The second floor under the program's start-up: a main window of the same
// size that shows one line of text in the design font, so that it loads the
// fonts and text shaping that any window with text needs. Shown the same way
// as the others and ending as soon as it has been painted.
//   startup_text [WIDTH HEIGHT]   the window's size; Qt's default without

#include <QLabel>
#include <QMainWindow>
#include <cstdlib>

#include "app/kit/fonts.h"
#include "bench/startup_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  vitogram::bench::StartWatchdog(application);
  QMainWindow window;
  window.setFont(vitogram::DialogFont());
  window.setCentralWidget(new QLabel(QStringLiteral("Калькулятор калорий"), &window));
  if (argc == 3) window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
  window.show();
  vitogram::bench::ExitWhenPainted(application, window);
}
