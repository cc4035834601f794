/*
 * Shows a calendar in Russian that marks given days and can be read cell by cell by a screen
 * reader. The constructor installs an accessibility factory and names the toolkit's buttons, which
 * are found by their object names. For the table of days of such a calendar the factory makes a
 * DaysAccessible, which creates a DayCellAccessible for a position when it is first asked for. A
 * cell keeps only its row and column and asks the calendar for its date at each question, so the
 * same cells serve whatever month is shown.
 */
#include "app/diary/diarycalendar.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLocale>
#include <QPointer>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>

#include "app/diary/diarydates.h"
#include "app/kit/accessibility.h"

namespace vitogram {
namespace {

// The toolkit's names of the calendar's parts, the same since its first
// version.
constexpr char kPreviousMonth[] = "qt_calendar_prevmonth";
constexpr char kNextMonth[] = "qt_calendar_nextmonth";
constexpr char kMonthButton[] = "qt_calendar_monthbutton";
constexpr char kYearButton[] = "qt_calendar_yearbutton";
constexpr char kYearEdit[] = "qt_calendar_yearedit";
// The object name of the table of days, for finding it inside a calendar; the next constant is its
// class name, by which the accessibility factory is asked.
constexpr char kDaysView[] = "qt_calendar_calendarview";
constexpr char kDaysViewClass[] = "QCalendarView";

constexpr int kDaysPerWeek = 7;

// A day with records: bold, dark text on light green, readable under any
// desktop palette.
QTextCharFormat RecordedDayFormat() {
  QTextCharFormat format;
  format.setFontWeight(QFont::Bold);
  format.setBackground(QColor(0xc8, 0xe6, 0xc9));
  format.setForeground(Qt::black);
  return format;
}

// One locale, made on first use, gives all the names here, whatever the system's language.
const QLocale& Russian() {
  static const QLocale russian(QLocale::Russian);
  return russian;
}

// What a screen reader says of a cell of the table of days: the day of the
// week a header cell heads, the full date of a day and whether it has
// records.
QString CellName(const DiaryCalendar& calendar, int row, int column) {
  if (row == 0) {
    // Days count from 1, Monday, to 7, Sunday. With Monday first, column 6 gives (1 - 1 + 6) % 7 +
    // 1 = 7, Sunday; were Sunday first, column 1 would give (7 - 1 + 1) % 7 + 1 = 1, Monday.
    const int day = (int(calendar.firstDayOfWeek()) - 1 + column) % kDaysPerWeek + 1;
    return Russian().standaloneDayName(day, QLocale::LongFormat);
  }
  const QDate date = calendar.DateAt(row, column);
  if (!date.isValid()) return {};
  // Within a full date the month takes the genitive, as in «5 марта 2026»; the standalone names
  // used elsewhere are in the nominative.
  QString name = Russian().toString(date, QStringLiteral("d MMMM yyyy"));
  if (calendar.HasRecords(date)) name += QStringLiteral(", есть записи");
  return name;
}

// A cell of the table of days as screen readers see it.
class DayCellAccessible final : public WidgetPartAccessible, public QAccessibleTableCellInterface {
 public:
  DayCellAccessible(QAbstractItemView* view, const DiaryCalendar* calendar, int row, int column)
      : WidgetPartAccessible(view), view_(view), calendar_(calendar), row_(row), column_(column) {}

