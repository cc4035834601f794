/*
 * Turns a period's measurements into a scale of round kilograms and maps weights and days onto a
 * fixed-height plot. SetFigures does the lasting work: it fixes the scale's ends, its step and the
 * width of its labels. The rest is worked out again at each call from those values and the width,
 * so SetWidth needs no new figures but must come before painting. PlotRect, XOf and YOf are the
 * geometry shared by the drawing steps and the hit test, which keeps a click and the drawn point
 * in agreement. Without points only the hint is measured and drawn.
 */
#include "app/chart/weightchartpicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPolygonF>

#include "meal/wide.h"

namespace vitogram {
namespace {

constexpr int kWeightMargin = 8;
constexpr int kWeightGap = 8;
constexpr int kWeightPlotHeight = 320;
constexpr int kWeightMinimumWidth = 480;
constexpr double kWeightPointRadius = 4;
constexpr double kWeightCurrentRadius = 7.5;
constexpr double kWeightAverageWidth = 2.5;
// A weight spans at least this on the scale, so that a few grams do not
// fill the plot.
constexpr Decimal4 kWeightLeastSpan = 2 * kDecimal4Scale;
// Compared with a division that drops the remainder, so it bounds the whole steps in the span;
// rounding the ends outwards can add ticks beyond it.
constexpr int kWeightMostTicks = 6;
// The days between two labels of the days' scale, the fewest that fit.
constexpr std::array<int, 9> kWeightDaySteps = {1, 2, 7, 14, 28, 91, 182, 364, 728};

QString NoWeightsHint() {
  return QStringLiteral(
      "В этом периоде измерений нет. Вес, рост и возраст записываются в дневник на вкладке "
      "«ИМТ»: «Файл» → «Записать в дневник…» (Ctrl+S).");
}

// Steps of 91 days and more get month and year, shorter ones day and month, so the label's kind
// follows from the step alone.
QString WeightDayLabel(QDate day, int step) {
  const QLocale russian(QLocale::Russian);
  // A month standing alone takes its nominative, «сент. 2026»; a date
  // format has no letters for that.
  return step >= 91 ? russian.standaloneMonthName(day.month(), QLocale::ShortFormat) + u' ' +
                          QString::number(day.year())
                    : russian.toString(day, QStringLiteral("d MMM"));
}

// The widest label of either kind, over the twelve months: their short
// names differ in length, «мая» beside «сент.».
int WidestWeightDayLabel(const QFontMetrics& metrics) {
  int widest = 0;
  for (int month = 1; month <= 12; ++month) {
    for (const int step : {1, 91}) {
      // The 28th exists in every month and has two digits; the steps 1 and 91 stand for the two
      // kinds of label.
      widest =
          std::max(widest, metrics.horizontalAdvance(WeightDayLabel(QDate(2026, month, 28), step)));
    }
  }
  return widest;
}

// The step of the kilograms' scale, 1, 2 or 5 times a power of ten, the
// least that needs no more than kWeightMostTicks for `span`.
Decimal4 WeightScaleStep(wide::Int128 span) {
  // Works in wide arithmetic, since the span of two Decimal4 values and the growing power may not
  // fit Decimal4. The loop ends because each round makes the step ten times larger. A span of 2,4
  // kg is 24000: steps of 1000 and 2000 give 24 and 12, 5000 gives 4, so the step is 0,5 kg.
  wide::Int128 power = 1000;  // 0,1 kg
  for (;;) {
    for (const int times : {1, 2, 5}) {
      const wide::Int128 step = power * times;
      if (span / step <= kWeightMostTicks) return wide::Saturate(step);
    }
    power *= 10;
  }
}

}  // namespace

// The line height is measured once here and the layout counts on it, so another font needs another
// picture.
WeightChartPicture::WeightChartPicture(const QFont& font)
    : font_(font), lineHeight_(QFontMetrics(font).height()) {}

void WeightChartPicture::SetFigures(WeightChartFigures figures, char separator) {
  figures_ = std::move(figures);
  separator_ = separator;
  // Points alone decide whether there is a chart: averages or zones without a point leave the
  // hint. The early return keeps the scale of the former figures, which is why users of the scale
  // check hasFigures_ first or need a valid point.
  hasFigures_ = !figures_.points.empty();
  if (!hasFigures_) return;
  // The plot spans every point and every day's average, with room around.
  wide::Int128 low = std::numeric_limits<Decimal4>::max();
  wide::Int128 high = std::numeric_limits<Decimal4>::min();
  const auto take = [&](Decimal4 weight) {
    low = std::min<wide::Int128>(low, weight);
    high = std::max<wide::Int128>(high, weight);
  };
  for (const WeightChartFigures::Point& point : figures_.points) take(point.weight);
  for (const std::optional<Decimal4>& average : figures_.average) {
    if (average) take(*average);
  }
  // A single weight of 70 kg has no span; it grows by 1 kg each way to 69 and 71, which also keeps
  // the scale from collapsing to nothing.
  if (high - low < kWeightLeastSpan) {
    const wide::Int128 grow = (kWeightLeastSpan - (high - low)) / 2;
    low -= grow;
    high += grow;
  }
  // A tenth of the span on either side keeps the outermost points off the plot's edges.
  const wide::Int128 room = (high - low) / 10;
  low -= room;
  high += room;
  const Decimal4 step = WeightScaleStep(high - low);
  // Division rounds towards zero, which for a negative value is upwards, so one step is taken off
  // then. The room added below a very small weight can make the low end negative.
  const auto floorTo = [step](wide::Int128 value) {
    wide::Int128 steps = value / step;
    if (steps * step > value) --steps;
    return steps * step;
  };
  lowest_ = wide::Saturate(floorTo(low));
  // Rounds up by adding a step unless the value already is a multiple. Weights of 70 and 75 kg get
  // room to 69,5 and 75,5, a step of 1 kg and a scale from 69 to 76, so both ends carry a tick.
  highest_ = wide::Saturate(floorTo(high) + (floorTo(high) < high ? step : 0));
  step_ = step;
  const QFontMetrics metrics(font_);
  scaleWidth_ = 0;
  // The counter is wide so that the last addition, which passes highest_, cannot overflow.
  // PaintScales walks the same ticks, so the widest label measured here is the widest drawn.
  for (wide::Int128 tick = lowest_; tick <= highest_; tick += step_) {
    scaleWidth_ = std::max(scaleWidth_, metrics.horizontalAdvance(QString::fromStdString(
                                            FormatDecimal(wide::Saturate(tick), separator_))));
  }
}

void WeightChartPicture::Clear() {
  figures_ = {};
  hasFigures_ = false;
}

int WeightChartPicture::MinimumWidth() const {
  return kWeightMinimumWidth;
}

// Only the hint's height depends on the width, as it wraps; it is measured at the same width that
// Paint gives it. With figures and a line height of 16 the sum is 8 + 32 + 8 + 320 + 4 + 16 + 8 =
// 396. PlotRect and PaintScales place their parts by the same terms, so a change here must be made
// there too.
int WeightChartPicture::HeightForWidth(int width) const {
  if (!hasFigures_) {
    const QRect hint = QFontMetrics(font_).boundingRect(
        QRect(0, 0, std::max(width, kWeightMinimumWidth) - 2 * kWeightMargin, 10000),
        Qt::TextWordWrap, NoWeightsHint());
    return 2 * kWeightMargin + hint.height();
  }
  // The legend, the zones' note, the plot, the days.
  return kWeightMargin + 2 * lineHeight_ + kWeightGap + kWeightPlotHeight + kWeightGap / 2 +
         lineHeight_ + kWeightMargin;
}

void WeightChartPicture::SetWidth(int width) {
  width_ = std::max(width, kWeightMinimumWidth);
}

// The left edge moves with the widest kilogram label, so new figures can shift the plot sideways
// at an unchanged width.
QRect WeightChartPicture::PlotRect() const {
  const int left = kWeightMargin + scaleWidth_ + kWeightGap;
  const int top = kWeightMargin + 2 * lineHeight_ + kWeightGap;
  return QRect(left, top, std::max(1, width_ - left - kWeightMargin), kWeightPlotHeight);
}

// Heavier is higher, so the share is taken off the lower edge. QRect's bottom() is the last row
// inside, hence the added 1: lowest_ falls on the lower edge and highest_ exactly on the top.
double WeightChartPicture::YOf(Decimal4 weight) const {
  const QRect plot = PlotRect();
  const double share = static_cast<double>(weight - lowest_) /
                       static_cast<double>(std::max<Decimal4>(1, highest_ - lowest_));
  return plot.bottom() + 1 - share * plot.height();
}

// Both ends of the period count as days, and each day is drawn at the middle of its own column.
// Seven days on 700 pixels put the first at 50 and the last at 650 from the left.
double WeightChartPicture::XOf(QDate day) const {
  const QRect plot = PlotRect();
  const double days = static_cast<double>(figures_.first.daysTo(figures_.last) + 1);
  return plot.left() +
         (static_cast<double>(figures_.first.daysTo(day)) + 0.5) * plot.width() / days;
}

QPointF WeightChartPicture::PointAt(int index) const {
  const WeightChartFigures::Point& point = figures_.points[static_cast<std::size_t>(index)];
  return {XOf(point.date), YOf(point.weight)};
}

// The ring's radius 7.5 rounds up to 8 and gets 2 more, so the square reaches 10 pixels each way,
// 21 across, and encloses the ring with its pen.
QRect WeightChartPicture::PointRect(int index) const {
  const QPointF at = PointAt(index);
  const int reach = static_cast<int>(std::ceil(kWeightCurrentRadius)) + 2;
  return QRect(static_cast<int>(at.x()) - reach, static_cast<int>(at.y()) - reach, 2 * reach + 1,
               2 * reach + 1);
}

int WeightChartPicture::PointNear(QPoint at) const {
  if (!hasFigures_) return -1;
  int nearest = -1;
  // Distances are compared squared, which spares the root. The comparison is strict: a point
  // exactly 12 pixels away is out of reach, and of two equally near points the earlier one wins.
  double best = 12 * 12;  // within 12 pixels
  for (int index = 0; index < static_cast<int>(figures_.points.size()); ++index) {
    const QPointF offset = PointAt(index) - QPointF(at);
    const double distance = QPointF::dotProduct(offset, offset);
    if (distance < best) {
      best = distance;
      nearest = index;
    }
  }
  return nearest;
}

void WeightChartPicture::Paint(QPainter& painter, const ChartColours& colours, int current,
                               bool focused) const {
  painter.save();
  painter.setFont(font_);
  if (!hasFigures_) {
    painter.setPen(colours.text);
    painter.drawText(QRect(kWeightMargin, kWeightMargin, width_ - 2 * kWeightMargin,
                           Height() - 2 * kWeightMargin),
                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, NoWeightsHint());
    painter.restore();
    return;
  }
  // The order is the stacking: zones lie under the grid, the average over both, and the points on
  // top, where the line cannot hide them.
  painter.setRenderHint(QPainter::Antialiasing);
  PaintZones(painter, colours);
  PaintScales(painter, colours);
  PaintAverage(painter, colours);
  PaintPoints(painter, colours, current, focused);
  PaintLegend(painter, colours);
  painter.restore();
}

void WeightChartPicture::PaintZones(QPainter& painter, const ChartColours& colours) const {
  const QRect plot = PlotRect();
  const QFontMetrics metrics(font_);
  for (const WeightChartFigures::Zone& zone : figures_.zones) {
    // A zone without an upper end runs to the top of the scale. One wholly outside the scale ends
    // up with its end not above its start and is skipped. On a scale from 69 to 76 kg a zone from
    // 65 to 72 is drawn from 69 to 72.
    const Decimal4 from = std::max(zone.from, lowest_);
    const Decimal4 to = zone.to ? std::min(*zone.to, highest_) : highest_;
    if (to <= from) continue;
    // Cut to the plot in its own geometry, as every file format shows it.
    const QRectF band(plot.left(), YOf(to), plot.width(), YOf(from) - YOf(to));
    painter.fillRect(band, ZoneColour(zone.name, colours));
    if (band.height() < lineHeight_ + 2) continue;
    painter.setPen(colours.faintText);
    painter.drawText(
        QRectF(band.left() + 4, band.top() + 1, band.width() - 8, lineHeight_),
        Qt::AlignLeft | Qt::AlignTop,
        metrics.elidedText(zone.name, Qt::ElideRight, static_cast<int>(band.width()) - 8));
  }
}

void WeightChartPicture::PaintScales(QPainter& painter, const ChartColours& colours) const {
  const QRect plot = PlotRect();
  const QFontMetrics metrics(font_);
  // Kilograms at the left, a line across at each.
  for (wide::Int128 tick = lowest_; tick <= highest_; tick += step_) {
    const double y = YOf(wide::Saturate(tick));
    painter.setPen(QPen(colours.grid, 0.5));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right() + 1, y));
    painter.setPen(colours.faintText);
    painter.drawText(QRectF(kWeightMargin, y - lineHeight_ / 2.0, scaleWidth_, lineHeight_),
                     Qt::AlignRight | Qt::AlignVCenter,
                     QString::fromStdString(FormatDecimal(wide::Saturate(tick), separator_)));
  }
  // The days below, as many as fit.
  const int days = static_cast<int>(figures_.first.daysTo(figures_.last)) + 1;
  const double dayWidth = static_cast<double>(plot.width()) / days;
  // Measured over both kinds of label, because the step that decides the kind is not chosen yet.
  const int widest = WidestWeightDayLabel(metrics) + kWeightGap;
  // Beyond the steps, as many years as fit, for a period of centuries.
  constexpr int kYear = 364;
  // Stands only if none of the listed steps is wide enough. With 0.05 pixels a day and labels of
  // 60, even 728 days give just 36.4 pixels; 60 / 0.05 / 364 is about 3.3, so the step becomes 4 *
  // 364 = 1456 days.
  int step = static_cast<int>(std::ceil(widest / dayWidth / kYear)) * kYear;
  // The steps ascend, so the first that fits is the densest. Thirty days on 600 pixels are 20 a
  // day; for labels 60 wide, 1 and 2 days give 20 and 40, so 7 is taken and days 0, 7, 14, 21 and
  // 28 are labelled.
  for (const int candidate : kWeightDaySteps) {
    if (candidate * dayWidth >= widest) {
      step = candidate;
      break;
    }
  }
  for (int day = 0; day < days; day += step) {
    const QDate date = figures_.first.addDays(day);
    const double x = XOf(date);
    painter.setPen(QPen(colours.grid, 0.5));
    painter.drawLine(QPointF(x, plot.bottom() + 1), QPointF(x, plot.bottom() + 4));
    painter.setPen(colours.faintText);
    painter.drawText(
        QRectF(x - widest / 2.0, plot.bottom() + kWeightGap / 2.0, widest, lineHeight_),
        Qt::AlignHCenter | Qt::AlignTop, WeightDayLabel(date, step));
  }
  painter.setPen(QPen(colours.grid, 1));
  painter.setBrush(Qt::NoBrush);
  // Moved in by half the pen's width, so the frame stays inside the plot.
  painter.drawRect(QRectF(plot).adjusted(0.5, 0.5, -0.5, -0.5));
}

