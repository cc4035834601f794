/*
 * Builds the window in which a dish is put together, and turns its widgets back into an OwnFood to
 * be saved. The ingredients table is the working state: Ingredients() reads its rows, Parts()
 * finds their products in the catalogue, CookedGrams() settles the yield, and both the live
 * preview and Dish() run that same chain. Adding, removing or editing an ingredient refreshes the
 * preview through ShowValues(), which relies on ShowMissing() having run first when rows come or
 * go. The find list and matches_ run in parallel, row for row, and addedRow_ remembers which new
 * row still waits for its grams. The catalogue is held by reference, so it must outlive the
 * dialog, while the dish being edited is copied.
 */
#include "app/ownfoods/dishdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/kit/accessibility.h"
#include "app/kit/controls.h"
#include "app/kit/errordisplay.h"
#include "app/kit/focusinview.h"
#include "app/kit/productgroups.h"
#include "app/kit/screenfit.h"
#include "app/kit/utf8.h"
#include "app/ownfoods/ownfooddialog.h"
#include "app/ownfoods/portionseditor.h"
#include "app/ownfoods/tables.h"
#include "meal/report.h"

namespace vitogram {
namespace {

namespace dish_names {
constexpr char kDialog[] = "DishDialog";
constexpr char kName[] = "DishName";
constexpr char kGroup[] = "DishGroup";
constexpr char kFind[] = "DishFind";
constexpr char kFound[] = "DishFound";
constexpr char kNothingFound[] = "DishNothingFound";
constexpr char kIngredients[] = "DishIngredients";
constexpr char kRemove[] = "DishRemoveIngredient";
constexpr char kMissing[] = "DishMissing";
constexpr char kYield[] = "DishYield";
constexpr char kValues[] = "DishValues";
constexpr char kValuesNote[] = "DishValuesNote";
constexpr char kPortions[] = "DishPortions";
constexpr char kButtons[] = "DishButtons";
}  // namespace dish_names

// The values are used as column numbers, so their order must follow that of the headings given to
// MakeTable. The same holds for DishValueColumn.
enum IngredientColumn { kIngredientFood, kIngredientGrams };
enum DishValueColumn { kDishLabel, kDishValue };

// Where an ingredient's name and list are kept in its row.
constexpr int kGroupRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;

constexpr QSize kDishDialogSize(960, 740);
// The most foods the find lists: more say the search should be narrower.
constexpr std::size_t kMostFound = 50;

// «Сметана» (Молочные продукты)
// Scrolls the dialog's content only when the dialog is smaller than the
// content's least size. A resizable scroll area would size content with
// word-wrapped notes at its preferred height, and scroll a dialog that has
// room enough.
class ContentScroll : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    FitContent();
  }
  // The viewport can change size while the area itself does not, as when a scroll bar appears, so
  // the content is fitted here as well.
  bool viewportEvent(QEvent* event) override {
    if (event->type() == QEvent::Resize) FitContent();
    return QScrollArea::viewportEvent(event);
  }

 private:
  void FitContent() {
    if (QWidget* content = widget()) {
      // Takes the larger of viewport and least size in each direction separately. QWidget::resize
      // also keeps to the minimum size set on the content: with 640 by 520 set, a viewport of 500
      // by 700 gives a content at least 640 wide, which scrolls sideways, and 700 high unless its
      // layout needs more.
      content->resize(viewport()->size().expandedTo(content->minimumSizeHint()));
    }
  }
};

// Tooltips, the notice of missing foods and the error thrown by Parts() all use this text, so a
// food reads the same in each of them.
QString IngredientText(const Ingredient& ingredient) {
  return u'«' + FromUtf8(ingredient.name) + QStringLiteral("» (") + GroupName(ingredient.group) +
         u')';
}

}  // namespace

