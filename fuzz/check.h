#pragma once

// What the fuzz targets share: a failed check aborts, so libFuzzer (or the
// corpus runner) keeps the input and reports it like a sanitizer finding.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#define VITOGRAM_FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::vitogram::fuzz::Fail(#condition, __FILE__, __LINE__))

namespace vitogram::fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

// What `what()` of an error carrying `message` gives: a C string, so a NUL
// byte inside the message (one in the text a conversion error names) ends it
// there, as it ends the text of a message box.
inline std::string_view AsWhat(std::string_view message) {
  return message.substr(0, message.find('\0'));
}

}  // namespace vitogram::fuzz
