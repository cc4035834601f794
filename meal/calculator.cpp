#include "meal/calculator.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "catalogue/text.h"
#include "meal/cp1251_case.h"
#include "meal/norms.h"
#include "number/decimal.h"
#include "number/extended.h"

namespace vitogram {

ProductBaseRec SumMeal(const std::vector<ProductBaseRec>& productBase,
                       std::span<const SelectedEntry> selection) {
  ProductBaseRec totals;

  std::size_t length = 0;
  for (const SelectedEntry& entry : selection) {
    length += productBase[static_cast<std::size_t>(entry.slot)].Name.size() + 2;
  }
  totals.Name.reserve(length);
  for (std::size_t i = 0; i < selection.size(); ++i) {
    if (i != 0) totals.Name += ", ";
    totals.Name += productBase[static_cast<std::size_t>(selection[i].slot)].Name;
  }

  for (const SelectedEntry& entry : selection) {
    const ProductBaseRec& product = productBase[static_cast<std::size_t>(entry.slot)];
    // a / 100 comes first and is the same for every field; the product and
    // the sum are then each rounded to a 64-bit significand, and the sum to
    // a float when it is stored.
    const Extended share = Extended(entry.amount) / 100;
    for (const NutrientColumn& column : kNutrientColumns) {
      float& total = totals.*column.field;
      total = static_cast<float>(share * product.*column.field + total);
    }
  }
  return totals;
}

MealCalculator::MealCalculator(const Catalogue& catalogue,
                               std::array<const ProductList*, kGroupCount> lists)
    : catalogue_(catalogue), lists_(lists) {
  // Slot numbers sorted by trimmed name, slot order kept among equal names,
  // so that every name owns one range of slots_ in the order a scan of all
  // slots would find them. Empty slots form the range of the empty name.
  // Beyond the loaded products only empty slots take part: a line that
  // failed to load leaves its name and some values in the next slot, a
  // product that no list shows.
  const std::vector<ProductBaseRec>& base = catalogue.ProductBase;
  std::vector<std::string_view> trimmed(base.size());
  for (std::size_t s = 0; s < base.size(); ++s) trimmed[s] = TrimBlanks(base[s].Name);
  const ProductBaseRec empty;
  slots_.reserve(base.size());
  for (std::size_t s = 0; s < base.size(); ++s) {
    if (s < catalogue.Count || base[s] == empty) slots_.push_back(static_cast<std::int32_t>(s));
  }
  std::stable_sort(slots_.begin(), slots_.end(), [&trimmed](std::int32_t a, std::int32_t b) {
    return trimmed[static_cast<std::size_t>(a)] < trimmed[static_cast<std::size_t>(b)];
  });

  struct SlotRange {
    std::uint32_t first;
    std::uint32_t count;
  };
  std::unordered_map<std::string_view, SlotRange> slotsByName;
  slotsByName.reserve(slots_.size());
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    SlotRange& range = slotsByName
                           .try_emplace(trimmed[static_cast<std::size_t>(slots_[i])],
                                        SlotRange{static_cast<std::uint32_t>(i), 0})
                           .first->second;
    ++range.count;
  }

  for (std::size_t group = 0; group < kGroupCount; ++group) {
    const ProductList& list = *lists_[group];
    const int rowCount = std::max(list.RowCount(), 0);
    // A list gives a name's amount from the first row with that name,
    // letter case ignored; each row remembers which row that is.
    std::unordered_map<std::string, std::int32_t> firstRowByName;
    firstRowByName.reserve(static_cast<std::size_t>(rowCount));
    std::vector<Row>& rows = rows_[group];
    rows.reserve(static_cast<std::size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
      const std::string key = list.Key(r);
      const std::int32_t amountRow =
          firstRowByName.try_emplace(FoldCp1251Case(key), r).first->second;
      const auto match = slotsByName.find(TrimBlanks(key));
      const SlotRange range = match == slotsByName.end() ? SlotRange{0, 0} : match->second;
      rows.push_back({amountRow, range.first, range.count});
    }
  }
}

std::vector<GatheredEntry> MealCalculator::Gather(char separator) const {
  std::vector<GatheredEntry> gathered;
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    const ProductList& list = *lists_[group];
    const std::vector<Row>& rows = rows_[group];
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const Row& row = rows[r];
      // A row that matches no slot adds nothing, so its amount is not even
      // read: a non-number there is no error.
      if (row.slotCount == 0) continue;
      std::string amount = list.Amount(row.amountRow);
      if (amount.empty()) continue;
      // Read once for all the row's slots: reading the same text again per
      // slot gives the same value, or fails at the first slot all the same.
      const Decimal4 grams = ParseDecimal(amount, separator);
      for (std::uint32_t k = 0; k < row.slotCount; ++k) {
        gathered.push_back({static_cast<int>(group), static_cast<int>(r), slots_[row.firstSlot + k],
                            amount, grams});
      }
    }
  }
  return gathered;
}

std::vector<SelectedEntry> MealCalculator::Select(char separator) const {
  const std::vector<GatheredEntry> gathered = Gather(separator);
  std::vector<SelectedEntry> selection;
  selection.reserve(gathered.size());
  for (const GatheredEntry& entry : gathered) {
    selection.push_back({entry.slot, Decimal4ToFloat(entry.amount)});
  }
  return selection;
}

std::optional<ListPlace> MealCalculator::AmountPlaceOf(int group, std::string_view name) const {
  const std::string_view wanted = TrimBlanks(name);
  if (wanted.empty()) return std::nullopt;
  const auto find = [this, wanted](std::size_t g) -> std::optional<ListPlace> {
    const ProductList& list = *lists_[g];
    const std::vector<Row>& rows = rows_[g];
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (TrimBlanks(list.Key(static_cast<int>(r))) == wanted) {
        return ListPlace{static_cast<int>(g), rows[r].amountRow};
      }
    }
    return std::nullopt;
  };
  const bool inLists = group >= 0 && static_cast<std::size_t>(group) < kGroupCount;
  if (inLists) {
    if (std::optional<ListPlace> place = find(static_cast<std::size_t>(group))) return place;
  }
  for (std::size_t g = 0; g < kGroupCount; ++g) {
    if (inLists && g == static_cast<std::size_t>(group)) continue;
    if (std::optional<ListPlace> place = find(g)) return place;
  }
  return std::nullopt;
}

ProductBaseRec MealCalculator::Totals(char separator) const {
  return SumMeal(catalogue_.ProductBase, Select(separator));
}

std::optional<MealFigures> MealCalculator::Press(const PersonalData& data, char separator,
                                                 ReportSink& report,
                                                 const NormsChoice& choice) const {
  if (!PersonalDataComplete(data)) return std::nullopt;
  MealFigures figures{
      Totals(separator),
      ComputeDailyNorms(data.age, data.weight, data.sexIndex, data.activityIndex, separator),
      {}};
  figures.lineNorms =
      LineNormsOf(figures.norms, data.age, data.sexIndex, data.activityIndex, choice, separator);
  WriteNutritionReport(figures.totals, figures.lineNorms, separator, report);
  return figures;
}

}  // namespace vitogram
