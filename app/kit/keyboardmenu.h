#pragma once

// Shift+F10, the other key for a context menu: the toolkit opens one on the
// Menu key only.

class QWidget;

namespace vitogram {

// Makes Shift+F10 in `widget`, or in any of its children that has the
// focus, open the context menu that the Menu key opens there: the toolkit's
// keyboard request, sent to the focused widget at its caret or current cell.
void OpenContextMenuOnShiftF10(QWidget* widget);

}  // namespace vitogram
