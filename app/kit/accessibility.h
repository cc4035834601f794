#pragma once

// What screen readers are told beyond what the toolkit tells them itself: a
// combo box announced by its label rather than by the text in its field, and
// the Help and About windows announced as windows rather than as panes.

#include <QComboBox>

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

// Makes screen readers announce `window`, a top-level widget, as a window;
// the toolkit announces a plain widget as an unnamed pane.
void AnnounceAsWindow(QWidget* window);

}  // namespace vitogram
