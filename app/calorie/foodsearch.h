#pragma once

// The food search: a popup over the product lists with a field and the
// products whose names match what is typed, best first, each with its list's
// caption, or «Ничего не найдено». Every keystroke searches again
// (FoodIndex, in the core). Enter, a click or the arrow keys and Enter choose
// a product; Escape, or a click elsewhere, closes the popup and changes
// nothing.

#include <array>
#include <string>
#include <vector>

#include <QFrame>

#include "meal/food_search.h"

class QLabel;
class QLineEdit;
class QModelIndex;
class QTreeView;

namespace vitogram {

class FoodMatchRows;

class FoodSearch : public QFrame {
  Q_OBJECT

 public:
  // `names`: per group, the rows of its list in order, as the catalogue
  // holds them; folded once, here.
  FoodSearch(const std::array<std::vector<std::string>, kGroupCount>& names, QWidget* parent);
  ~FoodSearch() override;

  // Shows the popup at `place` (screen coordinates) with an empty field that
  // has the keyboard focus.
  void Open(const QRect& place);

 signals:
  // The user chose the product in row `row` of the list of group `group`;
  // the popup closes right after.
  void Chosen(int group, int row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Search(const QString& text);
  void Choose(const QModelIndex& match);

  FoodIndex index_;
  QLineEdit* field_;
  QTreeView* matchView_;
  FoodMatchRows* matches_;
  QLabel* nothingFound_;
};

}  // namespace vitogram
