#pragma once

// The calorie tab ("Калькулятор калорий"): the twelve product lists, the
// personal data, «Посчитать» and the nutrition report, and the food search
// over the lists.
//
// A press (CalculateMeal) reads the personal data and the lists' amounts;
// the meal core checks them, sums the meal, works out the norms and writes
// the report into the report box through a RichEditSink. Its failures are
// shown by RunHandler (errordisplay.h), and the program goes on.

#include <array>
#include <memory>
#include <string>
#include <utility>

#include <QList>
#include <QWidget>

#include "catalogue/loader.h"
#include "catalogue/portions.h"
#include "meal/meal.h"
#include "meal/own_foods.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace vitogram {

class Anchors;
class FoodSearch;
class PortionPicker;
class ProductListEditor;

class CalorieTab : public QWidget {
  Q_OBJECT

 public:
  // Builds the tab's controls, placed and kept in place by `anchors`, with
  // one row per product of `foods` in each list, the user's own after the
  // catalogue's. Reads and writes numbers with `separator`. «Порция…»
  // offers the measures of `portions`, read at its first use, and an own
  // food's own. The catalogue and the portions outlive the tab.
  CalorieTab(const OwnFoodCatalogue& foods, const PortionLoader& portions, char separator,
             Anchors& anchors);
  ~CalorieTab() override;

  // Opens the food search over the lists; a product chosen there gets its
  // amount cell ready for typing.
  void ShowFoodSearch();
  // Shows the own foods as they are placed now, each at the end of its
  // group's list; an own food still there keeps the amount typed for it.
  // The press and the search follow at once.
  void ShowOwnFoods();
  // Readies the amount cell of row `row` of group `group`'s list for typing.
  void MakeAmountCurrent(int group, int row);
  // Opens «Порция…» beside the amount cell of row `row` of group `group`'s
  // list; the grams chosen there go into the cell.
  void OpenPortionPicker(int group, int row);
  // Adds `action` to the report box's context menu, after its own entries.
  void AddReportAction(QAction* action);

  // The personal data as a press reads them.
  PersonalData Person() const;
  // The same as the user reads them: «возраст 25, вес 70, Мужской, 2-я группа».
  QString PersonText() const;
  // Puts those of `person` that are given into their fields: each text that
  // is not empty (the sex as shown, picked where it is an item), an
  // activity of 0 or more; the other fields keep what they hold.
  void FillPerson(const PersonalData& person);
  // The norms every later press reports.
  void SetNormsChoice(const NormsChoice& choice) { normsChoice_ = choice; }
  // The press's gathering over the lists (meal/calculator.h).
  const MealCalculator& Calculator() const { return *calculator_; }
  // Puts `amount` into the amount cell of row `row` of group `group`'s list.
  void SetAmount(int group, int row, const QString& amount);
  // The amount in that cell as typed (UTF-8).
  std::string Amount(int group, int row) const;
  // Ends the typing of an amount in any list, keeping what was typed.
  void FinishTyping();
  // A press of «Посчитать», with its messages, as if the button were pressed.
  void Calculate();

  // «Очистить списки» (Ctrl+Shift+Backspace), also in each list's context
  // menu: asks, counting the amounts, then empties them. Enabled while an
  // amount cell holds text.
  QAction* ClearListsAction() const { return clearListsAction_; }
  // Empties every amount cell of the twelve lists, without asking.
  void ClearAmounts();
  // The number of amount cells that hold text, in all the lists.
  int FilledAmounts() const;

 signals:
  // A press has written its report of these figures.
  void Reported(const vitogram::MealFigures& figures);

 private:
  void CreateProductLists(Anchors& anchors);
  void CreatePersonalData();
  void CreateReport(Anchors& anchors);
  void CreateTabOrder();
  void CreateClearListsAction();
  void CreateCalculator();
  // The lists' rows after the catalogue's, as the own foods are placed now.
  void ShowOwnFoodRows();

  // «Очистить списки»: the question, then ClearAmounts.
  void AskAndClearLists();

  // «Посчитать»; may throw, and is called through RunHandler.
  void CalculateMeal();

  const OwnFoodCatalogue& ownFoods_;
  const Catalogue& catalogue_;
  const PortionLoader& portions_;
  const char separator_;

  QGroupBox* productsBox_ = nullptr;
  std::array<ProductListEditor*, kGroupCount> productLists_{};
  QLineEdit* ageEdit_ = nullptr;
  QLineEdit* weightEdit_ = nullptr;
  QComboBox* sexCombo_ = nullptr;
  QComboBox* activityCombo_ = nullptr;
  QPushButton* calculateButton_ = nullptr;
  QTextEdit* report_ = nullptr;

  QAction* clearListsAction_ = nullptr;
  NormsChoice normsChoice_;
  QList<QAction*> reportActions_;
  // Made at the first search.
  FoodSearch* foodSearch_ = nullptr;
  // Made at the first «Порция…», and the cell it was opened for: group, row.
  PortionPicker* portionPicker_ = nullptr;
  std::pair<int, int> portionCell_{0, 0};
  std::unique_ptr<MealCalculator> calculator_;
};

}  // namespace vitogram
