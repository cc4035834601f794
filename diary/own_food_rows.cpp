/*
 * Builds the SQL for the own-food tables and carries foods between rows and OwnFood objects.
 * ReadOwnFoods runs three statements in turn: the food rows fill a vector and an index by id, then
 * ingredient and portion rows look up their food in that index, and at the end each food is
 * checked whole. BindOwnFood goes the other way. The order of the columns in the queries must
 * match the column enums, and the parameter numbers of InsertOwnFoodStatement those that
 * BindOwnFood uses.
 */
#include "diary/own_food_rows.h"

#include <cfloat>
#include <cmath>
#include <map>

#include "diary/queries.h"
#include "diary/record.h"
#include "diary/schema.h"

namespace vitogram {
namespace {

constexpr std::string_view kFoodKind = "food";
constexpr std::string_view kDishKind = "dish";

// The condition goes into the SQL as text, without the word WHERE; an empty one leaves the clause
// out and so picks every row.
std::string Where(std::string_view where) {
  return where.empty() ? std::string() : " WHERE " + std::string(where);
}

// "у своего продукта 3 «Сырники»" as a damaged file's message names it.
std::string Whose(OwnFoodId id, std::string_view name) {
  return "у своего продукта " + std::to_string(id) + " «" + ShownText(name, kQuotedCharacters) +
         "»";
}

// A group of a row, or the file is damaged.
int GroupOf(std::int64_t group, const std::filesystem::path& path, const std::string& whose) {
  // Compared as 64 bits before the cast, since narrowing first could turn a wrong number into a
  // good one: 4294967296 would become group 0. The CSV export later indexes an array with the
  // group and does not check it again.
  if (group < 0 || group >= static_cast<std::int64_t>(kGroupCount)) {
    Damaged(path, whose + " группа " + std::to_string(group) + ", а бывает от 0 до " +
                      std::to_string(kGroupCount - 1));
  }
  return static_cast<int>(group);
}

template <typename Column>
std::int64_t Int64(const sqlite::Statement& row, Column column) {
  return row.Int64(static_cast<int>(column));
}
template <typename Column>
std::string_view Text(const sqlite::Statement& row, Column column) {
  return row.Text(static_cast<int>(column));
}

}  // namespace

// The five named columns are 0 to 4 and the nutrients follow from kFirstValue, which is 5.
// ReadOwnFoods takes nutrient i from column 5 + i by kNutrientColumns, so that table and
// kNutrientSqlNames must keep one order.
std::string OwnFoodsQuery(std::string_view where) {
  std::string sql = "SELECT id, kind, name, group_index, cooked_x10000";
  for (const std::string_view name : kNutrientSqlNames) sql.append(", ").append(name);
  return sql + " FROM own_food" + Where(where) + " ORDER BY id";
}

// The reader appends rows as they come and does not read the position, so this ORDER BY alone
// gives the ingredients their order.
std::string IngredientsQuery(std::string_view where) {
  return "SELECT own_food_id, position, name, group_index, grams_x10000 FROM own_food_ingredient" +
         Where(where) + " ORDER BY own_food_id, position";
}

std::string PortionsQuery(std::string_view where) {
  return "SELECT own_food_id, position, measure, grams_x10000 FROM own_food_portion" +
         Where(where) + " ORDER BY own_food_id, position";
}

std::string InsertOwnFoodStatement() {
  std::string names = "id, kind, name, group_index, cooked_x10000";
  std::string parameters = "?1, ?2, ?3, ?4, ?5";
  for (std::size_t i = 0; i < kNutrientSqlNames.size(); ++i) {
    names.append(", ").append(kNutrientSqlNames[i]);
    // Parameters 1 to 5 are taken, so nutrient 0 is ?6 and nutrient 3 is ?9, the same 6 + i that
    // BindOwnFood binds.
    parameters.append(", ?").append(std::to_string(i + 6));
  }
  return "INSERT INTO own_food (" + names + ") VALUES (" + parameters + ")";
}

std::vector<OwnFood> ReadOwnFoods(sqlite::Statement& foods, sqlite::Statement& ingredients,
                                  sqlite::Statement& portions, const std::filesystem::path& path) {
  sqlite::ResetOnExit resetFoods(foods), resetIngredients(ingredients), resetPortions(portions);
  std::vector<OwnFood> read;
  // Holds indexes, not pointers: the vector may move its foods as it grows.
  std::map<OwnFoodId, std::size_t> byId;
  while (foods.Step()) {
    OwnFood& food = read.emplace_back();
    food.id = Int64(foods, OwnFoodColumn::kId);
    byId[food.id] = read.size() - 1;
    // Read ahead of the checks below, whose messages name the product.
    food.product.Name = Text(foods, OwnFoodColumn::kName);
    const std::string_view kind = Text(foods, OwnFoodColumn::kKind);
    if (kind != kFoodKind && kind != kDishKind) {
      Damaged(path, Whose(food.id, food.product.Name) + " вид «" +
                        ShownText(kind, kQuotedCharacters) + "»");
    }
    food.kind = kind == kDishKind ? OwnFoodKind::kDish : OwnFoodKind::kFood;
    food.group =
        GroupOf(Int64(foods, OwnFoodColumn::kGroup), path, Whose(food.id, food.product.Name));
    food.cookedGrams = Int64(foods, OwnFoodColumn::kCooked);
    for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
      // Converting a double beyond a float's range is undefined in C++, so the test is made on the
      // double: 1e39 exceeds FLT_MAX, about 3.4e38, and becomes NaN. A NaN fails the comparison
      // too and stays NaN.
      const double value =
          foods.Double(static_cast<int>(OwnFoodColumn::kFirstValue) + static_cast<int>(i));
      // A value beyond a float was never one; OwnFoodFault says the rest.
      food.product.*kNutrientColumns[i].field =
          std::fabs(value) <= FLT_MAX ? static_cast<float>(value) : NAN;
    }
  }
  // The reference it returns stays good because `read` no longer grows once the food rows are
  // done. It relies on Damaged not returning when the id is not found.
  const auto owner = [&](std::int64_t id) -> OwnFood& {
    const auto found = byId.find(id);
    // The foreign key holds every row to a food; a row read here without one
    // is of a food that another program added meanwhile.
    if (found == byId.end()) Damaged(path, "ингредиент или порция без своего продукта");
    return read[found->second];
  };
  while (ingredients.Step()) {
    OwnFood& food = owner(Int64(ingredients, IngredientColumn::kFood));
    Ingredient& ingredient = food.ingredients.emplace_back();
    ingredient.name = Text(ingredients, IngredientColumn::kName);
    ingredient.group = GroupOf(Int64(ingredients, IngredientColumn::kGroup), path,
                               Whose(food.id, food.product.Name) + ": у ингредиента");
    ingredient.grams = Int64(ingredients, IngredientColumn::kGrams);
  }
  while (portions.Step()) {
    OwnFood& food = owner(Int64(portions, PortionColumn::kFood));
    food.portions.push_back({std::string(Text(portions, PortionColumn::kMeasure)),
                             Int64(portions, PortionColumn::kGrams)});
  }
  // Waits until here because a food is complete only with its ingredients and portions. The first
  // fault ends the whole read, so no partial list is returned.
  for (const OwnFood& food : read) {
    if (std::optional<std::string> fault = OwnFoodFault(food)) {
      Damaged(path, Whose(food.id, food.product.Name) + " " + *fault);
    }
  }
  return read;
}

