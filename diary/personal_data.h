#pragma once

// The personal data the diary remembers: «Подставить мои данные» and, when
// «Помнить мои данные» is on, the start of the program fill the calorie
// tab's age, weight, sex and activity and the BMI tab's weight, height and
// age from the newest record that has each, a meal's person data or a
// measurement. Nothing of them is kept anywhere but in the diary: the
// setting itself is the one key kRememberPersonalDataKey.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "diary/date.h"
#include "settings/settings.h"

namespace vitogram {

// What one record says of the person, and when it was made.
struct PersonRecord {
  Date date{};
  std::chrono::sys_seconds recordedAt;
  // Ids grow in the order records are made: the later of two made in the
  // same second, of the same kind, is the one with the higher id.
  std::int64_t id = 0;
  bool measurement = false;  // else a meal
  std::optional<std::string> age;
  std::optional<std::string> weight;
  std::optional<std::string> height;  // only a measurement has one
  std::optional<std::string> sex;     // the sex as shown; only a meal has one
  int sexIndex = -1;                  // with `sex`
  std::optional<int> activityIndex;   // only a meal has one
};

// Whether record `a` is newer than `b`: by date, then by the time it was
// recorded; a measurement and a meal of the same moment, the measurement,
// which is made to say what the person weighs; two of a kind, the later made.
bool Newer(const PersonRecord& a, const PersonRecord& b);

// The fields to fill, each from the newest record that has it; nothing for
// a field that no record has. Texts as the fields take them: a meal's as
// typed, a measurement's figures written with the caller's separator.
struct RememberedPerson {
  std::optional<std::string> age;
  std::optional<std::string> weight;
  std::optional<std::string> height;
  std::optional<std::string> sex;
  int sexIndex = -1;  // with `sex`
  std::optional<int> activityIndex;
  friend bool operator==(const RememberedPerson&, const RememberedPerson&) = default;
};

// Gathers RememberedPerson from records given newest first (by Newer).
class PersonFill {
 public:
  void Take(const PersonRecord& record);
  // Whether an older meal, or an older measurement, could still fill a
  // field: one of those it has is not filled yet.
  bool WantsMeals() const;
  bool WantsMeasurements() const;
  const RememberedPerson& Result() const { return person_; }

 private:
  RememberedPerson person_;
};

// The settings key of «Помнить мои данные»: "1" on; off when missing or
// anything else, as by default.
inline constexpr std::string_view kRememberPersonalDataKey = "personal.remember";
bool ReadRememberPersonalData(const SettingsValues& settings);
void StoreRememberPersonalData(bool remember, SettingsValues& settings);

}  // namespace vitogram
