// The pieces the windows are built from, each on its own: the product list,
// the two report boxes, the error display, the regional settings and the
// rows of the diary's day.

#include <cstdlib>
#include <memory>
#include <vector>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <QTranslator>

#include "app/calorie/productlist.h"
#include "app/diary/daymealrows.h"
#include "app/kit/controls.h"
#include "app/kit/errordisplay.h"
#include "app/kit/regional.h"
#include "app/kit/screenfit.h"
#include "app/report/reportsinks.h"
#include "app/shell/startup.h"
#include "testing/window_testing.h"

namespace vitogram {
namespace {

// A list as the loader leaves it, on screen at its design size.
struct ShownList {
  // Every test built on this fixture starts with its rows already inserted and the window exposed,
  // because clicks and grabs need cells with real positions. An empty name list is allowed and
  // inserts nothing.
  explicit ShownList(std::initializer_list<const char*> names) : list(&window) {
    list.setGeometry(16, 40, 281, 89);
    list.InsertRows(std::vector<std::string>(names.begin(), names.end()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
  }
  // Declared before the list, so it exists when the list takes it as parent and outlives the list.
  // In the other order the window would go first and delete, as its child, a list that is a plain
  // member.
  QWidget window;
  ProductListEditor list;
};

}  // namespace

// Qt Test runs each private slot as a test, apart from init and cleanup, which it calls around
// every run. A slot whose name ends in _data fills the table for the slot of the same name, which
// then runs once for each row.
class PartsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test and before every row of a table, so each run gets a Watchdog of its
  // own.
  void init() { watchdog_ = std::make_unique<Watchdog>(); }
  // Called after a failed check too, so one test's Watchdog never lasts into the next.
  void cleanup() { watchdog_.reset(); }

  void fullStopFollowsTheLastCharacter_data();
  void fullStopFollowsTheLastCharacter();
  void titleOfAProgramFileKeepsItsFirstLetter_data();
  void titleOfAProgramFileKeepsItsFirstLetter();
  void applicationTitleIsTheProgramName();
  void qtTextsAreRussianWhateverTheLocale();
  void failureInAHandlerShowsTheErrorBox();
  void windowIsFittedIntoASmallScreen_data();
  void windowIsFittedIntoASmallScreen();
  void separatorIsTheLocaleDecimalPointWhenOneAsciiCharacter_data();
  void separatorIsTheLocaleDecimalPointWhenOneAsciiCharacter();

  void listRowsAndColumnsKeepTheirSizes();
  void amountColumnGivesWayToTheScrollBar();
  void listWithNoProductShowsOneEmptyRowThatTakesNoAmount();
  void typingIntoAnAmountCellEditsIt();
  void namesCannotBeSelectedOrEdited();
  void clickOnANameMakesItsAmountCurrent();
  void tabLeavesTheListAndKeepsTheAmount_data();
  void tabLeavesTheListAndKeepsTheAmount();
  void upAndDownInAnAmountMoveBetweenRows();
  void deleteAndBackspaceEmptyTheCurrentAmount_data();
  void deleteAndBackspaceEmptyTheCurrentAmount();
  void clearingDropsTheAmountBeingTyped();
  void currentAmountOfTheFocusedListIsHighlighted();
  void longNameShowsInATooltip();
  void plainToolTipShowsTextAsItStands();
  void rowsThatDifferInCaseTakeTheUpperAmount();
  void insertRowsAddsEveryRowInOrderToTheShownList_data();
  void insertRowsAddsEveryRowInOrderToTheShownList();
  void ownRowsFollowTheFilesRowsAndKeepTheirAmounts_data();
  void ownRowsFollowTheFilesRowsAndKeepTheirAmounts();

  void reportBoxWritesLinesWithTheirAttributes();
  void memoWritesPlainLines();

  void dayRowsAreMealsWithTheirFoodsAndOnlyGramsEdit();

 private:
  // Held only between init and cleanup, and null otherwise.
  std::unique_ptr<Watchdog> watchdog_;
};

void PartsTest::fullStopFollowsTheLastCharacter_data() {
  // The column names and types here must match the QFETCH lines of the test, as Qt Test finds the
  // values by name at run time.
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  QTest::newRow("letter") << "File not found"
                          << "File not found.";
  QTest::newRow("Cyrillic letter") << "Рост должен быть больше нуля"
                                   << "Рост должен быть больше нуля.";
  QTest::newRow("digit") << "line 5"
                         << "line 5.";
  // The rows sit on both sides of the full stop in character order: the hyphen is 45, the stop 46,
  // the slash 47. A last character above 46 gets a stop; the stop itself, the hyphen, the
  // parenthesis and the apostrophe get none.
  QTest::newRow("slash, after the stop") << "a/"
                                         << "a/.";
  QTest::newRow("stop itself") << "Done."
                               << "Done.";
  QTest::newRow("hyphen, before the stop") << "a-"
                                           << "a-";
  QTest::newRow("closing parenthesis") << "(a)"
                                       << "(a)";
  QTest::newRow("apostrophe") << "'x'"
                              << "'x'";
  // With no last character to look at the message stays empty, not a lone stop.
  QTest::newRow("empty") << ""
                         << "";
}

void PartsTest::fullStopFollowsTheLastCharacter() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  QCOMPARE(WithFullStop(message), shown);
}

void PartsTest::titleOfAProgramFileKeepsItsFirstLetter_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("title");
  // The expected titles drop the folder and the last extension, leave the first letter as it is
  // and put the rest in lower case: VITOGRAM.EXE gives Vitogram, while vITOGRAM.exe gives
  // vitogram.
  QTest::newRow("lower case") << "/usr/bin/vitogram"
                              << "vitogram";
  QTest::newRow("upper case, extension") << "C:/Program Files/VITOGRAM.EXE"
                                         << "Vitogram";
  QTest::newRow("lower first letter") << "vITOGRAM.exe"
                                      << "vitogram";
  // Only ".bin" goes, so the inner dot stays, and the G after it is lowered like any letter but
  // the first.
  QTest::newRow("only the last extension") << "/opt/Vito.Gram.bin"
                                           << "Vito.gram";
  QTest::newRow("Cyrillic") << "/opt/ВИТОГРАМ"
                            << "Витограм";
  // A single letter has no rest to lower, so it must come back unchanged.
  QTest::newRow("one letter") << "/bin/V"
                              << "V";
}

