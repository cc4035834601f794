/*
 * Builds the small named widgets that forms are put together from: labels, edits, combo boxes,
 * group boxes and a calculate button. Each maker creates its widget under `parent`, which then
 * owns it, and gives it an object name by which it can be found. Edits, combos and the button take
 * a fixed rectangle; a label takes a point and sizes itself.
 */
#include "app/controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/utf8.h"

namespace vitogram {

QLabel* MakeLabel(QWidget* parent, const char* name, std::string_view text, QPoint at) {
  auto* label = new QLabel(FromUtf8(text), parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->move(at);
  label->adjustSize();  // labels size themselves to their text
  return label;
}

// The accessible name is copied once: a label whose text changes later needs this called again.
void NameByLabel(QWidget* control, QLabel* label) {
  label->setBuddy(control);
  control->setAccessibleName(label->text());
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, QRect design) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setGeometry(design);
  return edit;
}

QComboBox* MakeCombo(QWidget* parent, const char* name, QRect design,
                     std::span<const std::string_view> items) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  combo->setGeometry(design);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  for (std::string_view item : items) combo->addItem(FromUtf8(item));
  // Adding the first item to an empty combo makes it current, so the selection is cleared only
  // after the filling.
  combo->setCurrentIndex(-1);
  return combo;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, std::string_view title) {
  auto* box = new QGroupBox(FromUtf8(title), parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

QPushButton* MakeCalculateButton(QWidget* parent, const char* name, QRect design) {
  auto* button = new QPushButton(QStringLiteral("Посчитать"), parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(design);
  button->setAutoDefault(true);
  return button;
}

}  // namespace vitogram
