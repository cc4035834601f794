/*
 * Changes what screen readers learn about two widget classes and about marked windows.
 * Constructing either widget, or marking a window, registers one factory for the whole process.
 * When an interface is wanted, that factory picks one by class name or by a property on the
 * widget, and the interface answers from the live widget instead of a copy. TellCurrentPart works
 * the other way and sends events out.
 */
#include "app/kit/accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace vitogram {
namespace {

constexpr char kWindowProperty[] = "vitogramAnnouncedAsWindow";

// The toolkit's combo box as screen readers see it (the drop-down list and
// the field as children, showing the list as its action), named by its
// accessible name.
class NamedComboAccessible : public QAccessibleWidget {
 public:
  explicit NamedComboAccessible(QComboBox* combo)
      : QAccessibleWidget(combo, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    // The field's text goes out as the value, while a request for the name falls through to the
    // base class, which knows the accessible name.
    if (kind == QAccessible::Value) return combo()->currentText();
    return QAccessibleWidget::text(kind);
  }

  // Must agree with child() and indexOfChild(): the list is 0, and the field is 1 only while the
  // box is editable.
  int childCount() const override { return combo()->lineEdit() ? 2 : 1; }

  QAccessibleInterface* child(int index) const override {
    if (index == 0) return QAccessible::queryAccessibleInterface(combo()->view());
    if (index == 1 && combo()->lineEdit()) {
      return QAccessible::queryAccessibleInterface(combo()->lineEdit());
    }
    return nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    if (child->object() == combo()->view()) return 0;
    if (combo()->lineEdit() && child->object() == combo()->lineEdit()) return 1;
    return -1;
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = combo()->view()->isVisible();
    state.editable = combo()->isEditable();
    return state;
  }

  QStringList actionNames() const override {
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    // Press acts like show-menu, and both toggle: a second call closes the open list.
    if (action == showMenuAction() || action == pressAction()) {
      if (combo()->view()->isVisible()) {
        combo()->hidePopup();
      } else {
        combo()->showPopup();
      }
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  QComboBox* combo() const { return static_cast<QComboBox*>(object()); }
};

// A notice as screen readers see it: a notification named by its text.
class NoticeAccessible : public QAccessibleWidget {
 public:
  explicit NoticeAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Notification) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return static_cast<QLabel*>(object())->text();
    return QAccessibleWidget::text(kind);
  }
};

// Asked for each class of an object, most derived first, after the
// toolkit's own factory: it answers only for what the toolkit does not know.
QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
  // The name is one of the object's own classes, so the cast holds for subclasses too.
  if (className == QLatin1String(NamedComboBox::staticMetaObject.className())) {
    return new NamedComboAccessible(static_cast<QComboBox*>(object));
  }
  if (className == QLatin1String(NoticeLabel::staticMetaObject.className())) {
    return new NoticeAccessible(static_cast<QLabel*>(object));
  }
  // Tested whatever the class name, so a plain widget can carry the mark.
  if (object->isWidgetType() && object->property(kWindowProperty).toBool()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  return nullptr;
}

void InstallAccessibleFactory() {
  // A static local is initialised once, so later calls register nothing more.
  static const bool installed = [] {
    QAccessible::installFactory(AccessibleFor);
    return true;
  }();
  (void)installed;
}

}  // namespace

NamedComboBox::NamedComboBox(QWidget* parent) : QComboBox(parent) {
  InstallAccessibleFactory();
}

NoticeLabel::NoticeLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  InstallAccessibleFactory();
  // The text is also the spoken name, so markup would be read out as tags.
  setTextFormat(Qt::PlainText);
}

QWindow* WidgetPartAccessible::window() const {
  // Null once the widget is gone, or while its top-level window has no native handle yet.
  return widget_ ? widget_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* WidgetPartAccessible::parent() const {
  return QAccessible::queryAccessibleInterface(widget_.data());
}

void TellCurrentPart(QWidget* widget, int part) {
  // Part 0 is valid. For part 3 of an unfocused widget, only the selection event goes out.
  if (part < 0 || !QAccessible::isActive()) return;
  QAccessibleEvent selection(widget, QAccessible::Selection);
  selection.setChild(part);
  QAccessible::updateAccessibility(&selection);
  if (!widget->hasFocus()) return;
  QAccessibleEvent focus(widget, QAccessible::Focus);
  focus.setChild(part);
  QAccessible::updateAccessibility(&focus);
}

void AnnounceAsWindow(QWidget* window) {
  InstallAccessibleFactory();
  window->setProperty(kWindowProperty, true);
}

}  // namespace vitogram
