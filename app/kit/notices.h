#pragma once

// A short sign that a command has done its work («Записано: Обед, 19
// декабря»), where a box to close would be one step too many: it shows over
// the bottom of the window for a few seconds, takes neither the focus nor a
// click, and a screen reader announces it as it appears.

#include <QString>

class QWidget;

namespace vitogram {

// Shows `text` over the bottom of `window` for a few seconds, in place of
// the sign shown there before.
void ShowPassingNotice(QWidget* window, const QString& text);

}  // namespace vitogram
