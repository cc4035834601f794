#pragma once

// The chart on paper and in files: black on white, at kChartExportWidth,
// under its title, which says what the chart shows and of which day. A file
// is written through QSaveFile, so one written part-way is never left behind
// and one that stood there before stays as it was. Each throws
// std::runtime_error with the message for the user.

#include <functional>
#include <memory>
#include <utility>

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>

#include "app/chart/chartcolours.h"

class QAction;
class QPainter;
class QPrinter;
class QWidget;

namespace vitogram {

class NutrientBarsView;
class WeightChartView;

// The width of a printed or saved chart, in pixels at 96 dpi.
inline constexpr int kChartExportWidth = 800;

// A chart's picture as it goes to paper and files, laid out at its width.
class ChartDrawing {
 public:
  virtual ~ChartDrawing() = default;
  // The font of its texts, of which the title is the bold face.
  virtual QFont Font() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Draws it at the origin in `colours`.
  virtual void Paint(QPainter& painter, const ChartColours& colours) const = 0;
};

// A chart picture of the chart room (ChartPicture, WeightChartPicture) as
// a ChartDrawing, laid out as it was given.
template <class Picture>
class DrawingOf final : public ChartDrawing {
 public:
  explicit DrawingOf(Picture picture) : picture_(std::move(picture)) {}
  QFont Font() const override { return picture_.Font(); }
  int Width() const override { return picture_.Width(); }
  int Height() const override { return picture_.Height(); }
  void Paint(QPainter& painter, const ChartColours& colours) const override {
    picture_.Paint(painter, colours);
  }

 private:
  Picture picture_;
};

// A chart as it prints and is saved: the picture, laid out at
// kChartExportWidth, under its title; `description` is the SVG's.
struct ExportedChart {
  std::shared_ptr<const ChartDrawing> picture;
  QString title;
  QString description;
};

// The figures of `bars` as they print and are saved, under `title`.
ExportedChart ExportChart(const NutrientBarsView& bars, const QString& title);

// A PNG of twice the picture's pixels, so that it stays sharp when enlarged.
void SaveChartPng(const ExportedChart& chart, const QString& path);
// An SVG whose texts stay texts; the title is also the document's.
void SaveChartSvg(const ExportedChart& chart, const QString& path);
// The whole chart on one page, as wide as the page allows.
void PrintChart(const ExportedChart& chart, QPrinter* printer);

// «Печать…», «Сохранить PNG…» and «Сохранить SVG…» of a chart on screen,
// named PrintChart, SaveChartPng and SaveChartSvg: each asks where (the print
// dialog, a save dialog) and prints or saves the chart under its title; a
// failure is shown in the error box. They are enabled while the chart has
// figures.
class ChartExportActions : public QObject {
  Q_OBJECT

 public:
  // The actions of `bars`, which outlives them; the dialogs open over the
  // window of `bars`.
  explicit ChartExportActions(NutrientBarsView* bars);
  // The same for the weight chart `weights`.
  explicit ChartExportActions(WeightChartView* weights);

  QAction* Print() const { return print_; }
  QList<QAction*> Actions() const { return {print_, savePng_, saveSvg_}; }
  // The title of what is printed and saved from now on.
  void SetTitle(const QString& title) { title_ = title; }
  ExportedChart Exported() const;
  // Makes the actions the context menu of the bars, opened by the right
  // mouse button, the Menu key and Shift+F10.
  void OfferInContextMenu();

 private:
  // The actions of the chart `view`, enabled while `hasFigures`, which
  // `exported` gives as it prints and is saved under a title.
  ChartExportActions(QWidget* view, std::function<bool()> hasFigures,
                     std::function<ExportedChart(const QString& title)> exported);
  // Follows the chart coming to have figures or none.
  void FiguresChanged();
  void AskAndPrint();
  void AskAndSave(bool png);

  QWidget* view_;
  std::function<bool()> hasFigures_;
  std::function<ExportedChart(const QString& title)> exported_;
  QString title_;
  QAction* print_;
  QAction* savePng_;
  QAction* saveSvg_;
};

}  // namespace vitogram