void PartsTest::titleOfAProgramFileKeepsItsFirstLetter() {
  QFETCH(QString, path);
  QFETCH(QString, title);
  QCOMPARE(TitleOfProgramFile(path), title);
}

void PartsTest::applicationTitleIsTheProgramName() {
  // The title of the error box is compared with this same name further down, so renaming the test
  // program means changing both.
  QCOMPARE(ApplicationTitle(), "ui_parts_tests");
}

void PartsTest::qtTextsAreRussianWhateverTheLocale() {
  // A default-constructed QLocale takes the current default, which is what has to be put back.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  InstallQtTexts();
  InstallQtTexts();  // as when start-up runs again: still one translation
  // Restored before the first check, because a failing check returns from the function at once and
  // would leave English as the default for the tests that follow.
  QLocale::setDefault(previous);

  // Counts the translators owned by the application object. A second call that added another one
  // would make this 2.
  QCOMPARE(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 1);
  QTextEdit box;
  box.setPlainText(QStringLiteral("Отчет"));
  // Qt hands the ownership of this menu to the caller, hence the smart pointer. Its texts are
  // translated as the menu is made, so it has to come after the installation.
  const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
  const QStringList texts = MenuTexts(menu.get());
  QVERIFY2(texts.contains("Копировать"), qPrintable(texts.join(u'|')));
  QVERIFY2(texts.contains("Выделить всё"), qPrintable(texts.join(u'|')));
}

void PartsTest::failureInAHandlerShowsTheErrorBox() {
  // Stands before the handler runs, since the box opens and must be answered inside the RunHandler
  // call.
  ModalBoxAnswerer answerer;
  bool finished = false;
  // The exception must not come out of RunHandler. If it did, the checks below would not be
  // reached and the test would fail.
  RunHandler(nullptr, [&finished] {
    throw std::runtime_error("<b>Плохо</b> 1");
    finished = true;
  });

  QVERIFY(!finished);
  QCOMPARE(answerer.boxes().size(), 1);
  const ModalBoxAnswerer::Box& box = answerer.boxes().front();
  QCOMPARE(box.title, "ui_parts_tests");
  // The message ends in a digit, so it gains a full stop by the rule tested above. The tags stay
  // in the text, and the plain format checked next makes them show as characters.
  QCOMPARE(box.text, "<b>Плохо</b> 1.");
  QCOMPARE(box.textFormat, Qt::PlainText);
  QCOMPARE(box.icon, QMessageBox::Critical);
  QCOMPARE(box.buttons, QList{QMessageBox::Ok});
}

void PartsTest::windowIsFittedIntoASmallScreen_data() {
  QTest::addColumn<QRect>("available");
  QTest::addColumn<QRect>("fitted");
  // The right edge of the design lies at 234 + 937 = 1171 and its bottom at 161 + 778 = 939. The
  // rows below differ in which of these the free area can hold.
  const QRect design(234, 161, 937, 778);
  QTest::newRow("holds it") << QRect(0, 0, 1920, 1040) << design;
  QTest::newRow("holds it exactly") << design << design;
  // The width fits, as 1171 is within 1366, so left and width stay. The height of 778 exceeds 728,
  // so the window moves to the top and is cut to 728.
  QTest::newRow("1366 x 768 less a panel") << QRect(0, 0, 1366, 728) << QRect(234, 0, 937, 728);
  // Both sides are too small, so the window takes the whole free area.
  QTest::newRow("1366 x 768 at 200 %") << QRect(0, 0, 683, 384) << QRect(0, 0, 683, 384);
  // The free area starts at 32, and so must the window. Its height becomes 736, not 768, or it
  // would run under the panel or off the screen.
  QTest::newRow("panel at the top") << QRect(0, 32, 1366, 736) << QRect(234, 32, 937, 736);
  // Here 937 fits into 1024 but not from 234, so the window is moved and not cut: 1024 - 937 = 87.
  // The bottom at 939 is within 1000, so the top and height stay.
  QTest::newRow("wide enough, not at the designed left")
      << QRect(0, 0, 1024, 1000) << QRect(87, 161, 937, 778);
  // The designed left of 234 lies before this area, which begins at 1920, so the window is brought
  // to its left edge at full width.
  QTest::newRow("a second screen") << QRect(1920, 0, 1366, 728) << QRect(1920, 0, 937, 728);
  // A null rectangle offers nothing to fit into, and the design is kept rather than shrunk to
  // nothing.
  QTest::newRow("no free area") << QRect() << design;
}

void PartsTest::windowIsFittedIntoASmallScreen() {
  QFETCH(QRect, available);
  QFETCH(QRect, fitted);
  // The first argument repeats the design rectangle of the table, and the two must change
  // together.
  QCOMPARE(FitToScreen(QRect(234, 161, 937, 778), available), fitted);
}

void PartsTest::separatorIsTheLocaleDecimalPointWhenOneAsciiCharacter_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<char>("separator");
  // The separator is a single char, so a locale's decimal point is used only if it is one ASCII
  // character. The last two locales write theirs with a character outside ASCII and fall back to
  // the full stop.
  QTest::newRow("Russian") << "ru_RU" << ',';
  QTest::newRow("German") << "de_DE" << ',';
  QTest::newRow("English") << "en_US" << '.';
  QTest::newRow("Persian, not ASCII") << "fa_IR" << '.';
  QTest::newRow("Arabic, not ASCII") << "ar_EG" << '.';
}

