#pragma once

// One press of the calorie calculator: the personal-data check, gathering the rows that carry an
// amount, summing them into the meal totals, the daily norms and the nutrition report.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/loader.h"
#include "catalogue/product.h"
#include "meal/norms.h"
#include "meal/report.h"
#include "number/decimal.h"

namespace vitogram {

// What the calculator needs of a product list. Rows never change
// after loading; only the amounts do.
class ProductList {
 public:
  virtual ~ProductList() = default;
  virtual int RowCount() const = 0;               // 1 for a list with no product (its empty row)
  virtual std::string Key(int row) const = 0;     // name in row (UTF-8); "" for the empty row
  virtual std::string Amount(int row) const = 0;  // amount text in row, as typed (UTF-8)
};

// The personal data as the user gave it at the press: the texts as typed, and
// the index of the picked sex and activity item, -1 when none is picked.
struct PersonalData {
  std::string age;         // years
  std::string weight;      // kg
  std::string sex;         // the sex as shown, picked or typed
  int sexIndex = -1;       // kMaleIndex, kFemaleIndex or -1
  int activityIndex = -1;  // see norms.h
  friend bool operator==(const PersonalData&, const PersonalData&) = default;
};

// The press's personal-data check: the age, weight and sex texts are all
// filled (a text of blanks is filled; whether they are numbers is found when
// the norms read them).
inline bool PersonalDataComplete(const PersonalData& data) {
  return !data.age.empty() && !data.weight.empty() && !data.sex.empty();
}

// What a press reported: the meal's totals and the person's daily norms.
struct MealFigures {
  ProductBaseRec totals;
  ProductBaseRec norms;  // by the program's tables (ComputeDailyNorms), whatever the choice
  LineNorms lineNorms;   // the norms reported, by the choice (ComputeLineNorms)
};

// One selected entry: a catalogue slot and the amount in grams typed for it.
struct SelectedEntry {
  std::int32_t slot;
  float amount;
  friend bool operator==(const SelectedEntry&, const SelectedEntry&) = default;
};

// One entry of the gathering with where it came from: what a press sums and
// what the diary records of a meal.
struct GatheredEntry {
  int group = 0;           // the list, 0 to kGroupCount - 1
  int row = 0;             // the row whose name matched the slot
  std::int32_t slot = 0;   // the catalogue slot
  std::string amountText;  // the amount as typed (in the row the list gives it from)
  Decimal4 amount = 0;     // that text as ParseDecimal read it
  friend bool operator==(const GatheredEntry&, const GatheredEntry&) = default;
};

// Where an amount is typed: row `row` of the list of group `group`.
struct ListPlace {
  int group = 0;
  int row = 0;
  friend bool operator==(const ListPlace&, const ListPlace&) = default;
};

// The meal totals of a selection: the catalogue names of the entries joined by
// ", ", and per nutrient field, the spare ones included, the sum of
// amount / 100 x value. Each step is (a / 100) x value + total in the extended
// precision of number/extended.h, stored as a 32-bit float before the next
// field or entry, so the result depends on the order of the entries.
ProductBaseRec SumMeal(const std::vector<ProductBaseRec>& productBase,
                       std::span<const SelectedEntry> selection);

class MealCalculator {
 public:
  // Builds the name indexes once, after loading. Keeps references: the
  // catalogue and the lists outlive the calculator. The index of each list is
  // built from its keys at construction. No pointer may be null.
  MealCalculator(const Catalogue& catalogue, std::array<const ProductList*, kGroupCount> lists);

  // One press: check, gather+sum, norms by `choice`, report (Clear() then
  // kReportLineCount Append()s), giving the figures reported. Gives nothing
  // (sink untouched) when the age, weight or sex text is empty; a text of
  // blanks is filled. Throws ConversionError / FloatingPointError; the sink
  // is untouched by failures before the report stage, and keeps the lines
  // appended before a failure inside it.
  std::optional<MealFigures> Press(const PersonalData& data, char separator, ReportSink& report,
                                   const NormsChoice& choice = {}) const;

  // The gathering: every row of every list, in list order and row order,
  // whose amount (the amount of the first row of its list with the same name
  // regardless of letter case) is not empty, and for each of them every
  // catalogue slot whose trimmed name equals the row's trimmed name, in slot
  // order; beyond the loaded products (catalogue.Count) only empty slots
  // count, never one that a failed line left half-filled. Throws the
  // ConversionError of the first such amount that is not a
  // number; an amount in a row that matches no slot is never read.
  std::vector<SelectedEntry> Select(char separator) const;

  // The gathering that Select gives, each entry with its list, its row and
  // its amount as typed and as read; same order, same failures.
  std::vector<GatheredEntry> Gather(char separator) const;

  // Where an amount for the product named `name` goes so that a press
  // counts it: the first row, in the list of `group` first and then in the
  // others in group order, whose trimmed name equals the trimmed `name`,
  // given as the row its list takes that name's amount from (the first row
  // with the same name regardless of letter case). Nothing when no row has
  // that name or `name` is blank; a `group` outside the lists searches them
  // all in order.
  std::optional<ListPlace> AmountPlaceOf(int group, std::string_view name) const;

  // SumMeal of Select.
  ProductBaseRec Totals(char separator) const;

 private:
  // A row as the index sees it: the row that holds its amount and its
  // matching slots, a range of slots_.
  struct Row {
    std::int32_t amountRow;
    std::uint32_t firstSlot;
    std::uint32_t slotCount;
  };

  const Catalogue& catalogue_;
  std::array<const ProductList*, kGroupCount> lists_;
  std::vector<std::int32_t> slots_;  // slot numbers grouped by trimmed name, ascending in a group
  std::array<std::vector<Row>, kGroupCount> rows_;
};

}  // namespace vitogram
