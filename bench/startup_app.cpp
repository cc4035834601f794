// The program's start-up on the catalogue in the working directory, ending
// as soon as the main window has been painted. Prints the main window's
// size, which the empty-window program is given so that both paint as much.

#include <cstdio>

#include "app/shell/startup.h"
#include "bench/own_settings.h"
#include "bench/startup_window.h"

int main(int argc, char** argv) {
  vitogram::bench::UseOwnSettings();
  QApplication application(argc, argv);
  vitogram::bench::StartWatchdog(application);
  const vitogram::Windows windows = vitogram::StartUp(".");
  std::printf("%d %d\n", windows.mainWindow->width(), windows.mainWindow->height());
  vitogram::bench::ExitWhenPainted(application, *windows.mainWindow);
}
