#include "app/kit/errordisplay.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include "app/kit/utf8.h"

namespace vitogram {
namespace {

// What a title bar holds beside its title: the window's icon and its close,
// minimise and maximise buttons, with room between them, in pixels at 96 dpi.
constexpr int kTitleBarButtons = 160;
// Title bars commonly set their title in a bold face larger than the dialog
// font: measured as at least 13 pixels, bold.
constexpr int kTitlePixelSize = 13;

}  // namespace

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

void FitTitle(QMessageBox& box) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  if (QFontInfo(font).pixelSize() < kTitlePixelSize) font.setPixelSize(kTitlePixelSize);
  const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
  // The box sizes itself to its layout's minimum when shown: a strut across
  // the layout's columns, below the rest, widens that minimum.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

void ShowDefaultError(QWidget* parent, std::string_view message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), WithFullStop(FromUtf8(message)),
                  QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  FitTitle(box);
  box.exec();
}

bool Confirm(QWidget* parent, const Question& question) {
  QMessageBox box(QMessageBox::Question, question.title, question.text, QMessageBox::NoButton,
                  parent);
  box.setObjectName(QLatin1String(question.name));
  box.setTextFormat(Qt::PlainText);
  QPushButton* action = box.addButton(question.action, QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
  box.setDefaultButton(question.actionIsDefault ? action : cancel);
  box.setEscapeButton(cancel);
  FitTitle(box);
  box.exec();
  return box.clickedButton() == action;
}

}  // namespace vitogram
