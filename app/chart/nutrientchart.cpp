/*
 * Joins the bar chart, a table of the same figures and a list of foods rich in one nutrient in a
 * single window. ShowFigures turns totals and norms into bars and hands them to the bars view,
 * which keeps them; the table and the food panel read them back from its picture, so the view has
 * to be updated first. The current bar and the table's row follow each other through signals. The
 * chosen bar, chosenBar_, is a separate state that decides which nutrient the food panel is about.
 */
#include "app/chart/nutrientchart.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/chart/chartexport.h"
#include "app/chart/chartmodels.h"
#include "app/chart/chartpicture.h"
#include "app/chart/charttexts.h"
#include "app/chart/nutrientbarsview.h"
#include "app/kit/errordisplay.h"
#include "app/kit/fonts.h"
#include "app/kit/productgroups.h"
#include "number/decimal.h"

namespace vitogram {
namespace {

namespace chart_names {
constexpr char kWindow[] = "NutrientChart";
constexpr char kSplitter[] = "NutrientChartSplitter";
constexpr char kPages[] = "NutrientChartPages";
constexpr char kChartScroll[] = "NutrientChartScroll";
constexpr char kBars[] = "NutrientBars";
constexpr char kTable[] = "NutrientTable";
constexpr char kTableNote[] = "NutrientTableNote";
constexpr char kTableToggle[] = "ChartTableToggle";
constexpr char kSourcesTitle[] = "FoodSourcesTitle";
constexpr char kSourcesNote[] = "FoodSourcesNote";
constexpr char kSources[] = "FoodSources";
constexpr char kSourcesBasis[] = "SourcesBasis";
}  // namespace chart_names

// Fits a 1366 x 768 screen at 100 % with its panels and the window's frame.
constexpr QSize kChartWindowSize(1240, 640);

}  // namespace

NutrientChart::NutrientChart(const Catalogue& catalogue, QWidget* parent)
    : ToolWindow({chart_names::kWindow, QStringLiteral("Диаграмма"), kChartWindowSize}, parent),
      catalogue_(catalogue) {
  // The order matters: CreateUi places tableAction_ in the button row, CreateConnections needs the
  // widgets, and Clear fills the panel and the table's state for a window without figures.
  CreateActions();
  CreateUi();
  CreateConnections();
  Clear();
}

NutrientChart::~NutrientChart() = default;

void NutrientChart::CreateUi() {
  const ScrolledBars chart = MakeScrolledBars(chart_names::kBars, chart_names::kChartScroll);
  bars_ = chart.bars;
  chartScroll_ = chart.scroll;
  pages_ = new QStackedWidget;
  pages_->setObjectName(QLatin1String(chart_names::kPages));
  // The chart is page 0 and the table page 1; ShowTable and RefreshTable rely on these numbers.
  pages_->addWidget(chartScroll_);
  pages_->addWidget(CreateTablePage());

  splitter_ = new QSplitter(Qt::Horizontal);
  splitter_->setObjectName(QLatin1String(chart_names::kSplitter));
  splitter_->setChildrenCollapsible(false);
  splitter_->addWidget(pages_);
  splitter_->addWidget(CreateSourcesPanel());
  splitter_->setStretchFactor(0, 3);
  splitter_->setStretchFactor(1, 2);
  // The starting widths add up to the window's 1240 pixels; later changes of width are shared 3 to
  // 2.
  splitter_->setSizes({700, 540});

  // The table, then printing and saving, each with the keys on its button.
  exports_ = new ChartExportActions(bars_);
  GiveToolKeys(exports_->Print(), QKeySequence::Print);
  addActions(exports_->Actions());
  // The button row takes the entries 0 to 2, so the list must hold at least three actions.
  const QList<QAction*> exports = exports_->Actions();
  QHBoxLayout* buttons =
      MakeToolButtonRow({tableAction_, exports[0], exports[1], exports[2]}, KeysOnButton::kShown);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(6);
  layout->addLayout(buttons);
  layout->addWidget(splitter_, 1);
  // Set after the splitter is in the window's layout, because setTabOrder needs both widgets in
  // the same window. Tab goes from the bars to the table, the products and then the choice of
  // basis.
  setTabOrder(bars_, table_);
  setTabOrder(table_, sources_);
  setTabOrder(sources_, sourcesBasis_);
}

QWidget* NutrientChart::CreateTablePage() {
  tableNote_ = new QLabel;
  tableNote_->setObjectName(QLatin1String(chart_names::kTableNote));
  tableNote_->setTextFormat(Qt::PlainText);
  tableNote_->setWordWrap(true);
  tableNote_->setText(NoFiguresHint());
  tableRows_ = new NutrientTableRows(this);
  table_ = new QTableView;
  table_->setObjectName(QLatin1String(chart_names::kTable));
  table_->setAccessibleName(QStringLiteral("Таблица диаграммы"));
  // setModel creates the selection model that CreateConnections listens to; setting another model
  // later would leave that connection behind.
  table_->setModel(tableRows_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab then leaves the table for the next widget instead of walking through its cells.
  table_->setTabKeyNavigation(false);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tableNote_);
  layout->addWidget(table_, 1);
  return page;
}

QWidget* NutrientChart::CreateSourcesPanel() {
  sourcesTitle_ = new QLabel;
  sourcesTitle_->setObjectName(QLatin1String(chart_names::kSourcesTitle));
  sourcesTitle_->setTextFormat(Qt::PlainText);
  sourcesTitle_->setFont(DialogFont(kChartFontPixels));
  sourcesNote_ = new QLabel;
  sourcesNote_->setObjectName(QLatin1String(chart_names::kSourcesNote));
  sourcesNote_->setTextFormat(Qt::PlainText);
  sourcesNote_->setWordWrap(true);
  sourceRows_ = new FoodSourceRows(catalogue_, this);
  sources_ = new QTreeView;
  sources_->setObjectName(QLatin1String(chart_names::kSources));
  sources_->setAccessibleName(QStringLiteral("Где взять"));
  sources_->setModel(sourceRows_);
  sources_->setRootIsDecorated(false);
  // Lets the view take one row's height for the rest instead of measuring them one by one.
  sources_->setUniformRowHeights(true);
  sources_->setAllColumnsShowFocus(true);
  sources_->setSelectionBehavior(QAbstractItemView::SelectRows);
  sources_->setSelectionMode(QAbstractItemView::SingleSelection);
  sources_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sources_->setTextElideMode(Qt::ElideRight);
  // Otherwise the last column would take the spare width that is meant for the name.
  sources_->header()->setStretchLastSection(false);
  // The name takes the room the other columns leave; the group's column is
  // as wide as the widest caption, measured once.
  QHeaderView* header = sources_->header();
  header->setSectionResizeMode(FoodSourceRows::kName, QHeaderView::Stretch);
  header->setSectionResizeMode(FoodSourceRows::kGroup, QHeaderView::Interactive);
  header->resizeSection(FoodSourceRows::kGroup, WidestGroupName(sources_->fontMetrics()) + 12);
  for (int column :
       {FoodSourceRows::kPer100g, FoodSourceRows::kPer100kcal, FoodSourceRows::kGrams}) {
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  // The figure the products are ranked by stands beside «В 100 г».
  header->moveSection(header->visualIndex(FoodSourceRows::kPer100kcal),
                      header->visualIndex(FoodSourceRows::kGrams));
  // Matches the first entry of the basis box, «на 100 г»; ShowSources shows or hides the column
  // when a nutrient is chosen.
  sources_->setColumnHidden(FoodSourceRows::kPer100kcal, true);

  sourcesBasis_ = new QComboBox;
  sourcesBasis_->setObjectName(QLatin1String(chart_names::kSourcesBasis));
  // The order is read by index: ShowSources takes entry 1 for the ranking per 100 kcal.
  sourcesBasis_->addItem(QStringLiteral("на 100 г"));
  sourcesBasis_->addItem(QStringLiteral("на 100 ккал"));
  sourcesBasis_->setAccessibleName(QStringLiteral("Больше всего"));
  auto* basisLabel = new QLabel(QStringLiteral("&Больше всего:"));
  // With the buddy set, the letter after & in the label moves the focus to the box.
  basisLabel->setBuddy(sourcesBasis_);
  auto* basisRow = new QHBoxLayout;
  basisRow->addWidget(basisLabel);
  basisRow->addWidget(sourcesBasis_);
  basisRow->addStretch(1);

  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(sourcesTitle_);
  layout->addWidget(sourcesNote_);
  layout->addWidget(sources_, 1);
  // Below the list, after it in the Tab order: Tab from the bars goes
  // straight to the products.
  layout->addLayout(basisRow);
  return panel;
}

void NutrientChart::CreateActions() {
  const auto action = [this](const char* name, const QString& text, const QKeySequence& keys) {
    QAction* made = MakeToolAction(this, name, text, keys);
    addAction(made);
    return made;
  };
  tableAction_ = action(chart_names::kTableToggle, QStringLiteral("Таблица"),
                        QKeySequence(Qt::CTRL | Qt::Key_T));
  tableAction_->setCheckable(true);

  // A plain widget does not close on Escape by itself, so the window gets a shortcut for it.
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close, &QShortcut::activated, this, &QWidget::close);
}

void NutrientChart::CreateConnections() {
  connect(tableAction_, &QAction::toggled, this, &NutrientChart::ShowTable);
  connect(bars_, &NutrientBarsView::BarChosen, this, &NutrientChart::ChooseBar);
  connect(bars_, &NutrientBarsView::CurrentBarChanged, this, [this](int bar) {
    // A table row has the number of its bar. The comparison, together with SetCurrentBar ignoring
    // an unchanged bar, stops the two views from calling each other endlessly; the -1 of a cleared
    // chart selects nothing.
    if (bar >= 0 && table_->currentIndex().row() != bar) table_->selectRow(bar);
  });
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // The current index becomes invalid when the model is reset, which must not move the
            // bar.
            if (current.isValid()) bars_->SetCurrentBar(current.row());
          });
  connect(table_, &QAbstractItemView::activated, this,
          [this](const QModelIndex& index) { ChooseBar(index.row()); });
  // Activation is Enter or a double click, depending on the platform, and not a mere move of the
  // selection; the same holds for the table above.
  connect(sources_, &QAbstractItemView::activated, this, &NutrientChart::ChooseFood);
  connect(sourcesBasis_, &QComboBox::currentIndexChanged, this, &NutrientChart::ShowSources);
}

