// The nutrient chart from the figures given to the bars painted, in the real
// «Диаграмма» window (offscreen): each iteration gives the next of two meals,
// as a press does, and waits for the chart's paint. Beside it the floor: the
// same bars, where the chart puts them, painted with no text, no scale and no
// legend into a widget of the size of the chart's visible part, switching
// between the same two meals.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>

#include "app/chart/chartpicture.h"
#include "app/chart/nutrientbarsview.h"
#include "app/chart/nutrientchart.h"
#include "bench/own_folders.h"
#include "bench/paint_watch.h"
#include "catalogue/loader.h"
#include "meal/norms.h"

namespace vitogram::bench {
namespace {

std::array<ProductBaseRec, 2> Meals() {
  ProductBaseRec milk;
  milk.Water = 176.5f;
  milk.Protein = 6.4f;
  milk.Fat = 7.2f;
  milk.DigestibleCarbs = 9.4f;
  milk.Cholesterol = 20;
  milk.Calcium = 240;
  milk.Potassium = 292;
  milk.Energy = 120;
  ProductBaseRec dinner = milk;
  dinner.Protein = 61.3f;
  dinner.Fat = 48.25f;
  dinner.DigestibleCarbs = 212.8f;
  dinner.Retinol = 4400;
  dinner.Iron = 9.75f;
  dinner.AscorbicAcid = 64.2f;
  dinner.Energy = 1570;
  return {milk, dinner};
}

struct Fixture {
  Fixture() : chart(catalogue), norms(ComputeDailyNorms("25", "70", kMaleIndex, 1, ',')) {
    chart.resize(980, 640);
    chart.show();
    bars = chart.findChild<NutrientBarsView*>(QStringLiteral("NutrientBars"));
    if (!bars) qFatal("no chart");
    bars->installEventFilter(&chartPaints);
    chart.ShowFigures(meals[1], norms, ',');
    WaitForPaint(chartPaints);
  }

  Catalogue catalogue;
  NutrientChart chart;
  ProductBaseRec norms;
  std::array<ProductBaseRec, 2> meals = Meals();
  NutrientBarsView* bars = nullptr;
  PaintWatch chartPaints;
};

Fixture* fixture = nullptr;

void BM_ChartShowFigures(benchmark::State& state) {
  std::size_t next = 0;
  for (auto _ : state) {
    fixture->chart.ShowFigures(fixture->meals[next], fixture->norms, ',');
    next = 1 - next;
    if (!WaitForPaint(fixture->chartPaints)) state.SkipWithError("the chart was not painted");
  }
}
BENCHMARK(BM_ChartShowFigures);

// The chart's bars of one meal, and nothing else.
class BarsOnly final : public QWidget {
 public:
  const ChartPicture* picture = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const ChartColours colours = ChartColours::FromPalette(palette());
    painter.fillRect(rect(), colours.background);
    picture->PaintBarsOnly(painter, colours);
  }
};

void BM_BarsWithoutText(benchmark::State& state) {
  std::array<std::unique_ptr<ChartPicture>, 2> pictures;
  for (std::size_t meal = 0; meal < pictures.size(); ++meal) {
    pictures[meal] = std::make_unique<ChartPicture>(fixture->bars->font());
    pictures[meal]->SetFigures(MakeNutrientBars(fixture->meals[meal], fixture->norms, ','),
                               SplitEnergy(fixture->meals[meal]));
    pictures[meal]->SetWidth(fixture->bars->width());
  }
  BarsOnly floor;
  floor.resize(fixture->bars->visibleRegion().boundingRect().size());
  floor.picture = pictures[1].get();
  PaintWatch paints;
  floor.installEventFilter(&paints);
  floor.show();
  WaitForPaint(paints);
  std::size_t next = 0;
  for (auto _ : state) {
    floor.picture = pictures[next].get();
    next = 1 - next;
    floor.update();
    if (!WaitForPaint(paints)) state.SkipWithError("the bars were not painted");
  }
}
BENCHMARK(BM_BarsWithoutText);

}  // namespace
}  // namespace vitogram::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  vitogram::bench::UseOwnUserFolders();
  QApplication application(argc, argv);
  vitogram::bench::Fixture fixture;
  vitogram::bench::fixture = &fixture;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
