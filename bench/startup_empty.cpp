// The floor under the program's start-up: an empty main window, shown the
// same way and ending as soon as it has been painted.
//   startup_empty [WIDTH HEIGHT]   the window's size; Qt's default without

#include <QMainWindow>
#include <cstdlib>

#include "bench/startup_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  vitogram::bench::StartWatchdog(application);
  QMainWindow window;
  if (argc == 3) window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
  window.show();
  vitogram::bench::ExitWhenPainted(application, window);
}
