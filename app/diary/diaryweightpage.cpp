/*
 * Shows a period's weight measurements as an editable table, a chart and a line on the change from
 * the first to the last. Reload reads the period together with some days before it, and
 * ShowMeasurements spreads them over the summary, the chart and rows_ while keeping the current
 * row. Cell edits, deletion, undo and redo go to edits_ through RunEdit, which reads the period
 * again afterwards, so the page shows what the diary holds. The table's current row and the
 * chart's current point share one index, as both are filled from the same list.
 */
#include "app/diary/diaryweightpage.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "app/chart/chartexport.h"
#include "app/chart/charttexts.h"
#include "app/chart/nutrientbarsview.h"
#include "app/chart/weightchartview.h"
#include "app/diary/datefield.h"
#include "app/diary/diarydates.h"
#include "app/diary/weightrows.h"
#include "app/kit/errordisplay.h"
#include "app/kit/fonts.h"
#include "app/kit/toolwindow.h"
#include "app/kit/utf8.h"
#include "bmi/bmi.h"
#include "diary/weight.h"

namespace vitogram {
namespace {

namespace weight_page_names {
// These become the object names of the page's widgets and go to MakeToolAction for the actions.
constexpr char kPage[] = "DiaryWeightPage";
constexpr char kFrom[] = "WeightFrom";
constexpr char kTo[] = "WeightTo";
constexpr char kWeek[] = "WeightWeek";
constexpr char kMonth[] = "WeightMonth";
constexpr char kSummary[] = "WeightSummary";
constexpr char kSplitter[] = "WeightSplitter";
constexpr char kTable[] = "WeightTable";
constexpr char kDelete[] = "DeleteMeasurement";
constexpr char kUndo[] = "UndoWeightEdit";
constexpr char kRedo[] = "RedoWeightEdit";
constexpr char kChartScroll[] = "WeightChartScroll";
constexpr char kChart[] = "WeightChart";
}  // namespace weight_page_names

// What the table takes of the page's width at first: its columns whole.
constexpr int kWeightTableWidth = 520;

// The Russian locale is named outright, so the month's name does not depend on the system's
// language.
QString LongDay(Date date) {
  return QLocale(QLocale::Russian).toString(ToQDate(date), QStringLiteral("d MMMM yyyy"));
}

QString Kilograms(Decimal4 weight, char separator) {
  return FromUtf8(FormatDecimal(weight, separator)) + QStringLiteral(" кг");
}

// «Первое измерение периода: 1 мая 2026, 72,4 кг; последнее: 31 мая 2026,
// 70,1 кг; изменение: −2,3 кг.»
QString ChangeText(const std::optional<WeightChange>& change, char separator) {
  if (!change) return QStringLiteral("В этом периоде измерений нет.");
  const QString first = LongDay(change->first.date) + QStringLiteral(", ") +
                        Kilograms(change->first.weight, separator);
  // The same measurement at both ends means the period has just one, and a change would say
  // nothing.
  if (change->first == change->last) {
    return QStringLiteral("Одно измерение за период: ") + first + u'.';
  }
  const Decimal4 kg = change->change;
  // The sign is written apart and the figure formatted without it, so that a loss has the
  // typographic minus: −2.3 gives «−» and then «2,3 кг». No change has no sign.
  const QString sign = kg > 0 ? QStringLiteral("+") : kg < 0 ? QStringLiteral("−") : QString();
  return QStringLiteral("Первое измерение периода: ") + first + QStringLiteral("; последнее: ") +
         LongDay(change->last.date) + QStringLiteral(", ") +
         Kilograms(change->last.weight, separator) + QStringLiteral("; изменение: ") + sign +
         Kilograms(kg < 0 ? -kg : kg, separator) + u'.';
}

// The chart's figures: the period's measurements, their average and the
// zones of the newest one's height and age.
WeightChartFigures ChartFigures(QDate first, QDate last,
                                const std::vector<Measurement>& measurements,
                                const MovingAverage& average, char separator) {
  WeightChartFigures figures;
  figures.first = first;
  figures.last = last;
  figures.averageFirst = ToQDate(average.first);
  figures.average = average.values;
  const QDate averageFirst = figures.averageFirst;
  for (const Measurement& measurement : measurements) {
    WeightChartFigures::Point point;
    point.date = ToQDate(measurement.date);
    point.weight = measurement.weight;
    point.classText = FromUtf8(MeasurementClass(measurement));
    point.name =
        LongDay(measurement.date) + QStringLiteral(": ") + Kilograms(measurement.weight, separator);
    // The average has one value per day, counted from its first day: when that is 1 May, 4 May has
    // index 3. A day outside the values, or one with no average, leaves the point's name with the
    // weight alone.
    const qint64 day = averageFirst.daysTo(point.date);
    if (day >= 0 && day < qint64(average.values.size()) && average.values[std::size_t(day)]) {
      point.name += QStringLiteral(", в среднем за 7 дней ") +
                    Kilograms(*average.values[std::size_t(day)], separator);
    }
    figures.points.push_back(std::move(point));
  }
  // Without measurements there is no height or age to work out the zones from.
  if (measurements.empty()) return figures;
  // The last is the newest because the measurements come in order of date, which Reload relies on
  // too.
  const Measurement& newest = measurements.back();
  for (const WeightZone& zone : WeightZones(newest.height, newest.age)) {
    // A zone with no class would have an empty name, so it is left out. Several classes in one
    // zone are joined with «; ».
    if (zone.classes.empty()) continue;
    QString name;
    for (const std::string_view each : zone.classes) {
      if (!name.isEmpty()) name += QStringLiteral("; ");
      name += FromUtf8(each);
    }
    figures.zones.push_back({zone.from, zone.to, name});
  }
  figures.zonesNote =
      QStringLiteral("Зоны ИМТ для роста %1 см и возраста %2, как в последнем измерении периода")
          .arg(FromUtf8(FormatDecimal(newest.height, separator)),
               FromUtf8(FormatDecimal(newest.age, separator)));
  return figures;
}

}  // namespace

DiaryWeightPage::DiaryWeightPage(Diary& diary, char separator, QWidget* parent)
    : QWidget(parent), diary_(diary), separator_(separator), edits_(diary) {
  setObjectName(QLatin1String(weight_page_names::kPage));
  // Comes before CreateUi, where the table and its row of buttons take the actions.
  CreateActions();
  CreateUi();
  const auto chosen = [this] {
    // ShowPeriod sets both fields in turn; without this check each of them would read the diary
    // and announce a half-changed period.
    if (settingDates_) return;
    RunHandler(this, [this] { Reload(); });
    // Emitted for a choice made in the fields or with the buttons, not by ShowPeriod itself, so
    // dates set from outside are not announced back.
    emit PeriodChosen(from_->date(), to_->date());
  };
  connect(from_, &QDateEdit::dateChanged, this, chosen);
  connect(to_, &QDateEdit::dateChanged, this, chosen);
  const auto choose = [this](std::pair<QDate, QDate> period) {
    RunHandler(this, [this, period] { ShowPeriod(period.first, period.second); });
    emit PeriodChosen(period.first, period.second);
  };
  connect(week_, &QPushButton::clicked, this, [this, choose] { choose(WeekOf(chosenDay_)); });
  connect(month_, &QPushButton::clicked, this, [this, choose] { choose(MonthOf(chosenDay_)); });
  UpdateActions();
}

template <class Edit>
void DiaryWeightPage::RunEdit(Edit&& edit) {
  RunHandler(this, edit);
  // Apart from the edit's own handler: the period is read after every edit, also after one that
  // found nothing to change.
  RunHandler(this, [this] { Reload(); });
  // ShowMeasurements updates the actions as well, but a Reload that throws never gets there, while
  // the history may have changed already.
  UpdateActions();
}

void DiaryWeightPage::CreateActions() {
  // The Delete key works where the focus is in a widget that holds the action or in its children,
  // such as the table; undo and redo answer anywhere in the window.
  deleteAction_ = MakeToolAction(this, weight_page_names::kDelete, QStringLiteral("Удалить"),
                                 QKeySequence(Qt::Key_Delete), Qt::WidgetWithChildrenShortcut);
  undoAction_ = MakeToolAction(this, weight_page_names::kUndo, QStringLiteral("Отменить"),
                               QKeySequence(Qt::CTRL | Qt::Key_Z), Qt::WindowShortcut);
  redoAction_ = MakeToolAction(this, weight_page_names::kRedo, QStringLiteral("Вернуть"),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), Qt::WindowShortcut);
  connect(deleteAction_, &QAction::triggered, this, &DiaryWeightPage::DeleteCurrent);
  connect(undoAction_, &QAction::triggered, this, [this] { RunEdit([this] { edits_.Undo(); }); });
  connect(redoAction_, &QAction::triggered, this, [this] { RunEdit([this] { edits_.Redo(); }); });
}

