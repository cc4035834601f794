/*
 * Lists the keeper's foods, one row each, and turns the user's commands into calls on the keeper.
 * The window holds no copy of the foods: a row stores the index of its food, and Current() looks
 * that index up in the keeper's vector each time. So the rows are right only as long as
 * ShowFoods() runs again after each change to the foods; no command here calls it, that is left to
 * the keeper's side. Commands run inside RunHandler, so an exception from the keeper ends the
 * command there and skips the steps after the failed call.
 */
#include "app/ownfoods/ownfoodswindow.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/kit/controls.h"
#include "app/kit/errordisplay.h"
#include "app/kit/notices.h"
#include "app/kit/productgroups.h"
#include "app/kit/userfolders.h"
#include "app/kit/utf8.h"
#include "app/ownfoods/dishdialog.h"
#include "app/ownfoods/ownfooddialog.h"
#include "app/ownfoods/ownfoodkeeper.h"

namespace vitogram {
namespace {

namespace own_foods_names {
constexpr char kWindow[] = "OwnFoodsWindow";
constexpr char kList[] = "OwnFoodsList";
constexpr char kEmpty[] = "OwnFoodsEmpty";
constexpr char kNewFood[] = "NewOwnFood";
constexpr char kNewDish[] = "NewDish";
constexpr char kEdit[] = "EditOwnFood";
constexpr char kDelete[] = "DeleteOwnFood";
constexpr char kImport[] = "ImportOwnFoods";
constexpr char kExport[] = "ExportOwnFoods";
constexpr char kDeleteBox[] = "DeleteOwnFoodConfirmation";
constexpr char kImportedBox[] = "OwnFoodsImported";
}  // namespace own_foods_names

enum ListColumn { kListName, kListGroup, kListKind, kListColumns };

// Where a row keeps the index of its food in the keeper's foods.
constexpr int kIndexRole = Qt::UserRole;

constexpr QSize kOwnFoodsWindowSize(700, 440);

const QString kCsvFilter = QStringLiteral("Таблица CSV (*.csv);;Все файлы (*)");

// QFile::encodeName gives the 8-bit form of a file name that native file calls take.
std::filesystem::path FromQString(const QString& file) {
  return std::filesystem::path(QFile::encodeName(file).toStdString());
}

QString KindText(OwnFoodKind kind) {
  return kind == OwnFoodKind::kDish ? QStringLiteral("Блюдо") : QStringLiteral("Продукт");
}

}  // namespace

// The order of the calls is fixed: CreateUi() puts the actions on buttons, and ShowFoods() uses
// both the list and the actions. The keeper must be ready to give its foods by now, as ShowFoods()
// asks for them.
OwnFoodsWindow::OwnFoodsWindow(OwnFoodKeeper& keeper, char separator, QWidget* parent)
    : ToolWindow({own_foods_names::kWindow, QStringLiteral("Мои продукты"), kOwnFoodsWindowSize},
                 parent),
      keeper_(keeper),
      separator_(separator) {
  CreateActions();
  CreateUi();
  ShowFoods();
}

void OwnFoodsWindow::CreateActions() {
  newFood_ = MakeToolAction(this, own_foods_names::kNewFood, QStringLiteral("Новый продукт…"),
                            QKeySequence(Qt::CTRL | Qt::Key_N));
  newDish_ = MakeToolAction(this, own_foods_names::kNewDish, QStringLiteral("Новое блюдо…"),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
  edit_ = MakeToolAction(this, own_foods_names::kEdit, QStringLiteral("Изменить…"),
                         QKeySequence(Qt::Key_F2));
  delete_ = MakeToolAction(this, own_foods_names::kDelete, QStringLiteral("Удалить"),
                           QKeySequence(Qt::Key_Delete));
  import_ = MakeToolAction(this, own_foods_names::kImport, QStringLiteral("Импорт…"));
  export_ = MakeToolAction(this, own_foods_names::kExport, QStringLiteral("Экспорт…"));
  // Connects one action to one member function. The wrapper stands here once for all six commands,
  // so that what a command throws is handled before control goes back to Qt's event loop. The
  // inner lambdas copy the member pointer, since run is gone when the action fires.
  const auto run = [this](QAction* action, void (OwnFoodsWindow::*command)()) {
    connect(action, &QAction::triggered, this,
            [this, command] { RunHandler(this, [this, command] { (this->*command)(); }); });
  };
  run(newFood_, &OwnFoodsWindow::NewFood);
  run(newDish_, &OwnFoodsWindow::NewDish);
  run(edit_, &OwnFoodsWindow::EditCurrent);
  run(delete_, &OwnFoodsWindow::DeleteCurrent);
  run(import_, &OwnFoodsWindow::Import);
  run(export_, &OwnFoodsWindow::Export);
}

void OwnFoodsWindow::CreateUi() {
  list_ = new QTreeWidget;
  list_->setObjectName(QLatin1String(own_foods_names::kList));
  list_->setAccessibleName(QStringLiteral("Мои продукты и блюда"));
  list_->setColumnCount(kListColumns);
  list_->setHeaderLabels(
      {QStringLiteral("Название"), QStringLiteral("Группа"), QStringLiteral("Вид")});
  // The list is flat, so no room is kept for expanding arrows.
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAllColumnsShowFocus(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Double click and F2 mean the edit dialog here, so neither may open an editor in the row.
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionResizeMode(kListName, QHeaderView::Stretch);
  list_->header()->setSectionResizeMode(kListGroup, QHeaderView::Fixed);
  // The width comes from the widest group name there is, not from the rows, so the column stays
  // put when foods come and go; 16 pixels are added as margin.
  list_->header()->resizeSection(kListGroup, WidestGroupName(list_->fontMetrics()) + 16);
  list_->header()->setSectionResizeMode(kListKind, QHeaderView::ResizeToContents);
  connect(list_, &QTreeWidget::itemActivated, this,
          [this] { RunHandler(this, [this] { EditCurrent(); }); });
  // Covers moves within the list and its clearing; ShowFoods() sets the same two actions itself
  // for the case where no change is signalled.
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
    edit_->setEnabled(Current() != nullptr);
    delete_->setEnabled(Current() != nullptr);
  });

  // Stands above the list and is shown only while there are no foods; ShowFoods() switches it.
  empty_ = new QLabel(QStringLiteral(
      "Здесь будут ваши продукты и блюда. «Новый продукт…» записывает продукт с его этикетки, "
      "«Новое блюдо…» считает блюдо по его ингредиентам и весу готового блюда. Каждый появится "
      "курсивом в конце списка своей группы, и его можно найти по Ctrl+F."));
  empty_->setObjectName(QLatin1String(own_foods_names::kEmpty));
  empty_->setWordWrap(true);
  empty_->setTextFormat(Qt::PlainText);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(MakeToolButtonRow({newFood_, newDish_, edit_, delete_, import_, export_},
                                      KeysOnButton::kHidden));
  layout->addWidget(empty_);
  layout->addWidget(list_, 1);
}

void OwnFoodsWindow::FirstShown() {
  list_->setFocus(Qt::OtherFocusReason);
}

void OwnFoodsWindow::ShowFoods() {
  // The foods may already be new ones, so the row's index points into them:
  // the name shown is the one chosen.
  const QTreeWidgetItem* chosen = list_->currentItem();
  const QString current = chosen ? chosen->text(kListName) : QString();
  const OwnFoodCatalogue& foods = keeper_.Foods();
  list_->clear();
  QList<QTreeWidgetItem*> rows;
  // The position i serves twice: it is stored in the row for Current(), and it is what the
  // left-out entries refer to. For i = 2, a dish with an entry whose index is 2 gets «Блюдо, не в
  // списках: » and the reason as its kind.
  for (std::size_t i = 0; i < foods.Foods().size(); ++i) {
    const OwnFood& food = foods.Foods()[i];
    // Item texts are shown as plain text.
    QString kind = KindText(food.kind);
    for (const LeftOutFood& left : foods.LeftOut()) {
      if (left.index == i) kind += QStringLiteral(", не в списках: ") + FromUtf8(left.why);
    }
    auto* row = new QTreeWidgetItem({FromUtf8(food.product.Name), GroupName(food.group), kind});
    row->setData(kListName, kIndexRole, static_cast<qulonglong>(i));
    row->setToolTip(kListName, PlainToolTip(row->text(kListName)));
    rows.append(row);
  }
  list_->addTopLevelItems(rows);
  empty_->setVisible(rows.isEmpty());
  // The first row is the fallback, then the remembered name overrides it. With A, B, C listed and
  // B current, a refill after B was deleted finds no B and stays on A.
  if (!rows.isEmpty()) list_->setCurrentItem(rows.front());
  if (!current.isEmpty()) SelectByName(current);
  // Needed although currentItemChanged does the same: a list that was empty and stays empty
  // signals no change, and both actions must still be disabled.
  edit_->setEnabled(Current() != nullptr);
  delete_->setEnabled(Current() != nullptr);
  export_->setEnabled(!rows.isEmpty());
}

// The pointer leads into the keeper's own vector, so it holds only until the foods change; callers
// that open a dialog copy the food first. An index past the end, such as 5 with five foods left,
// gives null instead of a read outside the vector.
const OwnFood* OwnFoodsWindow::Current() const {
  const QTreeWidgetItem* row = list_->currentItem();
  if (!row) return nullptr;
  const std::size_t index = row->data(kListName, kIndexRole).toULongLong();
  const std::vector<OwnFood>& foods = keeper_.Foods().Foods();
  return index < foods.size() ? &foods[index] : nullptr;
}

// Takes the first row whose name matches exactly; when none does, the current row stays as it is.
void OwnFoodsWindow::SelectByName(const QString& name) {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    if (list_->topLevelItem(i)->text(kListName) == name) {
      list_->setCurrentItem(list_->topLevelItem(i));
      return;
    }
  }
}

