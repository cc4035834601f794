// The diary through the program's windows, on the small catalogue in
// fixtures/catalogue (comma decimals), with the diary's folder
// (XDG_DATA_HOME) in a scratch directory of each test: recording a meal,
// finding it after a new start-up, editing and deleting with undo and redo,
// repeating a meal into the lists, exporting, backing up and restoring.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>

#include "app/calorie/productlist.h"
#include "app/diary/diarydates.h"
#include "app/kit/userfolders.h"
#include "app/kit/usersettings.h"
#include "diary/csv_export.h"
#include "settings/settings.h"
#include "testing/diary_records.h"
#include "testing/window_testing.h"

namespace vitogram {
namespace {

// The macro has to be a string literal, since the compiler joins it to the folder's name; main
// builds the path of the screen description from it in the same way.
const QString kCatalogue = QStringLiteral(VITOGRAM_UI_FIXTURES "/catalogue");
// The same Thursday in the diary's own date type and, below, in Qt's: records are written with
// kDay, the window is opened on kQDay, so the two must change together. Many expected texts rest
// on it too, such as "14 мая 2026, четверг" and the week of 11 to 17 May.
const Date kDay = test::Day(2026, 5, 14);
const QDate kQDay(2026, 5, 14);

// The modal windows a test answers, by class.
constexpr char kBox[] = "QMessageBox";
// These names are matched as text, so the compiler will not notice a class that was renamed or
// moved to another namespace: a script step that waits for it would simply not be met.
constexpr char kFiles[] = "QFileDialog";
constexpr char kRecordDialog[] = "vitogram::RecordMealDialog";
constexpr char kRangeDialog[] = "vitogram::ExportRangeDialog";

// A food of the small catalogue, as a record keeps it.
ProductBaseRec Product(std::string name, float water, float protein, float fat, float energy) {
  // Fields not given here keep the defaults of ProductBaseRec. A test compares a food recorded
  // from the fixture catalogue with Beef() as a whole, so these figures have to agree with the
  // fixture's.
  ProductBaseRec product;
  product.Name = std::move(name);
  product.Water = water;
  product.Protein = protein;
  product.Fat = fat;
  product.Energy = energy;
  return product;
}
// The energies are per 100 g and most expected sums come from them: 200 g of milk at 60 is 120
// kcal, 50 g of beef at 187 is 93,5 kcal, together the 213,5 kcal of a RecordLunch day.
ProductBaseRec Milk() {
  return Product("Молоко 3,2%", 88.5f, 2.9f, 3.2f, 60);
}
ProductBaseRec Beef() {
  return Product("Говядина", 67.7f, 18.9f, 12.4f, 187);
}

// The rows of a tree, a meal's name alone, each food indented with its
// group and grams.
QStringList TreeRows(const QTreeView* tree) {
  // Flattens the two levels into one list, so that a test can compare the whole day at once or
  // pick a row by its place. For a lunch of milk and beef and a supper of beef the list has five
  // rows: 0 the lunch, 1 its milk, 2 its beef, 3 the supper, 4 its beef. Columns 0, 1 and 2 of the
  // model are name, group and grams.
  const QAbstractItemModel* model = tree->model();
  QStringList rows;
  for (int m = 0; m < model->rowCount(); ++m) {
    const QModelIndex meal = model->index(m, 0);
    rows.append(meal.data().toString());
    for (int f = 0; f < model->rowCount(meal); ++f) {
      rows.append(QStringLiteral("  ") + model->index(f, 0, meal).data().toString() + " | " +
                  model->index(f, 1, meal).data().toString() + " | " +
                  model->index(f, 2, meal).data().toString());
    }
  }
  return rows;
}

}  // namespace

// Qt Test runs the private slots below in the order they are declared, with init before and
// cleanup after each of them. One object serves them all, so whatever a test changes in a field
// has to be set anew by init. A typical test writes records straight into the diary file, starts
// the program on it, works its windows through object names, then opens the file on its own to see
// what was really stored.
class DiaryWindowsTest : public QObject, public ProgramUnderTest {
  Q_OBJECT

 private slots:
  // Only prepares the ground: the program is not started here, because many tests first put
  // records into the file and then call StartUpShown. The environment variable has to be set
  // before that start, or the program would look for its diary elsewhere than in diaryPath_, whose
  // "/vitogram/diary.sqlite" repeats the program's own layout by hand.
  void init() {
    watchdog_ = std::make_unique<Watchdog>();
    catalogue_ = kCatalogue.toStdString();
    dataHome_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", dataHome_->path().toUtf8());
    diaryPath_ = dataHome_->path().toStdString() + "/vitogram/diary.sqlite";
  }
  // The order matters: the windows go first, while the folder with their diary still exists; then
  // the folder is deleted with all that is in it; the watchdog goes last, so that it is still
  // there while the program closes.
  void cleanup() {
    windows_ = {};
    dataHome_.reset();
    watchdog_.reset();
  }

  void keysOpenTheDiaryAndOpeningWritesNothing();
  void recordedMealIsFoundAfterANewStartUp();
  void recordingRefusesWhatAPressRefuses();
  void gramsEditedAndDeletionsUndoneAndMadeAgain();
  void anEditOverAnotherCopysChangeIsRefusedAndTheDayReadAgain();
  void aDayTooLargeToWriteIsNamedInTheReportsPlace();
  void aNameOfAnyLengthIsShownCut();
  void currentRowOutlivesTheEditsThatReadTheDayAgain();
  void repeatAddsToTheListsOrReplacesThemAndThePressFollows();
  void aPageIsReadWhenShownNeverWhileHidden();
  void thePeriodIsReadOncePerFinishedChange();
  void aLongPeriodIsCountedAsideTheNewestShown();
  void exportWritesTheChosenDays();
  void backupAndRestore();
  void windowFitsTheScreen();
  void chartsOfADayAndAPeriodPrintAndSaveUnderTheirTitles();
  void fileDialogsStartInTheUsersFoldersThenInTheLastOneOfTheirKind();
  void largeAmountsAreAskedAboutBeforeAnythingIsWritten();
  void datesAreTypedWholeAndADateOutOfBoundsIsRefused();
  void listsAreClearedAfterARecordAsTheUserChose();
  void calendarTellsScreenReadersEachDayAndItsButtons();
  void dayShowsItsEnergiesAndItsMealsByKind();
  void periodIsRoundedForReadingAndCountsTheDaysWithNorms();
  void weekAndMonthOfTheMonthShownAndTheWindowFollowsAnotherCopy();

 private:
  // The command runs inside this call, and so do the modal windows it opens: the call comes back
  // only when they are closed. A test therefore sets up its ModalScript before it calls this.
  void Trigger(const char* action) { Control<QAction>(action)->trigger(); }
  // Opens the diary window (Ctrl+D) on `date`.
  QWidget* OpenDiaryOn(QDate date) {
    // The key works in the active window.
    windows_.mainWindow->activateWindow();
    // A failure here ends the whole run through qFatal: QVERIFY leaves a function with a bare
    // return, which does not compile in one that returns a value.
    if (!QTest::qWaitForWindowActive(windows_.mainWindow.get())) qFatal("no active main window");
    QTest::keyClick(windows_.mainWindow.get(), Qt::Key_D, Qt::ControlModifier);
    auto* window = Control<QWidget>("DiaryWindow");
    if (!QTest::qWaitForWindowExposed(window)) qFatal("the diary window did not show");
    // The date is chosen after the window is shown, through the calendar, the way a user does it.
    // The pointer returned stays good after the window is closed: tests close it, call this again
    // and go on with the pointer they had.
    Find<QCalendarWidget>(window, "DiaryCalendar")->setSelectedDate(date);
    return window;
  }
  // The diary window, active, on a day of RecordLunch and a supper of 100 g
  // of beef.
  QWidget* OpenLunchAndSupper() {
    // Both meals are in the file before the program starts, so the window has them at its first
    // reading. The day comes to 213,5 + 187 = 400,5 kcal, the lunch in row 0 of the tree and the
    // supper in row 1.
    RecordLunch(kDay);
    Diary(diaryPath_)
        .Record(test::Meal(kDay, "Ужин", {test::Food(Beef(), "100", 2)}), test::kToday);
    StartUpShown();
    QWidget* window = OpenDiaryOn(kQDay);
    if (!QTest::qWaitForWindowActive(window)) qFatal("the diary window is not active");
    return window;
  }
  // A meal of 200 g of milk and 50 g of beef, in the diary file itself.
  MealId RecordLunch(Date date, PersonalData person = {"25", "70", "Мужской", 0, 1}) {
    // The Diary lives for this one statement, so the test keeps no connection of its own open
    // while the program runs. The default person data has age, weight and sex, which gives the day
    // its norm of 3000 kcal; a test about missing data records its meals without this helper.
    return Diary(diaryPath_)
        .Record(test::Meal(date, "Обед",
                           {test::Food(Milk(), "200", 0), test::Food(Beef(), "50", 2)}, person),
                test::kToday);
  }

