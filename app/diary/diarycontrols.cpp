/*
 * Makes controls that are already named and set up and hands them over without a parent: a date
 * field held to the diary's range, and chart bars inside a scroll area.
 */
#include "app/diary/diarycontrols.h"

#include <QDateEdit>
#include <QScrollArea>

#include "app/chart/nutrientbarsview.h"
#include "app/diary/diarydates.h"
#include "app/kit/fonts.h"

namespace vitogram {
namespace {

// The size of the chart's texts, as in the «Диаграмма» window.
constexpr int kChartFontPixels = 12;

}  // namespace

QDateEdit* MakeDiaryDateEdit(const char* name, QDate date) {
  auto* edit = new QDateEdit;
  edit->setObjectName(QLatin1String(name));
  edit->setCalendarPopup(true);
  edit->setDateRange(FirstDiaryDate(), LastDiaryDate());
  edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  // An invalid date, the default argument, leaves the field at the toolkit's own starting date.
  if (date.isValid()) edit->setDate(date);
  return edit;
}

DiaryChart MakeDiaryChart(const char* barsName, const char* scrollName) {
  auto* bars = new NutrientBarsView;
  bars->setObjectName(QLatin1String(barsName));
  bars->setFont(DialogFont(kChartFontPixels));
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QLatin1String(scrollName));
  scroll->setWidgetResizable(true);
  // The scroll area owns the bars from here on, so the caller places only the scroll area.
  scroll->setWidget(bars);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setBackgroundRole(QPalette::Base);
  return {scroll, bars};
}

}  // namespace vitogram
