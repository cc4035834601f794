#pragma once

// Keeping what the keyboard is on in sight inside a scrolled client area: on
// a screen too small for the designed window (a laptop at 200 %), the main
// window's client area scrolls, and a control reached by Tab, or a product
// chosen in the search, could otherwise take the typing out of sight.

class QScrollArea;

namespace vitogram {

// From now on, whenever the keyboard focus moves to a control inside
// `scroll`'s content, scrolls the content so that the control is in view; in
// a list, its current cell, also as the cell moves, after the list itself
// has scrolled to it.
void KeepFocusInView(QScrollArea* scroll);

}  // namespace vitogram
