#pragma once

// Controls the diary's windows and dialogs share: a date field over the
// dates the diary holds, and the «Диаграмма» window's bars in a scroll area.

#include <QDate>

class QDateEdit;
class QScrollArea;

namespace vitogram {

class NutrientBarsView;

// A date field named `name` showing `date`, with a calendar to pick from.
QDateEdit* MakeDiaryDateEdit(const char* name, QDate date = {});

// The nutrient bars named `barsName` in the chart's font, in a scroll area
// named `scrollName` that takes no focus of its own (the bars do).
struct DiaryChart {
  QScrollArea* scroll;
  NutrientBarsView* bars;
};
DiaryChart MakeDiaryChart(const char* barsName, const char* scrollName);

}  // namespace vitogram
