#pragma once

// The fixed items of the two combo boxes of the calorie tab. What an item's
// index means for the daily norms is the meal core's business; the texts
// are what the user sees and picks.

#include <array>
#include <string_view>

#include "meal/norms.h"

namespace vitogram {

// The sex selector (`pol`): index 0 is male, 1 female.
inline constexpr std::array<std::string_view, 2> kSexItems = {"Мужской", "Женский"};

// `active`: the five activity groups, then the one-hour activities, whose
// texts stand in the norms table beside their coefficients. Some end in a
// tab after the text shown; they are kept so, since an item is compared by
// its index, never by its text.
inline constexpr std::array<std::string_view, kGroupIndexCount> kGroupItems = {
    "1-я группа", "2-я группа", "3-я группа", "4-я группа", "5-я группа"};

inline constexpr auto kActivityItems = [] {
  std::array<std::string_view, kGroupIndexCount + kActivityCount> items{};
  for (int i = 0; i < kGroupIndexCount; ++i) items[kFirstGroupIndex + i] = kGroupItems[i];
  for (const ActivityCoefficient& activity : ActivityCoefficients)
    items[activity.index] = activity.item;
  return items;
}();

// What `active` shows before anything is picked.
inline constexpr std::string_view kActivityPrompt = "Подробнее в справке";

}  // namespace vitogram
