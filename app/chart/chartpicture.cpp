/*
 * Lays out the nutrient chart from font metrics and paints it through a QPainter. SetFigures or
 * Clear stores the data, prepares the texts and widens the picture if its columns need more room;
 * after that every position is computed afresh from width_, the line height and the measured
 * column widths. The same geometry functions serve painting, hit testing and the height, so a
 * change of spacing in one has to be matched in the others. Painting is const but refreshes the
 * mutable text layouts when the painter's font or the wrap width differs from the last one used.
 */
#include "app/chart/chartpicture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QVector>

#include "app/chart/charttexts.h"

namespace vitogram {
namespace {

constexpr int kChartMargin = 8;
constexpr int kGap = 8;
constexpr int kMinTrack = 120;
constexpr int kSectionGap = 12;
constexpr std::array<int, 5> kScaleTicks = {0, 50, 100, 150, 200};
// The last tick has to sit at the track's end: TickText puts the percent sign on the tick equal to
// kScaleCap.
static_assert(kScaleTicks.back() == ChartPicture::kScaleCap);

// The other three levels, Unwritten, NoNorm and Unset, have no percentage to draw, so BarWidth
// gives them 0 and they get neither a range mark nor an arrow.
bool HasBar(const NutrientBar& bar) {
  return bar.level == NormLevel::Below || bar.level == NormLevel::Near ||
         bar.level == NormLevel::Above;
}

QString SplitTitle() {
  return QStringLiteral("Энергия белков, жиров и углеводов (4, 9 и 4 ккал на грамм)");
}

// Each arg() fills the lowest-numbered place left, in all its occurrences, so the order of the
// calls is cap, lower limit, upper limit. The sentence on ranges is added only when some bar has
// one.
QString ScaleNote(bool anyRange) {
  QString note =
      QStringLiteral(
          "Шкала до %1 %, стрелка за ней: больше. Мало: меньше %2 % нормы, норма: %2–%3 %, "
          "много: больше %3 %.")
          .arg(ChartPicture::kScaleCap)
          .arg(kNearNormFrom)
          .arg(kNearNormTo);
  if (anyRange) {
    note += QStringLiteral(
        " Норма-диапазон: 100 % — его начало, черта на полосе — его конец; норма — внутри "
        "него, мало — ниже, много — выше.");
  }
  return note;
}

// The order must be that of the NormLevel values: the constructor fills levels_ in this order and
// Paint indexes it by the level cast to a number.
constexpr std::array<NormLevel, 6> kLevels = {NormLevel::Unwritten, NormLevel::NoNorm,
                                              NormLevel::Unset,     NormLevel::Below,
                                              NormLevel::Near,      NormLevel::Above};

// Plain text keeps characters such as < from being read as markup. A `wrapWidth` of 0 or less
// leaves the text unwrapped.
QStaticText Prepared(const QString& text, const QFont& font, int wrapWidth = -1) {
  QStaticText prepared(text);
  prepared.setTextFormat(Qt::PlainText);
  prepared.setPerformanceHint(QStaticText::AggressiveCaching);
  if (wrapWidth > 0) prepared.setTextWidth(wrapWidth);
  prepared.prepare(QTransform(), font);
  return prepared;
}

// Rounded up, so that a text 41.2 pixels wide reserves 42 and does not run into the next column.
int WidthOf(const QStaticText& text) {
  return static_cast<int>(std::ceil(text.size().width()));
}

QString TickText(int tick) {
  return tick == ChartPicture::kScaleCap ? QString::number(tick) + QStringLiteral(" %")
                                         : QString::number(tick);
}

}  // namespace

// Names, levels, ticks and the split's title do not depend on the figures, so they are prepared
// and measured once here. Clear at the end raises width_ from 0 to the minimum without figures, 2
// * 8 + 2 * 120 = 256.
ChartPicture::ChartPicture(const QFont& font)
    : font_(font),
      noFiguresHint_(NoFiguresHint()),
      lineHeight_(QFontMetrics(font).height()),
      preparedFont_(font) {
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    names_.push_back(Prepared(NutrientName(block), font_));
    nameWidth_ = std::max(nameWidth_, WidthOf(names_.back()));
  }
  for (const NormLevel level : kLevels) {
    levels_.push_back(Prepared(LevelLabel(level), font_));
    levelWidth_ = std::max(levelWidth_, WidthOf(levels_.back()));
  }
  for (const int tick : kScaleTicks) ticks_.push_back(Prepared(TickText(tick), font_));
  splitTitle_ = Prepared(SplitTitle(), font_);
  Clear();
}

