// The user's own foods and dishes through the program's windows, on the
// small catalogue in fixtures/catalogue (comma decimals), with the diary's
// folder (XDG_DATA_HOME) in a scratch directory of each test: a food and a
// dish made through their dialogs and seen at once in their lists and by
// Ctrl+F, pressed, recorded, repeated, found after a new start-up, edited
// and deleted; what is refused; export and import.

#include <filesystem>
#include <memory>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>

#include "app/calorie/productlist.h"
#include "diary/diary.h"
#include "testing/diary_records.h"
#include "testing/window_testing.h"

namespace vitogram {
namespace {

// Drives the running program by widget name, types and clicks as a user would, then checks the
// lists, the report and the diary file. A test starts the program with StartUpShown, opens the own
// foods' window and triggers its actions. The modal dialogs an action opens are answered by a
// ModalScript, which has to exist before the action is triggered, because the dialog closes before
// the trigger returns. MakeSyrnikiAndPorridge gives several tests the same two foods, so their
// numbers all derive from 220,5 kcal, 100 g of rice and 300 g cooked. What was saved is read back
// through a separate Diary on the same file.
const QString kCatalogue = QStringLiteral(VITOGRAM_UI_FIXTURES "/catalogue");

// The modal windows a test answers, by class.
constexpr char kBox[] = "QMessageBox";
constexpr char kFiles[] = "QFileDialog";
// Classes in a namespace carry its prefix here, as their Qt class names do; Qt's own dialogs have
// none.
constexpr char kFoodDialog[] = "vitogram::OwnFoodDialog";
constexpr char kDishDialog[] = "vitogram::DishDialog";
constexpr char kRecordDialog[] = "vitogram::RecordMealDialog";

// The rows of the own foods' list: name | group | kind.
QStringList ListRows(const QTreeWidget* list) {
  // The three columns are joined into one string, so a single comparison with a QStringList checks
  // row count, order, name, group and kind together.
  QStringList rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = list->topLevelItem(i);
    rows.append(row->text(0) + " | " + row->text(1) + " | " + row->text(2));
  }
  return rows;
}

// The names of a product list's rows.
QStringList Names(const ProductListEditor* list) {
  // Rows come in the order of the list. Own foods follow the catalogue's, so tests look for a
  // newly made one with back() or at RowCount() - 1.
  QStringList names;
  for (int row = 0; row < list->Rows().RowCount(); ++row) {
    names.append(QString::fromStdString(list->Rows().Key(row)));
  }
  return names;
}

// Types a value into the row of the report line `block` of a food's table.
void TypeValue(QWidget* dialog, int block, const QString& value) {
  // Column 1 holds the value. The text is set on the item itself, with no cell editor and no focus
  // needed; aLabelIsTypedLineByLine covers real typing. Block 0 is the energy and block 2 the
  // protein.
  Find<QTableWidget>(dialog, "OwnFoodValues")->item(block, 1)->setText(value);
}

// In the dish dialog: finds `text`, adds the food found first by Enter and
// types its grams, ended by Enter, which goes back to the find.
void AddIngredient(QWidget* dialog, const QString& text, const QString& grams) {
  // The keyboard goes where the focus is only in the active window; with no
  // window manager, a box closed over the dialog gives it back no activation.
  dialog->activateWindow();
  // qFatal stops the whole run, where a failed QVERIFY would merely return from this helper and
  // let the caller type into the wrong window.
  if (!QTest::qWaitForWindowActive(dialog)) qFatal("the dish dialog is not active");
  auto* find = Find<QLineEdit>(dialog, "DishFind");
  find->setFocus();
  TypeText(find, text);
  QTest::keyClick(find, Qt::Key_Return);
  // Enter in the find is expected to move the focus into the new row's grams, so the editor is
  // taken from the focus and not looked up by name. If the focus is still in the find, nothing was
  // added and the grams would be typed as a search.
  QWidget* editor = QApplication::focusWidget();
  if (!editor || editor == find) qFatal("no grams to type for %s", qPrintable(text));
  TypeText(editor, grams);
  QTest::keyClick(editor, Qt::Key_Return);
  // Waits until the focus is back, because the next AddIngredient or button click follows
  // directly. This holds even for grams that are not a number, which the test of refused input
  // relies on.
  if (!QTest::qWaitFor([find] { return QApplication::focusWidget() == find; })) {
    qFatal("Enter in the grams did not go back to the find");
  }
}

}  // namespace

