#include "app/diary/diarydaypanel.h"

#include <algorithm>

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/chart/nutrientbarsview.h"
#include "app/diary/diarycontrols.h"
#include "app/diary/diarydates.h"
#include "app/kit/errordisplay.h"
#include "app/kit/fonts.h"
#include "app/kit/lightbox.h"
#include "app/kit/productgroups.h"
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

enum MealColumn { kNameColumn, kGroupColumn, kGramsColumn, kTreeColumnCount };

// On every item of a row: the index of its meal in the shown meals; on the
// items of a food's row also the food's id.
constexpr int kMealRole = Qt::UserRole + 1;
constexpr int kFoodRole = Qt::UserRole + 2;

// What the meals take of the page's width at first.
constexpr int kMealsWidth = 540;
// The day's views, in their tabs' order.
constexpr int kChartView = 1;

QString RecordedAtText(std::chrono::sys_seconds moment) {
  const QDateTime local =
      QDateTime::fromSecsSinceEpoch(qint64(moment.time_since_epoch().count())).toLocalTime();
  return QStringLiteral("записан в ") + local.toString(QStringLiteral("HH:mm"));
}

QStandardItem* Cell(const QString& text, int meal) {
  // A standard item shows its text as plain text.
  auto* item = new QStandardItem(text);
  item->setEditable(false);
  item->setData(meal, kMealRole);
  return item;
}

QString NormsNote(const DayFigures& day, const NormsChoice& choice) {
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
      return QStringLiteral("В этот день не записаны возраст, вес и пол: ") + norms;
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
  CreateActions();
  CreateUi();
  UpdateActions();
}

template <class Edit>
void DiaryDayPanel::RunEdit(Edit&& edit) {
  RunHandler(this, edit);
  RunHandler(this, [this] { Reload(); });
  UpdateActions();
  emit Edited();
}