void WeightChartPicture::PaintAverage(QPainter& painter, const ChartColours& colours) const {
  painter.setPen(
      QPen(colours.below, kWeightAverageWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  // One line through each run of days that have an average.
  QPolygonF run;
  // A polyline of one point would show nothing, so a lone day is drawn as a dot, round because of
  // the pen's cap. Clearing the run is what breaks the line at a gap.
  const auto end = [&] {
    if (run.size() == 1) painter.drawPoint(run.front());
    if (run.size() > 1) painter.drawPolyline(run);
    run.clear();
  };
  for (std::size_t day = 0; day < figures_.average.size(); ++day) {
    const std::optional<Decimal4>& average = figures_.average[day];
    if (!average) {
      end();
      continue;
    }
    run.append(
        QPointF(XOf(figures_.averageFirst.addDays(static_cast<qint64>(day))), YOf(*average)));
  }
  // Draws the run that reaches the last day, which no missing average has ended.
  end();
}

void WeightChartPicture::PaintPoints(QPainter& painter, const ChartColours& colours, int current,
                                     bool focused) const {
  for (int index = 0; index < static_cast<int>(figures_.points.size()); ++index) {
    painter.setPen(QPen(colours.background, 1.5));
    painter.setBrush(colours.above);
    painter.drawEllipse(PointAt(index), kWeightPointRadius, kWeightPointRadius);
  }
  // The ring comes after all points, so that no neighbour covers it; an index outside the points,
  // such as -1, gets none.
  if (current < 0 || current >= static_cast<int>(figures_.points.size())) return;
  const QPointF at = PointAt(current);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colours.text, 2));
  painter.drawEllipse(at, kWeightCurrentRadius, kWeightCurrentRadius);
  if (focused) {
    painter.setPen(QPen(colours.text, 1, Qt::DotLine));
    painter.drawRect(QRectF(PointRect(current)).adjusted(0.5, 0.5, -0.5, -0.5));
  }
}