// hasFigures_ and the column widths must be set before SetWidth at the end, because MinimumWidth
// depends on both. New texts are laid out in preparedFont_, the font of the last painter, so that
// the next paint on the same device need not lay them out again.
void ChartPicture::SetFigures(const NutrientBars& bars, const std::optional<EnergySplit>& split,
                              const NormsChoice& norms) {
  bars_ = bars;
  split_ = split;
  hasFigures_ = true;
  // The second test covers the first call: norms_ may already equal `norms` by default while its
  // line has not been made yet.
  if (norms_ != norms || normsLine_.text().isEmpty()) {
    norms_ = norms;
    normsLine_ = Prepared(NormsSourceText(norms_), preparedFont_);
  }
  anyRange_ = std::any_of(bars_.begin(), bars_.end(),
                          [](const NutrientBar& bar) { return bar.normTo.has_value(); });
  figures_.clear();
  // Starts again from the reserve at each call, so one long figure widens the column only as long
  // as it is among the bars.
  figuresWidth_ = ReservedFiguresWidth();
  for (const NutrientBar& bar : bars_) {
    figures_.push_back(Prepared(BarFigures(bar), preparedFont_));
    figuresWidth_ = std::max(figuresWidth_, WidthOf(figures_.back()));
  }
  splitLegend_.clear();
  if (split_) {
    for (std::size_t source = 0; source < kEnergySourceCount; ++source) {
      splitLegend_.push_back(Prepared(EnergySourceName(source) + u' ' +
                                          QString::number(split_->percent[source]) +
                                          QStringLiteral(" %"),
                                      preparedFont_));
    }
  } else {
    // Without a split the legend holds this single sentence, which PaintSplit takes by front().
    splitLegend_.push_back(Prepared(EnergySplitText(split_), preparedFont_));
  }
  // No text width is ever -1, so this makes the next Wrapped rebuild the note even at an unchanged
  // width, where its words may still differ.
  wrappedWidth_ = -1;
  SetWidth(width_);
}

// The width needs no update here, since MinimumWidth without figures does not depend on the hint's
// words. With figures shown, the new hint waits until Clear.
void ChartPicture::SetNoFiguresHint(const QString& hint) {
  noFiguresHint_ = hint;
  wrappedWidth_ = -1;
}

// The norms and their line are kept. The width is kept too: SetWidth only raises it, and the
// minimum without figures is no reason to shrink.
void ChartPicture::Clear() {
  bars_ = {};
  split_.reset();
  hasFigures_ = false;
  figures_.clear();
  splitLegend_.clear();
  figuresWidth_ = ReservedFiguresWidth();
  wrappedWidth_ = -1;
  SetWidth(width_);
}

// Every text Paint can draw has to be in this list; one left out would keep the layout of the
// earlier font. wrapped_ keeps its wrap width when prepared again, so wrappedWidth_ stays valid.
void ChartPicture::PrepareFor(const QFont& font) const {
  if (font == preparedFont_) return;
  preparedFont_ = font;
  for (auto* texts : {&names_, &levels_, &ticks_, &figures_, &splitLegend_}) {
    for (QStaticText& text : *texts) text.prepare(QTransform(), font);
  }
  splitTitle_.prepare(QTransform(), font);
  normsLine_.prepare(QTransform(), font);
  wrapped_.prepare(QTransform(), font);
}

int ChartPicture::ReservedFiguresWidth() const {
  // Room for the figures of a usual meal, so that the columns stay where they
  // are from one press to the next; longer figures widen the picture.
  return QFontMetrics(font_).horizontalAdvance(QStringLiteral("0000,0000 из 0000 грамм, 000 %"));
}

// Holds one layout, that of the last width asked for, so asking for the height at another width
// replaces it and the next paint wraps again. Narrow widths are raised to the minimum first:
// without figures, 200 becomes 256 and the text wraps at 256 - 16 = 240. The reference is valid
// until the next rebuild changes the text.
const QStaticText& ChartPicture::Wrapped(int width) const {
  const int textWidth = std::max(width, MinimumWidth()) - 2 * kChartMargin;
  if (textWidth != wrappedWidth_) {
    wrappedWidth_ = textWidth;
    wrapped_ =
        Prepared(hasFigures_ ? ScaleNote(anyRange_) : noFiguresHint_, preparedFont_, textWidth);
  }
  return wrapped_;
}

// The 8 pixels are 4 above and 4 below the track, which TrackRect counts on.
int ChartPicture::RowHeight() const {
  return lineHeight_ + 8;
}

