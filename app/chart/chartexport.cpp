/*
 * Writes a chart as a PNG, an SVG or a printed page, and offers these as actions on a chart view.
 * A view's figures become an ExportedChart, a picture with a title and description, which SizeOf
 * measures and PaintExported draws for all three outputs, so their layout is the same.
 * ChartExportActions holds the actions, enables them while the view has figures, and builds the
 * ExportedChart after the user has accepted a dialog. Failures leave the save and print functions
 * as exceptions, thrown inside the handlers passed to RunHandler.
 */
#include "app/chart/chartexport.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "app/chart/chartpicture.h"
#include "app/chart/nutrientbarsview.h"
#include "app/chart/weightchartview.h"
#include "app/kit/errordisplay.h"
#include "app/kit/keyboardmenu.h"
#include "app/kit/userfolders.h"

namespace vitogram {
namespace {

[[noreturn]] void FailToSave(const QString& path, const QString& reason) {
  throw std::runtime_error(
      (QStringLiteral("Не удалось сохранить диаграмму в «") + path + QStringLiteral("»: ") + reason)
          .toStdString());
}

void OpenForSaving(QSaveFile& file) {
  if (!file.open(QIODevice::WriteOnly)) FailToSave(file.fileName(), file.errorString());
}

// QSaveFile writes to a temporary file and replaces the target at commit, so an exception thrown
// before this leaves an existing file at the path as it was.
void Commit(QSaveFile& file) {
  if (!file.commit()) FailToSave(file.fileName(), file.errorString());
}

constexpr int kTitleMargin = 8;

// Measuring and drawing must both use this font, or the title would wrap differently from the room
// kept for it.
QFont TitleFont(const ExportedChart& chart) {
  QFont font = chart.picture->Font();
  font.setBold(true);
  return font;
}

// Where the title goes above the picture, wrapped at the picture's width.
QRect TitleRect(const ExportedChart& chart) {
  const int width = chart.picture->Width() - 2 * kTitleMargin;
  // The practically unlimited height lets the title wrap to as many lines as it needs; only the
  // resulting height is used.
  const QRect needed =
      QFontMetrics(TitleFont(chart))
          .boundingRect(QRect(0, 0, width, INT_MAX), Qt::TextWordWrap, chart.title);
  return QRect(kTitleMargin, kTitleMargin, width, needed.height());
}

// The height of the band above the picture that holds the title.
int TitleBand(const ExportedChart& chart) {
  // QRect::bottom() is top + height - 1, hence the 1: a title 40 high spans 8 to 47, and the
  // picture starts at 48. Without a title it starts at 0, with no margin.
  return chart.title.isEmpty() ? 0 : TitleRect(chart).bottom() + 1;
}

QSize SizeOf(const ExportedChart& chart) {
  return QSize(chart.picture->Width(), TitleBand(chart) + chart.picture->Height());
}

// The title, then the picture under it, black on white.
void PaintExported(QPainter& painter, const ExportedChart& chart) {
  const ChartColours paper = ChartColours::ForPaper();
  // A new QImage holds undefined pixels, so the whole area is filled before anything is drawn.
  painter.fillRect(QRect(QPoint(0, 0), SizeOf(chart)), paper.background);
  if (!chart.title.isEmpty()) {
    painter.save();
    painter.setFont(TitleFont(chart));
    painter.setPen(paper.text);
    painter.drawText(TitleRect(chart), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                     chart.title);
    painter.restore();
  }
  painter.save();
  painter.translate(0, TitleBand(chart));
  chart.picture->Paint(painter, paper);
  painter.restore();
}

}  // namespace

// Fills a separate ChartPicture from the one on screen, so that the export width can be set
// without changing the view. With no figures the copy stays without them too.
ExportedChart ExportChart(const NutrientBarsView& bars, const QString& title) {
  ChartPicture picture(bars.font());
  const ChartPicture& shown = bars.Picture();
  if (shown.HasFigures()) picture.SetFigures(shown.Bars(), shown.Split(), shown.Norms());
  picture.SetWidth(kChartExportWidth);
  return {std::make_shared<DrawingOf<ChartPicture>>(std::move(picture)), title,
          QStringLiteral("Съеденное в процентах дневной нормы")};
}

void SaveChartPng(const ExportedChart& chart, const QString& path) {
  // Twice the pixels, so that the picture stays sharp when enlarged.
  constexpr int kScale = 2;
  QImage image(SizeOf(chart) * kScale, QImage::Format_RGB32);
  // The painter goes on working in the chart's own units: a chart of 600 by 400 fills 1200 by 800
  // pixels.
  image.setDevicePixelRatio(kScale);
  {
    // The block ends the painter before the image is saved.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintExported(painter, chart);
  }
  QSaveFile file(path);
  OpenForSaving(file);
  if (!image.save(&file, "PNG")) FailToSave(path, file.errorString());
  Commit(file);
}

void SaveChartSvg(const ExportedChart& chart, const QString& path) {
  QSaveFile file(path);
  OpenForSaving(file);
  QSvgGenerator generator;
  generator.setOutputDevice(&file);
  const QSize size = SizeOf(chart);
  generator.setSize(size);
  // A view box equal to the size makes one unit of the drawing one unit of the SVG.
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setResolution(96);
  generator.setTitle(chart.title.isEmpty() ? QStringLiteral("Диаграмма") : chart.title);
  generator.setDescription(chart.description);
  QPainter painter;
  if (!painter.begin(&generator)) FailToSave(path, file.errorString());
  PaintExported(painter, chart);
  // The generator writes the document out when painting ends, so this has to come before the
  // commit.
  painter.end();
  Commit(file);
}

void PrintChart(const ExportedChart& chart, QPrinter* printer) {
  QPainter painter;
  if (!painter.begin(printer)) {
    throw std::runtime_error("Не удалось начать печать диаграммы.");
  }
  // The whole chart on one page, as wide as the page allows.
  const QRectF page = printer->pageRect(QPrinter::DevicePixel);
  const QSize size = SizeOf(chart);
  // The smaller ratio fits both ways: on a page of 4800 by 6800, a chart of 600 by 1000 gives 8
  // and 6.8, so it is scaled by 6.8 and takes 4080 by 6800.
  const double scale = std::min(page.width() / size.width(), page.height() / size.height());
  painter.scale(scale, scale);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintExported(painter, chart);
  painter.end();
}

// The lambdas keep a bare pointer to the view, which is also the parent of this object and so
// deletes it along with itself.
ChartExportActions::ChartExportActions(NutrientBarsView* bars)
    : ChartExportActions(
          bars, [bars] { return bars->HasFigures(); },
          [bars](const QString& title) { return ExportChart(*bars, title); }) {
  connect(bars, &NutrientBarsView::FiguresChanged, this, &ChartExportActions::FiguresChanged);
}

ChartExportActions::ChartExportActions(WeightChartView* weights)
    : ChartExportActions(
          weights, [weights] { return weights->HasFigures(); },
          [weights](const QString& title) { return ExportWeightChart(*weights, title); }) {
  connect(weights, &WeightChartView::FiguresChanged, this, &ChartExportActions::FiguresChanged);
}

ChartExportActions::ChartExportActions(QWidget* view, std::function<bool()> hasFigures,
                                       std::function<ExportedChart(const QString& title)> exported)
    : QObject(view),
      view_(view),
      hasFigures_(std::move(hasFigures)),
      exported_(std::move(exported)) {
  const auto action = [this](const char* name, const QString& text) {
    auto* made = new QAction(text, this);
    made->setObjectName(QLatin1String(name));
    // Sets the starting state; FiguresChanged follows later changes.
    made->setEnabled(hasFigures_());
    return made;
  };
  print_ = action("PrintChart", QStringLiteral("Печать…"));
  savePng_ = action("SaveChartPng", QStringLiteral("Сохранить PNG…"));
  saveSvg_ = action("SaveChartSvg", QStringLiteral("Сохранить SVG…"));
  connect(print_, &QAction::triggered, this, &ChartExportActions::AskAndPrint);
  connect(savePng_, &QAction::triggered, this, [this] { AskAndSave(true); });
  connect(saveSvg_, &QAction::triggered, this, [this] { AskAndSave(false); });
}

void ChartExportActions::FiguresChanged() {
  for (QAction* action : Actions()) action->setEnabled(hasFigures_());
}

// Built anew at each call, so it carries the title and figures of that moment.
ExportedChart ChartExportActions::Exported() const {
  return exported_(title_);
}

void ChartExportActions::OfferInContextMenu() {
  // With this policy Qt builds the context menu from the widget's own actions, so adding them is
  // enough.
  view_->setContextMenuPolicy(Qt::ActionsContextMenu);
  view_->addActions(Actions());
  OpenContextMenuOnShiftF10(view_);
}

void ChartExportActions::AskAndPrint() {
  if (!hasFigures_()) return;
  QPrinter printer(QPrinter::HighResolution);
  const QString name = title_.isEmpty() ? QStringLiteral("Диаграмма") : title_;
  printer.setDocName(name);
  printer.setCreator(QStringLiteral("Витограм"));
  QPrintDialog dialog(&printer, view_->window());
  OfferPdfFile(dialog, name);
  if (dialog.exec() != QDialog::Accepted) return;
  RememberPrintedFile(printer);
  // The handler borrows the printer from this stack frame, so it must run before the function
  // returns.
  RunHandler(view_->window(), [this, &printer] { PrintChart(Exported(), &printer); });
}

void ChartExportActions::AskAndSave(bool png) {
  if (!hasFigures_()) return;
  const QString suffix = png ? QStringLiteral("png") : QStringLiteral("svg");
  const std::optional<QString> path = AskFileToSave(
      view_->window(), FileKind::kPicture,
      png ? QStringLiteral("Сохранить диаграмму как PNG")
          : QStringLiteral("Сохранить диаграмму как SVG"),
      png ? QStringLiteral("Изображение PNG (*.png)") : QStringLiteral("Рисунок SVG (*.svg)"),
      QStringLiteral("диаграмма.") + suffix);
  // Without a chosen path nothing is opened or written.
  if (!path) return;
  RunHandler(view_->window(), [this, png, &path] {
    png ? SaveChartPng(Exported(), *path) : SaveChartSvg(Exported(), *path);
  });
}

}  // namespace vitogram
