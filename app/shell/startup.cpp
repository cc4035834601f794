#include "app/shell/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "app/kit/errordisplay.h"
#include "app/kit/fonts.h"
#include "app/kit/regional.h"
#include "app/kit/utf8.h"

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

Windows StartUp(const std::filesystem::path& catalogueDirectory) {
  InstallQtTexts();
  // The whole program speaks in its dialog font, message boxes and menus
  // included. It is also the font the toolkit gives a control while it is
  // being made, before its window's font reaches it: with any other default
  // a second font would be loaded at start-up only to be dropped again.
  QApplication::setFont(DialogFont());
  const char separator = DecimalSeparatorOf(QLocale::system());

  Windows windows;
  windows.catalogue = std::make_unique<Catalogue>();
  // A loading failure is shown now, before any window opens; the program
  // then runs on with whatever was loaded before it.
  RunHandler(nullptr, [&] { LoadCatalogue(catalogueDirectory, separator, *windows.catalogue); });
  // Portions are a help, not a need: read when «Порция…» or the Help window
  // first asks for them; without them the program works all the same, and
  // the Help window says why there are none.
  windows.portions = std::make_unique<PortionLoader>(catalogueDirectory, separator);

  windows.ownFoods = std::make_unique<OwnFoodCatalogue>(*windows.catalogue);
  windows.mainWindow =
      std::make_unique<MainWindow>(*windows.ownFoods, *windows.portions, separator);
  const PortionLoader& portions = *windows.portions;
  windows.helpWindow =
      std::make_unique<HelpWindow>([&portions] { return FromUtf8(portions.File().Problem); });
  windows.aboutWindow = std::make_unique<AboutWindow>();
  windows.mainWindow->SetSecondaryWindows(windows.helpWindow.get(), windows.aboutWindow.get());
  windows.mainWindow->show();
  // Settings that could not be read, or a diary that gave no personal data,
  // are told once the window is there: the program runs on meanwhile.
  QTimer::singleShot(0, windows.mainWindow.get(), &MainWindow::ShowStartUpProblems);
  return windows;
}

}  // namespace vitogram
