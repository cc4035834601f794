#pragma once

// The main window `Form1` and how data flows through the program.
//
// Start-up (startup.h) creates Form1, then the Help and About windows. Form1's
// creation runs FormCreate: the catalogue loader reads the twelve composition
// files from the working directory into `catalogue_` and appends one row per
// product to the twelve product lists. After that only the user acts:
//  - "Посчитать" on the calorie tab (Button1Click) reads the personal data
//    and the lists' amounts, and the meal core writes the nutrition report
//    into CaloriOtchet line by line through a RichEditSink;
//  - "Посчитать" on the BMI tab (CalcIMTButtonClick) reads weight, height and
//    age, and the BMI core writes its report into IMTOtchetMemo;
//  - the menu shows the Help or About window, or closes Form1, which ends the
//    program.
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
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace vitogram {

class Anchors;
class ProductListEditor;
class THelpForm;
class Tabout;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and runs FormCreate; a loading failure is shown before
  // the constructor returns, and the window keeps what was loaded.
  TForm1();
  ~TForm1() override;

  // The windows the menu shows; created after this one.
  void SetSecondaryWindows(THelpForm* helpForm, Tabout* about);

  // Event handlers; each may throw, and is called through RunHandler.
  void N4Click();
  void N2Click();
  void CalcIMTButtonClick();
  void FormCreate();
  void Button1Click();
  void N5Click();

 private:
  void createUi();
  void createCalorieTab();
  void createPersonalData();
  void createProductLists();
  void createBmiTab();
  void createMenus();
  void createConnections();
  void createTabOrder();

  // Window and tabs.
  QWidget* clientArea_;
  Anchors* anchors_;
  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  QWidget* TabSheet2;

  // Calorie tab.
  QGroupBox* GroupBox2;
  std::array<QLabel*, kGroupCount> captionLabels_;
  std::array<ProductListEditor*, kGroupCount> productLists_;
  QGroupBox* GroupBox1;
  QLabel* Label1;
  QLabel* Label19;
  QLabel* Label18;
  QLabel* Label2;
  QLineEdit* age;
  QLineEdit* vashves;
  QComboBox* pol;
  QComboBox* active;
  QPushButton* Button1;
  QTextEdit* CaloriOtchet;

  // BMI tab.
  QGroupBox* GroupBox3;
  QLabel* Label15;
  QLabel* Label16;
  QLabel* Label17;
  QLineEdit* ves;
  QLineEdit* rost;
  QLineEdit* vozrast;
  QPushButton* CalcIMTButton;
  QPlainTextEdit* IMTOtchetMemo;

  // Menu.
  QMenuBar* MainMenu1;
  QMenu* N1;
  QAction* N2;
  QMenu* N3;
  QAction* N4;
  QAction* N5;

  // The other windows, the catalogue and the calculator built on it.
  THelpForm* helpForm_ = nullptr;
  Tabout* about_ = nullptr;
  char separator_;
  Catalogue catalogue_;
  std::unique_ptr<MealCalculator> mealCalculator_;
};

}  // namespace vitogram
