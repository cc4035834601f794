/*
 * Builds the Russian wording of the chart from bars, norm levels and dates. The functions keep no
 * state and build on one another: BarAccessibleName wraps BarFigures, which joins FigureText,
 * NormFigures and PercentText, and the chart titles end in LongDate, two of them by way of
 * PeriodText. Block and source numbers index fixed tables without a range check, so the caller
 * must pass valid ones.
 */
#include "app/chart/charttexts.h"

#include <array>
#include <string_view>

#include <QDate>
#include <QLocale>

#include "app/kit/nutrientnames.h"
#include "app/kit/utf8.h"
#include "meal/mr2021.h"

namespace vitogram {
namespace {

constexpr std::array<std::string_view, kEnergySourceCount> kEnergySourceNames = {"Белки", "Жиры",
                                                                                 "Углеводы"};

// «19 декабря 2026».
QString LongDate(QDate day, const QString& format = QStringLiteral("d MMMM yyyy")) {
  // The locale is named outright, so the month is written in Russian whatever the system's
  // language is.
  return QLocale(QLocale::Russian).toString(day, format);
}

}  // namespace

QString NutrientName(std::size_t block) {
  return FromUtf8(kChartNutrientNames[block].name);
}

QString NutrientUnit(std::size_t block) {
  return FromUtf8(ChartUnit(block));
}

QString FigureText(const std::string& written) {
  // An empty string is the mark of a number that could not be written; it is not a zero.
  return written.empty() ? QStringLiteral("вне диапазона") : QString::fromStdString(written);
}

QString PercentText(const NutrientBar& bar) {
  switch (bar.level) {
    case NormLevel::Unwritten:
      return QStringLiteral("процент не вычислен");
    case NormLevel::NoNorm:
      // This level covers a zero and a negative norm, told apart here. It needs bar.norm to hold a
      // value; a line without a norm has the level Unset.
      return *bar.norm == 0 ? QStringLiteral("норма не задана")
                            : QStringLiteral("норма меньше нуля");
    case NormLevel::Unset:
      return QStringLiteral("норма не установлена");
    default:
      if (bar.normTo) return QStringLiteral("—");
      return QString::number(bar.percent) + QStringLiteral(" %");
  }
}

QString NormFigures(const NutrientBar& bar) {
  if (bar.level == NormLevel::Unset) return FromUtf8(kNoNormText);
  QString figures = FigureText(bar.normText);
  // The bounds go through FigureText separately, so one of them can read «вне диапазона» while the
  // other is still a number.
  if (bar.normTo) figures += QStringLiteral("–") + FigureText(bar.normToText);
  return figures;
}

QString BarFigures(const NutrientBar& bar) {
  // The level's word («нет нормы») says the rest.
  if (bar.level == NormLevel::Unset)
    return FigureText(bar.valueText) + u' ' + NutrientUnit(bar.block);
  QString figures = FigureText(bar.valueText) + QStringLiteral(" из ") + NormFigures(bar) + u' ' +
                    NutrientUnit(bar.block);
  // A range is told by its bounds: a percentage of one of them would read as
  // a distance from the norm.
  if (!bar.normTo || bar.level == NormLevel::Unwritten || bar.level == NormLevel::NoNorm) {
    // A range gets here for Unwritten and NoNorm alone. PercentText tests those levels before the
    // range, so it returns the reason and not the dash.
    figures += QStringLiteral(", ") + PercentText(bar);
  }
  return figures;
}

QString BarAccessibleName(const NutrientBar& bar) {
  return NutrientName(bar.block) + QStringLiteral(": ") + BarFigures(bar);
}

QString LevelLabel(NormLevel level) {
  switch (level) {
    case NormLevel::Unwritten:
      return QStringLiteral("нет данных");
    case NormLevel::NoNorm:
    case NormLevel::Unset:
      return QStringLiteral("нет нормы");
    case NormLevel::Below:
      return QStringLiteral("мало");
    case NormLevel::Near:
      return QStringLiteral("норма");
    case NormLevel::Above:
      return QStringLiteral("много");
  }
  // Reached only by a value outside the enumeration. With no default above, a compiler can warn
  // about a level added later.
  return {};
}

QString NormsSourceText(const NormsChoice& norms) {
  QString text = norms.source == NormsSource::Mr2021
                     ? QStringLiteral("Нормы: ") + FromUtf8(kMr2021Name)
                     : QStringLiteral("Нормы: таблицы программы");
  int own = 0;
  for (const std::optional<Decimal4>& norm : norms.own) own += norm ? 1 : 0;
  // The count picks the noun's form: 21 leaves 1 by 10 and 21 by 100, so it takes «строки», while
  // 11 and 111 leave 11 by 100 and take «строк».
  if (own > 0) {
    // «у 1 строки», «у 21 строки», «у 2 строк», «у 11 строк».
    const bool one = own % 10 == 1 && own % 100 != 11;
    text += QStringLiteral("; свои нормы у %1 %2")
                .arg(own)
                .arg(one ? QStringLiteral("строки") : QStringLiteral("строк"));
  }
  return text;
}

QString EnergySourceName(std::size_t source) {
  return FromUtf8(kEnergySourceNames[source]);
}

QString EnergySplitText(const std::optional<EnergySplit>& split) {
  if (!split) return QStringLiteral("В продуктах нет белков, жиров и углеводов.");
  QString text;
  for (std::size_t source = 0; source < kEnergySourceCount; ++source) {
    QString name = EnergySourceName(source);
    if (source > 0) {
      text += QStringLiteral(", ");
      // The names are stored capitalised for the legend; in this sentence the first one alone
      // keeps its capital.
      name = name.toLower();
    }
    text += name + u' ' + QString::number(split->percent[source]) + QStringLiteral(" %");
  }
  return text;
}

QString NoFiguresHint() {
  return QStringLiteral("Заполните граммы и нажмите «Посчитать» на вкладке «Калькулятор калорий».");
}

QString MealChartTitle(QDate day) {
  return QStringLiteral("Приём пищи, ") + LongDate(day);
}

QString DayChartTitle(QDate day) {
  return QStringLiteral("День: ") + LongDate(day);
}

QString PeriodChartTitle(QDate first, QDate last) {
  return QStringLiteral("В среднем за день: ") + PeriodText(first, last);
}

QString WeightChartTitle(QDate first, QDate last) {
  return QStringLiteral("Вес: ") + PeriodText(first, last);
}

QString PeriodText(QDate first, QDate last) {
  // The month and the year once where both days share them.
  QString from;
  // The year is compared first: December 2025 to January 2026, or May to May of another year, must
  // keep both years. The last day is written in full below, and `from` goes unused when both days
  // are the same.
  if (first.year() != last.year()) {
    from = LongDate(first);
  } else if (first.month() != last.month()) {
    from = LongDate(first, QStringLiteral("d MMMM"));
  } else {
    from = QString::number(first.day());
  }
  return first == last ? LongDate(last)
         : first.year() == last.year() && first.month() == last.month()
             ? from + u'–' + LongDate(last)
             : from + QStringLiteral(" – ") + LongDate(last);
}

}  // namespace vitogram
