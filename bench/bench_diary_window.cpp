// The «Дневник» window on the ten-year diary of bench/diary_fixture.h,
// offscreen, the diary open as the program keeps it once opened. Each
// figure takes turns between two days, weeks, months or years in the middle
// of the ten, and waits until what it changed has been painted:
//   a day chosen in the open window: read, its tree, report and chart
//     made, and painted; for reference, beside reading that day's rows with
//     one bare prepared SELECT, and beside that SELECT and the least a
//     window must do on top of it: the day's 79-line report written into a
//     box of the report's size and painted;
//   a week, a month (a button of the «Период» page) and a year (both dates
//     typed in) shown on the «Период» page, from the request to the table
//     painted with the period's figures, beside the floor of each: one bare
//     SELECT of the period's rows summed in C++, and a table of the same
//     rows and columns filled once with those sums and painted;
//   an edit of grams on the «День» page, with the whole diary as the
//     period, in wall time, the flush to the disk included, from the amount
//     typed to the day's report painted again (on a copy of the ten years,
//     each edit putting back the amount of the one before).

#include <array>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeView>

#include "app/diary/diarydates.h"
#include "app/diary/diaryperiodpanel.h"
#include "app/diary/diarywindow.h"
#include "app/report/reportsinks.h"
#include "bench/diary_fixture.h"
#include "bench/own_folders.h"
#include "bench/paint_watch.h"
#include "bench/steps.h"
#include "diary/figures.h"

namespace vitogram::bench {
namespace {

const std::array<QDate, 2> kChosenDays = {ToQDate(kShownDay), ToQDate(kShownDay).addDays(1)};
// Days of two weeks, of two months.
const std::array<QDate, 2> kWeekDays = {ToQDate(kShownDay), ToQDate(kShownDay).addDays(7)};
const std::array<QDate, 2> kMonthDays = {ToQDate(kShownDay), ToQDate(kShownDay).addMonths(1)};
const std::array<std::pair<QDate, QDate>, 2> kYears = {
    std::pair{QDate(2020, 1, 1), QDate(2020, 12, 31)},
    std::pair{ToQDate(kYearFrom), ToQDate(kYearTo)}};
constexpr int kDayPage = 0;
constexpr int kPeriodPage = 1;

template <class T>
T* Find(const QWidget& window, const char* name) {
  auto* child = window.findChild<T*>(QLatin1String(name));
  if (!child) Fail(name);
  return child;
}

// The window on a diary file, shown and painted, its controls found by
// name and its report's and table's paints watched.
class ShownWindow {
 public:
  ShownWindow(const std::filesystem::path& file, QDate day)
      : diary_(file), window_(diary_, ',', day) {
    calendar = Find<QCalendarWidget>(window_, "DiaryCalendar");
    pages = Find<QTabWidget>(window_, "DiaryPages");
    report = Find<QTextEdit>(window_, "DayReport");
    meals = Find<QTreeView>(window_, "DayMeals");
    table = Find<QTableWidget>(window_, "PeriodTable");
    summary = Find<QLabel>(window_, "PeriodSummary");
    from = Find<QDateEdit>(window_, "PeriodFrom");
    to = Find<QDateEdit>(window_, "PeriodTo");
    week = Find<QPushButton>(window_, "PeriodWeek");
    month = Find<QPushButton>(window_, "PeriodMonth");
    report->viewport()->installEventFilter(&reportPaints);
    table->viewport()->installEventFilter(&tablePaints);
    // The paint that counts is the one after the figures are in the table,
    // not that of the table emptied while a long period is counted.
    QObject::connect(Find<DiaryPeriodPanel>(window_, "DiaryPeriod"), &DiaryPeriodPanel::PeriodRead,
                     &tablePaints, [this] {
                       periodShown_ = true;
                       tablePaints.painted = false;
                     });
    window_.show();
    AwaitPaint(reportPaints);
  }

