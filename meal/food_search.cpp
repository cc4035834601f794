#include "meal/food_search.h"

#include <libstemmer.h>

#include <algorithm>
#include <limits>
#include <new>

#include "catalogue/loader.h"
#include "meal/cp1251_case.h"

namespace vitogram {
namespace {

constexpr EverydayName kEverydayNames[] = {
#include "everyday_names.inc"
};

// How a word of the search matches a name, best first: the sum over the
// words is the first key of the order.
enum Grade : int {
  kSameWord,
  kWordStart,
  kSameStem,
  kStemStart,
  kEverydayName,
  kNoMatch,
};

// No name: what a pass over the names' words has seen before the first.
constexpr std::uint32_t kNoEntry = std::numeric_limits<std::uint32_t>::max();

// A stem shorter than this says too little of the word to find the words
// made from it («соя»: «со»).
constexpr std::size_t kStemStartLetters = 3;
// An everyday word is found while it is typed from this many letters on.
constexpr std::size_t kEverydayStartLetters = 4;
// No name word is longer than a name; a longer word of the search matches
// nothing however it is stemmed, and is not given to the stemmer.
constexpr std::size_t kLongestStemmed = 4 * kMaxNameLength;

// The code point that starts at `text[at]`, and how many bytes it takes; a
// byte that starts no character of UTF-8 is taken alone, as no letter.
struct CodePoint {
  char32_t value;
  std::size_t size;
};

constexpr char32_t kNotACharacter = 0xFFFD;

CodePoint DecodeAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t size = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    value = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    value = lead & 0x07u;
  } else {
    return {kNotACharacter, 1};
  }
  if (text.size() - at < size) return {kNotACharacter, 1};
  for (std::size_t i = 1; i < size; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0u) != 0x80u) return {kNotACharacter, 1};
    value = (value << 6) | (next & 0x3Fu);
  }
  return {value, size};
}

// Letters and digits: those of ASCII, and every other character but the
// punctuation and symbols that names hold (those of Windows-1251 among them:
// « » – — № and the like) and the replacement character.
constexpr bool InWord(char32_t c) {
  if (c < 0x80) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;  // Latin-1 signs, × ÷
  if (c >= 0x2000 && c <= 0x2BFF) return false;          // punctuation, symbols
  if (c >= 0x3000 && c <= 0x303F) return false;          // CJK punctuation
  return c != kNotACharacter;
}

std::size_t Letters(std::string_view word) {
  return static_cast<std::size_t>(std::count_if(word.begin(), word.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u;
  }));
}

// The first two bytes of `text`, packed: the second is 0 where there is
// none.
constexpr std::uint16_t Head(std::string_view text) {
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<std::uint16_t>(static_cast<unsigned char>(text[i])) : 0u;
  };
  return static_cast<std::uint16_t>(byte(0) | byte(1) << 8);
}

}  // namespace

std::span<const EverydayName> EverydayNames() {
  return kEverydayNames;
}

std::vector<std::string> SearchWords(std::string_view text) {
  std::string folded = FoldCp1251Case(text);
  // «ё» (D1 91) as «е» (D0 B5): folding made every «Ё» an «ё».
  for (std::size_t at = folded.find("\xD1\x91"); at != std::string::npos;
       at = folded.find("\xD1\x91", at + 2)) {
    folded[at] = '\xD0';
    folded[at + 1] = '\xB5';
  }
  std::vector<std::string> words;
  std::size_t start = 0;
  bool inWord = false;
  for (std::size_t at = 0; at < folded.size();) {
    const CodePoint c = DecodeAt(folded, at);
    if (InWord(c.value) != inWord) {
      if (inWord) words.emplace_back(folded, start, at - start);
      start = at;
      inWord = !inWord;
    }
    at += c.size;
  }
  if (inWord) words.emplace_back(folded, start);
  return words;
}

void FoodIndex::StemmerDeleter::operator()(sb_stemmer* stemmer) const {
  sb_stemmer_delete(stemmer);
}

FoodIndex::FoodIndex(const std::array<std::vector<std::string>, kGroupCount>& names)
    : stemmer_(sb_stemmer_new("russian", "UTF_8")) {
  if (!stemmer_) throw std::bad_alloc();
  // The words go into text_ first and are seen through views once it holds
  // them all.
  std::vector<std::pair<std::size_t, std::size_t>> wordAt;
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    names_[group] = names[group];
    for (std::size_t row = 0; row < names[group].size(); ++row) {
      Entry entry{words_.size(), 0, {static_cast<int>(group), static_cast<int>(row)}};
      for (std::string& word : SearchWords(names[group][row])) {
        const Term term = MakeTerm(std::move(word));
        wordAt.emplace_back(text_.size(), term.word.size());
        words_.push_back({{},
                          static_cast<std::uint32_t>(entries_.size()),
                          static_cast<std::uint16_t>(term.stem.text.size()),
                          Head(term.word)});
        text_ += term.word;
        ++entry.wordCount;
      }
      entries_.push_back(entry);
    }
  }
  for (std::size_t w = 0; w < words_.size(); ++w) {
    words_[w].word = std::string_view(text_).substr(wordAt[w].first, wordAt[w].second);
  }
  for (const EverydayName& name : kEverydayNames) {
    Everyday everyday{MakeTerm(SearchWords(name.word).front()), {}};
    for (std::string_view rest = name.names; !rest.empty();) {
      const std::size_t comma = std::min(rest.find(','), rest.size());
      std::vector<Start>& alternative = everyday.alternatives.emplace_back();
      for (std::string& start : SearchWords(rest.substr(0, comma))) {
        alternative.push_back(MakeStart(std::move(start)));
      }
      rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    everyday_.push_back(std::move(everyday));
  }
}

