/*
 * Builds the page of one day and runs its edits. ReadDay takes the day's meals from the diary,
 * writes the report and the energy from them, then sorts them and moves them into the tree's rows;
 * edits, deletions and repeats take their records from those rows. Changes to the diary go through
 * RunEdit, which reads the day again afterwards. Two flags put off work that would not be seen:
 * stale_ holds back reading while the page is hidden, until Refresh, and chartStale_ holds back
 * the chart while the report is in front.
 */
#include "app/diary/diarydaypanel.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/chart/chartexport.h"
#include "app/chart/charttexts.h"
#include "app/chart/nutrientbarsview.h"
#include "app/diary/daymealrows.h"
#include "app/diary/diarydates.h"
#include "app/kit/controls.h"
#include "app/kit/errordisplay.h"
#include "app/kit/fonts.h"
#include "app/kit/lightbox.h"
#include "app/kit/productgroups.h"
#include "app/kit/toolwindow.h"
#include "app/kit/utf8.h"
#include "app/report/reportsinks.h"
#include "diary/figures.h"
#include "meal/nutrient_bars.h"
#include "number/decimal.h"

namespace vitogram {
namespace {

namespace day_panel_names {
constexpr char kPanel[] = "DiaryDay";
constexpr char kTitle[] = "DayTitle";
constexpr char kEnergy[] = "DayEnergy";
constexpr char kLargeGramsBox[] = "LargeGramsConfirmation";
constexpr char kSplitter[] = "DaySplitter";
constexpr char kMeals[] = "DayMeals";
constexpr char kDelete[] = "DeleteEntry";
constexpr char kUndo[] = "UndoEdit";
constexpr char kRedo[] = "RedoEdit";
constexpr char kRepeat[] = "RepeatMeal";
constexpr char kNormsNote[] = "DayNormsNote";
constexpr char kViews[] = "DayViews";
constexpr char kReport[] = "DayReport";
constexpr char kChartScroll[] = "DayChartScroll";
constexpr char kChart[] = "DayChart";
}  // namespace day_panel_names

// What the meals take of the page's width at first.
constexpr int kMealsWidth = 540;
// The day's views, in their tabs' order.
constexpr int kChartView = 1;

// Joins two independent parts: the reason, chosen by the day's basis, and the norms it affects,
// chosen by the source of the norms. Where the personal data sufficed the result is empty, which
// ShowFigures takes as the sign to hide the note. The meals serve only to name the data that is
// missing.
QString NormsNote(const DayFigures& day, std::span<const RecordedMeal> meals,
                  const NormsChoice& choice) {
  const QString norms =
      choice.source == NormsSource::Mr2021
          ? QStringLiteral(
                "нормы, которым нужны возраст, пол и активность, не установлены, остальные — "
                "для взрослого до 65 лет.")
          : QStringLiteral(
                "нормы калорийности, белка, жира и усвояемых углеводов не рассчитаны (0), "
                "остальные нормы — общие для всех.");
  switch (day.basis) {
    case NormsBasis::PersonalData:
      return {};
    case NormsBasis::NoPersonalData:
      return QStringLiteral("В этот день ") + FromUtf8(MissingPersonalData(meals)) +
             QStringLiteral(": ") + norms;
    case NormsBasis::NotANumber:
      return QStringLiteral("Возраст или вес, записанные в этот день, — не число (") +
             FromUtf8(day.normsProblem) + QStringLiteral("): ") + norms;
  }
  return {};
}

}  // namespace

DiaryDayPanel::DiaryDayPanel(Diary& diary, char separator, QWidget* parent)
    : QWidget(parent), diary_(diary), separator_(separator), edits_(diary) {
  setObjectName(QLatin1String(day_panel_names::kPanel));
  // The order matters: CreateUi puts the actions on the tree and into the button row, and
  // UpdateActions asks the tree and its rows for the current meal.
  CreateActions();
  CreateUi();
  UpdateActions();
}

template <class Edit>
void DiaryDayPanel::RunEdit(Edit&& edit) {
  // The edit and the reading run under separate handlers, so an edit that fails is reported and
  // the day is still read again. An edit that returns early, such as a declined question, takes
  // the same path, and Edited is emitted then too.
  RunHandler(this, edit);
  RunHandler(this, [this] { Reload(); });
  // ReadDay updates the actions as well, but it is not reached when the page is hidden and not
  // finished when the reading fails, while the history may have changed in both cases.
  UpdateActions();
  emit Edited();
}

void DiaryDayPanel::CreateActions() {
  // Delete acts on the tree's current row; undo and redo anywhere in the
  // window they are added to.
  deleteAction_ = MakeToolAction(this, day_panel_names::kDelete, QStringLiteral("Удалить"),
                                 QKeySequence(Qt::Key_Delete), Qt::WidgetWithChildrenShortcut);
  undoAction_ = MakeToolAction(this, day_panel_names::kUndo, QStringLiteral("Отменить"),
                               QKeySequence(Qt::CTRL | Qt::Key_Z), Qt::WindowShortcut);
  redoAction_ = MakeToolAction(this, day_panel_names::kRedo, QStringLiteral("Вернуть"),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), Qt::WindowShortcut);
  repeatAction_ = MakeToolAction(this, day_panel_names::kRepeat, QStringLiteral("Повторить"));
  repeatAction_->setToolTip(
      QStringLiteral("Повторить: вписать граммы этого приёма пищи в списки продуктов"));
  connect(deleteAction_, &QAction::triggered, this, &DiaryDayPanel::DeleteCurrent);
  // The history is not cleared when another day is shown, so undo and redo can change a day other
  // than the one on screen. The page stays on date_ all the same.
  connect(undoAction_, &QAction::triggered, this, [this] { RunEdit([this] { edits_.Undo(); }); });
  connect(redoAction_, &QAction::triggered, this, [this] { RunEdit([this] { edits_.Redo(); }); });
  connect(repeatAction_, &QAction::triggered, this, &DiaryDayPanel::RepeatCurrent);
}