  void ShowPage(int page) {
    pages->setCurrentIndex(page);
    PaintWatch& paints = page == kDayPage ? reportPaints : tablePaints;
    paints.painted = false;
    AwaitPaint(paints);
  }

  // What a step changes is painted from here on.
  void Watch() {
    reportPaints.painted = false;
    tablePaints.painted = false;
  }

  // Waits until the «Период» page shows the figures of the days from
  // `first` to `last`, every one of which has records, and has painted them.
  void AwaitPeriod(QDate first, QDate last) {
    const int days = int(first.daysTo(last)) + 1;
    const QString shown = QStringLiteral("Дней с записями: %1 из %1.").arg(days);
    WaitUntil([&] { return periodShown_ && summary->text() == shown && tablePaints.painted; });
    periodShown_ = false;
    tablePaints.painted = false;
  }

  QCalendarWidget* calendar = nullptr;
  QTabWidget* pages = nullptr;
  QTextEdit* report = nullptr;
  QTreeView* meals = nullptr;
  QTableWidget* table = nullptr;
  QLabel* summary = nullptr;
  QDateEdit* from = nullptr;
  QDateEdit* to = nullptr;
  QPushButton* week = nullptr;
  QPushButton* month = nullptr;
  PaintWatch reportPaints;
  PaintWatch tablePaints;

 private:
  Diary diary_;
  DiaryWindow window_;
  bool periodShown_ = false;
};

const bool kChooseADay = [] {
  RegisterStep("BM_ChooseADay", [] {
    auto shown = std::make_shared<ShownWindow>(TenYears::Get().path(), kChosenDays[1]);
    auto next = std::make_shared<std::size_t>(0);
    return [shown, next] {
      shown->Watch();
      shown->calendar->setSelectedDate(kChosenDays[*next]);
      *next = 1 - *next;
      AwaitPaint(shown->reportPaints);
    };
  });
  return true;
}();

const bool kSelectDayPrepared = [] {
  RegisterStep("BM_SelectDayPrepared", [] {
    auto bare = std::make_shared<BareConnection>(TenYears::Get().path());
    std::shared_ptr<sqlite3_stmt> select(bare->Prepare(DaySql()), sqlite3_finalize);
    const std::array<std::string, 2> days = {IsoDate(ToDiaryDate(kChosenDays[0])),
                                             IsoDate(ToDiaryDate(kChosenDays[1]))};
    auto next = std::make_shared<std::size_t>(0);
    return [bare, select, days, next] {
      SelectDay(select.get(), days[*next]);
      *next = 1 - *next;
    };
  });
  return true;
}();

const bool kReportPainted = [] {
  RegisterStep("BM_ReportPainted", [] {
    struct Floor {
      Diary diary{TenYears::Get().path()};
      std::array<DayFigures, 2> days;
      QTextEdit box;
      PaintWatch paints;
      std::size_t next = 0;
    };
    auto floor = std::make_shared<Floor>();
    for (std::size_t d = 0; d < floor->days.size(); ++d) {
      floor->days[d] = ComputeDayFigures(floor->diary.Day(ToDiaryDate(kChosenDays[d])), ',');
    }
    {
      const ShownWindow shown(TenYears::Get().path(), kChosenDays[0]);
      floor->box.resize(shown.report->size());
    }
    floor->box.setReadOnly(true);
    floor->box.viewport()->installEventFilter(&floor->paints);
    floor->box.show();
    AwaitPaint(floor->paints);
    return [floor] {
      {
        RichEditSink sink(&floor->box);
        WriteDayReport(floor->days[floor->next], ',', sink);
      }
      floor->next = 1 - floor->next;
      AwaitPaint(floor->paints);
    };
  });
  return true;
}();

// The «Период» page shown, taking turns between the periods of two days by
// `button` («Неделя» or «Месяц»); the day is chosen in the calendar outside
// the measure.
void RegisterPeriodButton(const char* name, const std::array<QDate, 2>& days,
                          std::pair<QDate, QDate> (*period)(QDate),
                          QPushButton* ShownWindow::*button) {
  RegisterStep(name, [days, period, button] {
    auto shown = std::make_shared<ShownWindow>(TenYears::Get().path(), days[1]);
    shown->ShowPage(kPeriodPage);
    auto next = std::make_shared<std::size_t>(0);
    shown->calendar->setSelectedDate(days[0]);
    QCoreApplication::processEvents();
    return [shown, days, period, button, next] {
      const auto [first, last] = period(days[*next]);
      shown->Watch();
      ((*shown).*button)->click();
      shown->AwaitPeriod(first, last);
      *next = 1 - *next;
      Unmeasured([&] {
        shown->calendar->setSelectedDate(days[*next]);
        QCoreApplication::processEvents();
      });
    };
  });
}

const bool kPeriods = [] {
  RegisterPeriodButton("BM_PeriodWeek", kWeekDays, &WeekOf, &ShownWindow::week);
  RegisterPeriodButton("BM_PeriodMonth", kMonthDays, &MonthOf, &ShownWindow::month);
  RegisterStep(
      "BM_PeriodYear",
      [] {
        auto shown = std::make_shared<ShownWindow>(TenYears::Get().path(), kChosenDays[0]);
        shown->ShowPage(kPeriodPage);
        auto next = std::make_shared<std::size_t>(0);
        return [shown, next] {
          const auto [first, last] = kYears[*next];
          *next = 1 - *next;
          shown->Watch();
          shown->from->setDate(first);
          shown->to->setDate(last);
          shown->AwaitPeriod(first, last);
        };
      },
      Clock::kWall);
  return true;
}();

// The floor of a period: its rows read by one bare SELECT and summed in
// C++, and a table of the page's rows and columns, with the rows as high,
// filled once with the texts the page shows for that period and painted.
class PeriodFloor {
 public:
  // The texts of the cells of each of `periods`, as the page shows them.
  using Texts = std::vector<QString>;

