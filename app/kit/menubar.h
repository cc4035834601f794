#pragma once

// A window's menu bar as the keyboard uses it: every menu and entry has a
// mnemonic (Alt+Ф opens «Файл»); Alt alone highlights the first menu, which
// the arrows then move along the bar; F10 opens the first menu, and Escape
// there leaves the bar highlighted, as Alt does.

#include <QList>
#include <QMenuBar>

class QAction;

namespace vitogram {

class MenuBar : public QMenuBar {
  Q_OBJECT

 public:
  // The menu bar of `window`, with F10 in that window.
  explicit MenuBar(QWidget* window);

  // Gives a mnemonic to each menu on the bar and each of its entries that
  // has none, now and for entries added later whenever their menu opens.
  void GiveMnemonics();

 protected:
  // The toolkit's own style draws the item the keyboard is on only while
  // its menu is open; with the bar in keyboard mode (it then has the focus)
  // that item is drawn highlighted as well.
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

// Marks a mnemonic in the text of each of `actions` that has none: the first
// letter of one of its words that no other of them uses, else any such
// letter of it, else none. Marks already there are kept; separators and
// empty texts are passed over.
void GiveMnemonics(const QList<QAction*>& actions);

}  // namespace vitogram