DishDialog::DishDialog(const OwnFoodCatalogue& foods, const OwnFood* editing, char separator,
                       std::function<void(const OwnFood&)> save, QWidget* parent)
    : QDialog(parent),
      foods_(foods),
      separator_(separator),
      save_(std::move(save)),
      index_(foods.Products().Names) {
  // A copy, so the saved id and values stay at hand for Find(), Dish() and ShowValues() whatever
  // becomes of the caller's object.
  if (editing) editing_ = *editing;
  setObjectName(QLatin1String(dish_names::kDialog));
  setWindowTitle(editing ? QStringLiteral("Изменить блюдо") : QStringLiteral("Новое блюдо"));

  name_ = new QLineEdit;
  name_->setObjectName(QLatin1String(dish_names::kName));
  name_->setMaxLength(static_cast<int>(kMaxNameLength));
  name_->setPlaceholderText(QStringLiteral("например, Борщ"));
  group_ = new QComboBox;
  group_->setObjectName(QLatin1String(dish_names::kGroup));
  // Dish() reads the group back as the box's current index, so an entry's position in the box has
  // to be the group's number.
  FillGroups(group_, editing ? editing->group : 0);

  auto* columns = new QHBoxLayout;
  // Both parts must be built before any field is filled: AddIngredient() and a change of cooked_
  // run ShowValues(), which writes to the values table and note made by CreateValuesPart().
  columns->addWidget(CreateIngredientsPart(), 3);
  columns->addWidget(CreateValuesPart(), 2);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("&Название:"), name_);
  fields->addRow(QStringLiteral("&Группа:"), group_);

  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("DishContent"));
  auto* inside = new QVBoxLayout(content);
  inside->addLayout(fields);
  inside->addLayout(columns, 1);
  content->setMinimumSize(640, 520);
  // On a small screen the dialog takes what room there is and its content
  // scrolls, the buttons kept in sight below it.
  auto* scroll = new ContentScroll;
  scroll->setObjectName(QStringLiteral("DishScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(content);
  KeepFocusInView(scroll);

  auto* buttons = new QDialogButtonBox;
  buttons->setObjectName(QLatin1String(dish_names::kButtons));
  QPushButton* saveButton =
      buttons->addButton(QStringLiteral("Сохранить"), QDialogButtonBox::AcceptRole);
  saveButton->setAutoDefault(false);
  buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &DishDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &DishDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll, 1);
  layout->addWidget(buttons);

  if (editing) {
    name_->setText(FromUtf8(editing->product.Name));
    for (const Ingredient& ingredient : editing->ingredients) {
      // The grams go in as text in the user's number format, because the table cell is what
      // Ingredients() later parses. The number inside the ingredient is not read by
      // AddIngredient().
      AddIngredient(ingredient, FromUtf8(FormatDecimal(ingredient.grams, separator_)));
    }
    // A weight that is the ingredients' own shows as the field left empty.
    const bool raw = [&] {
      // Ingredients of 300 g and 200 g saved with a yield of 500 g leave the field empty, so the
      // yield goes on following the ingredients when they are edited. Saved with 430 g, the weight
      // is filled in and stays fixed.
      Decimal4 sum = 0;
      for (const Ingredient& ingredient : editing->ingredients) sum += ingredient.grams;
      return sum == editing->cookedGrams;
    }();
    if (!raw) cooked_->setText(FromUtf8(FormatDecimal(editing->cookedGrams, separator_)));
    portions_->SetPortions(editing->portions);
  }
  addedRow_ = -1;
  // For a new dish no AddIngredient() call has run, so these calls give the window its first note
  // and blank values. ShowMissing() goes first because ShowValues() looks at whether its notice is
  // hidden.
  ShowMissing();
  ShowValues();
  Find({});
  resize(kDishDialogSize);
  name_->setFocus(Qt::OtherFocusReason);
}

DishDialog::~DishDialog() = default;