FoodIndex::~FoodIndex() = default;

FoodIndex::Start FoodIndex::MakeStart(std::string text) {
  const std::uint16_t mask = text.size() >= 2 ? 0xFFFF : 0x00FF;
  const std::uint16_t head = Head(text);
  return {std::move(text), head, mask};
}

FoodIndex::Term FoodIndex::MakeTerm(std::string word) const {
  std::string stem;
  if (word.size() <= kLongestStemmed) {
    const sb_symbol* stemmed =
        sb_stemmer_stem(stemmer_.get(), reinterpret_cast<const sb_symbol*>(word.data()),
                        static_cast<int>(word.size()));
    if (!stemmed) throw std::bad_alloc();
    stem.assign(reinterpret_cast<const char*>(stemmed),
                static_cast<std::size_t>(sb_stemmer_length(stemmer_.get())));
  }
  // A stem is the start of its word, which the matching relies on; the
  // Russian stemmer only takes endings off.
  if (stem.empty() || !word.starts_with(stem)) stem = word;
  const bool stemStarts = Letters(stem) >= kStemStartLetters;
  return {std::move(word), MakeStart(std::move(stem)), stemStarts};
}

std::vector<FoodIndex::Probe> FoodIndex::Probes(std::string_view text) const {
  std::vector<Probe> probes;
  for (std::string& word : SearchWords(text)) {
    Probe& probe = probes.emplace_back(Probe{MakeTerm(std::move(word)), {}});
    const Term& typed = probe.term;
    const bool typedEnough = Letters(typed.word) >= kEverydayStartLetters;
    for (const Everyday& everyday : everyday_) {
      if (typed.stem.text != everyday.word.stem.text && typed.word != everyday.word.word &&
          !(typedEnough && everyday.word.word.starts_with(typed.word))) {
        continue;
      }
      for (const std::vector<Start>& alternative : everyday.alternatives) {
        // A name that holds a word starting with the typed word matches
        // without the everyday name, and better.
        if (std::none_of(alternative.begin(), alternative.end(),
                         [&](const Start& start) { return start.text.starts_with(typed.word); })) {
          probe.alternatives.push_back(&alternative);
        }
      }
    }
  }
  return probes;
}

std::vector<FoodMatch> FoodIndex::Find(std::string_view text) const {
  const std::vector<Probe> probes = Probes(text);
  if (probes.empty()) return {};
  const Probe& first = probes.front();

  struct Ranked {
    int grade;
    bool leads;  // a word of the search matches the name's first word
    std::size_t entry;
  };
  // Whether a name word starts with `start`, its first two bytes compared in
  // place before the rest.
  const auto begins = [](const NameWord& name, const Start& start) {
    return (name.head & start.mask) == start.head && name.word.starts_with(start.text);
  };
  // How a word of the search matches a word of a name. Every match needs the
  // name word to start with the stem of the search's word, which is the start
  // of that word, as the name word's stem is of the name word.
  const auto compare = [&begins](const Term& term, const NameWord& name) {
    if (!begins(name, term.stem)) return kNoMatch;
    if (name.word.starts_with(term.word)) {
      return name.word.size() == term.word.size() ? kSameWord : kWordStart;
    }
    if (name.stemSize == term.stem.text.size()) return kSameStem;
    return term.stemStarts ? kStemStart : kNoMatch;
  };

  // A first pass over every word of every name, in one run through memory:
  // the names with a word that begins with the stem of the first word of the
  // search, or with a start of its everyday names, as every match needs.
  // Only those are graded.
  std::vector<Start> gates = {first.term.stem};
  for (const std::vector<Start>* alternative : first.alternatives) {
    gates.push_back(alternative->front());
  }
  std::vector<std::uint32_t> candidates;
  for (const Start& gate : gates) {
    std::uint32_t last = kNoEntry;
    for (const NameWord& word : words_) {
      if (begins(word, gate) && word.entry != last) candidates.push_back(last = word.entry);
    }
  }
  if (gates.size() > 1) {
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  }

  std::vector<Ranked> ranked;
  for (const std::uint32_t e : candidates) {
    const Entry& entry = entries_[e];
    const NameWord* words = words_.data() + entry.firstWord;
    Ranked rank{0, false, e};
    bool matches = true;
    for (const Probe& probe : probes) {
      Grade grade = kNoMatch;
      for (std::size_t w = 0; w < entry.wordCount; ++w) {
        const Grade g = compare(probe.term, words[w]);
        if (w == 0 && g != kNoMatch) rank.leads = true;
        grade = std::min(grade, g);
      }
      for (const std::vector<Start>* alternative : probe.alternatives) {
        if (grade != kNoMatch) break;
        bool leads = false;
        const bool holds =
            std::all_of(alternative->begin(), alternative->end(), [&](const Start& start) {
              for (std::size_t w = 0; w < entry.wordCount; ++w) {
                if (begins(words[w], start)) {
                  leads = leads || w == 0;
                  return true;
                }
              }
              return false;
            });
        if (holds) {
          grade = kEverydayName;
          rank.leads = rank.leads || leads;
        }
      }
      if (grade == kNoMatch) {
        matches = false;
        break;
      }
      rank.grade += grade;
    }
    if (matches) ranked.push_back(rank);
  }
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.grade != b.grade) return a.grade < b.grade;
    if (a.leads != b.leads) return a.leads;
    return a.entry < b.entry;
  });

  std::vector<FoodMatch> found;
  found.reserve(ranked.size());
  for (const Ranked& rank : ranked) found.push_back(entries_[rank.entry].at);
  return found;
}

const std::string& FoodIndex::Name(FoodMatch match) const {
  return names_[static_cast<std::size_t>(match.group)][static_cast<std::size_t>(match.row)];
}

}  // namespace vitogram
