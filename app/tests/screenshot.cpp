// Starts the program as the user does, types a meal and presses "Посчитать",
// then stays open for the number of seconds given (default 5) so that the
// screen can be captured: the README's screenshot of the calorie tab. Run it
// from the catalogue's folder; it prints the main window's place on screen.

#include <cstdio>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/productlist.h"
#include "app/startup.h"
#include "testsupport.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
  const vitogram::Windows windows = vitogram::StartUp();
  QWidget* form = windows.mainWindow.get();
  if (!QTest::qWaitForWindowExposed(form)) return 1;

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
