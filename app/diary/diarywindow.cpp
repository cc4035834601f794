#include "app/diary/diarywindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/diary/diarycalendar.h"
#include "app/diary/diarydates.h"
#include "app/diary/diarydaypanel.h"
#include "app/diary/diaryperiodpanel.h"
#include "app/diary/diaryweightpage.h"
#include "app/kit/errordisplay.h"

namespace vitogram {
namespace {

namespace diary_window_names {
constexpr char kWindow[] = "DiaryWindow";
constexpr char kScroll[] = "DiaryScroll";
constexpr char kContent[] = "DiaryContent";
constexpr char kCalendar[] = "DiaryCalendar";
constexpr char kLegend[] = "DiaryLegend";
constexpr char kPages[] = "DiaryPages";
}  // namespace diary_window_names

// Fits a 1366 x 768 screen at 100 % with its panels and the window's frame.
constexpr QSize kDiaryWindowSize(1320, 660);
// Below this the window's content scrolls instead of squeezing its parts,
// as at 200 % on such a screen.
constexpr QSize kMinimumContent(940, 540);

}  // namespace

DiaryWindow::DiaryWindow(Diary& diary, char separator, QDate today, const NormsChoice& norms,
                         QWidget* parent)
    : ToolWindow({diary_window_names::kWindow, QStringLiteral("Дневник"), kDiaryWindowSize},
                 parent),
      diary_(diary) {
  day_ = new DiaryDayPanel(diary, separator);
  period_ = new DiaryPeriodPanel(diary, separator);
  weight_ = new DiaryWeightPage(diary, separator);
  day_->SetNormsChoice(norms);
  period_->SetNormsChoice(norms);
  CreateUi(today);
  CreateConnections();
  period_->SetChosenDay(today);
  weight_->SetChosenDay(today);
  const auto [first, last] = WeekOf(today);
  RunHandler(this, [this, today, first, last] {
    MarkDays(today.year(), today.month());
    // Read when shown (Refresh): laid out before the window has its size,
    // the day's report would be laid out again at every size it passes.
    day_->ShowDay(today);
    period_->ShowPeriod(first, last);
  });
}

DiaryWindow::~DiaryWindow() = default;

void DiaryWindow::CreateUi(QDate today) {
  calendar_ = new DiaryCalendar;
  calendar_->setObjectName(QLatin1String(diary_window_names::kCalendar));
  calendar_->setSelectedDate(today);
  calendar_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* legend = new QLabel(QStringLiteral("Дни с записями выделены жирным шрифтом и цветом."));
  legend->setObjectName(QLatin1String(diary_window_names::kLegend));
  legend->setTextFormat(Qt::PlainText);
  legend->setWordWrap(true);
  auto* calendarColumn = new QVBoxLayout;
  calendarColumn->addWidget(calendar_);
  calendarColumn->addWidget(legend);
  calendarColumn->addStretch(1);

  pages_ = new QTabWidget;
  pages_->setObjectName(QLatin1String(diary_window_names::kPages));
  pages_->addTab(day_, QStringLiteral("День"));
  pages_->addTab(period_, QStringLiteral("Период"));
  pages_->addTab(weight_, QStringLiteral("Вес"));

  auto* content = new QWidget;
  content->setObjectName(QLatin1String(diary_window_names::kContent));
  content->setMinimumSize(kMinimumContent);
  auto* columns = new QHBoxLayout(content);
  columns->addLayout(calendarColumn);
  columns->addWidget(pages_, 1);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QLatin1String(diary_window_names::kScroll));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  addActions(day_->HistoryActions());
}