// The samples repeat the pens, brushes and radius of PaintPoints and PaintAverage and must change
// with them. The drawing moves x along the first line; the zones' note takes the second, cut with
// an ellipsis at the picture's width.
void WeightChartPicture::PaintLegend(QPainter& painter, const ChartColours& colours) const {
  const QFontMetrics metrics(font_);
  double x = kWeightMargin;
  const double middle = kWeightMargin + lineHeight_ / 2.0;
  painter.setPen(QPen(colours.background, 1.5));
  painter.setBrush(colours.above);
  painter.drawEllipse(QPointF(x + kWeightPointRadius, middle), kWeightPointRadius,
                      kWeightPointRadius);
  x += 2 * kWeightPointRadius + 4;
  const QString measured = QStringLiteral("измерение");
  painter.setPen(colours.text);
  painter.drawText(QPointF(x, kWeightMargin + metrics.ascent()), measured);
  x += metrics.horizontalAdvance(measured) + 3 * kWeightGap;
  painter.setPen(QPen(colours.below, kWeightAverageWidth, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(x, middle), QPointF(x + 18, middle));
  x += 18 + 4;
  painter.setPen(colours.text);
  painter.drawText(QPointF(x, kWeightMargin + metrics.ascent()),
                   QStringLiteral("в среднем за 7 дней"));
  painter.setPen(colours.faintText);
  painter.drawText(
      QPointF(kWeightMargin, kWeightMargin + lineHeight_ + metrics.ascent()),
      metrics.elidedText(figures_.zonesNote, Qt::ElideRight, width_ - 2 * kWeightMargin));
}

}  // namespace vitogram
