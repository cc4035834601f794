#pragma once

// The fixed items of the two combo boxes of the calorie tab. What an item's
// index means for the daily norms is the meal core's business; the texts
// are what the user sees and picks.

#include <array>
#include <string_view>

namespace vitogram {

// `pol`: index 0 is male, 1 female.
inline constexpr std::array<std::string_view, 2> kSexItems = {"Мужской", "Женский"};

// `active`: the five activity groups, then one-hour activities. Some items
// end in a tab after the text shown; they are kept so, since an item is
// compared by its index, never by its text.
inline constexpr std::array<std::string_view, 35> kActivityItems = {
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

// What `active` shows before anything is picked.
inline constexpr std::string_view kActivityPrompt = "Подробнее в справке";

}  // namespace vitogram
