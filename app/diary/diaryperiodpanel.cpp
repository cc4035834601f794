/*
 * Shows the averages per day over a range of dates as a summary line, a table and bars. A changed
 * date, a button or ShowPeriod leads to Reload, which reads a short range on the spot and hands a
 * long one to the reader; ShowFigures or ShowNoFigures then fills the page. Three fields keep
 * these paths apart: stale_ marks a read put off while the page is hidden, reloadAsked_ one
 * already queued, and counting_ the number of the background count whose answer is still wanted.
 */
#include "app/diary/diaryperiodpanel.h"

#include <array>

#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/chart/chartexport.h"
#include "app/chart/charttexts.h"
#include "app/chart/nutrientbarsview.h"
#include "app/diary/datefield.h"
#include "app/diary/diarydates.h"
#include "app/diary/diaryreader.h"
#include "app/kit/controls.h"
#include "app/kit/errordisplay.h"
#include "app/kit/nutrientnames.h"
#include "app/kit/utf8.h"
#include "diary/figures.h"
#include "diary/short_days.h"
#include "meal/nutrient_bars.h"

namespace vitogram {
namespace {

namespace period_panel_names {
// These become the widgets' object names, by which findChild and style sheets reach them.
constexpr char kPanel[] = "DiaryPeriod";
constexpr char kFrom[] = "PeriodFrom";
constexpr char kTo[] = "PeriodTo";
constexpr char kWeek[] = "PeriodWeek";
constexpr char kMonth[] = "PeriodMonth";
constexpr char kSummary[] = "PeriodSummary";
constexpr char kSplitter[] = "PeriodSplitter";
constexpr char kTable[] = "PeriodTable";
constexpr char kChartScroll[] = "PeriodChartScroll";
constexpr char kChart[] = "PeriodChart";
}  // namespace period_panel_names

// In the order of the table's columns; the last enumerator is their number and gives the table its
// width in columns.
enum PeriodColumn { kNutrient, kAverage, kNorm, kShortDays, kTableColumnCount };

// What the table takes of the page's width at first: its columns whole.
constexpr int kTableWidth = 500;

// The table's columns held while its cells are written: a cell written
// alone would have the header measure every cell again. They are sized to
// what they hold once, when the writing is over.
class HeldColumns {
 public:
  explicit HeldColumns(QTableWidget* table) : header_(table->horizontalHeader()) {
    header_->setSectionResizeMode(QHeaderView::Fixed);
  }
  // Done in the destructor, so that the columns are sized again however the filling ends, by a
  // throw as well.
  ~HeldColumns() { header_->setSectionResizeMode(QHeaderView::ResizeToContents); }
  HeldColumns(const HeldColumns&) = delete;
  HeldColumns& operator=(const HeldColumns&) = delete;

 private:
  QHeaderView* header_;
};

}  // namespace

DiaryPeriodPanel::DiaryPeriodPanel(const Diary& diary, char separator, QWidget* parent)
    : QWidget(parent), diary_(diary), separator_(separator), reader_(new DiaryReader(diary, this)) {
  setObjectName(QLatin1String(period_panel_names::kPanel));
  CreateUi();
  // The connections follow CreateUi, which makes the fields and buttons they name.
  connect(from_, &QDateEdit::dateChanged, this, &DiaryPeriodPanel::DatesChanged);
  connect(to_, &QDateEdit::dateChanged, this, &DiaryPeriodPanel::DatesChanged);
  // The signal is emitted in the reader's thread and this page lives in another, so the automatic
  // connection queues ShowCounted to the page's own thread, where widgets may be touched.
  connect(reader_, &DiaryReader::PeriodCounted, this, &DiaryPeriodPanel::ShowCounted);
  connect(week_, &QPushButton::clicked, this, [this] {
    const auto [first, last] = WeekOf(chosenDay_);
    RunHandler(this, [this, first, last] { ShowPeriod(first, last); });
  });
  connect(month_, &QPushButton::clicked, this, [this] {
    const auto [first, last] = MonthOf(chosenDay_);
    RunHandler(this, [this, first, last] { ShowPeriod(first, last); });
  });
}

void DiaryPeriodPanel::CreateUi() {
  const PeriodRow period = MakePeriodRow(period_panel_names::kFrom, period_panel_names::kTo,
                                         period_panel_names::kWeek, period_panel_names::kMonth);
  from_ = period.from;
  to_ = period.to;
  week_ = period.week;
  month_ = period.month;
  QHBoxLayout* dates = period.layout;

  summary_ = new QLabel;
  summary_->setObjectName(QLatin1String(period_panel_names::kSummary));
  summary_->setTextFormat(Qt::PlainText);
  summary_->setWordWrap(true);

  // One row for each report block: the row number is the block's index, and ShowFigures counts on
  // that.
  table_ = new QTableWidget(int(kReportBlockCount), kTableColumnCount);
  table_->setObjectName(QLatin1String(period_panel_names::kTable));
  table_->setAccessibleName(QStringLiteral("Среднее за день и нормы"));
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("Показатель"), QStringLiteral("В среднем за день"),
       QStringLiteral("Норма в среднем"), QStringLiteral("Дней ниже нормы")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setTabKeyNavigation(false);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  ShowElidedTextInToolTips(table_);
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    const QString name = FromUtf8(kChartNutrientNames[block].name) + QStringLiteral(", ") +
                         FromUtf8(ChartUnit(block));
    table_->setItem(int(block), kNutrient, new QTableWidgetItem(name));
    // The figure cells are made once, here, and later only their texts change. ShowFigures and
    // ShowNoFigures use item() without a null check because of this.
    for (int column : {kAverage, kNorm, kShortDays}) {
      auto* cell = new QTableWidgetItem;
      cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(int(block), column, cell);
    }
  }