void DiaryDayPanel::CreateUi() {
  title_ = new QLabel;
  title_->setObjectName(QLatin1String(day_panel_names::kTitle));
  title_->setTextFormat(Qt::PlainText);
  QFont titleFont = DialogFont(14);
  titleFont.setBold(true);
  title_->setFont(titleFont);

  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->setObjectName(QLatin1String(day_panel_names::kSplitter));
  // Neither half can be dragged down to nothing, which would hide the meals or the figures
  // altogether.
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(CreateMealsPanel());
  splitter->addWidget(CreateFiguresPanel());
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  // About half each: the names of the foods whole, the report's lines too.
  splitter->setSizes({kMealsWidth, kMealsWidth});

  energy_ = new QLabel;
  energy_->setObjectName(QLatin1String(day_panel_names::kEnergy));
  energy_->setTextFormat(Qt::PlainText);
  energy_->setFont(titleFont);
  auto* heading = new QHBoxLayout;
  heading->addWidget(title_);
  heading->addStretch(1);
  heading->addWidget(energy_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(heading);
  layout->addWidget(splitter, 1);
}

QWidget* DiaryDayPanel::CreateMealsPanel() {
  rows_ = new DayMealRows(separator_, this);
  tree_ = new QTreeView;
  tree_->setObjectName(QLatin1String(day_panel_names::kMeals));
  tree_->setAccessibleName(QStringLiteral("Приёмы пищи за день"));
  tree_->setModel(rows_);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  tree_->setUniformRowHeights(true);
  // The name takes the room the other columns leave. Those are as wide as
  // their widest text, measured once: measuring the rows at every day shown
  // would cost more than reading the day.
  QHeaderView* header = tree_->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(DayMealRows::kName, QHeaderView::Stretch);
  const QFontMetrics metrics = tree_->fontMetrics();
  const int groupWidth =
      std::max(metrics.horizontalAdvance(RecordedAtText({})), WidestGroupName(metrics));
  // The wider of the heading and a sample number decides. The sample is only a guide: a longer
  // number does not widen the column.
  const int gramsWidth = std::max(metrics.horizontalAdvance(QStringLiteral("Граммы")),
                                  metrics.horizontalAdvance(QStringLiteral("0000,0000")));
  const int energyWidth = std::max(metrics.horizontalAdvance(QStringLiteral("ккал")),
                                   metrics.horizontalAdvance(QStringLiteral("00000")));
  constexpr int kCellPadding = 16;
  for (const auto& [column, width] :
       {std::pair{DayMealRows::kGroup, groupWidth}, std::pair{DayMealRows::kGrams, gramsWidth},
        std::pair{DayMealRows::kEnergy, energyWidth}}) {
    // Interactive keeps the width set here until the user drags it, where sizing to the contents
    // would measure the rows again. A widest text of 60 pixels gives a section of 76.
    header->setSectionResizeMode(column, QHeaderView::Interactive);
    header->resizeSection(column, width + kCellPadding);
  }
  ShowElidedTextInToolTips(tree_);
  // The shortcut of this action reaches only a widget and its children, so the action is added to
  // the tree for Delete to work while the tree has the focus.
  tree_->addAction(deleteAction_);
  connect(rows_, &DayMealRows::GramsEdited, this, &DiaryDayPanel::GramsEdited);
  // Setting the model gives the tree a new selection model, so this connection has to come after
  // setModel.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &DiaryDayPanel::UpdateActions);

  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_, 1);
  layout->addLayout(MakeToolButtonRow({deleteAction_, undoAction_, redoAction_, repeatAction_},
                                      KeysOnButton::kHidden));
  return panel;
}

