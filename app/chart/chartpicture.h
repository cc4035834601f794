#pragma once

// The nutrient chart as a picture: where each part goes at a given width and
// how it is drawn, the same on screen, on paper and in the exported files.
//
// From the top: the energy split of protein, fat and carbohydrates as one
// stacked bar with its legend; the line that names the norms measured
// against (NormsSourceText); the scale; one row per report block with the
// nutrient's name, its bar as a percentage of the norm on a track that ends
// at kScaleCap percent (a bar beyond it ends in an arrow), the figures
// («6,4 из 96 грамм, 7 %») and the level's word («мало», «норма»,
// «много»); a line at 100 % across all rows; and a legend of the levels.
// A range's bar is drawn against its lower bound, so that it meets the line
// at 100 % where the range begins, and its upper bound is marked on the
// track; a line without a norm shows its figures and no bar.
// Each level has its colour and its pattern (hatched, plain, cross-hatched),
// so that the bars can be told apart without colour as well as by their word.

#include <optional>
#include <vector>

#include <QFont>
#include <QRect>
#include <QStaticText>
#include <QString>

#include "app/chart/chartcolours.h"
#include "meal/norms.h"
#include "meal/nutrient_bars.h"

class QPainter;

namespace vitogram {

class ChartPicture {
 public:
  // The percentage at which the track ends.
  static constexpr int kScaleCap = 200;

  explicit ChartPicture(const QFont& font);
  const QFont& Font() const { return font_; }

  // The bars measured against the norms of `norms`.
  void SetFigures(const NutrientBars& bars, const std::optional<EnergySplit>& split,
                  const NormsChoice& norms = {});
  void Clear();
  bool HasFigures() const { return hasFigures_; }
  // What the picture says without figures: NoFiguresHint unless set.
  void SetNoFiguresHint(const QString& hint);
  const QString& NoFiguresText() const { return noFiguresHint_; }
  const NutrientBars& Bars() const { return bars_; }
  const std::optional<EnergySplit>& Split() const { return split_; }
  const NormsChoice& Norms() const { return norms_; }

  // The narrowest width at which every text fits beside a track of its
  // least length.
  int MinimumWidth() const;
  // The height of the picture laid out at `width`.
  int HeightForWidth(int width) const;
  // Lays the picture out at `width` (at least MinimumWidth).
  void SetWidth(int width);
  int Width() const { return width_; }
  int Height() const { return HeightForWidth(width_); }

  // The row of a bar (an index into Bars()), as laid out.
  QRect RowRect(int bar) const;
  // The bar whose row holds `point`, or -1.
  int BarAt(QPoint point) const;
  // The stacked bar of the energy split with its legend.
  QRect SplitRect() const;

  // Draws the whole picture at the origin; `current` is the highlighted row
  // (-1 for none), with a focus frame when `focused`.
  void Paint(QPainter& painter, const ChartColours& colours, int current = -1,
             bool focused = false) const;
  // Draws the bars alone, where Paint puts them, with no text, scale or
  // legend: the least drawing that shows the same figures.
  void PaintBarsOnly(QPainter& painter, const ChartColours& colours) const;

 private:
  struct Columns {
    int name;   // x of the names
    int track;  // x where the track starts
    int trackWidth;
    int figures;  // x of the figures
    int level;    // x of the levels' words
  };
  Columns ColumnsAt(int width) const;
  int RowHeight() const;
  int ReservedFiguresWidth() const;
  int FirstRowTop() const;
  QRect TrackRect(int bar, const Columns& columns) const;
  int BarWidth(int bar, const Columns& columns) const;
  void PaintSplit(QPainter& painter, const ChartColours& colours) const;
  void PaintScale(QPainter& painter, const ChartColours& colours, const Columns& columns) const;
  void PaintLegend(QPainter& painter, const ChartColours& colours) const;
  // The note under the bars, or the hint without figures, wrapped at the
  // text width of a picture `width` wide.
  const QStaticText& Wrapped(int width) const;
  // Lays the texts out again for the font a painter draws them in, when it
  // is not the one they were laid out for: a painter ties the font to its
  // device, and a text drawn in another font is laid out at every draw.
  void PrepareFor(const QFont& font) const;

  // Every text is laid out once, when its words are known, and drawn from
  // that layout at every paint (QStaticText): a paint of the chart then costs
  // little more than drawing its glyphs.
  QFont font_;
  QString noFiguresHint_;
  int lineHeight_;
  int nameWidth_ = 0;
  int figuresWidth_ = 0;
  int levelWidth_ = 0;
  int width_ = 0;
  bool hasFigures_ = false;
  NutrientBars bars_{};
  std::optional<EnergySplit> split_;
  NormsChoice norms_;
  bool anyRange_ = false;
  mutable QStaticText normsLine_;
  mutable std::vector<QStaticText> names_;   // per block
  mutable std::vector<QStaticText> levels_;  // per NormLevel
  mutable std::vector<QStaticText> ticks_;   // per scale figure
  mutable QStaticText splitTitle_;
  mutable std::vector<QStaticText> figures_;  // BarFigures of each bar
  mutable std::vector<QStaticText>
      splitLegend_;  // per energy source, or the sentence without a split
  mutable int wrappedWidth_ = -1;
  mutable QStaticText wrapped_;
  mutable QFont preparedFont_;
};

}  // namespace vitogram
