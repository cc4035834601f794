/*
 * Shows a weight chart picture as a widget and lets keyboard, mouse and screen reader pick one of
 * its points. All three go through SetCurrentPoint, which keeps the one current index, and a
 * choice is then reported by PointChosen. The accessible objects hold no figures: they read the
 * view's present picture whenever asked, by index. New figures replace the picture and carry the
 * current index over as far as it still fits. The export builds a picture of its own from the same
 * figures, leaving the one on screen alone.
 */
#include "app/chart/weightchartview.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "app/chart/chartkeys.h"
#include "app/kit/accessibility.h"

namespace vitogram {
namespace {

int PointCount(const WeightChartView& view) {
  return static_cast<int>(view.Picture().Figures().points.size());
}

// One measurement as a screen reader sees it: an item of the chart with no
// object of its own.
class WeightPointAccessible final : public WidgetPartAccessible, public QAccessibleActionInterface {
 public:
  WeightPointAccessible(WeightChartView* view, int index)
      : WidgetPartAccessible(view), view_(view), index_(index) {}

  // The item stands for a position, not for a certain measurement: after new figures it speaks for
  // whatever point has its index now. With fewer points it becomes invalid, and valid again when a
  // later period is long enough. The QPointer turns null once the view is gone.
  bool isValid() const override { return view_ && index_ < PointCount(*view_); }

  QString text(QAccessible::Text kind) const override {
    if (!isValid()) return {};
    const WeightChartFigures::Point& point =
        view_->Picture().Figures().points[static_cast<std::size_t>(index_)];
    if (kind == QAccessible::Name) return point.name;
    if (kind == QAccessible::Description) return point.classText;
    return {};
  }

