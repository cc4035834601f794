#pragma once

// The product record and the tables that tie it to the composition files:
// which column fills which field, and which file holds which product group.
// How a field or a group is shown is the business of the layers that show
// them; their tables are keyed by the same fields and groups.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vitogram {

// A product: its name and 28 nutrient values per 100 g, each in the unit of
// its report line. The three spare fields have no report line; they are read
// and summed like the others, and in the bundled catalogue they hold the grams
// of saturated fat, sugars and ash (see data/README.md). The same record holds
// a meal's totals and the daily norms.
struct ProductBaseRec {
  std::string Name;  // UTF-8
  float Water = 0;
  float Protein = 0;
  float Fat = 0;
  float Spare1 = 0;  // saturated fatty acids, g, in the bundled catalogue
  float Pufa = 0;
  float Cholesterol = 0;
  float Spare2 = 0;  // total sugars, g, in the bundled catalogue
  float Starch = 0;
  float DigestibleCarbs = 0;
  float Fibre = 0;
  float OrganicAcids = 0;
  float Spare3 = 0;  // ash, g, in the bundled catalogue
  float Sodium = 0;
  float Calcium = 0;
  float Potassium = 0;
  float Manganese = 0;
  float Macroelements = 0;
  float Iron = 0;
  float Retinol = 0;
  float BetaCarotene = 0;
  float RetinolEquivalent = 0;
  float TocopherolEquivalent = 0;
  float Thiamine = 0;
  float Riboflavin = 0;
  float Niacin = 0;
  float NiacinEquivalent = 0;
  float AscorbicAcid = 0;
  float Energy = 0;

  friend bool operator==(const ProductBaseRec&, const ProductBaseRec&) = default;
};

// One nutrient: the composition-file column it is read from and the record
// field it is stored in.
struct NutrientColumn {
  std::size_t column;
  float ProductBaseRec::*field;
};

inline constexpr std::size_t kColumnCount = 30;
inline constexpr std::size_t kFirstValueColumn = 2;
inline constexpr std::size_t kNutrientCount = 28;

// In record order, which is also column order.
inline constexpr std::array<NutrientColumn, kNutrientCount> kNutrientColumns = {{
    {2, &ProductBaseRec::Water},
    {3, &ProductBaseRec::Protein},
    {4, &ProductBaseRec::Fat},
    {5, &ProductBaseRec::Spare1},
    {6, &ProductBaseRec::Pufa},
    {7, &ProductBaseRec::Cholesterol},
    {8, &ProductBaseRec::Spare2},
    {9, &ProductBaseRec::Starch},
    {10, &ProductBaseRec::DigestibleCarbs},
    {11, &ProductBaseRec::Fibre},
    {12, &ProductBaseRec::OrganicAcids},
    {13, &ProductBaseRec::Spare3},
    {14, &ProductBaseRec::Sodium},
    {15, &ProductBaseRec::Calcium},
    {16, &ProductBaseRec::Potassium},
    {17, &ProductBaseRec::Manganese},
    {18, &ProductBaseRec::Macroelements},
    {19, &ProductBaseRec::Iron},
    {20, &ProductBaseRec::Retinol},
    {21, &ProductBaseRec::BetaCarotene},
    {22, &ProductBaseRec::RetinolEquivalent},
    {23, &ProductBaseRec::TocopherolEquivalent},
    {24, &ProductBaseRec::Thiamine},
    {25, &ProductBaseRec::Riboflavin},
    {26, &ProductBaseRec::Niacin},
    {27, &ProductBaseRec::NiacinEquivalent},
    {28, &ProductBaseRec::AscorbicAcid},
    {29, &ProductBaseRec::Energy},
}};

// The fields that no report shows: read and summed like the others.
constexpr bool IsSpare(float ProductBaseRec::*field) {
  return field == &ProductBaseRec::Spare1 || field == &ProductBaseRec::Spare2 ||
         field == &ProductBaseRec::Spare3;
}

// The twelve product groups, in group order: the order of loading. Every
// table about the groups, here or in the layers that show them, is written
// in this order and says which group each row is for, so that a row out of
// place stops the build.
enum class Group : std::size_t {
  Milk,
  Egg,
  Meat,
  Fish,
  Grain,
  Nut,
  Mashrums,
  Berry,
  Oil,
  Bread,
  Drink,
  Ketchup,
};

inline constexpr std::size_t kGroupCount = 12;

// Whether row i of `table` is for group i, for every row: the rows of a
// table about the groups carry their group as `group`.
template <class Table>
constexpr bool InGroupOrder(const Table& table) {
  if (table.size() != kGroupCount) return false;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].group != static_cast<Group>(i)) return false;
  }
  return true;
}

// A product group's composition file: a bare name, opened in the directory
// the catalogue is loaded from.
struct ProductFile {
  Group group;
  std::string_view file;
};

inline constexpr std::array<ProductFile, kGroupCount> ProductFiles = {{
    {Group::Milk, "cmilk.txt"},
    {Group::Egg, "cegg.txt"},
    {Group::Meat, "cmeat.txt"},
    {Group::Fish, "cfish.txt"},
    {Group::Grain, "cgrain.txt"},
    {Group::Nut, "cnut.txt"},
    {Group::Mashrums, "cmashrums.txt"},
    {Group::Berry, "cberry.txt"},
    {Group::Oil, "coil.txt"},
    {Group::Bread, "cbread.txt"},
    {Group::Drink, "cdrink.txt"},
    {Group::Ketchup, "cketchup.txt"},
}};
static_assert(InGroupOrder(ProductFiles));

}  // namespace vitogram