void DiaryWeightPage::CreateUi() {
  const PeriodRow period = MakePeriodRow(weight_page_names::kFrom, weight_page_names::kTo,
                                         weight_page_names::kWeek, weight_page_names::kMonth);
  from_ = period.from;
  to_ = period.to;
  week_ = period.week;
  month_ = period.month;
  QHBoxLayout* dates = period.layout;

  summary_ = new QLabel;
  summary_->setObjectName(QLatin1String(weight_page_names::kSummary));
  summary_->setTextFormat(Qt::PlainText);
  summary_->setWordWrap(true);

  chart_ = new WeightChartView;
  chart_->setObjectName(QLatin1String(weight_page_names::kChart));
  chart_->setFont(DialogFont(kChartFontPixels));
  auto* chartScroll = new QScrollArea;
  chartScroll->setObjectName(QLatin1String(weight_page_names::kChartScroll));
  chartScroll->setWidgetResizable(true);
  chartScroll->setWidget(chart_);
  chartScroll->setFocusPolicy(Qt::NoFocus);
  chartScroll->setBackgroundRole(QPalette::Base);
  chartExports_ = new ChartExportActions(chart_);
  chartExports_->OfferInContextMenu();

  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->setObjectName(QLatin1String(weight_page_names::kSplitter));
  splitter->setChildrenCollapsible(false);
  // CreateTablePanel also makes rows_ and table_, which the chart's connection below uses. The
  // chart exists before it, as the table's own connection marks points there.
  splitter->addWidget(CreateTablePanel());
  splitter->addWidget(chartScroll);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({kWeightTableWidth, kWeightTableWidth});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(dates);
  layout->addWidget(summary_);
  layout->addWidget(splitter, 1);

  // A point's index is its row. Making that row current emits currentChanged, which marks the
  // point in the chart in turn.
  connect(chart_, &WeightChartView::PointChosen, this,
          [this](int point) { table_->setCurrentIndex(rows_->index(point, WeightRows::kDate)); });
}

