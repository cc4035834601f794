#pragma once

// The weight chart on screen: a WeightChartPicture in a focusable widget
// whose measurements the keyboard, the mouse and a screen reader reach one
// by one, as the nutrient chart's bars are.
//
// The arrow keys (and Home, End, Page Up, Page Down) move the current
// measurement; Enter, Space or a click chooses it. For a screen reader the
// chart is a list whose items are the measurements, each named by its
// date, its weight and the day's moving average, its classification as the
// description; moving the current one tells the screen reader that the
// focus moved to that item. It prints and saves through ChartExportActions.

#include <QWidget>

#include "app/chart/chartexport.h"
#include "app/chart/weightchartpicture.h"

namespace vitogram {

class WeightChartView : public QWidget {
  Q_OBJECT

 public:
  explicit WeightChartView(QWidget* parent = nullptr);

  void SetFigures(WeightChartFigures figures, char separator);
  void Clear();
  bool HasFigures() const { return picture_.HasFigures(); }
  const WeightChartPicture& Picture() const { return picture_; }

  // The current measurement, an index into the figures' points, -1 when
  // there are none.
  int CurrentPoint() const { return current_; }
  void SetCurrentPoint(int point);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 signals:
  // The user chose a measurement (Enter, Space or a click).
  void PointChosen(int point);
  // The view came to have figures, or to have none.
  void FiguresChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void TellFocusedPoint();

  WeightChartPicture picture_;
  int current_ = -1;
};

// The chart as it prints and is saved, under `title`.
ExportedChart ExportWeightChart(const WeightChartView& view, const QString& title);

}  // namespace vitogram
