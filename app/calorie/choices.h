#pragma once

// The fixed items of the two combo boxes of the calorie tab. What an item's
// index means for the daily norms is the meal core's business; the texts
// are what the user sees and picks.

#include <array>
#include <string_view>

#include "meal/norms.h"

namespace vitogram {

// The sex selector (`pol`), by index: kMaleIndex, then kFemaleIndex.
inline constexpr std::array<std::string_view, 2> kSexItems = {"Мужской", "Женский"};
static_assert(kMaleIndex == 0 && kFemaleIndex == 1);

// `active`, by index: the five activity groups, then the one-hour
// activities of the coefficients table. Some end in a tab after the text
// shown; they are kept so, since an item is compared by its index, never by
// its text.
inline constexpr std::array<std::string_view, kGroupIndexCount + kActivityCount> kActivityItems = {
    "1-я группа",
    "2-я группа",
    "3-я группа",
    "4-я группа",
    "5-я группа",
    "Сон",
    "Отдых лежа (без сна)",
    "Умственная работа сидя",
    "Чтение вслух",
    "Стояние во дворе",
    "Ходьба 50 м/мин",
    "Ходьба 6 км/ч",
    "Ходьба в помещении 100 м/мин",
    "Ходьба на лыжах (по ровному месту)",
    "Ходьба 8 км/ч",
    "Ходьба, чередующаяся с бегом, 140 м/мин",
    "Передвижение по полосе препятствий",
    "Переползание",
    "Бег 60 м на соревнованиях",
    "Бег скоростной на 100 м",
    "Бег 200 м/мин\t",
    "Бег 325 м/мин\t",
    "Бег 8 км/ч",
    "Боевая стойка со сгибанием в коленях",
    "Бой с тенью",
    "Борьба",
    "Гребля академическая",
    "Гребля на байдарках",
    "Езда на велосипеде 3,5 км/ч\t",
    "Езда на велосипеде 15 км/ч\t",
    "Катание на коньках\t",
    "Ходьба на лыжах со скоростью 8 км/ч\t",
    "Плавание со скоростью 10 м/мин\t",
    "Плавание со скоростью 70 м/мин\t",
    "Фехтование",
};
static_assert(kFirstGroupIndex == 0 && kFirstActivityIndex == kGroupIndexCount);

// What `active` shows before anything is picked.
inline constexpr std::string_view kActivityPrompt = "Подробнее в справке";

}  // namespace vitogram
