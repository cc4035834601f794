#pragma once

// «Мои продукты…»: the user's own foods and dishes in a window of its own,
// each with its group and kind, and the commands on them: «Новый продукт…»
// (OwnFoodDialog), «Новое блюдо…» (DishDialog), «Изменить…», «Удалить»,
// «Импорт…» and «Экспорт…». The keeper (ownfoodkeeper.h) keeps every change
// and shows it in the lists; opening the window writes nothing.

#include <QString>

#include "app/kit/toolwindow.h"
#include "meal/own_foods.h"

class QAction;
class QLabel;
class QTreeWidget;

namespace vitogram {

class OwnFoodKeeper;

class OwnFoodsWindow : public ToolWindow {
  Q_OBJECT

 public:
  // With a parent the window still is a window of its own. The keeper
  // outlives it.
  OwnFoodsWindow(OwnFoodKeeper& keeper, char separator, QWidget* parent);

  // Shows the foods as the keeper has them now, the current one kept.
  void ShowFoods();

 protected:
  void FirstShown() override;

 private:
  void CreateActions();
  void CreateUi();

  void NewFood();
  void NewDish();
  void EditCurrent();
  void DeleteCurrent();
  void Import();
  void Export();
  // Opens the dialog of `food`'s kind, to edit it, or new of `kind`.
  void OpenDialog(const OwnFood* food, OwnFoodKind kind);
  // The food of the current row, or none.
  const OwnFood* Current() const;
  void SelectByName(const QString& name);

  OwnFoodKeeper& keeper_;
  const char separator_;

  QTreeWidget* list_ = nullptr;
  QLabel* empty_ = nullptr;
  QAction* newFood_ = nullptr;
  QAction* newDish_ = nullptr;
  QAction* edit_ = nullptr;
  QAction* delete_ = nullptr;
  QAction* import_ = nullptr;
  QAction* export_ = nullptr;
};

}  // namespace vitogram
