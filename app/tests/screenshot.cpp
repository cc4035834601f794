// Drives the program for the pictures in docs/. Run it from the catalogue's
// folder.
//   ui_screenshot [SECONDS]      types a meal and presses "Посчитать", prints
//                                the main window's place on screen and stays
//                                open SECONDS (default 5) to be captured
//   ui_screenshot --search FILE  opens the food search, types «гречн» and
//                                saves the main window's part of the screen,
//                                the popup over it, as FILE (PNG)

#include <cstdio>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "app/productlist.h"
#include "app/startup.h"
#include "testsupport.h"

namespace {

int CaptureSearch(QWidget* form, const QString& file) {
  // Ctrl+F works in the active window; with no window manager nothing
  // activates the window but the window itself.
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form)) return 1;
  QTest::keyClick(form, Qt::Key_F, Qt::ControlModifier);
  QWidget* popup = QApplication::activePopupWidget();
  if (!popup || !QTest::qWaitForWindowExposed(popup)) return 1;
  vitogram::TypeText(popup->findChild<QLineEdit*>(QStringLiteral("FoodSearchText")),
                     QStringLiteral("гречн"));
  QTest::qWait(500);  // painted
  const QRect frame = form->frameGeometry();
  const QPixmap shot =
      form->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  return shot.save(file, "PNG") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const vitogram::Windows windows = vitogram::StartUp();
  QWidget* form = windows.mainWindow.get();
  if (!QTest::qWaitForWindowExposed(form)) return 1;
  if (argc > 2 && QByteArray(argv[1]) == "--search") {
    return CaptureSearch(form, QString::fromLocal8Bit(argv[2]));
  }
  const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 5;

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

  const QRect frame = form->frameGeometry();
  std::printf("%dx%d+%d+%d\n", frame.width(), frame.height(), frame.x(), frame.y());
  std::fflush(stdout);
  QTimer::singleShot(seconds * 1000, &application, &QCoreApplication::quit);
  return application.exec();
}
