#pragma once

// Letter case as the product lists ignore it when they look a name up.

#include <string>
#include <string_view>

namespace vitogram {

// `text` with every capital letter that Windows-1251 can hold turned into its
// small letter: ASCII A-Z, the Cyrillic capitals U+0400 to U+042F (Ё, Ђ, Ѓ,
// Є, Ѕ, І, Ї, Ј, Љ, Њ, Ћ, Ќ, Ў, Џ and А-Я) and Ґ (U+0490). Two names are equal
// without regard to letter case when their folded texts are equal. Every other
// byte is kept, so the result is exactly as long as `text` and is its only
// allocation.
std::string FoldCp1251Case(std::string_view text);

}  // namespace vitogram