void OwnFoodsWindow::NewFood() {
  OpenDialog(nullptr, OwnFoodKind::kFood);
}

void OwnFoodsWindow::NewDish() {
  OpenDialog(nullptr, OwnFoodKind::kDish);
}

void OwnFoodsWindow::EditCurrent() {
  if (const OwnFood* food = Current()) OpenDialog(food, food->kind);
}

// Runs the dialog modally and returns once it is closed, so the locals that the save callback
// refers to outlive it.
void OwnFoodsWindow::OpenDialog(const OwnFood* food, OwnFoodKind kind) {
  // The food as it was when the dialog opened: what the keeper replaces.
  const std::optional<OwnFood> seen = food ? std::optional(*food) : std::nullopt;
  QString saved;
  // Called from the dialog while it is still open. The name is noted after the keeper's call, so a
  // throw leaves saved empty, as cancelling does; the exception goes on to the dialog, which can
  // then stay open for another try.
  const auto save = [this, &seen, &saved](const OwnFood& edited) {
    if (seen) {
      keeper_.Replace(*seen, edited);
    } else {
      keeper_.Add(edited);
    }
    saved = FromUtf8(edited.product.Name);
  };
  const OwnFoodCatalogue& foods = keeper_.Foods();
  const OwnFood* editing = seen ? &*seen : nullptr;
  if (kind == OwnFoodKind::kDish) {
    DishDialog(foods, editing, separator_, save, this).exec();
  } else {
    OwnFoodDialog(foods, editing, separator_, save, this).exec();
  }
  // By now the list should hold the saved food, perhaps under a new name that ShowFoods() could
  // not have looked for, as it knew just the old one.
  if (!saved.isEmpty()) SelectByName(saved);
}

