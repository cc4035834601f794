/*
 * Lets a whole date be typed into a QDateEdit as one run of characters. Keys gather in `typed_`,
 * counted from the section `from_`, and are shown over the line edit with its signals blocked, so
 * the field's date stays put meanwhile. A complete date, another key, a click, the wheel, Tab or a
 * lost focus ends the typing: the text is read and range checked, then set as the date or refused
 * with a message. A refusal on losing the focus waits in `pendingProblem_` until a timer or
 * FinishTyping tells it, whichever comes first.
 */
#include "app/diary/datefield.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "app/diary/diarydates.h"
#include "app/kit/errordisplay.h"
#include "app/kit/utf8.h"
#include "diary/record.h"

namespace vitogram {
namespace {

// The dots and the order day, month, year matter beyond the look: ShowTyped splits the field's
// text at the dots and uses a DatePart as the index of a part.
const QString kDisplayFormat = QStringLiteral("dd.MM.yyyy");

DatePart PartOf(QDateTimeEdit::Section section) {
  switch (section) {
    case QDateTimeEdit::MonthSection:
      return DatePart::kMonth;
    case QDateTimeEdit::YearSection:
      return DatePart::kYear;
    default:
      return DatePart::kDay;
  }
}

QDateTimeEdit::Section SectionOf(DatePart part) {
  switch (part) {
    case DatePart::kMonth:
      return QDateTimeEdit::MonthSection;
    case DatePart::kYear:
      return QDateTimeEdit::YearSection;
    case DatePart::kDay:
      break;
  }
  return QDateTimeEdit::DaySection;
}

// A digit or a separator that a date is typed with; for a key, its text.
bool TypesADate(const QKeyEvent* event, bool typing) {
  // With Ctrl, Alt or Meta held a key is a shortcut, so it goes on to the toolkit's field.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    return false;
  }
  const QString text = event->text();
  // Arrows and function keys carry no text, so they never count as typing.
  if (text.size() != 1) return false;
  const char16_t c = text[0].unicode();
  if (c >= u'0' && c <= u'9') return true;
  // A separator before any digit moves between the sections, as it does in
  // the toolkit's field.
  return typing && QStringView(u".,/- ").contains(QChar(c));
}

}  // namespace

DiaryDateEdit::DiaryDateEdit(QWidget* parent) : QDateEdit(parent) {
  setCalendarPopup(true);
  setDateRange(FirstDiaryDate(), LastDiaryDate());
  setDisplayFormat(kDisplayFormat);
  // The date changes when it is taken, not at every digit on the way.
  setKeyboardTracking(false);
}

// A valid `today_` also picks the message for a date out of range, in ReadTyped.
void DiaryDateEdit::SetRecordingRange(QDate today) {
  today_ = today;
  setDateRange(ToQDate(kFirstRecordedDate), today);
}

void DiaryDateEdit::keyPressEvent(QKeyEvent* event) {
  if (TypesADate(event, typing_)) {
    // Must come before `next` is built, since it empties `typed_` and notes the section the typing
    // starts in.
    if (!typing_) StartTyping();
    const QString next = typed_ + event->text();
    // The longer text is tried before it is kept: a character too many beeps and leaves `typed_`
    // as it was.
    if (SplitTypedDate(next.toStdString(), from_).tooLong) {
      QApplication::beep();
      return;
    }
    typed_ = next;
    ShowTyped();
    // The last digit of a complete date takes it at once, with no Enter needed.
    if (SplitTypedDate(typed_.toStdString(), from_).whole) FinishTyping();
    return;
  }
  if (typing_) {
    switch (event->key()) {
      case Qt::Key_Backspace:
        typed_.chop(1);
        // Deleting the last character ends the typing, and the field shows its unchanged date.
        if (typed_.isEmpty()) {
          StopTyping();
        } else {
          ShowTyped();
        }
        return;
      case Qt::Key_Escape:
        // Leaves what was typed, not the dialog.
        StopTyping();
        return;
      default:
        // Any other key acts on the date typed; on a refused one, nothing.
        if (!FinishTyping()) return;
    }
  }
  QDateEdit::keyPressEvent(event);
}

