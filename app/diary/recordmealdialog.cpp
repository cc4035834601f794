/*
 * Shows the foods about to be recorded as a meal and asks for its day, its name and whether to
 * clear the lists afterwards. The constructor fills the fields, guessing the meal from the time,
 * and sets aside the foods whose amounts need confirming. accept() then checks date, name and
 * amounts in that order before closing. The dialog records nothing itself: its results are read
 * through MealDate(), MealName() and ClearAfterRecord().
 */
#include "app/diary/recordmealdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/diary/datefield.h"
#include "app/diary/diarydates.h"
#include "app/kit/errordisplay.h"
#include "app/kit/productgroups.h"
#include "app/kit/utf8.h"

namespace vitogram {
namespace {

namespace record_meal_names {
constexpr char kDialog[] = "RecordMealDialog";
constexpr char kDate[] = "MealDate";
constexpr char kName[] = "MealName";
constexpr char kFoods[] = "MealFoods";
constexpr char kClearAfter[] = "ClearAfterRecord";
constexpr char kLargeAmountsBox[] = "LargeAmountsConfirmation";
constexpr char kButtons[] = "RecordMealButtons";
}  // namespace record_meal_names

// Column numbers, in the order of the header labels and of each row's texts. The last value is the
// count, so a new column goes before it.
enum FoodColumn { kFoodName, kFoodGroup, kFoodGrams, kFoodColumnCount };

constexpr QSize kRecordDialogSize(520, 400);

}  // namespace

RecordMealDialog::RecordMealDialog(const std::vector<RecordedFood>& foods, QDate today, QTime now,
                                   bool clearAfterRecord, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QLatin1String(record_meal_names::kDialog));
  setWindowTitle(QStringLiteral("Записать в дневник"));
  // Collected once, since the foods cannot be changed in this dialog; accept() asks about these
  // alone.
  for (const RecordedFood& food : foods) {
    if (GramsNeedConfirming(food.grams)) large_.push_back(food);
  }

  date_ = MakeDiaryDateEdit(record_meal_names::kDate, today);
  date_->SetRecordingRange(today);

  name_ = new QComboBox;
  name_->setObjectName(QLatin1String(record_meal_names::kName));
  name_->setEditable(true);
  // A name the user types is used for this meal but not added to the drop-down list when Enter is
  // pressed.
  name_->setInsertPolicy(QComboBox::NoInsert);
  for (std::string_view meal : kMealNames) name_->addItem(FromUtf8(meal));
  // Works because the items were added in the order of kMealNames, which MealAt() indexes.
  name_->setCurrentIndex(MealAt(now));

  foods_ = new QTreeWidget;
  foods_->setObjectName(QLatin1String(record_meal_names::kFoods));
  foods_->setAccessibleName(QStringLiteral("Что будет записано"));
  foods_->setColumnCount(kFoodColumnCount);
  foods_->setHeaderLabels(
      {QStringLiteral("Продукт"), QStringLiteral("Группа"), QStringLiteral("Граммы")});
  foods_->setRootIsDecorated(false);
  foods_->setUniformRowHeights(true);
  foods_->setSelectionMode(QAbstractItemView::NoSelection);
  foods_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  foods_->header()->setSectionResizeMode(kFoodName, QHeaderView::Stretch);
  foods_->header()->setSectionResizeMode(kFoodGroup, QHeaderView::ResizeToContents);
  foods_->header()->setSectionResizeMode(kFoodGrams, QHeaderView::ResizeToContents);
  // A tree view stretches its last column by default, which would override the fitted width of the
  // grams; the spare width goes to the product name instead.
  foods_->header()->setStretchLastSection(false);
  QList<QTreeWidgetItem*> rows;
  rows.reserve(qsizetype(foods.size()));
  for (const RecordedFood& food : foods) {
    // Item texts are shown as plain text.
    auto* row = new QTreeWidgetItem(
        {FromUtf8(food.product.Name), GroupName(food.group), FromUtf8(food.gramsText)});
    row->setTextAlignment(kFoodGrams, Qt::AlignRight | Qt::AlignVCenter);
    rows.append(row);
  }
  // The rows have no owner until this call, which hands them to the tree.
  foods_->addTopLevelItems(rows);

  clearAfter_ = new QCheckBox(QStringLiteral("О&чистить списки после записи"));
  clearAfter_->setObjectName(QLatin1String(record_meal_names::kClearAfter));
  clearAfter_->setChecked(clearAfterRecord);

  auto* buttons = new QDialogButtonBox;
  buttons->setObjectName(QLatin1String(record_meal_names::kButtons));
  QPushButton* record =
      buttons->addButton(QStringLiteral("Записать"), QDialogButtonBox::AcceptRole);
  record->setDefault(true);
  buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &RecordMealDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &RecordMealDialog::reject);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("&Дата:"), date_);
  fields->addRow(QStringLiteral("&Приём пищи:"), name_);
  auto* foodsLabel = new QLabel(QStringLiteral("Будет записано:"));
  foodsLabel->setBuddy(foods_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(foodsLabel);
  layout->addWidget(foods_, 1);
  layout->addWidget(clearAfter_);
  layout->addWidget(buttons);
  resize(kRecordDialogSize);
  // Comes after the layouts, which have made the field a child of this dialog by now, so the focus
  // is set within its window.
  name_->setFocus(Qt::OtherFocusReason);
}

Date RecordMealDialog::MealDate() const {
  return ToDiaryDate(date_->date());
}

// Surrounding spaces are dropped, so a name of spaces alone comes out empty and accept() refuses
// it.
std::string RecordMealDialog::MealName() const {
  return name_->currentText().trimmed().toStdString();
}

bool RecordMealDialog::ClearAfterRecord() const {
  return clearAfter_->isChecked();
}

// Returns an index into kMealNames and must follow its order. Each range includes its first hour
// and excludes its last: 10:59 gives 0, 11:00 gives 1, and 22:00 to 3:59 gives 3. An invalid time
// has hour -1 and also gives 3.
int RecordMealDialog::MealAt(QTime now) {
  const int hour = now.hour();
  if (hour >= 4 && hour < 11) return 0;   // Завтрак
  if (hour >= 11 && hour < 16) return 1;  // Обед
  if (hour >= 16 && hour < 22) return 2;  // Ужин
  return 3;                               // Перекус
}

// The question about large amounts comes last, so it is put only once the date and the name are in
// order. Every early return leaves the dialog open with its entries kept.
void RecordMealDialog::accept() {
  if (!date_->FinishTyping()) return;
  if (MealName().empty()) {
    ShowDefaultError(this, kNoMealNameMessage);
    name_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // More likely a slip of the keyboard than a meal: recorded once confirmed.
  if (!large_.empty() &&
      !Confirm(this, {record_meal_names::kLargeAmountsBox, QStringLiteral("Записать в дневник"),
                      FromUtf8(LargeGramsQuestion("Записать", large_)), QStringLiteral("Записать"),
                      false})) {
    return;
  }
  QDialog::accept();
}

}  // namespace vitogram
