// Shows the «Диаграмма» window for a day's meals from the catalogue in the
// working directory and saves a picture of it: the chart screenshots in
// docs/. Run it from the catalogue's folder (see docs/README.md):
//   ui_chart_screenshot [--dark] [--export] [--mr2021] picture.png
// The meal is a man's of 25, 70 kg, "2-я группа": milk, boiled buckwheat,
// beef, an egg, boiled potatoes, butter and apples; the protein bar is
// chosen, so «Где взять?» lists its richest sources. --dark runs under a
// dark desktop palette; --export saves the chart as «Сохранить PNG…» does
// (or «Сохранить SVG…», for a picture.svg), titled as a press of today,
// instead of a picture of the window; --mr2021 measures the meal against the
// norms of МР 2.3.1.0253-21 and chooses the fibre bar, a range, ranking
// «Где взять?» per 100 kcal.

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLocale>
#include <QPixmap>
#include <QTest>

#include "app/chart/chartexport.h"
#include "app/chart/charttexts.h"
#include "app/chart/nutrientbarsview.h"
#include "app/chart/nutrientchart.h"
#include "app/kit/regional.h"
#include "catalogue/loader.h"
#include "meal/calculator.h"
#include "meal/norms.h"
#include "testing/window_testing.h"

namespace {

struct Eaten {
  std::string_view name;
  float grams;
};

constexpr Eaten kMeal[] = {
    {"Молоко 3,2%", 200},
    {"Крупа гречневая ядрица, варёная", 250},
    {"Говядина, приготовленная", 120},
    {"Яйцо куриное варёное вкрутую", 50},
    {"Картофель отварной", 200},
    {"Масло сливочное", 10},
    {"Яблоки", 150},
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QStringList arguments = QApplication::arguments().mid(1);
  const bool dark = arguments.removeAll(QStringLiteral("--dark")) > 0;
  const bool exported = arguments.removeAll(QStringLiteral("--export")) > 0;
  const bool mr2021 = arguments.removeAll(QStringLiteral("--mr2021")) > 0;
  if (arguments.size() != 1 || arguments.front().startsWith(u'-')) {
    std::fprintf(stderr, "usage: ui_chart_screenshot [--dark] [--export] [--mr2021] picture.png\n");
    return 2;
  }
  if (dark) QApplication::setPalette(vitogram::DarkDesktopPalette());

  const char separator = vitogram::DecimalSeparatorOf(QLocale::system());
  vitogram::Catalogue catalogue;
  vitogram::LoadCatalogue(".", separator, catalogue);
  std::vector<vitogram::SelectedEntry> selection;
  for (const Eaten& eaten : kMeal) {
    for (std::size_t slot = 0; slot < catalogue.Count; ++slot) {
      if (catalogue.ProductBase[slot].Name == eaten.name) {
        selection.push_back({static_cast<std::int32_t>(slot), eaten.grams});
        break;
      }
    }
  }
  if (selection.size() != std::size(kMeal)) {
    std::fprintf(stderr, "the catalogue here lacks a product of the meal\n");
    return 1;
  }
  const vitogram::ProductBaseRec totals = vitogram::SumMeal(catalogue.ProductBase, selection);
  const vitogram::NormsChoice choice{
      mr2021 ? vitogram::NormsSource::Mr2021 : vitogram::NormsSource::ProgramTables, {}};
  const vitogram::LineNorms norms =
      vitogram::ComputeLineNorms("25", "70", vitogram::kMaleIndex, 1, choice, separator);

  vitogram::NutrientChart chart(catalogue);
  chart.show();
  if (!QTest::qWaitForWindowExposed(&chart)) return 1;
  chart.ShowFigures(totals, norms, choice, separator);
  auto* bars = chart.findChild<vitogram::NutrientBarsView*>(QStringLiteral("NutrientBars"));
  if (mr2021) chart.findChild<QComboBox*>(QStringLiteral("SourcesBasis"))->setCurrentIndex(1);
  bars->setFocus();
  bars->SetCurrentBar(mr2021 ? 8 : 2);  // fibre, or protein
  QTest::keyClick(bars, Qt::Key_Return);
  // Laid out for the figures, and painted, on the next turns.
  QTest::qWait(300);

  if (exported) {
    chart.SetTitle(vitogram::MealChartTitle(QDate::currentDate()));
    if (arguments.front().endsWith(QStringLiteral(".svg"))) {
      SaveChartSvg(chart.ExportPicture(), arguments.front());
    } else {
      SaveChartPng(chart.ExportPicture(), arguments.front());
    }
    return 0;
  }
  const QPixmap picture = chart.grab();
  if (!picture.save(arguments.front(), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments.front()));
    return 1;
  }
  std::printf("%dx%d\n", picture.width(), picture.height());
  return 0;
}
