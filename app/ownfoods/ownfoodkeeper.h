#pragma once

// What the own foods' windows have the program do with the user's foods and
// dishes. The shell keeps them in the diary and shows them in the product
// lists at once; the windows only ask and show.

#include <cstddef>
#include <filesystem>

#include "meal/own_foods.h"

namespace vitogram {

class OwnFoodKeeper {
 public:
  virtual ~OwnFoodKeeper() = default;

  // The catalogue with the foods placed in it, as the lists show it now:
  // the foods, their checks and the products a dish is made of.
  virtual const OwnFoodCatalogue& Foods() const = 0;

  // Each keeps the change in the diary and shows it in the lists, or throws
  // with the message for the user and changes nothing.
  virtual void Add(const OwnFood& food) = 0;
  virtual void Replace(const OwnFood& seen, const OwnFood& edited) = 0;
  virtual void Delete(const OwnFood& seen) = 0;
  // Adds the foods of the CSV file `file`, all of them or none; gives how
  // many.
  virtual std::size_t Import(const std::filesystem::path& file) = 0;
  // Writes every own food to the CSV file `file`, replacing it (the user
  // has been asked).
  virtual void Export(const std::filesystem::path& file) const = 0;
};

}  // namespace vitogram
