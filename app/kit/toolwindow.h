#pragma once

// A window of its own beside the main window («Диаграмма», «Дневник»): it
// does not end the program when it closes, opens at its designed size fitted
// into the screen it first shows on, and offers its commands as actions
// whose tooltips say their keys, on a row of tool buttons.

#include <initializer_list>

#include <QKeySequence>
#include <QSize>
#include <QString>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QObject;

namespace vitogram {

class ToolWindow : public QWidget {
  Q_OBJECT

 public:
  struct Design {
    const char* name;  // the window's object name
    QString title;
    QSize size;  // the client size it opens at where the screen holds it
  };

  // In the dialog font. With a parent the window still is a window of its
  // own.
  ToolWindow(const Design& design, QWidget* parent);

 protected:
  // At the first show on a screen: FirstShown, then the window is fitted
  // into that screen's free area.
  void showEvent(QShowEvent* event) override;
  // Where the keyboard starts, say; called once, before the window is fitted.
  virtual void FirstShown() {}

 private:
  bool placed_ = false;
};

// An action of `parent` named `name`; with `keys`, they trigger it in
// `context` and its tooltip says them: "Печать… (Ctrl+P)".
QAction* MakeToolAction(QObject* parent, const char* name, const QString& text,
                        const QKeySequence& keys = {},
                        Qt::ShortcutContext context = Qt::WindowShortcut);
// Gives `action` the `keys` that trigger it in `context`, said in its
// tooltip as MakeToolAction says them.
void GiveToolKeys(QAction* action, const QKeySequence& keys,
                  Qt::ShortcutContext context = Qt::WindowShortcut);

// Whether a tool button says its action's keys beside its text, so that they
// are seen without a tooltip.
enum class KeysOnButton { kHidden, kShown };

// A row of text-only tool buttons, one per action in order, each named after
// its action ("PrintChart" → "PrintChartButton") and reached by Tab, the
// rest of the row left empty.
QHBoxLayout* MakeToolButtonRow(std::initializer_list<QAction*> actions, KeysOnButton keys);

}  // namespace vitogram