void DiaryWindow::CreateConnections() {
  connect(calendar_, &QCalendarWidget::selectionChanged, this, &DiaryWindow::ShowChosenDay);
  connect(calendar_, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
    period_->SetChosenDay(ChosenOrShownDay());
    weight_->SetChosenDay(ChosenOrShownDay());
    RunHandler(this, [this, year, month] { MarkDays(year, month); });
  });
  connect(pages_, &QTabWidget::currentChanged, this, &DiaryWindow::Refresh);
  connect(day_, &DiaryDayPanel::Edited, this, [this] {
    RunHandler(this, [this] {
      MarkDays(calendar_->yearShown(), calendar_->monthShown());
      period_->Reload();  // when next shown
    });
  });
  connect(day_, &DiaryDayPanel::RepeatRequested, this, &DiaryWindow::RepeatRequested);
  // «Вес» shows the period of «Период», and either chooses it for both.
  connect(period_, &DiaryPeriodPanel::PeriodShown, weight_, [this](QDate first, QDate last) {
    RunHandler(this, [this, first, last] { weight_->ShowPeriod(first, last); });
  });
  connect(weight_, &DiaryWeightPage::PeriodChosen, period_, [this](QDate first, QDate last) {
    RunHandler(this, [this, first, last] { period_->ShowPeriod(first, last); });
  });
  connect(pages_, &QTabWidget::currentChanged, this, &DiaryWindow::FollowPage);
}

void DiaryWindow::FollowPage() {
  const bool weight = pages_->currentWidget() == weight_;
  for (QAction* action : day_->HistoryActions()) weight ? removeAction(action) : addAction(action);
  for (QAction* action : weight_->HistoryActions())
    weight ? addAction(action) : removeAction(action);
}

void DiaryWindow::Reload() {
  RunHandler(this, [this] {
    MarkDays(calendar_->yearShown(), calendar_->monthShown());
    day_->Reload();
    period_->Reload();
    weight_->Reload();
  });
}

void DiaryWindow::Refresh() {
  RunHandler(this, [this] {
    if (marksStale_) MarkDays(calendar_->yearShown(), calendar_->monthShown());
    day_->Refresh();
    period_->Refresh();
  });
}

void DiaryWindow::ForgetEdits() {
  day_->ForgetEdits();
  weight_->ForgetEdits();
}

void DiaryWindow::SetNormsChoice(const NormsChoice& norms) {
  day_->SetNormsChoice(norms);
  period_->SetNormsChoice(norms);
  Reload();
}

void DiaryWindow::MarkDays(int year, int month) {
  marksStale_ = !isVisible();
  if (marksStale_) return;
  // The page shows six weeks: the end of the month before and the start of
  // the month after.
  const QDate first = QDate(year, month, 1).addDays(-7);
  const QDate last = QDate(year, month, 1).addMonths(1).addDays(14);
  const std::vector<Date> days = diary_.DaysWithRecords(
      ToDiaryDate(std::max(first, FirstDiaryDate())), ToDiaryDate(std::min(last, LastDiaryDate())));
  std::vector<QDate> marked;
  marked.reserve(days.size());
  for (const Date& day : days) marked.push_back(ToQDate(day));
  calendar_->MarkDays(marked);
}

QDate DiaryWindow::ChosenOrShownDay() const {
  const QDate chosen = calendar_->selectedDate();
  if (chosen.year() == calendar_->yearShown() && chosen.month() == calendar_->monthShown()) {
    return chosen;
  }
  return QDate(calendar_->yearShown(), calendar_->monthShown(), 1);
}

void DiaryWindow::ShowChosenDay() {
  const QDate date = calendar_->selectedDate();
  period_->SetChosenDay(ChosenOrShownDay());
  weight_->SetChosenDay(ChosenOrShownDay());
  RunHandler(this, [this, date] { day_->ShowDay(date); });
}

void DiaryWindow::showEvent(QShowEvent* event) {
  // Fitted to its screen first, so that what is read is laid out once, at
  // the size it is shown in.
  ToolWindow::showEvent(event);
  Refresh();
}

void DiaryWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    // Another copy of the program may have recorded or edited meanwhile.
    // A diary that cannot be read is told at the next thing the user asks
    // of the window: told here, its box would take the activation and give
    // it back, and be told again.
    bool changed = false;
    try {
      changed = diary_.ChangedElsewhere();
    } catch (const DiaryError&) {
    }
    if (changed) Reload();
  }
  ToolWindow::changeEvent(event);
}

void DiaryWindow::closeEvent(QCloseEvent* event) {
  // Undo lasts while the window is open.
  ForgetEdits();
  QWidget::closeEvent(event);
}

}  // namespace vitogram