void DiaryDateEdit::focusOutEvent(QFocusEvent* event) {
  // Another window or a menu over this one leaves the typing as it is.
  const Qt::FocusReason reason = event->reason();
  if (typing_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
    QString problem;
    // Read before StopTyping, which empties `typed_`.
    const std::optional<QDate> typed = ReadTyped(problem);
    StopTyping();
    if (typed) {
      setDate(*typed);
    } else {
      // Told once the focus has gone where it goes, unless a dialog's
      // button asks first (FinishTyping).
      pendingProblem_ = problem;
      // The zero delay lets the focus change finish first. With `this` as the context, the call is
      // dropped if the field is destroyed before then.
      QTimer::singleShot(0, this, &DiaryDateEdit::TellPendingProblem);
    }
  }
  QDateEdit::focusOutEvent(event);
}

void DiaryDateEdit::mousePressEvent(QMouseEvent* event) {
  // A click on a refused date goes no further, so it neither moves the section nor opens the
  // calendar.
  if (typing_ && !FinishTyping()) return;
  QDateEdit::mousePressEvent(event);
}

void DiaryDateEdit::wheelEvent(QWheelEvent* event) {
  if (typing_ && !FinishTyping()) return;
  QDateEdit::wheelEvent(event);
}

bool DiaryDateEdit::focusNextPrevChild(bool next) {
  // From the section where the typing ended.
  if (typing_ && !FinishTyping()) return true;
  return QDateEdit::focusNextPrevChild(next);
}

bool DiaryDateEdit::FinishTyping() {
  if (!typing_) {
    // The focus may have left with a refusal not yet told, as when a dialog's button was clicked.
    // Telling it here makes the dialog stay open, and the timer then finds nothing left to tell.
    if (pendingProblem_.isEmpty()) return true;
    TellPendingProblem();
    return false;
  }
  QString problem;
  const std::optional<QDate> typed = ReadTyped(problem);
  // The section is worked out while `typed_` still holds the text; StopTyping clears it.
  const DatePart ended = SplitTypedDate(typed_.toStdString(), from_).current;
  StopTyping();
  if (!typed) {
    TellProblem(problem);
    return false;
  }
  setDate(*typed);
  // Puts the selection back where the typing ended, so that Tab goes on from that section.
  setSelectedSection(SectionOf(ended));
  return true;
}

void DiaryDateEdit::StartTyping() {
  typing_ = true;
  typed_.clear();
  from_ = PartOf(currentSection());
  // New typing makes an earlier refusal out of date, so it is not told any more.
  pendingProblem_.clear();
  // The field's own validator would take the text typed for a date of its
  // sections, and change it.
  validator_ = lineEdit()->validator();
  lineEdit()->setValidator(nullptr);
}

void DiaryDateEdit::ShowTyped() {
  const TypedDate typed = SplitTypedDate(typed_.toStdString(), from_);
  // Starts from the field's own date, so that parts not typed yet keep their present values.
  QStringList parts = textFromDateTime(dateTime()).split(u'.');
  int cursor = 0;
  for (std::size_t part = 0; part < typed.parts.size(); ++part) {
    if (!typed.parts[part].empty()) parts[qsizetype(part)] = FromUtf8(typed.parts[part]);
  }
  // Each part before the current one adds its shown length and one for the dot; the current one
  // adds only the digits typed. With 18 and then 1 typed over 05.03.2026, the field shows
  // 18.1.2026 and the cursor stands at (2 + 1) + 1 = 4.
  for (int part = 0; part <= int(typed.current); ++part) {
    const std::string& digits = typed.parts[std::size_t(part)];
    cursor += part < int(typed.current) ? int(parts[part].size()) + 1 : int(digits.size());
  }
  // The field's date stays as it is until the typing ends.
  const QSignalBlocker blocker(lineEdit());
  lineEdit()->setText(parts.join(u'.'));
  lineEdit()->setCursorPosition(cursor);
}