// One fixture for all the tests: QTest finds the test functions as private slots through the moc
// data, and runs init before and cleanup after each of them. Each test therefore begins with an
// empty data folder and starts the program itself.
class OwnFoodsWindowsTest : public QObject, public ProgramUnderTest {
  Q_OBJECT

 private slots:
  void init() {
    // Made first here and dropped last in cleanup, so it is alive during set-up and tear-down as
    // well as during the test.
    watchdog_ = std::make_unique<Watchdog>();
    catalogue_ = kCatalogue.toStdString();
    dataHome_ = std::make_unique<QTemporaryDir>();
    // Has to be set before StartUpShown, since the program finds its diary through this variable.
    // The new folder is empty, and the tests use that to prove that nothing was written.
    qputenv("XDG_DATA_HOME", dataHome_->path().toUtf8());
    // Where the program is expected to create its diary below the data folder. The file does not
    // exist until something is saved.
    diaryPath_ = dataHome_->path().toStdString() + "/vitogram/diary.sqlite";
  }
  void cleanup() {
    // The windows go before the directory, so that the program is closed while the folder of its
    // diary still exists.
    windows_ = {};
    dataHome_.reset();
    watchdog_.reset();
  }

  void aFoodAndADishAreMadeAndShownAtOnce();
  void ownFoodsArePressedRecordedRepeatedAndKeptAcrossStartUps();
  void refusedInputKeepsTheDialogOpenAndWritesNothing();
  void aLabelIsTypedLineByLine();
  void screenReadersHearEachControlByItsLabel();
  void aDishWhoseIngredientIsGoneStaysAsSavedUntilMended();
  void exportedFoodsImportIntoAnotherDiary();
  void windowAndDialogsFitTheScreen();

 private:
  QWidget* OpenOwnFoods() {
    Control<QAction>("EditOwnFoods")->trigger();
    auto* window = Control<QWidget>("OwnFoodsWindow");
    // The function returns a pointer, so the plain return inside QVERIFY does not fit here; qFatal
    // ends the run instead.
    if (!QTest::qWaitForWindowExposed(window)) qFatal("«Мои продукты» did not show");
    return window;
  }
  // Comes back after the dialogs that the action opened are closed. Put a ModalScript in place
  // first, or nothing answers them.
  void Trigger(QWidget* window, const char* action) { Find<QAction>(window, action)->trigger(); }
  // Makes «Сырники» (220,5 kcal, 17,25 g protein, a portion of 50 g) and
  // «Каша» (100 g of Рис and 50 g of «Сырники» cooked to 300 g) through the
  // dialogs of `window`.
  void MakeSyrnikiAndPorridge(QWidget* window) {
    // Steps are answered in this order, one for each modal window. The food comes first because
    // the dish takes it as an ingredient. A failed check in a step returns from that lambda alone,
    // not from the test.
    ModalScript script({
        {kFoodDialog,
         [](QWidget* dialog) {
           // The lists' captions in list order, the first list's picked.
           auto* group = Find<QComboBox>(dialog, "OwnFoodGroup");
           QCOMPARE(group->count(), 12);
           QCOMPARE(group->itemText(0), "Молочные продукты:");
           QCOMPARE(group->itemText(11), "Пищевые добавки, соусы:");
           QCOMPARE(group->currentIndex(), 0);
           // The blanks around the name are deliberate: the lists and the diary are later expected
           // to hold «Сырники» without them.
           Find<QLineEdit>(dialog, "OwnFoodName")->setText(QStringLiteral("  Сырники "));
           TypeValue(dialog, 0, QStringLiteral("220,5"));
           TypeValue(dialog, 2, QStringLiteral("17,25"));
           auto* portions = Find<QTableWidget>(dialog, "OwnFoodPortions");
           // The button adds the row whose two cells, name and grams, are filled next; before the
           // click there is no row 0 to write into.
           ClickButton(dialog, QStringLiteral("Добавить порцию"));
           portions->item(0, 0)->setText(QStringLiteral("1 штука"));
           portions->item(0, 1)->setText(QStringLiteral("50"));
           ClickButton(dialog, QStringLiteral("Сохранить"));
         }},
        {kDishDialog,
         [](QWidget* dialog) {
           Find<QLineEdit>(dialog, "DishName")->setText(QStringLiteral("Каша"));
           // Index 4 is «Зернопродукты», the group the dish is listed under later. Its items have
           // the same order as those in the food dialog, counted from 0.
           Find<QComboBox>(dialog, "DishGroup")->setCurrentIndex(4);
           AddIngredient(dialog, QStringLiteral("рис"), QStringLiteral("100"));
           // Finds the food saved by the step before, so a new food can be an ingredient without a
           // restart.
           AddIngredient(dialog, QStringLiteral("сырн"), QStringLiteral("50"));
           // The energy of the ingredients is 323 kcal from 100 g of rice and 110,25 from 50 g of
           // «Сырники», 433,25 in all. Over their own 150 g that is 288,8333 per 100 g; over 300 g
           // cooked it is 144,4167. Protein goes the same way: 15,625 g over 300 g gives 5,2083.
           auto* values = Find<QTableWidget>(dialog, "DishValues");
           // As they are entered: the ingredients' own weight, then cooked.
           QCOMPARE(values->item(0, 1)->text(), "288,8333");
           Find<QLineEdit>(dialog, "DishYield")->setText(QStringLiteral("300"));
           QCOMPARE(values->item(0, 1)->text(), "144,4167");
           QCOMPARE(values->item(2, 1)->text(), "5,2083");
           QCOMPARE(Find<QLabel>(dialog, "DishValuesNote")->text(),
                    "Из 150 г ингредиентов выходит 300 г блюда.");
           ClickButton(dialog, QStringLiteral("Сохранить"));
         }},
    });
    Trigger(window, "NewOwnFood");
    Trigger(window, "NewDish");
    // Fails if a dialog that the script expected never came up.
    QVERIFY(script.Done());
  }