void DiaryDayPanel::CreateActions() {
  const auto action = [this](const char* name, const QString& text, const QKeySequence& keys,
                             Qt::ShortcutContext context) {
    auto* made = new QAction(text, this);
    made->setObjectName(QLatin1String(name));
    made->setShortcut(keys);
    made->setShortcutContext(context);
    made->setToolTip(text + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + u')');
    return made;
  };
  // Delete acts on the tree's current row; undo and redo anywhere in the
  // window they are added to.
  deleteAction_ = action(day_panel_names::kDelete, QStringLiteral("Удалить"),
                         QKeySequence(Qt::Key_Delete), Qt::WidgetWithChildrenShortcut);
  undoAction_ = action(day_panel_names::kUndo, QStringLiteral("Отменить"),
                       QKeySequence(Qt::CTRL | Qt::Key_Z), Qt::WindowShortcut);
  redoAction_ = action(day_panel_names::kRedo, QStringLiteral("Вернуть"),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), Qt::WindowShortcut);
  repeatAction_ = new QAction(QStringLiteral("Повторить"), this);
  repeatAction_->setObjectName(QLatin1String(day_panel_names::kRepeat));
  repeatAction_->setToolTip(
      QStringLiteral("Повторить: вписать граммы этого приёма пищи в списки продуктов"));
  connect(deleteAction_, &QAction::triggered, this, &DiaryDayPanel::DeleteCurrent);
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

  rows_ = new QStandardItemModel(0, kTreeColumnCount, this);
  rows_->setHorizontalHeaderLabels(
      {QStringLiteral("Приём пищи, продукт"), QStringLiteral("Группа"), QStringLiteral("Граммы")});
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
  header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  const QFontMetrics metrics = tree_->fontMetrics();
  int groupWidth = metrics.horizontalAdvance(RecordedAtText({}));
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    groupWidth = std::max(groupWidth, metrics.horizontalAdvance(GroupName(int(group))));
  }
  const int gramsWidth = std::max(metrics.horizontalAdvance(QStringLiteral("Граммы")),
                                  metrics.horizontalAdvance(QStringLiteral("0000,0000")));
  constexpr int kCellPadding = 16;
  header->setSectionResizeMode(kGroupColumn, QHeaderView::Interactive);
  header->setSectionResizeMode(kGramsColumn, QHeaderView::Interactive);
  header->resizeSection(kGroupColumn, groupWidth + kCellPadding);
  header->resizeSection(kGramsColumn, gramsWidth + kCellPadding);
  tree_->addAction(deleteAction_);
  connect(rows_, &QStandardItemModel::itemChanged, this, &DiaryDayPanel::GramsEdited);
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &DiaryDayPanel::UpdateActions);

  auto* buttons = new QHBoxLayout;
  for (QAction* shown : {deleteAction_, undoAction_, redoAction_, repeatAction_}) {
    auto* button = new QToolButton;
    button->setObjectName(shown->objectName() + QStringLiteral("Button"));
    button->setDefaultAction(shown);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::TabFocus);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  auto* mealsPanel = new QWidget;
  auto* mealsLayout = new QVBoxLayout(mealsPanel);
  mealsLayout->setContentsMargins(0, 0, 0, 0);
  mealsLayout->addWidget(tree_, 1);
  mealsLayout->addLayout(buttons);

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
  const DiaryChart chart = MakeDiaryChart(day_panel_names::kChart, day_panel_names::kChartScroll);
  chart_ = chart.bars;
  views_ = new QTabWidget;
  views_->setObjectName(QLatin1String(day_panel_names::kViews));
  views_->addTab(report_, QStringLiteral("Отчёт"));
  views_->addTab(chart.scroll, QStringLiteral("Диаграмма"));
  connect(views_, &QTabWidget::currentChanged, this, [this](int view) {
    if (view == kChartView) RefreshChart();
  });
  auto* figuresPanel = new QWidget;
  auto* figuresLayout = new QVBoxLayout(figuresPanel);
  figuresLayout->setContentsMargins(0, 0, 0, 0);
  figuresLayout->addWidget(normsNote_);
  figuresLayout->addWidget(views_, 1);

  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->setObjectName(QLatin1String(day_panel_names::kSplitter));
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(mealsPanel);
  splitter->addWidget(figuresPanel);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  // About half each: the names of the foods whole, the report's lines too.
  splitter->setSizes({kMealsWidth, kMealsWidth});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(title_);
  layout->addWidget(splitter, 1);
}

QList<QAction*> DiaryDayPanel::HistoryActions() const {
  return {undoAction_, redoAction_};
}

void DiaryDayPanel::ForgetEdits() {
  edits_.Clear();
  UpdateActions();
}

void DiaryDayPanel::ShowDay(QDate date) {
  date_ = date;
  title_->setText(QLocale(QLocale::Russian).toString(date, QStringLiteral("d MMMM yyyy, dddd")));
  std::vector<RecordedMeal> meals = diary_.Day(ToDiaryDate(date));
  FillTree(meals);
  meals_ = std::move(meals);
  UpdateActions();
  ShowFigures(meals_);
}

