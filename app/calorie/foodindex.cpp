/*
 * Names and queries pass through the same Fold, so a plain substring test is enough to compare
 * them. The constructor's group-then-row order carries through to the results.
 */
#include "app/calorie/foodindex.h"

namespace vitogram {

FoodIndex::FoodIndex(const std::array<std::vector<std::string>, kGroupCount>& names) {
  std::size_t count = 0;
  for (const auto& group : names) count += group.size();
  entries_.reserve(count);
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    names_[group].reserve(names[group].size());
    for (const std::string& name : names[group]) {
      names_[group].push_back(QString::fromStdString(name));
      // The name has just been appended, so size() - 1 is its row: a group's third name gets row
      // 2.
      entries_.push_back({Fold(names_[group].back()),
                          {static_cast<int>(group), static_cast<int>(names_[group].size() - 1)}});
    }
  }
}

std::vector<FoodMatch> FoodIndex::Find(QStringView text) const {
  std::vector<FoodMatch> found;
  // An empty query would match every name. Trimming serves this test only; blanks around other
  // text still count in the match.
  if (text.trimmed().isEmpty()) return found;
  const QString folded = Fold(text);
  for (const Entry& entry : entries_) {
    if (QStringView(entry.folded).contains(folded)) found.push_back(entry.at);
  }
  return found;
}

const QString& FoodIndex::Name(FoodMatch match) const {
  // Indexes unchecked, so the match must come from this index.
  return names_[static_cast<std::size_t>(match.group)][static_cast<std::size_t>(match.row)];
}

QString FoodIndex::Fold(QStringView text) {
  // Folding maps «Ё» to «ё» first.
  return text.toString().toCaseFolded().replace(QChar(u'ё'), QChar(u'е'));
}

}  // namespace vitogram