  // Both pointers turn null when their objects are destroyed, and a screen reader may still hold
  // the cell then. The other methods check this before they touch the view or the calendar.
  bool isValid() const override { return view_ && calendar_; }
  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name || !isValid()) return {};
    return CellName(*calendar_, row_, column_);
  }
  QRect rect() const override {
    if (!isValid()) return {};
    // The view gives the rectangle in its viewport's coordinates, while a screen reader expects
    // those of the screen.
    const QRect cell = view_->visualRect(Index());
    return QRect(view_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
  }
  QAccessible::Role role() const override {
    return row_ == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    // A header cell can be neither selected nor focused, so it keeps the default state.
    if (row_ == 0) return state;
    const QDate date = calendar_->DateAt(row_, column_);
    state.selectable = true;
    state.focusable = true;
    // The check for a valid date keeps a cell without one from matching a calendar that has no
    // date selected.
    state.selected = date.isValid() && date == calendar_->selectedDate();
    state.focused = view_->hasFocus() && view_->currentIndex() == Index();
    // Days outside the calendar's range are still in the table, but cannot be picked.
    state.disabled =
        !date.isValid() || date < calendar_->minimumDate() || date > calendar_->maximumDate();
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface) {
      // The cast matters: the interface is a second base, so its address differs from that of the
      // object, and the caller gets a bare void pointer.
      return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
  }

  bool isSelected() const override { return state().selected; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  // Looked up at each use, since a model index is not meant to be kept.
  QModelIndex Index() const { return view_->model()->index(row_, column_); }

  QPointer<QAbstractItemView> view_;
  QPointer<const DiaryCalendar> calendar_;
  const int row_;
  const int column_;
};

// The table of days as screen readers see it: its cells in rows, each made
// when first asked for and registered, so that it keeps its id.
class DaysAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  DaysAccessible(QAbstractItemView* view, const DiaryCalendar* calendar)
      : QAccessibleWidget(view, QAccessible::Table), calendar_(calendar) {}
  // Registering a cell handed it over to the toolkit's accessibility cache, so it is deleted
  // through its id. An id of 0 marks a position never asked for.
  ~DaysAccessible() override {
    for (const QAccessible::Id id : ids_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && calendar_) {
      return QStringLiteral("Дни месяца: %1 %2")
          .arg(Russian().standaloneMonthName(calendar_->monthShown()))
          .arg(calendar_->yearShown());
    }
    return QAccessibleWidget::text(kind);
  }
  // The header row counts too: seven rows of seven columns make 49 children.
  int childCount() const override { return rowCount() * columnCount(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // Children run row by row: with seven columns, child 16 is row 2, column 2.
    return cellAt(index / columnCount(), index % columnCount());
  }
  // Only cells already made can be found; the search makes none.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t index = 0; index < ids_.size(); ++index) {
      if (ids_[index] != 0 && QAccessible::accessibleInterface(ids_[index]) == child) {
        return int(index);
      }
    }
    return -1;
  }
  QAccessibleInterface* focusChild() const override {
    // The view keeps a current cell even without the focus, so both are checked before a cell is
    // reported as focused.
    const QModelIndex current = View()->currentIndex();
    if (!View()->hasFocus() || !current.isValid()) return nullptr;
    return cellAt(current.row(), current.column());
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QModelIndex index = View()->indexAt(View()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // Returns the same object for a position each time, so a screen reader can recognise the cell by
  // its id. With seven columns, row 2, column 3 is entry 2 * 7 + 3 = 17 of `ids_`. A position
  // outside the table gives null. `ids_` is mutable because this const method fills it.
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    const std::size_t index = std::size_t(row * columnCount() + column);
    if (ids_.size() <= index) ids_.resize(std::size_t(childCount()), 0);
    if (ids_[index] == 0) {
      ids_[index] = QAccessible::registerAccessibleInterface(
          new DayCellAccessible(View(), calendar_.data(), row, column));
    }
    return QAccessible::accessibleInterface(ids_[index]);
  }
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QString columnDescription(int column) const override {
    return calendar_ ? CellName(*calendar_, 0, column) : QString();
  }
  QString rowDescription(int) const override { return {}; }
  int columnCount() const override { return View()->model()->columnCount(); }
  int rowCount() const override { return View()->model()->rowCount(); }
  int selectedCellCount() const override { return int(selectedCells().size()); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    // Taken from the view's own selection, so it follows whatever the mouse or the keyboard
    // picked.
    for (const QModelIndex& index : View()->selectionModel()->selectedIndexes()) {
      if (QAccessibleInterface* cell = cellAt(index.row(), index.column())) cells.append(cell);
    }
    return cells;
  }
  // Only days are selected in this table, never whole rows or columns, so the questions about
  // those get empty answers and the requests are declined.
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  // The cells ask the calendar at every question: a new page changes none.
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  // The cast holds because the constructor accepts nothing but an item view.
  QAbstractItemView* View() const { return static_cast<QAbstractItemView*>(widget()); }

  QPointer<const DiaryCalendar> calendar_;
  mutable std::vector<QAccessible::Id> ids_;
};

// The toolkit asks this for objects of every kind in the application. Null means that it has no
// answer, and the object gets its usual interface; that includes the table of days of a calendar
// that is not a DiaryCalendar, since none is found among its parents.
QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
  if (className != QLatin1String(kDaysViewClass)) return nullptr;
  for (QObject* up = object->parent(); up; up = up->parent()) {
    if (const auto* calendar = qobject_cast<const DiaryCalendar*>(up)) {
      return new DaysAccessible(static_cast<QAbstractItemView*>(object), calendar);
    }
  }
  return nullptr;
}

}  // namespace

