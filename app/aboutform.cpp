#include "app/aboutform.h"

#include <algorithm>

#include <QLabel>
#include <QPushButton>

#include "app/errordisplay.h"
#include "app/fonts.h"

namespace vitogram {
namespace {

// The client area of the designed 205 x 152 window.
constexpr QSize kClientSize(197, 118);
constexpr QPoint kScreenPosition(556, 344);

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect design) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  // Labels size themselves to their text; never smaller than designed.
  label->setGeometry(QRect(design.topLeft(), design.size().expandedTo(label->sizeHint())));
  return label;
}

}  // namespace

Tabout::Tabout() {
  createUi();
  createConnections();
}

void Tabout::Button1Click() {
  close();
}

void Tabout::createUi() {
  setObjectName(QStringLiteral("about"));
  setWindowTitle(QStringLiteral("О программе"));
  setFont(DialogFont());
  resize(kClientSize);
  move(kScreenPosition);
  // Only the main window ends the program when it closes.
  setAttribute(Qt::WA_QuitOnClose, false);

  Label1 = MakeLabel(this, "Label1", QStringLiteral("Витограм v.  1.0"), {8, 8, 169, 13});
  Label2 = MakeLabel(this, "Label2", QStringLiteral("Автор: команда Витограм"), {8, 24, 176, 13});
  Button1 = new QPushButton(QStringLiteral("Ок"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(56, 80, 73, 25);
  Label3 = MakeLabel(this, "Label3", QStringLiteral("vitogram.example.ru"), {8, 48, 100, 13});
  // The button is the only control that takes the focus.
  Button1->setFocus();
}

void Tabout::createConnections() {
  connect(Button1, &QPushButton::clicked, this,
          [this] { RunHandler(this, [this] { Button1Click(); }); });
}

}  // namespace vitogram