QWidget* DiaryDayPanel::CreateFiguresPanel() {
  normsNote_ = new QLabel;
  normsNote_->setObjectName(QLatin1String(day_panel_names::kNormsNote));
  normsNote_->setTextFormat(Qt::PlainText);
  normsNote_->setWordWrap(true);
  normsNote_->hide();
  report_ = new QTextEdit;
  report_->setObjectName(QLatin1String(day_panel_names::kReport));
  report_->setAccessibleName(QStringLiteral("Отчет по пищевой ценности за день"));
  KeepLightBackground(report_, QPalette::Base);
  report_->setReadOnly(true);
  report_->setAcceptRichText(false);
  report_->setUndoRedoEnabled(false);
  report_->setTabChangesFocus(true);
  // The report is longer than its box, but for a day without records: a
  // scroll bar that came and went would lay each report out twice, at both
  // widths.
  report_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  const ScrolledBars chart =
      MakeScrolledBars(day_panel_names::kChart, day_panel_names::kChartScroll);
  chart_ = chart.bars;
  chart_->SetNoFiguresHint(
      QStringLiteral("За этот день в дневнике нет записей. Записать съеденное: «Файл» → "
                     "«Записать в дневник…» (Ctrl+S) в главном окне."));
  chartExports_ = new ChartExportActions(chart_);
  chartExports_->OfferInContextMenu();
  views_ = new QTabWidget;
  views_->setObjectName(QLatin1String(day_panel_names::kViews));
  // The report has to be added first, because kChartView is 1, the index of the second tab. In the
  // other order the chart would be laid out when the report came to the front, and not when its
  // own tab did.
  views_->addTab(report_, QStringLiteral("Отчёт"));
  views_->addTab(chart.scroll, QStringLiteral("Диаграмма"));
  // Turning to the chart is the moment its postponed figures are laid out. With nothing new to
  // show RefreshChart returns at once, so going back and forth between the tabs costs nothing.
  connect(views_, &QTabWidget::currentChanged, this, [this](int view) {
    if (view == kChartView) RefreshChart();
  });

  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(normsNote_);
  layout->addWidget(views_, 1);
  return panel;
}

QList<QAction*> DiaryDayPanel::HistoryActions() const {
  return {undoAction_, redoAction_};
}

void DiaryDayPanel::ForgetEdits() {
  edits_.Clear();
  // The buttons do not watch the history, so without this undo and redo would stay enabled after
  // it was emptied.
  UpdateActions();
}

void DiaryDayPanel::ShowDay(QDate date) {
  // The date is kept even when nothing is read. If the 3rd, the 4th and the 5th are asked for
  // while the page is hidden, Refresh later reads the 5th alone. Until then Day() already gives
  // the new date, while the rows are still those of the day read last.
  date_ = date;
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  ReadDay();
}

void DiaryDayPanel::Refresh() {
  // Does nothing unless a reading was put off, so it can be called at each showing of the page. It
  // has to be called once the page is visible, since before that the flag just stays set.
  if (stale_ && isVisible()) ReadDay();
}

