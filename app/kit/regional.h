#pragma once

// The user's regional settings as the core takes them: the decimal separator
// as one character and today's date as text. Read from QLocale::system(),
// which exists only once the application does, so never at static
// initialisation.

#include <string>

#include <QDate>
#include <QLocale>

namespace vitogram {

// The locale's decimal point when it is a single ASCII character; the core
// reads and writes numbers byte by byte, so any other decimal point (such as
// the Arabic U+066B) falls back to the full stop.
char DecimalSeparatorOf(const QLocale& locale);

// `date` in the locale's short date form, as UTF-8.
std::string ShortDateText(const QLocale& locale, QDate date);

}  // namespace vitogram
