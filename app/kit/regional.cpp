/*
 * Two stateless conversions from QLocale to standard C++ types.
 */
#include "app/kit/regional.h"

namespace vitogram {

char DecimalSeparatorOf(const QLocale& locale) {
  const QString point = locale.decimalPoint();
  // Without the range check the cast would cut U+066B to 0x6B, the letter k.
  if (point.size() == 1 && point[0].unicode() < 128) return static_cast<char>(point[0].unicode());
  return '.';
}

std::string ShortDateText(const QLocale& locale, QDate date) {
  return locale.toString(date, QLocale::ShortFormat).toStdString();
}

}  // namespace vitogram
