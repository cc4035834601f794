#include "app/startup.h"

namespace vitogram {

Windows StartUp() {
  Windows windows;
  windows.Form1 = std::make_unique<TForm1>();
  windows.HelpForm = std::make_unique<THelpForm>();
  windows.about = std::make_unique<Tabout>();
  windows.Form1->SetSecondaryWindows(windows.HelpForm.get(), windows.about.get());
  windows.Form1->show();
  return windows;
}

}  // namespace vitogram
