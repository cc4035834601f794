#pragma once

// Boxes whose texts come in fixed colours (the report's black and dark red
// lines, the Help window's black, blue and maroon texts) keep a light
// background of their own: under a dark desktop palette those texts would
// otherwise stand on dark grey.

#include <QPalette>
#include <QWidget>

namespace vitogram {

// Gives `widget` and its children a white `background` and black text in
// every colour group; the other colours still follow the desktop.
inline void KeepLightBackground(QWidget* widget, QPalette::ColorRole background) {
  QPalette palette = widget->palette();
  palette.setColor(background, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::WindowText, Qt::black);
  widget->setPalette(palette);
}

}  // namespace vitogram