// Callers read `typed_` first, as it is lost here. The text is written with signals blocked, so
// showing the old date again does not count as an edit.
void DiaryDateEdit::StopTyping() {
  typing_ = false;
  typed_.clear();
  lineEdit()->setValidator(validator_);
  const QSignalBlocker blocker(lineEdit());
  lineEdit()->setText(textFromDateTime(dateTime()));
}

// `problem` is set only when nothing is returned. Both ends of the range belong to it.
std::optional<QDate> DiaryDateEdit::ReadTyped(QString& problem) const {
  const DateReading reading = ReadTypedDate(typed_.toStdString(), from_, ToDiaryDate(date()));
  if (!reading.date) {
    problem = FromUtf8(reading.problem);
    return std::nullopt;
  }
  const QDate typed = ToQDate(*reading.date);
  if (typed >= minimumDate() && typed <= maximumDate()) return typed;
  if (today_.isValid()) {
    problem = FromUtf8(DateOutOfBoundsMessage(*reading.date, ToDiaryDate(today_)));
  } else {
    problem = QStringLiteral("Дата %1 вне дат этого поля: с %2 по %3")
                  .arg(typed.toString(kDisplayFormat), minimumDate().toString(kDisplayFormat),
                       maximumDate().toString(kDisplayFormat));
  }
  return std::nullopt;
}

void DiaryDateEdit::TellProblem(const QString& problem) {
  ShowDefaultError(this, problem.toStdString());
  setFocus(Qt::OtherFocusReason);
  // The next typing starts from the selected section, so after a refusal the date is typed again
  // from its day.
  setSelectedSection(QDateTimeEdit::DaySection);
}

void DiaryDateEdit::TellPendingProblem() {
  if (pendingProblem_.isEmpty()) return;
  // Emptied before the message is shown, so that a call arriving meanwhile does not tell it twice.
  const QString problem = std::exchange(pendingProblem_, QString());
  TellProblem(problem);
}

// The field has no parent yet: the caller, or the layout it is put into, must give it one. A null
// `date` leaves the field at its default.
DiaryDateEdit* MakeDiaryDateEdit(const char* name, QDate date) {
  auto* edit = new DiaryDateEdit;
  edit->setObjectName(QLatin1String(name));
  if (date.isValid()) edit->setDate(date);
  return edit;
}

// Nothing here has a parent yet; the widgets get theirs when `layout` is installed in a widget.
// Each label's mnemonic leads to its field through the buddy.
PeriodRow MakePeriodRow(const char* fromName, const char* toName, const char* weekName,
                        const char* monthName) {
  PeriodRow row{MakeDiaryDateEdit(fromName), MakeDiaryDateEdit(toName),
                new QPushButton(QStringLiteral("&Неделя")),
                new QPushButton(QStringLiteral("&Месяц")), new QHBoxLayout};
  row.week->setObjectName(QLatin1String(weekName));
  row.week->setToolTip(QStringLiteral(
      "Неделя дня, выбранного в календаре, или первая неделя месяца, который он показывает"));
  row.month->setObjectName(QLatin1String(monthName));
  row.month->setToolTip(
      QStringLiteral("Месяц дня, выбранного в календаре, или месяц, который он показывает"));
  auto* fromLabel = new QLabel(QStringLiteral("&С:"));
  fromLabel->setBuddy(row.from);
  auto* toLabel = new QLabel(QStringLiteral("п&о:"));
  toLabel->setBuddy(row.to);
  row.layout->addWidget(fromLabel);
  row.layout->addWidget(row.from);
  row.layout->addWidget(toLabel);
  row.layout->addWidget(row.to);
  row.layout->addSpacing(12);
  row.layout->addWidget(row.week);
  row.layout->addWidget(row.month);
  row.layout->addStretch(1);
  return row;
}

}  // namespace vitogram
