#pragma once

// What screen readers are told beyond what the toolkit tells them itself: a
// combo box announced by its label rather than by the text in its field, the
// Help and About windows announced as windows rather than as panes, and a
// notice announced when it appears.

#include <QComboBox>
#include <QLabel>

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

// Makes screen readers announce `window`, a top-level widget, as a window;
// the toolkit announces a plain widget as an unnamed pane.
void AnnounceAsWindow(QWidget* window);

}  // namespace vitogram
