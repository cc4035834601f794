#pragma once

// The date field of the diary's windows and dialogs, over the dates the diary
// holds.

#include <QDate>

class QDateEdit;

namespace vitogram {

// A date field named `name` showing `date`, with a calendar to pick from.
QDateEdit* MakeDiaryDateEdit(const char* name, QDate date = {});

}  // namespace vitogram
