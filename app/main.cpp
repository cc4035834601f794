#include <QApplication>

#include "app/startup.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const vitogram::Windows windows = vitogram::StartUp();
  return application.exec();
}