// Takes no snapshot of its own: the caller holds one, so that the three queries see the file at
// one moment.
std::vector<OwnFood> ReadEveryOwnFood(const sqlite::Connection& connection,
                                      const std::filesystem::path& path) {
  sqlite::Statement foods = connection.Prepare(SqlTextOf(Sql::kOwnFoods));
  sqlite::Statement ingredients = connection.Prepare(SqlTextOf(Sql::kIngredients));
  sqlite::Statement portions = connection.Prepare(SqlTextOf(Sql::kPortions));
  return ReadOwnFoods(foods, ingredients, portions, path);
}

void BindOwnFood(sqlite::Statement& insert, const OwnFood& food, std::optional<OwnFoodId> id) {
  // An unbound parameter is NULL in SQLite, which is how a new food asks for an id. SQLite keeps
  // bindings across a reset, so the statement has to arrive with parameters 1 and 5 clear.
  if (id) insert.Bind(1, *id);
  insert.Bind(2, food.kind == OwnFoodKind::kDish ? kDishKind : kFoodKind)
      .Bind(3, food.product.Name)
      .Bind(4, food.group);
  if (food.kind == OwnFoodKind::kDish) insert.Bind(5, food.cookedGrams);
  for (std::size_t i = 0; i < kNutrientColumns.size(); ++i) {
    // Float to double is exact, so the value read back narrows to the same float, and
    // CheckOwnFoodUnchanged can compare foods for equality.
    insert.Bind(6 + static_cast<int>(i),
                static_cast<double>(food.product.*kNutrientColumns[i].field));
  }
}

}  // namespace vitogram