void OwnFoodsWindow::DeleteCurrent() {
  const OwnFood* food = Current();
  if (!food) return;
  // A copy, because the question below runs an event loop and Delete() changes the vector that
  // food points into.
  const OwnFood seen = *food;
  const QString name = FromUtf8(seen.product.Name);
  QStringList dishes;
  // Dishes refer to their ingredients by name, so the names are compared. The break lists a dish
  // once even if it has the food among its ingredients twice.
  for (const OwnFood& other : keeper_.Foods().Foods()) {
    for (const Ingredient& ingredient : other.ingredients) {
      if (ingredient.name == seen.product.Name) {
        dishes << u'«' + FromUtf8(other.product.Name) + u'»';
        break;
      }
    }
  }
  // The name is filled in before the dishes are appended, so a percent sign in a dish's name is
  // not taken for a placeholder.
  QString text = QStringLiteral(
                     "Удалить «%1» из ваших продуктов? Записанные в дневник дни его "
                     "сохранят.")
                     .arg(name);
  if (!dishes.isEmpty()) {
    text += QStringLiteral("\n\nОн входит в блюда ") + dishes.join(QStringLiteral(", ")) +
            QStringLiteral(": они останутся такими, какими были сохранены.");
  }
  if (!Confirm(this, {own_foods_names::kDeleteBox, QStringLiteral("Удалить"), text,
                      QStringLiteral("Удалить"), false})) {
    return;
  }
  keeper_.Delete(seen);
}

void OwnFoodsWindow::Import() {
  const std::optional<QString> file = AskFileToOpen(
      this, FileKind::kDocument, QStringLiteral("Импорт продуктов и блюд"), kCsvFilter);
  if (!file) return;
  // If this throws, no result box appears. A count of 0 is no error and gets a message of its own.
  const std::size_t added = keeper_.Import(FromQString(*file));
  QMessageBox box(QMessageBox::Information, QStringLiteral("Импорт продуктов и блюд"),
                  added == 0 ? QStringLiteral("В файле нет ни одного продукта.")
                             : QStringLiteral("Добавлено продуктов и блюд: %1.").arg(added),
                  QMessageBox::Ok, this);
  box.setObjectName(QLatin1String(own_foods_names::kImportedBox));
  box.exec();
}

void OwnFoodsWindow::Export() {
  const std::optional<QString> file =
      AskFileToSave(this, FileKind::kDocument, QStringLiteral("Экспорт продуктов и блюд"),
                    kCsvFilter, QStringLiteral("мои продукты.csv"));
  if (!file) return;
  // The notice comes after the call, so it appears only when the export did not throw.
  keeper_.Export(FromQString(*file));
  ShowPassingNotice(this, QStringLiteral("Экспорт записан: ") + QFileInfo(*file).fileName());
}

}  // namespace vitogram
