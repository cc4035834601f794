/*
 * Turns Shift+F10 into the same event the toolkit sends for the Menu key, so each widget answers
 * with its usual context menu.
 */
#include "app/kit/keyboardmenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace vitogram {

void OpenContextMenuOnShiftF10(QWidget* widget) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), widget);
  shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(shortcut, &QShortcut::activated, widget, [widget] {
    QWidget* target = QApplication::focusWidget();
    // isAncestorOf is false for the widget itself, so its own focus also takes this branch, with
    // the same result.
    if (!target || !widget->isAncestorOf(target)) target = widget;
    // Where the toolkit puts a menu asked for by the Menu key.
    const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &request);
  });
}

}  // namespace vitogram
