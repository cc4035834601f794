#pragma once

// What screen readers are told beyond what the toolkit tells them itself: a
// combo box announced by its label rather than by the text in its field, the
// Help and About windows announced as windows rather than as panes, and a
// notice announced when it appears.

#include <QAccessibleInterface>
#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace vitogram {

// An editable combo box that screen readers announce by its accessible name
// (NameByLabel gives it its label's text), with the text in its field as its
// value. The toolkit's own combo box gives that text as its name on this
// platform and leaves the label to a relation that not every reader follows.
class NamedComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit NamedComboBox(QWidget* parent);
};

// A label that screen readers announce, by its text, each time it is shown:
// a notification, which a reader speaks when it appears although the focus
// stays on another control. The toolkit's own label is static text, which a
// reader reads only when the user goes to it.
class NoticeLabel : public QLabel {
  Q_OBJECT

 public:
  NoticeLabel(const QString& text, QWidget* parent);
};

// A part of a widget that screen readers see as a child of it with no object
// of its own and no children (a bar of a chart, a day of a calendar): the
// answers every such part gives alike. Valid while the widget lives.
class WidgetPartAccessible : public QAccessibleInterface {
 public:
  explicit WidgetPartAccessible(QWidget* widget) : widget_(widget) {}

  bool isValid() const override { return widget_; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}

 private:
  QPointer<QWidget> widget_;
};

// Tells screen readers that `part` of `widget` (a WidgetPartAccessible's
// index) is now the one chosen, and the one focused while `widget` has the
// focus; nothing for no part (-1) or with no reader listening.
void TellCurrentPart(QWidget* widget, int part);

// Makes screen readers announce `window`, a top-level widget, as a window;
// the toolkit announces a plain widget as an unnamed pane.
void AnnounceAsWindow(QWidget* window);

}  // namespace vitogram
