#include <QApplication>
#include <QIcon>

#include "app/shell/startup.h"

int main(int argc, char** argv) {
  // The window class and the desktop file name tie the windows to the
  // desktop entry (its StartupWMClass and its file name), so the taskbar shows
  // the entry's name and icon; neither may depend on how the program was
  // started.
  QApplication::setApplicationName(QStringLiteral("vitogram"));
  QApplication::setDesktopFileName(QStringLiteral("ru.vitogram.Vitogram"));
  QApplication application(argc, argv);
  // From the installed icon theme, at the sizes it has; empty (no icon) when
  // the theme lacks it, as in a build tree.
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("ru.vitogram.Vitogram")));
  // The composition files are read from the working directory, where the
  // launcher starts the program.
  const vitogram::Windows windows = vitogram::StartUp(".");
  return application.exec();
}
