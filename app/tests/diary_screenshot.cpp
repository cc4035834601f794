// Records a week of meals from the catalogue in the working directory into a
// scratch diary, opens the «Дневник» window on it and saves a picture of the
// window as the program drew it: the diary screenshots in docs/. Run it from
// the catalogue's folder (see docs/README.md):
//   ui_diary_screenshot [--day | --monday | --weight] [--mr2021] [--dark] [--whole-screen]
//                       picture.png
// The week is 11 to 17 May 2026, three or four meals a day of a man of 25,
// 70 kg, "2-я группа"; the window shows the week's averages («Период»), or
// with --day the Wednesday's meals, its lunch chosen, and its report («День»),
// with --monday the same of the Monday's three meals, against the program's
// tables or with --mr2021 against МР 2.3.1.0253-21. With --weight it shows
// May's weight («Вес»): a man of 34, 178 cm, weighed most mornings of the
// month from 83,2 kg down to about 80 kg, twice on the 12th, not at all from
// the 18th to the 20th. --dark runs under a dark desktop palette. With
// --whole-screen the picture is of the whole screen, taken from the window
// system, to show how the window fits it.

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "app/kit/regional.h"
#include "app/shell/startup.h"
#include "catalogue/loader.h"
#include "diary/diary.h"
#include "diary/location.h"
#include "meal/norms.h"
#include "settings/settings.h"
#include "testing/window_testing.h"

