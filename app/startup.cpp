#include "app/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/fonts.h"

namespace vitogram {
namespace {

constexpr char kQtTextsName[] = "QtRussianTexts";

}  // namespace

void InstallQtTexts() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application->findChild<QTranslator*>(QLatin1String(kQtTextsName),
                                           Qt::FindDirectChildrenOnly)) {
    return;
  }
  auto* translator = new QTranslator(application);
  translator->setObjectName(QLatin1String(kQtTextsName));
  if (translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    // Without the translation files Qt's texts stay English, which is no
    // reason to stop the program.
    delete translator;
  }
}

Windows StartUp() {
  InstallQtTexts();
  // The whole program speaks in its dialog font, message boxes and menus
  // included. It is also the font the toolkit gives a control while it is
  // being made, before its window's font reaches it: with any other default
  // a second font would be loaded at start-up only to be dropped again.
  QApplication::setFont(DialogFont());
  Windows windows;
  windows.mainWindow = std::make_unique<MainWindow>();
  windows.helpWindow = std::make_unique<HelpWindow>();
  windows.aboutWindow = std::make_unique<AboutWindow>();
  windows.mainWindow->SetSecondaryWindows(windows.helpWindow.get(), windows.aboutWindow.get());
  windows.mainWindow->show();
  return windows;
}

}  // namespace vitogram
