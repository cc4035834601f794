#include "app/help/aboutwindow.h"

#include <algorithm>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "app/help/secondarywindow.h"

namespace vitogram {
namespace {

// The controls' object names, all in one place: users' tools and the tests
// find the controls by them.
namespace about_names {
constexpr char kWindow[] = "about";
constexpr char kTitle[] = "Label1";
constexpr char kAuthor[] = "Label2";
constexpr char kOk[] = "Button1";
constexpr char kAddress[] = "Label3";
constexpr char kScroll[] = "AboutScroll";
constexpr char kContent[] = "AboutContent";
}  // namespace about_names

// The client area of the designed 205 x 152 window.
constexpr QSize kAboutClientSize(197, 118);
constexpr QPoint kAboutScreenPosition(556, 344);

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect design) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  // Labels size themselves to their text; never smaller than designed.
  label->setGeometry(QRect(design.topLeft(), design.size().expandedTo(label->sizeHint())));
  return label;
}

}  // namespace

AboutWindow::AboutWindow() {
  CreateUi();
  CreateConnections();
}

void AboutWindow::CreateUi() {
  QScrollArea* scroll = SetUpSecondaryWindow(
      this, {about_names::kWindow, about_names::kScroll, QStringLiteral("О программе"),
             kAboutClientSize, kAboutScreenPosition});
  scroll->setFocusPolicy(Qt::NoFocus);  // "Ок" is the only control in the tab order
  auto* content = new QWidget;
  content->setObjectName(QLatin1String(about_names::kContent));

  MakeLabel(content, about_names::kTitle, QStringLiteral("Витограм v.  1.0"), {8, 8, 169, 13});
  MakeLabel(content, about_names::kAuthor, QStringLiteral("Автор: команда Витограм"),
            {8, 24, 176, 13});
  okButton_ = new QPushButton(QStringLiteral("Ок"), content);
  okButton_->setObjectName(QLatin1String(about_names::kOk));
  okButton_->setGeometry(56, 80, 73, 25);
  // Enter on the button presses it, as Space does.
  okButton_->setAutoDefault(true);
  MakeLabel(content, about_names::kAddress, QStringLiteral("vitogram.example.ru"),
            {8, 48, 100, 13});
  const QRect used = content->childrenRect();
  content->resize(kAboutClientSize.expandedTo(QSize(used.right() + 1, used.bottom() + 1)));
  scroll->setWidget(content);
  // The button is the only control that takes the focus.
  okButton_->setFocus();
}

void AboutWindow::CreateConnections() {
  // "Ок" closes the window, which hides it for the next showing.
  connect(okButton_, &QPushButton::clicked, this, &QWidget::close);
}

}  // namespace vitogram
