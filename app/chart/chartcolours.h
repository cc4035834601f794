#pragma once

// How the nutrient chart tells its bars apart: each level of a nutrient
// against its norm, and each source of the meal's energy, has a colour and a
// pattern of its own, so that the bars differ without colour too.

#include <cstddef>

#include <QColor>
#include <QString>

#include "meal/nutrient_bars.h"

class QPainter;
class QPalette;
class QRectF;

namespace vitogram {

struct ChartColours {
  QColor background;
  QColor text;
  QColor faintText;  // the scale's figures
  QColor track;      // the room of a bar up to the cap
  QColor grid;       // the scale's lines at 50, 150 and 200 %
  QColor highlight;  // the current row
  QColor below;
  QColor near;
  QColor above;
  QColor hatch;  // the patterns' lines over a bar

  // Colours that follow `palette` (its Base and Text roles), with bar colours
  // that stand out on a light and on a dark background alike.
  static ChartColours FromPalette(const QPalette& palette);
  // Black on white, for paper and the exported files.
  static ChartColours ForPaper();
};

enum class Hatch { None, Single, Cross };

QColor LevelColour(NormLevel level, const ChartColours& colours);
Hatch LevelHatch(NormLevel level);

// The energy split's parts, indexed as EnergySplit::percent.
QColor SourceColour(std::size_t source);
Hatch SourceHatch(std::size_t source);
// The colour of the pattern over a part of the energy split.
QColor SourceHatchColour();

// The shade of a zone of the BMI classification on the weight chart, named
// as BmiClasses names it: a light tint of the background, from blue for too
// little weight through green for the norm to red for the most; the zone's
// name says it without colour.
QColor ZoneColour(const QString& name, const ChartColours& colours);

// Lines across `rect` at 45 degrees, one way or both, in `colour`: shapes,
// not a pattern brush, so that they scale on paper and in SVG, and cut to
// `rect` in their own geometry, so that they stay inside it in a file
// format that clips nothing.
void PaintHatch(QPainter& painter, const QRectF& rect, Hatch hatch, const QColor& colour);

}  // namespace vitogram
