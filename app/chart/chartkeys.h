#pragma once

// The keys of a chart whose items the keyboard walks one by one (the
// nutrient bars, the weight's points): the arrows go to the item before or
// after, Home and End to the first and the last, Page Up and Page Down a
// page away; Enter, Space choose the current item.

#include <algorithm>
#include <optional>

#include <Qt>

namespace vitogram {

// The item `key` goes to from `current` among `count` (above 0), a page
// being `page` items; nothing for a key that goes nowhere.
inline std::optional<int> ItemAfterKey(int key, int current, int count, int page) {
  int next = current;
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
      next = current - 1;
      break;
    case Qt::Key_Down:
    case Qt::Key_Right:
      next = current + 1;
      break;
    case Qt::Key_Home:
      next = 0;
      break;
    case Qt::Key_End:
      next = count - 1;
      break;
    case Qt::Key_PageUp:
      next = current - page;
      break;
    case Qt::Key_PageDown:
      next = current + page;
      break;
    default:
      return std::nullopt;
  }
  return std::clamp(next, 0, count - 1);
}

inline bool ChoosesItem(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

}  // namespace vitogram
