#include "app/kit/toolwindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

#include "app/kit/fonts.h"
#include "app/kit/screenfit.h"

namespace vitogram {

ToolWindow::ToolWindow(const Design& design, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QLatin1String(design.name));
  setWindowTitle(design.title);
  setFont(DialogFont());
  // Only the main window ends the program when it closes.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(design.size);
}

void ToolWindow::showEvent(QShowEvent* event) {
  if (!placed_ && screen()) {
    placed_ = true;
    FirstShown();
    FitWindowToItsScreen(this);
  }
  QWidget::showEvent(event);
}

QAction* MakeToolAction(QObject* parent, const char* name, const QString& text,
                        const QKeySequence& keys, Qt::ShortcutContext context) {
  auto* made = new QAction(text, parent);
  made->setObjectName(QLatin1String(name));
  if (!keys.isEmpty()) GiveToolKeys(made, keys, context);
  return made;
}

void GiveToolKeys(QAction* action, const QKeySequence& keys, Qt::ShortcutContext context) {
  action->setShortcut(keys);
  action->setShortcutContext(context);
  action->setToolTip(action->text() + QStringLiteral(" (") +
                     keys.toString(QKeySequence::NativeText) + u')');
}

QHBoxLayout* MakeToolButtonRow(std::initializer_list<QAction*> actions, KeysOnButton keys) {
  auto* row = new QHBoxLayout;
  for (QAction* shown : actions) {
    auto* button = new QToolButton;
    button->setObjectName(shown->objectName() + QStringLiteral("Button"));
    button->setDefaultAction(shown);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::TabFocus);
    if (keys == KeysOnButton::kShown && !shown->shortcut().isEmpty()) {
      // Again after every change of the action (checked, enabled), which
      // gives the button the action's text alone. A screen reader names the
      // button by the action alone; its description, the tooltip, tells the
      // keys.
      const auto label = [button, shown] {
        button->setText(shown->text() + QStringLiteral("  ") +
                        shown->shortcut().toString(QKeySequence::NativeText));
        button->setAccessibleName(QString(shown->text()).remove(u'&'));
      };
      label();
      QObject::connect(shown, &QAction::changed, button, label);
    }
    row->addWidget(button);
  }
  row->addStretch(1);
  return row;
}

}  // namespace vitogram