void PartsTest::separatorIsTheLocaleDecimalPointWhenOneAsciiCharacter() {
  QFETCH(QString, locale);
  QFETCH(char, separator);
  QCOMPARE(DecimalSeparatorOf(QLocale(locale)), separator);
}

void PartsTest::listRowsAndColumnsKeepTheirSizes() {
  ShownList shown({"Молоко", "Кефир"});
  ProductListEditor& list = shown.list;
  QVERIFY(list.horizontalHeader()->isHidden());
  QVERIFY(list.verticalHeader()->isHidden());
  // Other tests count on this height: five rows take 75 pixels of a list 89 high, six would take
  // 90.
  QCOMPARE(list.rowHeight(0), 15);
  QCOMPARE(list.columnWidth(0), 230);
  QCOMPARE(list.columnWidth(1), 45);
  // The headers are hidden, yet the model still has to name its columns.
  QCOMPARE(list.model()->headerData(0, Qt::Horizontal).toString(), "Продукт");
  QCOMPARE(list.model()->headerData(1, Qt::Horizontal).toString(), "V");
  QCOMPARE(list.horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

void PartsTest::amountColumnGivesWayToTheScrollBar() {
  // Seven rows of 15 pixels need 105, more than the list's height of 89, so the vertical scroll
  // bar has to appear.
  ShownList shown({"1", "2", "3", "4", "5", "6", "7"});
  ProductListEditor& list = shown.list;
  // The bar may come only after a pass of the event loop, so this check is repeated for a while
  // and the widths are read once it has passed.
  QTRY_VERIFY(list.verticalScrollBar()->isVisible());
  QCOMPARE(list.columnWidth(0), 230);
  // The name column keeps its width, and the amount column takes what the viewport has left, less
  // two pixels.
  QCOMPARE(list.columnWidth(1), list.viewport()->width() - 232);
  QVERIFY(list.columnWidth(1) < 45);
}

void PartsTest::listWithNoProductShowsOneEmptyRowThatTakesNoAmount() {
  ShownList shown({});
  ProductListEditor& list = shown.list;
  // The empty row counts as a row here, so a row count of 1 does not prove that there is a
  // product.
  QCOMPARE(list.Rows().RowCount(), 1);
  QCOMPARE(list.Rows().Key(0), "");

  TypeAmount(&list, 0, QStringLiteral("100"));
  QCOMPARE(list.Rows().Amount(0), "");
  // The refusal must sit in the model as well: typing that leaves no amount could also mean that
  // merely no editor opened.
  QVERIFY(!list.model()->setData(list.model()->index(0, 1), QStringLiteral("100")));

  // The first product takes the place of the empty row.
  list.InsertRows({"Квас"});
  QCOMPARE(list.Rows().RowCount(), 1);
  QCOMPARE(list.Rows().Key(0), "Квас");
  // The row that refused an amount a moment ago now takes one, as it has a product.
  TypeAmount(&list, 0, QStringLiteral("100"));
  QCOMPARE(list.Rows().Amount(0), "100");
}

void PartsTest::typingIntoAnAmountCellEditsIt() {
  ShownList shown({"Молоко", "Кефир", "Творог"});
  ProductListEditor& list = shown.list;
  TypeAmount(&list, 1, QStringLiteral("150"));
  // The amount is stored exactly as typed, with its spaces and comma. Nothing is trimmed or parsed
  // at this point.
  TypeAmount(&list, 2, QStringLiteral(" 0,5 "));
  QCOMPARE(list.Rows().Amount(0), "");
  QCOMPARE(list.Rows().Amount(1), "150");
  QCOMPARE(list.Rows().Amount(2), " 0,5 ");
  // Typing into a filled cell replaces its amount.
  TypeAmount(&list, 1, QStringLiteral("20"));
  QCOMPARE(list.Rows().Amount(1), "20");
  QCOMPARE(list.Rows().Key(1), "Кефир");
}

void PartsTest::namesCannotBeSelectedOrEdited() {
  ShownList shown({"Молоко", "Кефир"});
  ProductListEditor& list = shown.list;
  // Aims at the middle of the name cell in the second row. The selection below has to land one
  // column to the right.
  const QPoint name = list.visualRect(list.model()->index(1, 0)).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, name);
  // A double click is what would open an editor on a cell that can be edited, so it tests more
  // than the single click before it.
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, name);
  // Only the row's amount is selected.
  QCOMPARE(list.selectionModel()->selectedIndexes(), QModelIndexList{list.model()->index(1, 1)});
  QVERIFY(!list.viewport()->findChild<QLineEdit*>());  // no editor was opened

  // The keyboard moves between amounts only.
  list.setCurrentIndex(list.model()->index(0, 1));
  QTest::keyClick(&list, Qt::Key_Down);
  QCOMPARE(list.currentIndex(), list.model()->index(1, 1));
  // Left from the amount column would reach the name, so the current cell must stay in column 1.
  QTest::keyClick(&list, Qt::Key_Left);
  QCOMPARE(list.currentIndex().column(), 1);

  // Rows are neither added nor removed by the user.
  QTest::keyClick(&list, Qt::Key_Delete);
  QTest::keyClick(&list, Qt::Key_Insert);
  // Delete may empty an amount, but neither key may change the number of rows.
  QCOMPARE(list.Rows().RowCount(), 2);
}