void NutrientChart::ShowFigures(const ProductBaseRec& totals, const ProductBaseRec& norms,
                                char separator) {
  // For norms given as a product record: they are converted to line norms and the choice stays at
  // its defaults.
  ShowFigures(totals, NormsOfRecord(norms), NormsChoice{}, separator);
}

void NutrientChart::ShowFigures(const ProductBaseRec& totals, const LineNorms& norms,
                                const NormsChoice& choice, char separator) {
  // Stored first, because ShowSources formats the shortfall and the food figures with it. The
  // chosen bar is kept, so the panel shows the same nutrient against the new totals.
  separator_ = separator;
  const NutrientBars bars = MakeNutrientBars(totals, norms, separator);
  const std::optional<EnergySplit> split = SplitEnergy(totals);
  bars_->SetFigures(bars, split, choice);
  RefreshTable();
  ShowSources();
}

void NutrientChart::Clear() {
  // The bars are emptied first, so that RefreshTable finds no figures, and the choice is dropped
  // before the panel is rebuilt, which brings back its opening hint.
  bars_->Clear();
  RefreshTable();
  chosenBar_ = -1;
  ShowSources();
}

bool NutrientChart::HasFigures() const {
  return bars_->HasFigures();
}

void NutrientChart::RefreshTable() {
  // A hidden table is not filled, just marked as stale; ShowTable fills it when its page comes up.
  // Thus new figures cost no table work while the chart is in view.
  tableStale_ = pages_->currentIndex() != 1;
  if (tableStale_) return;
  const ChartPicture& shown = bars_->Picture();
  if (!shown.HasFigures()) {
    tableRows_->Reset(std::nullopt);
    tableNote_->setText(NoFiguresHint());
    return;
  }
  tableRows_->Reset(shown.Bars());
  tableNote_->setText(QStringLiteral("Энергия белков, жиров и углеводов: ") +
                      EnergySplitText(shown.Split()));
  // Resetting the model loses the selection, so the row of the current bar is selected again.
  if (bars_->CurrentBar() >= 0) table_->selectRow(bars_->CurrentBar());
}