  std::unique_ptr<Watchdog> watchdog_;
  std::unique_ptr<QTemporaryDir> dataHome_;
  std::filesystem::path diaryPath_;
};

void OwnFoodsWindowsTest::aFoodAndADishAreMadeAndShownAtOnce() {
  StartUpShown();
  QWidget* window = OpenOwnFoods();
  // Opening writes nothing.
  QVERIFY(QDir(dataHome_->path()).isEmpty());
  QVERIFY(Find<QLabel>(window, "OwnFoodsEmpty")->isVisible());
  MakeSyrnikiAndPorridge(window);

  QCOMPARE(ListRows(Find<QTreeWidget>(window, "OwnFoodsList")),
           QStringList({"Сырники | Молочные продукты | Продукт", "Каша | Зернопродукты | Блюдо"}));
  // At the end of their lists at once, in italics, told what they are.
  auto* milk = Control<ProductListEditor>("MilkSelect");
  auto* grain = Control<ProductListEditor>("GrainSelect");
  QCOMPARE(Names(milk).back(), "Сырники");
  QCOMPARE(Names(grain).back(), "Каша");
  // The number of the row just added, the last one. It stays valid below because no food is added
  // to or removed from the list after this.
  const int syrniki = milk->Rows().RowCount() - 1;
  const QModelIndex name = milk->model()->index(syrniki, 0);
  QVERIFY(name.data(Qt::FontRole).value<QFont>().italic());
  QVERIFY(!milk->model()->index(0, 0).data(Qt::FontRole).value<QFont>().italic());
  QCOMPARE(name.data(Qt::AccessibleDescriptionRole).toString(), "Мой продукт");
  QCOMPARE(grain->model()
               ->index(grain->Rows().RowCount() - 1, 1)
               .data(Qt::AccessibleDescriptionRole)
               .toString(),
           "Граммы продукта «Каша» (Моё блюдо)");
  // The row at the end may lie outside the view; scrolled to, its visualRect gives a point in the
  // viewport at which a tool tip can be asked for.
  milk->scrollTo(name);
  QCOMPARE(milk->ToolTipAt(milk->visualRect(name).center()), "Мой продукт");

  // Ctrl+F finds them.
  windows_.mainWindow->activateWindow();
  // The shortcut is sent to the main window, which has to be active for it to work; until now the
  // own foods' window was in front.
  QVERIFY(QTest::qWaitForWindowActive(windows_.mainWindow.get()));
  QTest::keyClick(windows_.mainWindow.get(), Qt::Key_F, Qt::ControlModifier);
  QWidget* popup = QApplication::activePopupWidget();
  QVERIFY(popup);
  TypeText(Find<QLineEdit>(popup, "FoodSearchText"), QStringLiteral("каш"));
  const QAbstractItemModel* found = Find<QTreeView>(popup, "FoodSearchMatches")->model();
  QCOMPARE(found->rowCount(), 1);
  QCOMPARE(found->index(0, 0).data().toString(), "Каша");
  // Enter takes the match found and makes its row current in the list of its group, here the last
  // row of the grain list.
  QTest::keyClick(Find<QLineEdit>(popup, "FoodSearchText"), Qt::Key_Return);
  QCOMPARE(grain->currentIndex().row(), grain->Rows().RowCount() - 1);

  // «Порция…» offers the food's own portion, and Enter writes its grams.
  milk->MakeAmountCurrent(syrniki);
  QTest::keyClick(milk, Qt::Key_F4);
  QWidget* portion = QApplication::activePopupWidget();
  QVERIFY(portion && portion->objectName() == "PortionPicker");
  // Lets the events left by the opening of the popup run before its list is read and gets keys.
  QCoreApplication::processEvents();
  auto* measures = Find<QListWidget>(portion, "PortionList");
  QCOMPARE(measures->count(), 1);
  QCOMPARE(measures->item(0)->text(), "1 штука — 50 г");
  // The digit is a count of portions: 3 × 50 g gives the 150 written into the row. Enter goes to
  // whatever has the focus after the digit, which need not be the list.
  QTest::keyClick(measures, Qt::Key_3);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCOMPARE(milk->Rows().Amount(syrniki), "150");

  const std::vector<OwnFood> kept = Diary(diaryPath_).OwnFoods();
  QCOMPARE(kept.size(), 2u);
  // Decimal4 counts ten-thousandths, so 500000 is 50 g, and below 1000000 is 100 g and 3000000 is
  // 300 g. The middle number of an ingredient is the index of its group: 4 for rice, 0 for
  // «Сырники».
  QCOMPARE(kept[0].portions, (std::vector<Portion>{{"1 штука", 500000}}));
  QCOMPARE(kept[1].ingredients,
           (std::vector<Ingredient>{{"Рис", 4, 1000000}, {"Сырники", 0, 500000}}));
  QCOMPARE(kept[1].cookedGrams, Decimal4{3000000});
}

