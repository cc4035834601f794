#pragma once

// The food search (Ctrl+F): the products whose names hold the words a user
// types, best matches first.
//
// Words. A name and a search are cut into words at every character that is
// no letter or digit (blanks, punctuation, «%», hyphens), letter case
// ignored as the product lists ignore it and «ё» read as «е». Each word of a
// search must match a word of the name, in any order:
//  - the same word, or the start of a word («греч»: «гречневая»);
//  - the same word in another form: words with the same stem under the
//    Russian Snowball stemmer («яблоко»: «Яблоки»);
//  - a word made from it: a name word that starts with its stem, where the
//    stem has three letters or more («кукуруза»: «кукурузная»);
//  - through an everyday name (EverydayNames): «гречка» finds the names
//    with a word that starts «гречнев».
//
// Order. Each word of the search scores how it matches, in the order of the
// list above: the same word 0, its start 1, another form 2, a word made from
// it 3, an everyday name 4. The lowest sum over the words comes first, then
// the names whose first word a word of the search matches, then list order
// and row order.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/product.h"

struct sb_stemmer;

namespace vitogram {

// A product in the lists: its group (the list, in ProductFiles order) and
// its row in that list.
struct FoodMatch {
  int group;
  int row;

  friend bool operator==(const FoodMatch&, const FoodMatch&) = default;
};

// A word people use for a food, beside how the words of the catalogue's
// names begin instead: alternatives separated by commas, each the starts of
// one or more words that a name must all hold ({"гречка", "гречнев"},
// {"батон", "хлеб бел"}). The table is tools/everyday_names.tsv, compiled in.
struct EverydayName {
  std::string_view word;
  std::string_view names;
};
std::span<const EverydayName> EverydayNames();

// The words of `text` (UTF-8) as the search compares them: split at every
// character that is no letter or digit, capitals of Windows-1251 made small
// and «ё» made «е». A byte that is no part of a UTF-8 character splits too.
std::vector<std::string> SearchWords(std::string_view text);

// The names of the twelve lists, cut into words and stemmed once, so that a
// keystroke only compares. Find uses one stemmer: one thread at a time.
class FoodIndex {
 public:
  // `names`: per group, the rows of its list in order (UTF-8), as the
  // catalogue holds them.
  explicit FoodIndex(const std::array<std::vector<std::string>, kGroupCount>& names);
  ~FoodIndex();
  FoodIndex(const FoodIndex&) = delete;
  FoodIndex& operator=(const FoodIndex&) = delete;

  // The products whose names match every word of `text` (UTF-8), best first
  // (above); a name that appears in several rows gives each of them. A text
  // without words finds nothing.
  std::vector<FoodMatch> Find(std::string_view text) const;

  // The name of a product that Find returned, as its list shows it.
  const std::string& Name(FoodMatch match) const;

 private:
  // The start that a word of a name must have, with its first two bytes
  // (one where it has one) packed, so that most words are told apart by one
  // comparison in place: a Cyrillic letter is two bytes.
  struct Start {
    std::string text;
    std::uint16_t head = 0;
    std::uint16_t mask = 0;
  };
  // A word as the search compares it, and its stem, which is its start.
  struct Term {
    std::string word;
    Start stem;
    bool stemStarts = false;  // the stem has three letters or more
  };
  // An everyday word and its alternatives, each the starts of one or more
  // words that a name must all hold.
  struct Everyday {
    Term word;
    std::vector<std::vector<Start>> alternatives;
  };
  // A word of a name as the search compares it (in text_), the name's entry,
  // the length of its stem, which is its start, and its first two bytes
  // packed as Start's.
  struct NameWord {
    std::string_view word;
    std::uint32_t entry;
    std::uint16_t stemSize;
    std::uint16_t head;
  };
  struct Entry {
    std::size_t firstWord, wordCount;
    FoodMatch at;
  };
  // A word of the search, and the alternatives of the everyday names it
  // calls up.
  struct Probe {
    Term term;
    std::vector<const std::vector<Start>*> alternatives;
  };

  static Start MakeStart(std::string text);
  Term MakeTerm(std::string word) const;
  std::vector<Probe> Probes(std::string_view text) const;

  struct StemmerDeleter {
    void operator()(sb_stemmer* stemmer) const;
  };
  std::unique_ptr<sb_stemmer, StemmerDeleter> stemmer_;
  std::string text_;  // the words of every name, one after another
  std::vector<NameWord> words_;
  std::vector<Entry> entries_;  // in list order, then row order
  std::vector<Everyday> everyday_;
  std::array<std::vector<std::string>, kGroupCount> names_;
};

}  // namespace vitogram