int ChartPicture::MinimumWidth() const {
  // Without figures only the hint shows, and it wraps at any width: a
  // narrow window then shows all of it with no scrolling.
  if (!hasFigures_) return 2 * kChartMargin + 2 * kMinTrack;
  // The lineHeight_ after the track is the room for the arrow of a bar beyond the scale. The sum
  // must match ColumnsAt term by term, or the levels' words would leave the picture.
  return kChartMargin + nameWidth_ + kGap + kMinTrack + lineHeight_ + kGap + figuresWidth_ + kGap +
         levelWidth_ + kChartMargin;
}

void ChartPicture::SetWidth(int width) {
  width_ = std::max(width, MinimumWidth());
}

// The track takes all the width above the minimum while the text columns keep theirs: 100 pixels
// more than MinimumWidth give a track of 120 + 100 = 220. The max keeps the least track if `width`
// is below the minimum.
ChartPicture::Columns ChartPicture::ColumnsAt(int width) const {
  Columns columns{};
  columns.name = kChartMargin;
  columns.track = kChartMargin + nameWidth_ + kGap;
  columns.trackWidth = std::max(kMinTrack, width - MinimumWidth() + kMinTrack);
  columns.figures = columns.track + columns.trackWidth + lineHeight_ + kGap;
  columns.level = columns.figures + figuresWidth_ + kGap;
  return columns;
}

// Split title, split bar, split legend, the norms' line, scale figures,
// then the rows.
int ChartPicture::FirstRowTop() const {
  // The terms repeat the steps of PaintSplit and PaintScale. With a line height of 16 the split
  // bar starts at 28, its legend at 52, the norms' line at 72, the scale at 100 and the first row
  // at 118.
  return kChartMargin + lineHeight_ + 4 + (lineHeight_ + 4) + 4 + lineHeight_ + 4 + lineHeight_ +
         kSectionGap + lineHeight_ + 2;
}

// Wraps the note or hint at `width` to learn its height, which is rounded up so that the last line
// is not cut.
int ChartPicture::HeightForWidth(int width) const {
  const int wrapped = static_cast<int>(std::ceil(Wrapped(width).size().height()));
  if (!hasFigures_) return kChartMargin + wrapped + kChartMargin;
  return FirstRowTop() + static_cast<int>(kReportBlockCount) * RowHeight() + kGap + wrapped +
         kChartMargin;
}

// Rows reach half a margin beyond the texts on both sides, so the highlight does not touch the
// letters. They follow one another without gaps.
QRect ChartPicture::RowRect(int bar) const {
  return QRect(kChartMargin / 2, FirstRowTop() + bar * RowHeight(), width_ - kChartMargin,
               RowHeight());
}

// Rows do not overlap, so the first hit is the only one.
int ChartPicture::BarAt(QPoint point) const {
  if (!hasFigures_) return -1;
  for (int bar = 0; bar < static_cast<int>(kReportBlockCount); ++bar) {
    if (RowRect(bar).contains(point)) return bar;
  }
  return -1;
}

// Runs from the left margin to the end of the track. The height is the bar's lineHeight_ + 4, a
// gap of 4 and one line of legend, so the norms' line below is outside it.
QRect ChartPicture::SplitRect() const {
  const Columns columns = ColumnsAt(width_);
  const int top = kChartMargin + lineHeight_ + 4;
  return QRect(kChartMargin, top, columns.track + columns.trackWidth - kChartMargin,
               2 * lineHeight_ + 8);
}

QRect ChartPicture::TrackRect(int bar, const Columns& columns) const {
  return QRect(columns.track, RowRect(bar).top() + 4, columns.trackWidth, lineHeight_);
}

int ChartPicture::BarWidth(int bar, const Columns& columns) const {
  const NutrientBar& figures = bars_[static_cast<std::size_t>(bar)];
  if (!HasBar(figures)) return 0;
  // Clamped before scaling, so a percentage beyond the cap fills the track exactly and a negative
  // one gives 0. The division rounds down: on a track of 300 pixels 75 % gives 75 * 300 / 200 =
  // 112, and 260 % gives 300.
  const std::int64_t shown = std::clamp<std::int64_t>(figures.percent, 0, kScaleCap);
  return static_cast<int>(shown * columns.trackWidth / kScaleCap);
}

// Takes its rectangles from TrackRect and BarWidth, as Paint does, so the two agree to the pixel.
// It draws no text and so leaves the prepared layouts alone.
void ChartPicture::PaintBarsOnly(QPainter& painter, const ChartColours& colours) const {
  if (!hasFigures_) return;
  const Columns columns = ColumnsAt(width_);
  for (int bar = 0; bar < static_cast<int>(kReportBlockCount); ++bar) {
    QRect rect = TrackRect(bar, columns);
    rect.setWidth(BarWidth(bar, columns));
    painter.fillRect(rect, LevelColour(bars_[static_cast<std::size_t>(bar)].level, colours));
  }
}

