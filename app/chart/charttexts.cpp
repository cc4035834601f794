#include "app/chart/charttexts.h"

#include <array>
#include <string_view>

#include <QDate>
#include <QLocale>

#include "app/chart/nutrientnames.h"
#include "app/kit/utf8.h"

namespace vitogram {
namespace {

constexpr std::array<std::string_view, kEnergySourceCount> kEnergySourceNames = {"Белки", "Жиры",
                                                                                 "Углеводы"};

// «19 декабря 2026».
QString LongDate(QDate day, const QString& format = QStringLiteral("d MMMM yyyy")) {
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
  return written.empty() ? QStringLiteral("вне диапазона") : QString::fromStdString(written);
}

QString PercentText(const NutrientBar& bar) {
  switch (bar.level) {
    case NormLevel::Unwritten:
      return QStringLiteral("процент не вычислен");
    case NormLevel::NoNorm:
      return *bar.norm == 0 ? QStringLiteral("норма не задана")
                            : QStringLiteral("норма меньше нуля");
    default:
      return QString::number(bar.percent) + QStringLiteral(" %");
  }
}

QString BarFigures(const NutrientBar& bar) {
  return FigureText(bar.valueText) + QStringLiteral(" из ") + FigureText(bar.normText) + u' ' +
         NutrientUnit(bar.block) + QStringLiteral(", ") + PercentText(bar);
}

QString BarAccessibleName(const NutrientBar& bar) {
  return NutrientName(bar.block) + QStringLiteral(": ") + BarFigures(bar);
}

QString LevelLabel(NormLevel level) {
  switch (level) {
    case NormLevel::Unwritten:
      return QStringLiteral("нет данных");
    case NormLevel::NoNorm:
      return QStringLiteral("нет нормы");
    case NormLevel::Below:
      return QStringLiteral("мало");
    case NormLevel::Near:
      return QStringLiteral("норма");
    case NormLevel::Above:
      return QStringLiteral("много");
  }
  return {};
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
  // The month and the year once where both days share them.
  QString from;
  if (first.year() != last.year()) {
    from = LongDate(first);
  } else if (first.month() != last.month()) {
    from = LongDate(first, QStringLiteral("d MMMM"));
  } else {
    from = QString::number(first.day());
  }
  const QString range = first == last ? LongDate(last)
                        : first.year() == last.year() && first.month() == last.month()
                            ? from + u'–' + LongDate(last)
                            : from + QStringLiteral(" – ") + LongDate(last);
  return QStringLiteral("В среднем за день: ") + range;
}

}  // namespace vitogram