void NutrientChart::ShowTable(bool table) {
  // When called from code, the button is brought into line first. That runs this method once more
  // through `toggled`; the inner call does the switch, and the outer one then repeats it without
  // effect.
  if (tableAction_->isChecked() != table) tableAction_->setChecked(table);  // comes back here
  QWidget* shown = table ? static_cast<QWidget*>(table_) : bars_;
  // Asked before the page changes, since hiding the focused widget moves the focus. If another
  // window has it, the switch does not take it away; no focus anywhere counts as this window's.
  const bool hadFocus = isAncestorOf(QApplication::focusWidget()) || !QApplication::focusWidget();
  pages_->setCurrentIndex(table ? 1 : 0);
  // Must follow setCurrentIndex: RefreshTable looks at the visible page and would only mark the
  // table as stale again.
  if (table && tableStale_) RefreshTable();
  if (hadFocus) shown->setFocus(Qt::ShortcutFocusReason);
}

void NutrientChart::ChooseBar(int bar) {
  // An invalid table index has row -1 and ends here, as does a choice made without figures.
  if (!bars_->HasFigures() || bar < 0) return;
  chosenBar_ = bar;
  ShowSources();
}

void NutrientChart::CatalogueChanged() {
  // The foods are ranked again for the same nutrient; the bars and the table do not depend on this
  // call.
  ShowSources();
}