void ChartPicture::Paint(QPainter& painter, const ChartColours& colours, int current,
                         bool focused) const {
  painter.save();
  painter.setFont(font_);
  // The font is read back from the painter, not taken from font_, because the painter's copy is
  // tied to its device. This comes before Height(), which may lay out the note in preparedFont_.
  PrepareFor(painter.font());
  painter.fillRect(QRect(0, 0, width_, Height()), colours.background);
  painter.setPen(colours.text);
  if (!hasFigures_) {
    painter.drawStaticText(kChartMargin, kChartMargin, Wrapped(width_));
    // The early return needs its own restore() to balance the save() above.
    painter.restore();
    return;
  }

  const Columns columns = ColumnsAt(width_);
  PaintSplit(painter, colours);
  PaintScale(painter, colours, columns);

  for (int bar = 0; bar < static_cast<int>(kReportBlockCount); ++bar) {
    const NutrientBar& figures = bars_[static_cast<std::size_t>(bar)];
    const QRect row = RowRect(bar);
    // The highlight is filled before the track and texts of its row, or it would cover them. A
    // `current` of -1 matches no row.
    if (bar == current) {
      painter.fillRect(row, colours.highlight);
      if (focused) {
        painter.setPen(QPen(colours.text, 1, Qt::DotLine));
        // drawRect with a pen one pixel wide covers one pixel more than the rectangle each way, so
        // it is shrunk to keep the frame inside the row.
        painter.drawRect(row.adjusted(0, 0, -1, -1));
      }
    }
    const int textTop = row.top() + (row.height() - lineHeight_) / 2;
    painter.setPen(colours.text);
    // Names are kept per report block and so are found by the bar's block; figures_ is filled in
    // the order of the bars and is indexed by `bar`.
    painter.drawStaticText(columns.name, textTop, names_[figures.block]);
    const QRect track = TrackRect(bar, columns);
    // A line without a norm has nothing to measure: no track, as no bar.
    if (figures.level != NormLevel::Unset) painter.fillRect(track, colours.track);
    QRect filled = track;
    filled.setWidth(BarWidth(bar, columns));
    if (filled.width() > 0) {
      painter.fillRect(filled, LevelColour(figures.level, colours));
      PaintHatch(painter, filled, LevelHatch(figures.level), colours.hatch);
    }
    // An end past the cap gets no mark, as it would fall outside the track. On a track of 300
    // pixels an end at 150 % is marked 150 * 300 / 200 = 225 pixels from its start.
    if (HasBar(figures) && figures.normTo && figures.toPercent <= kScaleCap) {
      // A range's end, across the track.
      const int end =
          track.left() + static_cast<int>(figures.toPercent * track.width() / kScaleCap);
      painter.setPen(QPen(colours.text, 2));
      painter.drawLine(end, track.top() - 2, end, track.bottom() + 2);
    }
    if (HasBar(figures) && figures.percent > kScaleCap) {
      // Beyond the scale: an arrow after the track's end.
      const double left = track.right() + 3;
      const double middle = track.center().y() + 0.5;
      const double half = lineHeight_ / 2.0 - 1;
      QPainterPath arrow;
      arrow.moveTo(left, middle - half);
      // The tip ends lineHeight_ - 3 pixels after the track's last pixel, within the lineHeight_
      // reserved there, so the arrow does not touch the figures.
      arrow.lineTo(left + lineHeight_ - 6, middle);
      arrow.lineTo(left, middle + half);
      arrow.closeSubpath();
      painter.fillPath(arrow, colours.text);
    }
    painter.drawStaticText(columns.figures, textTop, figures_[static_cast<std::size_t>(bar)]);
    painter.drawStaticText(columns.level, textTop,
                           levels_[static_cast<std::size_t>(figures.level)]);
  }

  // The mark at 100 %, over the bars.
  const int rowsTop = RowRect(0).top() + 2;
  const int rowsBottom = RowRect(static_cast<int>(kReportBlockCount) - 1).bottom() - 2;
  // The same formula as the ticks of PaintScale, so the line stands under the figure 100. The line
  // is drawn after the loop, since the tracks and bars would otherwise hide it.
  const int hundred = columns.track + 100 * columns.trackWidth / kScaleCap;
  painter.setPen(QPen(colours.text, 2));
  painter.drawLine(hundred, rowsTop - 4, hundred, rowsBottom);

  PaintLegend(painter, colours);
  painter.restore();
}