  explicit PeriodFloor(const std::array<std::pair<QDate, QDate>, 2>& periods)
      : bare_(TenYears::Get().path()),
        select_(bare_.Prepare("SELECT f.grams_x10000" + ValueColumns("f") +
                              " FROM meal AS m JOIN food AS f ON f.meal_id = m.id WHERE m.date "
                              "BETWEEN ?1 AND ?2")),
        table_(0, 4) {
    {
      ShownWindow shown(TenYears::Get().path(), kChosenDays[0]);
      shown.ShowPage(kPeriodPage);
      // The second first: the page opens on the week of the first.
      for (const std::size_t p : {1, 0}) {
        shown.Watch();
        shown.from->setDate(periods[p].first);
        shown.to->setDate(periods[p].second);
        shown.AwaitPeriod(periods[p].first, periods[p].second);
        for (int row = 0; row < shown.table->rowCount(); ++row) {
          for (int column = 1; column < 4; ++column) {
            texts_[p].push_back(shown.table->item(row, column)->text());
          }
        }
      }
      table_.setRowCount(shown.table->rowCount());
      table_.resize(shown.table->size());
      table_.setFont(shown.table->font());
      table_.setWordWrap(false);
      QStringList labels;
      for (int column = 0; column < 4; ++column) {
        labels.append(shown.table->horizontalHeaderItem(column)->text());
      }
      table_.setHorizontalHeaderLabels(labels);
      table_.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
      for (int row = 0; row < table_.rowCount(); ++row) {
        table_.setItem(row, 0, new QTableWidgetItem(shown.table->item(row, 0)->text()));
        for (int column = 1; column < 4; ++column) {
          auto* cell = new QTableWidgetItem;
          cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
          table_.setItem(row, column, cell);
        }
        table_.verticalHeader()->resizeSection(row, shown.table->rowHeight(row));
      }
    }
    table_.verticalHeader()->hide();
    table_.viewport()->installEventFilter(&paints_);
    table_.show();
    AwaitPaint(paints_);
  }
  ~PeriodFloor() { sqlite3_finalize(select_); }

