#pragma once

// Fitting a window into the part of the screen that windows may use.

#include <QRect>

class QWidget;

namespace vitogram {

// Where a window whose frame was designed at `designFrame` opens on a screen
// whose free area (the screen less its panels) is `available`: at its
// designed place when the area holds it; otherwise as much of it as the area
// holds, moved in no further than needed to lie inside. An empty area gives
// the designed place.
QRect FitToScreen(QRect designFrame, QRect available);

// Fits `window`, about to show for the first time, into the free area of its
// screen as FitToScreen places a frame: opened on a small screen, or at a
// large scale, it takes what room there is, and its content scrolls.
void FitWindowToItsScreen(QWidget* window);

}  // namespace vitogram