void DiaryDayPanel::FillTree(const std::vector<RecordedMeal>& meals) {
  // The row that was current stays current when it is still there;
  // otherwise its meal's place, or the meal that took it.
  const QModelIndex current = tree_->currentIndex();
  const int currentMeal = CurrentMeal();
  const MealId mealId = currentMeal >= 0 ? meals_[std::size_t(currentMeal)].id : 0;
  const QVariant foodId =
      current.isValid() ? current.siblingAtColumn(kNameColumn).data(kFoodRole) : QVariant();

  filling_ = true;
  rows_->removeRows(0, rows_->rowCount());
  QModelIndex found;
  for (std::size_t m = 0; m < meals.size(); ++m) {
    const RecordedMeal& meal = meals[m];
    const int index = int(m);
    QStandardItem* mealItem = Cell(FromUtf8(meal.name), index);
    for (const RecordedFood& food : meal.foods) {
      QList<QStandardItem*> foodRow = {Cell(FromUtf8(food.product.Name), index),
                                       Cell(GroupName(food.group), index),
                                       Cell(FromUtf8(food.gramsText), index)};
      for (QStandardItem* item : foodRow) item->setData(QVariant::fromValue(food.id), kFoodRole);
      foodRow[kGramsColumn]->setEditable(true);
      foodRow[kGramsColumn]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      mealItem->appendRow(foodRow);
    }
    rows_->appendRow({mealItem, Cell(RecordedAtText(meal.recordedAt), index), Cell({}, index)});
    if (meal.id == mealId) {
      found = mealItem->index();
      for (int f = 0; foodId.isValid() && f < mealItem->rowCount(); ++f) {
        if (mealItem->child(f)->data(kFoodRole) == foodId) found = mealItem->child(f)->index();
      }
    }
  }
  filling_ = false;
  tree_->expandAll();
  if (!found.isValid() && currentMeal >= 0 && !meals.empty()) {
    found = rows_->index(std::min(currentMeal, int(meals.size()) - 1), kNameColumn);
  }
  if (found.isValid()) tree_->setCurrentIndex(found);
}

void DiaryDayPanel::ShowFigures(const std::vector<RecordedMeal>& meals) {
  if (meals.empty()) {
    report_->clear();
    chart_->Clear();
    chartStale_ = false;
    normsNote_->setText(QStringLiteral("За этот день записей нет."));
    normsNote_->show();
    return;
  }
  const DayFigures day = ComputeDayFigures(meals, separator_, norms_);
  const QString note = NormsNote(day, norms_);
  normsNote_->setText(note);
  normsNote_->setVisible(!note.isEmpty());
  chartTotals_ = day.totals;
  chartNorms_ = day.lineNorms;
  chartStale_ = true;
  if (views_->currentIndex() == kChartView) RefreshChart();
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
  const bool chosen = CurrentMeal() >= 0;
  deleteAction_->setEnabled(chosen);
  repeatAction_->setEnabled(chosen);
  undoAction_->setEnabled(edits_.CanUndo());
  redoAction_->setEnabled(edits_.CanRedo());
}

int DiaryDayPanel::CurrentMeal() const {
  const QModelIndex current = tree_->currentIndex();
  if (!current.isValid()) return -1;
  const QVariant meal = current.data(kMealRole);
  return meal.isValid() && meal.toInt() < int(meals_.size()) ? meal.toInt() : -1;
}

void DiaryDayPanel::GramsEdited(QStandardItem* item) {
  if (filling_ || item->column() != kGramsColumn) return;
  const FoodId food = item->data(kFoodRole).value<FoodId>();
  const std::string text = item->text().toStdString();
  // After the view has handed over the new text: the edit reads the day
  // again, which replaces the item.
  QMetaObject::invokeMethod(
      this,
      [this, food, text] {
        RunEdit([this, food, &text] {
          const Decimal4 grams = ParseDecimal(text, separator_);
          edits_.SetGrams(food, text, grams);
        });
      },
      Qt::QueuedConnection);
}

void DiaryDayPanel::DeleteCurrent() {
  const int meal = CurrentMeal();
  if (meal < 0) return;
  const QVariant food = tree_->currentIndex().data(kFoodRole);
  const MealId mealId = meals_[std::size_t(meal)].id;
  RunEdit([this, &food, mealId] {
    if (food.isValid()) {
      edits_.DeleteFood(food.value<FoodId>());
    } else {
      edits_.DeleteMeal(mealId);
    }
  });
}

void DiaryDayPanel::RepeatCurrent() {
  const int meal = CurrentMeal();
  if (meal >= 0) emit RepeatRequested(meals_[std::size_t(meal)]);
}

}  // namespace vitogram