QWidget* DishDialog::CreateIngredientsPart() {
  find_ = new QLineEdit;
  find_->setObjectName(QLatin1String(dish_names::kFind));
  find_->setPlaceholderText(QStringLiteral("Найти продукт, как Ctrl+F: начала слов названия"));
  find_->setClearButtonEnabled(true);
  // Lets eventFilter() turn the arrow and page keys into moves in the found list, and Enter into
  // adding the current food.
  find_->installEventFilter(this);
  connect(find_, &QLineEdit::textChanged, this, &DishDialog::Find);

  found_ = new QTreeWidget;
  found_->setObjectName(QLatin1String(dish_names::kFound));
  found_->setAccessibleName(QStringLiteral("Найденные продукты"));
  found_->setColumnCount(2);
  found_->setHeaderHidden(true);
  found_->setRootIsDecorated(false);
  found_->setUniformRowHeights(true);
  // The field keeps the keyboard; its arrow keys move through the foods.
  found_->setFocusPolicy(Qt::NoFocus);
  found_->header()->setStretchLastSection(false);
  found_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  found_->header()->setSectionResizeMode(1, QHeaderView::Fixed);
  // A fixed width taken from the widest group name keeps the column still from one search to the
  // next, and the food names get the rest.
  found_->header()->resizeSection(1, WidestGroupName(found_->fontMetrics()) + 12);
  found_->setMinimumHeight(110);
  // Activating an item in the list comes here, while Enter in the find field goes through
  // eventFilter(). Both end in AddFound() with a row number that also indexes matches_.
  connect(found_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { AddFound(found_->indexOfTopLevelItem(item)); });

  nothingFound_ = new NoticeLabel(QStringLiteral("Ничего не найдено"), this);
  nothingFound_->setObjectName(QLatin1String(dish_names::kNothingFound));
  nothingFound_->hide();

  ingredients_ = MakeTable(dish_names::kIngredients, QStringLiteral("Ингредиенты"),
                           {QStringLiteral("Продукт"), QStringLiteral("Граммы")}, 0, 90, true);
  ingredients_->installEventFilter(this);
  // Rows filled by AddIngredient() do not arrive here, since it blocks the table's signals. What
  // does arrive is a changed grams text, whether or not it can be read as a number: an unreadable
  // one is reported in the note, and the focus still moves on.
  connect(ingredients_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() != kIngredientGrams) return;
    ShowValues();
    // The grams of the food just added typed: on to the next food, once the
    // table has closed the editor and taken the focus back.
    if (item->row() == addedRow_) {
      // Cleared before the jump so that a later correction of the same grams leaves the cursor in
      // the table.
      addedRow_ = -1;
      // With find_ as the timer's context, the call is dropped if the field is destroyed before
      // the event loop gets to it.
      QTimer::singleShot(0, find_, [this] {
        find_->clear();
        find_->setFocus(Qt::OtherFocusReason);
      });
    }
  });

  remove_ = new QPushButton(QStringLiteral("Убрать ингредиент"));
  remove_->setObjectName(QLatin1String(dish_names::kRemove));
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
  // this one and drop a row.
  remove_->setAutoDefault(false);
  connect(remove_, &QPushButton::clicked, this, &DishDialog::RemoveIngredient);

  missing_ = new NoticeLabel(QString(), this);
  missing_->setObjectName(QLatin1String(dish_names::kMissing));
  missing_->setWordWrap(true);
  missing_->setTextFormat(Qt::PlainText);
  missing_->hide();

  cooked_ = new QLineEdit;
  cooked_->setObjectName(QLatin1String(dish_names::kYield));
  connect(cooked_, &QLineEdit::textChanged, this, &DishDialog::ShowValues);

  portions_ = new PortionsEditor(dish_names::kPortions, separator_);

  auto* findLabel = new QLabel(QStringLiteral("&Добавить ингредиент (Enter добавляет найденный):"));
  findLabel->setBuddy(find_);
  auto* ingredientsLabel = new QLabel(QStringLiteral("&Ингредиенты и их граммы до готовки:"));
  ingredientsLabel->setBuddy(ingredients_);
  auto* cookedLabel = new QLabel(QStringLiteral("&Вес готового блюда, г:"));
  cookedLabel->setBuddy(cooked_);
  auto* portionsLabel = new QLabel(QStringLiteral("&Порции:"));
  portionsLabel->setBuddy(portions_->Table());

  auto* removeRow = new QHBoxLayout;
  removeRow->addStretch(1);
  removeRow->addWidget(remove_);
  auto* cookedRow = new QHBoxLayout;
  cookedRow->addWidget(cookedLabel);
  cookedRow->addWidget(cooked_, 1);

  auto* part = new QWidget;
  auto* layout = new QVBoxLayout(part);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(findLabel);
  layout->addWidget(find_);
  layout->addWidget(found_, 1);
  layout->addWidget(nothingFound_);
  layout->addWidget(ingredientsLabel);
  layout->addWidget(ingredients_, 2);
  layout->addLayout(removeRow);
  layout->addWidget(missing_);
  layout->addLayout(cookedRow);
  layout->addWidget(portionsLabel);
  layout->addWidget(portions_);
  return part;
}

