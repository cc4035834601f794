#pragma once

// Making the controls of the two calculator tabs: each at its designed place,
// with its object name, showing its text as plain text.

#include <span>
#include <string_view>

#include <QPoint>
#include <QRect>
#include <QString>

class QAbstractItemView;
class QAbstractScrollArea;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vitogram {

// A label at `at`, sized to its text.
QLabel* MakeLabel(QWidget* parent, const char* name, std::string_view text, QPoint at);

// Ties `control` to the label in front of it: screen readers name the
// control (and an editable combo box's field) by the label's text, and the
// label's mnemonic, if any, focuses it.
void NameByLabel(QWidget* control, QLabel* label);

QLineEdit* MakeEdit(QWidget* parent, const char* name, QRect design);

// An editable combo box with nothing picked: the user picks an item or types
// any text, which is never added to the items. Screen readers announce it by
// its accessible name (NamedComboBox).
QComboBox* MakeCombo(QWidget* parent, const char* name, QRect design,
                     std::span<const std::string_view> items);

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, std::string_view title);

// A tab's «Посчитать»; Enter on it presses it, as Space does.
QPushButton* MakeCalculateButton(QWidget* parent, const char* name, QRect design);

// Enter or keypad Enter in `field` presses `button`.
void PressOnEnter(QLineEdit* field, QPushButton* button);

// Makes `combo`'s drop-down list open at least as wide as its longest item,
// the field keeping its own width.
void OpenAsWideAsItsItems(QComboBox* combo);

// Draws a frame in the palette's highlight colour around `box` while it has
// the keyboard focus: a report box otherwise shows no sign of it but a caret.
void ShowFocusFrame(QAbstractScrollArea* box);

// Makes each cell of `view` whose text its column cuts off ("Говядина
// туше…") show the whole text, as plain text, in its tooltip; a cell with a
// tooltip of its own keeps it.
void ShowElidedTextInToolTips(QAbstractItemView* view);

// `text` for a tooltip, shown as it stands: a tooltip reads text that looks
// like markup as markup, and a name from a file or the user may look so.
QString PlainToolTip(const QString& text);

}  // namespace vitogram
