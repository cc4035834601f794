#include "app/errordisplay.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "app/utf8.h"

namespace vitogram {

QString TitleOfProgramFile(const QString& path) {
  const QString name = QFileInfo(path).completeBaseName();
  return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() {
  return TitleOfProgramFile(QCoreApplication::applicationFilePath());
}

QString WithFullStop(QString message) {
  // A character outside the basic plane ends in a low surrogate, which also
  // sorts after the full stop, so comparing the last code unit is enough.
  if (!message.isEmpty() && message.back() > QChar(u'.')) message += u'.';
  return message;
}

void ShowDefaultError(QWidget* parent, std::string_view message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), WithFullStop(FromUtf8(message)),
                  QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace vitogram