QWidget* DishDialog::CreateValuesPart() {
  values_ = MakeTable(dish_names::kValues, QStringLiteral("Состав блюда на 100 г"),
                      {QStringLiteral("На 100 г блюда"), QString()},
                      static_cast<int>(kReportBlockCount), 90, false);
  // Row number and block number are the same. The items are made once here, and ShowValues() only
  // changes the text of the value items, so it can rely on each of them being there.
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    auto* label = new QTableWidgetItem(FromUtf8(ValueLabel(block)));
    label->setToolTip(label->text());  // cut at the column's edge on a small screen
    values_->setItem(static_cast<int>(block), kDishLabel, label);
    auto* value = new QTableWidgetItem;
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    values_->setItem(static_cast<int>(block), kDishValue, value);
  }
  valuesNote_ = new QLabel;
  valuesNote_->setObjectName(QLatin1String(dish_names::kValuesNote));
  valuesNote_->setWordWrap(true);
  valuesNote_->setTextFormat(Qt::PlainText);
  auto* title = new QLabel(QStringLiteral("&Состав на 100 г готового блюда:"));
  title->setBuddy(values_);

  auto* part = new QWidget;
  auto* layout = new QVBoxLayout(part);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(title);
  layout->addWidget(values_, 1);
  layout->addWidget(valuesNote_);
  return part;
}

// Rebuilds matches_ and the visible list together. They must keep the same order and length,
// because AddFound() turns a list row straight into an index of matches_.
void DishDialog::Find(const QString& text) {
  matches_ = index_.Find(text.toStdString());
  // The dish itself is no ingredient of its own.
  if (editing_) {
    // Compared by id, so another food with the same name stays in the list. A match for which
    // InRow() gives null stays too.
    std::erase_if(matches_, [this](FoodMatch match) {
      const OwnFood* food = foods_.InRow(match.group, match.row);
      return food && food->id == editing_->id;
    });
  }
  // Cut only after the dish itself is taken out, so it does not use up a place: 51 matches with
  // the dish among them still show 50 foods.
  if (matches_.size() > kMostFound) matches_.resize(kMostFound);
  found_->clear();
  QList<QTreeWidgetItem*> rows;
  for (const FoodMatch match : matches_) {
    auto* row = new QTreeWidgetItem({FromUtf8(index_.Name(match)), GroupName(match.group)});
    row->setToolTip(0, PlainToolTip(row->text(0)));
    row->setForeground(1, QApplication::palette().brush(QPalette::PlaceholderText));
    rows.append(row);
  }
  found_->addTopLevelItems(rows);
  // The first match is made current so that Enter adds it without an arrow key being pressed.
  if (!rows.isEmpty()) found_->setCurrentItem(rows.front());
  // An empty or blank search is not a failed one, so the notice stays hidden for it even when the
  // list is empty.
  const bool nothing = rows.isEmpty() && !text.trimmed().isEmpty();
  nothingFound_->setVisible(nothing);
}

