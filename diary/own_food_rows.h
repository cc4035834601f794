#pragma once

// The rows of the user's own foods: the SQL of their statements with the
// columns named beside it, the reading of the rows into foods, each value
// checked where it is read, and the binding of a food to the inserts.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diary/sqlite.h"
#include "meal/own_foods.h"

namespace vitogram {

// The columns of kOwnFoods and kOwnFoodById, then the 28 values.
enum class OwnFoodColumn { kId, kKind, kName, kGroup, kCooked, kFirstValue };
// The columns of the ingredient and portion queries.
enum class IngredientColumn { kFood, kPosition, kName, kGroup, kGrams };
enum class PortionColumn { kFood, kPosition, kMeasure, kGrams };

// The SQL of the queries: every row, or those that `where` picks, in the
// order of their foods and positions.
std::string OwnFoodsQuery(std::string_view where);
std::string IngredientsQuery(std::string_view where);
std::string PortionsQuery(std::string_view where);
std::string InsertOwnFoodStatement();

// The foods of a kOwnFoods (or kOwnFoodById) run, with the ingredients and
// portions of the two runs beside it, all three bound and not yet stepped;
// each statement is reset at the end. A row that no diary holds (a value
// out of range, a name no list could show: OwnFoodFault) throws DiaryError
// "Дневник «path» повреждён: у своего продукта 3 …; он оставлен как есть".
std::vector<OwnFood> ReadOwnFoods(sqlite::Statement& foods, sqlite::Statement& ingredients,
                                  sqlite::Statement& portions, const std::filesystem::path& path);

// Every own food of an open diary file, read through statements of its own:
// for the checks of a file from outside.
std::vector<OwnFood> ReadEveryOwnFood(const sqlite::Connection& connection,
                                      const std::filesystem::path& path);

// Binds a food to kInsertOwnFood with its id, or with none for a new one.
void BindOwnFood(sqlite::Statement& insert, const OwnFood& food, std::optional<OwnFoodId> id);

}  // namespace vitogram