  QRect rect() const override {
    if (!isValid()) return {};
    // The view paints the picture at its own origin, so the picture's coordinates are the widget's
    // and only need mapping to the screen.
    const QRect local = view_->Picture().PointRect(index_);
    return QRect(view_->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    if (!view_->isVisible()) state.invisible = true;
    state.focusable = true;
    state.selectable = true;
    if (view_->CurrentPoint() == index_) {
      state.selected = true;
      state.active = true;
      if (view_->hasFocus()) state.focused = true;
    }
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The caller gets an untyped pointer, so the cast must come first: with two base classes the
    // action part need not start where the object does.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
  // Either action moves the focus and the current point here; only a press also reports the
  // choice, after the point has become current.
  void doAction(const QString& name) override {
    if (!isValid()) return;
    view_->setFocus(Qt::OtherFocusReason);
    view_->SetCurrentPoint(index_);
    if (name == pressAction()) emit view_->PointChosen(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<WeightChartView> view_;
  int index_;
};

// The chart as a list of its measurements. The items are registered with
// QAccessible when first asked for, so that each keeps one identity while
// the chart lives; a period with more points makes more.
class WeightChartAccessible final : public QAccessibleWidget {
 public:
  explicit WeightChartAccessible(WeightChartView* view)
      : QAccessibleWidget(view, QAccessible::List) {}
  ~WeightChartAccessible() override {
    // The registered items belong to this object; an id of 0 marks one that was never asked for.
    for (const QAccessible::Id id : ids_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

  int childCount() const override { return PointCount(*View()); }
  // Asking first for item 4 makes the list five long with four zeros and creates that one item
  // only. The list does not shrink with the figures: items past the present count are refused by
  // the range check but kept, and serve again when the count grows. It is mutable because this
  // method is const.
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    if (ids_.size() <= static_cast<std::size_t>(index)) {
      ids_.resize(static_cast<std::size_t>(index) + 1, 0);
    }
    QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
    if (id == 0) {
      id = QAccessible::registerAccessibleInterface(new WeightPointAccessible(View(), index));
    }
    return QAccessible::accessibleInterface(id);
  }
  // Compares with the items made so far and creates none; an interface that did not come from
  // child gives -1.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t index = 0; index < ids_.size(); ++index) {
      if (ids_[index] != 0 && QAccessible::accessibleInterface(ids_[index]) == child) {
        return static_cast<int>(index);
      }
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // Uses the same reach as a mouse click, so the space between points belongs to no item.
    const int point = View()->Picture().PointNear(View()->mapFromGlobal(QPoint(x, y)));
    return point >= 0 ? child(point) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    if (!View()->hasFocus() || View()->CurrentPoint() < 0) return nullptr;
    return child(View()->CurrentPoint());
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return QStringLiteral("Диаграмма веса");
    if (kind == QAccessible::Description) {
      return View()->HasFigures() ? View()->Picture().Figures().zonesNote
                                  : QStringLiteral("В этом периоде измерений нет.");
    }
    return QAccessibleWidget::text(kind);
  }

 private:
  // The cast holds because the factory makes this object for a WeightChartView only.
  WeightChartView* View() const { return static_cast<WeightChartView*>(widget()); }

  mutable std::vector<QAccessible::Id> ids_;
};

// Null for objects of other classes leaves them to the other factories.
QAccessibleInterface* WeightChartAccessibleFactory(const QString&, QObject* object) {
  if (auto* view = qobject_cast<WeightChartView*>(object)) return new WeightChartAccessible(view);
  return nullptr;
}

void InstallWeightChartAccessibleFactory() {
  // Each view's constructor comes through here; the static's initialiser runs once, so the factory
  // is installed a single time.
  static const bool installed = [] {
    QAccessible::installFactory(&WeightChartAccessibleFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace

WeightChartView::WeightChartView(QWidget* parent) : QWidget(parent), picture_(font()) {
  InstallWeightChartAccessibleFactory();
  setFocusPolicy(Qt::StrongFocus);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Without this flag layouts would not ask heightForWidth, which the wrapping hint needs.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setBackgroundRole(QPalette::Base);
  // The picture paints no background, so the widget has to fill its own before each paint.
  setAutoFillBackground(true);
}

void WeightChartView::SetFigures(WeightChartFigures figures, char separator) {
  const bool had = picture_.HasFigures();
  // The picture is made anew for the font the view has now.
  picture_ = WeightChartPicture(font());
  picture_.SetFigures(std::move(figures), separator);
  // A new picture has width 0, and no resize event need follow, so the present width is given at
  // once.
  picture_.SetWidth(width());
  // The height differs between the hint and the chart, so the layout has to ask again.
  updateGeometry();
  update();
  if (QAccessible::isActive()) {
    // Tells a screen reader that the items have changed before the current one is announced below.
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
  }
  const int count = PointCount(*this);
  // With no point current the latest is taken, otherwise the index is kept within the new count.
  // Ten points at first make 9 current; four points then make it 3, and twenty after that leave it
  // at 3. No points reset it to -1, so the next figures start at the latest again.
  current_ = count == 0 ? -1 : std::clamp(current_ < 0 ? count - 1 : current_, 0, count - 1);
  // Told even if the index is the same, since another measurement may stand there now.
  TellFocusedPoint();
  if (had != picture_.HasFigures()) emit FiguresChanged();
}

void WeightChartView::Clear() {
  // Goes the way of new figures, so the layout, the current point, the screen reader and
  // FiguresChanged are all dealt with there.
  SetFigures({}, picture_.Separator());
}

// Brings an index beyond either end back to the nearest point and does nothing without points. It
// does not emit PointChosen; callers that mean a choice do so themselves.
void WeightChartView::SetCurrentPoint(int point) {
  const int count = PointCount(*this);
  if (count == 0) return;
  point = std::clamp(point, 0, count - 1);
  if (point == current_) return;
  current_ = point;
  update();
  TellFocusedPoint();
}

void WeightChartView::TellFocusedPoint() {
  TellCurrentPart(this, current_);
}

QSize WeightChartView::sizeHint() const {
  const int width = std::max(picture_.MinimumWidth(), 640);
  return {width, picture_.HeightForWidth(width)};
}

QSize WeightChartView::minimumSizeHint() const {
  return {picture_.MinimumWidth(), picture_.HeightForWidth(picture_.MinimumWidth())};
}

int WeightChartView::heightForWidth(int width) const {
  return picture_.HeightForWidth(width);
}

void WeightChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  picture_.Paint(painter, ChartColours::FromPalette(palette()), current_, hasFocus());
}

void WeightChartView::resizeEvent(QResizeEvent* event) {
  // The points move with the width, so the picture must know it before the next paint or hit test.
  // Below its minimum the picture keeps that minimum and is cut off at the right.
  picture_.SetWidth(width());
  QWidget::resizeEvent(event);
}

void WeightChartView::keyPressEvent(QKeyEvent* event) {
  // Arrow keys on the numeric keypad carry this modifier and should work like the others. Any
  // other modifier sends the key on to QWidget, which leaves combinations such as Ctrl+S to the
  // window. With figures present current_ is a valid index, so it can be emitted below.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (!picture_.HasFigures() || modifiers.toInt() != 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  constexpr int kPage = 7;  // a week of daily measurements
  if (const std::optional<int> next =
          ItemAfterKey(event->key(), current_, PointCount(*this), kPage)) {
    SetCurrentPoint(*next);
  } else if (ChoosesItem(event->key())) {
    emit PointChosen(current_);
  } else {
    QWidget::keyPressEvent(event);
  }
}

void WeightChartView::mousePressEvent(QMouseEvent* event) {
  const int point = picture_.PointNear(event->position().toPoint());
  // Without figures PointNear gives -1, so a click on the hint ends here too.
  if (event->button() != Qt::LeftButton || point < 0) {
    QWidget::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  SetCurrentPoint(point);
  // Emitted even if the point was current already, when SetCurrentPoint returns early, so a second
  // click chooses it again.
  emit PointChosen(point);
}

void WeightChartView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The dotted frame around the current point depends on the focus, so gaining or losing it needs
  // a repaint.
  update();
  TellFocusedPoint();
}

void WeightChartView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

ExportedChart ExportWeightChart(const WeightChartView& view, const QString& title) {
  WeightChartPicture picture(view.font());
  // Works on a copy of the figures at the export's width, so the layout on screen stays as it is.
  // Without figures the new picture is left empty and draws the hint.
  if (view.HasFigures()) picture.SetFigures(view.Picture().Figures(), view.Picture().Separator());
  picture.SetWidth(kChartExportWidth);
  return {std::make_shared<DrawingOf<WeightChartPicture>>(std::move(picture)), title,
          QStringLiteral("Вес по дням, в среднем за 7 дней, и зоны индекса массы тела")};
}

}  // namespace vitogram
