#pragma once

// The main window and how data flows through the program.
//
// Start-up (startup.h) creates the main window, then the Help and About
// windows. Building the main window loads the catalogue: the loader reads the
// twelve composition files from the working directory into `catalogue_` and
// appends one row per product to the twelve product lists. After that only
// the user acts:
//  - "Посчитать" on the calorie tab (CalculateMeal) reads the personal data
//    and the lists' amounts, and the meal core writes the nutrition report
//    into the report box line by line through a RichEditSink;
//  - "Посчитать" on the BMI tab (CalculateBmi) reads weight, height and age,
//    and the BMI core writes its report into the memo;
//  - the menu shows the Help or About window, or closes the main window,
//    which ends the program;
//  - Ctrl+F (ShowFoodSearch) opens the food search over the product lists;
//    a product chosen there gets its amount cell ready for typing.
// The cores throw on failure; every handler runs through RunHandler
// (errordisplay.h), which shows the message and lets the program go on.

#include <array>
#include <memory>

#include <QMainWindow>

#include "catalogue/loader.h"
#include "meal/meal.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace vitogram {

class AboutWindow;
class Anchors;
class FoodSearch;
class HelpWindow;
class ProductListEditor;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and loads the catalogue into it; a loading failure is
  // shown before the constructor returns, and the window keeps what was
  // loaded.
  MainWindow();
  ~MainWindow() override;

  // The windows the menu shows; created after this one.
  void SetSecondaryWindows(HelpWindow* helpWindow, AboutWindow* aboutWindow);

 protected:
  // Notes the report box's first paint: see reportRehearsed_.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createUi();
  void createCalorieTab();
  void createProductLists();
  void createPersonalData();
  void createBmiTab();
  void createMenus();
  void createConnections();
  void createTabOrder();
  void placeOnScreen();

  // Event handlers; each may throw, and is called through RunHandler.
  void LoadCatalogueIntoLists();
  void CalculateMeal();
  void CalculateBmi();
  void ShowHelp();
  void ShowAbout();
  void ShowFoodSearch();

  Anchors* anchors_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QWidget* calorieTab_ = nullptr;
  QWidget* bmiTab_ = nullptr;

  // Calorie tab.
  QGroupBox* productsBox_ = nullptr;
  std::array<ProductListEditor*, kGroupCount> productLists_{};
  QLineEdit* ageEdit_ = nullptr;
  QLineEdit* weightEdit_ = nullptr;
  QComboBox* sexCombo_ = nullptr;
  QComboBox* activityCombo_ = nullptr;
  QPushButton* calculateMealButton_ = nullptr;
  QTextEdit* mealReport_ = nullptr;

  // BMI tab.
  QLineEdit* bmiWeightEdit_ = nullptr;
  QLineEdit* bmiHeightEdit_ = nullptr;
  QLineEdit* bmiAgeEdit_ = nullptr;
  QPushButton* calculateBmiButton_ = nullptr;
  QPlainTextEdit* bmiReport_ = nullptr;

  // Menu commands.
  QAction* exitAction_ = nullptr;
  QAction* helpAction_ = nullptr;
  QAction* aboutAction_ = nullptr;
  QAction* findFoodAction_ = nullptr;  // Ctrl+F, in no menu

  // Made at the first search, over the catalogue then loaded.
  FoodSearch* foodSearch_ = nullptr;

  // The other windows, the catalogue and the calculator built on it.
  HelpWindow* helpWindow_ = nullptr;
  AboutWindow* aboutWindow_ = nullptr;
  char separator_;
  // Once the window is on screen, a made-up report is written off screen
  // while the user is still typing, so that the first press is no slower
  // than the next ones (RehearseReport).
  bool reportRehearsed_ = false;
  Catalogue catalogue_;
  std::unique_ptr<MealCalculator> mealCalculator_;
};

}  // namespace vitogram
