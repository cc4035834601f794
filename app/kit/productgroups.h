#pragma once

// How the calorie tab shows each product group: its list, the caption label
// above it and where both stand inside the products box (`GroupBox2`). Every
// list is 281 x 89 with its caption 16 above it; the caption of the sixth
// group stands 8 further right than its list.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include <QFontMetrics>
#include <QPoint>
#include <QSize>
#include <QString>

#include "app/kit/utf8.h"
#include "catalogue/product.h"

namespace vitogram {

struct ProductGroupView {
  Group group;
  const char* listName;     // the list's object name
  const char* captionName;  // the caption label's object name
  std::string_view caption;
  QPoint listAt;
  int captionShift;  // how much further right than its list the caption stands
};

inline constexpr QSize kProductListSize(281, 89);
inline constexpr int kCaptionAbove = 16;

// In group order: the order of the lists inside the products box, in which
// the calculator reads them.
inline constexpr std::array<ProductGroupView, kGroupCount> kProductGroupViews = {{
    {Group::Milk, "MilkSelect", "Label3", "Молочные продукты:", {16, 40}, 0},
    {Group::Egg, "EggSelect", "Label4", "Яйцепродукты:", {312, 40}, 0},
    {Group::Meat, "MeatSelect", "Label5", "Мясо:", {600, 40}, 0},
    {Group::Fish, "FishSelect", "Label6", "Рыба:", {16, 152}, 0},
    {Group::Grain, "GrainSelect", "Label8", "Зернопродукты:", {312, 152}, 0},
    {Group::Nut, "NutSelect", "Label9", "Бобовые, орехи:", {600, 152}, 8},
    {Group::Mashrums, "MashrumsSelect", "Label10", "Овощи, грибы:", {16, 264}, 0},
    {Group::Berry, "BerrySelect", "Label11", "Фрукты, ягоды:", {312, 264}, 0},
    {Group::Oil, "OilSelect", "Label7", "Масла и жиры:", {600, 264}, 0},
    {Group::Bread, "BreadSelect", "Label12", "Кондитерские изделия:", {16, 376}, 0},
    {Group::Drink, "DrinkSelect", "Label13", "Напитки:", {312, 376}, 0},
    {Group::Ketchup, "KetchupSelect", "Label14", "Пищевые добавки, соусы:", {600, 376}, 0},
}};
static_assert(InGroupOrder(kProductGroupViews));

// A group's name where it stands beside a product (in the search, in the
// chart): its list's caption without the colon that ends it.
inline QString GroupName(int group) {
  std::string_view caption = kProductGroupViews[static_cast<std::size_t>(group)].caption;
  if (caption.ends_with(':')) caption.remove_suffix(1);
  return FromUtf8(caption);
}

// How wide the widest GroupName is in `metrics`: a column of group names at
// least that wide shows each of them whole.
inline int WidestGroupName(const QFontMetrics& metrics) {
  int widest = 0;
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    widest = std::max(widest, metrics.horizontalAdvance(GroupName(static_cast<int>(group))));
  }
  return widest;
}

}  // namespace vitogram