QWidget* DiaryWeightPage::CreateTablePanel() {
  rows_ = new WeightRows(separator_, this);
  table_ = new QTableView;
  table_->setObjectName(QLatin1String(weight_page_names::kTable));
  table_->setAccessibleName(QStringLiteral("Измерения за период"));
  table_->setModel(rows_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  table_->setTabKeyNavigation(false);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  // A row as high as its text, so that a month shows at once.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  // Gives the table the Delete shortcut, whose context is the widget holding the action.
  table_->addAction(deleteAction_);
  connect(rows_, &WeightRows::Edited, this, &DiaryWeightPage::CellEdited);
  // The selection model comes with setModel, so this must follow it; another model set later would
  // bring a new selection model without this connection.
  connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) chart_->SetCurrentPoint(current.row());
            UpdateActions();
          });

  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(table_, 1);
  layout->addLayout(
      MakeToolButtonRow({deleteAction_, undoAction_, redoAction_}, KeysOnButton::kHidden));
  return panel;
}

QList<QAction*> DiaryWeightPage::HistoryActions() const {
  return {undoAction_, redoAction_};
}

void DiaryWeightPage::ForgetEdits() {
  edits_.Clear();
  // Without this, undo and redo would stay enabled over an empty history.
  UpdateActions();
}

