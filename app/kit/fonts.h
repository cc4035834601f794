#pragma once

// The windows were drawn for the classic 8-point dialog font and Arial at
// 96 dpi. Neither ships with a free desktop, so each maps to a sans-serif of
// the same pixel height; the condensed face keeps the labels within the
// room drawn for them ("Ваш рост (см):" before its edit box).

#include <QFont>
#include <QStringList>

namespace vitogram {

// The dialog font; 11 pixels is 8 points at 96 dpi.
inline QFont DialogFont(int pixelSize = 11) {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Sans Serif")});
  font.setPixelSize(pixelSize);
  return font;
}

// Arial, or the metric-compatible face the font configuration gives for it.
inline QFont HeadingFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Sans Serif")});
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace vitogram
