#include "app/kit/menubar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QSet>
#include <QShortcut>
#include <QStyleOptionMenuItem>

namespace vitogram {
namespace {

// Set on a menu whose entries get their mnemonics whenever it opens.
constexpr char kMnemonicsFollowed[] = "vitogramMnemonicsFollowed";

// The letter that `text` marks as its mnemonic, in lower case, or a null
// character; "&&" is an ampersand, not a mark.
QChar MarkedLetter(const QString& text) {
  for (qsizetype at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != u'&') continue;
    if (text[at + 1] == u'&') {
      ++at;
      continue;
    }
    return text[at + 1].toLower();
  }
  return {};
}

// Where in `text` the first letter stands that is not `taken`: the first
// letters of its words first, then the others; -1 when there is none.
qsizetype FreeLetter(const QString& text, const QSet<QChar>& taken) {
  for (const bool wordStarts : {true, false}) {
    for (qsizetype at = 0; at < text.size(); ++at) {
      const QChar letter = text[at];
      const bool startsAWord = at == 0 || !text[at - 1].isLetterOrNumber();
      if (letter.isLetter() && startsAWord == wordStarts && !taken.contains(letter.toLower())) {
        return at;
      }
    }
  }
  return -1;
}

}  // namespace

MenuBar::MenuBar(QWidget* window) : QMenuBar(window) {
  // F10 opens the first menu, as on the desktops the program runs on.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
  connect(f10, &QShortcut::activated, this, [this] {
    for (QAction* action : actions()) {
      if (action->menu() && action->isVisible() && action->isEnabled()) {
        setActiveAction(action);
        return;
      }
    }
  });
}

void MenuBar::GiveMnemonics() {
  vitogram::GiveMnemonics(actions());
  for (QAction* action : actions()) {
    QMenu* menu = action->menu();
    if (!menu) continue;
    vitogram::GiveMnemonics(menu->actions());
    if (menu->property(kMnemonicsFollowed).toBool()) continue;
    menu->setProperty(kMnemonicsFollowed, true);
    connect(menu, &QMenu::aboutToShow, menu, [menu] { vitogram::GiveMnemonics(menu->actions()); });
  }
}

void MenuBar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenuBar::initStyleOption(option, action);
  if (hasFocus() && (option->state & QStyle::State_Selected)) {
    option->state |= QStyle::State_Sunken;
  }
}

void GiveMnemonics(const QList<QAction*>& actions) {
  QSet<QChar> taken;
  for (const QAction* action : actions) {
    if (const QChar marked = MarkedLetter(action->text()); !marked.isNull()) taken.insert(marked);
  }
  for (QAction* action : actions) {
    QString text = action->text();
    if (action->isSeparator() || text.isEmpty() || !MarkedLetter(text).isNull()) continue;
    const qsizetype at = FreeLetter(text, taken);
    if (at < 0) continue;
    taken.insert(text[at].toLower());
    text.insert(at, u'&');
    action->setText(text);
  }
}

}  // namespace vitogram