namespace {

struct Eaten {
  std::string_view name;
  std::string_view grams;
};

struct MealOfTheWeek {
  std::string_view name;
  std::vector<Eaten> foods;
};

// The meals a day takes from, by day of the week: each day skips some.
const std::vector<MealOfTheWeek> kMeals = {
    {"Завтрак", {{"Каша овсяная на воде", "250"}, {"Молоко 3,2%", "150"}, {"Яблоки", "120"}}},
    {"Завтрак", {{"Яйцо куриное варёное вкрутую", "100"}, {"Творог зернёный 4%", "150"}}},
    {"Обед",
     {{"Крупа гречневая ядрица, варёная", "200"},
      {"Говядина, приготовленная", "120"},
      {"Капуста белокочанная", "100"},
      {"Масло подсолнечное", "10"}}},
    {"Обед", {{"Картофель отварной", "250"}, {"Треска запечённая", "150"}, {"Морковь", "80"}}},
    {"Перекус", {{"Кефир 1%", "200"}, {"Курага", "30"}}},
    {"Ужин",
     {{"Рис белый длиннозёрный, варёный", "180"},
      {"Скумбрия запечённая", "120"},
      {"Брокколи отварная", "150"}}},
    {"Ужин", {{"Омлет", "150"}, {"Сыр чеддер", "30"}, {"Чай зелёный", "250"}}},
};

// Which of kMeals each day of the week (Monday first) had.
const std::vector<std::vector<std::size_t>> kDays = {
    {0, 2, 5}, {1, 3, 4, 6}, {0, 2, 4, 6}, {1, 3, 5}, {0, 3, 4, 5}, {1, 2, 6}, {0, 4, 6},
};

std::optional<vitogram::RecordedFood> Food(const vitogram::Catalogue& catalogue, Eaten eaten,
                                           char separator) {
  std::size_t slot = 0;
  for (std::size_t group = 0; group < vitogram::kGroupCount; ++group) {
    for (const std::string& name : catalogue.Names[group]) {
      if (name == eaten.name) {
        vitogram::RecordedFood food;
        food.product = catalogue.ProductBase[slot];
        food.group = int(group);
        food.gramsText = std::string(eaten.grams);
        food.grams = vitogram::ParseDecimal(food.gramsText, separator);
        return food;
      }
      ++slot;
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QStringList arguments = QApplication::arguments().mid(1);
  const bool monday = arguments.removeAll(QStringLiteral("--monday")) > 0;
  const bool day = arguments.removeAll(QStringLiteral("--day")) > 0 || monday;
  const bool mr2021 = arguments.removeAll(QStringLiteral("--mr2021")) > 0;
  const bool weight = arguments.removeAll(QStringLiteral("--weight")) > 0;
  const bool dark = arguments.removeAll(QStringLiteral("--dark")) > 0;
  const bool wholeScreen = arguments.removeAll(QStringLiteral("--whole-screen")) > 0;
  if (arguments.size() != 1 || arguments.front().startsWith(u'-') || (day && weight)) {
    std::fprintf(stderr,
                 "usage: ui_diary_screenshot [--day | --monday | --weight] [--mr2021] [--dark] "
                 "[--whole-screen] picture.png\n");
    return 2;
  }
  if (dark) QApplication::setPalette(vitogram::DarkDesktopPalette());
  QTemporaryDir dataHome;
  qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
  // The program's own settings, not the user's: the norms of its tables, or
  // with --mr2021 those of МР 2.3.1.0253-21.
  const std::filesystem::path configHome =
      dataHome.filePath(QStringLiteral("config")).toStdString();
  qputenv("XDG_CONFIG_HOME", QByteArray(configHome.c_str()));
  if (mr2021) {
    vitogram::SettingsValues settings;
    vitogram::StoreNormsChoice({vitogram::NormsSource::Mr2021, {}}, settings);
    vitogram::WriteSettings(vitogram::SettingsPath(configHome.c_str(), nullptr), settings);
  }

  const char separator = vitogram::DecimalSeparatorOf(QLocale::system());
  vitogram::Catalogue catalogue;
  vitogram::LoadCatalogue(".", separator, catalogue);
  vitogram::Diary diary(vitogram::DiaryPath(dataHome.path().toUtf8().constData(), nullptr));
  const QDate firstDay(2026, 5, 11);  // a Monday
  for (std::size_t d = 0; d < kDays.size(); ++d) {
    const QDate date = firstDay.addDays(qint64(d));
    int hour = 8;
    for (std::size_t m : kDays[d]) {
      vitogram::RecordedMeal meal;
      meal.date =
          vitogram::Date{std::chrono::year{date.year()}, std::chrono::month{unsigned(date.month())},
                         std::chrono::day{unsigned(date.day())}};
      meal.name = std::string(kMeals[m].name);
      meal.recordedAt = std::chrono::sys_days{meal.date} + std::chrono::hours{hour};
      hour += 4;
      meal.person = {"25", "70", "Мужской", 0, 1};
      for (const Eaten& eaten : kMeals[m].foods) {
        const std::optional<vitogram::RecordedFood> food = Food(catalogue, eaten, separator);
        if (!food) {
          std::fprintf(stderr, "the catalogue here lacks «%s»\n", eaten.name.data());
          return 1;
        }
        meal.foods.push_back(*food);
      }
      diary.Record(meal, meal.date);
    }
  }

  if (weight) {
    // A weight a morning, from 83,2 kg down by about 0,1 kg a day, with the
    // ups and downs of any real month.
    constexpr std::array<int, 31> kWiggle = {0,  3, -2, 1, 4, 0,  0, -3, 2,  1, -1, 3, 0, -2, 1, 2,
                                             -1, 0, 0,  0, 3, -2, 1, 0,  -1, 2, -3, 1, 0, 2,  -1};
    for (int d = 1; d <= 31; ++d) {
      if (d == 6 || d == 7 || (d >= 18 && d <= 20) || d == 26) continue;
      const vitogram::Date date{std::chrono::year{2026}, std::chrono::May,
                                std::chrono::day{unsigned(d)}};
      for (int again = 0; again < (d == 12 ? 2 : 1); ++again) {
        vitogram::Measurement measurement;
        measurement.date = date;
        measurement.recordedAt = std::chrono::sys_days{date} + std::chrono::hours{7 + 12 * again};
        measurement.weight =
            832000 - (d - 1) * 1000 + kWiggle[std::size_t(d - 1)] * 1000 + again * 6000;
        measurement.height = 1780000;
        measurement.age = 340000;
        diary.RecordMeasurement(measurement, date);
      }
    }
  }

  const vitogram::Windows windows = vitogram::StartUp(".");
  if (!QTest::qWaitForWindowExposed(windows.mainWindow.get())) return 1;
  windows.mainWindow->findChild<QAction*>(QStringLiteral("OpenDiary"))->trigger();
  auto* window = windows.mainWindow->findChild<QWidget*>(QStringLiteral("DiaryWindow"));
  if (!window || !QTest::qWaitForWindowExposed(window)) return 1;
  window->findChild<QCalendarWidget*>(QStringLiteral("DiaryCalendar"))
      ->setSelectedDate(firstDay.addDays(monday ? 0 : 2));
  if (day) {
    // Lunch chosen, as for «Повторить».
    auto* meals = window->findChild<QTreeView*>(QStringLiteral("DayMeals"));
    meals->setCurrentIndex(meals->model()->index(1, 0));
  } else if (weight) {
    window->findChild<QTabWidget*>(QStringLiteral("DiaryPages"))->setCurrentIndex(2);
    window->findChild<QPushButton*>(QStringLiteral("WeightMonth"))->click();
    // The 12th's second measurement chosen, in the table and on the chart.
    auto* table = window->findChild<QTableView*>(QStringLiteral("WeightTable"));
    table->setCurrentIndex(table->model()->index(10, 0));
    window->findChild<QWidget*>(QStringLiteral("WeightChart"))->setFocus();
  } else {
    window->findChild<QTabWidget*>(QStringLiteral("DiaryPages"))->setCurrentIndex(1);
    window->findChild<QPushButton*>(QStringLiteral("PeriodWeek"))->click();
  }
  // Laid out for the figures, and painted, on the next turns.
  QTest::qWait(300);
  const QPixmap picture = wholeScreen ? window->screen()->grabWindow(0) : window->grab();
  if (!picture.save(arguments.front(), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments.front()));
    return 1;
  }
  std::printf("%dx%d\n", picture.width(), picture.height());
  return 0;
}
