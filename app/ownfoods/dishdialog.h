#pragma once

// «Новое блюдо…» and «Изменить…» of a dish: its name and group, its
// ingredients from the catalogue and from the user's own foods, each with
// its grams, found as Ctrl+F finds a food (Enter on a food found adds it and
// puts the cursor in its grams), the weight of the cooked dish (empty: the
// ingredients' own), its portions, and its values per 100 g as they are
// entered (DishValues). An ingredient that no list holds any more is named,
// and the dish keeps the values it was saved with until it is removed.
// «Сохранить» checks the dish as the catalogue has it and keeps it; what is
// refused is said in the error box, and the dialog stays open.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "meal/food_search.h"
#include "meal/own_foods.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace vitogram {

class PortionsEditor;

class DishDialog : public QDialog {
  Q_OBJECT

 public:
  // A new dish, or `editing` to change. `save` keeps the dish, or throws
  // with the message for the user.
  DishDialog(const OwnFoodCatalogue& foods, const OwnFood* editing, char separator,
             std::function<void(const OwnFood&)> save, QWidget* parent);
  ~DishDialog() override;

  // The dish as the fields give it, its values worked out from its
  // ingredients as the lists hold them now; throws OwnFoodError for grams
  // that are no number, an ingredient no list holds, a value out of bounds.
  OwnFood Dish() const;

 public slots:
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* CreateIngredientsPart();
  QWidget* CreateValuesPart();

  void Find(const QString& text);
  // Adds the food found in `row` of the matches as an ingredient and puts
  // the cursor in its grams.
  void AddFound(int row);
  void AddIngredient(const Ingredient& ingredient, const QString& grams);
  void RemoveIngredient();
  // The ingredients as typed; throws OwnFoodError for grams that are no
  // number above 0.
  std::vector<Ingredient> Ingredients() const;
  // The parts of the dish as the lists hold them; throws OwnFoodError for
  // an ingredient that no list holds.
  std::vector<DishPart> Parts(const std::vector<Ingredient>& ingredients) const;
  Decimal4 CookedGrams(const std::vector<DishPart>& parts) const;
  // The values per 100 g as now entered, or why there are none.
  void ShowValues();
  void ShowMissing();

  const OwnFoodCatalogue& foods_;
  const char separator_;
  std::optional<OwnFood> editing_;
  std::function<void(const OwnFood&)> save_;
  FoodIndex index_;
  std::vector<FoodMatch> matches_;
  // The ingredient row just added: Enter in its grams goes back to the find.
  int addedRow_ = -1;
  bool placed_ = false;

  QLineEdit* name_ = nullptr;
  QComboBox* group_ = nullptr;
  QLineEdit* find_ = nullptr;
  QTreeWidget* found_ = nullptr;
  QLabel* nothingFound_ = nullptr;
  QTableWidget* ingredients_ = nullptr;
  QPushButton* remove_ = nullptr;
  QLabel* missing_ = nullptr;
  QLineEdit* cooked_ = nullptr;
  QTableWidget* values_ = nullptr;
  QLabel* valuesNote_ = nullptr;
  PortionsEditor* portions_ = nullptr;
};

}  // namespace vitogram