void DiaryDayPanel::ReadDay() {
  // Cleared before the diary is read, so a reading that throws is not repeated by Refresh, only by
  // the next ShowDay or Reload.
  stale_ = false;
  const QDate date = date_;
  title_->setText(QLocale(QLocale::Russian).toString(date, QStringLiteral("d MMMM yyyy, dddd")));
  chartExports_->SetTitle(DayChartTitle(date));
  // The figures in the order the meals were recorded, as the diary sums
  // them; the tree by the meals' kinds.
  std::vector<RecordedMeal> meals = diary_.Day(ToDiaryDate(date));
  ShowFigures(meals);
  OrderForTheDay(meals);
  // The figures are done with the meals by now, so they are moved rather than copied, and the rows
  // become the page's own record of the day.
  FillTree(std::move(meals));
  // A model that is reset can drop the tree's current row without a currentChanged signal, so the
  // actions are brought up to date here and not left to that connection.
  UpdateActions();
}

void DiaryDayPanel::FillTree(std::vector<RecordedMeal> meals) {
  // The row that was current stays current when it is still there;
  // otherwise its meal's place, or the meal that took it.
  const int currentMeal = CurrentMeal();
  const MealId mealId = currentMeal >= 0 ? rows_->Meals()[std::size_t(currentMeal)].id : 0;
  const RecordedFood* currentFood = rows_->FoodOf(tree_->currentIndex());
  // The ids are copied out before the reset, because currentFood points into the rows that are
  // about to be replaced.
  const std::optional<FoodId> foodId =
      currentFood ? std::optional<FoodId>(currentFood->id) : std::nullopt;

  rows_->Reset(std::move(meals));
  const std::vector<RecordedMeal>& shown = rows_->Meals();
  QModelIndex found;
  for (std::size_t m = 0; m < shown.size() && !found.isValid(); ++m) {
    if (shown[m].id != mealId) continue;
    // The meal's own row is the fallback for its foods: when the current food was deleted but its
    // meal remains, the meal becomes current. The search stops at the first meal with the id.
    found = rows_->MealIndex(int(m));
    for (std::size_t f = 0; foodId && f < shown[m].foods.size(); ++f) {
      if (shown[m].foods[f].id == *foodId) found = rows_->FoodIndex(int(m), int(f));
    }
  }
  // Resetting the model forgets which branches were open, so they are opened again at each
  // reading.
  tree_->expandAll();
  if (!found.isValid() && currentMeal >= 0 && !shown.empty()) {
    // The old position is held within the new list. With the last of three meals deleted, position
    // 2 becomes min(2, 1) = 1, the new last meal; with the middle one deleted, position 1 now
    // holds the meal that followed it. The position is also kept this way when another day is
    // shown, whose meals have other ids.
    found = rows_->MealIndex(std::min(currentMeal, int(shown.size()) - 1));
  }
  if (found.isValid()) tree_->setCurrentIndex(found);
}

void DiaryDayPanel::ShowFigures(const std::vector<RecordedMeal>& meals) {
  if (meals.empty()) {
    report_->clear();
    chart_->Clear();
    // chartTotals_ still holds the figures of an earlier day. Were the flag left set, turning to
    // the chart's tab would draw them over the emptied chart.
    chartStale_ = false;
    energy_->clear();
    energy_->setToolTip({});
    normsNote_->setText(QStringLiteral("За этот день записей нет."));
    normsNote_->show();
    return;
  }
  const DayFigures day = ComputeDayFigures(meals, separator_, norms_);
  // Without a figure to report both the label and its tooltip are emptied, so that nothing of the
  // day shown before remains. Otherwise they give the same value in two forms, one for reading and
  // one from FormatDecimal.
  if (const std::optional<Decimal4> energy = ReportFigure(day.totals.Energy)) {
    energy_->setText(QStringLiteral("За день: ") + FromUtf8(ReadingFigure(*energy, 0, separator_)) +
                     QStringLiteral(" ккал"));
    energy_->setToolTip(FromUtf8(FormatDecimal(*energy, separator_)) + QStringLiteral(" ккал"));
  } else {
    energy_->clear();
    energy_->setToolTip({});
  }
  const QString note = NormsNote(day, meals, norms_);
  normsNote_->setText(note);
  normsNote_->setVisible(!note.isEmpty());
  // Kept as members because the chart may be laid out much later, when its tab is opened and the
  // local figures are gone.
  chartTotals_ = day.totals;
  chartNorms_ = day.lineNorms;
  chartStale_ = true;
  // With the chart already in front no change of tab will come to trigger the refresh. This stands
  // before the check for unwritable figures, which returns early, so the chart gets its figures
  // even when a message replaces the report.
  if (views_->currentIndex() == kChartView) RefreshChart();
  // Figures too large to write (a file from outside) are named in the
  // report's place rather than cut off half-way.
  if (const std::optional<UnwritableDay> unwritable = FindUnwritable(meals, day)) {
    report_->setPlainText(FromUtf8(UnwritableDayMessage(*unwritable)));
    return;
  }
  RichEditSink sink(report_);
  WriteDayReport(day, separator_, sink);
}