void PartsTest::clickOnANameMakesItsAmountCurrent() {
  ShownList shown({"Молоко", "Кефир", "Творог"});
  ProductListEditor& list = shown.list;
  const auto clickName = [&list](int row) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(row, 0)).center());
  };
  // No cell is current before.
  list.setCurrentIndex({});
  clickName(2);
  QCOMPARE(list.currentIndex(), list.model()->index(2, 1));
  TypeIntoCurrentCell(&list, QStringLiteral("150"));
  QCOMPARE(list.Rows().Amount(2), "150");

  // A click on another name while an amount is being typed keeps that
  // amount and moves on.
  list.setCurrentIndex(list.model()->index(0, 1));
  // The first character typed into the list opens an editor on the current cell. It is still open
  // when the next click comes, so the 7 is not yet stored.
  TypeText(&list, QStringLiteral("7"));
  clickName(1);
  QCOMPARE(list.Rows().Amount(0), "7");
  QCOMPARE(list.currentIndex(), list.model()->index(1, 1));
  TypeIntoCurrentCell(&list, QStringLiteral("20"));
  QCOMPARE(list.Rows().Amount(1), "20");
  // The amount typed earlier in the third row must survive both the commit and the move.
  QCOMPARE(list.Rows().Amount(2), "150");
}

void PartsTest::tabLeavesTheListAndKeepsTheAmount_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<bool>("forward");
  QTest::newRow("Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << true;
  // Qt normally reports Shift+Tab as a key of its own, Backtab. The last row sends plain Tab with
  // Shift held, which has to go backward as well.
  QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                             << false;
  QTest::newRow("Tab with Shift held")
      << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
}

void PartsTest::tabLeavesTheListAndKeepsTheAmount() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(bool, forward);
  QWidget window;
  // Tab order follows the order in which the children are made, so this field, the list and the
  // next field must be created in just this sequence for the test to hold.
  QLineEdit before(&window);
  ProductListEditor list(&window);
  QLineEdit after(&window);
  list.setGeometry(16, 40, 281, 89);
  after.move(16, 140);
  list.InsertRows({"Молоко", "Кефир", "Творог"});
  window.show();
  window.activateWindow();
  // QApplication::focusWidget knows only the focus of the active window, so without this wait the
  // checks below could find no widget at all.
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QLineEdit* const expected = forward ? &after : &before;

  // From an amount being typed, and from the list itself.
  list.setFocus();
  list.setCurrentIndex(list.model()->index(1, 1));
  TypeText(&list, QStringLiteral("1"));
  // The first character went to the list and opened the editor, which took the focus. The second
  // has to be sent to that editor, and together they make the 15 expected below.
  QWidget* editor = QApplication::focusWidget();
  QCOMPARE(editor->parentWidget(), list.viewport());
  TypeText(editor, QStringLiteral("5"));
  QTest::keyClick(editor, Qt::Key(key), modifiers);
  QCOMPARE(QApplication::focusWidget(), expected);
  QCOMPARE(list.Rows().Amount(1), "15");
  // Leaving by Tab must not also step to the next row, so the same amount is current when the user
  // comes back.
  QCOMPARE(list.currentIndex(), list.model()->index(1, 1));

  list.setFocus();
  // This time no editor is open, so the key reaches the list itself and takes another path to the
  // same result.
  QTest::keyClick(&list, Qt::Key(key), modifiers);
  QCOMPARE(QApplication::focusWidget(), expected);
  QCOMPARE(list.Rows().Amount(1), "15");
}

void PartsTest::upAndDownInAnAmountMoveBetweenRows() {
  ShownList shown({"Молоко", "Кефир", "Творог"});
  ProductListEditor& list = shown.list;
  list.setCurrentIndex(list.model()->index(1, 1));
  TypeText(&list, QStringLiteral("3"));
  QLineEdit* editor = list.viewport()->findChild<QLineEdit*>();
  QVERIFY(editor);
  // The arrow goes to the editor, not to the list. It has to store the 3 and then make the amount
  // one row lower current.
  QTest::keyClick(editor, Qt::Key_Down);
  QCOMPARE(list.Rows().Amount(1), "3");
  QCOMPARE(list.currentIndex(), list.model()->index(2, 1));
}

