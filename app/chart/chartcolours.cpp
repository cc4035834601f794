#include "app/chart/chartcolours.h"

#include <array>
#include <numbers>
#include <utility>
#include <vector>

#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QRectF>

namespace vitogram {
namespace {

constexpr int kHatchStep = 6;
// The width of a pattern's line.
constexpr double kHatchWidth = 1.5;

// The colours of the bars: a set of hues that people with the common kinds
// of colour blindness still tell apart, lighter on a dark background.
constexpr QRgb kLightBelow = 0xE69F00, kLightNear = 0x009E73, kLightAbove = 0x0072B2;
constexpr QRgb kDarkBelow = 0xF0B13A, kDarkNear = 0x2FC79B, kDarkAbove = 0x5AAEE8;

// The energy split's parts: protein, fat, carbohydrates.
constexpr std::array<QRgb, kEnergySourceCount> kSourceColours = {0xCC79A7, 0xF0E442, 0x56B4E9};
constexpr std::array<Hatch, kEnergySourceCount> kSourceHatches = {Hatch::None, Hatch::Single,
                                                                  Hatch::Cross};

QColor Mix(const QColor& from, const QColor& to, double share) {
  return QColor::fromRgbF(static_cast<float>(from.redF() * (1 - share) + to.redF() * share),
                          static_cast<float>(from.greenF() * (1 - share) + to.greenF() * share),
                          static_cast<float>(from.blueF() * (1 - share) + to.blueF() * share));
}

// A convex polygon of a few corners, held in place: a chart's hatching cuts
// some thousand of them at every paint, which a list on the heap each would
// cost more than filling them.
struct Corners {
  // A band of four corners cut by the four sides of a rectangle has at
  // most eight.
  std::array<QPointF, 8> at;
  int count = 0;
};

// The part of the convex polygon `shape` inside `rect`, cut by one side of
// the rectangle after the other.
Corners ClippedTo(const Corners& shape, const QRectF& rect) {
  struct Side {
    bool across;  // bounds x (a left or right side), else y
    double at;
    bool keepsLess;  // the inside is where the coordinate is at most `at`
  };
  const Side sides[] = {{true, rect.left(), false},
                        {true, rect.right(), true},
                        {false, rect.top(), false},
                        {false, rect.bottom(), true}};
  Corners clipped = shape;
  for (const Side& side : sides) {
    const auto coordinate = [&side](QPointF point) { return side.across ? point.x() : point.y(); };
    const auto inside = [&side, &coordinate](QPointF point) {
      return side.keepsLess ? coordinate(point) <= side.at : coordinate(point) >= side.at;
    };
    Corners kept;
    for (int corner = 0; corner < clipped.count; ++corner) {
      const QPointF from = clipped.at[std::size_t(corner)];
      const QPointF to = clipped.at[std::size_t((corner + 1) % clipped.count)];
      if (inside(from)) kept.at[std::size_t(kept.count++)] = from;
      if (inside(from) != inside(to)) {
        const double share = (side.at - coordinate(from)) / (coordinate(to) - coordinate(from));
        QPointF crossing = from + (to - from) * share;
        // Exactly on the side, whatever the rounding of the share.
        (side.across ? crossing.rx() : crossing.ry()) = side.at;
        kept.at[std::size_t(kept.count++)] = crossing;
      }
    }
    clipped = kept;
    if (clipped.count == 0) break;
  }
  return clipped;
}

}  // namespace

ChartColours ChartColours::FromPalette(const QPalette& palette) {
  ChartColours colours;
  colours.background = palette.color(QPalette::Base);
  colours.text = palette.color(QPalette::Text);
  const bool dark = colours.background.lightness() < 128;
  colours.faintText = Mix(colours.text, colours.background, 0.3);
  colours.track = Mix(colours.background, colours.text, 0.1);
  colours.grid = Mix(colours.background, colours.text, 0.35);
  colours.highlight = palette.color(QPalette::Highlight);
  colours.highlight.setAlpha(70);
  colours.below = QColor(dark ? kDarkBelow : kLightBelow);
  colours.near = QColor(dark ? kDarkNear : kLightNear);
  colours.above = QColor(dark ? kDarkAbove : kLightAbove);
  colours.hatch = dark ? QColor(0, 0, 0, 150) : QColor(255, 255, 255, 190);
  return colours;
}

ChartColours ChartColours::ForPaper() {
  QPalette paper;
  paper.setColor(QPalette::Base, Qt::white);
  paper.setColor(QPalette::Text, Qt::black);
  paper.setColor(QPalette::Highlight, Qt::transparent);
  return FromPalette(paper);
}

QColor LevelColour(NormLevel level, const ChartColours& colours) {
  switch (level) {
    case NormLevel::Below:
      return colours.below;
    case NormLevel::Near:
      return colours.near;
    default:
      return colours.above;
  }
}

Hatch LevelHatch(NormLevel level) {
  switch (level) {
    case NormLevel::Below:
      return Hatch::Single;
    case NormLevel::Above:
      return Hatch::Cross;
    default:
      return Hatch::None;
  }
}

QColor SourceColour(std::size_t source) {
  return QColor(kSourceColours[source]);
}

Hatch SourceHatch(std::size_t source) {
  return kSourceHatches[source];
}

QColor SourceHatchColour() {
  return QColor(0, 0, 0, 110);
}

QColor ZoneColour(const QString& name, const ChartColours& colours) {
  // By the first class a zone's name begins with; the longer names first,
  // so that «Ожирение II» is not taken for «Ожирение I».
  static const std::array<std::pair<const char16_t*, QRgb>, 8> kZones = {{
      {u"Анорексия", 0x5AA0E8},
      {u"Дефицит", 0x56B4E9},
      {u"Норма", 0x009E73},
      {u"Избыток", 0xF0E442},
      {u"Ожирение IV", 0xB2182B},
      {u"Ожирение III", 0xD6604D},
      {u"Ожирение II", 0xD55E00},
      {u"Ожирение I", 0xE69F00},
  }};
  const bool dark = colours.background.lightness() < 128;
  for (const auto& [start, hue] : kZones) {
    if (name.startsWith(QString::fromUtf16(start))) {
      return Mix(colours.background, QColor(hue), dark ? 0.32 : 0.22);
    }
  }
  return colours.background;
}

void PaintHatch(QPainter& painter, const QRectF& rect, Hatch hatch, const QColor& colour) {
  if (hatch == Hatch::None || rect.width() <= 0 || rect.height() <= 0) return;
  const double half = kHatchWidth * std::numbers::sqrt2 / 2;
  const double height = rect.height();
  painter.save();
  if (painter.paintEngine()->type() == QPaintEngine::Raster &&
      !painter.testRenderHint(QPainter::Antialiasing)) {
    // On the screen's pixels the lines are drawn in one call and cut by the
    // painter, one line for each band of the drawing below: pixel for pixel
    // the same, at a third of its cost. (Smoothed, as in a PNG, such lines
    // come out a shade different wherever the picture is moved to.)
    painter.setClipRect(rect, Qt::IntersectClip);
    QPen pen(colour, kHatchWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    std::vector<QLineF> lines;
    // Each runs a little beyond the rectangle, where the cut squares its ends.
    constexpr double kBeyond = 2;
    for (double x = rect.left() - height; x - half < rect.right(); x += kHatchStep) {
      lines.emplace_back(x - kBeyond, rect.bottom() + kBeyond, x + height + kBeyond,
                         rect.top() - kBeyond);
      if (hatch == Hatch::Cross) {
        lines.emplace_back(x - kBeyond, rect.top() - kBeyond, x + height + kBeyond,
                           rect.bottom() + kBeyond);
      }
    }
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    painter.restore();
    return;
  }
  // Elsewhere each line is a band as wide across as a 1.5-pixel line at 45
  // degrees, cut to the rectangle in its own geometry: a file format that
  // knows no clipping draws it as it stands. Each is filled on its own, a
  // convex shape, which costs far less than one shape of them all.
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  const auto add = [&painter, &rect](const Corners& band) {
    const Corners inside = ClippedTo(band, rect);
    if (inside.count >= 3) painter.drawConvexPolygon(inside.at.data(), inside.count);
  };
  for (double x = rect.left() - height; x - half < rect.right(); x += kHatchStep) {
    add({{{{x - half, rect.bottom()},
           {x + half, rect.bottom()},
           {x + height + half, rect.top()},
           {x + height - half, rect.top()}}},
         4});
    if (hatch == Hatch::Cross) {
      add({{{{x - half, rect.top()},
             {x + half, rect.top()},
             {x + height + half, rect.bottom()},
             {x + height - half, rect.bottom()}}},
           4});
    }
  }
  painter.restore();
}

}  // namespace vitogram
