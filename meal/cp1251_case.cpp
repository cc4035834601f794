#include "meal/cp1251_case.h"

#include <array>
#include <cstddef>

namespace vitogram {
namespace {

// The two-byte UTF-8 forms of the Cyrillic capitals of Windows-1251: a lead
// byte and a range of second bytes, and the lead byte and the shift of the
// second byte that give the small letter. Folding keeps the length.
struct TwoByteFold {
  unsigned char lead;
  unsigned char first;
  unsigned char last;
  unsigned char foldedLead;
  int shift;
};

inline constexpr std::array<TwoByteFold, 4> kCyrillicFolds = {{
    {0xD0, 0x80, 0x8F, 0xD1, +0x10},  // Ѐ..Џ (U+0400..U+040F) to ѐ..џ (U+0450..U+045F)
    {0xD0, 0x90, 0x9F, 0xD0, +0x20},  // А..П (U+0410..U+041F) to а..п (U+0430..U+043F)
    {0xD0, 0xA0, 0xAF, 0xD1, -0x20},  // Р..Я (U+0420..U+042F) to р..я (U+0440..U+044F)
    {0xD2, 0x90, 0x90, 0xD2, +0x01},  // Ґ (U+0490) to ґ (U+0491)
}};

}  // namespace

std::string FoldCp1251Case(std::string_view text) {
  std::string folded(text);
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const auto byte = static_cast<unsigned char>(folded[i]);
    if (byte >= 'A' && byte <= 'Z') {
      folded[i] = static_cast<char>(byte - 'A' + 'a');
      continue;
    }
    if (i + 1 == folded.size()) break;
    const auto next = static_cast<unsigned char>(folded[i + 1]);
    for (const TwoByteFold& fold : kCyrillicFolds) {
      if (byte == fold.lead && next >= fold.first && next <= fold.last) {
        folded[i] = static_cast<char>(fold.foldedLead);
        folded[i + 1] = static_cast<char>(next + fold.shift);
        ++i;
        break;
      }
    }
  }
  return folded;
}

}  // namespace vitogram