  // Comes after the cells are made, since it measures row 0 by what that row holds.
  SizeRows();

  const ScrolledBars chart =
      MakeScrolledBars(period_panel_names::kChart, period_panel_names::kChartScroll);
  chart_ = chart.bars;
  chart_->SetNoFiguresHint(QStringLiteral(
      "За эти дни в дневнике нет записей. Выберите другие дни, «Неделя» или «Месяц»."));
  chartExports_ = new ChartExportActions(chart_);
  chartExports_->OfferInContextMenu();

  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->setObjectName(QLatin1String(period_panel_names::kSplitter));
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(table_);
  splitter->addWidget(chart.scroll);
  // The table keeps the width of its columns; the chart takes the rest.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({kTableWidth, kTableWidth});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(dates);
  layout->addWidget(summary_);
  layout->addWidget(splitter, 1);
}

void DiaryPeriodPanel::SizeRows() {
  // Every row is one line of the table's font, however its cells are
  // filled: measured for the font, not at every fill.
  table_->resizeRowToContents(0);
  table_->verticalHeader()->setDefaultSectionSize(table_->rowHeight(0));
}

void DiaryPeriodPanel::changeEvent(QEvent* event) {
  // The table has its new font by now.
  if (event->type() == QEvent::FontChange) SizeRows();
  QWidget::changeEvent(event);
}

void DiaryPeriodPanel::ShowPeriod(QDate first, QDate last) {
  // Each setDate may emit dateChanged. The flag makes DatesChanged ignore both, and the direct
  // Reload below reads once, even when neither date has changed, and lets a DiaryError reach the
  // caller.
  settingDates_ = true;
  from_->setDate(first);
  to_->setDate(last);
  settingDates_ = false;
  Reload();
}

void DiaryPeriodPanel::DatesChanged() {
  if (settingDates_ || reloadAsked_) return;
  // While the page is hidden nothing is queued: stale_ leaves the reading to Refresh.
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  // Stays set until Reload runs, so a second date changed in the same turn queues nothing more.
  reloadAsked_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // A Reload called directly in the meantime has cleared the flag and read the current
        // dates, so the queued call then has nothing left to do.
        if (reloadAsked_) RunHandler(this, [this] { Reload(); });
      },
      Qt::QueuedConnection);
}

void DiaryPeriodPanel::Refresh() {
  if (stale_) Reload();
}

void DiaryPeriodPanel::Reload() {
  // Cleared before anything can return or throw, hidden page included; left set, it would make
  // DatesChanged ignore every later change.
  reloadAsked_ = false;
  const QDate first = from_->date();
  const QDate last = to_->date();
  // Told whether or not the page is in front: «Вес» follows the dates.
  emit PeriodShown(first, last);
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  stale_ = false;
  // Whatever is being counted is for dates no longer asked for.
  counting_ = 0;
  // The reader numbers its counts from 1 up, so with counting_ at 0 a result already on its way to
  // this page matches nothing and is dropped by ShowCounted.
  reader_->ForgetCounts();
  if (first > last) {
    ShowNoFigures(QStringLiteral("Начало периода позже его конца."));
    return;
  }
  chartExports_->SetTitle(PeriodChartTitle(first, last));
  // Both ends count. From 1 May to 31 May daysTo gives 30, so days is 31, which is not over
  // kCountedAside and is read right here; from 1 May to 1 June it is 32, and the reader counts it.
  const int days = int(first.daysTo(last)) + 1;
  if (days > kCountedAside) {
    // Kept for ShowCounted, as the signal brings the figures but not the length of the range.
    countingDays_ = days;
    // The result comes back through this thread's event loop, so ShowCounted cannot run before
    // counting_ has its number.
    counting_ = reader_->CountPeriod(ToDiaryDate(first), ToDiaryDate(last), separator_, norms_);
    ShowNoFigures(QStringLiteral("Идёт подсчёт средних за %1 дн.…").arg(days));
    return;
  }
  ShowFigures(diary_.FiguresOfPeriod(ToDiaryDate(first), ToDiaryDate(last), separator_, norms_),
              days);
}

void DiaryPeriodPanel::ShowCounted(int count, const CountedPeriod& counted) {
  // A result queued before ForgetCounts was called still arrives; its number tells that it is for
  // dates no longer shown.
  if (count != counting_) return;
  counting_ = 0;
  if (!counted.failure.isEmpty()) {
    // Takes away the line that says the count is going on before the error is told.
    ShowNoFigures({});
    ShowDefaultError(this, counted.failure.toStdString());
    return;
  }
  ShowFigures(counted.figures, countingDays_);
}

