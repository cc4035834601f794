/*
 * Shows a ChartPicture as a widget with one current bar and presents the same bars to screen
 * readers through QAccessible. Figures enter by SetFigures and stay in the picture, from which
 * painting, hit tests and the accessible items read them. Arrow keys, clicks and accessible
 * actions meet in SetCurrentBar, which repaints, scrolls, tells the screen reader and emits
 * CurrentBarChanged; choosing a bar is the separate signal BarChosen. After a change of contents
 * the picture must be given the widget's width again before it is used.
 */
#include "app/chart/nutrientbarsview.h"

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
#include <QScrollArea>

#include "app/chart/chartkeys.h"
#include "app/chart/charttexts.h"
#include "app/kit/accessibility.h"
#include "app/kit/fonts.h"

namespace vitogram {
namespace {

constexpr int kBarCount = static_cast<int>(kReportBlockCount);

// One bar, or (at index kBarCount) the energy split, as a screen reader sees
// it: an item of the chart with no object of its own.
class ChartItemAccessible final : public WidgetPartAccessible, public QAccessibleActionInterface {
 public:
  // The view goes to the base class and into a QPointer of its own, which turns null when the view
  // is destroyed.
  ChartItemAccessible(NutrientBarsView* view, int index)
      : WidgetPartAccessible(view), view_(view), index_(index) {}

  // A client may still hold the item after the chart was cleared or destroyed, so the methods that
  // read the picture or act on the view ask here first.
  bool isValid() const override { return view_ && view_->HasFigures(); }

  QString text(QAccessible::Text kind) const override {
    if (!isValid()) return {};
    const ChartPicture& picture = view_->Picture();
    if (IsSplit()) {
      return kind == QAccessible::Name ? QStringLiteral("Энергия белков, жиров и углеводов: ") +
                                             EnergySplitText(picture.Split())
                                       : QString();
    }
    const NutrientBar& bar = picture.Bars()[static_cast<std::size_t>(index_)];
    switch (kind) {
      case QAccessible::Name:
        return BarAccessibleName(bar);
      case QAccessible::Description:
        return LevelLabel(bar.level);
      default:
        return {};
    }
  }

