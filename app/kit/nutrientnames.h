#pragma once

// The names the windows give the report's blocks, on the chart, in the
// period's table and in «Нормы…»: the nutrient alone, in the nominative
// («Белок», not the report's «Всего белка:  »), and the unit of its line
// without the blank before it.

#include <array>
#include <string_view>

#include "catalogue/product.h"
#include "meal/report.h"

namespace vitogram {

struct ChartNutrientName {
  float ProductBaseRec::*field;
  std::string_view name;  // UTF-8
};

// In report order, block by block (kReportBlocks).
inline constexpr std::array<ChartNutrientName, kReportBlockCount> kChartNutrientNames = {{
    {&ProductBaseRec::Energy, "Энергия"},
    {&ProductBaseRec::Water, "Вода"},
    {&ProductBaseRec::Protein, "Белок"},
    {&ProductBaseRec::Fat, "Жир"},
    {&ProductBaseRec::Pufa, "ПНЖК"},
    {&ProductBaseRec::Cholesterol, "Холестерин"},
    {&ProductBaseRec::Starch, "Крахмал"},
    {&ProductBaseRec::DigestibleCarbs, "Усвояемые углеводы"},
    {&ProductBaseRec::Fibre, "Пищевые волокна"},
    {&ProductBaseRec::OrganicAcids, "Органические кислоты"},
    {&ProductBaseRec::Sodium, "Натрий"},
    {&ProductBaseRec::Calcium, "Кальций"},
    {&ProductBaseRec::Potassium, "Калий"},
    {&ProductBaseRec::Manganese, "Марганец"},
    {&ProductBaseRec::Macroelements, "Макроэлементы"},
    {&ProductBaseRec::Iron, "Железо"},
    {&ProductBaseRec::Retinol, "Ретинол"},
    {&ProductBaseRec::BetaCarotene, "B-каротин"},  // the Latin B, as in the report
    {&ProductBaseRec::RetinolEquivalent, "Ретиноловый эквивалент"},
    {&ProductBaseRec::TocopherolEquivalent, "Токоферолэквивалент"},
    {&ProductBaseRec::Thiamine, "Тиамин"},
    {&ProductBaseRec::Riboflavin, "Рибофлавин"},
    {&ProductBaseRec::Niacin, "Ниацин"},
    {&ProductBaseRec::NiacinEquivalent, "Ниациновый эквивалент"},
    {&ProductBaseRec::AscorbicAcid, "Аскорбиновая кислота"},
}};

static_assert(
    [] {
      for (std::size_t block = 0; block < kReportBlockCount; ++block) {
        if (kChartNutrientNames[block].field != kReportBlocks[block].field) {
          return false;
        }
      }
      return true;
    }(),
    "the chart's names follow the report's blocks");

// The unit of a block's report line without its leading blank: «грамм».
constexpr std::string_view ChartUnit(std::size_t block) {
  std::string_view unit = kReportBlocks[block].unit;
  while (unit.starts_with(' ')) unit.remove_prefix(1);
  return unit;
}

}  // namespace vitogram
