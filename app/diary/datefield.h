#pragma once

// The date field of the diary's windows and dialogs, over the dates the diary
// holds.
//
// A date is typed whole, day first, from whichever section the cursor is in
// («18.12.2026» after Shift+Tab, which puts the cursor in the year), and
// read by the diary's own rules (ReadTypedDate in diary/date.h): the
// toolkit's field would take the dots for moves between its sections and
// move a 29th of February typed on the way through a month without one to
// the 28th. What is typed shows in the field as it is typed; the date is
// taken when the year has its four digits, or when the user leaves the
// field, presses Enter or another key. A text that names no date, or a date
// outside the field's range, is refused with a message, and the field shows
// its date again: nothing is moved silently to another day.

#include <QDate>
#include <QDateEdit>
#include <QPointer>
#include <QString>

#include "diary/date.h"

class QHBoxLayout;
class QPushButton;
class QValidator;

namespace vitogram {

class DiaryDateEdit : public QDateEdit {
  Q_OBJECT

 public:
  explicit DiaryDateEdit(QWidget* parent = nullptr);

  // The dates a meal can be recorded on: from the first the diary records
  // to `today`; a date typed outside them gets the diary's message.
  void SetRecordingRange(QDate today);

  // Takes the date being typed, as leaving the field would. False, after
  // the message was shown, when what was typed (now or when the focus last
  // left the field) was refused: a dialog then stays open.
  bool FinishTyping();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // Tab and Shift+Tab move between the sections, and out of the field.
  bool focusNextPrevChild(bool next) override;

 private:
  void StartTyping();
  // Shows what is typed over the field's date, each part in its place.
  void ShowTyped();
  // Back to showing the field's date.
  void StopTyping();
  // The date typed, or nothing with `problem` set.
  std::optional<QDate> ReadTyped(QString& problem) const;
  void TellProblem(const QString& problem);
  // A refusal left when the focus went elsewhere, told once.
  void TellPendingProblem();

  bool typing_ = false;
  QString typed_;
  DatePart from_ = DatePart::kDay;
  QPointer<const QValidator> validator_;  // the field's own, set aside while typing
  QDate today_;                           // the last day of the recording range; null for none
  QString pendingProblem_;
};

// A date field named `name` showing `date`, with a calendar to pick from.
DiaryDateEdit* MakeDiaryDateEdit(const char* name, QDate date = {});

// A period's row as the diary's pages show it: «С:» and «по» with their
// fields, then «Неделя» and «Месяц», each control named as given.
struct PeriodRow {
  DiaryDateEdit* from;
  DiaryDateEdit* to;
  QPushButton* week;
  QPushButton* month;
  QHBoxLayout* layout;
};
PeriodRow MakePeriodRow(const char* fromName, const char* toName, const char* weekName,
                        const char* monthName);

}  // namespace vitogram
