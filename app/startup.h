#pragma once

// Start-up, shared by the program and the start-up benchmark.

#include <memory>

#include "app/aboutwindow.h"
#include "app/helpwindow.h"
#include "app/mainwindow.h"

namespace vitogram {

// The program's three windows, alive from start-up to the end of the run.
// Released in reverse order of creation.
struct Windows {
  std::unique_ptr<MainWindow> mainWindow;
  std::unique_ptr<HelpWindow> helpWindow;
  std::unique_ptr<AboutWindow> aboutWindow;
};

// Needs a QApplication. Creates the main window (which loads the catalogue
// from the working directory and shows any loading failure), then the Help
// and About windows, hidden, and shows the main window with the calorie tab
// in front.
Windows StartUp();

}  // namespace vitogram