bool DishDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == find_) {
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        // The list never has the focus, so the key event is handed to it directly. Returning true
        // keeps the field from acting on the key as well.
        QApplication::sendEvent(found_, key);
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (QTreeWidgetItem* current = found_->currentItem()) {
          AddFound(found_->indexOfTopLevelItem(current));
        }
        // Enter is consumed even when there is no current food. Passed on, it could reach the
        // dialog and press its default button.
        return true;
      default:
        return false;
    }
  }
  // The table has the key only while no grams are being typed: the editor
  // has it then.
  if (watched == ingredients_ && key->key() == Qt::Key_Delete &&
      ingredients_->currentColumn() == kIngredientFood) {
    // Only with the current cell in the food column. Delete on a grams cell is passed on and does
    // not remove the row.
    RemoveIngredient();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void DishDialog::AddFound(int row) {
  // indexOfTopLevelItem() gives -1 for an item that is not in the list, and that is turned away
  // here along with a row past the end of matches_.
  if (row < 0 || static_cast<std::size_t>(row) >= matches_.size()) return;
  const FoodMatch match = matches_[static_cast<std::size_t>(row)];
  // The new row starts with empty grams, so until they are typed the preview shows a message in
  // place of fresh values. No search is made here for a row with the same food: adding it twice
  // gives two rows.
  AddIngredient({index_.Name(match), match.group, 0}, {});
  // AddIngredient() appends, so the new row is the last one. A row still waiting from an earlier
  // add is forgotten: only the latest returns the cursor to the find field.
  addedRow_ = ingredients_->rowCount() - 1;
  ingredients_->setFocus(Qt::OtherFocusReason);
  ingredients_->setCurrentCell(addedRow_, kIngredientGrams);
  ingredients_->editItem(ingredients_->item(addedRow_, kIngredientGrams));
}

void DishDialog::AddIngredient(const Ingredient& ingredient, const QString& grams) {
  // Without this, placing the grams cell would send itemChanged and work out the values an extra
  // time. Only the table's own signals are held back; its model still tells the view of the new
  // row. The refresh is done once, at the end.
  const QSignalBlocker quiet(ingredients_);
  const int row = ingredients_->rowCount();
  ingredients_->insertRow(row);
  auto* food = new QTableWidgetItem(FromUtf8(ingredient.name));
  // Leaving out Qt::ItemIsEditable keeps the name as it was found: a food is replaced by removing
  // its row and adding another.
  food->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  // Name and group together are the key by which the catalogue is asked for the product, so
  // Ingredients() and ShowMissing() read them from these roles and not from the visible text.
  food->setData(kNameRole, FromUtf8(ingredient.name));
  food->setData(kGroupRole, ingredient.group);
  food->setToolTip(PlainToolTip(IngredientText(ingredient)));
  // A saved dish may name a food that is gone. Its row is kept, struck out, so that the user sees
  // what to remove.
  if (!foods_.Product(ingredient)) {
    QFont font = food->font();
    font.setStrikeOut(true);
    food->setFont(font);
    food->setToolTip(
        PlainToolTip(IngredientText(ingredient) + QStringLiteral(": его больше нет в списках")));
  }
  ingredients_->setItem(row, kIngredientFood, food);
  auto* amount = new QTableWidgetItem(grams);
  amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  amount->setData(Qt::AccessibleDescriptionRole,
                  QStringLiteral("Граммы продукта «%1»").arg(FromUtf8(ingredient.name)));
  ingredients_->setItem(row, kIngredientGrams, amount);
  ShowMissing();
  ShowValues();
}

void DishDialog::RemoveIngredient() {
  const int row = ingredients_->currentRow();
  // The current row is -1 when no cell is current, as in an empty table.
  if (row < 0) return;
  ingredients_->removeRow(row);
  // Keeps addedRow_ on the same ingredient when rows shift: with row 3 waiting, removing row 1
  // makes it 2, removing row 3 itself makes it -1, and removing row 4 leaves it alone.
  if (addedRow_ == row) {
    addedRow_ = -1;
  } else if (row < addedRow_) {
    --addedRow_;
  }
  ShowMissing();
  ShowValues();
}

// Goes through the rows from the top and stops at the first whose grams are refused, so the
// message names one food at a time. No partial list comes back.
std::vector<Ingredient> DishDialog::Ingredients() const {
  std::vector<Ingredient> ingredients;
  for (int row = 0; row < ingredients_->rowCount(); ++row) {
    const QTableWidgetItem* food = ingredients_->item(row, kIngredientFood);
    // The reference is good until the vector grows again, which happens only in the next turn of
    // the loop.
    Ingredient& ingredient = ingredients.emplace_back();
    ingredient.name = food->data(kNameRole).toString().toStdString();
    ingredient.group = food->data(kGroupRole).toInt();
    const QTableWidgetItem* grams = ingredients_->item(row, kIngredientGrams);
    ingredient.grams =
        ReadOwnGrams(grams ? grams->text().trimmed().toStdString() : std::string(),
                     "Граммы продукта «" + ingredient.name + "»", kMaxOwnGrams, separator_);
  }
  return ingredients;
}

// Keeps the order of the ingredients and pairs each one's grams with the product pointer the
// catalogue gives. The food's present values are therefore used, not those it had when the dish
// was last saved.
std::vector<DishPart> DishDialog::Parts(const std::vector<Ingredient>& ingredients) const {
  std::vector<DishPart> parts;
  for (const Ingredient& ingredient : ingredients) {
    const ProductBaseRec* product = foods_.Product(ingredient);
    if (!product) {
      throw OwnFoodError("Продукта " + IngredientText(ingredient).toStdString() +
                         " больше нет в списках: уберите его из блюда или замените");
    }
    parts.push_back({product, ingredient.grams});
  }
  return parts;
}

Decimal4 DishDialog::CookedGrams(const std::vector<DishPart>& parts) const {
  const std::string typed = cooked_->text().trimmed().toStdString();
  // Spaces alone count as empty because the text is trimmed first. The kMaxOwnGrams limit is
  // passed only for a typed weight, not for the sum of the parts.
  if (typed.empty()) return RawGrams(parts);
  return ReadOwnGrams(typed, "Вес готового блюда", kMaxOwnGrams, separator_);
}

OwnFood DishDialog::Dish() const {
  OwnFood dish;
  // Keeping the id marks the result as the same dish changed. A new dish leaves with the id that
  // OwnFood starts with.
  if (editing_) dish.id = editing_->id;
  dish.kind = OwnFoodKind::kDish;
  dish.group = group_->currentIndex();
  dish.ingredients = Ingredients();
  const std::vector<DishPart> parts = Parts(dish.ingredients);
  // With no ingredients the weight and values stay as OwnFood starts them, and nothing is thrown
  // for that here. accept() hands the result to foods_.Check() before saving.
  if (!parts.empty()) {
    dish.cookedGrams = CookedGrams(parts);
    if (dish.cookedGrams > 0) dish.product = DishValues(parts, dish.cookedGrams);
  }
  // Set after DishValues(), whose result replaces the whole product record: a name stored earlier
  // would be lost.
  dish.product.Name = name_->text().trimmed().toStdString();
  dish.portions = portions_->Portions();
  return dish;
}

// Typing passes through unfinished states, so an OwnFoodError here becomes the note under the
// table and not an error box. With 300 g and 200 g of ingredients and a typed yield of 430 g, the
// note speaks of 500 g giving 430 g.
void DishDialog::ShowValues() {
  std::optional<ProductBaseRec> values;
  QString note;
  try {
    const std::vector<Ingredient> ingredients = Ingredients();
    if (ingredients.empty()) {
      note = QStringLiteral("Добавьте ингредиенты: найдите каждый в поле поиска слева.");
    } else {
      const std::vector<DishPart> parts = Parts(ingredients);
      const Decimal4 cooked = CookedGrams(parts);
      values = DishValues(parts, cooked);
      note = QStringLiteral("Из %1 г ингредиентов выходит %2 г блюда.")
                 .arg(FromUtf8(FormatDecimal(RawGrams(parts), separator_)),
                      FromUtf8(FormatDecimal(cooked, separator_)));
    }
  } catch (const OwnFoodError& e) {
    note = FromUtf8(e.what()) + u'.';
    // Until it is removed, an ingredient gone from the lists leaves the
    // dish with the values it was saved with.
    if (editing_ && !missing_->isHidden()) {
      values = editing_->product;
      note += QStringLiteral(" Показан состав сохранённого блюда.");
    }
  }
  cooked_->setPlaceholderText(QStringLiteral("пусто — вес ингредиентов"));
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    // With no values every cell is emptied, so numbers from an earlier state do not stay beside an
    // error message.
    values_->item(static_cast<int>(block), kDishValue)
        ->setText(values ? FromUtf8(ReportNumber((*values).*kReportBlocks[block].field, separator_))
                         : QString());
  }
  valuesNote_->setText(note);
}

