#include "app/chart/chartcolours.h"

#include <array>

#include <QLineF>
#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <QVector>

namespace vitogram {
namespace {

constexpr int kHatchStep = 6;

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

void PaintHatch(QPainter& painter, const QRectF& rect, Hatch hatch, const QColor& colour) {
  if (hatch == Hatch::None || rect.width() <= 0) return;
  QVector<QLineF> lines;
  const double height = rect.height();
  for (double x = rect.left() - height; x < rect.right() + height; x += kHatchStep) {
    lines.append(QLineF(x, rect.bottom(), x + height, rect.top()));
    if (hatch == Hatch::Cross) lines.append(QLineF(x, rect.top(), x + height, rect.bottom()));
  }
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.setPen(QPen(colour, 1.5));
  painter.drawLines(lines);
  painter.restore();
}

}  // namespace vitogram
