#pragma once

// Start-up, shared by the program, its tests and the start-up benchmark.

#include <filesystem>
#include <memory>

#include "app/help/aboutwindow.h"
#include "app/help/helpwindow.h"
#include "app/shell/mainwindow.h"
#include "catalogue/loader.h"
#include "catalogue/portions.h"
#include "meal/own_foods.h"

namespace vitogram {

// The catalogue, the measures of its foods and the program's three windows,
// alive from start-up to the end of the run. Released in reverse order: the
// windows, then what they show.
struct Windows {
  std::unique_ptr<Catalogue> catalogue;
  // The catalogue with the user's own foods placed in it.
  std::unique_ptr<OwnFoodCatalogue> ownFoods;
  std::unique_ptr<PortionLoader> portions;
  std::unique_ptr<MainWindow> mainWindow;
  std::unique_ptr<HelpWindow> helpWindow;
  std::unique_ptr<AboutWindow> aboutWindow;
};

// Needs a QApplication. Installs Qt's own texts in Russian (below), reads the
// decimal separator from the system's regional settings, loads the catalogue
// from `catalogueDirectory` and shows a loading failure in the error box,
// before any window exists; then creates the main window over what was
// loaded, with the user's own foods from the diary after it, and the portion
// file there, read when first needed, whose problem,
// if any, only the Help window tells, the Help and About windows, hidden,
// and shows the main window with the calorie tab in front.
Windows StartUp(const std::filesystem::path& catalogueDirectory);

// Needs a QApplication. Installs on it Qt's own texts (the standard context
// menus, the buttons of message boxes and dialogs) in Russian, the program's
// language, whatever the user's locale; does nothing when they are already
// installed, as when start-up runs again in the same process. Leaves Qt's
// texts in English when the translation files are missing.
void InstallQtTexts();

}  // namespace vitogram
