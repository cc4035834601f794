#pragma once

// The user's own foods as CSV, written and read back, for a spreadsheet with
// Russian settings as the diary's export is (diary/csv.h):
//   header:      Вид;Название;Группа;"Выход, г";"Общая калорийность, ккал";...
//                (the report's 25 lines in report order, as ValueLabel names them);
//   per food:    «продукт» or «блюдо», the name, the group (its list's caption
//                without the colon), a dish's cooked weight, then the values
//                per 100 g in report order;
//   after it:    a dish's ingredients, «ингредиент», the name, its list and
//                its grams in the «Выход, г» column; then the food's portions,
//                «порция», the measure and its grams there too.
// Values are written with as many digits as give back the same 32-bit float
// (ShortestValueText), so that reading a file recomputes nothing and a file
// written and read back gives the same foods, bit for bit. A name or measure
// that a spreadsheet would run as a formula, or that begins with an
// apostrophe, gets an apostrophe in front, which reading takes off again.

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "meal/own_foods.h"

namespace vitogram {

// The groups as a file names them, in group order: each list's caption
// without its colon, as the windows show it.
using GroupNames = std::array<std::string, kGroupCount>;

// The whole text of a file of `foods`.
std::string OwnFoodsCsv(std::span<const OwnFood> foods, const GroupNames& groups);

// Writes OwnFoodsCsv to `target` (csv::WriteCsvFile); throws DiaryError.
void ExportOwnFoods(std::span<const OwnFood> foods, const GroupNames& groups,
                    const std::filesystem::path& target);

// The foods of a file's text, in file order, each without an id and
// checked as one about to be saved with those before it (`against.Check`).
// Throws OwnFoodError naming the line where a record starts, and nothing is
// taken: "строка 5: Всего белка, грамм: «три» — не число", "строка 7:
// неизвестная группа «Сладости»", "строка 9: Название «Молоко» уже есть в
// каталоге, …"; or, for a first line that is not the header, "его первая
// строка не «Вид;Название;Группа;Выход, г;…»: …".
std::vector<OwnFood> ReadOwnFoodsCsv(std::string_view text, const GroupNames& groups,
                                     const OwnFoodCatalogue& against);

// ReadOwnFoodsCsv of the file `file`, read as one from outside: a regular
// file of at most kMaxOwnFoodsFileBytes. Throws DiaryError "Не удалось
// прочитать файл «…»: …", or the OwnFoodError of ReadOwnFoodsCsv after
// "Ничего не импортировано из файла «…»: ".
inline constexpr std::size_t kMaxOwnFoodsFileBytes = 16 << 20;
std::vector<OwnFood> ImportOwnFoods(const std::filesystem::path& file, const GroupNames& groups,
                                    const OwnFoodCatalogue& against);

}  // namespace vitogram
