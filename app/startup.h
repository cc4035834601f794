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

// Needs a QApplication. Keeps the large buffers of a report's layout in the
// heap between presses, installs Qt's own texts in Russian (below), then
// creates the main window (which loads the catalogue from the working
// directory and shows any loading failure), then the Help and About windows,
// hidden, and shows the main window with the calorie tab in front.
Windows StartUp();

// Needs a QApplication. Installs on it Qt's own texts (the standard context
// menus, the buttons of message boxes and dialogs) in Russian, the program's
// language, whatever the user's locale; does nothing when they are already
// installed, as when start-up runs again in the same process. Leaves Qt's
// texts in English when the translation files are missing.
void InstallQtTexts();

}  // namespace vitogram