void PartsTest::deleteAndBackspaceEmptyTheCurrentAmount_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::newRow("Delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers();
  QTest::newRow("Backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers();
  QTest::newRow("keypad Delete") << int(Qt::Key_Delete)
                                 << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void PartsTest::deleteAndBackspaceEmptyTheCurrentAmount() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  ShownList shown({"Молоко", "Кефир", "Творог"});
  ProductListEditor& list = shown.list;
  // A second filled row shows that the key empties the current amount and leaves the others alone.
  TypeAmount(&list, 0, QStringLiteral("200"));
  TypeAmount(&list, 1, QStringLiteral("150"));
  list.setFocus();
  list.setCurrentIndex(list.model()->index(1, 1));
  QTest::keyClick(&list, Qt::Key(key), modifiers);
  QCOMPARE(list.Rows().Amount(1), "");
  QCOMPARE(list.Rows().Amount(0), "200");
  QCOMPARE(list.Rows().FilledAmounts(), 1);
  // While a cell is being edited indexWidget returns its editor, so null means that the key
  // emptied the amount without starting to edit.
  QVERIFY(!list.indexWidget(list.currentIndex()));

  // While an amount is typed the key edits the text, not the cell: the
  // caret stands after the last digit.
  TypeText(&list, QStringLiteral("4"));
  QLineEdit* editor = nullptr;
  // A closed editor is hidden first and deleted later by the event loop, so those of the earlier
  // typing may still be children. The one not hidden is the one in use.
  for (QLineEdit* open : list.viewport()->findChildren<QLineEdit*>()) {
    if (!open->isHidden()) editor = open;
  }
  QVERIFY(editor);
  TypeText(editor, QStringLiteral("5"));
  QTest::keyClick(editor, Qt::Key(key), modifiers);
  // Delete has nothing to remove after the last digit and leaves 45, while Backspace takes the 5
  // and leaves 4.
  QCOMPARE(editor->text(), key == Qt::Key_Delete ? "45" : "4");
  // The text of an open editor is not in the rows yet, so the amount emptied before is still
  // empty.
  QCOMPARE(list.Rows().Amount(1), "");
}

void PartsTest::clearingDropsTheAmountBeingTyped() {
  ShownList shown({"Молоко", "Кефир", "Творог"});
  ProductListEditor& list = shown.list;
  TypeAmount(&list, 0, QStringLiteral("200"));
  list.setCurrentIndex(list.model()->index(2, 1));
  TypeText(&list, QStringLiteral("7"));
  QVERIFY(list.viewport()->findChild<QLineEdit*>());
  // Called with the 7 still in an open editor. The editor has to close without storing it, or the
  // cell would be filled again right after the clearing.
  list.ClearAmounts();
  QVERIFY(!list.indexWidget(list.currentIndex()));
  // Lets pending events run, so an editor that stored its text late would be caught by the loop
  // below.
  QCoreApplication::processEvents();
  for (int row = 0; row < 3; ++row) QCOMPARE(list.Rows().Amount(row), "");
  QCOMPARE(list.Rows().FilledAmounts(), 0);

  // Finishing the typing keeps it.
  TypeText(&list, QStringLiteral("9"));
  // The counterpart of clearing: the editor closes too, but its text goes into the row first.
  list.FinishTyping();
  QVERIFY(!list.indexWidget(list.currentIndex()));
  QCOMPARE(list.Rows().Amount(2), "9");
  QCOMPARE(list.Rows().FilledAmounts(), 1);
}

void PartsTest::currentAmountOfTheFocusedListIsHighlighted() {
  QWidget window;
  ProductListEditor list(&window);
  QLineEdit other(&window);
  list.setGeometry(16, 40, 281, 89);
  other.move(16, 140);
  list.InsertRows({"Молоко", "Кефир"});
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  // The colour in the empty right part of a cell.
  const auto colourIn = [&list](int row, int column) {
    const QRect cell = list.visualRect(list.model()->index(row, column));
    // Cell positions are relative to the viewport, while the grabbed picture is of the whole list
    // with its frame, so the point has to be mapped. Three pixels from the right edge it stays
    // clear of the text.
    const QPoint spot =
        list.viewport()->mapTo(&list, cell.topRight() + QPoint(-3, cell.height() / 2));
    return list.grab().toImage().pixelColor(spot);
  };
  // The style may shade the highlight a little.
  const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
  const auto highlighted = [&highlight](QColor colour) {
    // Adds up the differences in red, green and blue. Off by 3 in each gives 9 and still counts as
    // highlighted, off by 4 in each gives 12 and does not.
    return std::abs(colour.red() - highlight.red()) + std::abs(colour.green() - highlight.green()) +
               std::abs(colour.blue() - highlight.blue()) <
           12;
  };

  // Reached by Tab, the list makes its first amount current without
  // selecting it.
  list.setFocus(Qt::TabFocusReason);
  QCOMPARE(list.currentIndex(), list.model()->index(0, 1));
  // The highlight checked next therefore has to come from the current cell and not from a
  // selection, as nothing is selected.
  QVERIFY(list.selectionModel()->selectedIndexes().isEmpty());
  QVERIFY(highlighted(colourIn(0, 1)));
  QVERIFY(!highlighted(colourIn(0, 0)));
  QVERIFY(!highlighted(colourIn(1, 1)));

  // Another control focused: nothing of the list is highlighted, also when
  // its current amount was selected by typing into it; that cell is only
  // outlined, unlike the current cell of the focused control.
  list.setFocus(Qt::TabFocusReason);
  TypeAmount(&list, 1, QStringLiteral("5"));
  // Makes sure that the cell really is selected before the focus leaves, as otherwise the next
  // check would prove nothing.
  QCOMPARE(list.selectionModel()->selectedIndexes(), QModelIndexList{list.model()->index(1, 1)});
  other.setFocus(Qt::TabFocusReason);
  QVERIFY(!highlighted(colourIn(1, 1)));
  const QImage shown = list.grab().toImage();
  // Moved from viewport to list coordinates, to match the picture taken of the whole list.
  const QRect cell = list.visualRect(list.model()->index(1, 1)).translated(list.viewport()->pos());
  const QColor base = list.palette().color(QPalette::Base);
  int outline = 0;
  // Walks along one line of pixels just inside the top edge of the cell, leaving out its ends. Any
  // pixel that differs from the base colour counts as outline.
  for (int x = cell.left() + 1; x < cell.right() - 1; ++x) {
    if (shown.pixelColor(x, cell.top() + 1) != base) ++outline;
  }
  QVERIFY2(outline > 0, "no outline on the current amount of an unfocused list");
}

void PartsTest::plainToolTipShowsTextAsItStands() {
  // The names are one without markup, one with tags, and one with tags and a double space, which
  // HTML would shrink to one unless the tip prevents it.
  for (const QString& name : {QStringLiteral("Торт «Наполеон»"), QStringLiteral("<b>Торт</b>"),
                              QStringLiteral("<i>Каша</i>  (Зернопродукты)")}) {
    const QString tip = PlainToolTip(name);
    // A tip that Qt would show as plain text has to be the name itself, since any escaping would
    // be visible to the user.
    if (!Qt::mightBeRichText(tip)) {
      QCOMPARE(tip, name);
      continue;
    }
    QTextDocument shown;
    shown.setHtml(tip);
    // A tip taken as rich text is rendered and read back, so tags and both spaces have to come out
    // as they went in.
    QCOMPARE(shown.toPlainText(), name);
  }
}

void PartsTest::longNameShowsInATooltip() {
  const std::string longName =
      "Сыр плавленый колбасный копченый с ветчиной и зеленью, в полимерной оболочке";
  const std::string markup = "<b>Сыр плавленый колбасный копченый с ветчиной и зеленью</b>";
  ShownList shown({"Кефир", longName.c_str(), markup.c_str()});
  ProductListEditor& list = shown.list;
  // The text of the tooltip the list shows where the pointer rests, as the
  // user reads it.
  const auto tooltipAt = [&list](QPoint at) {
    QToolTip::hideText();
    // The help event is sent straight to the viewport, so the test waits for no hover delay and
    // moves no pointer.
    QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &help);
    // An empty string here means that no tooltip is shown, which none of the comparisons below
    // accepts.
    if (!QToolTip::isVisible()) return QString();
    if (!Qt::mightBeRichText(QToolTip::text())) return QToolTip::text();
    QTextDocument tip;
    tip.setHtml(QToolTip::text());
    return tip.toPlainText();
  };
  const auto cell = [&list](int row, int column) {
    return list.visualRect(list.model()->index(row, column)).center();
  };
  const QString search = QStringLiteral("Ctrl+F — найти продукт");
  QCOMPARE(tooltipAt(cell(1, 0)), QString::fromStdString(longName));
  QCOMPARE(tooltipAt(cell(2, 0)), QString::fromStdString(markup));
  // A name that fits its column gets the general hint of the list and not a repetition of itself.
  QCOMPARE(tooltipAt(cell(0, 0)), search);
  // The row has a long name, but the pointer is over its amount, so the hint is shown there too.
  QCOMPARE(tooltipAt(cell(1, 1)), search);
  // Three rows end at about 45 pixels, well above this point near the bottom of the viewport.
  QCOMPARE(tooltipAt({20, list.viewport()->height() - 3}), search);  // below the rows
  QCOMPARE(list.toolTip(), search);
}

