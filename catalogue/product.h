#pragma once

// The product record and the tables that tie it to the composition files,
// the product lists and the nutrition report. Each table is written once
// here and every stage that needs it reads it from here.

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

// One nutrient: the composition-file column it is read from, the record
// field it is stored in, and how the report prints it. The spare fields are
// read and summed like the others but have no report line (empty label).
struct NutrientColumn {
  std::size_t column;
  float ProductBaseRec::*field;
  std::string_view label;
  std::string_view unit;
};

inline constexpr std::size_t kColumnCount = 30;
inline constexpr std::size_t kFirstValueColumn = 2;
inline constexpr std::size_t kNutrientCount = 28;

// In record order, which is also column order. Labels end in two blanks (the
// energy label in three), units begin with one; the "B" of B-каротин is Latin.
inline constexpr std::array<NutrientColumn, kNutrientCount> kNutrientColumns = {{
    {2, &ProductBaseRec::Water, "Всего воды:  ", " грамм"},
    {3, &ProductBaseRec::Protein, "Всего белка:  ", " грамм"},
    {4, &ProductBaseRec::Fat, "Всего жира:  ", " грамм"},
    {5, &ProductBaseRec::Spare1, "", ""},
    {6, &ProductBaseRec::Pufa, "Всего ПНЖК:  ", " грамм"},
    {7, &ProductBaseRec::Cholesterol, "Всего холестерина:  ", " мг"},
    {8, &ProductBaseRec::Spare2, "", ""},
    {9, &ProductBaseRec::Starch, "Всего крахмала:  ", " грамм"},
    {10, &ProductBaseRec::DigestibleCarbs, "Всего усвояемых углеводов:  ", " грамм"},
    {11, &ProductBaseRec::Fibre, "Всего пищевые волокон:  ", " грамм"},
    {12, &ProductBaseRec::OrganicAcids, "Всего органических кислот:  ", " грамм"},
    {13, &ProductBaseRec::Spare3, "", ""},
    {14, &ProductBaseRec::Sodium, "Всего натрия:  ", " мг"},
    {15, &ProductBaseRec::Calcium, "Всего кальция:  ", " мг"},
    {16, &ProductBaseRec::Potassium, "Всего калия:  ", " мг"},
    {17, &ProductBaseRec::Manganese, "Всего марганца:  ", " мг"},
    {18, &ProductBaseRec::Macroelements, "Всего макроэлементов:  ", " мг"},
    {19, &ProductBaseRec::Iron, "Всего железа:  ", " мг"},
    {20, &ProductBaseRec::Retinol, "Всего ретинола:  ", " мкг"},
    {21, &ProductBaseRec::BetaCarotene, "Всего B-каротина:  ", " мкг"},
    {22, &ProductBaseRec::RetinolEquivalent, "Всего ретинолового эквивалента:  ", " мкг"},
    {23, &ProductBaseRec::TocopherolEquivalent, "Всего токоферолэквивалента:  ", " мг"},
    {24, &ProductBaseRec::Thiamine, "Всего тиамина:  ", " мг"},
    {25, &ProductBaseRec::Riboflavin, "Всего рибофлавина:  ", " мг"},
    {26, &ProductBaseRec::Niacin, "Всего ниацина:  ", " мг"},
    {27, &ProductBaseRec::NiacinEquivalent, "Всего ниацинового эквивалента:  ", " мг"},
    {28, &ProductBaseRec::AscorbicAcid, "Всего аскорбиновой кислоты:  ", " мг"},
    {29, &ProductBaseRec::Energy, "Общая калорийность:   ", " ккал"},
}};

// A product group: its list on the calorie tab, the caption above the list
// and its composition file (a bare name, opened in the working directory).
struct ProductGroup {
  std::string_view list;
  std::string_view caption;
  std::string_view file;
};

inline constexpr std::size_t kGroupCount = 12;

// In group order: the order of the lists and the order of loading.
inline constexpr std::array<ProductGroup, kGroupCount> ProductFiles = {{
    {"MilkSelect", "Молочные продукты:", "cmilk.txt"},
    {"EggSelect", "Яйцепродукты:", "cegg.txt"},
    {"MeatSelect", "Мясо:", "cmeat.txt"},
    {"FishSelect", "Рыба:", "cfish.txt"},
    {"GrainSelect", "Зернопродукты:", "cgrain.txt"},
    {"NutSelect", "Бобовые, орехи:", "cnut.txt"},
    {"MashrumsSelect", "Овощи, грибы:", "cmashrums.txt"},
    {"BerrySelect", "Фрукты, ягоды:", "cberry.txt"},
    {"OilSelect", "Масла и жиры:", "coil.txt"},
    {"BreadSelect", "Кондитерские изделия:", "cbread.txt"},
    {"DrinkSelect", "Напитки:", "cdrink.txt"},
    {"KetchupSelect", "Пищевые добавки, соусы:", "cketchup.txt"},
}};

}  // namespace vitogram