  void Show(std::size_t period, QDate first, QDate last) {
    const std::string from = IsoDate(ToDiaryDate(first));
    const std::string to = IsoDate(ToDiaryDate(last));
    sqlite3_bind_text(select_, 1, from.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(select_, 2, to.c_str(), -1, SQLITE_STATIC);
    std::array<double, kNutrientCount> sums{};
    while (sqlite3_step(select_) == SQLITE_ROW) {
      const double share = static_cast<double>(sqlite3_column_int64(select_, 0)) / 1e6;
      for (std::size_t i = 0; i < kNutrientCount; ++i) {
        sums[i] += share * sqlite3_column_double(select_, int(i) + 1);
      }
    }
    sqlite3_reset(select_);
    benchmark::DoNotOptimize(sums);
    // Filled once: the columns are held while the cells are written, then
    // sized to what they hold.
    table_.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const Texts& texts = texts_[period];
    for (int row = 0; row < table_.rowCount(); ++row) {
      for (int column = 1; column < 4; ++column) {
        table_.item(row, column)->setText(texts[std::size_t(row * 3 + column - 1)]);
      }
    }
    table_.resizeColumnsToContents();
    AwaitPaint(paints_);
  }

 private:
  BareConnection bare_;
  sqlite3_stmt* select_;
  std::array<Texts, 2> texts_;
  QTableWidget table_;
  PaintWatch paints_;
};

void RegisterPeriodFloor(const char* name, std::array<std::pair<QDate, QDate>, 2> periods,
                         Clock clock) {
  RegisterStep(
      name,
      [periods] {
        auto floor = std::make_shared<PeriodFloor>(periods);
        auto next = std::make_shared<std::size_t>(0);
        return [floor, periods, next] {
          floor->Show(*next, periods[*next].first, periods[*next].second);
          *next = 1 - *next;
        };
      },
      clock);
}

const bool kPeriodFloors = [] {
  RegisterPeriodFloor("BM_PeriodWeekFloor", {WeekOf(kWeekDays[0]), WeekOf(kWeekDays[1])},
                      Clock::kCpu);
  RegisterPeriodFloor("BM_PeriodMonthFloor", {MonthOf(kMonthDays[0]), MonthOf(kMonthDays[1])},
                      Clock::kCpu);
  RegisterPeriodFloor("BM_PeriodYearFloor", kYears, Clock::kWall);
  return true;
}();

const bool kEdit = [] {
  RegisterStep(
      "BM_EditWithWholeDiaryPeriod",
      [] {
        struct Edited {
          TenYearsCopy copy;
          std::unique_ptr<ShownWindow> shown;
          bool more = false;
        };
        auto edited = std::make_shared<Edited>();
        edited->shown = std::make_unique<ShownWindow>(edited->copy.path(), kChosenDays[0]);
        ShownWindow& shown = *edited->shown;
        shown.ShowPage(kPeriodPage);
        const QDate first = ToQDate(kFirstDay);
        const QDate last = first.addDays(bench::kDays - 1);
        shown.Watch();
        shown.from->setDate(first);
        shown.to->setDate(last);
        shown.AwaitPeriod(first, last);
        shown.ShowPage(kDayPage);
        return [edited] {
          ShownWindow& window = *edited->shown;
          QAbstractItemModel* rows = window.meals->model();
          const QModelIndex grams = rows->index(0, 2, rows->index(0, 0));
          edited->more = !edited->more;
          window.Watch();
          rows->setData(grams, edited->more ? QStringLiteral("151") : QStringLiteral("150"),
                        Qt::EditRole);
          AwaitPaint(window.reportPaints);
        };
      },
      Clock::kWall);
  return true;
}();

}  // namespace
}  // namespace vitogram::bench

int main(int argc, char** argv) {
  vitogram::bench::UseOwnUserFolders();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  vitogram::bench::TenYears::Get();  // made before any timing
  return vitogram::bench::RunSteps(argc, argv);
}
