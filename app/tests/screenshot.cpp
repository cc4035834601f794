// Starts the program as the user does and saves a picture taken from the
// window system: the screenshots in docs/. Run it from the catalogue's folder
// under a display (see docs/README.md):
//   ui_screenshot [--dark] [--whole-screen] [--search] picture.png
// By default it types a meal and presses "Посчитать". --search instead opens
// the food search and types «гречн». --dark runs under a dark desktop
// palette; --whole-screen takes the whole screen, to show how the window fits
// on it, where the default is the main window's part of the screen (a popup
// over it included).

#include <cstdio>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTest>

#include "app/productlist.h"
#include "app/startup.h"
#include "testing/window_testing.h"

namespace {

void TypeMeal(QWidget* form) {
  QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("age")), QStringLiteral("25"));
  QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("vashves")), QStringLiteral("70"));
  form->findChild<QComboBox*>(QStringLiteral("pol"))->setCurrentIndex(0);
  form->findChild<QComboBox*>(QStringLiteral("active"))->setCurrentIndex(1);
  const auto amount = [form](const char* list, int row, const char* grams) {
    vitogram::TypeAmount(form->findChild<vitogram::ProductListEditor*>(QLatin1String(list)), row,
                         QLatin1String(grams));
  };
  amount("MilkSelect", 0, "200");
  amount("GrainSelect", 1, "150");
  amount("BerrySelect", 0, "120");
  QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
}

bool OpenSearch(QWidget* form) {
  // Ctrl+F works in the active window; with no window manager nothing
  // activates the window but the window itself.
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form)) return false;
  QTest::keyClick(form, Qt::Key_F, Qt::ControlModifier);
  QWidget* popup = QApplication::activePopupWidget();
  if (!popup || !QTest::qWaitForWindowExposed(popup)) return false;
  vitogram::TypeText(popup->findChild<QLineEdit*>(QStringLiteral("FoodSearchText")),
                     QStringLiteral("гречн"));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QStringList arguments = QApplication::arguments().mid(1);
  const bool dark = arguments.removeAll(QStringLiteral("--dark")) > 0;
  const bool wholeScreen = arguments.removeAll(QStringLiteral("--whole-screen")) > 0;
  const bool search = arguments.removeAll(QStringLiteral("--search")) > 0;
  if (arguments.size() != 1 || arguments.front().startsWith(u'-')) {
    std::fprintf(stderr, "usage: ui_screenshot [--dark] [--whole-screen] [--search] picture.png\n");
    return 2;
  }
  if (dark) QApplication::setPalette(vitogram::DarkDesktopPalette());

  const vitogram::Windows windows = vitogram::StartUp(".");
  QWidget* form = windows.mainWindow.get();
  if (!QTest::qWaitForWindowExposed(form)) return 1;
  if (search) {
    if (!OpenSearch(form)) return 1;
  } else {
    TypeMeal(form);
  }
  // The window system draws what the program painted on its next turns.
  QTest::qWait(500);

  QScreen* screen = form->screen();
  const QRect frame = form->frameGeometry();
  const QPixmap picture =
      wholeScreen ? screen->grabWindow(0)
                  : screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  if (!picture.save(arguments.front(), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments.front()));
    return 1;
  }
  std::printf("%dx%d+%d+%d\n", frame.width(), frame.height(), frame.x(), frame.y());
  return 0;
}