void OwnFoodsWindowsTest::ownFoodsArePressedRecordedRepeatedAndKeptAcrossStartUps() {
  StartUpShown();
  MakeSyrnikiAndPorridge(OpenOwnFoods());
  auto* milk = Control<ProductListEditor>("MilkSelect");
  auto* grain = Control<ProductListEditor>("GrainSelect");
  FillPersonalData();
  // 150 g and 200 g, the factors 1,5 and 2 in the sum checked below. Own foods sit in the last row
  // of each list.
  TypeAmount(milk, milk->Rows().RowCount() - 1, QStringLiteral("150"));
  TypeAmount(grain, grain->Rows().RowCount() - 1, QStringLiteral("200"));
  QTest::mouseClick(Control<QWidget>("Button1"), Qt::LeftButton);
  const QStringList report = Lines(Control<QTextEdit>("CaloriOtchet")->document());
  QCOMPARE(report[2], "Продукты: Сырники, Каша");
  // 1,5 × 220,5 + 2 × 144,4167, each step a float.
  QCOMPARE(report[4], "Общая калорийность:   619,5834 ккал");

  {
    ModalScript script({{kRecordDialog, [](QWidget* dialog) {
                           ClickButton(dialog, QStringLiteral("Записать"));
                         }}});
    Control<QAction>("RecordMeal")->trigger();
    QVERIFY(script.Done());
  }

  // A new start-up shows them from the diary; «Повторить» puts the grams
  // back into their rows and presses them as before.
  windows_ = {};
  // Closing the windows destroyed the old lists, so milk and grain point nowhere until they are
  // fetched again below.
  StartUpShown();
  FillPersonalData();
  milk = Control<ProductListEditor>("MilkSelect");
  grain = Control<ProductListEditor>("GrainSelect");
  QCOMPARE(Names(milk).back(), "Сырники");
  QVERIFY(milk->model()
              ->index(milk->Rows().RowCount() - 1, 0)
              .data(Qt::FontRole)
              .value<QFont>()
              .italic());
  Control<QAction>("OpenDiary")->trigger();
  auto* diaryWindow = Control<QWidget>("DiaryWindow");
  QVERIFY(QTest::qWaitForWindowExposed(diaryWindow));
  auto* meals = Find<QTreeView>(diaryWindow, "DayMeals");
  // Row 0 is the one meal recorded above; the repeat button works on the current row.
  meals->setCurrentIndex(meals->model()->index(0, 0));
  QTest::mouseClick(Find<QWidget>(diaryWindow, "RepeatMealButton"), Qt::LeftButton);
  QCOMPARE(milk->Rows().Amount(milk->Rows().RowCount() - 1), "150");
  QCOMPARE(grain->Rows().Amount(grain->Rows().RowCount() - 1), "200");
  // value(4) gives an empty string if the report is shorter than that, so an empty report fails
  // the comparison instead of stopping the program on a bad index.
  QCOMPARE(Lines(Control<QTextEdit>("CaloriOtchet")->document()).value(4),
           "Общая калорийность:   619,5834 ккал");

  // Deleted, the dish leaves its list and the food search; the day
  // recorded keeps its copy of the values.
  QWidget* window = OpenOwnFoods();
  auto* list = Find<QTreeWidget>(window, "OwnFoodsList");
  // The dish is row 1, in the order the two were made. The delete action takes the current row, so
  // this choice has to come first.
  list->setCurrentItem(list->topLevelItem(1));
  {
    ModalScript script({{kBox, [](QWidget* box) { ClickButton(box, QStringLiteral("Удалить")); }}});
    Trigger(window, "DeleteOwnFood");
    QVERIFY(script.Done());
  }
  QCOMPARE(ListRows(list), QStringList({"Сырники | Молочные продукты | Продукт"}));
  QVERIFY(!Names(grain).contains("Каша"));
  const std::vector<RecordedMeal> recorded =
      Diary(diaryPath_).Meals(test::Day(1900, 1, 1), test::Day(2999, 12, 31));
  QCOMPARE(recorded.size(), 1u);
  QCOMPARE(recorded[0].foods[1].product.Name, "Каша");
  // 144'4167 is 1444167 ten-thousandths, that is 144,4167 kcal per 100 g. The recorded meal keeps
  // the name and values although the dish itself is deleted.
  QCOMPARE(recorded[0].foods[1].product.Energy, Decimal4ToFloat(144'4167));

  // The last food that held grams gone, there is nothing left to clear.
  auto* clearLists = Control<QAction>("ClearLists");
  // Still enabled after the dish has gone, since the 150 g of «Сырники» remain in the milk list.
  QVERIFY(clearLists->isEnabled());
  list->setCurrentItem(list->topLevelItem(0));
  {
    ModalScript script({{kBox, [](QWidget* box) { ClickButton(box, QStringLiteral("Удалить")); }}});
    Trigger(window, "DeleteOwnFood");
    QVERIFY(script.Done());
  }
  QVERIFY(ListRows(list).isEmpty());
  QVERIFY(!clearLists->isEnabled());
}

void OwnFoodsWindowsTest::refusedInputKeepsTheDialogOpenAndWritesNothing() {
  StartUpShown();
  QWidget* window = OpenOwnFoods();
  QStringList messages;
  const auto note = [&messages](QWidget* box) {
    // The text is read before the answer, which closes the box.
    messages.append(BoxText(box));
    AnswerBox(box);
  };
  const auto save = [](QWidget* dialog) { ClickButton(dialog, QStringLiteral("Сохранить")); };
  // A refusal shows a box over the dialog and then leaves the same dialog open, so the dialog's
  // class comes up again after each box. Two actions give twelve steps: the food is refused twice
  // and the dish three times, and each dialog is then cancelled.
  ModalScript script({
      {kFoodDialog,
       [&](QWidget* dialog) {
         Find<QLineEdit>(dialog, "OwnFoodName")->setText(QStringLiteral("кефир"));
         save(dialog);
       }},
      {kBox, note},
      {kFoodDialog,
       [&](QWidget* dialog) {
         Find<QLineEdit>(dialog, "OwnFoodName")->setText(QStringLiteral("Ряженка домашняя"));
         TypeValue(dialog, 2, QStringLiteral("-1"));
         save(dialog);
       }},
      {kBox, note},
      {kFoodDialog,
       [](QWidget* dialog) {
         // Still open, with all it was given.
         QCOMPARE(Find<QLineEdit>(dialog, "OwnFoodName")->text(), "Ряженка домашняя");
         ClickButton(dialog, QStringLiteral("Отмена"));
       }},
      {kDishDialog, save},
      {kBox, note},
      {kDishDialog,
       [&](QWidget* dialog) {
         Find<QLineEdit>(dialog, "DishName")->setText(QStringLiteral("Каша"));
         save(dialog);
       }},
      {kBox, note},
      {kDishDialog,
       [&](QWidget* dialog) {
         // The grams are accepted as text when typed; the note reports them at once, and the save
         // then refuses them with the same words.
         AddIngredient(dialog, QStringLiteral("рис"), QStringLiteral("сто"));
         QCOMPARE(Find<QLabel>(dialog, "DishValuesNote")->text(),
                  "Граммы продукта «Рис»: «сто» — не число.");
         save(dialog);
       }},
      {kBox, note},
      {kDishDialog, [](QWidget* dialog) { ClickButton(dialog, QStringLiteral("Отмена")); }},
  });
  Trigger(window, "NewOwnFood");
  Trigger(window, "NewDish");
  QVERIFY(script.Done());
  QCOMPARE(messages,
           QStringList({"Название «кефир» уже есть в каталоге, и расчёт сложил бы оба продукта: "
                        "выберите другое.",
                        "Всего белка, грамм: «-1» — значение не может быть меньше нуля.",
                        "Не указано название блюда.", "В блюде «Каша» нет ни одного ингредиента.",
                        "Граммы продукта «Рис»: «сто» — не число."}));
  // Five refused saves leave the folder without even an empty diary file.
  QVERIFY(QDir(dataHome_->path()).isEmpty());
}

void OwnFoodsWindowsTest::aLabelIsTypedLineByLine() {
  StartUpShown();
  QWidget* window = OpenOwnFoods();
  ModalScript script({
      {kFoodDialog,
       [](QWidget* dialog) {
         dialog->activateWindow();
         if (!QTest::qWaitForWindowActive(dialog)) qFatal("the food dialog is not active");
         auto* values = Find<QTableWidget>(dialog, "OwnFoodValues");
         values->setFocus();
         // Each key goes where the focus is: the first opens the cell's editor.
         for (const QChar key : QStringLiteral("350\n20\n")) {
           if (key == '\n') {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
           } else {
             TypeText(QApplication::focusWidget(), QString(key));
           }
         }
         QCOMPARE(values->item(0, 1)->text(), "350");
         QCOMPARE(values->item(1, 1)->text(), "20");
         QCOMPARE(values->currentRow(), 2);
         QVERIFY(dialog->isVisible());  // Enter in a cell saves nothing
         ClickButton(dialog, QStringLiteral("Отмена"));
       }},
  });
  Trigger(window, "NewOwnFood");
  QVERIFY(script.Done());
}

void OwnFoodsWindowsTest::screenReadersHearEachControlByItsLabel() {
  StartUpShown();
  QWidget* window = OpenOwnFoods();
  // Gives the accessible name and the role number in one string, so that one comparison checks
  // both; role makes the same number for the expected side.
  const auto heard = [](QWidget* parent, const char* name) {
    QAccessibleInterface* control =
        QAccessible::queryAccessibleInterface(Find<QWidget>(parent, name));
    return QStringLiteral("%1 %2").arg(control->text(QAccessible::Name)).arg(control->role());
  };
  const auto role = [](QAccessible::Role r) { return QString::number(r); };
  QCOMPARE(heard(window, "OwnFoodsList"), "Мои продукты и блюда " + role(QAccessible::Tree));
  ModalScript script({
      {kFoodDialog,
       [&](QWidget* dialog) {
         QCOMPARE(heard(dialog, "OwnFoodName"), "Название: " + role(QAccessible::EditableText));
         // On Linux a combo box is named by its current item, and its label
         // comes to the screen reader as the relation it is labelled by.
         QAccessibleInterface* group =
             QAccessible::queryAccessibleInterface(Find<QWidget>(dialog, "OwnFoodGroup"));
         const auto labels = group->relations(QAccessible::Label);
         QCOMPARE(labels.size(), 1);
         QCOMPARE(labels.front().first->text(QAccessible::Name), "Группа:");
         QCOMPARE(heard(dialog, "OwnFoodValues"), "Состав на 100 г " + role(QAccessible::Table));
         ClickButton(dialog, QStringLiteral("Отмена"));
       }},
      {kDishDialog,
       [&](QWidget* dialog) {
         QCOMPARE(heard(dialog, "DishFind"), "Добавить ингредиент (Enter добавляет найденный): " +
                                                 role(QAccessible::EditableText));
         QCOMPARE(heard(dialog, "DishYield"),
                  "Вес готового блюда, г: " + role(QAccessible::EditableText));
         ClickButton(dialog, QStringLiteral("Отмена"));
       }},
  });
  Trigger(window, "NewOwnFood");
  Trigger(window, "NewDish");
  QVERIFY(script.Done());
}

void OwnFoodsWindowsTest::aDishWhoseIngredientIsGoneStaysAsSavedUntilMended() {
  StartUpShown();
  QWidget* window = OpenOwnFoods();
  MakeSyrnikiAndPorridge(window);
  auto* list = Find<QTreeWidget>(window, "OwnFoodsList");
  // Row 0 is «Сырники», which the dish uses. Deleting it is allowed after a warning that names the
  // dish.
  list->setCurrentItem(list->topLevelItem(0));
  {
    ModalScript script({{kBox, [](QWidget* box) {
                           QVERIFY(BoxText(box).contains("Он входит в блюда «Каша»"));
                           ClickButton(box, QStringLiteral("Удалить"));
                         }}});
    Trigger(window, "DeleteOwnFood");
    QVERIFY(script.Done());
  }
  // With the food deleted the dish has moved up to row 0.
  list->setCurrentItem(list->topLevelItem(0));
  QString refused;
  ModalScript script({
      {kDishDialog,
       [](QWidget* dialog) {
         auto* missing = Find<QLabel>(dialog, "DishMissing");
         QVERIFY(missing->isVisible());
         QVERIFY(missing->text().startsWith(
             "Этого продукта больше нет в списках: «Сырники» (Молочные продукты)."));
         // The values it was saved with.
         QCOMPARE(Find<QTableWidget>(dialog, "DishValues")->item(0, 1)->text(), "144,4167");
         // The first save is refused while the ingredient is missing, and the dialog returns for
         // the second attempt two steps later.
         ClickButton(dialog, QStringLiteral("Сохранить"));
       }},
      {kBox,
       [&refused](QWidget* box) {
         refused = BoxText(box);
         AnswerBox(box);
       }},
      {kDishDialog,
       [](QWidget* dialog) {
         auto* ingredients = Find<QTableWidget>(dialog, "DishIngredients");
         // Ingredients keep the order they were added in, so row 1 is «Сырники». With it removed
         // the warning disappears and the dish can be saved.
         ingredients->setCurrentCell(1, 0);
         ClickButton(dialog, QStringLiteral("Убрать ингредиент"));
         QVERIFY(Find<QLabel>(dialog, "DishMissing")->isHidden());
         ClickButton(dialog, QStringLiteral("Сохранить"));
       }},
  });
  Trigger(window, "EditOwnFood");
  QVERIFY(script.Done());
  QCOMPARE(refused,
           "Продукта «Сырники» (Молочные продукты) больше нет в списках: уберите его из блюда или "
           "замените.");
  // Recomputed from its rice alone: 100 g cooked to 300 g.
  const std::vector<OwnFood> kept = Diary(diaryPath_).OwnFoods();
  QCOMPARE(kept.size(), 1u);
  // Without the 110,25 kcal of «Сырники» the rice leaves 323 kcal over the unchanged 300 g cooked,
  // so 107,6667 per 100 g.
  QCOMPARE(kept[0].product.Energy, Decimal4ToFloat(107'6667));
}

void OwnFoodsWindowsTest::exportedFoodsImportIntoAnotherDiary() {
  // Held for the whole test, because the file exported by the first program and the damaged copy
  // lie in its documents folder while the second program reads them.
  DesktopFolders folders;
  StartUpShown();
  QWidget* window = OpenOwnFoods();
  MakeSyrnikiAndPorridge(window);
  const std::vector<OwnFood> made = Diary(diaryPath_).OwnFoods();
  const QString csv = folders.Documents() + QStringLiteral("/мои продукты.csv");
  {
    ModalScript script({{kFiles, [&csv](QWidget* dialog) { ChooseFile(dialog, csv); }}});
    Trigger(window, "ExportOwnFoods");
    QVERIFY(script.Done());
  }
  QCOMPARE(Find<QLabel>(window, "PassingNotice")->text(), "Экспорт записан: мои продукты.csv");

  // Another machine, an empty diary: the same foods, bit for bit, and a file
  // with a line that cannot be taken brings in nothing.
  windows_ = {};
  // The variable is changed between the two programs: the first is already closed, and the next
  // StartUpShown finds this empty folder.
  QTemporaryDir otherHome;
  qputenv("XDG_DATA_HOME", otherHome.path().toUtf8());
  StartUpShown();
  window = OpenOwnFoods();
  QFile damaged(folders.Documents() + QStringLiteral("/испорченный.csv"));
  // The bad line is appended to a copy, so its sound lines are read first and the original stays
  // good for the second import.
  QVERIFY(QFile::copy(csv, damaged.fileName()));
  QVERIFY(damaged.open(QIODevice::Append));
  damaged.write("продукт;Ряженка;Напитки;;много\r\n");
  // Closed before the import, so that the added line is written out when the program reads the
  // file.
  damaged.close();
  QString message;
  ModalScript script({
      {kFiles, [&damaged](QWidget* dialog) { ChooseFile(dialog, damaged.fileName()); }},
      {kBox,
       [&message](QWidget* box) {
         message = BoxText(box);
         AnswerBox(box);
       }},
      {kFiles, [&csv](QWidget* dialog) { ChooseFile(dialog, csv); }},
      {kBox,
       [&message](QWidget* box) {
         message += u'\n' + BoxText(box);
         AnswerBox(box);
       }},
  });
  Trigger(window, "ImportOwnFoods");
  Trigger(window, "ImportOwnFoods");
  QVERIFY(script.Done());
  // The appended line is the seventh, and its fifth field, the energy, is not a number. The second
  // import then adds both foods, which shows that the good lines before the bad one were not kept.
  QCOMPARE(message, "Ничего не импортировано из файла «" + damaged.fileName() +
                        "»: строка 7: Общая калорийность, ккал: «много» — не число.\n"
                        "Добавлено продуктов и блюд: 2.");
  const std::vector<OwnFood> imported =
      Diary(otherHome.path().toStdString() + "/vitogram/diary.sqlite").OwnFoods();
  // Compares order, ingredients, portions and values with those of the first diary, not just the
  // names.
  QCOMPARE(imported, made);
  QCOMPARE(Names(Control<ProductListEditor>("GrainSelect")).back(), "Каша");
}

// Run once more on a 1366 x 768 screen at 200 %: each window opens inside
// the screen's free area, its content scrolling where it does not fit.
void OwnFoodsWindowsTest::windowAndDialogsFitTheScreen() {
  StartUpShown();
  QWidget* window = OpenOwnFoods();
  // The available geometry leaves out panels and the like, and frameGeometry takes in the window's
  // frame, so the whole window has to fit, title bar included.
  const QRect screen = window->screen()->availableGeometry();
  QVERIFY2(screen.contains(window->frameGeometry()),
           qPrintable(QStringLiteral("%1x%2").arg(window->width()).arg(window->height())));
  QList<QRect> dialogs;
  const auto take = [&dialogs](QWidget* dialog) {
    // The dialog's place and size are read once it is really on the screen. They are kept in the
    // list and compared after the script is done, so that a failure there ends the test function
    // itself.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialogs.append(dialog->frameGeometry());
    ClickButton(dialog, QStringLiteral("Отмена"));
  };
  ModalScript script({{kFoodDialog, take}, {kDishDialog, take}});
  Trigger(window, "NewOwnFood");
  Trigger(window, "NewDish");
  QVERIFY(script.Done());
  for (const QRect& dialog : dialogs) QVERIFY(screen.contains(dialog));
}

}  // namespace vitogram

int main(int argc, char** argv) {
  // Has to run before QApplication is constructed, because Qt chooses its platform and screens at
  // that moment.
  vitogram::PrepareWindowTestEnvironment(VITOGRAM_UI_FIXTURES "/screens/large.json");
  QApplication application(argc, argv);
  vitogram::OwnFoodsWindowsTest test;
  // Runs the private slots of the test and returns the number of failures, so 0 means success to
  // the caller.
  return QTest::qExec(&test, argc, argv);
}

#include "ownfoods_test.moc"
