/*
 * Merges records into one person, field by field: Take fills just what is still empty, so records
 * must come newest first, and the Wants methods tell the caller when older ones can add nothing
 * more.
 */
#include "diary/personal_data.h"

#include <tuple>

namespace vitogram {

bool Newer(const PersonRecord& a, const PersonRecord& b) {
  // Compared left to right; true is greater than false, which puts a measurement above a meal.
  return std::tuple(std::chrono::sys_days{a.date}, a.recordedAt, a.measurement, a.id) >
         std::tuple(std::chrono::sys_days{b.date}, b.recordedAt, b.measurement, b.id);
}

void PersonFill::Take(const PersonRecord& record) {
  const auto fill = [](std::optional<std::string>& field, const std::optional<std::string>& from) {
    if (!field && from) field = from;
  };
  fill(person_.age, record.age);
  fill(person_.weight, record.weight);
  fill(person_.height, record.height);
  // The index is copied along with its text, so the two come from one record.
  if (!person_.sex && record.sex) {
    person_.sex = record.sex;
    person_.sexIndex = record.sexIndex;
  }
  if (!person_.activityIndex && record.activityIndex) person_.activityIndex = record.activityIndex;
}

bool PersonFill::WantsMeals() const {
  // Leaves out height, which a meal does not have.
  return !person_.age || !person_.weight || !person_.sex || !person_.activityIndex;
}

bool PersonFill::WantsMeasurements() const {
  return !person_.age || !person_.weight || !person_.height;
}

bool ReadRememberPersonalData(const SettingsValues& settings) {
  const auto found = settings.find(kRememberPersonalDataKey);
  return found != settings.end() && found->second == "1";
}

void StoreRememberPersonalData(bool remember, SettingsValues& settings) {
  settings.insert_or_assign(std::string(kRememberPersonalDataKey), remember ? "1" : "0");
}

}  // namespace vitogram