void DiaryPeriodPanel::ShowNoFigures(const QString& summary) {
  summary_->setText(summary);
  chart_->Clear();
  // Lives to the end of the method, so the columns are measured once, after all the cells are
  // emptied.
  HeldColumns held(table_);
  for (int row = 0; row < table_->rowCount(); ++row) {
    for (int column : {kAverage, kNorm, kShortDays}) {
      table_->item(row, column)->setText({});
      table_->item(row, column)->setToolTip({});
    }
  }
}

void DiaryPeriodPanel::ShowFigures(const PeriodFigures& period, int days) {
  if (period.dayCount == 0) {
    ShowNoFigures(QStringLiteral("В этом периоде записей нет."));
    // An empty period counts as read too. Dates in the wrong order, a failure and a count still
    // going on do not emit this.
    emit PeriodRead();
    return;
  }
  summary_->setText(PeriodSummary(period, days));
  const NutrientBars bars =
      MakeNutrientBars(period.averageTotals, period.averageLineNorms, separator_);
  const std::array<int, kReportBlockCount> shortDays = ShortDaysByReportLine(period);
  HeldColumns held(table_);
  // A copy in which only the texts are replaced: value, norm and normTo stay exact, so the chart
  // gets exact figures with rounded labels, while bars keeps the exact texts for the tooltips.
  NutrientBars shown = bars;
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    const NutrientBar& bar = bars[block];
    const int row = int(block);
    // Rounded for reading; the exact figures in the tooltips.
    NutrientBar& rounded = shown[block];
    // A missing figure leaves the text as MakeNutrientBars wrote it.
    const auto reading = [&](const std::optional<Decimal4>& figure, std::string& text) {
      if (figure) text = ReadingFigure(*figure, block, separator_);
    };
    reading(bar.value, rounded.valueText);
    reading(bar.norm, rounded.normText);
    reading(bar.normTo, rounded.normToText);
    QTableWidgetItem* average = table_->item(row, kAverage);
    average->setText(FromUtf8(rounded.valueText));
    average->setToolTip(FromUtf8(bar.valueText));
    // Called with the rounded bar for the cell and with the exact one for the tooltip. A norm with
    // an upper end is written as a range: texts 50 and 70 give «50–70».
    const auto normText = [&](const NutrientBar& of) {
      if (of.level == NormLevel::Unset) return FromUtf8(kNoNormText);
      QString norm = FromUtf8(of.normText);
      if (of.normTo) norm += QStringLiteral("–") + FromUtf8(of.normToText);
      return norm;
    };
    table_->item(row, kNorm)->setText(normText(rounded));
    // Without a norm the tooltip is set to an empty text, which also removes one left by the
    // period shown before.
    table_->item(row, kNorm)->setToolTip(bar.norm ? normText(bar) : QString());
    // A nutrient with no norm falls short on no day: a dash, not a 0.
    const bool hasNorm = bar.level != NormLevel::NoNorm && bar.level != NormLevel::Unwritten &&
                         bar.level != NormLevel::Unset;
    table_->item(row, kShortDays)
        ->setText(hasNorm ? QString::number(shortDays[block]) : QStringLiteral("—"));
  }
  // The split of energy is taken from the exact averages, not from the rounded texts.
  chart_->SetFigures(shown, SplitEnergy(period.averageTotals), norms_);
  emit PeriodRead();
}

QString DiaryPeriodPanel::PeriodSummary(const PeriodFigures& period, int days) const {
  QString summary = QStringLiteral("Дней с записями: %1 из %2.").arg(period.dayCount).arg(days);
  const int counted = period.daysWithPersonalData;
  // Every recorded day has the person data, so the norms are averaged over the same days as the
  // food and nothing needs explaining.
  if (counted == period.dayCount) return summary;
  // The source of the norms changes only the wording: which norms depend on the person data, and
  // what is said of them when there is none.
  const bool mr2021 = norms_.source == NormsSource::Mr2021;
  const QString which =
      mr2021 ? QStringLiteral("нормы, которым они нужны,")
             : QStringLiteral("нормы калорийности, белка, жира и усвояемых углеводов");
  if (counted == 0) {
    return summary + QStringLiteral(" Возраст, вес и пол не записаны ни в один из этих дней: ") +
           which +
           (mr2021 ? QStringLiteral(" не установлены.") : QStringLiteral(" не рассчитаны."));
  }
  // Some of the recorded days have the person data. With records on 20 of 31 days and the data on
  // 12, the summary says 20 of 31, then «только в 12», and ends with «по 12 из 20 дней».
  return summary +
         QStringLiteral(" Возраст, вес и пол записаны не во все эти дни, а только в %1: средние ")
             .arg(counted) +
         which + QStringLiteral(" — по %1 из %2 дней.").arg(counted).arg(period.dayCount);
}

}  // namespace vitogram
