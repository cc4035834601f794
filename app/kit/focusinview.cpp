#include "app/kit/focusinview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScrollArea>

namespace vitogram {
namespace {

// Room kept around what is scrolled into view, so that its frame shows.
constexpr int kFocusMargin = 8;
// Set on a list whose current cell is followed.
constexpr char kFollowedProperty[] = "vitogramCellFollowed";

class FocusInView : public QObject {
 public:
  explicit FocusInView(QScrollArea* scroll) : QObject(scroll), scroll_(scroll) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Show(now); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        QApplication::mouseButtons() == Qt::NoButton) {
      qApp->removeEventFilter(this);
      // After the control has had the release: a button clicked has then
      // been pressed.
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (QWidget* focused = afterRelease_) Show(focused);
            afterRelease_ = nullptr;
          },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Show(QWidget* focused) {
    // The focus also moves while the window is taken down, when the scroll
    // area is no longer one.
    if (!qobject_cast<QScrollArea*>(static_cast<QObject*>(scroll_))) return;
    QWidget* content = scroll_->widget();
    if (!focused || !content || !content->isAncestorOf(focused)) return;
    // A control that a click gives the focus is scrolled into view once
    // the mouse button is up: moved under the pressed button, a button
    // partly in view would not take the click.
    if (QApplication::mouseButtons() != Qt::NoButton) {
      if (!afterRelease_) qApp->installEventFilter(this);
      afterRelease_ = focused;
      return;
    }
    if (auto* list = qobject_cast<QAbstractItemView*>(focused)) {
      Follow(list);
      ShowCurrentCell(list);
      return;
    }
    // The whole control where the client area has room for it, and its
    // caret, if it has one, in any case (an open amount editor is the
    // cell itself).
    ShowPart(focused, focused->rect());
    scroll_->ensureWidgetVisible(focused, kFocusMargin, kFocusMargin);
  }

  void Follow(QAbstractItemView* list) {
    if (list->property(kFollowedProperty).toBool() || !list->selectionModel()) return;
    list->setProperty(kFollowedProperty, true);
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, list] {
      if (list->hasFocus()) ShowCurrentCell(list);
    });
  }

  // The whole list if the client area has room for it, and its current cell
  // in any case.
  void ShowCurrentCell(QAbstractItemView* list) {
    ShowPart(list, list->rect());
    const QModelIndex current = list->currentIndex();
    if (!current.isValid()) return;
    list->scrollTo(current);
    const QRect cell = list->visualRect(current);
    if (!cell.isEmpty()) ShowPart(list->viewport(), cell);
  }

  // Scrolls `part` of `widget` into view, with a margin; a part larger than
  // the view shows from its top left.
  void ShowPart(const QWidget* widget, const QRect& part) {
    const QPoint centre = widget->mapTo(scroll_->widget(), part.center());
    scroll_->ensureVisible(centre.x(), centre.y(), part.width() / 2 + kFocusMargin,
                           part.height() / 2 + kFocusMargin);
  }

  QScrollArea* scroll_;
  QPointer<QWidget> afterRelease_;
};

}  // namespace

void KeepFocusInView(QScrollArea* scroll) {
  new FocusInView(scroll);
}

}  // namespace vitogram