  QRect rect() const override {
    if (!isValid()) return {};
    // The rectangles are in the view's coordinates and QAccessible wants the screen's. Mapping the
    // corner is enough, as the size stays the same.
    const QRect local = IsSplit() ? view_->Picture().SplitRect() : view_->BarRect(index_);
    return QRect(view_->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override {
    return IsSplit() ? QAccessible::StaticText : QAccessible::ListItem;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    if (!view_->isVisible()) state.invisible = true;
    // The split can be neither focused nor selected, so it leaves before the flags of a bar are
    // set.
    if (IsSplit()) {
      state.readOnly = true;
      return state;
    }
    state.focusable = true;
    state.selectable = true;
    // The current bar counts as selected even while the focus is elsewhere; `focused` also needs
    // the widget to have the keyboard focus.
    if (view_->CurrentBar() == index_) {
      state.selected = true;
      state.active = true;
      if (view_->hasFocus()) state.focused = true;
    }
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface && !IsSplit()) {
      // The cast matters: with two base classes the action part lies at another address than the
      // object, and the caller turns the void pointer straight back into an action interface.
      return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
  }

  // Actions: «press» chooses the bar as Enter does, «setFocus» makes it
  // current.
  QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
  void doAction(const QString& name) override {
    if (!isValid()) return;
    // Both actions make the bar current, and a press then also chooses it. As with a click, the
    // bar is already current when BarChosen is heard.
    if (name == setFocusAction() || name == pressAction()) {
      view_->setFocus(Qt::OtherFocusReason);
      view_->SetCurrentBar(index_);
    }
    if (name == pressAction()) emit view_->BarChosen(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  bool IsSplit() const { return index_ == kBarCount; }

  QPointer<NutrientBarsView> view_;
  int index_;
};

// The chart as a list of its bars and the split. The items are made once,
// when first asked for, and registered with QAccessible so that they keep
// one identity for as long as the chart lives.
class NutrientBarsAccessible final : public QAccessibleWidget {
 public:
  explicit NutrientBarsAccessible(NutrientBarsView* view)
      : QAccessibleWidget(view, QAccessible::List) {}
  // The registered items belong to QAccessible's cache, so they are removed by id and not deleted
  // here. An id of 0 marks an item that was never asked for.
  ~NutrientBarsAccessible() override {
    for (const QAccessible::Id id : ids_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

  // The split is the last child, at index kBarCount. Without figures there are no children, and
  // child() then answers null for any index.
  int childCount() const override { return View()->HasFigures() ? kBarCount + 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // The ids are mutable because the items are made inside const queries. Clearing the figures
    // leaves them in place, so an item made earlier serves the next figures too.
    if (ids_.empty()) ids_.assign(kBarCount + 1, 0);
    QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
    if (id == 0) {
      id = QAccessible::registerAccessibleInterface(new ChartItemAccessible(View(), index));
    }
    return QAccessible::accessibleInterface(id);
  }
  // Looks among the items already made and creates none; a pointer that is not one of them gives
  // -1.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t index = 0; index < ids_.size(); ++index) {
      if (ids_[index] != 0 && QAccessible::accessibleInterface(ids_[index]) == child) {
        return static_cast<int>(index);
      }
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // The hit test knows bars alone, so a point over the split or between the rows yields null.
    const int bar = View()->Picture().BarAt(View()->mapFromGlobal(QPoint(x, y)));
    return bar >= 0 ? child(bar) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    if (!View()->hasFocus() || View()->CurrentBar() < 0) return nullptr;
    return child(View()->CurrentBar());
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return QStringLiteral("Диаграмма");
    // With figures, the list says what its bars are measured against, as
    // the line under the split does.
    if (kind == QAccessible::Description) {
      return View()->HasFigures() ? NormsSourceText(View()->Picture().Norms())
                                  : View()->Picture().NoFiguresText();
    }
    return QAccessibleWidget::text(kind);
  }

 private:
  NutrientBarsView* View() const { return static_cast<NutrientBarsView*>(widget()); }

  mutable std::vector<QAccessible::Id> ids_;
};

// QAccessible offers each object to its installed factories in turn; null leaves the object to the
// others.
QAccessibleInterface* ChartAccessibleFactory(const QString&, QObject* object) {
  if (auto* view = qobject_cast<NutrientBarsView*>(object)) {
    return new NutrientBarsAccessible(view);
  }
  return nullptr;
}

void InstallChartAccessibleFactory() {
  // A local static is initialised once per process, so further charts do not install the factory
  // again.
  static const bool installed = [] {
    QAccessible::installFactory(&ChartAccessibleFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace

NutrientBarsView::NutrientBarsView(const QFont& font, QWidget* parent)
    : QWidget(parent), picture_(font) {
  // The picture already has this font from the initialiser list, so that changeEvent can find the
  // two equal and prepare nothing twice.
  setFont(font);
  InstallChartAccessibleFactory();
  setFocusPolicy(Qt::StrongFocus);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Lets the surrounding layout or scroll area take the height from the width it gives.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void NutrientBarsView::SetFigures(const NutrientBars& bars, const std::optional<EnergySplit>& split,
                                  const NormsChoice& norms) {
  // The old state is read before the picture is replaced; it decides below whether the layout, the
  // list of children and FiguresChanged are concerned.
  const bool had = picture_.HasFigures();
  const int minimumWidth = picture_.MinimumWidth();
  picture_.SetFigures(bars, split, norms);
  picture_.SetWidth(width());
  // A new size would lay the window out again, which costs more than the
  // chart's paint; the figures of most meals fit the room they had.
  if (!had || picture_.MinimumWidth() != minimumWidth) updateGeometry();
  update();
  if (QAccessible::isActive()) {
    // Children appear only on the way from no figures to some. Otherwise the items stay and just
    // their names change, the split's included, hence the loop up to and including kBarCount.
    if (!had) {
      QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
      QAccessible::updateAccessibility(&reorder);
    }
    for (int item = 0; item <= kBarCount; ++item) {
      QAccessibleEvent renamed(this, QAccessible::NameChanged);
      renamed.setChild(item);
      QAccessible::updateAccessibility(&renamed);
    }
  }
  // The current bar survives new figures. SetCurrentBar would return at once for it, so its new
  // text is told directly; after Clear the index is -1 and the first bar is taken.
  if (current_ < 0) {
    SetCurrentBar(0);
  } else {
    TellFocusedBar();
  }
  if (!had) emit FiguresChanged();
}

void NutrientBarsView::SetNoFiguresHint(const QString& hint) {
  picture_.SetNoFiguresHint(hint);
  picture_.SetWidth(width());
  updateGeometry();
  update();
}

void NutrientBarsView::Clear() {
  const bool had = picture_.HasFigures();
  picture_.Clear();
  picture_.SetWidth(width());
  // Set directly, since SetCurrentBar does nothing without figures and would clamp -1 to 0.
  // CurrentBarChanged(-1) goes out even if the view was empty before; FiguresChanged does not.
  current_ = -1;
  updateGeometry();
  update();
  if (QAccessible::isActive()) {
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
  }
  emit CurrentBarChanged(current_);
  if (had) emit FiguresChanged();
}

void NutrientBarsView::SetCurrentBar(int bar) {
  if (!picture_.HasFigures()) return;
  // Out-of-range values go to the nearest end, so -3 becomes 0. The test for an unchanged bar also
  // ends the echo when a listener of CurrentBarChanged sets the same bar again, which is why
  // current_ is stored before the signal.
  bar = std::clamp(bar, 0, kBarCount - 1);
  if (bar == current_) return;
  current_ = bar;
  update();
  ShowCurrentBar();
  TellFocusedBar();
  emit CurrentBarChanged(current_);
}

void NutrientBarsView::TellFocusedBar() {
  TellCurrentPart(this, current_);
}

void NutrientBarsView::ShowCurrentBar() {
  // The chart sits in a scroll area on screen.
  for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(ancestor)) {
      const QRect row = BarRect(current_);
      // The margin is counted from the row's centre: for a row 20 pixels high, 20 pixels above and
      // below it are shown, which is the row and half of each neighbour.
      scroll->ensureVisible(row.center().x(), row.center().y(), 0, row.height());
      return;
    }
  }
}

QSize NutrientBarsView::sizeHint() const {
  const int width = std::max(picture_.MinimumWidth(), 640);
  return {width, picture_.HeightForWidth(width)};
}

QSize NutrientBarsView::minimumSizeHint() const {
  // The height is the one that the narrowest width needs, so the two belong together.
  return {picture_.MinimumWidth(), picture_.HeightForWidth(picture_.MinimumWidth())};
}

int NutrientBarsView::heightForWidth(int width) const {
  return picture_.HeightForWidth(width);
}

void NutrientBarsView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The colours are taken from the palette at each paint, so nothing has to be prepared again when
  // it changes.
  picture_.Paint(painter, ChartColours::FromPalette(palette()), current_, hasFocus());
}

void NutrientBarsView::resizeEvent(QResizeEvent* event) {
  picture_.SetWidth(width());
  QWidget::resizeEvent(event);
}

void NutrientBarsView::keyPressEvent(QKeyEvent* event) {
  // Keys of the numeric pad carry a modifier of their own, dropped here so that they work like the
  // others. With Ctrl, Shift or Alt held the key is left to the base class.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (!picture_.HasFigures() || modifiers.toInt() != 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  // A page is as many rows as the visible part shows.
  const int page = std::max(1, visibleRegion().boundingRect().height() / BarRect(0).height() - 1);
  // A page keeps one row in common with the last: 400 visible pixels and rows of 20 give 400 / 20
  // - 1 = 19 bars, and at least 1 in a low window. The row height is divided by, so the test for
  // figures has to come before. Keys that neither move nor choose go on to the base class.
  if (const std::optional<int> next = ItemAfterKey(event->key(), current_, kBarCount, page)) {
    SetCurrentBar(*next);
  } else if (ChoosesItem(event->key())) {
    emit BarChosen(current_);
  } else {
    QWidget::keyPressEvent(event);
  }
}

void NutrientBarsView::mousePressEvent(QMouseEvent* event) {
  const int bar = picture_.BarAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || bar < 0) {
    QWidget::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  // The bar becomes current before it is chosen. A click on the bar that is already current still
  // emits BarChosen.
  SetCurrentBar(bar);
  emit BarChosen(bar);
}

void NutrientBarsView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The focus is part of the drawing, as paintEvent passes hasFocus(), so gaining or losing it
  // needs a repaint.
  update();
  TellFocusedBar();
}

void NutrientBarsView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void NutrientBarsView::changeEvent(QEvent* event) {
  // The texts are prepared again only in a font they are not in already.
  if (event->type() == QEvent::FontChange && font() != picture_.Font()) {
    // The new picture is filled aside while the old one still supplies the hint, the figures and
    // the norms, and replaces it at the end. The current bar is an index and stays valid.
    ChartPicture refreshed(font());
    refreshed.SetNoFiguresHint(picture_.NoFiguresText());
    if (picture_.HasFigures()) {
      refreshed.SetFigures(picture_.Bars(), picture_.Split(), picture_.Norms());
    }
    refreshed.SetWidth(width());
    picture_ = std::move(refreshed);
    updateGeometry();
  }
  QWidget::changeEvent(event);
}

// The scroll area owns the bars through setWidget, but has no parent itself: the caller must put
// it into a layout or another widget.
ScrolledBars MakeScrolledBars(const char* barsName, const char* scrollName) {
  auto* bars = new NutrientBarsView(DialogFont(kChartFontPixels));
  bars->setObjectName(QLatin1String(barsName));
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QLatin1String(scrollName));
  scroll->setWidgetResizable(true);
  scroll->setWidget(bars);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setBackgroundRole(QPalette::Base);
  return {scroll, bars};
}

}  // namespace vitogram
