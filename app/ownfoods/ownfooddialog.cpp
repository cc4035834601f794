/*
 * Holds the form in which one own food is typed or changed. The constructor builds the fields and,
 * when a food is being edited, fills them from it; Food() goes the other way and turns the fields
 * back into an OwnFood. accept() joins the steps: it reads the food, has the catalogue check it
 * and hands it to the save callback before the dialog closes. The value rows and kReportBlocks
 * share one index, so filling and reading agree on which row is which value.
 */
#include "app/ownfoods/ownfooddialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/kit/errordisplay.h"
#include "app/kit/productgroups.h"
#include "app/kit/screenfit.h"
#include "app/kit/utf8.h"
#include "app/ownfoods/portionseditor.h"
#include "app/ownfoods/tables.h"
#include "meal/report.h"

namespace vitogram {
namespace {

namespace own_food_names {
constexpr char kDialog[] = "OwnFoodDialog";
constexpr char kName[] = "OwnFoodName";
constexpr char kGroup[] = "OwnFoodGroup";
constexpr char kValues[] = "OwnFoodValues";
constexpr char kPortions[] = "OwnFoodPortions";
constexpr char kButtons[] = "OwnFoodButtons";
}  // namespace own_food_names

enum OwnValueColumn { kOwnLabel, kOwnValue };

constexpr QSize kOwnFoodDialogSize(560, 760);

}  // namespace

// The combo's index is the group number itself, and Food() reads it back with currentIndex(). So
// the combo has to be empty on entry, and the views have to stand in the order of the group
// numbers.
void FillGroups(QComboBox* combo, int group) {
  for (const ProductGroupView& view : kProductGroupViews) combo->addItem(FromUtf8(view.caption));
  combo->setCurrentIndex(group);
}

OwnFoodDialog::OwnFoodDialog(const OwnFoodCatalogue& foods, const OwnFood* editing, char separator,
                             std::function<void(const OwnFood&)> save, QWidget* parent)
    : QDialog(parent), foods_(foods), separator_(separator), save_(std::move(save)) {
  // A copy, so that Food() still has the id whatever becomes of the caller's object.
  if (editing) editing_ = *editing;
  setObjectName(QLatin1String(own_food_names::kDialog));
  setWindowTitle(editing ? QStringLiteral("Изменить продукт") : QStringLiteral("Новый продукт"));

  name_ = new QLineEdit;
  name_->setObjectName(QLatin1String(own_food_names::kName));
  name_->setMaxLength(static_cast<int>(kMaxNameLength));
  name_->setPlaceholderText(QStringLiteral("например, Творог 5 % «Домик в деревне»"));
  group_ = new QComboBox;
  group_->setObjectName(QLatin1String(own_food_names::kGroup));
  FillGroups(group_, editing ? editing->group : 0);

  values_ = MakeTable(own_food_names::kValues, QStringLiteral("Состав на 100 г"),
                      {QStringLiteral("На 100 г"), QStringLiteral("Значение")},
                      static_cast<int>(kReportBlockCount), 110, true);
  MoveDownOnEnter(values_);
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    const int row = static_cast<int>(block);
    auto* label = new QTableWidgetItem(FromUtf8(ValueLabel(block)));
    // Without the selectable and editable flags the label takes no typing; values go into the
    // second column.
    label->setFlags(Qt::ItemIsEnabled);
    label->setToolTip(label->text());  // cut at the column's edge on a small screen
    values_->setItem(row, kOwnLabel, label);
    QString shown;
    if (editing) {
      const float value = editing->product.*kReportBlocks[block].field;
      // A zero stays an empty cell, which Food() reads back as zero.
      if (value != 0) shown = FromUtf8(ShortestValueText(value, separator_));
    }
    auto* value = new QTableWidgetItem(shown);
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A screen reader tells the cell by its line.
    value->setData(Qt::AccessibleDescriptionRole, label->text());
    values_->setItem(row, kOwnValue, value);
  }
  values_->setCurrentCell(0, kOwnValue);

  portions_ = new PortionsEditor(own_food_names::kPortions, separator_);
  if (editing) portions_->SetPortions(editing->portions);

  auto* buttons = new QDialogButtonBox;
  buttons->setObjectName(QLatin1String(own_food_names::kButtons));
  QPushButton* saveButton =
      buttons->addButton(QStringLiteral("Сохранить"), QDialogButtonBox::AcceptRole);
  saveButton->setDefault(true);
  buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &OwnFoodDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &OwnFoodDialog::reject);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("&Название:"), name_);
  fields->addRow(QStringLiteral("&Группа:"), group_);
  auto* valuesLabel =
      new QLabel(QStringLiteral("&Состав на 100 г (пустая ячейка — ноль), как на этикетке:"));
  valuesLabel->setBuddy(values_);
  auto* portionsLabel = new QLabel(QStringLiteral("&Порции, которые предложит «Порция…»:"));
  // The shortcut has to lead to the table inside, since the editor around it sets no focus policy
  // or proxy.
  portionsLabel->setBuddy(portions_->Table());
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(valuesLabel);
  layout->addWidget(values_, 1);
  layout->addWidget(portionsLabel);
  layout->addWidget(portions_);
  layout->addWidget(buttons);
  if (editing) name_->setText(FromUtf8(editing->product.Name));
  resize(kOwnFoodDialogSize);
  name_->setFocus(Qt::OtherFocusReason);
}

OwnFood OwnFoodDialog::Food() const {
  OwnFood food;
  if (editing_) food.id = editing_->id;
  food.product.Name = name_->text().trimmed().toStdString();
  food.group = group_->currentIndex();
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    // The constructor put an item into every row, so the cell is not null. The first value that
    // cannot be read throws and ends the reading.
    const QTableWidgetItem* cell = values_->item(static_cast<int>(block), kOwnValue);
    const Decimal4 value = ReadOwnValue(cell->text().toStdString(), ValueLabel(block), separator_);
    food.product.*kReportBlocks[block].field = Decimal4ToFloat(value);
  }
  food.portions = portions_->Portions();
  return food;
}

void OwnFoodDialog::accept() {
  // The order matters: a throw from Food(), Check() or save_ skips what follows it, so a refused
  // food is not saved and the dialog closes only once save_ has returned.
  RunHandler(this, [this] {
    const OwnFood food = Food();
    foods_.Check(food);
    save_(food);
    QDialog::accept();
  });
}

void OwnFoodDialog::showEvent(QShowEvent* event) {
  // A dialog can be shown more than once; placed_ keeps a later show from moving it again. With no
  // screen yet the flag stays false, and the next show tries again.
  if (!placed_ && screen()) {
    placed_ = true;
    FitWindowToItsScreen(this);
  }
  QDialog::showEvent(event);
}

}  // namespace vitogram
