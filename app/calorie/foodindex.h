#pragma once

// Finding products by a part of their name: the matching behind the search
// popup (foodsearch.h), kept apart from the widgets so that it can be tested
// and measured on its own.

#include <array>
#include <string>
#include <vector>

#include <QString>
#include <QStringView>

#include "catalogue/product.h"

namespace vitogram {

// A product in the lists: its group (the list, in ProductFiles order) and
// its row in that list.
struct FoodMatch {
  int group;
  int row;

  friend bool operator==(const FoodMatch&, const FoodMatch&) = default;
};

// The names of the twelve lists, each folded once, so that a search only
// scans: a keystroke in the search field runs one Find over every product.
class FoodIndex {
 public:
  // `names`: per group, the rows of its list in order (UTF-8), as the
  // catalogue holds them.
  explicit FoodIndex(const std::array<std::vector<std::string>, kGroupCount>& names);

  // The products whose name contains `text` anywhere, ignoring letter case
  // and reading «ё» as «е», in list order then row order; a name that appears
  // in several rows gives each of them. A text of blanks only, or none,
  // finds nothing.
  std::vector<FoodMatch> Find(QStringView text) const;

  // The name of a product that Find returned, as its list shows it.
  const QString& Name(FoodMatch match) const;

  // `text` as Find compares it: case-folded, «ё» as «е».
  static QString Fold(QStringView text);

 private:
  struct Entry {
    QString folded;
    FoodMatch at;
  };
  std::vector<Entry> entries_;  // in list order, then row order
  std::array<std::vector<QString>, kGroupCount> names_;
};

}  // namespace vitogram