void PartsTest::rowsThatDifferInCaseTakeTheUpperAmount() {
  ShownList shown({"Кефир", "КЕФИР", "Ёжевика"});
  ProductListEditor& list = shown.list;
  TypeAmount(&list, 0, QStringLiteral("10"));
  TypeAmount(&list, 1, QStringLiteral("20"));
  TypeAmount(&list, 2, QStringLiteral("30"));
  // Each row keeps its own amount ...
  QCOMPARE(list.Rows().Amount(1), "20");

  // ... and the calculator reads a name's amount from its first row, letter
  // case ignored, so both kefir rows count 10 g, each for its own product.
  Catalogue catalogue;
  // The products go in the same order as the rows, so the indexes 0, 1 and 2 in the expected
  // result stand for both.
  for (const char* name : {"Кефир", "КЕФИР", "Ёжевика"})
    catalogue.ProductBase[catalogue.Count++].Name = name;
  // Owns the lists whose rows the array points to, so it has to outlive the calculator. Each list
  // is allocated by itself, and growth of the vector does not move it.
  std::vector<std::unique_ptr<ProductListEditor>> others;
  // Only the first group gets the list under test; the other pointers are null until the loop
  // fills them with lists that have no products.
  std::array<const ProductList*, kGroupCount> lists{&list.Rows()};
  for (std::size_t group = 1; group < kGroupCount; ++group)
    lists[group] = &others.emplace_back(std::make_unique<ProductListEditor>(nullptr))->Rows();
  const MealCalculator calculator(catalogue, lists);
  // The amounts typed were 10, 20 and 30. The second entry is 10 because the lookup stops at the
  // first row of that name, and the last shows that another name is not affected.
  QCOMPARE(calculator.Select(','), (std::vector<SelectedEntry>{{0, 10}, {1, 10}, {2, 30}}));
}

void PartsTest::insertRowsAddsEveryRowInOrderToTheShownList_data() {
  QTest::addColumn<QStringList>("before");
  QTest::addColumn<QStringList>("added");
  QTest::newRow("several into an empty list") << QStringList{} << QStringList{"Квас", "Морс"};
  QTest::newRow("one into an empty list") << QStringList{} << QStringList{"Квас"};
  QTest::newRow("none into an empty list") << QStringList{} << QStringList{};
  QTest::newRow("after a row") << QStringList{"Чай"} << QStringList{"Квас", "Морс"};
  QTest::newRow("none after a row") << QStringList{"Чай"} << QStringList{};
  QTest::newRow("more than the list shows")
      << QStringList{"Чай"} << QStringList{"1", "2", "3", "4", "5", "6"};
}

void PartsTest::insertRowsAddsEveryRowInOrderToTheShownList() {
  QFETCH(QStringList, before);
  QFETCH(QStringList, added);
  ShownList shown({});
  ProductListEditor& list = shown.list;
  const auto names = [](const QStringList& texts) {
    std::vector<std::string> converted;
    for (const QString& text : texts) converted.push_back(text.toStdString());
    return converted;
  };
  // Runs with no names as well, and the second call must then still find the empty row and replace
  // it.
  list.InsertRows(names(before));
  list.InsertRows(names(added));

  const QStringList all = before + added;
  // With nothing inserted at all the list still shows its one empty row, hence at least 1.
  QCOMPARE(list.Rows().RowCount(), std::max<int>(1, static_cast<int>(all.size())));
  // The model that the view reads has to report the same count as the rows behind it.
  QCOMPARE(list.model()->rowCount(), list.Rows().RowCount());
  for (int row = 0; row < all.size(); ++row) {
    QCOMPARE(QString::fromStdString(list.Rows().Key(row)), all[row]);
    QCOMPARE(list.model()->index(row, 0).data().toString(), all[row]);
    QCOMPARE(list.Rows().Amount(row), "");
  }
  // What is left is the empty row, which takes no amount, so the typing below cannot be tried.
  if (all.isEmpty()) return;
  // The view has learnt of every row: the last one scrolls into sight and
  // takes an amount, and the scroll bar shows when the rows overflow.
  TypeAmount(&list, int(all.size()) - 1, QStringLiteral("5"));
  QCOMPARE(list.Rows().Amount(int(all.size()) - 1), "5");
  // Five rows need 75 pixels and fit into a height of 89, six need 90 and do not. The largest case
  // has seven.
  QTRY_COMPARE(list.verticalScrollBar()->isVisible(), all.size() > 5);
}

