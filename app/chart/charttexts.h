#pragma once

// What the nutrient chart says about its figures, in one place for the
// drawing, the table, the «Где взять?» panel and the screen reader.

#include <cstddef>
#include <optional>

#include <QDate>
#include <QString>

#include "meal/norms.h"
#include "meal/nutrient_bars.h"

namespace vitogram {

// «Белок»: the block's name on the chart (nutrientnames.h).
QString NutrientName(std::size_t block);
// «грамм»: the unit of the block's report line, without its blank.
QString NutrientUnit(std::size_t block);

// A number as the report writes it, or «вне диапазона» for one it cannot.
QString FigureText(const std::string& written);

// The percentage part of a bar: «7 %»; «норма не задана» for a norm of 0,
// «норма меньше нуля» for a negative one, «процент не вычислен» when a
// number cannot be written, «норма не установлена» for a line without a
// norm and «—» for a range, which is told by its bounds.
QString PercentText(const NutrientBar& bar);

// The norm as the chart writes it: «96», a range as «12,6667–21,1111»,
// «не установлена» for a line without one.
QString NormFigures(const NutrientBar& bar);

// «6,4 из 96 грамм, 7 %»: the value, the norm with the unit, the percentage;
// a range without a percentage («14,2 из 12,6667–21,1111 грамм»), a line
// without a norm with its value alone («176,5 грамм»).
QString BarFigures(const NutrientBar& bar);

// «Белок: 6,4 из 96 грамм, 7 %»: the name a bar has for a screen reader.
QString BarAccessibleName(const NutrientBar& bar);

// The word beside a bar that tells its level without colour: «мало»,
// «норма», «много»; «нет нормы» for a norm of 0 or none, «нет данных».
QString LevelLabel(NormLevel level);

// The line under the energy split that says what the bars are measured
// against: «Нормы: МР 2.3.1.0253-21», «Нормы: таблицы программы», and when
// own norms are in force «…; свои нормы у 2 строк».
QString NormsSourceText(const NormsChoice& norms);

// The names of kEnergySources as the split's legend shows them.
QString EnergySourceName(std::size_t source);

// «Белки 26 %, жиры 23 %, углеводы 51 %», or a sentence saying there is
// nothing to split.
QString EnergySplitText(const std::optional<EnergySplit>& split);

// What the chart shows before any figures are given.
QString NoFiguresHint();

// The title of a printed or saved chart: what it shows and of which days.
// «Приём пищи, 19 декабря 2026»: a press on that day.
QString MealChartTitle(QDate day);
// «День: 19 декабря 2026»: a day of the diary.
QString DayChartTitle(QDate day);
// «В среднем за день: 1–7 декабря 2026»; «… 28 ноября – 4 декабря 2026»
// across months, with both years across years: a period of the diary.
QString PeriodChartTitle(QDate first, QDate last);
// «Вес: 1–31 мая 2026»: the weight of a period of the diary.
QString WeightChartTitle(QDate first, QDate last);
// «1–7 декабря 2026», «28 ноября – 4 декабря 2026», «19 декабря 2026»: the
// days of a period as the titles write them.
QString PeriodText(QDate first, QDate last);

}  // namespace vitogram
