// The program's start-up on the catalogue in the working directory, ending
// as soon as the main window has been painted. Prints the main window's
// size, which the empty-window program is given so that both paint as much.
//   startup_app               the start-up run-all times
//   startup_app --shown-rows  prints, for each list in group order, its
//                             file and how many of its rows the first paint
//                             shows (the last one cut included) and one
//                             more where that one is whole, so that a
//                             catalogue of just those rows scrolls as the
//                             full one does; for run-all's catalogue of the
//                             rows shown

#include <QTableView>
#include <cstdio>
#include <cstring>

#include "app/kit/productgroups.h"
#include "app/shell/startup.h"
#include "bench/own_folders.h"
#include "bench/startup_window.h"
#include "catalogue/product.h"

namespace {

void PrintShownRows(const QWidget& window) {
  for (std::size_t group = 0; group < vitogram::kGroupCount; ++group) {
    const vitogram::ProductGroupView& view = vitogram::kProductGroupViews[group];
    const auto* list = window.findChild<QTableView*>(QLatin1String(view.listName));
    if (!list) std::_Exit(2);
    // The row below the bottom edge is the first one not shown.
    const int below = list->rowAt(list->viewport()->height());
    const std::string_view file = vitogram::ProductFiles[group].file;
    std::printf("%.*s %d\n", int(file.size()), file.data(),
                below < 0 ? list->model()->rowCount() : below + 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool shownRows = argc > 1 && std::strcmp(argv[1], "--shown-rows") == 0;
  vitogram::bench::UseOwnUserFolders();
  QApplication application(argc, argv);
  vitogram::bench::StartWatchdog(application);
  const vitogram::Windows windows = vitogram::StartUp(".");
  if (shownRows) {
    windows.mainWindow->show();
    QCoreApplication::processEvents();
    PrintShownRows(*windows.mainWindow);
    std::fflush(stdout);
    std::_Exit(0);
  }
  std::printf("%d %d\n", windows.mainWindow->width(), windows.mainWindow->height());
  vitogram::bench::ExitWhenPainted(application, *windows.mainWindow);
}