void PartsTest::ownRowsFollowTheFilesRowsAndKeepTheirAmounts_data() {
  QTest::addColumn<QStringList>("files");
  QTest::newRow("after the catalogue's products") << QStringList({"Молоко", "Кефир"});
  QTest::newRow("in a list with no product") << QStringList();
}

// The user's own foods placed, moved, renamed and gone, as the shell shows
// every change: the view learns of each row, and an own food that stays
// keeps the amount typed for it wherever its row goes.
void PartsTest::ownRowsFollowTheFilesRowsAndKeepTheirAmounts() {
  QFETCH(QStringList, files);
  ShownList shown({});
  ProductListEditor& list = shown.list;
  std::vector<std::string> names;
  for (const QString& name : files) names.push_back(name.toStdString());
  list.InsertRows(names);
  // Taken from the names and not from the row count, which would be 1 for a list without products.
  const std::size_t fileRows = names.size();
  // The index of the first own row. In an empty list it is 0, as the own rows then replace the
  // empty row.
  const int first = int(fileRows);
  // Reads the names through the model, as the view does, so a change that is stored but not passed
  // on would show.
  const auto rows = [&list] {
    QStringList keys;
    for (int row = 0; row < list.model()->rowCount(); ++row) {
      keys.append(list.model()->index(row, 0).data().toString());
    }
    return keys;
  };
  using OwnRow = ProductRows::OwnRow;

  // The first argument tells how many rows at the top belong to the catalogue and have to stay as
  // they are; the own rows are replaced as a whole by the second.
  list.SetOwnRows(fileRows, {{"Сырники", RowKind::kOwnFood}, {"Борщ", RowKind::kOwnDish}});
  QCOMPARE(rows(), files + QStringList({"Сырники", "Борщ"}));
  QCOMPARE(list.Rows().Kind(first + 1), RowKind::kOwnDish);
  TypeAmount(&list, first, QStringLiteral("150"));
  if (!files.isEmpty()) TypeAmount(&list, 0, QStringLiteral("200"));

  // Borsch renamed and moved before Syrniki, a new food last.
  list.SetOwnRows(fileRows, std::vector<OwnRow>{{"Щи", RowKind::kOwnDish},
                                                {"Сырники", RowKind::kOwnFood},
                                                {"Блины", RowKind::kOwnFood}});
  QCOMPARE(rows(), files + QStringList({"Щи", "Сырники", "Блины"}));
  // The 150 was typed for the food that stood first and now stands second, so it has to follow the
  // name and not the position.
  QCOMPARE(list.Rows().Amount(first + 1), "150");
  // The renamed dish has a name the list did not have before, so it starts empty and must not take
  // over the amount that stood in this place.
  QCOMPARE(list.Rows().Amount(first), "");
  // One own amount, and with the catalogue's rows also the 200 in the first of them.
  QCOMPARE(list.Rows().FilledAmounts(), files.isEmpty() ? 1 : 2);
  TypeAmount(&list, first + 2, QStringLiteral("70"));
  QCOMPARE(list.Rows().Amount(first + 2), "70");

  // All gone: the catalogue's rows as they were, or the one empty row.
  list.SetOwnRows(fileRows, {});
  QCOMPARE(list.model()->rowCount(), std::max(1, first));
  QCOMPARE(list.Rows().HasProducts(), !files.isEmpty());
  // The 150 and the 70 go with their rows, so only the catalogue's 200 can be left.
  QCOMPARE(list.Rows().FilledAmounts(), files.isEmpty() ? 0 : 1);
  if (!files.isEmpty()) QCOMPARE(list.Rows().Amount(0), "200");
}

void PartsTest::reportBoxWritesLinesWithTheirAttributes() {
  QTextEdit edit;
  edit.setPlainText(QStringLiteral("the previous report"));
  QSignalSpy changes(edit.document(), &QTextDocument::contentsChange);
  qsizetype written = 0;
  {
    RichEditSink sink(&edit);
    // The line is given as text, point size, colour and bold. Without a Clear before it, it goes
    // below what the box already holds.
    sink.Append({"kept below", 12, 0, false});
    QCOMPARE(Lines(edit.document()), (QStringList{"the previous report", "kept below"}));

    sink.Clear();
    // Clearing may report changes of its own, so the count is taken after it, and only the
    // appended lines are measured.
    const qsizetype afterClearing = changes.size();
    // As 0x00BBGGRR the value 122 fills only the lowest byte, so it is a dark red: 122, 0, 0.
    sink.Append({"Заголовок", 12, 122, true});
    sink.Append({"", 12, 0, false});
    // Tags and the entity must arrive as typed. An append that read HTML would turn them into
    // italics and a bare ampersand.
    sink.Append({"<i>не разметка</i> &amp;", 10, 0x00FF0000, false});
    sink.Append({"", 12, 0, false});
    QCOMPARE(Lines(edit.document()),
             (QStringList{"Заголовок", "", "<i>не разметка</i> &amp;", ""}));
    // The lines are one change of the document, told (and laid out) when
    // the sink goes.
    written = changes.size();
    QCOMPARE(written, afterClearing);
  }
  // The sink left its scope just above, and that has to report all four lines as a single change.
  QCOMPARE(changes.size(), written + 1);

  const QTextCharFormat title = edit.document()->begin().begin().fragment().charFormat();
  QVERIFY(title.font().bold());
  QCOMPARE(title.foreground().color(), QColor(122, 0, 0));
  QCOMPARE(title.fontPointSize(), 12.0);
  // Blocks count from 0 and the empty line is a block too, so number 2 is the third line written.
  const QTextCharFormat third =
      edit.document()->findBlockByNumber(2).begin().fragment().charFormat();
  QVERIFY(!third.font().bold());
  QCOMPARE(third.foreground().color(), QColor(0, 0, 255));  // colours are 0x00BBGGRR
  QCOMPARE(third.fontPointSize(), 10.0);
}

