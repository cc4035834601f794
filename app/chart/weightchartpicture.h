#pragma once

// The weight chart as a picture: where each part goes at a given width and
// how it is drawn, the same on screen, on paper and in the exported files.
//
// From the top: the legend (a point for a measurement, a line for the
// moving average) and the line that says of which height and age the
// shaded zones are; then the plot, the weight upwards and the period's days
// across: the zones of the BMI classification at that height shaded across
// it, each named at its left where it is high enough; the scale of
// kilograms at the left, the days below; each measurement a point, the
// moving average a line through the days that have one, broken where a
// week holds no measurement. Without figures it says what to do instead.

#include <optional>
#include <vector>

#include <QDate>
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>

#include "app/chart/chartcolours.h"
#include "number/decimal.h"

class QPainter;

namespace vitogram {

// What the weight chart shows of a period.
struct WeightChartFigures {
  QDate first;  // the period
  QDate last;
  struct Point {
    QDate date;
    Decimal4 weight = 0;  // kg
    QString name;         // for a screen reader: the date, weight and average
    QString classText;    // its classification, or empty
  };
  std::vector<Point> points;  // by date
  QDate averageFirst;         // the day of average[0]
  std::vector<std::optional<Decimal4>> average;
  struct Zone {
    Decimal4 from = 0;  // kg
    std::optional<Decimal4> to;
    QString name;  // its classification
  };
  std::vector<Zone> zones;  // from the lightest up; only those that have a classification
  QString zonesNote;        // of which height and age the zones are
};

class WeightChartPicture {
 public:
  explicit WeightChartPicture(const QFont& font);
  const QFont& Font() const { return font_; }

  // Shows `figures`, writing the weights with `separator`.
  void SetFigures(WeightChartFigures figures, char separator);
  void Clear();
  bool HasFigures() const { return hasFigures_; }
  const WeightChartFigures& Figures() const { return figures_; }
  char Separator() const { return separator_; }

  int MinimumWidth() const;
  int HeightForWidth(int width) const;
  // Lays the picture out at `width` (at least MinimumWidth).
  void SetWidth(int width);
  int Width() const { return width_; }
  int Height() const { return HeightForWidth(width_); }

  // Where the point of measurement `index` is drawn, and a square around it.
  QPointF PointAt(int index) const;
  QRect PointRect(int index) const;
  // The measurement whose point is nearest to `at`, if within reach; -1.
  int PointNear(QPoint at) const;

  // Draws the whole picture at the origin; `current` is the highlighted
  // point (-1 for none), with a focus frame when `focused`.
  void Paint(QPainter& painter, const ChartColours& colours, int current = -1,
             bool focused = false) const;

 private:
  // The plot's room at the present width.
  QRect PlotRect() const;
  double YOf(Decimal4 weight) const;
  double XOf(QDate day) const;
  void PaintZones(QPainter& painter, const ChartColours& colours) const;
  void PaintScales(QPainter& painter, const ChartColours& colours) const;
  void PaintLegend(QPainter& painter, const ChartColours& colours) const;
  void PaintAverage(QPainter& painter, const ChartColours& colours) const;
  void PaintPoints(QPainter& painter, const ChartColours& colours, int current, bool focused) const;

  QFont font_;
  int lineHeight_;
  int scaleWidth_ = 0;  // of the kilograms' figures
  int width_ = 0;
  bool hasFigures_ = false;
  WeightChartFigures figures_;
  char separator_ = ',';
  // The weights the plot spans, and the step of its scale, kg x 10000.
  Decimal4 lowest_ = 0;
  Decimal4 highest_ = 0;
  Decimal4 step_ = 0;
};

}  // namespace vitogram
