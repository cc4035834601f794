// A second program on the diary, for the robustness tests: records and edits
// as the windows would, and reports each change on standard output once the
// diary has confirmed it, one line each, before it starts the next.
//   diary_writer loop PATH            record, edit grams, delete a food, ... until killed:
//                                     "meal M F1 F2 F3", "grams F N", "deleted F"
//   diary_writer record PATH N NAME   records N meals named NAME: "meal M" each
//   diary_writer record-once PATH     one meal: "ok M", or "error MESSAGE"
//   diary_writer dishes PATH ROUND    saves a dish, edits it, deletes one of an even id, ...
//                                     until killed: "dish D", "edited D", "deleted D"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "diary/diary.h"

namespace {

using namespace vitogram;

void Say(const std::string& line) {
  const std::string text = line + "\n";
  // One write per line, straight to the pipe: what the reader gets was
  // confirmed, whatever moment the process is killed at.
  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, rest.data(), rest.size());
    if (written <= 0) std::_Exit(3);
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The day every meal is recorded for, and today.
constexpr Date kToday{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{16}};

RecordedMeal MakeMeal(std::string name) {
  RecordedMeal meal;
  meal.date = kToday;
  meal.name = std::move(name);
  meal.recordedAt = std::chrono::sys_days{meal.date};
  meal.person = {"25", "70", "Мужской", 0, 1};
  for (int i = 0; i < 3; ++i) {
    RecordedFood& food = meal.foods.emplace_back();
    food.product.Name = "Продукт " + std::to_string(i);
    food.product.Energy = 100.5f + static_cast<float>(i);
    food.product.Protein = 3.2f;
    food.group = i;
    food.gramsText = "100";
    food.grams = 1000000;
  }
  return meal;
}

int Loop(const char* path) {
  Diary diary(path);
  for (Decimal4 n = 1;; n = n % 1000 + 1) {
    const MealId meal = diary.Record(MakeMeal("Обед"), kToday);
    const std::vector<RecordedFood> foods = diary.Meal(meal)->foods;
    Say("meal " + std::to_string(meal) + " " + std::to_string(foods[0].id) + " " +
        std::to_string(foods[1].id) + " " + std::to_string(foods[2].id));
    diary.SetGrams(foods[0], std::to_string(n), n * kDecimal4Scale);
    Say("grams " + std::to_string(foods[0].id) + " " + std::to_string(n));
    diary.DeleteFood(foods[2]);
    Say("deleted " + std::to_string(foods[2].id));
  }
}

// A dish as first saved (energy 100, two ingredients, a portion) or as
// edited (energy 200, three ingredients, no portion): whole either way.
vitogram::OwnFood MakeDish(std::string name, bool edited) {
  vitogram::OwnFood dish;
  dish.kind = vitogram::OwnFoodKind::kDish;
  dish.product.Name = std::move(name);
  dish.product.Energy = edited ? 200 : 100;
  dish.group = 6;
  dish.cookedGrams = 600 * kDecimal4Scale;
  dish.ingredients = {{"Свёкла", 6, 300 * kDecimal4Scale}, {"Капуста", 6, 720 * kDecimal4Scale}};
  if (edited) {
    dish.ingredients.push_back({"Говядина", 2, 100 * kDecimal4Scale});
  } else {
    dish.portions = {{"1 тарелка", 300 * kDecimal4Scale}};
  }
  return dish;
}

int Dishes(const char* path, const std::string& round) {
  Diary diary(path);
  for (int n = 1;; ++n) {
    const vitogram::OwnFood dish = MakeDish("Блюдо " + round + "-" + std::to_string(n), false);
    vitogram::OwnFood saved = dish;
    saved.id = diary.AddOwnFoods({&dish, 1}).front();
    Say("dish " + std::to_string(saved.id));
    vitogram::OwnFood edited = MakeDish(dish.product.Name, true);
    edited.id = saved.id;
    diary.ReplaceOwnFood(saved, edited);
    Say("edited " + std::to_string(saved.id));
    if (saved.id % 2 == 0) {
      diary.DeleteOwnFood(edited);
      Say("deleted " + std::to_string(saved.id));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "loop" && argc == 3) return Loop(argv[2]);
    if (mode == "dishes" && argc == 4) return Dishes(argv[2], argv[3]);
    if (mode == "record" && argc == 5) {
      Diary diary(argv[2]);
      const int count = std::atoi(argv[3]);
      for (int i = 0; i < count; ++i) {
        Say("meal " + std::to_string(diary.Record(MakeMeal(argv[4] + std::to_string(i)), kToday)));
      }
      return 0;
    }
    if (mode == "record-once" && argc == 3) {
      try {
        Diary diary(argv[2]);
        Say("ok " + std::to_string(diary.Record(MakeMeal("Обед"), kToday)));
      } catch (const DiaryError& e) {
        Say(std::string("error ") + e.what());
      }
      return 0;
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  std::cerr << "usage: diary_writer loop PATH | record PATH N NAME | record-once PATH | dishes "
               "PATH ROUND\n";
  return 2;
}