void DiaryDayPanel::RefreshChart() {
  if (!chartStale_) return;
  chartStale_ = false;
  chart_->SetFigures(MakeNutrientBars(chartTotals_, chartNorms_, separator_),
                     SplitEnergy(chartTotals_), norms_);
}

void DiaryDayPanel::UpdateActions() {
  // Deleting and repeating need a current row, while undo and redo depend on the history alone and
  // so stay available on a day without records.
  const bool chosen = CurrentMeal() >= 0;
  deleteAction_->setEnabled(chosen);
  repeatAction_->setEnabled(chosen);
  undoAction_->setEnabled(edits_.CanUndo());
  redoAction_->setEnabled(edits_.CanRedo());
}

int DiaryDayPanel::CurrentMeal() const {
  return rows_->MealOf(tree_->currentIndex());
}

const RecordedFood* DiaryDayPanel::ShownFood(FoodId food) const {
  for (const RecordedMeal& meal : rows_->Meals()) {
    for (const RecordedFood& shown : meal.foods) {
      // The pointer leads into the rows and holds only until they are next reset; a caller that
      // needs the food for longer has to copy it.
      if (shown.id == food) return &shown;
    }
  }
  return nullptr;
}

void DiaryDayPanel::GramsEdited(FoodId food, const QString& typed) {
  // The text is copied because the queued call runs after this method has returned, when the
  // reference may no longer be valid. The food travels as an id for the same reason and is looked
  // up again then.
  const std::string text = typed.toStdString();
  // After the view has handed over the new text: the edit reads the day
  // again, which replaces the rows.
  QMetaObject::invokeMethod(
      this,
      [this, food, text] {
        RunEdit([this, food, &text] {
          const RecordedFood* seen = ShownFood(food);
          // The rows may have been replaced between the typing and this call. If the food is no
          // longer among them there is nothing to change, and RunEdit goes on to read the day.
          if (!seen) return;
          const Decimal4 grams = ReadEditedGrams(*seen, text, separator_);
          if (GramsNeedConfirming(grams)) {
            // The question is put on a copy that carries the typed text, so it names the new
            // grams, while the row itself keeps the old ones for SetGrams below.
            RecordedFood asTyped = *seen;
            asTyped.gramsText = text;
            if (!Confirm(this, {day_panel_names::kLargeGramsBox, QStringLiteral("Дневник"),
                                FromUtf8(LargeGramsQuestion("Записать", {&asTyped, 1})),
                                QStringLiteral("Записать"), false})) {
              return;
            }
          }
          edits_.SetGrams(*seen, text, grams);
        });
      },
      Qt::QueuedConnection);
}

void DiaryDayPanel::DeleteCurrent() {
  const int meal = CurrentMeal();
  if (meal < 0) return;
  // The rows as shown, which the edit carries.
  const RecordedFood* current = rows_->FoodOf(tree_->currentIndex());
  const std::optional<RecordedFood> food =
      current ? std::optional<RecordedFood>(*current) : std::nullopt;
  const RecordedMeal seen = rows_->Meals()[std::size_t(meal)];
  RunEdit([this, &food, &seen] {
    // On a food's row only that food is deleted; on a meal's own row there is no current food, and
    // the whole meal goes.
    if (food) {
      edits_.DeleteFood(*food);
    } else {
      edits_.DeleteMeal(seen);
    }
  });
}

void DiaryDayPanel::RepeatCurrent() {
  const int meal = CurrentMeal();
  // Nothing in the diary changes here, so RunEdit is not needed. The signal passes a reference to
  // the page's own row, so a receiver that makes the page read the day again has to copy the meal
  // first.
  if (meal >= 0) emit RepeatRequested(rows_->Meals()[std::size_t(meal)]);
}

}  // namespace vitogram
