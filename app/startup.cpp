#include "app/startup.h"

namespace vitogram {

Windows StartUp() {
  Windows windows;
  windows.mainWindow = std::make_unique<MainWindow>();
  windows.helpWindow = std::make_unique<HelpWindow>();
  windows.aboutWindow = std::make_unique<AboutWindow>();
  windows.mainWindow->SetSecondaryWindows(windows.helpWindow.get(), windows.aboutWindow.get());
  windows.mainWindow->show();
  return windows;
}

}  // namespace vitogram
