#include "app/diary/datefield.h"

#include <QDateEdit>

#include "app/diary/diarydates.h"

namespace vitogram {

QDateEdit* MakeDiaryDateEdit(const char* name, QDate date) {
  auto* edit = new QDateEdit;
  edit->setObjectName(QLatin1String(name));
  edit->setCalendarPopup(true);
  edit->setDateRange(FirstDiaryDate(), LastDiaryDate());
  edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  if (date.isValid()) edit->setDate(date);
  return edit;
}

}  // namespace vitogram