void ChartPicture::PaintSplit(QPainter& painter, const ChartColours& colours) const {
  const QRect area = SplitRect();
  painter.setPen(colours.text);
  painter.drawStaticText(kChartMargin, kChartMargin, splitTitle_);
  const QRect bar(area.left(), area.top(), area.width(), lineHeight_ + 4);
  // QRect::bottom() is the last row of pixels inside the bar, so adding 5 leaves a gap of 4, as
  // FirstRowTop assumes.
  const int legendTop = bar.bottom() + 5;
  // Drawn before the test for a split, because the norms are named with or without one.
  painter.drawStaticText(kChartMargin, legendTop + lineHeight_ + 4, normsLine_);
  if (!split_) {
    painter.fillRect(bar, colours.track);
    painter.drawStaticText(kChartMargin, legendTop, splitLegend_.front());
    return;
  }
  // The parts meet at rounded edges so that they fill the bar exactly.
  int left = bar.left();
  // Edges come from the running sum, not from each part's own width, so rounding errors do not add
  // up. With 30, 25 and 45 % on a bar of 333 pixels the edges fall at 99, 183 and 333. The last
  // part reaches the bar's end when the percentages sum to 100.
  int sum = 0;
  int legendLeft = kChartMargin;
  for (std::size_t source = 0; source < kEnergySourceCount; ++source) {
    sum += split_->percent[source];
    const int right = bar.left() + sum * bar.width() / 100;
    const QColor colour = SourceColour(source);
    const QRect part(left, bar.top(), right - left, bar.height());
    painter.fillRect(part, colour);
    PaintHatch(painter, part, SourceHatch(source), SourceHatchColour());
    left = right;

    const QRect swatch(legendLeft, legendTop + 2, lineHeight_ - 4, lineHeight_ - 4);
    painter.fillRect(swatch, colour);
    PaintHatch(painter, swatch, SourceHatch(source), SourceHatchColour());
    painter.setPen(colours.text);
    painter.drawStaticText(swatch.right() + 5, legendTop, splitLegend_[source]);
    // Each entry starts after the measured width of the one before, so the legend's spacing
    // follows its words.
    legendLeft = swatch.right() + 5 + WidthOf(splitLegend_[source]) + 2 * kGap;
  }
  painter.setPen(colours.text);
  // The outline comes last, or the parts would paint over it.
  painter.drawRect(bar.adjusted(0, 0, -1, -1));
}

// Paint calls this before the rows, so the tracks cover the dashed lines, which remain visible
// between tracks and in rows without one.
void ChartPicture::PaintScale(QPainter& painter, const ChartColours& colours,
                              const Columns& columns) const {
  const int top = RowRect(0).top() - lineHeight_ - 2;
  const int rowsBottom = RowRect(static_cast<int>(kReportBlockCount) - 1).bottom() - 2;
  // On a short track only every other figure has room.
  const bool everyTick = columns.trackWidth >= 2 * kMinTrack;
  for (std::size_t index = 0; index < kScaleTicks.size(); ++index) {
    const int tick = kScaleTicks[index];
    const int x = columns.track + tick * columns.trackWidth / kScaleCap;
    // 0 is the start of the track, and 100 gets the heavier line that Paint draws over the bars.
    if (tick != 0 && tick != 100) {
      painter.setPen(QPen(colours.grid, 1, Qt::DashLine));
      painter.drawLine(x, RowRect(0).top() + 2, x, rowsBottom);
    }
    // Skips only the figure: on a track under 240 pixels, 50 and 150 keep their grid lines.
    if (!everyTick && tick % 100 != 0) continue;
    const int textWidth = WidthOf(ticks_[index]);
    // Centres the figure on its tick, but holds its right edge within the arrow's room. With a
    // line height of 16, a text 40 wide at the track's end moves from 20 to 24 pixels left of that
    // end.
    const int left = std::clamp(x - textWidth / 2, columns.track - textWidth / 2,
                                columns.track + columns.trackWidth + lineHeight_ - textWidth);
    painter.setPen(colours.faintText);
    painter.drawStaticText(left, top, ticks_[index]);
  }
}

void ChartPicture::PaintLegend(QPainter& painter, const ChartColours& colours) const {
  // The + 1 steps past the last pixel of the bottom row, so the note starts where HeightForWidth
  // counts it and ends one margin above the picture's lower edge.
  const int top = RowRect(static_cast<int>(kReportBlockCount) - 1).bottom() + 1 + kGap;
  painter.setPen(colours.text);
  painter.drawStaticText(kChartMargin, top, Wrapped(width_));
}

}  // namespace vitogram
