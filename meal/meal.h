#pragma once

// The calorie calculator. A press flows through four stages, each a function
// of the stage before:
//   PersonalData --check--> (message, or on)
//   product lists + catalogue --MealCalculator::Select--> selected entries
//   selected entries --SumMeal--> meal totals
//   age, weight, sex, activity --ComputeDailyNorms--> the program's tables
//   the same + the user's NormsChoice --ComputeLineNorms--> a norm per line
//   meal totals + line norms --WriteNutritionReport--> ReportSink
// MealCalculator::Press runs them in that order and gives the totals and the
// norms it reported. Nothing is kept between presses except the name indexes
// built once after loading.

#include "meal/calculator.h"
#include "meal/cp1251_case.h"
#include "meal/mr2021.h"
#include "meal/norms.h"
#include "meal/report.h"