void DiaryWeightPage::ShowPeriod(QDate first, QDate last) {
  // The period is shown already. Reload is the way to read the same dates again, after the diary
  // has changed elsewhere for one.
  if (first == first_ && last == last_) return;
  // Holds back the handler of the two fields, so the diary is read once, by the Reload below, when
  // both dates are in place.
  settingDates_ = true;
  from_->setDate(first);
  to_->setDate(last);
  settingDates_ = false;
  Reload();
}

void DiaryWeightPage::Reload() {
  first_ = from_->date();
  last_ = to_->date();
  if (first_ > last_) {
    // The order matters: ShowMeasurements writes its own summary for an empty period, and the next
    // line replaces it with the reason.
    ShowMeasurements({}, {});
    summary_->setText(QStringLiteral("Начало периода позже его конца."));
    return;
  }
  chartExports_->SetTitle(WeightChartTitle(first_, last_));
  // The days before the period count in the average of its first days.
  const QDate averaged = std::max(first_.addDays(1 - kAverageDays), FirstDiaryDate());
  // With kAverageDays at 7, a period from 10 May is read from 4 May, so that the average of 10 May
  // has its six days before. The start never goes before the first date of the diary.
  std::vector<Measurement> earlier = diary_.Measurements(ToDiaryDate(averaged), ToDiaryDate(last_));
  // Finds where the period itself begins. The list is in order of date, so all before start is
  // earlier and all from it on is in the period; when none is in the period, start is the end and
  // shown stays empty.
  const auto start = std::find_if(earlier.begin(), earlier.end(), [this](const Measurement& m) {
    return m.date >= ToDiaryDate(first_);
  });
  std::vector<Measurement> shown(std::make_move_iterator(start),
                                 std::make_move_iterator(earlier.end()));
  // Only after the tail has been moved into shown: what is left there is moved-from, and erasing
  // first would lose the period's measurements.
  earlier.erase(start, earlier.end());
  ShowMeasurements(std::move(earlier), std::move(shown));
}

void DiaryWeightPage::ShowMeasurements(std::vector<Measurement> earlier,
                                       std::vector<Measurement> shown) {
  // The row that was current stays current when it is still there;
  // otherwise its place.
  const int currentRow = CurrentRow();
  // Read before Reset replaces the rows. The id, unlike the row number, still finds a measurement
  // whose new date has moved it to another row.
  const std::optional<MeasurementId> currentId =
      currentRow >= 0 ? std::optional(rows_->Measurements()[std::size_t(currentRow)].id)
                      : std::nullopt;
  std::vector<Measurement> all = std::move(earlier);
  // Copied, not moved, since the chart and the table still need shown by itself. The whole list
  // serves the average, which looks back before the period.
  all.insert(all.end(), shown.begin(), shown.end());
  // A date that is not valid is replaced by the diary's first before it is converted.
  const Date first = ToDiaryDate(first_.isValid() ? first_ : FirstDiaryDate());
  const Date last = ToDiaryDate(last_.isValid() ? last_ : FirstDiaryDate());
  summary_->setText(ChangeText(ChangeOverPeriod(all, first, last), separator_));
  // Judged by the period's own measurements: earlier ones alone leave the chart empty.
  if (shown.empty()) {
    chart_->Clear();
  } else {
    chart_->SetFigures(
        ChartFigures(first_, last_, shown, SevenDayAverage(all, first, last), separator_),
        separator_);
  }
  // After the chart has its new figures, because setting the current row below calls
  // SetCurrentPoint with an index into them.
  rows_->Reset(std::move(shown));
  const std::vector<Measurement>& rows = rows_->Measurements();
  int row = -1;
  for (std::size_t i = 0; currentId && i < rows.size(); ++i) {
    if (rows[i].id == *currentId) row = int(i);
  }
  // The current measurement is gone, as after a deletion. Of five rows, deleting row 1 makes the
  // new row 1 current, the one that followed; deleting row 4 gives min(4, 3) = 3, the new last
  // row.
  if (row < 0 && currentRow >= 0 && !rows.empty()) row = std::min(currentRow, int(rows.size()) - 1);
  if (row >= 0) table_->setCurrentIndex(rows_->index(row, WeightRows::kDate));
  // Needed also when no row was made current, as with an empty table, to disable the deletion.
  UpdateActions();
}

