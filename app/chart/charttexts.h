#pragma once

// What the nutrient chart says about its figures, in one place for the
// drawing, the table, the «Где взять?» panel and the screen reader.

#include <cstddef>
#include <optional>

#include <QDate>
#include <QString>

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
// number cannot be written.
QString PercentText(const NutrientBar& bar);

// «6,4 из 96 грамм, 7 %»: the value, the norm with the unit, the percentage.
QString BarFigures(const NutrientBar& bar);

// «Белок: 6,4 из 96 грамм, 7 %»: the name a bar has for a screen reader.
QString BarAccessibleName(const NutrientBar& bar);

// The word beside a bar that tells its level without colour: «мало»,
// «норма», «много»; «нет нормы» and «нет данных» for the other two.
QString LevelLabel(NormLevel level);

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

}  // namespace vitogram