  // Held by pointer so that init can make a new one for each test and cleanup can choose when it
  // goes; as plain members they would live as long as the test object, through all the tests.
  std::unique_ptr<Watchdog> watchdog_;
  std::unique_ptr<QTemporaryDir> dataHome_;
  // The path alone: no file is there until something is recorded. Tests open a Diary of their own
  // on it, so what they check is the stored record and not what a window happens to show.
  std::filesystem::path diaryPath_;
};

// Checks that looking into the diary is not the same as starting one: the data folder stays empty
// after the window was opened on a day.
void DiaryWindowsTest::keysOpenTheDiaryAndOpeningWritesNothing() {
  // The menu's texts are checked with the chart's (ui_tests); here its keys.
  StartUpShown();
  QCOMPARE(Control<QAction>("RecordMeal")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  QCOMPARE(Control<QAction>("OpenDiary")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
  // Opening the diary on a new machine writes nothing.
  OpenDiaryOn(kQDay);
  // Empty means without the "vitogram" folder too, not just without the database in it.
  QVERIFY(QDir(dataHome_->path()).isEmpty());
}

// Follows a meal along its whole way: typed into the lists, shown by the record dialog, stored,
// read by a program started anew, and at last compared with the file. The personal data is filled
// in first because it is stored with the meal and the norms of the day's report are reckoned from
// it.
void DiaryWindowsTest::recordedMealIsFoundAfterANewStartUp() {
  StartUpShown();
  FillPersonalData();
  TypeAmount(Control<ProductListEditor>("MilkSelect"), 0, QStringLiteral("200"));
  // Typed with a needless zero on purpose: the text is to come back as "50,0" everywhere it is
  // shown, while the number beside it is plain 50.
  TypeAmount(Control<ProductListEditor>("MeatSelect"), 0, QStringLiteral("50,0"));
  QStringList shown;
  QDate offered;
  {
    // The answers are laid down before the key is pressed, since keyClick does not return until
    // the dialog is closed. The scope ends the script before the program is started again.
    ModalScript script(
        {{kRecordDialog, [&](QWidget* dialog) {
            auto* foods = Find<QTreeWidget>(dialog, "MealFoods");
            for (int row = 0; row < foods->topLevelItemCount(); ++row) {
              const QTreeWidgetItem* food = foods->topLevelItem(row);
              shown.append(food->text(0) + " | " + food->text(1) + " | " + food->text(2));
            }
            // Read before the next line changes it: the dialog is expected to offer today, and the
            // test then moves the meal to its fixed day.
            offered = Find<QDateEdit>(dialog, "MealDate")->date();
            Find<QDateEdit>(dialog, "MealDate")->setDate(kQDay);
            // The spaces around the name are to be dropped: the tree below shows "Полдник" bare.
            Find<QComboBox>(dialog, "MealName")->setEditText(QStringLiteral(" Полдник "));
            ClickButton(dialog, QStringLiteral("Записать"));
          }}});
    QTest::keyClick(windows_.mainWindow.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(script.Done());
  }
  QCOMPARE(shown, QStringList({"Молоко 3,2% | Молочные продукты | 200", "Говядина | Мясо | 50,0"}));
  QCOMPARE(offered, QDate::currentDate());

  // A new start-up finds the record in the diary window, with the report of
  // the day against the norms of the person data recorded.
  windows_ = {};
  // The first program was closed just above by emptying windows_, so what is found now can only
  // have come from the file.
  StartUpShown();
  QWidget* window = OpenDiaryOn(kQDay);
  QCOMPARE(TreeRows(Find<QTreeView>(window, "DayMeals")),
           QStringList(
               {"Полдник", "  Молоко 3,2% | Молочные продукты | 200", "  Говядина | Мясо | 50,0"}));
  const QStringList report = Lines(Find<QTextEdit>(window, "DayReport")->document());
  QCOMPARE(report.size(), 79);
  QCOMPARE(report[2], "Продукты: Молоко 3,2%, Говядина");
  // 200 g of milk at 60 kcal per 100 g give 120, 50 g of beef at 187 give 93,5.
  QCOMPARE(report[4], "Общая калорийность:   213,5 ккал");
  QCOMPARE(report[5], "Необходимо до нормы:  3000 ккал");
  QVERIFY(Find<QLabel>(window, "DayNormsNote")->isHidden());

  const std::vector<RecordedMeal> meals = Diary(diaryPath_).Day(kDay);
  QCOMPARE(meals.size(), 1u);
  QCOMPARE(meals[0].person, (PersonalData{"25", "70", "Мужской", 0, 1}));
  // Grams are kept in ten-thousandths: 50 × 10000 = 500000. The text "50,0" and this number are
  // stored side by side.
  QCOMPARE(meals[0].foods[1].grams, Decimal4{500000});
  QCOMPARE(meals[0].foods[1].product, Beef());
}

// Walks through the refusals in the order a user could meet them and checks that none leaves a
// trace: no file, not even a folder, and the amounts still in the lists.
void DiaryWindowsTest::recordingRefusesWhatAPressRefuses() {
  StartUpShown();
  auto* milk = Control<ProductListEditor>("MilkSelect");
  QStringList messages;
  // Keeps the text for the comparison at the end and closes the box, so that the command that
  // opened it can go on.
  const auto note = [&messages](QWidget* box) {
    messages.append(BoxText(box));
    AnswerBox(box);
  };
  // Nothing typed; an amount that is no number; then a meal whose name the
  // user empties, and then cancels.
  ModalScript script(
      {{kBox, note},
       {kBox, note},
       {kRecordDialog,
        [](QWidget* dialog) {
          // Two spaces, not an empty field: a name of blanks counts as none. The dialog comes back
          // after the message with the user's work in it, which is why the script answers it a
          // second time, with «Отмена».
          Find<QComboBox>(dialog, "MealName")->setEditText(QStringLiteral("  "));
          ClickButton(dialog, QStringLiteral("Записать"));
        }},
       {kBox, note},
       {kRecordDialog, [](QWidget* dialog) { ClickButton(dialog, QStringLiteral("Отмена")); }}});
  // Three commands use up the five steps: this one and the next get one box each, the third gets
  // the dialog, the box about the name and the dialog again.
  Trigger("RecordMeal");
  // The space between the digits is what makes it no number; it is not read as a separator of
  // thousands.
  TypeAmount(milk, 1, QStringLiteral("1 000"));
  Trigger("RecordMeal");
  TypeAmount(milk, 1, QStringLiteral("100"));
  Trigger("RecordMeal");
  QVERIFY(script.Done());
  QCOMPARE(messages,
           QStringList({"Нечего записывать: ни у одного продукта не указано количество.",
                        "'1 000' is not a valid floating point value.",
                        "Не указан приём пищи: выберите его из списка или введите название."}));
  QVERIFY(QDir(dataHome_->path()).isEmpty());
  QCOMPARE(milk->Rows().Amount(1), "100");
}

// Three edits are made one after another: the milk's grams, the beef deleted, the whole lunch
// deleted. They are then taken back in the opposite order and one is made again. The file is read
// in between, because an edit has to be stored at once, not when the window closes.
void DiaryWindowsTest::gramsEditedAndDeletionsUndoneAndMadeAgain() {
  QWidget* window = OpenLunchAndSupper();
  auto* tree = Find<QTreeView>(window, "DayMeals");
  auto* report = Find<QTextEdit>(window, "DayReport");
  const auto rows = [tree] { return TreeRows(tree); };
  const QStringList recorded = {"Обед", "  Молоко 3,2% | Молочные продукты | 200",
                                "  Говядина | Мясо | 50", "Ужин", "  Говядина | Мясо | 100"};
  QCOMPARE(rows(), recorded);
  QCOMPARE(Lines(report->document())[4], "Общая калорийность:   400,5 ккал");

  // Grams typed in place: a number is kept as typed, anything else gets a
  // press's message and changes nothing.
  // The tree is filled again after every edit: an index is taken anew.
  const auto milkGrams = [tree] { return tree->model()->index(0, 2, tree->model()->index(0, 0)); };
  QStringList messages;
  {
    const auto note = [&messages](QWidget* box) {
      messages.append(BoxText(box));
      AnswerBox(box);
    };
    ModalScript script({{kBox, note}, {kBox, note}});
    // Setting the data on the model takes the same way as an edit finished in the cell. The box
    // and the new filling of the tree may come in a later turn of the event loop, so the checks
    // after it wait with QTRY instead of looking once.
    tree->model()->setData(milkGrams(), QStringLiteral("abc"));
    QTRY_COMPARE(rows(), recorded);
    // An emptied cell is refused like a word: it neither deletes the food nor sets it to zero.
    tree->model()->setData(milkGrams(), QString());
    QTRY_VERIFY(script.Done());
  }
  QCOMPARE(messages, QStringList({"Граммы продукта «Молоко 3,2%»: «abc» — не число.",
                                  "Граммы продукта «Молоко 3,2%»: «» — не число."}));
  QTRY_COMPARE(rows(), recorded);
  // 150,5 g of milk give 90,3 kcal; with 93,5 and 187 of the beef the day comes to 370,8.
  tree->model()->setData(milkGrams(), QStringLiteral("150,5"));
  QTRY_COMPARE(Lines(report->document())[4], "Общая калорийность:   370,8 ккал");
  QCOMPARE(rows()[1], "  Молоко 3,2% | Молочные продукты | 150,5");
  QCOMPARE(Diary(diaryPath_).Day(kDay)[0].foods[0].grams, Decimal4{1505000});

  // Delete on a food, the button on a meal; undone and made again. The
  // keys work in the active window, which the box took for a while.
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  tree->setFocus();
  // Row 1 under the lunch is its beef. The inner index names the meal; without it row 1 would be
  // the supper.
  tree->setCurrentIndex(tree->model()->index(1, 0, tree->model()->index(0, 0)));
  QTest::keyClick(tree, Qt::Key_Delete);
  QCOMPARE(rows(), QStringList({"Обед", "  Молоко 3,2% | Молочные продукты | 150,5", "Ужин",
                                "  Говядина | Мясо | 100"}));
  // A meal is deleted with its foods: of the five rows at the start the supper's two are left.
  tree->setCurrentIndex(tree->model()->index(0, 0));
  QTest::mouseClick(Find<QWidget>(window, "DeleteEntryButton"), Qt::LeftButton);
  QCOMPARE(rows(), QStringList({"Ужин", "  Говядина | Мясо | 100"}));
  QCOMPARE(Diary(diaryPath_).Day(kDay).size(), 1u);
  // The first undo brings back the lunch with its milk, the second its beef, which stands in row 2
  // of the flat list again. The third, below, gives the milk its 200 g back.
  QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(rows()[2], "  Говядина | Мясо | 50");
  QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(rows(), recorded);
  // One step forward: the milk is at 150,5 g again. Two undone deletions are still ahead, so the
  // redo command has to stay enabled.
  QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(rows()[1], "  Молоко 3,2% | Молочные продукты | 150,5");
  QVERIFY(Find<QAction>(window, "RedoEdit")->isEnabled());

  // Closing the window ends what can be undone.
  window->close();
  OpenDiaryOn(kQDay);
  QVERIFY(!Find<QAction>(window, "UndoEdit")->isEnabled());
  QVERIFY(!Find<QAction>(window, "RedoEdit")->isEnabled());
}

// Two copies of the program may have the same diary open. The test's own Diary plays the second
// copy; the window must notice that the food is no longer what it read and must not write over the
// newer grams.
void DiaryWindowsTest::anEditOverAnotherCopysChangeIsRefusedAndTheDayReadAgain() {
  RecordLunch(kDay);
  StartUpShown();
  QWidget* window = OpenDiaryOn(kQDay);
  auto* tree = Find<QTreeView>(window, "DayMeals");
  // Another copy of the program changes the milk after this window read it.
  Diary other(diaryPath_);
  // The text and the number in ten-thousandths go together: 300 × 10000 = 3000000. The window is
  // not told and still shows 200.
  other.SetGrams(other.Day(kDay)[0].foods[0], "300", 3000000);

  QStringList messages;
  {
    ModalScript script({{kBox, [&messages](QWidget* box) {
                           messages.append(BoxText(box));
                           AnswerBox(box);
                         }}});
    // An edit made from what the window last read, 200 g. If it went through, the other copy's 300
    // g would be lost without a word.
    tree->model()->setData(tree->model()->index(0, 2, tree->model()->index(0, 0)),
                           QStringLiteral("150"));
    QTRY_VERIFY(script.Done());
  }
  QCOMPARE(messages, QStringList({QStringLiteral("Не удалось изменить дневник ") +
                                  QString::fromStdString(Quoted(diaryPath_)) +
                                  QStringLiteral(": этот продукт изменён в другом окне "
                                                 "Витограма.")}));
  // After the refusal the day is read again, so the user sees the 300 g that stood in the way. The
  // file still has them, and the refused edit has left nothing to undo.
  QTRY_COMPARE(TreeRows(tree)[1], "  Молоко 3,2% | Молочные продукты | 300");
  QCOMPARE(Diary(diaryPath_).Day(kDay)[0].foods[0].gramsText, "300");
  QVERIFY(!Find<QAction>(window, "UndoEdit")->isEnabled());
}

// A diary can hold figures the program itself would not have taken. The day must still open: the
// meals are listed as they are, and a sentence naming the food and the meal stands where the
// report would be.
void DiaryWindowsTest::aDayTooLargeToWriteIsNamedInTheReportsPlace() {
  RecordLunch(kDay);
  // A file from outside, with an amount no record takes: 5e14 g of beef.
  test::MakeSqliteFile(diaryPath_,
                       "UPDATE food SET grams_text = '500000000000000', grams_x10000 = "
                       "5000000000000000000 WHERE name = 'Говядина'");
  // Started after the file was altered, so the program meets the amount at its first reading. In
  // ten-thousandths it is 5000000000000000000, still below the 9223372036854775807 a signed 64-bit
  // integer holds: the row can be read, and it is the report that has no room for its figures.
  StartUpShown();
  QWidget* window = OpenDiaryOn(kQDay);
  QCOMPARE(Find<QTextEdit>(window, "DayReport")->toPlainText(),
           QStringLiteral("Цифры дня 14.05.2026 не записать: у продукта «Говядина» "
                          "(500000000000000 г) в приёме пищи «Обед» числа больше, чем умещается "
                          "в отчёте"));
  // The row is shown with its grams, so the user can find the food and correct or delete it.
  QCOMPARE(TreeRows(Find<QTreeView>(window, "DayMeals"))[2], "  Говядина | Мясо | 500000000000000");
}

// Such a name would make a row or a line of the report endlessly wide; both have to show the same
// shortened form.
void DiaryWindowsTest::aNameOfAnyLengthIsShownCut() {
  RecordLunch(kDay);
  // A file from outside: a name of 256 K characters.
  test::MakeSqliteFile(
      diaryPath_,
      "UPDATE food SET name = 'Говядина' || replace(hex(zeroblob(131072)), '0', 'я') "
      "WHERE name = 'Говядина'");
  // The name written just above is long by this reckoning: 131072 zero bytes make 262144
  // hexadecimal zeros, and each of them is replaced by one letter "я".
  StartUpShown();
  QWidget* window = OpenDiaryOn(kQDay);
  const QString shown = TreeRows(Find<QTreeView>(window, "DayMeals"))[2];
  // The 8 letters of the beef's own name and 247 of the filling make 255 characters; with the
  // ellipsis the name shown is 256 long.
  const QString cut = QStringLiteral("Говядина") + QString(247, u'я') + QStringLiteral("…");
  QCOMPARE(shown, QStringLiteral("  ") + cut + QStringLiteral(" | Мясо | 50"));
  QCOMPARE(Lines(Find<QTextEdit>(window, "DayReport")->document())[2],
           QStringLiteral("Продукты: Молоко 3,2%, ") + cut);
}

// The tree is filled anew after an edit, which would lose the current row if it were not found
// again. A user who presses Delete twice, or edits and then repeats a meal, counts on it being
// where it was.
void DiaryWindowsTest::currentRowOutlivesTheEditsThatReadTheDayAgain() {
  QWidget* window = OpenLunchAndSupper();
  auto* tree = Find<QTreeView>(window, "DayMeals");
  // Names the current row by its texts, "meal / food" or the meal alone. Comparing indexes would
  // prove nothing, as those taken before a new filling are no longer valid after it.
  const auto current = [tree] {
    const QModelIndex index = tree->currentIndex();
    const QModelIndex meal = index.parent().isValid() ? index.parent() : index;
    return meal.data().toString() +
           (index.parent().isValid() ? " / " + index.data().toString() : "");
  };
  const auto lunch = [tree] { return tree->model()->index(0, 0); };

  // The food stays current through an edit of another food's grams.
  tree->setCurrentIndex(tree->model()->index(1, 0, lunch()));
  // The milk is edited while the beef is current: the row kept must be the user's, not that of the
  // edited food.
  tree->model()->setData(tree->model()->index(0, 2, lunch()), QStringLiteral("150"));
  QTRY_COMPARE(Diary(diaryPath_).Day(kDay)[0].foods[0].gramsText, "150");
  QCOMPARE(current(), "Обед / Говядина");
  // A deleted food leaves its meal current; a deleted meal the one that
  // took its place.
  tree->setFocus();
  // The two presses go together: the first deletes the beef and leaves its meal current, and only
  // because of that does the second delete the whole lunch.
  QTest::keyClick(tree, Qt::Key_Delete);
  QCOMPARE(current(), "Обед");
  QTest::keyClick(tree, Qt::Key_Delete);
  QCOMPARE(current(), "Ужин");
  QVERIFY(Find<QAction>(window, "RepeatMeal")->isEnabled());
}

// Repeating a meal puts its grams back into the main window's lists and then makes the same count
// as the button there. The meal is built of three cases: milk in its own list, a food the
// catalogue does not have, and beef recorded under another group.
void DiaryWindowsTest::repeatAddsToTheListsOrReplacesThemAndThePressFollows() {
  // A copy of the beef under a name the fixture catalogue lacks, to stand for a food that was
  // taken out of it after the meal was recorded.
  ProductBaseRec gone = Beef();
  gone.Name = "Оленина";
  // Beef recorded from another list still finds its row.
  Diary(diaryPath_)
      .Record(test::Meal(kDay, "Обед",
                         {test::Food(Milk(), "200", 0), test::Food(gone, "80", 2),
                          test::Food(Beef(), "50,5", 5)}),
              test::kToday);
  StartUpShown();
  auto* milk = Control<ProductListEditor>("MilkSelect");
  auto* meat = Control<ProductListEditor>("MeatSelect");
  auto* eggs = Control<ProductListEditor>("EggSelect");
  // Something has to be in the lists already, or there would be no question whether to add or
  // replace. The eggs are not in the meal and show what happens to the other rows; the 0,25 g of
  // milk show that the sum is not rounded.
  TypeAmount(eggs, 0, QStringLiteral("60"));
  TypeAmount(milk, 0, QStringLiteral("0,25"));
  QWidget* window = OpenDiaryOn(kQDay);
  auto* tree = Find<QTreeView>(window, "DayMeals");
  // A food is made current, not the meal: the command is still expected to repeat all the foods of
  // that meal.
  tree->setCurrentIndex(tree->model()->index(0, 0, tree->model()->index(0, 0)));
  const auto repeat = [window] {
    QTest::mouseClick(Find<QWidget>(window, "RepeatMealButton"), Qt::LeftButton);
  };
  QStringList boxes;
  // Makes a step that notes the box and presses the named button. The button is captured by value,
  // because the step runs long after this lambda has returned; the list of texts is the test's and
  // is shared.
  const auto choose = [&boxes](const char* button) {
    return ModalScript::Step{kBox, [&boxes, button](QWidget* box) {
                               boxes.append(box->objectName() + ": " + BoxText(box));
                               ClickButton(box, QString::fromUtf8(button));
                             }};
  };
  const auto note = ModalScript::Step{kBox, [&boxes](QWidget* box) {
                                        boxes.append(box->objectName() + ": " + BoxText(box));
                                        AnswerBox(box);
                                      }};

  // Added to what the lists hold, exactly; the missing food named; then the
  // press, which asks for the personal data as it always does.
  {
    // Three boxes from one command: the question, the list of missing foods, and the count's
    // complaint that there is no personal data yet.
    ModalScript script({choose("Добавить"), note, note});
    repeat();
    QVERIFY(script.Done());
  }
  // The object name before each text tells the boxes apart. The third has none, which leaves its
  // line starting with a bare colon.
  QCOMPARE(boxes,
           QStringList({"RepeatAddOrReplace: В списках уже вписаны граммы. Прибавить к ним граммы "
                        "этого приёма пищи или заменить ими всё, что вписано?",
                        "RepeatMissingFoods: Этих продуктов больше нет в каталоге, их граммы не "
                        "вписаны в списки:\n«Оленина» (Мясо), 80 г",
                        ": Вы ввели не все личные данные"}));
  // 0,25 + 200 = 200,25. The beef was recorded with group 5 but lands in the meat list, where the
  // catalogue has it, and the eggs keep their 60.
  QCOMPARE(milk->Rows().Amount(0), "200,25");
  QCOMPARE(meat->Rows().Amount(0), "50,5");
  QCOMPARE(eggs->Rows().Amount(0), "60");
  QCOMPARE(Control<QTabWidget>("PageControl1")->currentWidget()->objectName(), "TabSheet1");

  // Cancelled, nothing changes; replaced, the lists hold the meal alone,
  // and the report is the meal's.
  FillPersonalData();
  // The personal data was filled in just above, so the count now succeeds without a box. That
  // leaves three for two commands: the question answered with «Отмена», the question answered with
  // «Заменить», and the missing food again.
  boxes.clear();
  {
    ModalScript script({choose("Отмена"), choose("Заменить"), note});
    repeat();
    // Checked between the two commands: after «Отмена» the sum of the earlier repeat must still be
    // there.
    QCOMPARE(milk->Rows().Amount(0), "200,25");
    repeat();
    QVERIFY(script.Done());
  }
  QCOMPARE(milk->Rows().Amount(0), "200");
  QCOMPARE(meat->Rows().Amount(0), "50,5");
  // «Заменить» empties the rows the meal does not have, not only those it fills.
  QCOMPARE(eggs->Rows().Amount(0), "");
  QCOMPARE(Lines(Control<QTextEdit>("CaloriOtchet")->document())[2],
           "Продукты: Молоко 3,2%, Говядина");
}

// Edits on the day, a day chosen while the period is in front and a meal
// recorded while the window is closed read only what is shown: the rest is
// read when it comes to the front.
void DiaryWindowsTest::aPageIsReadWhenShownNeverWhileHidden() {
  QWidget* window = OpenLunchAndSupper();
  auto* pages = Find<QTabWidget>(window, "DiaryPages");
  auto* day = Find<QWidget>(window, "DiaryDay");
  auto* period = Find<QWidget>(window, "DiaryPeriod");
  auto* tree = Find<QTreeView>(window, "DayMeals");
  auto* report = Find<QTextEdit>(window, "DayReport");
  // The signal is named as text because the page is held here as a plain QWidget, whose type does
  // not know it. The spy counts readings and is made before the first edit, so that one too many
  // would show.
  QSignalSpy periodShown(period, SIGNAL(PeriodRead()));

  // The edit, the deletion and the undo all touch days of the period, yet the period's page is
  // behind the day's and must not be counted for them.
  tree->model()->setData(tree->model()->index(0, 2, tree->model()->index(0, 0)),
                         QStringLiteral("150,5"));
  QTRY_COMPARE(Lines(report->document())[4], "Общая калорийность:   370,8 ккал");
  tree->setCurrentIndex(tree->model()->index(1, 0));
  Find<QAction>(window, "DeleteEntry")->trigger();
  Find<QAction>(window, "UndoEdit")->trigger();
  QCOMPARE(TreeRows(tree).size(), 5);
  QCOMPARE(periodShown.count(), 0);

  // The week is set while its page is hidden: the dates change, the reading waits.
  Find<QCalendarWidget>(window, "DiaryCalendar")->setSelectedDate(kQDay);
  Find<QPushButton>(window, "PeriodWeek")->click();
  QCOMPARE(periodShown.count(), 0);
  pages->setCurrentWidget(period);
  // All that happened while the page was hidden comes down to this one reading.
  QCOMPARE(periodShown.count(), 1);
  QCOMPARE(Find<QLabel>(window, "PeriodSummary")->text(), "Дней с записями: 1 из 7.");
  auto* table = Find<QTableWidget>(window, "PeriodTable");
  QCOMPARE(table->item(0, 1)->text(), "371");  // the edited day, its one day with records

  auto* title = Find<QLabel>(window, "DayTitle");
  QCOMPARE(title->text(), "14 мая 2026, четверг");
  // Now the other way round: the period is in front, so the new day is remembered, but the title
  // keeps the old one until the day's page is shown.
  Find<QCalendarWidget>(window, "DiaryCalendar")->setSelectedDate(kQDay.addDays(1));
  QCOMPARE(title->text(), "14 мая 2026, четверг");
  pages->setCurrentWidget(day);
  QCOMPARE(title->text(), "15 мая 2026, пятница");
  QCOMPARE(periodShown.count(), 1);

  // Shown again with nothing new, it is not read; closed on it, while a
  // meal is recorded, it is read when the window opens.
  pages->setCurrentWidget(period);
  QCOMPARE(periodShown.count(), 1);
  // Closed with the period in front, so it is the page that comes up when the window is opened
  // again.
  window->close();
  FillPersonalData();
  TypeAmount(Control<ProductListEditor>("MilkSelect"), 0, QStringLiteral("100"));
  {
    ModalScript script({{kRecordDialog, [](QWidget* dialog) {
                           // The 15th, a day without records so far: with it the summary goes from
                           // one day of seven to two.
                           Find<QDateEdit>(dialog, "MealDate")->setDate(kQDay.addDays(1));
                           ClickButton(dialog, QStringLiteral("Записать"));
                         }}});
    Trigger("RecordMeal");
    QVERIFY(script.Done());
  }
  // The record has made the period out of date, but a closed window reads nothing.
  QCOMPARE(periodShown.count(), 1);
  OpenDiaryOn(kQDay);
  // The reading comes with the opening. The pointer to the window is still the first one, since
  // closing only hid it.
  QCOMPARE(periodShown.count(), 2);
  QCOMPARE(Find<QLabel>(window, "PeriodSummary")->text(), "Дней с записями: 2 из 7.");
}

// A date typed is read at Enter, once; a step of the arrows, a day chosen
// in the popup and «Неделя» are each one change.
void DiaryWindowsTest::thePeriodIsReadOncePerFinishedChange() {
  // Each way of changing the period is tried in turn and the number of readings taken after it. A
  // half-typed date must not be read: it would count days nobody asked for.
  RecordLunch(kDay);
  StartUpShown();
  QWidget* window = OpenDiaryOn(kQDay);
  auto* period = Find<QWidget>(window, "DiaryPeriod");
  Find<QTabWidget>(window, "DiaryPages")->setCurrentWidget(period);
  auto* from = Find<QDateEdit>(window, "PeriodFrom");
  auto* to = Find<QDateEdit>(window, "PeriodTo");
  auto* summary = Find<QLabel>(window, "PeriodSummary");
  QSignalSpy shown(period, SIGNAL(PeriodRead()));

  // The 14th is chosen in the calendar, so «Неделя» gives Monday the 11th to Sunday the 17th. Two
  // dates change, yet it is one reading.
  Find<QPushButton>(window, "PeriodWeek")->click();
  QCOMPARE(shown.count(), 1);
  QCOMPARE(from->date(), QDate(2026, 5, 11));
  QCOMPARE(to->date(), QDate(2026, 5, 17));

  from->setFocus();
  // Day and month are typed into their sections one at a time; in between the field holds the 1st
  // of May, a valid date nobody meant.
  from->setSelectedSection(QDateTimeEdit::DaySection);
  QTest::keyClicks(from, QStringLiteral("01"));
  from->setSelectedSection(QDateTimeEdit::MonthSection);
  QTest::keyClicks(from, QStringLiteral("04"));
  // A reading put off to a later turn would come now; the count must still be 1.
  QCoreApplication::processEvents();
  QCOMPARE(shown.count(), 1);
  QTest::keyClick(from, Qt::Key_Return);
  QVERIFY(shown.wait());
  QCOMPARE(from->date(), QDate(2026, 4, 1));
  // 1 April to 17 May: 30 days of April and 17 of May make 47.
  QCOMPARE(summary->text(), "Дней с записями: 1 из 47.");

  // The arrow moves the section the cursor is in; in the day's it takes the start to 2 April and
  // the period to 46 days.
  from->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(from, Qt::Key_Up);
  QVERIFY(shown.wait());
  QCOMPARE(summary->text(), "Дней с записями: 1 из 46.");

  // Choosing in the popup is played by its two parts, the new selection and the signal of a
  // finished choice. Together they must give one reading: 2 April to 14 May, 29 + 14 = 43 days.
  to->calendarWidget()->setSelectedDate(QDate(2026, 5, 14));
  to->calendarWidget()->activated(QDate(2026, 5, 14));
  QVERIFY(shown.wait());
  QCOMPARE(summary->text(), "Дней с записями: 1 из 43.");
  QCoreApplication::processEvents();
  // One each for «Неделя», Enter, the arrow and the popup.
  QCOMPARE(shown.count(), 4);
}

// A period longer than a month is counted beside the windows' thread, the
// page saying so meanwhile; a newer one asked before the count is told
// replaces it.
void DiaryWindowsTest::aLongPeriodIsCountedAsideTheNewestShown() {
  // Two lunches more than a year apart: the first period asked holds one of them and the newer
  // period both, so the summary tells which of the two counts was shown.
  RecordLunch(kDay);
  RecordLunch(test::Day(2025, 3, 1));
  StartUpShown();
  QWidget* window = OpenDiaryOn(kQDay);
  auto* pages = Find<QTabWidget>(window, "DiaryPages");
  auto* day = Find<QWidget>(window, "DiaryDay");
  auto* period = Find<QWidget>(window, "DiaryPeriod");
  auto* from = Find<QDateEdit>(window, "PeriodFrom");
  auto* to = Find<QDateEdit>(window, "PeriodTo");
  auto* summary = Find<QLabel>(window, "PeriodSummary");
  auto* table = Find<QTableWidget>(window, "PeriodTable");
  QSignalSpy shown(period, SIGNAL(PeriodRead()));

  // Both asked in one turn of the event loop: the first cannot be told
  // before the second is asked.
  from->setDate(QDate(2026, 1, 1));
  // Set while the day is in front, so nothing is counted until the page is shown on the next line.
  to->setDate(QDate(2026, 12, 31));
  pages->setCurrentWidget(period);
  QCOMPARE(summary->text(), "Идёт подсчёт средних за 365 дн.…");
  // The old averages are taken away while the count goes on, so no one reads them as those of the
  // new dates.
  QCOMPARE(table->item(0, 1)->text(), "");
  // Leaving the page and coming back with another start asks a second count, before the event loop
  // had a turn in which to tell the first.
  pages->setCurrentWidget(day);
  from->setDate(QDate(2025, 1, 1));
  pages->setCurrentWidget(period);
  QCOMPARE(summary->text(), "Идёт подсчёт средних за 730 дн.…");
  QVERIFY(shown.wait());
  QCOMPARE(summary->text(), "Дней с записями: 2 из 730.");
  // Both days have 213,5 kcal, so the average is 213,5 too, shown whole as 214.
  QCOMPARE(table->item(0, 1)->text(), "214");
  QCoreApplication::processEvents();
  // The count of the 365 days must be dropped without a signal: were it told as well, the number
  // here would be 2.
  QCOMPARE(shown.count(), 1);
}

// Two of the three lunches fall in May and one in June, which shows that the range cuts at its
// end. An empty range is tried first: it has to end with a message, and no question where to save.
void DiaryWindowsTest::exportWritesTheChosenDays() {
  RecordLunch(kDay);
  RecordLunch(test::Day(2026, 5, 16));
  RecordLunch(test::Day(2026, 6, 1));
  StartUpShown();
  // Days without records: said before a file is asked for.
  QString nothing;
  {
    // There is no step for a file dialog: if the program asked for a file before looking for
    // records, the script would not be done.
    ModalScript script({{kRangeDialog,
                         [](QWidget* dialog) {
                           Find<QDateEdit>(dialog, "ExportFrom")->setDate(QDate(2026, 1, 1));
                           Find<QDateEdit>(dialog, "ExportTo")->setDate(QDate(2026, 1, 31));
                           ClickButton(dialog, QStringLiteral("Далее…"));
                         }},
                        {kBox, [&nothing](QWidget* box) {
                           nothing = BoxText(box);
                           AnswerBox(box);
                         }}});
    Trigger("ExportDiary");
    QVERIFY(script.Done());
  }
  QCOMPARE(nothing, "С 01.01.2026 по 31.01.2026 в дневнике нет записей: файл не записан.");

  const QString csv = dataHome_->filePath(QStringLiteral("май.csv"));
  QDate from, to;
  ModalScript script({
      {kRangeDialog,
       [&](QWidget* dialog) {
         auto* first = Find<QDateEdit>(dialog, "ExportFrom");
         auto* last = Find<QDateEdit>(dialog, "ExportTo");
         // The range the dialog offers is noted before it is changed. It is compared below with
         // the first and last day of the current month.
         from = first->date();
         to = last->date();
         first->setDate(QDate(2026, 5, 1));
         last->setDate(QDate(2026, 5, 31));
         ClickButton(dialog, QStringLiteral("Далее…"));
       }},
      {kFiles, [&csv](QWidget* dialog) { ChooseFile(dialog, csv); }},
  });
  // When this returns the dialogs are over but the file may not be written yet, which is why the
  // test then waits for the command to be enabled again before it reads anything.
  Trigger("ExportDiary");
  QVERIFY(script.Done());
  // Written beside the windows' thread: done when the command is offered again.
  QTRY_VERIFY(Control<QAction>("ExportDiary")->isEnabled());
  QCOMPARE(Control<QLabel>("PassingNotice")->text(), "Экспорт записан: май.csv");
  const QDate today = QDate::currentDate();
  QCOMPARE(from, QDate(today.year(), today.month(), 1));
  QCOMPARE(to, QDate(today.year(), today.month(), today.daysInMonth()));

  QFile file(csv);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));  // the byte-order mark
  // The lines to expect: 0 the header, 1 to 3 the two foods and the total of the 14th, 4 to 6 the
  // same of the 16th, and 7 an empty piece after the last line end.
  const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
  // Fields are parted by semicolons because the decimals have commas. A field with a comma in it
  // is quoted besides, as this heading and "Молоко 3,2%" are.
  QVERIFY2(lines[0].startsWith(QStringLiteral(
               "Строка;Дата;Приём пищи;Продукт;Граммы;\"Общая калорийность, ккал\";")),
           qPrintable(lines[0]));
  // After the 200 g come the energy, 2 × 60 = 120, and the water, 2 × 88,5 = 177. Whole numbers
  // are written without decimals and without quotes.
  QVERIFY2(
      lines[1].startsWith(QStringLiteral("продукт;2026-05-14;Обед;\"Молоко 3,2%\";200;120;177;")),
      qPrintable(lines[1]));
  QVERIFY2(lines[2].startsWith(QStringLiteral("продукт;2026-05-14;Обед;Говядина;50;\"93,5\";")),
           qPrintable(lines[2]));
  QVERIFY2(lines[3].startsWith(QStringLiteral("Итого за день;2026-05-14;;;;\"213,5\";")),
           qPrintable(lines[3]));
  QVERIFY2(lines[6].startsWith(QStringLiteral("Итого за день;2026-05-16;;;;\"213,5\";")),
           qPrintable(lines[6]));
  QCOMPARE(lines.size(), 8);  // the June day left out, and the last line's end
}

// Takes a diary through a backup, two refusals and a restoration. What matters most is that
// nothing is lost: the diary is not written over by its own copy, and the one replaced by a
// restoration is kept beside it.
void DiaryWindowsTest::backupAndRestore() {
  RecordLunch(kDay);
  StartUpShown();
  const QString copy = dataHome_->filePath(QStringLiteral("копия.sqlite"));
  {
    // Over the diary's own file even when the user agrees to replace it: a
    // message. Over another file once the user agrees.
    QFile(copy).open(QIODevice::WriteOnly);
    // The copy's file was made just above, empty, so that both commands meet the question whether
    // to replace an existing file.
    QString refused;
    const auto replace = [](QWidget* box) { AnswerBox(box, QMessageBox::Yes); };
    // The first command takes three steps, the file, the question and the refusal; the second
    // takes two, as it goes through.
    ModalScript script({
        {kFiles,
         [this](QWidget* dialog) { ChooseFile(dialog, QString::fromStdString(diaryPath_)); }},
        {kBox, replace},
        {kBox,
         [&refused](QWidget* box) {
           refused = BoxText(box);
           AnswerBox(box);
         }},
        {kFiles, [&copy](QWidget* dialog) { ChooseFile(dialog, copy); }},
        {kBox, replace},
    });
    Trigger("BackupDiary");
    Trigger("BackupDiary");
    QVERIFY(script.Done());
    QVERIFY2(refused.contains(QStringLiteral("это сам дневник")), qPrintable(refused));
  }
  // The copy is opened as a diary in its own right: it has to be a whole database, not just a file
  // of the right name.
  QCOMPARE(Diary(copy.toStdString()).Day(kDay).size(), 1u);
  QCOMPARE(Control<QLabel>("PassingNotice")->text(), "Резервная копия сохранена: копия.sqlite");

  // A file that is no backup is refused before the user is asked anything.
  const QString notes = dataHome_->filePath(QStringLiteral("заметки.txt"));
  {
    // The inner scope closes the file, so its 200 bytes are on the disk before the program looks
    // at them.
    QFile text(notes);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(200, 'x'));
  }
  QString refused;
  {
    // One file dialog and one box: the question that a real restoration asks must not come up for
    // a file that cannot be restored.
    ModalScript script({{kFiles, [&notes](QWidget* dialog) { ChooseFile(dialog, notes); }},
                        {kBox, [&refused](QWidget* box) {
                           refused = BoxText(box);
                           AnswerBox(box);
                         }}});
    Trigger("RestoreDiary");
    QVERIFY(script.Done());
  }
  QCOMPARE(refused, "Файл «" + notes + "» не является дневником Витограма; он оставлен как есть.");

  // Another meal after the copy; the diary window open on it.
  Diary(diaryPath_)
      .Record(test::Meal(test::Day(2026, 5, 15), "Ужин", {test::Food(Beef(), "100", 2)}),
              test::kToday);
  // Opened on the day the copy does not know, so that the restoration has something to take out of
  // the window.
  QWidget* window = OpenDiaryOn(QDate(2026, 5, 15));
  auto* tree = Find<QTreeView>(window, "DayMeals");
  QCOMPARE(tree->model()->rowCount(), 1);

  QString asked, done;
  ModalScript script({
      {kFiles, [&copy](QWidget* dialog) { ChooseFile(dialog, copy); }},
      {kBox,
       [&asked](QWidget* box) {
         asked = BoxText(box);
         // The button carries the verb, not a bare yes, and the question has to name both files:
         // the one to be restored and the one the present diary will be kept as.
         ClickButton(box, QStringLiteral("Восстановить"));
       }},
      {kBox,
       [&done](QWidget* box) {
         done = BoxText(box);
         AnswerBox(box);
       }},
  });
  Trigger("RestoreDiary");
  QVERIFY(script.Done());
  // The name the replaced diary is kept under has today's date in it: "diary-", the date as
  // year-month-day, ".sqlite", in the diary's own folder.
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  const QString kept = QString::fromStdString(diaryPath_.parent_path()) +
                       QStringLiteral("/diary-") + today + QStringLiteral(".sqlite");
  QVERIFY2(asked.contains(QStringLiteral("«") + copy + QStringLiteral("»")), qPrintable(asked));
  QVERIFY2(asked.contains(QStringLiteral("«") + kept + QStringLiteral("»")), qPrintable(asked));
  QVERIFY2(done.contains(kept), qPrintable(done));
  // The window shows the restored diary; the meal recorded after the copy
  // is in the kept copy.
  QCOMPARE(tree->model()->rowCount(), 0);
  // The restored diary has the lunch of the 14th; the supper of the 15th, recorded after the copy
  // was made, is in the kept file alone.
  QCOMPARE(Diary(diaryPath_).Day(kDay).size(), 1u);
  QCOMPARE(Diary(kept.toStdString()).Day(test::Day(2026, 5, 15)).size(), 1u);
}

// The window must not be larger than the screen leaves room for, and its content must not be
// squeezed for that: it keeps a width of at least 940 and is scrolled instead.
void DiaryWindowsTest::windowFitsTheScreen() {
  RecordLunch(kDay);
  StartUpShown();
  QWidget* window = OpenDiaryOn(kQDay);
  // The room without panels and docks, compared with the window including its frame, so that
  // neither the title bar nor a border falls outside.
  const QRect available = window->screen()->availableGeometry();
  QVERIFY(available.contains(window->frameGeometry()));
  // On a small screen the content keeps its room and scrolls to its far
  // corner.
  auto* scroll = Find<QScrollArea>(window, "DiaryScroll");
  QVERIFY(Find<QWidget>(window, "DiaryContent")->width() >= 940);
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
  auto* pages = Find<QWidget>(window, "DiaryPages");
  // The pages' rectangle in the coordinates of the visible part, taken after both bars were moved
  // to their ends. If its lower right corner is inside, every part can be reached by scrolling.
  const QRect shown(pages->mapTo(scroll->viewport(), QPoint(0, 0)), pages->size());
  QVERIFY(scroll->viewport()->rect().contains(shown.bottomRight()));
}

void DiaryWindowsTest::chartsOfADayAndAPeriodPrintAndSaveUnderTheirTitles() {
  RecordLunch(kDay);
  StartUpShown();
  QWidget* window = OpenDiaryOn(kQDay);
  // The chart's own menu saves it as SVG; the title the file carries.
  const auto savedTitle = [this](QWidget* bars) {
    // With this policy Qt builds the context menu from the widget's own actions, so checking the
    // actions checks the menu. Each failure returns a short text instead of asserting, as QVERIFY
    // cannot leave a lambda that returns a value; the comparison outside then shows what went
    // wrong.
    if (bars->contextMenuPolicy() != Qt::ActionsContextMenu) return QStringLiteral("no menu");
    QStringList offered;
    for (const QAction* action : bars->actions()) offered.append(action->objectName());
    if (offered != QStringList({"PrintChart", "SaveChartPng", "SaveChartSvg"})) {
      return offered.join(u' ');
    }
    const QString svg = dataHome_->filePath(bars->objectName() + QStringLiteral(".svg"));
    ModalScript script({{kFiles, [&svg](QWidget* dialog) { ChooseFile(dialog, svg); }}});
    // The last action is the SVG one, as the list above has just made sure. SVG is text, so the
    // title can be read out of the file without drawing it.
    bars->actions().back()->trigger();
    if (!script.Done()) return QStringLiteral("no file dialog");
    QFile file(svg);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("no file");
    const QString text = QString::fromUtf8(file.readAll());
    // 7 is the length of "<title>": the text starts after the tag and ends before the closing one.
    const qsizetype from = text.indexOf(QStringLiteral("<title>")) + 7;
    return text.mid(from, text.indexOf(QStringLiteral("</title>")) - from);
  };

  // The day's chart is drawn when its tab is shown.
  auto* views = Find<QTabWidget>(window, "DayViews");
  auto* dayChart = Find<QWidget>(window, "DayChart");
  // While the chart has not been drawn there is nothing to print or save, so its commands are off.
  QVERIFY(!dayChart->actions().front()->isEnabled());
  views->setCurrentIndex(views->indexOf(Find<QWidget>(window, "DayChartScroll")));
  QVERIFY(dayChart->actions().front()->isEnabled());
  QCOMPARE(savedTitle(dayChart), "День: 14 мая 2026");

  auto* period = Find<QWidget>(window, "DiaryPeriod");
  Find<QTabWidget>(window, "DiaryPages")->setCurrentWidget(period);
  // The spy is made after the page came to the front, so the wait below is for the reading that
  // the two dates ask for.
  QSignalSpy shown(period, SIGNAL(PeriodRead()));
  Find<QDateEdit>(window, "PeriodFrom")->setDate(QDate(2026, 5, 11));
  Find<QDateEdit>(window, "PeriodTo")->setDate(QDate(2026, 5, 17));
  QVERIFY(shown.wait());
  QCOMPARE(savedTitle(Find<QWidget>(window, "PeriodChart")), "В среднем за день: 11–17 мая 2026");
}

// Two kinds of folder are remembered apart, documents and pictures. Each starts at the desktop's
// own folder and then follows the user's last choice, across a restart as well. The last part sets
// a limit: a settings file the program cannot read must not be written over just to remember a
// folder.
void DiaryWindowsTest::fileDialogsStartInTheUsersFoldersThenInTheLastOneOfTheirKind() {
  // Made before the start-up, so that the program finds these folders and this test's own
  // settings, not those of the user who runs the tests.
  DesktopFolders folders;
  RecordLunch(kDay);
  RecordLunch(ToDiaryDate(QDate::currentDate()));  // for the export of this month
  StartUpShown();
  const QString archive = folders.Folder("Архив");
  QStringList startedIn;
  const auto choose = [&startedIn](const QString& file) {
    return ModalScript::Step{
        kFiles, [&startedIn, file](QWidget* dialog) {
          // Read before the file is chosen, while the dialog still stands where the program opened
          // it.
          startedIn.append(qobject_cast<QFileDialog*>(dialog)->directory().absolutePath());
          ChooseFile(dialog, file);
        }};
  };
  // Documents: the export starts in the documents folder; the backup after
  // it where the export went.
  {
    // The range is taken as offered, which is the current month; the lunch recorded today keeps it
    // from being empty.
    ModalScript script(
        {{kRangeDialog, [](QWidget* dialog) { ClickButton(dialog, QStringLiteral("Далее…")); }},
         choose(archive + QStringLiteral("/дневник.csv")),
         choose(archive + QStringLiteral("/копия.sqlite"))});
    Trigger("ExportDiary");
    Trigger("BackupDiary");
    QVERIFY(script.Done());
  }
  // The backup was not given a folder of its own: it starts where the export went, since both are
  // documents.
  QCOMPARE(startedIn, QStringList({folders.Documents(), archive}));
  QVERIFY(QFileInfo::exists(archive + QStringLiteral("/копия.sqlite")));

  // Pictures are a kind of their own: the chart starts in the pictures
  // folder, then where it was saved.
  startedIn.clear();
  QWidget* window = OpenDiaryOn(kQDay);
  auto* views = Find<QTabWidget>(window, "DayViews");
  views->setCurrentIndex(views->indexOf(Find<QWidget>(window, "DayChartScroll")));
  auto* save = Find<QWidget>(window, "DayChart")->actions().back();
  {
    ModalScript script({choose(archive + QStringLiteral("/день.svg")),
                        choose(archive + QStringLiteral("/день снова.svg"))});
    save->trigger();
    save->trigger();
    QVERIFY(script.Done());
  }
  // The first start is in the pictures folder although documents were just saved to the archive:
  // one kind does not move the other.
  QCOMPARE(startedIn, QStringList({folders.Pictures(), archive}));

  // Kept in the settings across a restart, each kind on its own.
  windows_ = {};
  StartUpShown();
  startedIn.clear();
  {
    // This backup goes to the documents folder and not to the archive again, so the value read
    // from the settings below is shown to be the newest one.
    ModalScript script({choose(folders.Documents() + QStringLiteral("/копия.sqlite"))});
    Trigger("BackupDiary");
    QVERIFY(script.Done());
  }
  QCOMPARE(startedIn, QStringList{archive});
  const QString settings = folders.Folder("config") + QStringLiteral("/vitogram/settings.conf");
  const std::string kept = ReadSettings(settings.toStdString()).values.at(kLastDocumentsFolderKey);
  QCOMPARE(QString::fromStdString(kept), folders.Documents());

  // Settings that could not be read are left as they are: the folder is
  // kept for the run alone.
  windows_ = {};
  // Written while no program is running, so nothing can save good settings over it before the next
  // start reads it.
  QFile damaged(settings);
  QVERIFY(damaged.open(QIODevice::WriteOnly));
  damaged.write("другой программы\n");
  damaged.close();
  startedIn.clear();
  bool told = false;
  {
    // The first step answers the box the program shows at the start about its settings, so the
    // script has to exist before StartUpShown is called.
    ModalScript script({{kBox,
                         [&told](QWidget* box) {
                           told = true;
                           AnswerBox(box);
                         }},
                        choose(archive + QStringLiteral("/ещё копия.sqlite")),
                        choose(archive + QStringLiteral("/и ещё.sqlite"))});
    StartUpShown();
    // Goes on only when the box has been told and closed: a command given under a modal box would
    // be mixed up with it.
    QTRY_VERIFY(told && !QApplication::activeModalWidget());
    Trigger("BackupDiary");
    Trigger("BackupDiary");
    QVERIFY(script.Done());
  }
  // The remembered folder was lost with the settings, so the first backup starts in the documents
  // again. The second starts in the archive, which the program now knows without having written it
  // down.
  QCOMPARE(startedIn, QStringList({folders.Documents(), archive}));
  QVERIFY(damaged.open(QIODevice::ReadOnly));
  QCOMPARE(damaged.readAll(), QByteArray("другой программы\n"));
}

// One bound, 5000 g of a food, is checked at three doors: recording a meal, editing its grams, and
// repeating it into the lists. At each of them «Отмена» must leave everything as it was.
void DiaryWindowsTest::largeAmountsAreAskedAboutBeforeAnythingIsWritten() {
  StartUpShown();
  FillPersonalData();
  auto* milk = Control<ProductListEditor>("MilkSelect");
  TypeAmount(milk, 0, QStringLiteral("6000"));
  TypeAmount(Control<ProductListEditor>("MeatSelect"), 0, QStringLiteral("50"));
  QStringList asked;
  const auto ask = [&asked](const char* button) {
    return ModalScript::Step{kBox, [&asked, button](QWidget* box) {
                               asked.append(box->objectName() + ": " + BoxText(box));
                               ClickButton(box, QString::fromUtf8(button));
                             }};
  };
  const auto record = ModalScript::Step{
      kRecordDialog, [](QWidget* dialog) { ClickButton(dialog, QStringLiteral("Записать")); }};

  // Recording: «Отмена» goes back to the dialog, «Записать» records.
  {
    // One command goes through all four steps: «Отмена» in the question returns to the record
    // dialog, where the user can try once more.
    ModalScript script({record, ask("Отмена"), record, ask("Записать")});
    Trigger("RecordMeal");
    QVERIFY(script.Done());
  }
  // The end of the sentence is the same at all three places; the beginning changes with what is
  // about to be done and how many grams it is.
  const QString large = QStringLiteral(
      "г продукта «Молоко 3,2%»? Это больше 5000 г одного продукта: проверьте, нет ли опечатки.");
  QCOMPARE(asked, QStringList({"LargeAmountsConfirmation: Записать 6000 " + large,
                               "LargeAmountsConfirmation: Записать 6000 " + large}));
  const Date today = ToDiaryDate(QDate::currentDate());
  // With at() a missing meal or food throws, where the plain brackets would read past the end of
  // the vector.
  QCOMPARE(Diary(diaryPath_).Day(today).at(0).foods.at(0).gramsText, "6000");

  // An edit in the diary window: refused, the grams stay; confirmed, kept.
  QWidget* window = OpenDiaryOn(QDate::currentDate());
  auto* tree = Find<QTreeView>(window, "DayMeals");
  const auto milkGrams = [tree] { return tree->model()->index(0, 2, tree->model()->index(0, 0)); };
  asked.clear();
  {
    ModalScript script({ask("Отмена"), ask("Записать")});
    // The same edit twice: the first is cancelled and the cell is back at 6000, the second is
    // confirmed and reaches the file.
    tree->model()->setData(milkGrams(), QStringLiteral("7000"));
    QTRY_COMPARE(milkGrams().data().toString(), "6000");
    tree->model()->setData(milkGrams(), QStringLiteral("7000"));
    QTRY_VERIFY(script.Done());
  }
  QTRY_COMPARE(Diary(diaryPath_).Day(today).at(0).foods.at(0).gramsText, "7000");
  QCOMPARE(asked, QStringList({"LargeGramsConfirmation: Записать 7000 " + large,
                               "LargeGramsConfirmation: Записать 7000 " + large}));

  // «Повторить» whose sum passes the bound: refused, the lists stay.
  TypeAmount(milk, 0, QStringLiteral("1000"));
  tree->setCurrentIndex(tree->model()->index(0, 0));
  asked.clear();
  {
    // Neither amount in the lists is large by itself, but 1000 + 7000 = 8000 is: the sum is what
    // has to be checked, after «Добавить» was chosen.
    ModalScript script({ask("Добавить"), ask("Отмена")});
    QTest::mouseClick(Find<QWidget>(window, "RepeatMealButton"), Qt::LeftButton);
    QVERIFY(script.Done());
  }
  QCOMPARE(asked.value(1), "RepeatLargeAmounts: Вписать в списки 8000 " + large);
  QCOMPARE(milk->Rows().Amount(0), "1000");
  // The meal has 50 g of beef as well, well under the bound. They are not put in either: the meal
  // goes into the lists whole or not at all.
  QCOMPARE(Control<ProductListEditor>("MeatSelect")->Rows().Amount(0), "");
}

// First the period's date field is typed into as a whole, in several spellings, then left with a
// part typed; after that the record dialog is tried with its narrower bounds. A date refused must
// leave the field with the one it had.
void DiaryWindowsTest::datesAreTypedWholeAndADateOutOfBoundsIsRefused() {
  RecordLunch(kDay);
  StartUpShown();
  QWidget* window = OpenDiaryOn(kQDay);
  QVERIFY(QTest::qWaitForWindowActive(window));
  auto* from = Find<QDateEdit>(window, "PeriodFrom");
  // Typed as people type a date, from the section the focus put the cursor
  // in: Shift+Tab puts it in the year.
  const struct {
    const char* keys;
    Qt::FocusReason arrival;
    QDate date;
    const char* message;
  } cases[] = {
      {"18.12.2025", Qt::BacktabFocusReason, QDate(2025, 12, 18), nullptr},
      {"31.1.2026", Qt::TabFocusReason, QDate(2026, 1, 31), nullptr},
      {"29022024", Qt::TabFocusReason, QDate(2024, 2, 29), nullptr},
      {"31.02.2026", Qt::TabFocusReason, QDate(2026, 5, 11), "Такой даты нет: «31.02.2026»."},
  };
  auto* to = Find<QDateEdit>(window, "PeriodTo");
  for (const auto& c : cases) {
    from->setDate(QDate(2026, 5, 11));
    // The focus is first taken elsewhere: giving it to a field that already has it would send no
    // event, and the arrival would not be tried.
    to->setFocus(Qt::TabFocusReason);
    from->setFocus(c.arrival);
    QString told;
    {
      // A script without steps stands for "no box expected". Both branches spell out the vector's
      // type, as the conditional operator cannot work on bare braces.
      ModalScript script(c.message ? std::vector<ModalScript::Step>{{kBox,
                                                                     [&told](QWidget* box) {
                                                                       told = BoxText(box);
                                                                       AnswerBox(box);
                                                                     }}}
                                   : std::vector<ModalScript::Step>{});
      TypeText(from, QString::fromLatin1(c.keys));
      QVERIFY2(script.Done(), c.keys);
    }
    QCOMPARE(from->date(), c.date);
    QCOMPARE(told, c.message ? QString::fromUtf8(c.message) : QString());
  }
  // A part typed, taken as the focus leaves: the day of the month shown.
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  from->setDate(QDate(2026, 5, 11));
  to->setFocus(Qt::TabFocusReason);
  from->setFocus(Qt::TabFocusReason);
  TypeText(from, QStringLiteral("5"));
  // Month and year were not typed and stay as shown, so a single "5" makes 11 May into 5 May 2026.
  to->setFocus(Qt::TabFocusReason);
  QCOMPARE(from->date(), QDate(2026, 5, 5));

  // The record dialog offers no day after today and refuses one typed, one
  // before 1900 and one that is none; the date typed whole is recorded.
  TypeAmount(Control<ProductListEditor>("MilkSelect"), 0, QStringLiteral("200"));
  const QDate today = QDate::currentDate();
  QStringList told;
  QDate latest;
  const auto note = ModalScript::Step{kBox, [&told](QWidget* box) {
                                        told.append(BoxText(box));
                                        AnswerBox(box);
                                      }};
  // All seven steps belong to one opening of the record dialog: it stays open after each refusal
  // and is corrected three times before it records.
  ModalScript script({{kRecordDialog,
                       [&](QWidget* dialog) {
                         auto* date = Find<QDateEdit>(dialog, "MealDate");
                         latest = date->maximumDate();
                         date->setFocus(Qt::BacktabFocusReason);
                         // No button is pressed here: a date typed to its end is judged at once
                         // and brings the message by itself.
                         TypeText(date, today.addDays(1).toString(QStringLiteral("dd.MM.yyyy")));
                       }},
                      note,
                      {kRecordDialog,
                       [](QWidget* dialog) {
                         TypeText(Find<QDateEdit>(dialog, "MealDate"),
                                  QStringLiteral("18.12.1812"));
                       }},
                      note,
                      // A part still being typed is read at «Записать», and refused.
                      {kRecordDialog,
                       [](QWidget* dialog) {
                         TypeText(Find<QDateEdit>(dialog, "MealDate"), QStringLiteral("31.02"));
                         ClickButton(dialog, QStringLiteral("Записать"));
                       }},
                      note,
                      {kRecordDialog, [&today](QWidget* dialog) {
                         TypeText(Find<QDateEdit>(dialog, "MealDate"),
                                  today.addDays(-3).toString(QStringLiteral("dd.MM.yyyy")));
                         ClickButton(dialog, QStringLiteral("Записать"));
                       }}});
  // The diary's window was the active one until now; keys typed in the dialog need the program's
  // front to be back at the main window.
  windows_.mainWindow->activateWindow();
  Trigger("RecordMeal");
  QVERIFY(script.Done());
  QCOMPARE(latest, today);
  QCOMPARE(told, QStringList({"Дата " + today.addDays(1).toString(QStringLiteral("dd.MM.yyyy")) +
                                  " ещё не наступила: в дневник записывается то, что уже съедено.",
                              "Дата 18.12.1812 раньше 1900 года: таких дат дневник не записывает.",
                              "Такой даты нет: «31.02»."}));
  // The refused dates left nothing behind, and the one accepted is stored under its own day, three
  // days ago.
  QCOMPARE(Diary(diaryPath_).Day(ToDiaryDate(today.addDays(-3))).size(), 1u);
}

// The tick for clearing the lists is a lasting choice: it is on at first, each record stores it as
// the user left it, and a new start offers it that way.
void DiaryWindowsTest::listsAreClearedAfterARecordAsTheUserChose() {
  DesktopFolders folders;  // settings of this test's own
  StartUpShown();
  auto* milk = Control<ProductListEditor>("MilkSelect");
  // Records one meal and gives back two things: through `offered` the state of the tick as the
  // dialog came up, before it is changed, and as the result whether the dialog was met at all.
  const auto record = [this](bool clear, bool& offered) {
    ModalScript script(
        {{kRecordDialog, [&](QWidget* dialog) {
            auto* box = Find<QCheckBox>(dialog, "ClearAfterRecord");
            offered = box->isChecked();
            box->setChecked(clear);
            Find<QComboBox>(dialog, "MealName")->setEditText(QStringLiteral("Полдник"));
            ClickButton(dialog, QStringLiteral("Записать"));
          }}});
    Trigger("RecordMeal");
    return script.Done();
  };
  // On at first: the lists are empty after the record, which a sign says.
  TypeAmount(milk, 0, QStringLiteral("200"));
  bool offered = false;
  QVERIFY(record(true, offered));
  QVERIFY(offered);
  QCOMPARE(milk->Rows().Amount(0), "");
  auto* notice = Control<QLabel>("PassingNotice");
  QVERIFY(notice->isVisible());
  // The day is written in Russian by a fixed locale, so the test does not depend on the language
  // of the system it runs on.
  QCOMPARE(notice->text(),
           "Записано: Полдник, " +
               QLocale(QLocale::Russian).toString(QDate::currentDate(), QStringLiteral("d MMMM")));

  // Unticked, the amounts stay, and the choice is kept for the next start.
  TypeAmount(milk, 0, QStringLiteral("150"));
  QVERIFY(record(false, offered));
  // Still ticked: the choice offered is the one made in the record before, and that was to clear.
  // The tick taken off now shows at the next record, after the restart.
  QVERIFY(offered);
  QCOMPARE(milk->Rows().Amount(0), "150");
  const QString settings = folders.Folder("config") + QStringLiteral("/vitogram/settings.conf");
  QCOMPARE(ReadSettings(settings.toStdString()).values.at(kClearAfterRecordKey), "no");
  windows_ = {};
  StartUpShown();
  TypeAmount(Control<ProductListEditor>("MilkSelect"), 0, QStringLiteral("100"));
  QVERIFY(record(false, offered));
  QVERIFY(!offered);
  // Three calls, three meals, all on today, as none of them changed the date offered.
  QCOMPARE(Diary(diaryPath_).Day(ToDiaryDate(QDate::currentDate())).size(), 3u);
}

// QCalendarWidget is built of inner widgets, and a screen reader hears what each of them says. The
// test asks through the same accessibility interface a reader uses, not through the texts drawn.
void DiaryWindowsTest::calendarTellsScreenReadersEachDayAndItsButtons() {
  RecordLunch(kDay);
  StartUpShown();
  QWidget* window = OpenDiaryOn(kQDay);
  auto* calendar = Find<QCalendarWidget>(window, "DiaryCalendar");
  // Asks for an interface of the object each time, so the name is the one valid now: that of the
  // month and year buttons changes with the page shown.
  const auto name = [](QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
  };
  // The names beginning with "qt_calendar_" are given by Qt to the parts of its calendar. They are
  // not part of its documented interface, so a new Qt may need them changed here.
  const struct {
    const char* control;
    const char* name;
  } controls[] = {
      {"DiaryCalendar", "Календарь"},
      {"qt_calendar_prevmonth", "Предыдущий месяц"},
      {"qt_calendar_nextmonth", "Следующий месяц"},
      {"qt_calendar_yearedit", "Год"},
      {"qt_calendar_monthbutton", "Месяц: май"},
      {"qt_calendar_yearbutton", "Год: 2026"},
      {"qt_calendar_calendarview", "Дни месяца: май 2026"},
  };
  for (const auto& c : controls) {
    QCOMPARE(name(Find<QWidget>(window, c.control)), QString::fromUtf8(c.name));
  }
  for (const char* arrow : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
    QVERIFY2(Find<QWidget>(window, arrow)->focusPolicy() & Qt::TabFocus, arrow);
  }

  // Each day by its full date, the days with records said so and drawn in
  // bold; the header by the days of the week.
  auto* days = Find<QAbstractItemView>(window, "qt_calendar_calendarview");
  QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(days)->tableInterface();
  QVERIFY(table);
  // Row 0 is the header. May 2026 begins on a Friday, so row 1 starts with Monday 27 April and has
  // 1 May in column 4; the 14th is in row 3, column 3, and the page ends with 7 June in row 6.
  const struct {
    int row;
    int column;
    const char* name;
  } cells[] = {
      {0, 0, "понедельник"},
      {0, 6, "воскресенье"},
      {1, 0, "27 апреля 2026"},
      {1, 4, "1 мая 2026"},
      {3, 3, "14 мая 2026, есть записи"},
      {3, 4, "15 мая 2026"},
      {6, 6, "7 июня 2026"},
  };
  for (const auto& c : cells) {
    QCOMPARE(table->cellAt(c.row, c.column)->text(QAccessible::Name), QString::fromUtf8(c.name));
  }
  QCOMPARE(table->cellAt(3, 3)->role(), QAccessible::Cell);
  QVERIFY(table->cellAt(3, 3)->state().selected);
  QCOMPARE(calendar->dateTextFormat(kQDay).fontWeight(), int(QFont::Bold));
  QVERIFY(calendar->dateTextFormat(kQDay.addDays(1)).fontWeight() != QFont::Bold);
  // The focused day is the one a reader reads.
  days->setFocus();
  // Focus may arrive in a later turn of the event loop, hence the wait before the focused cell is
  // asked for its name.
  QTRY_VERIFY(days->hasFocus());
  QCOMPARE(QAccessible::queryAccessibleInterface(days)->focusChild()->text(QAccessible::Name),
           "14 мая 2026, есть записи");
}

// Covers three things the day's page adds to bare records: the energy of each row and of the day,
// the order of the meals, and the note on norms that could not be reckoned.
void DiaryWindowsTest::dayShowsItsEnergiesAndItsMealsByKind() {
  // Recorded out of their order in the day; only the weight and sex with
  // the supper, no person data with the others.
  const auto at = [](RecordedMeal meal, int hour) {
    meal.recordedAt = test::Moment(kDay, hour);
    return meal;
  };
  // Recorded are 16, 19 and 8 o'clock; shown are breakfast, supper and Полдник. The supper of 19
  // comes before the Полдник of 16, so the tree follows neither the time nor the order of
  // recording alone.
  Diary diary(diaryPath_);
  diary.Record(at(test::Meal(kDay, "Полдник", {test::Food(Milk(), "100", 0)}), 16), test::kToday);
  diary.Record(
      at(test::Meal(kDay, "Ужин", {test::Food(Beef(), "100", 2)}, {"", "70", "Мужской", 0, 1}), 19),
      test::kToday);
  diary.Record(
      at(test::Meal(kDay, "Завтрак", {test::Food(Milk(), "200", 0), test::Food(Beef(), "33,3", 2)}),
         8),
      test::kToday);
  StartUpShown();
  QWidget* window = OpenDiaryOn(kQDay);
  const auto* tree = Find<QTreeView>(window, "DayMeals");
  const QAbstractItemModel* model = tree->model();
  QStringList rows;
  for (int m = 0; m < model->rowCount(); ++m) {
    const QModelIndex meal = model->index(m, 0);
    // Column 3 is the energy, which TreeRows leaves out; that is why the rows are put together
    // here.
    rows.append(meal.data().toString() + " " + model->index(m, 3).data().toString());
    for (int f = 0; f < model->rowCount(meal); ++f) {
      rows.append("  " + model->index(f, 0, meal).data().toString() + " " +
                  model->index(f, 3, meal).data().toString());
    }
  }
  // Each figure is rounded by itself from the exact one: 33,3 g of beef are 62,271 kcal and show
  // as 62, the breakfast's 120 + 62,271 as 182.
  QCOMPARE(rows, QStringList({"Завтрак 182", "  Молоко 3,2% 120", "  Говядина 62", "Ужин 187",
                              "  Говядина 187", "Полдник 60", "  Молоко 3,2% 60"}));
  // The exact figures in the tooltips.
  QCOMPARE(model->index(1, 3, model->index(0, 0)).data(Qt::ToolTipRole).toString(), "62,271 ккал");
  auto* energy = Find<QLabel>(window, "DayEnergy");
  // 182,271 + 187 + 60 = 429,271, rounded once at the end.
  QCOMPARE(energy->text(), "За день: 429 ккал");
  QCOMPARE(energy->toolTip(), "429,271 ккал");
  // The supper has weight and sex but no age, and the other meals have nothing, so the note names
  // the age alone as what is missing.
  QCOMPARE(Find<QLabel>(window, "DayNormsNote")->text(),
           "В этот день не записан возраст: нормы калорийности, белка, жира и усвояемых углеводов "
           "не рассчитаны (0), остальные нормы — общие для всех.");

  // A day without records: the chart says so, in its own words.
  Find<QCalendarWidget>(window, "DiaryCalendar")->setSelectedDate(kQDay.addDays(1));
  QVERIFY(Find<QLabel>(window, "DayEnergy")->text().isEmpty());
  QCOMPARE(QAccessible::queryAccessibleInterface(Find<QWidget>(window, "DayChart"))
               ->text(QAccessible::Description),
           "За этот день в дневнике нет записей. Записать съеденное: «Файл» → «Записать в "
           "дневник…» (Ctrl+S) в главном окне.");
}

// Two averages with different divisors stand in one row: what was eaten is divided by all the days
// with records, the norm by those whose person data allows one. The third column tells how many
// the latter are.
void DiaryWindowsTest::periodIsRoundedForReadingAndCountsTheDaysWithNorms() {
  RecordLunch(kDay);  // 213,5 kcal, with person data
  Diary(diaryPath_)
      .Record(test::Meal(test::Day(2026, 5, 15), "Ужин", {test::Food(Beef(), "100", 2)}),
              test::kToday);  // 187 kcal, none
  Diary(diaryPath_)
      .Record(test::Meal(test::Day(2026, 5, 16), "Обед", {test::Food(Beef(), "33,3", 2)},
                         {"25", "70", "Мужской", 0, 1}),
              test::kToday);  // 62,271 kcal
  StartUpShown();
  QWidget* window = OpenDiaryOn(kQDay);
  auto* period = Find<QWidget>(window, "DiaryPeriod");
  Find<QTabWidget>(window, "DiaryPages")->setCurrentWidget(period);
  QSignalSpy shown(period, SIGNAL(PeriodRead()));
  Find<QDateEdit>(window, "PeriodFrom")->setDate(QDate(2026, 5, 11));
  Find<QDateEdit>(window, "PeriodTo")->setDate(QDate(2026, 5, 17));
  QVERIFY(shown.wait());
  auto* table = Find<QTableWidget>(window, "PeriodTable");
  // Column 0 is skipped; each other cell gives its text with its tooltip in brackets. The count of
  // days has no tooltip, which leaves "()".
  const auto row = [table](int line) {
    QStringList cells;
    for (int column = 1; column < table->columnCount(); ++column) {
      cells.append(table->item(line, column)->text() + " (" + table->item(line, column)->toolTip() +
                   ")");
    }
    return cells.join(" | ");
  };
  // Energy whole, the rest to one decimal, exact in the tooltips; the norm
  // of the person data over the two days that have it.
  QCOMPARE(row(0), "154 (154,257) | 3000 (3000) | 2 ()");
  // The exact protein of the three days is 15,25 + 18,9 + 6,2937 = 40,4437 g; a third of it is
  // 13,4812, shown as 13,5. The energy above is (213,5 + 187 + 62,271) / 3 = 154,257.
  QCOMPARE(row(2), "13,5 (13,4812) | 96 (96) | 2 ()");
  QCOMPARE(Find<QLabel>(window, "PeriodSummary")->text(),
           "Дней с записями: 3 из 7. Возраст, вес и пол записаны не во все эти дни, а только в "
           "2: средние нормы калорийности, белка, жира и усвояемых углеводов — по 2 из 3 дней.");

  // A period of one day, with the same date at both ends, counts as 1 day. It is the one without
  // person data, so the summary has to say "none" instead of a count.
  Find<QDateEdit>(window, "PeriodFrom")->setDate(QDate(2026, 5, 15));
  Find<QDateEdit>(window, "PeriodTo")->setDate(QDate(2026, 5, 15));
  QVERIFY(shown.wait());
  QCOMPARE(Find<QLabel>(window, "PeriodSummary")->text(),
           "Дней с записями: 1 из 1. Возраст, вес и пол не записаны ни в один из этих дней: "
           "нормы калорийности, белка, жира и усвояемых углеводов не рассчитаны.");
  Find<QDateEdit>(window, "PeriodFrom")->setDate(QDate(2026, 1, 1));
  Find<QDateEdit>(window, "PeriodTo")->setDate(QDate(2026, 1, 31));
  QVERIFY(shown.wait());
  QCOMPARE(QAccessible::queryAccessibleInterface(Find<QWidget>(window, "PeriodChart"))
               ->text(QAccessible::Description),
           "За эти дни в дневнике нет записей. Выберите другие дни, «Неделя» или «Месяц».");
}

// First «Неделя» and «Месяц», which go by the month the calendar shows and not just by the day
// chosen; then a change made by another copy of the program; last the tooltip of a name too long
// for its column.
void DiaryWindowsTest::weekAndMonthOfTheMonthShownAndTheWindowFollowsAnotherCopy() {
  RecordLunch(kDay);
  ProductBaseRec stew = Beef();
  stew.Name =
      "Говядина, тушённая с овощами, грибами и черносливом в сметанном соусе, по-домашнему, "
      "в горшочке";
  // The long name is in a meal of its own, so the same tree offers a name that fits and one that
  // does not.
  Diary(diaryPath_).Record(test::Meal(kDay, "Перекус", {test::Food(stew, "10", 2)}), test::kToday);
  StartUpShown();
  QWidget* window = OpenDiaryOn(kQDay);
  auto* calendar = Find<QCalendarWidget>(window, "DiaryCalendar");
  auto* from = Find<QDateEdit>(window, "PeriodFrom");
  auto* to = Find<QDateEdit>(window, "PeriodTo");
  const auto press = [window](const char* button) {
    QTest::mouseClick(Find<QPushButton>(window, button), Qt::LeftButton);
  };
  // June shown, 14 May chosen: the month and the first week shown.
  calendar->setCurrentPage(2026, 6);
  // Turning the page does not move the chosen day, which is still 14 May. The month must be June
  // all the same, since that is what the user sees.
  press("PeriodMonth");
  QCOMPARE(std::pair(from->date(), to->date()), std::pair(QDate(2026, 6, 1), QDate(2026, 6, 30)));
  // The chosen day is not in June, so the week falls back to the first one shown: 1 June 2026 is a
  // Monday, which gives the 1st to the 7th.
  press("PeriodWeek");
  QCOMPARE(std::pair(from->date(), to->date()), std::pair(QDate(2026, 6, 1), QDate(2026, 6, 7)));
  calendar->setCurrentPage(2026, 5);
  // With May back on the page the chosen day counts again, and the week is the one around the
  // 14th.
  press("PeriodWeek");
  QCOMPARE(std::pair(from->date(), to->date()), std::pair(QDate(2026, 5, 11), QDate(2026, 5, 17)));

  // Another copy of the program records on the day shown; coming to the
  // front, the window shows it.
  QVERIFY(QTest::qWaitForWindowActive(window));
  auto* tree = Find<QTreeView>(window, "DayMeals");
  QCOMPARE(tree->model()->rowCount(), 2);
  Diary(diaryPath_).Record(test::Meal(kDay, "Ужин", {test::Food(Beef(), "100", 2)}), test::kToday);
  // Still two: the window does not follow the file while it stays in front, it looks again when it
  // becomes active.
  QCOMPARE(tree->model()->rowCount(), 2);
  QWidget elsewhere;  // the other copy's window, where the user was
  elsewhere.show();
  // The other window really has to take the activation; otherwise activating the diary window
  // again would be no change and would not make it read.
  elsewhere.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  QCOMPARE(TreeRows(tree).join(u'/').count(QStringLiteral("Ужин")), 1);
  // The supper is put between the two meals there were: the lunch stays in row 0 and the snack
  // with the long name moves to row 2, where the tooltip is asked for below.
  QCOMPARE(tree->model()->rowCount(), 3);

  // A name its column cuts shows whole in its tooltip; one it does not, none.
  const auto askTip = [tree](const QModelIndex& index) {
    // The cell's rectangle is in the viewport's coordinates, so the event goes to the viewport,
    // with the same point on the screen beside it. Sent directly, it needs neither the mouse nor
    // the delay before a tooltip.
    const QRect cell = tree->visualRect(index);
    QHelpEvent help(QEvent::ToolTip, cell.center(), tree->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(tree->viewport(), &help);
  };
  const QAbstractItemModel* rows = tree->model();
  askTip(rows->index(0, 0, rows->index(0, 0)));
  // The short name is asked first: a tooltip left from the long one could still be on the screen
  // and spoil this check.
  QVERIFY(!QToolTip::isVisible());
  askTip(rows->index(0, 0, rows->index(2, 0)));
  QVERIFY(QToolTip::isVisible());
  QCOMPARE(QToolTip::text(), QString::fromStdString(stew.Name));
}

}  // namespace vitogram

// Written out instead of QTEST_MAIN, because the environment has to be prepared before
// QApplication is made: Qt chooses its platform in that constructor and does not look again.
int main(int argc, char** argv) {
  vitogram::PrepareWindowTestEnvironment(VITOGRAM_UI_FIXTURES "/screens/large.json");
  QApplication application(argc, argv);
  vitogram::DiaryWindowsTest test;
  // The result is the number of failed tests, so the process ends with 0 only when none has
  // failed.
  return QTest::qExec(&test, argc, argv);
}

#include "diary_test.moc"