void DiaryWeightPage::UpdateActions() {
  deleteAction_->setEnabled(CurrentRow() >= 0);
  undoAction_->setEnabled(edits_.CanUndo());
  redoAction_->setEnabled(edits_.CanRedo());
}

int DiaryWeightPage::CurrentRow() const {
  const QModelIndex current = table_->currentIndex();
  // The row is checked against the list as well, so that callers can index Measurements() with any
  // result that is not -1.
  return current.isValid() && current.row() < int(rows_->Measurements().size()) ? current.row()
                                                                                : -1;
}

void DiaryWeightPage::CellEdited(int row, int column, const QVariant& value) {
  // A copy, because the edit runs later from the event loop, when rows_ may hold another list.
  const Measurement seen = rows_->Measurements()[std::size_t(row)];
  // The change as the fields of the BMI tab would give it: a figure typed
  // is read with the others as the table writes them.
  std::array<QString, 3> texts = {rows_->FigureText(seen, WeightRows::kWeight),
                                  rows_->FigureText(seen, WeightRows::kHeight),
                                  rows_->FigureText(seen, WeightRows::kAge)};
  // Counts on the columns of weight, height and age standing side by side in this order: height
  // gives index 1, age 2. An edited date leaves the three texts as they were.
  if (column != WeightRows::kDate)
    texts[std::size_t(column - WeightRows::kWeight)] = value.toString();
  const QDate date = column == WeightRows::kDate ? value.toDate() : ToQDate(seen.date);
  // After the view has handed over the new value: the edit reads the
  // period again, which replaces the rows.
  QMetaObject::invokeMethod(
      this,
      [this, seen, texts, date] {
        // The texts are read inside the edit, so a figure that cannot be read fails there like a
        // refusal by the diary, and the Reload that follows puts the stored figure back in the
        // cell.
        RunEdit([this, &seen, &texts, date] {
          const std::string weight = texts[0].toStdString();
          const std::string height = texts[1].toStdString();
          const std::string age = texts[2].toStdString();
          Measurement changed = ReadMeasurementTexts({weight, height, age}, separator_);
          // The texts give the figures alone. The date, the id and the time of recording are
          // filled in here, so that the comparison below sees the whole measurement and the change
          // stays tied to the one edited.
          changed.date = ToDiaryDate(date);
          changed.id = seen.id;
          changed.recordedAt = seen.recordedAt;
          // A cell left with the value it had adds no step to the undo history.
          if (changed == seen) return;
          edits_.SetMeasurement(seen, changed, ToDiaryDate(QDate::currentDate()));
        });
      },
      Qt::QueuedConnection);
}

void DiaryWeightPage::DeleteCurrent() {
  const int row = CurrentRow();
  // The action may be triggered with no current row, and then nothing is deleted or read.
  if (row < 0) return;
  // Taken whole, not by id: the edit is given the measurement as the table showed it.
  const Measurement seen = rows_->Measurements()[std::size_t(row)];
  RunEdit([this, &seen] { edits_.DeleteMeasurement(seen); });
}

}  // namespace vitogram
