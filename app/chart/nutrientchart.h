#pragma once

// The «Диаграмма» window: the meal of the latest press against the person's
// daily norms as bars, the energy split of protein, fat and carbohydrates,
// and «Где взять?», the catalogue's richest sources of a chosen nutrient.
//
// The window is modeless and keeps nothing but the figures it was last
// given: the main window, which makes it when first asked for, gives it
// those of the latest press then and after every press that reports
// (ShowFigures), and puts the cursor in the food of FoodChosen. Until then it
// shows the hint of what to do (Clear).
//
// Keys: the arrow keys move between the bars, Enter (or a click) chooses
// one; Ctrl+T switches between the chart and a table of the same figures;
// Ctrl+P prints; Escape closes the window. In the «Где взять?» list, Enter
// or a double click chooses a product; its products are ranked per 100 g or
// per 100 kcal (SourcesBasis).

#include <optional>

#include "app/chart/chartexport.h"
#include "app/chart/chartpicture.h"
#include "app/kit/toolwindow.h"
#include "catalogue/loader.h"
#include "meal/food_sources.h"
#include "meal/nutrient_bars.h"

class QAction;
class QComboBox;
class QLabel;
class QModelIndex;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTableView;
class QTreeView;

namespace vitogram {

class FoodSourceRows;
class NutrientBarsView;
class NutrientTableRows;

class NutrientChart : public ToolWindow {
  Q_OBJECT

 public:
  // Keeps a reference to `catalogue`, which outlives the window and changes
  // only before CatalogueChanged. With a parent the window still is a window
  // of its own.
  explicit NutrientChart(const Catalogue& catalogue, QWidget* parent = nullptr);
  ~NutrientChart() override;

  // Shows the meal `totals` against the daily `norms`, worked by the choice
  // `choice`, which the chart names, each number written with `separator` as
  // the report writes it; a chosen nutrient stays chosen and its «Где
  // взять?» list follows the new figures. Never throws.
  void ShowFigures(const ProductBaseRec& totals, const LineNorms& norms, const NormsChoice& choice,
                   char separator);
  // The same against a record of the program's tables.
  void ShowFigures(const ProductBaseRec& totals, const ProductBaseRec& norms, char separator);
  // Back to the hint of what to do, as before the first press.
  void Clear();
  // The catalogue's products have changed (the user's own foods): «Где
  // взять?» is found among them anew.
  void CatalogueChanged();
  bool HasFigures() const;

  // Shows the table of the figures (true) or the chart (false), as Ctrl+T
  // switches them.
  void ShowTable(bool table);

  // The title of the chart as it prints and is saved: what it shows and of
  // which day, as MealChartTitle says.
  void SetTitle(const QString& title);
  // The chart as it prints and is saved (chartexport.h).
  ExportedChart ExportPicture() const;

 signals:
  // The user chose a product in «Где взять?»: row `row` of the list of
  // group `group` (ProductFiles order), as FoodSearch::Chosen gives it.
  void FoodChosen(int group, int row);

 protected:
  // The keyboard starts on the bars, not on the buttons above them.
  void FirstShown() override;

 private:
  void CreateUi();
  // The figures as a table, behind the chart until Ctrl+T.
  QWidget* CreateTablePage();
  // «Где взять?»: its title, its note and the foods.
  QWidget* CreateSourcesPanel();
  void CreateActions();
  void CreateConnections();

  // Puts the figures into the table. While the chart is shown the table is
  // left stale until it is shown: measuring its cells for their widths would
  // cost each press more than drawing the chart does.
  void RefreshTable();
  void ChooseBar(int bar);
  void ShowSources();
  void ChooseFood(const QModelIndex& index);

  const Catalogue& catalogue_;
  char separator_ = ',';
  int chosenBar_ = -1;
  bool tableStale_ = false;

  QAction* tableAction_ = nullptr;
  // «Печать…» (Ctrl+P), «Сохранить PNG…» and «Сохранить SVG…».
  ChartExportActions* exports_ = nullptr;

  QSplitter* splitter_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QScrollArea* chartScroll_ = nullptr;
  NutrientBarsView* bars_ = nullptr;
  QLabel* tableNote_ = nullptr;
  QTableView* table_ = nullptr;
  NutrientTableRows* tableRows_ = nullptr;
  QLabel* sourcesTitle_ = nullptr;
  QLabel* sourcesNote_ = nullptr;
  QComboBox* sourcesBasis_ = nullptr;
  QTreeView* sources_ = nullptr;
  FoodSourceRows* sourceRows_ = nullptr;
};

}  // namespace vitogram