DiaryCalendar::DiaryCalendar(QWidget* parent) : QCalendarWidget(parent) {
  // The factory serves all calendars of the process, so the first one made installs it and later
  // ones skip this.
  static const bool installed = [] {
    QAccessible::installFactory(AccessibleFor);
    return true;
  }();
  (void)installed;
  setAccessibleName(QStringLiteral("Календарь"));
  setLocale(Russian());
  setFirstDayOfWeek(Qt::Monday);
  // Week numbers would take column 0 of the table, while CellName counts the days of the week from
  // that column.
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  setDateRange(FirstDiaryDate(), LastDiaryDate());
  for (const auto& [name, accessible] :
       {std::pair{kPreviousMonth, "Предыдущий месяц"}, std::pair{kNextMonth, "Следующий месяц"}}) {
    // A part that is not found is passed over, and the calendar works without that name.
    if (auto* arrow = findChild<QToolButton*>(QLatin1String(name))) {
      arrow->setAccessibleName(QString::fromUtf8(accessible));
      // In the Tab order, as every button the mouse can press.
      arrow->setFocusPolicy(Qt::TabFocus);
    }
  }
  if (auto* year = findChild<QSpinBox*>(QLatin1String(kYearEdit))) {
    year->setAccessibleName(QStringLiteral("Год"));
  }
  // The signal comes only when the page changes, so the page shown at the start is named by hand,
  // after the settings above that may move it.
  NameThePage(yearShown(), monthShown());
  connect(this, &QCalendarWidget::currentPageChanged, this, &DiaryCalendar::NameThePage);
}

// The names carry the month and the year shown, so they have to be set again at every change of
// page.
void DiaryCalendar::NameThePage(int year, int month) {
  if (auto* button = findChild<QToolButton*>(QLatin1String(kMonthButton))) {
    button->setAccessibleName(QStringLiteral("Месяц: ") + Russian().standaloneMonthName(month));
  }
  if (auto* button = findChild<QToolButton*>(QLatin1String(kYearButton))) {
    button->setAccessibleName(QStringLiteral("Год: ") + QString::number(year));
  }
}

// The days given replace those marked before; an empty list leaves none marked. The formats and
// `marked_` are changed together, so that what is seen and what is kept agree.
void DiaryCalendar::MarkDays(const std::vector<QDate>& days) {
  setDateTextFormat(QDate(), QTextCharFormat());  // clears every mark
  marked_.clear();
  const QTextCharFormat recorded = RecordedDayFormat();
  for (const QDate& day : days) {
    setDateTextFormat(day, recorded);
    marked_.insert(day);
  }
}

// Gives a null date for the header row, a cell outside the table or one whose text is not a
// number. The cell holds just the day's number, so the month is worked out from its row.
QDate DiaryCalendar::DateAt(int row, int column) const {
  const auto* view = findChild<QAbstractItemView*>(QLatin1String(kDaysView));
  if (!view || row < 1) return {};
  const QModelIndex index = view->model()->index(row, column);
  bool number = false;
  const int day = index.data(Qt::DisplayRole).toInt(&number);
  if (!index.isValid() || !number) return {};
  // The table shows six weeks: the end of the month before in its first
  // row, the start of the month after in its last two.
  QDate month(yearShown(), monthShown(), 1);
  // The first week can hold the month's own days 1 to 7 or the last days of the month before,
  // which are 22 or later, so any limit between them tells the two apart. With March 2026 shown,
  // the 23 in row 1 is 23 February.
  if (row == 1 && day > 20) month = month.addMonths(-1);
  // In the last two weeks the month's own days are 22 or later. The table has 42 cells and a month
  // at least 28 days, so at most 14 days of the next month fit. With March 2026 shown, row 6
  // begins with 30 and 31, and the 1 after them is 1 April.
  if (row >= 5 && day < 15) month = month.addMonths(1);
  return QDate(month.year(), month.month(), day);
}

}  // namespace vitogram
