/*
 * Lets the user edit a list of portions as rows of text and converts between the two.
 * SetPortions() writes the cells and Portions() reads them back, both with the same decimal
 * separator. The buttons add and remove rows without any check; what was typed is judged only when
 * Portions() is called, which throws at the first row it cannot accept.
 */
#include "app/ownfoods/portionseditor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/kit/utf8.h"
#include "app/ownfoods/tables.h"
#include "catalogue/text.h"
#include "meal/own_foods.h"
#include "number/decimal.h"

namespace vitogram {
namespace {

enum PortionColumn { kPortionMeasure, kPortionGrams };

// A table cell may have no item at all, which counts as empty here. Because of the trimming, a
// cell of spaces is empty too.
QString Cell(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->text().trimmed() : QString();
}

}  // namespace

PortionsEditor::PortionsEditor(const char* name, char separator, QWidget* parent)
    : QWidget(parent), separator_(separator) {
  // Starts without rows; the width 0 lets the grams column follow its contents.
  table_ = MakeTable(name, QStringLiteral("Порции"),
                     {QStringLiteral("Мера"), QStringLiteral("Граммы")}, 0, 0, true);
  // A few portions in sight; the rest of the dialog keeps its room.
  table_->setMaximumHeight(table_->verticalHeader()->defaultSectionSize() * 4 + 2 +
                           table_->horizontalHeader()->sizeHint().height());

  add_ = new QPushButton(QStringLiteral("Добавить порцию"), this);
  add_->setObjectName(QLatin1String(name) + QStringLiteral("Add"));
  remove_ = new QPushButton(QStringLiteral("Убрать порцию"), this);
  remove_->setObjectName(QLatin1String(name) + QStringLiteral("Remove"));
  // Enter in a field of the dialog never adds or removes a portion.
  add_->setAutoDefault(false);
  remove_->setAutoDefault(false);
  connect(add_, &QPushButton::clicked, this, &PortionsEditor::AddRow);
  connect(remove_, &QPushButton::clicked, this, &PortionsEditor::RemoveRow);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add_);
  buttons->addWidget(remove_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
}

// Replaces whatever rows are there, so calling it twice does not double the portions.
void PortionsEditor::SetPortions(const std::vector<Portion>& portions) {
  table_->setRowCount(0);
  for (const Portion& portion : portions) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, kPortionMeasure, new QTableWidgetItem(FromUtf8(portion.Measure)));
    table_->setItem(row, kPortionGrams,
                    new QTableWidgetItem(FromUtf8(FormatDecimal(portion.Grams, separator_))));
  }
}

std::vector<Portion> PortionsEditor::Portions() const {
  std::vector<Portion> portions;
  // The test for a wholly empty row has to come first, or a row added and left blank would be
  // refused for its missing name. Skipped rows still count in the message: with a blank first row
  // and only «180» in the second, row is 1 and the user is told of row 2, as seen in the table.
  for (int row = 0; row < table_->rowCount(); ++row) {
    const std::string measure = Cell(table_, row, kPortionMeasure).toStdString();
    const std::string grams = Cell(table_, row, kPortionGrams).toStdString();
    if (measure.empty() && grams.empty()) continue;
    if (measure.empty()) {
      throw OwnFoodError("У порции в " + std::to_string(row + 1) +
                         "-й строке нет названия: например, «1 упаковка»");
    }
    portions.push_back(
        {measure, ReadOwnGrams(grams, "Порция «" + measure + "»", kMaxPortionGrams, separator_)});
  }
  return portions;
}

// The items are created first because editItem() needs one: item() gives null for a cell that has
// none. The new row then opens for typing at its measure.
void PortionsEditor::AddRow() {
  const int row = table_->rowCount();
  table_->insertRow(row);
  table_->setItem(row, kPortionMeasure, new QTableWidgetItem);
  table_->setItem(row, kPortionGrams, new QTableWidgetItem);
  table_->setFocus(Qt::OtherFocusReason);
  table_->setCurrentCell(row, kPortionMeasure);
  table_->editItem(table_->item(row, kPortionMeasure));
}

void PortionsEditor::RemoveRow() {
  // Is -1 when no cell is current, and then nothing is removed.
  const int row = table_->currentRow();
  if (row >= 0) table_->removeRow(row);
}

}  // namespace vitogram
