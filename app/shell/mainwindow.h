#pragma once

// The main window and how data flows through the program.
//
// Start-up (startup.h) loads the catalogue from the composition files and
// shows any loading failure, then builds the main window over what was
// loaded, and the Help and About windows. The main window holds the menu, the
// two calculator tabs and its place on the screen; each tab holds its
// controls and its press:
//  - the calorie tab (calorietab.h): the product lists, the personal data,
//    «Посчитать» and the nutrition report, and the food search (Ctrl+F);
//  - the BMI tab (bmitab.h): weight, height, age, «Посчитать» and the memo.
// The menu records the meal in the diary, shows the diary window, keeps the
// user's own foods and dishes («Мои продукты…», ownfoodcommands.h), the chart
// of the latest press («Диаграмма», which follows every press once open),
// exports, backs up or restores the diary (diarycommands.h), sets where the
// norms come from and the user's own norms («Нормы…», normsdialog.h), shows
// the Help or About window, or closes the main window, which ends the
// program. The user's settings (usersettings.h) are read when the window is
// made and written only by «Нормы…»'s OK and «Помнить мои данные»; the norms they hold go to every
// later press, to the diary window and, with each press's figures, to the
// chart. The cores throw on failure; every handler runs through RunHandler
// (errordisplay.h), which shows the message and lets the program go on.

#include <memory>
#include <optional>
#include <string>

#include <QDate>
#include <QMainWindow>

#include "catalogue/loader.h"
#include "catalogue/portions.h"
#include "meal/calculator.h"
#include "meal/norms.h"
#include "meal/own_foods.h"

class QAction;
class QScrollArea;
class QTabWidget;

namespace vitogram {

class Anchors;
class BmiTab;
class CalorieTab;
class DiaryCommands;
class NutrientChart;
class LastFoldersInSettings;
class OwnFoodCommands;
class UserSettings;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window over the catalogue of `foods`, with the user's own
  // foods of the diary placed in it, and the measures of its foods,
  // `portions`; both outlive it. Reads and writes numbers with `separator`.
  MainWindow(OwnFoodCatalogue& foods, const PortionLoader& portions, char separator);
  ~MainWindow() override;

  // The windows the menu shows, created after this one; they outlive it.
  void SetSecondaryWindows(QWidget* helpWindow, QWidget* aboutWindow);

  // Tells the user, once, why the settings were not read, why the personal
  // data could not be filled as «Помнить мои данные» asks, or why the own
  // foods could not all be shown; nothing when all went well. Start-up calls
  // it once the window shows.
  void ShowStartUpProblems();

 private:
  void CreateClientArea();
  void CreateMenus();
  void CreateConnections();
  void PlaceOnScreen();

  void ShowFoodSearch();
  void ShowChart();
  // «Нормы…»: on OK the settings are written and the new norms go out.
  void EditNorms();
  void ApplyNorms(const NormsChoice& choice);
  // A press has reported `figures`: the chart, when open, follows it.
  void FollowPress(const MealFigures& figures);
  // A product chosen outside the calorie tab: its amount cell ready for
  // typing, in front.
  void ReadyAmount(int group, int row);
  // The own foods have changed: the lists and the chart show them.
  void FollowOwnFoods();

  Anchors* anchors_ = nullptr;
  QScrollArea* clientScroll_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  CalorieTab* calorieTab_ = nullptr;
  BmiTab* bmiTab_ = nullptr;
  // The diary's commands; the diary is opened when first needed.
  DiaryCommands* diary_ = nullptr;
  // «Мои продукты…» and the own foods in the catalogue.
  OwnFoodCommands* ownFoods_ = nullptr;

  QAction* showChartAction_ = nullptr;
  QAction* editNormsAction_ = nullptr;
  QAction* exitAction_ = nullptr;
  QAction* helpAction_ = nullptr;
  QAction* aboutAction_ = nullptr;
  QAction* findFoodAction_ = nullptr;  // Ctrl+F, in no menu

  OwnFoodCatalogue& foods_;
  const Catalogue& catalogue_;
  const PortionLoader& portions_;
  const char separator_;
  std::unique_ptr<UserSettings> settings_;
  // The file dialogs' last folders, kept in the settings.
  std::unique_ptr<LastFoldersInSettings> lastFolders_;
  NormsChoice norms_;
  // The figures of the latest press, the norms they were worked with and
  // its day, for the chart when it opens.
  std::optional<MealFigures> latestFigures_;
  NormsChoice latestNorms_;
  QDate latestPressDay_;
  // Why the personal data were not filled at start-up, until it is shown.
  std::string fillProblem_;
  // Made when first shown.
  NutrientChart* chart_ = nullptr;
  QWidget* helpWindow_ = nullptr;
  QWidget* aboutWindow_ = nullptr;
};

}  // namespace vitogram
