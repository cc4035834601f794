#pragma once

// The nutrient chart on screen: a ChartPicture in a focusable widget whose
// bars the keyboard, the mouse and a screen reader can reach one by one.
//
// The arrow keys (and Home, End, Page Up, Page Down) move the current bar;
// Enter, Space or a click chooses it. For a screen reader each bar is a list
// item of the widget, named as BarAccessibleName says («Белок: 6,4 из 96
// грамм, 7 %»), with its level's word as the description; the energy split
// follows the bars as a static text. Moving the current bar tells the screen
// reader that the focus moved to that item.

#include <optional>

#include <QWidget>

#include "app/chart/chartpicture.h"
#include "meal/nutrient_bars.h"

class QScrollArea;

namespace vitogram {

// The pixel size of the chart's texts, wherever the chart is shown.
inline constexpr int kChartFontPixels = 12;

class NutrientBarsView : public QWidget {
  Q_OBJECT

 public:
  // Its texts are prepared in `font`, the one it is shown in: once, not
  // first in the default font and again when the font is set.
  explicit NutrientBarsView(const QFont& font, QWidget* parent = nullptr);

  void SetFigures(const NutrientBars& bars, const std::optional<EnergySplit>& split,
                  const NormsChoice& norms = {});
  void Clear();
  bool HasFigures() const { return picture_.HasFigures(); }
  // What the view says without figures, in place of the calorie tab's hint
  // (NoFiguresHint): a diary's chart has its own.
  void SetNoFiguresHint(const QString& hint);
  const ChartPicture& Picture() const { return picture_; }

  // The current bar, an index into the bars (kReportBlocks order), -1 when
  // there are no figures.
  int CurrentBar() const { return current_; }
  void SetCurrentBar(int bar);

  // Where a bar's row is, in this widget's coordinates.
  QRect BarRect(int bar) const { return picture_.RowRect(bar); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 signals:
  // The user chose a bar (Enter, Space or a click).
  void BarChosen(int bar);
  void CurrentBarChanged(int bar);
  // The view came to have figures, or to have none.
  void FiguresChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void TellFocusedBar();
  void ShowCurrentBar();

  ChartPicture picture_;
  int current_ = -1;
};

// The bars named `barsName` in the chart's font, in a scroll area named
// `scrollName` that takes no focus of its own (the bars do), on the base
// colour.
struct ScrolledBars {
  QScrollArea* scroll;
  NutrientBarsView* bars;
};
ScrolledBars MakeScrolledBars(const char* barsName, const char* scrollName);

}  // namespace vitogram