// Reads the rows directly and not through Ingredients(), which throws on grams not yet typed: a
// missing food has to be named even then. The 0 for grams is only a filler, as the lookup is by
// name and group.
void DishDialog::ShowMissing() {
  QStringList gone;
  for (int row = 0; row < ingredients_->rowCount(); ++row) {
    const QTableWidgetItem* food = ingredients_->item(row, kIngredientFood);
    const Ingredient ingredient{food->data(kNameRole).toString().toStdString(),
                                food->data(kGroupRole).toInt(), 0};
    if (!foods_.Product(ingredient)) gone << IngredientText(ingredient);
  }
  missing_->setVisible(!gone.isEmpty());
  if (gone.isEmpty()) return;
  missing_->setText(
      (gone.size() == 1 ? QStringLiteral("Этого продукта больше нет в списках: ")
                        : QStringLiteral("Этих продуктов больше нет в списках: ")) +
      gone.join(QStringLiteral(", ")) +
      QStringLiteral(". Блюдо остаётся таким, каким было сохранено; чтобы сохранить его снова, "
                     "уберите их или замените."));
}

// The order matters: the dish is read, checked against the catalogue, saved, and only then is the
// dialog closed. An exception from any of the first three steps skips QDialog::accept(), so what
// was typed stays on screen.
void DishDialog::accept() {
  RunHandler(this, [this] {
    const OwnFood dish = Dish();
    foods_.Check(dish);
    save_(dish);
    QDialog::accept();
  });
}

void DishDialog::showEvent(QShowEvent* event) {
  // Fitted only at the first showing, so a dialog shown again keeps the size and place it was
  // given since. If there is no screen yet, placed_ stays false and the next showing tries again.
  if (!placed_ && screen()) {
    placed_ = true;
    FitWindowToItsScreen(this);
  }
  QDialog::showEvent(event);
}

}  // namespace vitogram