void PartsTest::memoWritesPlainLines() {
  QPlainTextEdit memo;
  memo.setPlainText(QStringLiteral("typed by the user"));
  QSignalSpy changes(memo.document(), &QTextDocument::contentsChange);
  qsizetype written = 0;
  {
    MemoSink sink(&memo);
    // The user's text has to go completely, as the comparison at the end expects only the three
    // appended lines.
    sink.Clear();
    const qsizetype afterClearing = changes.size();
    // An empty line at the very start must be kept as a line, though the memo is already empty at
    // that moment.
    sink.Append("");
    sink.Append("<b>Вес</b>: 70");
    sink.Append("");
    written = changes.size();
    QCOMPARE(written, afterClearing);
  }
  // The change is counted after the scope has closed, because the memo too is written only when
  // its sink goes.
  QCOMPARE(changes.size(), written + 1);
  QCOMPARE(Lines(memo.document()), (QStringList{"", "<b>Вес</b>: 70", ""}));
}

void PartsTest::dayRowsAreMealsWithTheirFoodsAndOnlyGramsEdit() {
  DayMealRows rows(',', nullptr);
  // Checks that every index, parent and count agrees with the others, at
  // every reset.
  QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
  // Makes a food with both the typed text and the number parsed from it, using the same comma that
  // the model was given, so the two agree.
  const auto food = [](FoodId id, const char* name, const char* grams, float energy = 200) {
    RecordedFood made;
    made.id = id;
    made.product.Name = name;
    made.product.Energy = energy;
    made.group = 2;
    made.gramsText = grams;
    made.grams = ParseDecimal(grams, ',');
    return made;
  };
  RecordedMeal lunch;
  lunch.name = "Обед";
  // With energy given for 100 g, 50 g at 200 make 100 kcal and 70,5 g at 100 make 70,5. The checks
  // of the energy column rest on these values.
  lunch.foods = {food(11, "Говядина", "50"), food(12, "Свинина", "70,5", 100)};
  RecordedMeal supper;
  supper.name = "Ужин";
  supper.foods = {food(21, "Говядина", "100")};
  rows.Reset({lunch, supper});

  QCOMPARE(rows.rowCount(), 2);
  const QModelIndex lunchRow = rows.MealIndex(0);
  QCOMPARE(rows.rowCount(lunchRow), 2);
  // The foods hang from the index that MealIndex gives. The same meal's cell in the grams column
  // has to report no children, as is usual for Qt tree models.
  QCOMPARE(rows.rowCount(rows.index(0, DayMealRows::kGrams)), 0);
  const QModelIndex pork = rows.index(1, DayMealRows::kGrams, lunchRow);
  QCOMPARE(pork.parent(), lunchRow);
  QCOMPARE(rows.MealOf(pork), 0);
  QCOMPARE(rows.FoodOf(pork)->id, FoodId{12});
  QCOMPARE(rows.MealOf(rows.index(0, DayMealRows::kGroup, rows.MealIndex(1))), 1);
  // A meal's own row has no food, so the pointer is null and callers have to test it.
  QVERIFY(!rows.FoodOf(rows.index(1, DayMealRows::kGrams)));
  QCOMPARE(pork.data().toString(), "70,5");
  QCOMPARE(pork.data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
           Qt::AlignRight | Qt::AlignVCenter);
  // Whole kilocalories of each food and meal, half to even; exact in the
  // tooltip.
  const QModelIndex porkEnergy = pork.siblingAtColumn(DayMealRows::kEnergy);
  // The exact value is 70,5, and half to even gives 70 where ordinary rounding would give 71.
  QCOMPARE(porkEnergy.data().toString(), "70");
  QCOMPARE(porkEnergy.data(Qt::ToolTipRole).toString(), "70,5 ккал");
  const QModelIndex lunchEnergy = rows.index(0, DayMealRows::kEnergy);
  // The meal comes to 100 + 70,5 = 170,5, which also goes to the even side, 170.
  QCOMPARE(lunchEnergy.data().toString(), "170");
  QCOMPARE(lunchEnergy.data(Qt::ToolTipRole).toString(), "170,5 ккал");
  QCOMPARE(rows.headerData(DayMealRows::kEnergy, Qt::Horizontal, Qt::DisplayRole).toString(),
           "ккал");

  // Only a food's grams take an edit, which is shown and told.
  QSignalSpy edited(&rows, &DayMealRows::GramsEdited);
  QVERIFY(!rows.setData(rows.index(0, DayMealRows::kGrams), "1", Qt::EditRole));
  QVERIFY(!rows.setData(pork.siblingAtColumn(DayMealRows::kName), "1", Qt::EditRole));
  // The cell is the right one, but only the edit role may change it.
  QVERIFY(!rows.setData(pork, "1", Qt::DisplayRole));
  QCOMPARE(edited.count(), 0);
  // Text that is no number is accepted and shown as typed, so whoever receives the signal cannot
  // count on a valid amount.
  QVERIFY(rows.setData(pork, "абв", Qt::EditRole));
  QCOMPARE(pork.data().toString(), "абв");
  QCOMPARE(edited.count(), 1);
  // The signal names the food by its id and not by its row, followed by the new text.
  QCOMPARE(edited[0][0].value<FoodId>(), FoodId{12});
  QCOMPARE(edited[0][1].toString(), "абв");

  // A reset replaces all meals and makes the earlier indexes invalid, so the index is asked for
  // anew below.
  rows.Reset({supper});
  QCOMPARE(rows.rowCount(), 1);
  QCOMPARE(rows.rowCount(rows.MealIndex(0)), 1);
}

}  // namespace vitogram

// Creates the application object and runs the slots. The moc output is included after it because
// the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(vitogram::PartsTest)
#include "parts_test.moc"
