#include "app/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/fonts.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vitogram {
namespace {

constexpr char kQtTextsName[] = "QtRussianTexts";

// Laying out a report of many products takes a few large buffers (the
// glyphs of the products line), released at the end of the press. By
// default the C library maps each such buffer afresh and unmaps it on
// release, and raises its thresholds only after a first release: the first
// press then mapped fresh pages for every buffer it took, and the second
// grew the heap for them once more. Starting at the thresholds it would
// reach anyway (its largest mapping threshold, trimming at twice that), each
// press after the first reuses the pages of the one before.
void KeepLargeBuffersInHeap() {
#ifdef __GLIBC__
  constexpr int kMapThreshold = 32 * 1024 * 1024;
  mallopt(M_MMAP_THRESHOLD, kMapThreshold);
  mallopt(M_TRIM_THRESHOLD, 2 * kMapThreshold);
#endif
}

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
  KeepLargeBuffersInHeap();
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