void NutrientChart::ShowSources() {
  const bool perEnergy = sourcesBasis_->currentIndex() == 1;
  // Without a choice or without figures there is nothing to rank: the list is emptied if it has
  // rows, and the note says what to do next, in the words of the selected basis.
  if (chosenBar_ < 0 || !bars_->HasFigures()) {
    if (sourceRows_->rowCount() > 0) sourceRows_->Reset({}, 0, separator_);
    sourcesTitle_->setText(QStringLiteral("Где взять?"));
    sourcesNote_->setText(
        bars_->HasFigures()
            ? (perEnergy ? QStringLiteral("Выберите вещество на диаграмме (щелчок или Enter): "
                                          "здесь будут десять продуктов, в 100 ккал которых его "
                                          "больше всего.")
                         : QStringLiteral("Выберите вещество на диаграмме (щелчок или Enter): "
                                          "здесь будут десять продуктов, в 100 г которых его "
                                          "больше всего."))
            : NoFiguresHint());
    return;
  }
  const std::size_t block = static_cast<std::size_t>(chosenBar_);
  const NutrientBar& bar = bars_->Picture().Bars()[block];
  // Empty when there is no shortfall to cover. It goes into the ranking, decides whether the grams
  // column is shown and picks the wording of the note.
  const std::optional<Decimal4> lack = Shortfall(bar);
  sourceRows_->Reset(RichestFoods(catalogue_, block, lack,
                                  perEnergy ? FoodRanking::Per100kcal : FoodRanking::Per100g),
                     block, separator_);
  // Grams to cover a shortfall mean nothing without one, and the figure per 100 kcal is shown just
  // when the list is ranked by it.
  sources_->setColumnHidden(FoodSourceRows::kGrams, !lack);
  sources_->setColumnHidden(FoodSourceRows::kPer100kcal, !perEnergy);
  sourcesTitle_->setText(QStringLiteral("Где взять: ") + NutrientName(block));

  QString note;
  // The shortfall is tested first; for a range it is worded as the distance to the start of the
  // norm. The three levels that allow no comparison give their own reason, and what remains counts
  // as a norm reached.
  if (lack) {
    note = (bar.normTo ? QStringLiteral("До начала нормы не хватает ")
                       : QStringLiteral("До нормы не хватает ")) +
           QString::fromStdString(FormatDecimal(*lack, separator_)) + u' ' + NutrientUnit(block) +
           QStringLiteral(". «Покроет нехватку»: сколько граммов одного продукта её восполнят.");
  } else if (bar.level == NormLevel::NoNorm) {
    note = QStringLiteral("Норма не задана.");
  } else if (bar.level == NormLevel::Unset) {
    note = QStringLiteral("Норма не установлена.");
  } else if (bar.level == NormLevel::Unwritten) {
    note = QStringLiteral("Число вне диапазона.");
  } else {
    note = QStringLiteral("Норма набрана.");
  }
  if (sourceRows_->rowCount() == 0) {
    note += perEnergy ? QStringLiteral(" В каталоге нет продуктов с этим веществом и энергией.")
                      : QStringLiteral(" В каталоге нет продуктов с этим веществом.");
  } else {
    note += QStringLiteral(" Enter или двойной щелчок по продукту ставит курсор в его граммы.");
    // The first product is made current, so that Enter works as soon as the list has the focus.
    sources_->setCurrentIndex(sourceRows_->index(0, FoodSourceRows::kName));
  }
  sourcesNote_->setText(note);
}

void NutrientChart::ChooseFood(const QModelIndex& index) {
  if (!index.isValid()) return;
  // A copy, so the group and row sent stay good even if a listener has the list rebuilt while the
  // signal is being handled.
  const FoodSource source = sourceRows_->At(index.row());
  emit FoodChosen(source.group, source.row);
}

void NutrientChart::SetTitle(const QString& title) {
  exports_->SetTitle(title);
}

ExportedChart NutrientChart::ExportPicture() const {
  return exports_->Exported();
}

void NutrientChart::FirstShown() {
  // With the focus on the bars, the arrow keys work without a click first.
  bars_->setFocus(Qt::OtherFocusReason);
}

}  // namespace vitogram
