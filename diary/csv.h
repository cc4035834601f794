#pragma once

// CSV for a spreadsheet with Russian settings, as the diary's files write
// it: UTF-8 with a byte-order mark, ";" between fields, a decimal comma,
// CR LF line ends; a field holding ";", a comma, a tab, a double quote, CR or
// LF quoted with its quotes doubled (RFC 4180), so that an import splitting
// at any of ";", "," and tab keeps it whole; a name that a spreadsheet would run as a
// formula written with an apostrophe in front.

#include <filesystem>
#include <string>
#include <string_view>

namespace vitogram::csv {

inline constexpr char kComma = ',';
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view kLineEnd = "\r\n";

// The characters that make a spreadsheet read a field as a formula when it
// begins with one.
inline constexpr std::string_view kFormulaStarts = "=+-@\t\r";

// One line being written: fields are joined by ";".
struct Line {
  std::string text;
  bool started = false;
};

void AppendField(Line& line, std::string_view field);

// A name as a spreadsheet should show it: never as a formula.
void AppendName(Line& line, std::string_view name);

// Writes `bytes` to `target`: first beside it under a temporary name, then
// renamed onto it, replacing a file there (the caller has asked the user).
// Throws DiaryError "Не удалось записать файл «target»: <reason>"; `target`
// is then as it was.
void WriteCsvFile(const std::filesystem::path& target, std::string_view bytes);

}  // namespace vitogram::csv
