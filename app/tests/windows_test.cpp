// The program's windows driven as the user drives them, found by their
// object names, on the small catalogue in fixtures/catalogue (comma decimals).

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include "app/calorie/productlist.h"
#include "app/chart/nutrientchart.h"
#include "app/help/helpsections.h"
#include "app/report/printing.h"
#include "app/shell/startup.h"
#include "testing/window_testing.h"

namespace vitogram {
namespace {

// Drives the program's windows as a user would, by mouse, keys and menu commands on widgets looked
// up by object name, and compares the report texts, message boxes, geometry, focus and
// accessibility data that result. StartUpShown reads the catalogue from catalogue_ and leaves the
// windows in windows_, so a case that wants other files sets catalogue_ first. A ModalBoxAnswerer
// or ModalScript has to be alive before an action that opens a box, because the box blocks until
// it is answered. The helpers ahead of the class reckon contrast and read back printed PDFs
// through command line tools. main prepares the environment, creates the application and hands the
// class to QTest.
const QString kCatalogue = QStringLiteral(VITOGRAM_UI_FIXTURES "/catalogue");

// Looks through the application's top-level widgets instead of asking windows_.helpWindow, so a
// second Help window opened by mistake would turn up in the list and fail the comparison.
QList<HelpWindow*> VisibleHelpWindows() {
  QList<HelpWindow*> shown;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* help = qobject_cast<HelpWindow*>(window); help && help->isVisible())
      shown.append(help);
  }
  return shown;
}

// Contrast as the accessibility guidelines reckon it, from the relative
// luminance of the two colours: 1 for equal colours, 21 for black on white.
double Contrast(QColor one, QColor other) {
  // Each channel is brought to 0..1 and made linear before weighting. For the report's dark red
  // (122, 0, 0): 122 / 255 = 0.478, ((0.478 + 0.055) / 1.055) ^ 2.4 = about 0.195, times 0.2126 =
  // about 0.041.
  const auto luminance = [](QColor colour) {
    const auto channel = [](int value) {
      const double share = value / 255.0;
      return share <= 0.03928 ? share / 12.92 : std::pow((share + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
  };
  // The lighter colour goes on top whichever argument it came in, so the order of the arguments
  // does not matter. The 0.05 keeps the divisor above zero for black. Dark red at 0.041 on white
  // gives 1.05 / 0.091, about 11.5.
  const double a = luminance(one), b = luminance(other);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QAccessibleInterface* Accessible(QObject* object) {
  QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
  // qFatal ends the whole test program. QVERIFY cannot stand here, because it leaves its function
  // by a plain return and this one has to return a pointer.
  if (!found) qFatal("no accessible interface for %s", qPrintable(object->objectName()));
  return found;
}

// A dark desktop palette while it lives.
struct DarkPalette {
  // The old palette is taken by the member initialiser, before the body replaces it. The
  // destructor puts it back, so a check that fails and returns early from a test leaves no dark
  // palette behind for the following cases.
  DarkPalette() : saved(QApplication::palette()) { QApplication::setPalette(DarkDesktopPalette()); }
  ~DarkPalette() { QApplication::setPalette(saved); }
  QPalette saved;
};

// The standard output of a tool run on its arguments, or a failure.
QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // A tool that is not installed, runs longer than 30 seconds, crashes or exits with a code other
  // than 0 ends the test program here, so callers can use the result without checking it.
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    qFatal("%s failed: %s", qPrintable(program), qPrintable(process.errorString()));
  }
  // Decoded as UTF-8, which is why the callers pass "-enc UTF-8" to pdftotext: the Russian texts
  // would not compare equal in another encoding.
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The words of a PDF in reading order, one blank between them, and the
// height of the lowest word box in points.
struct PdfWords {
  QString text;
  // Infinity for a PDF without words, when text is empty too.
  double smallestHeight;
};

PdfWords ReadPdf(const QString& pdf) {
  // With -bbox the tool writes one <word> element per word with the corners of its box. The
  // pattern below captures yMin as 1, yMax as 2 and the word itself as 3.
  const QString boxes =
      Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                        QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  static const QRegularExpression kWord(QStringLiteral(
      "<word xMin=\"[^\"]*\" yMin=\"([^\"]*)\" xMax=\"[^\"]*\" yMax=\"([^\"]*)\">([^<]*)</word>"));
  QStringList words;
  double smallest = std::numeric_limits<double>::infinity();
  for (const QRegularExpressionMatch& word : kWord.globalMatch(boxes)) {
    // yMax minus yMin, since y grows downwards: a word from 70.0 to 83.5 is 13.5 points high.
    smallest = std::min(smallest, word.captured(2).toDouble() - word.captured(1).toDouble());
    // The tool escapes markup characters in the words. "&amp;" is undone last: a printed "&lt;"
    // arrives as "&amp;lt;" and has to come out as "&lt;", where the other order would make it
    // "<".
    words.append(word.captured(3)
                     .replace(QLatin1String("&lt;"), QLatin1String("<"))
                     .replace(QLatin1String("&gt;"), QLatin1String(">"))
                     .replace(QLatin1String("&quot;"), QLatin1String("\""))
                     .replace(QLatin1String("&apos;"), QLatin1String("'"))
                     .replace(QLatin1String("&amp;"), QLatin1String("&")));
  }
  return {words.join(u' '), smallest};
}

// The pages of a PDF as text, one entry per page.
QStringList PdfPages(const QString& pdf) {
  const QString text =
      Run(QStringLiteral("pdftotext"),
          {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  // pdftotext ends each page with a form feed, so two pages "a\fb\f" split into "a", "b" and an
  // empty rest. Dropping that rest makes the size of the list the number of pages.
  QStringList pages = text.split(u'\f');
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

}  // namespace

// QTest runs the private slots as test cases; a slot whose name ends in _data fills the rows for
// the case of the same name and is no case itself. The plain private methods further down are
// helpers that QTest does not call. Control, FillPersonalData, StartUpShown and windows_ come in
// through ProgramUnderTest.
class WindowsTest : public QObject, public ProgramUnderTest {
  Q_OBJECT

 private slots:
  // Runs before each case and before each row of a case with data. catalogue_ is set anew here
  // because two cases point it at a temporary directory that is gone once they end.
  void init() {
    watchdog_ = std::make_unique<Watchdog>();
    catalogue_ = kCatalogue.toStdString();
  }
  // Runs after a failed case as well, so the next one starts without windows. The windows go
  // before the watchdog, which therefore still covers a hang while they are being destroyed.
  void cleanup() {
    windows_ = {};
    watchdog_.reset();
  }

  void startUpFillsTheListsAndShowsTheCalorieTab();
  void missingFileIsShownBeforeTheMainWindowOpens();
  // Must keep the name of its case plus "_data", by which QTest pairs the two.
  void controlsStandWhereDrawnAndFollowTheirAnchors_data();
  void controlsStandWhereDrawnAndFollowTheirAnchors();
  void smallWindowKeepsTheDesignAndScrolls();
  void windowOpensFittedIntoASmallScreen();
  void pressWritesTheNutritionReport();
  void clickOnANameThenDigitsCountThatProduct();
  void typedSexAndActivityCountAsPicked();
  void missingPersonalDataShowsTheMessageOnly();
  void badAmountShowsTheErrorAndKeepsThePreviousReport();
  void failureInsideTheReportKeepsTheLinesWritten();
  void productWhoseLineFailedTakesNoPartInAPress();
  void bmiPressWritesTheMemo();
  void findListsMatchesAndReadiesTheChosenAmount();
  void escapeClosesTheSearchAndChangesNothing();
  void searchSaysWhenNothingIsFound();
  void reportBoxesOfferPrintingAfterTheirStandardEntries();
  void printedBoxesHoldTheirLinesReadably();
  void fixedColourTextsStayReadableUnderADarkPalette();
  void enterPressesTheFocusedButton_data();
  void enterPressesTheFocusedButton();
  void enterInAFieldPressesItsTabsButton_data();
  void enterInAFieldPressesItsTabsButton();
  void wholeCalculationFromTheKeyboard();
  void reportsTakeAKeyboardCaretThatScreenReadersFollow();
  void shiftF10OpensTheMenuOfTheMenuKey_data();
  void shiftF10OpensTheMenuOfTheMenuKey();
  void focusedReportBoxShowsAFrame();
  void programsWritesAreNoUndoSteps();
  void printDialogSuggestsADatedFileInTheDocuments();
  void printedNutrientKeepsItsNormOnItsPage();
  void errorBoxesAreWideEnoughForTheirTitles();
  void activityListOpensAsWideAsItsItems();
  void focusAndTheChosenFoodComeIntoViewOnASmallScreen();
  void screenReadersNameTheControls();
  void helpAndAboutAreOneWindowEach();
  void helpScrollsToItsLastText();
  void helpKeepsItsTextsAcrossShowings();
  void helpGoesOnWithASectionForEachPart();
  void smallAboutWindowScrollsToItsButton();
  void chartFollowsThePressesAndReadiesAChosenFood();
  void clearListsEmptiesEveryAmountAfterCountingThem();
  void menusHaveMnemonicsAndAltAndF10ReachTheBar();
  void clickOnAPartlyVisibleButtonPressesIt();
  void laptopScreenAtFullSizeScrollsOnlyDown();
  void exitEndsTheProgramWithEveryWindowOpen();

 private:
  // Ctrl+F as the user types it; returns the search's field.
  QLineEdit* OpenFoodSearch() {
    // The key goes to the main window, so the search is opened by its shortcut wherever the focus
    // stands at the time.
    QTest::keyClick(windows_.mainWindow.get(), Qt::Key_F, Qt::ControlModifier);
    QWidget* popup = QApplication::activePopupWidget();
    // The search has to be a popup that is open as soon as the key is handled. Anything else ends
    // the program, since the method returns a pointer that its callers use at once.
    if (!popup || popup->objectName() != QLatin1String("FoodSearch")) qFatal("no search popup");
    // The events of the popup's showing are handled before the user types,
    // as between real keystrokes; left for later, the offscreen platform
    // makes the closed popup the active window.
    QCoreApplication::processEvents();
    return Find<QLineEdit>(popup, "FoodSearchText");
  }
  // The matches the search shows: name and caption, one line each.
  QStringList FoodMatches() {
    // The popup must be open when this is called, as the view is looked up inside the active
    // popup. Column 0 holds the product's name and column 1 the caption of its list.
    const QAbstractItemModel* matches =
        Find<QAbstractItemView>(QApplication::activePopupWidget(), "FoodSearchMatches")->model();
    QStringList shown;
    for (int row = 0; row < matches->rowCount(); ++row) {
      shown.append(matches->index(row, 0).data().toString() + " | " +
                   matches->index(row, 1).data().toString());
    }
    return shown;
  }
  // A meal press (200 g of milk) and a BMI press (70 kg, 175 cm, 30 years):
  // both report boxes then hold a report, and the BMI tab is in front.
  void PressBothTabs() {
    // Meant for freshly started windows: the keys are added to whatever the BMI fields already
    // hold, so a second call would turn "70" into "7070".
    FillPersonalData();
    TypeAmount(Control<ProductListEditor>("MilkSelect"), 0, QStringLiteral("200"));
    Press("Button1");
    Control<QTabWidget>("PageControl1")->setCurrentIndex(1);
    QTest::keyClicks(Control<QLineEdit>("ves"), QStringLiteral("70"));
    QTest::keyClicks(Control<QLineEdit>("rost"), QStringLiteral("175"));
    QTest::keyClicks(Control<QLineEdit>("vozrast"), QStringLiteral("30"));
    Press("CalcIMTButton");
  }
  void Press(const char* button) {
    // The click is sent straight to the button, at its centre, and arrives even if the scroll area
    // hides that spot. clickOnAPartlyVisibleButtonPressesIt goes through the window instead, to
    // test what this skips.
    QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
  }
  // The main window in front with the keyboard, as the user finds it.
  void Activate() {
    windows_.mainWindow->activateWindow();
    // Shortcuts and focus checks need the active window, and activation arrives later through the
    // event loop. It ends in qFatal because a failed QVERIFY would leave this helper alone and let
    // the calling test run on.
    if (!QTest::qWaitForWindowActive(windows_.mainWindow.get())) qFatal("the window is not active");
  }

  // Made anew in init, so its default of 60 seconds counts for a single case and not for the whole
  // run.
  std::unique_ptr<Watchdog> watchdog_;
};

void WindowsTest::startUpFillsTheListsAndShowsTheCalorieTab() {
  // Alive before the start-up, because an error box shown while the catalogue loads would
  // otherwise wait for a user. That no box came is checked afterwards.
  ModalBoxAnswerer answerer;
  StartUpShown();

  QVERIFY(answerer.boxes().isEmpty());
  QCOMPARE(Control<QTabWidget>("PageControl1")->currentWidget()->objectName(), "TabSheet1");
  QVERIFY(windows_.helpWindow->isHidden());
  QVERIFY(windows_.aboutWindow->isHidden());

  // Each list from its own file, in file order; the name shown as written,
  // never read as markup; an empty file leaves the list its one empty row.
  auto* milk = Control<ProductListEditor>("MilkSelect");
  QCOMPARE(milk->Rows().RowCount(), 7);
  QCOMPARE(milk->Rows().Key(0), "Молоко 3,2%");
  QCOMPARE(milk->Rows().Key(5), "<b>Сливки</b>");
  QCOMPARE(milk->model()->index(5, 0).data().toString(), "<b>Сливки</b>");
  QCOMPARE(milk->Rows().Amount(0), "");
  QCOMPARE(Control<ProductListEditor>("MeatSelect")->Rows().Key(1), "Свинина");
  QCOMPARE(Control<ProductListEditor>("NutSelect")->Rows().Key(0), "Фасоль");
  QCOMPARE(Control<ProductListEditor>("OilSelect")->Rows().Key(0), "Масло подсолнечное");
  auto* ketchup = Control<ProductListEditor>("KetchupSelect");
  QCOMPARE(ketchup->Rows().RowCount(), 1);
  QCOMPARE(ketchup->Rows().Key(0), "");

  auto* sex = Control<QComboBox>("pol");
  // An empty text and index -1 mean that nothing is chosen yet, although the list offers two
  // items.
  QCOMPARE(sex->currentText(), "");
  QCOMPARE(sex->currentIndex(), -1);
  QCOMPARE(sex->count(), 2);
  auto* activity = Control<QComboBox>("active");
  // A hint standing in the edit field, not one of the items: the index stays -1 while the text
  // shows.
  QCOMPARE(activity->currentText(), "Подробнее в справке");
  QCOMPARE(activity->currentIndex(), -1);
  QCOMPARE(activity->count(), 35);
  for (int index = 0; index < activity->count(); ++index) {
    // Eight of the 35 items, 20, 21 and 28 to 33, end in a tab. The comparison works both ways:
    // item 21 without a tab fails, and so does item 22 with one.
    const bool endsInTab = (index >= 20 && index <= 21) || (index >= 28 && index <= 33);
    QVERIFY2(activity->itemText(index).endsWith(u'\t') == endsInTab,
             qPrintable(QString::number(index)));
  }
}

void WindowsTest::missingFileIsShownBeforeTheMainWindowOpens() {
  QTemporaryDir directory;
  // Milk, egg and meat are copied and no other file, so loading fills three lists and then fails
  // on a file that is not there.
  for (const char* file : {"cmilk.txt", "cegg.txt", "cmeat.txt"}) {
    QVERIFY(QFile::copy(kCatalogue + u'/' + QLatin1String(file),
                        directory.filePath(QLatin1String(file))));
  }
  catalogue_ = directory.path().toStdString();
  ModalBoxAnswerer answerer;
  StartUpShown();

  QCOMPARE(answerer.boxes().size(), 1);
  const ModalBoxAnswerer::Box& box = answerer.boxes().front();
  QCOMPARE(box.text, "File not found.");
  // The error box bears the name of the running program, which here is the test program. Renaming
  // that program means changing this text.
  QCOMPARE(box.title, "ui_tests");
  QCOMPARE(box.icon, QMessageBox::Critical);
  QCOMPARE(box.buttons, QList{QMessageBox::Ok});
  // Both flags were noted while the box was on screen. Asking now would tell nothing, since by
  // this time the main window is open.
  QVERIFY(!box.mainWindowVisible);
  QVERIFY(!box.helpWindowCreated);

  // The window opens with what was loaded before the missing file.
  QVERIFY(windows_.mainWindow->isVisible());
  QCOMPARE(Control<ProductListEditor>("MilkSelect")->Rows().RowCount(), 7);
  QCOMPARE(Control<ProductListEditor>("EggSelect")->Rows().Key(0), "Яйцо куриное");
  QCOMPARE(Control<ProductListEditor>("MeatSelect")->Rows().RowCount(), 2);
  // A list that was not reached still has its one empty row, the same state as after an empty
  // file.
  for (const char* name : {"FishSelect", "GrainSelect", "KetchupSelect"}) {
    auto* list = Control<ProductListEditor>(name);
    QCOMPARE(list->Rows().RowCount(), 1);
    QCOMPARE(list->Rows().Key(0), "");
  }
}

void WindowsTest::controlsStandWhereDrawnAndFollowTheirAnchors_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("design");
  QTest::addColumn<QRect>("grown");  // after the window grew 100 wider, 60 taller

  // The object name serves as the row's name too, so a failure tells which control moved.
  // Rectangles are relative to the control's own parent, which is why several controls on
  // different pages start at (8, 8).
  const auto row = [](const char* name, QRect design, QRect grown) {
    QTest::newRow(name) << QString::fromLatin1(name) << design << grown;
  };
  row("PageControl1", {8, 0, 914, 721}, {8, 0, 1014, 781});
  // Tied to the left, top and right: the width follows the window, 893 + 100 = 993, and the height
  // stays at 481.
  row("GroupBox2", {8, 16, 893, 481}, {8, 16, 993, 481});
  row("GroupBox1", {8, 504, 265, 129}, {8, 504, 265, 129});
  // Tied to the bottom: the button moves down by the 60 the window grew, from 660 to 720, and
  // keeps its size.
  row("Button1", {8, 660, 105, 25}, {8, 720, 105, 25});
  // Tied to all four sides, so it takes up the growth itself: 618 + 100 = 718 wide and 151 + 60 =
  // 211 high, with its corner in place.
  row("CaloriOtchet", {280, 508, 618, 151}, {280, 508, 718, 211});
  row("MilkSelect", {16, 40, 281, 89}, {16, 40, 281, 89});
  row("KetchupSelect", {600, 376, 281, 89}, {600, 376, 281, 89});
  row("age", {80, 24, 177, 21}, {80, 24, 177, 21});
  row("active", {80, 96, 178, 21}, {80, 96, 178, 21});
  row("GroupBox3", {8, 8, 265, 97}, {8, 8, 265, 97});
  row("vozrast", {96, 64, 161, 21}, {96, 64, 161, 21});
  row("CalcIMTButton", {8, 120, 113, 25}, {8, 120, 113, 25});
  // The BMI page is not in front during this case, yet its controls have to follow the window as
  // well.
  row("IMTOtchetMemo", {288, 8, 610, 675}, {288, 8, 710, 735});
}

void WindowsTest::controlsStandWhereDrawnAndFollowTheirAnchors() {
  QFETCH(QString, name);
  QFETCH(QRect, design);
  QFETCH(QRect, grown);
  StartUpShown();
  MainWindow* form = windows_.mainWindow.get();
  QWidget* control = form->findChild<QWidget*>(name);
  QVERIFY(control);

  QCOMPARE(form->pos(), QPoint(234, 161));
  QCOMPARE(form->centralWidget()->size(), QSize(929, 724));
  QCOMPARE(control->geometry(), design);
  // All of the growth has to reach the client area, 929 + 100 by 724 + 60. The new size arrives
  // with later events, hence the waiting comparison before the control's geometry is read.
  form->resize(form->size() + QSize(100, 60));
  QTRY_COMPARE(form->centralWidget()->size(), QSize(1029, 784));
  QCOMPARE(control->geometry(), grown);
}

void WindowsTest::smallWindowKeepsTheDesignAndScrolls() {
  StartUpShown();
  MainWindow* form = windows_.mainWindow.get();
  // Less than the design needs: 929 by 724 becomes 829 by 624, and both scroll bars have to
  // appear.
  form->resize(form->size() - QSize(100, 100));
  auto* scroll = Control<QScrollArea>("ClientScroll");
  QTRY_COMPARE(scroll->size(), QSize(829, 624));
  // The scroll bars come when the scroll area next lays itself out.
  QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
  QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());

  // Every control keeps its design rectangle: «Посчитать» stays below the
  // personal data instead of sliding over them.
  QCOMPARE(Control<QWidget>("ClientArea")->size(), QSize(929, 724));
  // Design rectangles as in the data of controlsStandWhereDrawnAndFollowTheirAnchors. If the
  // shrunken window resized the page, the controls tied to the right or the bottom would differ
  // here.
  const std::pair<const char*, QRect> design[] = {
      {"PageControl1", {8, 0, 914, 721}},     {"GroupBox2", {8, 16, 893, 481}},
      {"GroupBox1", {8, 504, 265, 129}},      {"Button1", {8, 660, 105, 25}},
      {"CaloriOtchet", {280, 508, 618, 151}}, {"IMTOtchetMemo", {288, 8, 610, 675}},
  };
  for (const auto& [name, rect] : design) QCOMPARE(Control<QWidget>(name)->geometry(), rect);

  // Scrolled down, the button is in sight at the left and the report's
  // corner at the right.
  QScrollBar* across = scroll->horizontalScrollBar();
  // Both controls lie in the lower part of the page, so the view is scrolled all the way down
  // once, and across anew for each control.
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  for (const auto& [name, scrolledAcross] :
       {std::pair{"Button1", across->minimum()}, std::pair{"CaloriOtchet", across->maximum()}}) {
    across->setValue(scrolledAcross);
    auto* control = Control<QWidget>(name);
    // Mapped into the viewport after scrolling, the rectangle has to lie inside it whole; a
    // control cut off at an edge fails.
    const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
    QVERIFY2(scroll->viewport()->rect().contains(shown), name);
  }

  // Back at its design size the window shows everything without scrolling.
  form->resize(form->size() + QSize(100, 100));
  QTRY_COMPARE(scroll->size(), QSize(929, 724));
  QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
  QTRY_VERIFY(!scroll->verticalScrollBar()->isVisible());
}

void WindowsTest::windowOpensFittedIntoASmallScreen() {
  StartUpShown();
  MainWindow* form = windows_.mainWindow.get();
  const QRect available = form->screen()->availableGeometry();
  // The designed position with the window's outer size: it reaches to 234 + 937 = 1171 across and
  // 161 + 778 = 939 down. A screen with that much room leaves nothing to fit, so the case reports
  // itself skipped there.
  if (available.contains(QRect(234, 161, 937, 778))) {
    QSKIP("The screen holds the designed window; ui_small_screen_tests runs this on a small one");
  }
  // The frame counts too: a title bar outside the screen would leave the user nothing to move the
  // window by.
  QVERIFY(available.contains(form->frameGeometry()));
  auto* scroll = Control<QScrollArea>("ClientScroll");
  QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
  // Fitting shrinks the view and not the page: the client area keeps its design size and is
  // scrolled.
  QCOMPARE(Control<QWidget>("ClientArea")->size(), QSize(929, 724));
  QCOMPARE(Control<QPushButton>("Button1")->geometry(), QRect(8, 660, 105, 25));
}

void WindowsTest::pressWritesTheNutritionReport() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  FillPersonalData();
  TypeAmount(Control<ProductListEditor>("MilkSelect"), 0, QStringLiteral("200"));
  TypeAmount(Control<ProductListEditor>("MeatSelect"), 0, QStringLiteral("50"));
  Press("Button1");

  QVERIFY(answerer.boxes().isEmpty());
  // Fetched once and read again after the second press, so the program has to rewrite this
  // document and not put a new one in its place.
  const QTextDocument* report = Control<QTextEdit>("CaloriOtchet")->document();
  const QStringList lines = Lines(report);
  QCOMPARE(lines.size(), 79);
  QCOMPARE(lines[0], "Отчет по пищевой ценности продуктов");
  QCOMPARE(lines[1], "");
  QCOMPARE(lines[2], "Продукты: Молоко 3,2%, Говядина");
  // 200 g at 60 kcal and 50 g at 187 kcal; the norm of a man of 25 in group 2.
  QCOMPARE(lines[4], "Общая калорийность:   213,5 ккал");
  QCOMPARE(lines[5], "Необходимо до нормы:  3000 ккал");
  QCOMPARE(lines[6], "");
  QCOMPARE(lines[78], "");

  const QTextCharFormat title = report->begin().begin().fragment().charFormat();
  QVERIFY(title.font().bold());
  QCOMPARE(title.foreground().color(), QColor(122, 0, 0));
  QCOMPARE(title.fontPointSize(), 12.0);
  const QTextCharFormat body = report->findBlockByNumber(2).begin().fragment().charFormat();
  QVERIFY(!body.font().bold());
  QCOMPARE(body.foreground().color(), QColor(0, 0, 0));
  QCOMPARE(body.fontPointSize(), 12.0);

  // A second press replaces the report and chooses a product whose name
  // looks like markup: it is written as it stands.
  TypeAmount(Control<ProductListEditor>("MilkSelect"), 5, QStringLiteral("0"));
  Press("Button1");
  const QStringList again = Lines(report);
  QCOMPARE(again.size(), 79);
  QCOMPARE(again[2], "Продукты: Молоко 3,2%, <b>Сливки</b>, Говядина");
  QCOMPARE(again[4], lines[4]);
}

void WindowsTest::clickOnANameThenDigitsCountThatProduct() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  FillPersonalData();
  auto* milk = Control<ProductListEditor>("MilkSelect");
  TypeAmount(milk, 0, QStringLiteral("200"));
  // The click lands on the name, column 0 of row 4, and the digits typed next must go to the
  // amount of that same row. visualRect is in viewport coordinates, so the viewport receives the
  // click.
  QTest::mouseClick(milk->viewport(), Qt::LeftButton, {},
                    milk->visualRect(milk->model()->index(4, 0)).center());
  // Adds 100 × 371 / 100 = 371 kcal to the milk's 120, which makes the 491 expected below. Digits
  // sent to the row edited before would overwrite the 200 and show in both figures.
  TypeIntoCurrentCell(milk, QStringLiteral("100"));
  Press("Button1");

  QVERIFY(answerer.boxes().isEmpty());
  QCOMPARE(milk->Rows().Amount(0), "200");
  const QStringList lines = Lines(Control<QTextEdit>("CaloriOtchet")->document());
  QCOMPARE(lines[2], "Продукты: Молоко 3,2%, Сыр «Российский»");
  // 200 g at 60 kcal and 100 g at 371 kcal.
  QCOMPARE(lines[4], "Общая калорийность:   491 ккал");
}

void WindowsTest::typedSexAndActivityCountAsPicked() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  QTest::keyClicks(Control<QLineEdit>("age"), QStringLiteral("25"));
  QTest::keyClicks(Control<QLineEdit>("vashves"), QStringLiteral("70"));
  // Typed into the edit field and not picked from the list, so the program has to find the item by
  // its text.
  TypeText(Control<QComboBox>("pol")->lineEdit(), QStringLiteral("Мужской"));
  auto* activity = Control<QComboBox>("active");
  // The hint is ordinary text in this field, and keys typed without clearing it would be added to
  // it.
  activity->clearEditText();
  TypeText(activity->lineEdit(), QStringLiteral("Сон"));
  Press("Button1");

  QVERIFY(answerer.boxes().isEmpty());
  // One hour of sleep at 70 kg.
  QCOMPARE(Lines(Control<QTextEdit>("CaloriOtchet")->document())[5],
           "Необходимо до нормы:  65,1 ккал");

  // Any other text picks no item: the energy norm of an unknown activity is 0.
  TypeText(activity->lineEdit(), QStringLiteral("!"));
  // The field now reads «Сон!», which equals no item. The match found for the press before must
  // not go on counting.
  Press("Button1");
  QCOMPARE(Lines(Control<QTextEdit>("CaloriOtchet")->document())[5],
           "Необходимо до нормы:  0 ккал");
}

void WindowsTest::missingPersonalDataShowsTheMessageOnly() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  FillPersonalData();
  // No amounts are typed: complete personal data is enough for a report, and this one serves as
  // the text that has to survive the failed press.
  Press("Button1");
  auto* report = Control<QTextEdit>("CaloriOtchet");
  const QString previous = report->toPlainText();
  QVERIFY(!previous.isEmpty());

  // The sex typed over and then erased: the field is empty.
  Control<QComboBox>("pol")->setEditText(QString());
  Press("Button1");

  QCOMPARE(answerer.boxes().size(), 1);
  const ModalBoxAnswerer::Box& box = answerer.boxes().front();
  QCOMPARE(box.text, "Вы ввели не все личные данные");
  QCOMPARE(box.title, "Ошибка расчетов");
  // A message of the program's own has its own title and no icon. A failed conversion, as in
  // badAmountShowsTheErrorAndKeepsThePreviousReport, shows the critical icon under the program's
  // name.
  QCOMPARE(box.icon, QMessageBox::NoIcon);
  QCOMPARE(box.buttons, QList{QMessageBox::Ok});
  QCOMPARE(report->toPlainText(), previous);
}

void WindowsTest::badAmountShowsTheErrorAndKeepsThePreviousReport() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  FillPersonalData();
  TypeAmount(Control<ProductListEditor>("MilkSelect"), 0, QStringLiteral("200"));
  Press("Button1");
  auto* report = Control<QTextEdit>("CaloriOtchet");
  const QString previous = report->toPlainText();

  // The bad amount stands in a later list than the good one, so the press meets a valid product
  // first and still has to leave the old report alone.
  TypeAmount(Control<ProductListEditor>("MeatSelect"), 1, QStringLiteral("сто"));
  Press("Button1");

  QCOMPARE(answerer.boxes().size(), 1);
  const ModalBoxAnswerer::Box& box = answerer.boxes().front();
  QCOMPARE(box.text, "'сто' is not a valid floating point value.");
  QCOMPARE(box.title, "ui_tests");
  QCOMPARE(box.icon, QMessageBox::Critical);
  // The message repeats what the user typed, so it is shown as plain text: markup typed as an
  // amount must appear as written.
  QCOMPARE(box.textFormat, Qt::PlainText);
  QCOMPARE(report->toPlainText(), previous);

  // The program goes on: the amount mended, the next press reports.
  TypeAmount(Control<ProductListEditor>("MeatSelect"), 1, QStringLiteral("100"));
  Press("Button1");
  // The answerer has been counting since the start of the test, so a size still at 1 means that
  // this press opened no box.
  QCOMPARE(answerer.boxes().size(), 1);
  QCOMPARE(Lines(report->document())[2], "Продукты: Молоко 3,2%, Свинина");
}

void WindowsTest::failureInsideTheReportKeepsTheLinesWritten() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  FillPersonalData();
  // 5E14 g of rice at 323 kcal per 100 g: an energy beyond what the report
  // can write, found at its first number.
  TypeAmount(Control<ProductListEditor>("GrainSelect"), 0, QStringLiteral("5E14"));
  Press("Button1");

  QCOMPARE(answerer.boxes().size(), 1);
  QCOMPARE(answerer.boxes().front().text, "Invalid floating point operation.");
  QCOMPARE(Lines(Control<QTextEdit>("CaloriOtchet")->document()),
           (QStringList{"Отчет по пищевой ценности продуктов", "", "Продукты: Рис", ""}));
}

void WindowsTest::productWhoseLineFailedTakesNoPartInAPress() {
  // The meat file's only line names the first milk product and fails at its
  // last column: the loader leaves that name and the values before it in
  // the slot after the milk and egg products, and stops.
  QTemporaryDir directory;
  for (const char* file : {"cmilk.txt", "cegg.txt"}) {
    QVERIFY(QFile::copy(kCatalogue + u'/' + QLatin1String(file),
                        directory.filePath(QLatin1String(file))));
  }
  QFile milk(kCatalogue + QStringLiteral("/cmilk.txt"));
  QVERIFY(milk.open(QIODevice::ReadOnly));
  QByteArray line = milk.readLine();
  // Cuts after the last tab, so the closing column can be replaced: "a\tb\t5\r\n" becomes "a\tb\t"
  // and, with the text written below, "a\tb\tx\r\n".
  line.truncate(line.lastIndexOf('\t') + 1);
  QFile meat(directory.filePath(QStringLiteral("cmeat.txt")));
  QVERIFY(meat.open(QIODevice::WriteOnly));
  meat.write(line + "x\r\n");
  // Closed before the start-up, so the buffered bytes are in the file when the loader reads it.
  meat.close();
  catalogue_ = directory.path().toStdString();
  ModalBoxAnswerer answerer;
  StartUpShown();
  QCOMPARE(answerer.boxes().size(), 1);
  QCOMPARE(answerer.boxes().front().text, "'x' is not a valid floating point value.");
  // The half-read line must not show as a row, though the loader keeps its name in memory.
  QCOMPARE(Control<ProductListEditor>("MeatSelect")->Rows().Key(0), "");

  FillPersonalData();
  // 100 g gives the catalogue's own figures, 60 kcal and 2.9 g of protein. Since the half-read
  // entry bears the same name, counting it as well would show in the product line or in the sums.
  TypeAmount(Control<ProductListEditor>("MilkSelect"), 0, QStringLiteral("100"));
  Press("Button1");
  QCOMPARE(answerer.boxes().size(), 1);
  const QStringList lines = Lines(Control<QTextEdit>("CaloriOtchet")->document());
  QCOMPARE(lines[2], "Продукты: Молоко 3,2%");
  QCOMPARE(lines[4], "Общая калорийность:   60 ккал");
  QCOMPARE(lines[10], "Всего белка:  2,9 грамм");
}

void WindowsTest::bmiPressWritesTheMemo() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  Control<QTabWidget>("PageControl1")->setCurrentIndex(1);
  QTest::keyClicks(Control<QLineEdit>("ves"), QStringLiteral("70"));
  QTest::keyClicks(Control<QLineEdit>("rost"), QStringLiteral("175"));
  QTest::keyClicks(Control<QLineEdit>("vozrast"), QStringLiteral("30"));
  Press("CalcIMTButton");

  QVERIFY(answerer.boxes().isEmpty());
  auto* memo = Control<QPlainTextEdit>("IMTOtchetMemo");
  // The memo writes the day in the short form of the system's locale, so the expected line is
  // built the same way and the test holds on machines set to other languages.
  const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
  // The index is cut and not rounded: 70 / (1.75 × 1.75) = 22.857 reads 22,8 and not 22,9. Weight,
  // height and age are repeated as typed.
  const QStringList expected = {
      "#ОТЧЕТ ЗА " + today + " #",
      "",
      "Вес: 70",
      "Рост: 175",
      "Возраст: 30",
      "",
      "Ваш индекс массы тела составляет 22,8",
      "Классификация: Норма",
      "Риск для здоровья: Нет",
      "Что делать: У вас прекрасное соответствие массы тела и роста для вашего возраста",
  };
  QCOMPARE(Lines(memo->document()), expected);

  // An empty height fails before the memo is touched.
  Control<QLineEdit>("rost")->clear();
  Press("CalcIMTButton");
  QCOMPARE(answerer.boxes().size(), 1);
  QCOMPARE(answerer.boxes().front().text, "'' is not a valid floating point value.");
  QCOMPARE(Lines(memo->document()), expected);
}

void WindowsTest::findListsMatchesAndReadiesTheChosenAmount() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  // From the other tab: the search brings the calorie tab to the front.
  auto* tabs = Control<QTabWidget>("PageControl1");
  tabs->setCurrentIndex(1);
  Control<QLineEdit>("ves")->setFocus();
  QLineEdit* field = OpenFoodSearch();
  // The tab changes as soon as the search opens, before a product is chosen.
  QCOMPARE(tabs->currentWidget()->objectName(), "TabSheet1");
  QCOMPARE(QApplication::focusWidget(), field);

  TypeText(field, QStringLiteral("гречн"));
  QCOMPARE(FoodMatches(),
           (QStringList{"Крупа гречневая ядрица | Зернопродукты", "Лапша гречневая | Зернопродукты",
                        "Хлебцы гречневые | Кондитерские изделия"}));

  // The second match is the grain list's last row, below the rows in sight.
  // The focus goes straight to it: the control that had it before the tab
  // changed (here «Посчитать») is never passed through.
  QList<QWidget*> focused;
  // Connected once the search is open, so the list holds just the focus changes that the choice
  // causes. Focus put back on an old control on the way would be an extra entry.
  const QMetaObject::Connection following =
      connect(qApp, &QApplication::focusChanged, this,
              [&focused](QWidget*, QWidget* now) { focused.append(now); });
  // One step Down reaches the second match, so the first one counts as selected while the user is
  // still typing.
  QTest::keyClick(field, Qt::Key_Down);
  QTest::keyClick(field, Qt::Key_Return);
  // Ended before the checks: a failed check returns from the test, and the handler must not
  // outlive the local list it writes to. The editor opened later would add entries of its own,
  // too.
  disconnect(following);
  QVERIFY(!QApplication::activePopupWidget());
  auto* grain = Control<ProductListEditor>("GrainSelect");
  QCOMPARE(focused, QList<QWidget*>{grain});
  QCOMPARE(QApplication::focusWidget(), grain);
  // Column 1 holds the amounts. The row is the product's place in its own list, not its place
  // among the matches.
  QCOMPARE(grain->currentIndex(), grain->model()->index(6, 1));
  QVERIFY(grain->viewport()->rect().contains(grain->visualRect(grain->currentIndex())));

  // Digits typed now are that row's amount, and the press counts them.
  TypeText(QApplication::focusWidget(), QStringLiteral("1"));
  // The focus widget is asked for again because the first digit opens an editor that takes the
  // focus. Sent to the list, the remaining digits would miss it.
  TypeText(QApplication::focusWidget(), QStringLiteral("50"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCoreApplication::processEvents();  // the editor hands its text over
  QCOMPARE(grain->Rows().Amount(6), "150");
  FillPersonalData();
  Press("Button1");
  QVERIFY(answerer.boxes().isEmpty());
  const QStringList lines = Lines(Control<QTextEdit>("CaloriOtchet")->document());
  QCOMPARE(lines[2], "Продукты: Лапша гречневая");
  QCOMPARE(lines[4], "Общая калорийность:   522 ккал");  // 150 g at 348 kcal

  // A click chooses as well.
  field = OpenFoodSearch();
  TypeText(field, QStringLiteral("хлебц"));
  auto* view = Find<QAbstractItemView>(QApplication::activePopupWidget(), "FoodSearchMatches");
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(0, 0)).center());
  QVERIFY(!QApplication::activePopupWidget());
  auto* bread = Control<ProductListEditor>("BreadSelect");
  QCOMPARE(QApplication::focusWidget(), bread);
  QCOMPARE(bread->currentIndex(), bread->model()->index(1, 1));
}

void WindowsTest::escapeClosesTheSearchAndChangesNothing() {
  StartUpShown();
  auto* milk = Control<ProductListEditor>("MilkSelect");
  // Leaves a state worth comparing: an amount typed, the current cell far from the start and the
  // list possibly scrolled. With untouched lists a lost position could go unseen.
  TypeAmount(milk, 6, QStringLiteral("30"));
  QCOMPARE(QApplication::focusWidget(), milk);
  // Puts the current cell, the scroll position and the amounts of each product list into one list
  // of strings, so a single comparison covers them and a failure names the list concerned.
  const auto state = [this] {
    QStringList seen;
    for (const ProductListEditor* list : windows_.mainWindow->findChildren<ProductListEditor*>()) {
      seen.append(QStringLiteral("%1 %2,%3 %4")
                      .arg(list->objectName())
                      .arg(list->currentIndex().row())
                      .arg(list->currentIndex().column())
                      .arg(list->verticalScrollBar()->value()));
      for (int row = 0; row < list->Rows().RowCount(); ++row) {
        seen.append(QString::fromStdString(list->Rows().Amount(row)));
      }
    }
    return seen;
  };
  const QStringList before = state();

  QLineEdit* field = OpenFoodSearch();
  TypeText(field, QStringLiteral("гречн"));
  QTest::keyClick(field, Qt::Key_Down);
  QTest::keyClick(field, Qt::Key_Escape);

  QVERIFY(!QApplication::activePopupWidget());
  // Closing the popup returns the focus to the list that had it, so the user can go on typing
  // where he stopped.
  QCOMPARE(QApplication::focusWidget(), milk);
  QCOMPARE(state(), before);
  // Opened again, the search starts empty.
  field = OpenFoodSearch();
  QCOMPARE(field->text(), "");
  QVERIFY(FoodMatches().isEmpty());
  QTest::keyClick(field, Qt::Key_Escape);
}

void WindowsTest::searchSaysWhenNothingIsFound() {
  StartUpShown();
  QLineEdit* field = OpenFoodSearch();
  QWidget* popup = QApplication::activePopupWidget();
  auto* matches = Find<QAbstractItemView>(popup, "FoodSearchMatches");
  auto* nothing = Find<QLabel>(popup, "FoodSearchNothingFound");
  // Exactly one of the two shows at a time. A failed check leaves this lambda and not the test,
  // which goes on but is counted as failed.
  const auto expectNothingFound = [&](bool shown) {
    QCOMPARE(nothing->isVisible(), shown);
    QCOMPARE(matches->isVisible(), !shown);
  };
  // The field keeps the focus; a screen reader announces a notification as
  // it appears.
  QCOMPARE(Accessible(nothing)->role(), QAccessible::Notification);
  QCOMPARE(Accessible(nothing)->text(QAccessible::Name), "Ничего не найдено");

  TypeText(field, QStringLiteral("гречка"));
  // «гречка» itself occurs in none of these names: the search has to match other forms of the
  // word, not just a part of the text.
  QCOMPARE(FoodMatches(),
           (QStringList{"Крупа гречневая ядрица | Зернопродукты", "Лапша гречневая | Зернопродукты",
                        "Хлебцы гречневые | Кондитерские изделия"}));
  expectNothingFound(false);

  // The field now reads «гречка ананас». Products that match the first word alone must go, so each
  // typed word has to be found.
  TypeText(field, QStringLiteral(" ананас"));
  QVERIFY(FoodMatches().isEmpty());
  expectNothingFound(true);
  QCOMPARE(nothing->text(), "Ничего не найдено");
  // Enter chooses nothing and leaves the popup open.
  QTest::keyClick(field, Qt::Key_Return);
  QCOMPARE(QApplication::activePopupWidget(), popup);

  // A match again, or nothing typed, and the list is back.
  field->setText(QStringLiteral("ряж"));
  QCOMPARE(FoodMatches(), QStringList{"Ряженка | Молочные продукты"});
  expectNothingFound(false);
  field->setText(QStringLiteral("«»"));
  // Quotation marks alone count as a search that finds nothing, while blanks alone count as
  // nothing typed and bring the empty list back.
  expectNothingFound(true);
  field->setText(QStringLiteral("  "));
  expectNothingFound(false);
  QTest::keyClick(field, Qt::Key_Escape);
}

void WindowsTest::reportBoxesOfferPrintingAfterTheirStandardEntries() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  auto* report = Control<QTextEdit>("CaloriOtchet");
  auto* memo = Control<QPlainTextEdit>("IMTOtchetMemo");
  // Checks the last two entries, a separator and «Печать…». That holds for the menus
  // ReportContextMenu builds; on the calorie box the opened menu has «Диаграмма» after it, as
  // chartFollowsThePressesAndReadiesAChosenFood expects.
  const auto expectPrintLast = [](QMenu* menu, bool enabled) {
    const QStringList texts = MenuTexts(menu);
    QVERIFY2(texts.contains("Копировать") && texts.contains("Выделить всё") &&
                 texts.mid(texts.size() - 2) == QStringList({"", "Печать…"}),
             qPrintable(texts.join(u'|')));
    QCOMPARE(menu->actions().back()->isEnabled(), enabled);
  };
  // Nothing to print before a press.
  std::unique_ptr<QMenu> menu(ReportContextMenu(report));
  expectPrintLast(menu.get(), false);
  // The test owns the menus it asks for: reset deletes the one before and the pointer's end
  // deletes the last.
  menu.reset(ReportContextMenu(memo));
  expectPrintLast(menu.get(), false);

  // The menu the user opens on the box is the same, and «Печать…» opens the
  // print dialog; closed, it prints nothing.
  memo->setPlainText(QStringLiteral("#ОТЧЕТ#"));
  const QPoint inside = memo->viewport()->rect().center();
  // The event is built by hand with the point in both viewport and screen coordinates, as for a
  // right click at the middle of the box.
  QContextMenuEvent event(QContextMenuEvent::Mouse, inside, memo->viewport()->mapToGlobal(inside));
  QApplication::sendEvent(memo->viewport(), &event);
  auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(shown);
  expectPrintLast(shown, true);
  // Blocks in the print dialog until the answerer closes it; the dialog is then noted among the
  // boxes like a message box.
  shown->actions().back()->trigger();
  shown->close();
  QCOMPARE(answerer.boxes().size(), 1);
  QCOMPARE(answerer.boxes().back().title, "Печать");
}

void WindowsTest::printedBoxesHoldTheirLinesReadably() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  PressBothTabs();
  QVERIFY(answerer.boxes().isEmpty());
  auto* report = Control<QTextEdit>("CaloriOtchet");
  auto* memo = Control<QPlainTextEdit>("IMTOtchetMemo");
  QCOMPARE(Lines(report->document()).size(), 79);

  QTemporaryDir directory;
  // Serves both box types through its auto parameter. The day is fixed so that the titles checked
  // below are known, and the page range is passed on for the case with a selection.
  const auto print = [&directory](const auto* box, const char* file,
                                  QPrinter::PrintRange range = QPrinter::AllPages) {
    const QString pdf = directory.filePath(QLatin1String(file));
    QPrinter printer(QPrinter::HighResolution);
    NamePrintout(&printer, box->accessibleName(), QDate(2026, 12, 16));
    printer.setPrintRange(range);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    PrintReport(box, &printer);
    return pdf;
  };
  const QString reportPdf = print(report, "report.pdf");
  const QString memoPdf = print(memo, "memo.pdf");
  // Each PDF is titled after its report and the day, and made by the program.
  for (const auto& [pdf, title] : {std::pair{reportPdf, "Отчет по пищевой ценности 2026-12-16"},
                                   std::pair{memoPdf, "Отчет ИМТ 2026-12-16"}}) {
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo writes one "Key: value" line per property. The multiline option lets ^ and $ stand
    // for the ends of a line, so the title has to match whole and not just begin alike.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Title: +%1$").arg(title),
                                              QRegularExpression::MultilineOption)),
             qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Creator: +Витограм$"),
                                              QRegularExpression::MultilineOption)),
             qPrintable(info));
  }
  for (const auto& [pdf, document] :
       {std::pair{reportPdf, report->document()}, std::pair{memoPdf, memo->document()}}) {
    // Every line, in order; the tool reads runs of blanks as one. Text of at
    // least 6 points: the boxes' fonts are given in pixels, which would
    // shrink to dots at the printer's resolution.
    const PdfWords words = ReadPdf(pdf);
    qsizetype from = 0;
    for (const QString& line : Lines(document)) {
      // Each search starts where the line before it ended, so the lines have to come in order and
      // a repeated text needs a place of its own. An empty line is found at once and moves
      // nothing.
      const qsizetype at = words.text.indexOf(line.simplified(), from);
      QVERIFY2(at >= 0, qPrintable(line));
      from = at + line.simplified().size();
    }
    QVERIFY2(words.smallestHeight >= 6, qPrintable(QString::number(words.smallestHeight)));
  }

  // The report's title keeps its weight and colour: a bold face is
  // embedded, and the title's dark red is drawn on the first page.
  QVERIFY(Run(QStringLiteral("pdffonts"), {reportPdf}).contains(QLatin1String("Bold")));
  const QString page = directory.filePath(QStringLiteral("page"));
  // With -singlefile the tool writes just the first page and adds ".png" to the given name without
  // a page number. At 72 dots per inch a pixel is one point.
  Run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
       QStringLiteral("-singlefile"), reportPdf, page});
  const QImage image(page + QStringLiteral(".png"));
  QVERIFY(!image.isNull());
  bool darkRed = false;
  for (int y = 0; y < image.height() && !darkRed; ++y) {
    for (int x = 0; x < image.width() && !darkRed; ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // The title's colour (122, 0, 0) passes, black fails on the red channel, and pixels blended
      // towards the white paper fail on the other two. One such pixel is enough and ends both
      // loops.
      darkRed = pixel.red() > 90 && pixel.green() < 40 && pixel.blue() < 40;
    }
  }
  QVERIFY(darkRed);

  // Only the selection, when the print dialog asks for it (and the page's
  // number below it).
  QTextCursor title(report->document());
  // Selects the first line: the anchor stays at the start while the cursor goes to the end of the
  // block.
  title.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  report->setTextCursor(title);
  QCOMPARE(ReadPdf(print(report, "title.pdf", QPrinter::Selection)).text,
           "Отчет по пищевой ценности продуктов 1");
}

void WindowsTest::enterPressesTheFocusedButton_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
  // The keypad's Enter is a key of its own in Qt and comes with the keypad modifier, so a handler
  // that knows just Key_Return would fail in this row.
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void WindowsTest::enterPressesTheFocusedButton() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  StartUpShown();
  // Returns how many clicks one key stroke caused. The callers ask for exactly 1, so a key handled
  // twice fails as one that is ignored does.
  const auto pressWithKey = [&](QPushButton* button) {
    int clicks = 0;
    connect(button, &QPushButton::clicked, button, [&clicks] { ++clicks; });
    button->setFocus();
    QTest::keyClick(button, Qt::Key(key), modifiers);
    return clicks;
  };
  {
    // The press runs: its message box shows, the personal data being empty.
    ModalBoxAnswerer answerer;
    QCOMPARE(pressWithKey(Control<QPushButton>("Button1")), 1);
    QCOMPARE(answerer.boxes().size(), 1);
  }
  Control<QTabWidget>("PageControl1")->setCurrentIndex(1);
  {
    ModalBoxAnswerer answerer;
    // The fields are empty here too, so the box with the conversion error proves that the
    // calculation itself ran.
    QCOMPARE(pressWithKey(Control<QPushButton>("CalcIMTButton")), 1);
    QCOMPARE(answerer.boxes().size(), 1);
  }
  windows_.mainWindow->findChild<QAction*>(QStringLiteral("N5"))->trigger();
  // Looked up inside the About window, because the main window has a Button1 as well.
  QCOMPARE(pressWithKey(Find<QPushButton>(windows_.aboutWindow.get(), "Button1")), 1);
  QVERIFY(windows_.aboutWindow->isHidden());
}

void WindowsTest::enterInAFieldPressesItsTabsButton_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<int>("tab");
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("presses");
  const std::pair<const char*, int> keys[] = {{"Enter", Qt::Key_Return},
                                              {"keypad Enter", Qt::Key_Enter}};
  // Sixteen rows: two keys, each in four fields of the calorie tab, three of the BMI tab and one
  // amount cell. The last column is the number of presses expected, 0 for the amount.
  for (const auto& [keyName, key] : keys) {
    for (const char* field : {"age", "vashves", "pol", "active"}) {
      QTest::addRow("%s in %s", keyName, field) << field << 0 << "Button1" << key << 1;
    }
    for (const char* field : {"ves", "rost", "vozrast"}) {
      QTest::addRow("%s in %s", keyName, field) << field << 1 << "CalcIMTButton" << key << 1;
    }
    // In a list Enter ends the typing of an amount, and presses nothing.
    QTest::addRow("%s in an amount", keyName) << "MilkSelect" << 0 << "Button1" << key << 0;
  }
}

void WindowsTest::enterInAFieldPressesItsTabsButton() {
  QFETCH(QString, field);
  QFETCH(int, tab);
  QFETCH(QString, button);
  QFETCH(int, key);
  QFETCH(int, presses);
  ModalBoxAnswerer answerer;  // a press with empty fields shows its message
  StartUpShown();
  Activate();
  // The tab comes to the front before the focus is set, since a control on a hidden page cannot
  // take the keyboard.
  Control<QTabWidget>("PageControl1")->setCurrentIndex(tab);
  auto* pressed = Control<QPushButton>(qPrintable(button));
  int clicks = 0;
  connect(pressed, &QPushButton::clicked, pressed, [&clicks] { ++clicks; });

  QWidget* control = Control<QWidget>(qPrintable(field));
  control->setFocus(Qt::TabFocusReason);
  auto* list = qobject_cast<ProductListEditor*>(control);
  if (list) TypeText(list, QStringLiteral("2"));  // opens the amount's editor
  const Qt::KeyboardModifiers modifiers =
      key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  // Sent to the widget that has the focus and not to `control`: in a list that is the open editor,
  // and Enter has to be tried where the user's key would arrive.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);

  QCOMPARE(clicks, presses);
  // With empty personal data or measures each press opens one message, so the number of boxes has
  // to equal the number of presses.
  QCOMPARE(answerer.boxes().size(), presses);
  if (list) {
    QCoreApplication::processEvents();  // the editor hands its text over
    QCOMPARE(list->Rows().Amount(0), "2");
  }
}

void WindowsTest::reportsTakeAKeyboardCaretThatScreenReadersFollow() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  Activate();
  PressBothTabs();
  QVERIFY(answerer.boxes().isEmpty());
  auto* tabs = Control<QTabWidget>("PageControl1");
  struct Box {
    int tab;
    // The two report boxes are of different classes, QTextEdit and QPlainTextEdit; the scroll area
    // is their common base, and the document is kept beside it because that base does not offer
    // one.
    QAbstractScrollArea* box;
    const QTextDocument* document;
  };
  auto* report = Control<QTextEdit>("CaloriOtchet");
  auto* memo = Control<QPlainTextEdit>("IMTOtchetMemo");
  const Box boxes[] = {{0, report, report->document()}, {1, memo, memo->document()}};
  for (const Box& shown : boxes) {
    const QString name = shown.box->objectName();
    tabs->setCurrentIndex(shown.tab);
    shown.box->setFocus(Qt::TabFocusReason);
    QAccessibleTextInterface* text = Accessible(shown.box)->textInterface();
    QVERIFY(text);
    const auto key = [&shown](Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}) {
      QTest::keyClick(shown.box, pressed, modifiers);
    };
    // What a screen reader reads: the line at the caret.
    const auto lineAtCaret = [text] {
      // The line comes with its closing paragraph mark or line break, if any. Both are removed so
      // that it can be compared with the text of a block.
      int start = 0, end = 0;
      return text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
          .remove(QChar::ParagraphSeparator)
          .remove(u'\n');
    };
    const QString third = shown.document->findBlockByNumber(2).text();

    // After a press the caret stands at the start; the keys walk the lines.
    QVERIFY2(text->cursorPosition() == 0, qPrintable(name));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    QCOMPARE(lineAtCaret(), third);
    key(Qt::Key_End);
    // A block's position is the offset of its first character in the whole text, so the end of the
    // line is that position plus the line's length.
    QCOMPARE(text->cursorPosition(),
             shown.document->findBlockByNumber(2).position() + third.size());
    key(Qt::Key_Home);
    QCOMPARE(text->cursorPosition(), shown.document->findBlockByNumber(2).position());
    key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(text->cursorPosition(), text->characterCount());
    key(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(text->cursorPosition(), 0);
    QCOMPARE(lineAtCaret(), shown.document->begin().text());

    // A menu opened from the keyboard with the caret out of sight opens
    // inside the box and leaves the view where it is.
    key(Qt::Key_End, Qt::ControlModifier);
    // The caret stays at the end while the view goes back to the top. A menu placed at the caret
    // would open outside the box or scroll the text to reach it.
    QScrollBar* bar = shown.box->verticalScrollBar();
    bar->setValue(bar->minimum());
    QMenu* menu = PressMenuKey(shown.box);
    QVERIFY2(menu, qPrintable(name));
    const QRect onScreen(shown.box->mapToGlobal(QPoint(0, 0)), shown.box->size());
    QVERIFY2(onScreen.contains(menu->pos()), qPrintable(name));
    QCOMPARE(bar->value(), bar->minimum());
    menu->close();
    // Checked again after closing, because the view could also jump when the box gets the focus
    // back.
    QCOMPARE(bar->value(), bar->minimum());
  }
  // The calorie report stays read-only.
  const QString written = report->toPlainText();
  tabs->setCurrentIndex(0);
  report->setFocus(Qt::TabFocusReason);
  // The box takes the focus and has a caret, and still a typed letter must not change it. The BMI
  // memo, in contrast, is editable, as programsWritesAreNoUndoSteps uses.
  TypeText(report, QStringLiteral("x"));
  QCOMPARE(report->toPlainText(), written);
}

void WindowsTest::shiftF10OpensTheMenuOfTheMenuKey_data() {
  QTest::addColumn<int>("tab");
  QTest::addColumn<QString>("control");
  QTest::newRow("report") << 0 << "CaloriOtchet";
  QTest::newRow("BMI memo") << 1 << "IMTOtchetMemo";
  QTest::newRow("amount being typed") << 0 << "MilkSelect";
}

void WindowsTest::shiftF10OpensTheMenuOfTheMenuKey() {
  QFETCH(int, tab);
  QFETCH(QString, control);
  ModalBoxAnswerer answerer;
  StartUpShown();
  Activate();
  PressBothTabs();
  Control<QTabWidget>("PageControl1")->setCurrentIndex(tab);
  auto* widget = Control<QWidget>(qPrintable(control));
  widget->setFocus(Qt::TabFocusReason);
  // Typing opens the amount's editor, so the menu is then asked of a line edit inside the list and
  // not of the list itself.
  if (auto* list = qobject_cast<ProductListEditor*>(widget)) TypeText(list, QStringLiteral("2"));
  QWidget* focused = QApplication::focusWidget();
  QVERIFY(focused == widget || widget->isAncestorOf(focused));

  // The Menu key sets the standard: its entries are noted, the menu is closed, and Shift+F10 has
  // to bring up the same ones.
  QMenu* byMenuKey = PressMenuKey(focused);
  QVERIFY(byMenuKey);
  const QStringList expected = MenuTexts(byMenuKey);
  byMenuKey->close();
  // Guards the comparison below, which two nearly empty menus would pass as well.
  QVERIFY(expected.size() > 3);
  QTest::keyClick(focused, Qt::Key_F10, Qt::ShiftModifier);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu);
  QCOMPARE(MenuTexts(menu), expected);
  menu->close();
  QVERIFY(answerer.boxes().isEmpty());
}

void WindowsTest::focusedReportBoxShowsAFrame() {
  StartUpShown();
  Activate();
  auto* tabs = Control<QTabWidget>("PageControl1");
  const std::pair<int, const char*> boxes[] = {{0, "CaloriOtchet"}, {1, "IMTOtchetMemo"}};
  for (bool dark : {false, true}) {
    // Lives for one turn of the loop, so the dark palette is taken back at its end. The windows
    // stay open and have to follow the change.
    std::unique_ptr<DarkPalette> palette;
    if (dark) palette = std::make_unique<DarkPalette>();
    for (const auto& [tab, name] : boxes) {
      const QString where = QStringLiteral("%1%2").arg(QLatin1String(name), dark ? " (dark)" : "");
      tabs->setCurrentIndex(tab);
      auto* box = Control<QAbstractScrollArea>(name);
      // The box's left edge, half-way down.
      const auto edge = [box] { return box->grab().toImage().pixelColor(0, box->height() / 2); };
      const QColor highlight = box->palette().color(QPalette::Active, QPalette::Highlight);
      // Moves the focus off the box, to the page around it, so the frame is seen to be missing
      // before it is seen to appear.
      tabs->currentWidget()->setFocus();
      QVERIFY2(edge() != highlight, qPrintable(where));

      box->setFocus(Qt::TabFocusReason);
      QVERIFY2(edge() == highlight, qPrintable(where + " " + edge().name()));
      // Seen against the box's own light background and the window's.
      const QColor inside = box->viewport()->grab().toImage().pixelColor(4, 4);
      const QColor outside = box->parentWidget()->palette().color(QPalette::Window);
      // The frame touches two surfaces, the box's background and the window's, and has to stand
      // out from each. 3 to 1 is the guidelines' bar for parts that are not text, lower than the
      // 4.5 for text.
      for (const QColor& beside : {inside, outside}) {
        const double contrast = Contrast(highlight, beside);
        QVERIFY2(contrast >= 3, qPrintable(QStringLiteral("%1: %2 beside %3, %4 : 1")
                                               .arg(where, highlight.name(), beside.name())
                                               .arg(contrast)));
      }
      // The frame has to go with the focus; one left behind would mark two places as focused.
      tabs->currentWidget()->setFocus();
      QVERIFY2(edge() != highlight, qPrintable(where));
    }
  }
}

void WindowsTest::programsWritesAreNoUndoSteps() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  Activate();
  auto* memo = Control<QPlainTextEdit>("IMTOtchetMemo");
  Control<QTabWidget>("PageControl1")->setCurrentIndex(1);
  memo->setFocus(Qt::TabFocusReason);
  // A note typed before the press gives the undo history something that Ctrl+Z could wrongly bring
  // back.
  TypeText(memo, QStringLiteral("заметка"));
  PressBothTabs();
  QVERIFY(answerer.boxes().isEmpty());
  const QString report = memo->toPlainText();
  QVERIFY2(report.startsWith(u"#ОТЧЕТ ЗА "), qPrintable(report));

  // Ctrl+Z right after the press leaves the report, nor brings back what
  // the user had typed before it.
  memo->setFocus(Qt::TabFocusReason);
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(memo->toPlainText(), report);
  // The user's own typing afterwards is undone as usual.
  memo->moveCursor(QTextCursor::End);
  TypeText(memo, QStringLiteral("!"));
  QCOMPARE(memo->toPlainText(), report + "!");
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(memo->toPlainText(), report);
  // One step more than the user typed: the history has to end at the report the program wrote and
  // must not reach the note.
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(memo->toPlainText(), report);
  QVERIFY(!Control<QTextEdit>("CaloriOtchet")->document()->isUndoAvailable());
}

void WindowsTest::printDialogSuggestsADatedFileInTheDocuments() {
  // The documents folder as the desktop names it.
  DesktopFolders folders;
  const QString documents = folders.Documents();
  // Makes sure that Qt really sees the folder set up above; the file names expected further down
  // are built on it.
  QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents);

  {
    // The answerer lives in this block alone. Still alive later, it would answer the print dialog
    // before the timer below could read the suggested name.
    ModalBoxAnswerer answerer;
    StartUpShown();
    PressBothTabs();
    QVERIFY(answerer.boxes().isEmpty());
  }
  // In the form year-month-day, so a report printed on 14 May 2026 is offered as «Отчет ИМТ
  // 2026-05-14.pdf».
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  const std::pair<const char*, QString> boxes[] = {
      {"CaloriOtchet", documents + "/Отчет по пищевой ценности " + today + ".pdf"},
      {"IMTOtchetMemo", documents + "/Отчет ИМТ " + today + ".pdf"},
  };
  for (const auto& [name, file] : boxes) {
    // What the print dialog offers, read before the dialog is answered.
    QString suggested;
    QTimer reader;
    // trigger below does not return while the dialog is open, so the name is read from inside the
    // dialog's own event loop: the timer looks every 5 ms, and reject lets trigger return.
    connect(&reader, &QTimer::timeout, &reader, [&suggested] {
      if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
        suggested = Find<QLineEdit>(dialog, "filename")->text();
        dialog->reject();
      }
    });
    reader.start(5);
    std::unique_ptr<QMenu> menu;
    if (auto* report = qobject_cast<QTextEdit*>(Control<QWidget>(name))) {
      menu.reset(ReportContextMenu(report));
    } else {
      menu.reset(ReportContextMenu(Control<QPlainTextEdit>(name)));
    }
    menu->actions().back()->trigger();
    // `suggested` stays empty if no print dialog came up, so a missing dialog fails here as well.
    QCOMPARE(suggested, file);
  }
}

void WindowsTest::printedNutrientKeepsItsNormOnItsPage() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  FillPersonalData();
  TypeAmount(Control<ProductListEditor>("MilkSelect"), 0, QStringLiteral("200"));
  Press("Button1");
  QVERIFY(answerer.boxes().isEmpty());
  auto* report = Control<QTextEdit>("CaloriOtchet");
  const QStringList lines = Lines(report->document());

  QTemporaryDir directory;
  // Page sizes whose breaks fall at many places of the report.
  int breaks = 0;
  // Different heights put the breaks at different lines. A single size could pass by luck, with
  // its breaks falling on empty lines.
  for (const QPageSize::PageSizeId size :
       {QPageSize::A4, QPageSize::A5, QPageSize::A6, QPageSize::B6, QPageSize::Letter}) {
    const QString pdf = directory.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(size));
    PrintReport(report, &printer);

    // The page of each line, found in order.
    const QStringList pages = PdfPages(pdf);
    QList<int> pageOf;
    int page = 0;
    qsizetype from = 0;
    for (const QString& line : lines) {
      // Empty lines cannot be found in the text and get -1, which also marks the places where a
      // page may end.
      if (line.isEmpty()) {
        pageOf.append(-1);
        continue;
      }
      qsizetype at = -1;
      // Goes on from the page and place of the line before. Moving to the next page sets `from`
      // back to 0; finding the line leaves the loop with `page` kept for the next one.
      for (; page < pages.size(); ++page, from = 0) {
        at = pages[page].simplified().indexOf(line.simplified(), from);
        if (at >= 0) break;
      }
      QVERIFY2(at >= 0, qPrintable(line));
      from = at + line.simplified().size();
      pageOf.append(page);
    }
    breaks += int(pages.size()) - 1;
    for (qsizetype k = 0; k + 1 < lines.size(); ++k) {
      // Just neighbours that both hold text are compared. For lines A, B, empty, C on pages 0, 0,
      // -1, 1 the break before C is allowed, while A and B have to share a page.
      if (pageOf[k] < 0 || pageOf[k + 1] < 0) continue;
      QVERIFY2(pageOf[k] == pageOf[k + 1],
               qPrintable(QStringLiteral("%1: «%2» on page %3, «%4» on page %5")
                              .arg(QPageSize::name(size), lines[k])
                              .arg(pageOf[k] + 1)
                              .arg(lines[k + 1])
                              .arg(pageOf[k + 1] + 1)));
    }
  }
  // Without breaks the loop above would prove nothing, so the five sizes together have to give at
  // least ten.
  QVERIFY(breaks >= 10);
}

void WindowsTest::errorBoxesAreWideEnoughForTheirTitles() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  // Two boxes of different origin are gathered before anything is checked: the program's own
  // message here and the default error box after the bad amount below.
  Press("Button1");  // no personal data: «Ошибка расчетов»
  FillPersonalData();
  TypeAmount(Control<ProductListEditor>("MilkSelect"), 0, QStringLiteral("сто"));
  Press("Button1");  // the default error box, titled with the program's name
  QCOMPARE(answerer.boxes().size(), 2);
  QCOMPARE(answerer.boxes()[0].title, "Ошибка расчетов");

  // A window manager's title bar: the title in a bold 13-pixel face beside
  // three buttons of 24 pixels.
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  titleFont.setPixelSize(13);
  for (const ModalBoxAnswerer::Box& box : answerer.boxes()) {
    const int needed = QFontMetrics(titleFont).horizontalAdvance(box.title) + 3 * 24;
    QVERIFY2(
        box.width >= needed,
        qPrintable(
            QStringLiteral("%1: %2 wide, %3 needed").arg(box.title).arg(box.width).arg(needed)));
  }
}

void WindowsTest::activityListOpensAsWideAsItsItems() {
  StartUpShown();
  Activate();
  auto* activity = Control<QComboBox>("active");
  auto* calculate = Control<QPushButton>("Button1");
  // Counts presses of «Посчитать»: Enter in this field presses that button while the list is
  // closed, and must not do so while it is open.
  int clicks = 0;
  connect(calculate, &QPushButton::clicked, calculate, [&clicks] { ++clicks; });
  activity->setFocus(Qt::TabFocusReason);
  activity->showPopup();
  QAbstractItemView* list = activity->view();
  QTRY_VERIFY(list->isVisible());

  // Every item shows whole, the longest wider than the field.
  int longest = 0;
  for (int row = 0; row < activity->count(); ++row) {
    // Trimmed because some items end in a tab, which has nothing to show and would add to the
    // reckoned width.
    const int width = list->fontMetrics().horizontalAdvance(activity->itemText(row).trimmed());
    longest = std::max(longest, width);
    QVERIFY2(list->viewport()->width() >= width + 8, qPrintable(activity->itemText(row)));
  }
  // The longest item has to exceed the field's 178 pixels. Otherwise a list as wide as the field
  // would pass, and the test would show nothing.
  QVERIFY(longest > 178);
  // Just the opened list is widened; the field keeps its place and size.
  QCOMPARE(activity->geometry(), QRect(80, 96, 178, 21));

  // Enter in the open list picks the item and presses nothing.
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  QTRY_VERIFY(!list->isVisible());
  QVERIFY(activity->currentIndex() >= 0);
  QCOMPARE(activity->currentText(), activity->itemText(activity->currentIndex()));
  QCOMPARE(clicks, 0);
}

void WindowsTest::focusAndTheChosenFoodComeIntoViewOnASmallScreen() {
  StartUpShown();
  MainWindow* form = windows_.mainWindow.get();
  const QRect available = form->screen()->availableGeometry();
  if (available.contains(QRect(234, 161, 937, 778))) {
    QSKIP("The screen holds the designed window; ui_small_screen_tests runs this on a small one");
  }
  Activate();
  auto* scroll = Control<QScrollArea>("ClientScroll");
  // `part` of `widget` lies inside the client area's view.
  const auto inView = [scroll](const QWidget* widget, const QRect& part) {
    // The part is given in the widget's own coordinates and mapped into the scroll area's
    // viewport, so the answer depends on how far the client area is scrolled at that moment.
    const QRect shown(widget->mapTo(scroll->viewport(), part.topLeft()), part.size());
    return scroll->viewport()->rect().contains(shown);
  };
  const auto focusInView = [&inView] {
    QWidget* focused = QApplication::focusWidget();
    // A list may itself be larger than the view, so for a list just the current cell has to be in
    // sight; other controls have to show whole.
    if (auto* list = qobject_cast<QAbstractItemView*>(focused)) {
      return inView(list->viewport(), list->visualRect(list->currentIndex()));
    }
    return inView(focused, focused->rect());
  };

  // Every control of the calorie tab in turn, by Tab and back by Shift+Tab.
  Control<QLineEdit>("age")->setFocus(Qt::TabFocusReason);
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    // The check comes before the key, so the starting field is covered too, and the widget that
    // Tab has reached is examined on the next turn.
    for (int step = 0; step < 18; ++step) {
      QVERIFY2(focusInView(), qPrintable(QApplication::focusWidget()->objectName()));
      QTest::keyClick(QApplication::focusWidget(), key);
    }
  }
  // Down the rows of a list: the current cell stays in view.
  auto* grain = Control<ProductListEditor>("GrainSelect");
  grain->setFocus(Qt::TabFocusReason);
  for (int row = 1; row < grain->Rows().RowCount(); ++row) {
    QTest::keyClick(grain, Qt::Key_Down);
    QVERIFY2(focusInView(), qPrintable(QString::number(row)));
  }

  // A food chosen in the search comes into view wherever the client area
  // stood, and the popup stays on the screen.
  const std::pair<int, const char*> searches[] = {{0, "квас"}, {1, "рис"}};
  // The first search starts with the client area scrolled to its top left corner, the second from
  // its bottom right, so the view has to be able to move either way.
  for (const auto& [scrolledTo, text] : searches) {
    for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()}) {
      bar->setValue(scrolledTo ? bar->maximum() : bar->minimum());
    }
    QLineEdit* field = OpenFoodSearch();
    QVERIFY2(available.contains(QApplication::activePopupWidget()->frameGeometry()), text);
    TypeText(field, QString::fromUtf8(text));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY2(focusInView(), text);
  }
  // The last search, «рис», ends on the first row of the grain list, with its amount cell current.
  QCOMPARE(QApplication::focusWidget(), grain);
  QCOMPARE(grain->currentIndex(), grain->model()->index(0, 1));
}

void WindowsTest::wholeCalculationFromTheKeyboard() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  MainWindow* form = windows_.mainWindow.get();
  form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form));
  // Asked for anew at each use, because typing into a list opens an editor that takes the focus
  // over.
  const auto focused = [] { return QApplication::focusWidget(); };
  const auto key = [&focused](Qt::Key pressed) { QTest::keyClick(focused(), pressed); };
  // One character at a time: the first digit opens the editor and the next has to go to that
  // editor. The whole text sent to one widget would lose its way in a list.
  const auto type = [&focused](const QString& text) {
    for (QChar character : text) TypeText(focused(), character);
  };

  // Tab to the age field, then through the personal data in tab order.
  for (int step = 0; step < 40 && focused() != Control<QLineEdit>("age"); ++step) key(Qt::Key_Tab);
  QCOMPARE(focused(), Control<QLineEdit>("age"));
  type(QStringLiteral("25"));
  // Tab order runs from age to activity, sex and weight, which is not the order in which other
  // tests fill these fields.
  key(Qt::Key_Tab);
  QCOMPARE(focused(), Control<QComboBox>("active"));
  // Nothing is chosen at first, so index -1 needs two steps to reach the second item, index 1. The
  // sex below takes one step to index 0.
  key(Qt::Key_Down);
  key(Qt::Key_Down);  // "2-я группа"
  key(Qt::Key_Tab);
  QCOMPARE(focused(), Control<QComboBox>("pol"));
  key(Qt::Key_Down);  // "Мужской"
  key(Qt::Key_Tab);
  type(QStringLiteral("70"));

  // The first list: its first amount, typed and left by Tab; then the
  // second row of the meat list, reached by Down.
  key(Qt::Key_Tab);
  QCOMPARE(focused(), Control<ProductListEditor>("MilkSelect"));
  type(QStringLiteral("200"));
  // Pressed inside the open editor: Tab has to hand the amount over and go on to the next list,
  // not to the next cell.
  key(Qt::Key_Tab);
  QCOMPARE(focused(), Control<ProductListEditor>("EggSelect"));
  key(Qt::Key_Tab);
  QCOMPARE(focused(), Control<ProductListEditor>("MeatSelect"));
  key(Qt::Key_Down);
  type(QStringLiteral("50"));
  // The first of the ten leaves the amount's editor, the others pass the remaining lists, and the
  // last lands on the button.
  for (int list = 0; list < 10; ++list) key(Qt::Key_Tab);
  QCOMPARE(focused(), Control<QPushButton>("Button1"));
  key(Qt::Key_Return);

  QVERIFY(answerer.boxes().isEmpty());
  QCOMPARE(Control<ProductListEditor>("MilkSelect")->Rows().Amount(0), "200");
  const QStringList lines = Lines(Control<QTextEdit>("CaloriOtchet")->document());
  QCOMPARE(lines[2], "Продукты: Молоко 3,2%, Свинина");
  // 200 g at 60 kcal and 50 g at 316 kcal; the norm of a man of 25 in group 2.
  QCOMPARE(lines[4], "Общая калорийность:   278 ккал");
  QCOMPARE(lines[5], "Необходимо до нормы:  3000 ккал");
}

void WindowsTest::screenReadersNameTheControls() {
  StartUpShown();
  Activate();
  const auto accessible = Accessible;
  struct Named {
    // Fields have a label on screen to be tied to. For the product lists and report boxes this is
    // null and just the spoken name is checked.
    const char* control;
    const char* label;  // the label it is tied to, if any
    QString name;
  };
  const Named named[] = {
      {"age", "Label1", "Ваш возраст:"},
      {"vashves", "Label19", "Ваш вес"},
      {"pol", "Label18", "Ваш пол:"},
      {"active", "Label2", "Активность:"},
      {"ves", "Label15", "Ваш вес (кг):"},
      {"rost", "Label16", "Ваш рост (см):"},
      {"vozrast", "Label17", "Ваш возраст:"},
      {"MilkSelect", nullptr, "Молочные продукты:"},
      {"NutSelect", nullptr, "Бобовые, орехи:"},
      {"KetchupSelect", nullptr, "Пищевые добавки, соусы:"},
      {"CaloriOtchet", nullptr, "Отчет по пищевой ценности"},
      {"IMTOtchetMemo", nullptr, "Отчет ИМТ"},
  };
  for (const Named& expected : named) {
    auto* widget = Control<QWidget>(expected.control);
    QAccessibleInterface* control = accessible(widget);
    QCOMPARE(control->text(QAccessible::Name), expected.name);
    // A combo box is announced by its label, its field too, with the text
    // in the field as its value.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      QCOMPARE(control->role(), QAccessible::ComboBox);
      QCOMPARE(control->text(QAccessible::Value), combo->currentText());
      QCOMPARE(accessible(combo->lineEdit())->text(QAccessible::Name), expected.name);
      // Child 1 has to be the edit field, so a screen reader that walks into the combo box finds
      // the place where text is typed.
      QCOMPARE(control->childCount(), 2);
      QCOMPARE(control->child(1)->object(), combo->lineEdit());
    }
    if (!expected.label) continue;
    QAccessibleInterface* label = accessible(Control<QLabel>(expected.label));
    bool labelled = false;
    // Asks the control which objects label it. The spoken name alone would not prove this tie, as
    // a name can be set without any label.
    for (const auto& [other, relation] : control->relations(QAccessible::Label))
      labelled = labelled || other == label;
    QVERIFY2(labelled, expected.control);
  }

  // An amount cell tells which product it is for, before and after typing.
  auto* milk = Control<ProductListEditor>("MilkSelect");
  QAccessibleTableInterface* table = accessible(milk)->tableInterface();
  QVERIFY(table);
  QAccessibleInterface* cell = table->cellAt(4, 1);
  QVERIFY(cell);
  QCOMPARE(cell->text(QAccessible::Name), "Сыр «Российский»");
  QCOMPARE(cell->text(QAccessible::Description), "Граммы продукта «Сыр «Российский»»");
  // The hidden titles of the columns, read with each cell.
  QCOMPARE(milk->model()->headerData(1, Qt::Horizontal).toString(), "V");
  // The column titles a screen reader gets are words, though the model's own header for column 1
  // is the single letter V.
  const std::pair<int, const char*> columns[] = {{0, "Продукт"}, {1, "Граммы"}};
  for (const auto& [column, title] : columns) {
    // The cell makes its header cells anew, for the caller to hand to the
    // accessibility cache, which releases them.
    const QList<QAccessibleInterface*> headers =
        table->cellAt(4, column)->tableCellInterface()->columnHeaderCells();
    QList<QAccessible::Id> ids;
    for (QAccessibleInterface* header : headers) {
      // Registering hands each header cell to the accessibility cache and yields the id by which
      // it can be released again.
      ids.append(QAccessible::registerAccessibleInterface(header));
    }
    // Set up before the checks, so the cells are released even when one of them fails and returns
    // early.
    const auto release = qScopeGuard([&ids] {
      for (QAccessible::Id id : ids) QAccessible::deleteAccessibleInterface(id);
    });
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers.front()->text(QAccessible::Name), title);
  }
  // Each list tells of the search.
  QVERIFY(accessible(milk)->text(QAccessible::Description).contains(QLatin1String("Ctrl+F")));

  // The box an amount is typed into is named after its product.
  milk->setCurrentIndex(milk->model()->index(4, 1));
  // The cell is made current before the list gets the focus, so the digit typed next opens the
  // editor of row 4.
  milk->setFocus(Qt::TabFocusReason);
  TypeText(milk, QStringLiteral("1"));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(editor && milk->isAncestorOf(editor));
  QCOMPARE(accessible(editor)->text(QAccessible::Name), "Сыр «Российский»");
  TypeText(editor, QStringLiteral("00"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  // The typed amount joins the spoken name of the amount cell, while the name cell in column 0
  // stays as it was. The cells are asked for again, since their text has changed.
  QCOMPARE(table->cellAt(4, 1)->text(QAccessible::Name), "Сыр «Российский»: 100");
  QCOMPARE(table->cellAt(4, 0)->text(QAccessible::Name), "Сыр «Российский»");

  // The Help and About windows are windows to a screen reader.
  QCOMPARE(accessible(windows_.helpWindow.get())->role(), QAccessible::Window);
  QCOMPARE(accessible(windows_.aboutWindow.get())->role(), QAccessible::Window);
}

void WindowsTest::fixedColourTextsStayReadableUnderADarkPalette() {
  // Declared before the start-up, so the windows are built under the dark palette. It stays until
  // the end of the test, by when all the colours have been read.
  DarkPalette dark;
  ModalBoxAnswerer answerer;
  StartUpShown();
  PressBothTabs();
  windows_.mainWindow->findChild<QAction*>(QStringLiteral("N4"))->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(windows_.helpWindow.get()));
  QVERIFY(answerer.boxes().isEmpty());

  // Each box's background as drawn, taken in its top right corner, where
  // no text reaches, against the colours of the texts drawn on it.
  const auto background = [](QWidget* viewport) {
    return viewport->grab().toImage().pixelColor(viewport->width() - 4, 4);
  };
  const QColor black(0, 0, 0);
  struct Box {
    const char* name;
    QWidget* viewport;
    QList<QColor> texts;
  };
  const Box boxes[] = {
      {"report", Control<QTextEdit>("CaloriOtchet")->viewport(), {black, QColor(122, 0, 0)}},
      {"BMI memo",
       Control<QPlainTextEdit>("IMTOtchetMemo")->viewport(),
       {Control<QPlainTextEdit>("IMTOtchetMemo")->palette().color(QPalette::Text)}},
      {"Help",
       Find<QScrollArea>(windows_.helpWindow.get(), "HelpScroll")->viewport(),
       {black, QColor(0, 0, 255), QColor(128, 0, 0)}},
  };
  for (const Box& box : boxes) {
    for (const QColor& text : box.texts) {
      // 4.5 to 1 is the guidelines' bar for ordinary text. Black on white reaches 21, so a failure
      // here means that a dark background has come through behind a fixed colour.
      const double contrast = Contrast(text, background(box.viewport));
      QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2 on %3, %4 : 1")
                                               .arg(QLatin1String(box.name), text.name(),
                                                    background(box.viewport).name())
                                               .arg(contrast)));
    }
  }
}

void WindowsTest::helpAndAboutAreOneWindowEach() {
  StartUpShown();
  QAction* help = windows_.mainWindow->findChild<QAction*>(QStringLiteral("N4"));
  QAction* about = windows_.mainWindow->findChild<QAction*>(QStringLiteral("N5"));

  help->trigger();
  // Triggered twice on purpose: the second command has to bring up the same window and not make
  // another.
  help->trigger();
  QCOMPARE(VisibleHelpWindows(), QList{windows_.helpWindow.get()});
  about->trigger();
  about->trigger();
  QVERIFY(windows_.aboutWindow->isVisible());
  QVERIFY(windows_.mainWindow->isVisible());
  // The About window's button has the focus at once, so Enter closes the window.
  QCOMPARE(windows_.aboutWindow->focusWidget(),
           Find<QPushButton>(windows_.aboutWindow.get(), "Button1"));

  // Closing hides; the next command shows the same window again, unchanged.
  windows_.helpWindow->close();
  QVERIFY(VisibleHelpWindows().isEmpty());
  help->trigger();
  QCOMPARE(VisibleHelpWindows(), QList{windows_.helpWindow.get()});

  QTest::mouseClick(Find<QPushButton>(windows_.aboutWindow.get(), "Button1"), Qt::LeftButton);
  QVERIFY(windows_.aboutWindow->isHidden());
  about->trigger();
  QVERIFY(windows_.aboutWindow->isVisible());
  QCOMPARE(Find<QLabel>(windows_.aboutWindow.get(), "Label1")->text(), "Витограм v.  1.0");

  // The main window keeps working meanwhile.
  ModalBoxAnswerer answerer;
  // Clicked while Help and About are open: neither may block the main window as a modal dialog
  // would.
  Press("Button1");
  QCOMPARE(answerer.boxes().size(), 1);
  QCOMPARE(answerer.boxes().front().text, "Вы ввели не все личные данные");
}

void WindowsTest::helpScrollsToItsLastText() {
  StartUpShown();
  windows_.mainWindow->findChild<QAction*>(QStringLiteral("N4"))->trigger();
  HelpWindow* help = windows_.helpWindow.get();
  QVERIFY(QTest::qWaitForWindowExposed(help));
  // At its designed place on a screen that holds it, fitted into a smaller
  // one (ui_small_screen_tests runs this on a laptop's at 200 %).
  const QRect available = help->screen()->availableGeometry();
  // Place and outer size of the designed Help window, down to 277 + 610 = 887. On a screen that
  // holds this the exact design is expected; on a smaller one it is enough that the frame stays on
  // the screen.
  if (available.contains(QRect(491, 277, 637, 610))) {
    QCOMPARE(help->pos(), QPoint(491, 277));
    QCOMPARE(help->size(), QSize(629, 576));
  } else {
    QVERIFY(available.contains(help->frameGeometry()));
  }
  auto* scroll = Find<QScrollArea>(help, "HelpScroll");
  QScrollBar* bar = scroll->verticalScrollBar();
  QTRY_VERIFY(bar->isVisible());

  const QRect viewport = scroll->viewport()->rect();
  // A text counts as in view just when its whole label lies inside the viewport, at the present
  // scroll position.
  const auto inView = [help, scroll, &viewport](const QString& name) {
    QLabel* text = Find<QLabel>(help, qPrintable(name));
    const QRect shown(text->mapTo(scroll->viewport(), QPoint(0, 0)), text->size());
    return viewport.contains(shown);
  };
  // Scrolled down to the BMI, its heading and its text are in view whole;
  // at the end, the last section's text.
  scroll->ensureWidgetVisible(Find<QLabel>(help, "Label4"), 0, 0);
  QVERIFY(inView(QStringLiteral("Label3")));
  QVERIFY(inView(QStringLiteral("Label4")));
  QCOMPARE(Find<QLabel>(help, "Label3")->text(), "2. ИМТ- индекс массы тела");
  bar->setValue(bar->maximum());
  // The name comes from the last entry of kHelpSections, so a section added at the end is covered
  // without a change here.
  QVERIFY(inView(QLatin1String(kHelpSections.back().name) + QStringLiteral("Text")));
}

void WindowsTest::helpGoesOnWithASectionForEachPart() {
  StartUpShown();
  windows_.mainWindow->findChild<QAction*>(QStringLiteral("N4"))->trigger();
  HelpWindow* help = windows_.helpWindow.get();
  QVERIFY(QTest::qWaitForWindowExposed(help));
  QStringList headings;
  // Starts from the BMI text, the last one before the added sections, and is moved down with each
  // section, so overlapping texts fail at the section concerned.
  int bottom = Find<QLabel>(help, "Label4")->geometry().bottom();
  for (const HelpSection& section : kHelpSections) {
    auto* heading = Find<QLabel>(help, qPrintable(QLatin1String(section.name) + "Heading"));
    auto* text = Find<QLabel>(help, qPrintable(QLatin1String(section.name) + "Text"));
    headings.append(heading->text());
    // Each below the one before, the text whole within its height.
    QVERIFY2(heading->y() > bottom, section.name);
    QVERIFY2(text->y() > heading->geometry().bottom(), section.name);
    // The height has to be exactly what the wrapped text needs at its width: less would cut off
    // lines, more would leave a gap.
    QCOMPARE(text->height(), text->heightForWidth(text->width()));
    for (const QLabel* label : {heading, text}) QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(text->text(), QString::fromUtf8(section.text));
    bottom = text->geometry().bottom();
  }
  // The numbers go on from the BMI section, which is 2. Adding or renaming a section means
  // changing this list.
  QCOMPARE(headings,
           QStringList({"3. Нормы", "4. Порции", "5. Дневник", "6. Вес и личные данные",
                        "7. Диаграмма и «Где взять?»", "8. Мои продукты и блюда",
                        "9. Поиск продукта", "10. Экспорт, резервная копия и восстановление"}));
}

void WindowsTest::helpKeepsItsTextsAcrossShowings() {
  StartUpShown();
  HelpWindow* help = windows_.helpWindow.get();
  QAction* command = windows_.mainWindow->findChild<QAction*>(QStringLiteral("N4"));
  const auto texts = [help] {
    QStringList names;
    // Names are sorted, so the comparison does not depend on the order in which the children are
    // found.
    for (const QLabel* label : help->findChildren<QLabel*>()) names.append(label->objectName());
    names.sort();
    return names;
  };
  command->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(help));
  QStringList first = texts();
  // Fourteen fixed labels and two for each section, a heading and a text: with the eight sections,
  // 14 + 16 = 30.
  QCOMPARE(first.size(), 14 + 2 * int(kHelpSections.size()));
  // removeDuplicates returns how many entries it took out, so 0 means that each label has a name
  // of its own. Labels built a second time would repeat them.
  QCOMPARE(first.removeDuplicates(), 0);
  const QRect placed = Find<QLabel>(help, "Label4")->geometry();

  // Closed and shown again: the same texts in the same places, none added.
  help->close();
  command->trigger();
  QVERIFY(help->isVisible());
  QCOMPARE(texts(), first);
  QCOMPARE(Find<QLabel>(help, "Label4")->geometry(), placed);
}

void WindowsTest::smallAboutWindowScrollsToItsButton() {
  StartUpShown();
  windows_.mainWindow->findChild<QAction*>(QStringLiteral("N5"))->trigger();
  AboutWindow* about = windows_.aboutWindow.get();
  QVERIFY(QTest::qWaitForWindowExposed(about));
  auto* scroll = Find<QScrollArea>(about, "AboutScroll");
  auto* ok = Find<QPushButton>(about, "Button1");
  QVERIFY(!scroll->verticalScrollBar()->isVisible());
  QCOMPARE(ok->geometry(), QRect(56, 80, 73, 25));

  // Too low for the button, which reaches down to 80 + 25 = 105, so it can be reached just by
  // scrolling.
  about->resize(150, 60);
  QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
  QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  const QRect shown(ok->mapTo(scroll->viewport(), QPoint(0, 0)), ok->size());
  QVERIFY(scroll->viewport()->rect().contains(shown));
  // Resizing and scrolling must leave the focus on the button, so the keyboard can still close the
  // window.
  QCOMPARE(about->focusWidget(), ok);
}

void WindowsTest::chartFollowsThePressesAndReadiesAChosenFood() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  FillPersonalData();
  auto* milk = Control<ProductListEditor>("MilkSelect");
  TypeAmount(milk, 0, QStringLiteral("200"));
  Press("Button1");
  auto* report = Control<QTextEdit>("CaloriOtchet");
  // The energy bar reads what the report's energy lines say.
  const auto energyBar = [this] {
    // The first child of the bars is the energy. Its spoken name holds the figures, so the chart
    // can be checked without reading pixels.
    auto* bars = Find<QWidget>(windows_.mainWindow.get(), "NutrientBars");
    return QAccessible::queryAccessibleInterface(bars)->child(0)->text(QAccessible::Name);
  };
  const auto reportedEnergy = [report] {
    const QStringList lines = Lines(report->document());
    // Takes the last word but one, counted from the end, so the padding after the colon does not
    // matter: "Общая калорийность:   120 ккал" gives "120".
    const QString total = lines[4].section(u' ', -2, -2);
    const QString norm = lines[5].section(u' ', -2, -2);
    return "Энергия: " + total + " из " + norm + " ккал";
  };

  // The report box's own menu opens the chart, after printing.
  const QPoint inside = report->viewport()->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, inside,
                          report->viewport()->mapToGlobal(inside));
  QApplication::sendEvent(report->viewport(), &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu);
  QCOMPARE(MenuTexts(menu).mid(MenuTexts(menu).size() - 3),
           QStringList({"", "Печать…", "Диаграмма"}));
  // As a click does: the menu closes, then its action runs.
  QAction* showChart = menu->actions().back();
  menu->close();
  showChart->trigger();
  auto* chart = Find<QWidget>(windows_.mainWindow.get(), "NutrientChart");
  QVERIFY(QTest::qWaitForWindowExposed(chart));
  QVERIFY2(energyBar().startsWith(reportedEnergy()), qPrintable(energyBar()));

  // Open, it follows each press; Ctrl+G brings it forward again.
  chart->close();
  // The amount changes while the chart is closed, and the bars are compared before it is shown
  // again: 500 g of milk make 300 kcal, and the old 120 would fail.
  TypeAmount(milk, 0, QStringLiteral("500"));
  Press("Button1");
  QVERIFY2(energyBar().startsWith(reportedEnergy()), qPrintable(energyBar()));
  windows_.mainWindow->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(windows_.mainWindow.get()));
  QTest::keyClick(windows_.mainWindow.get(), Qt::Key_G, Qt::ControlModifier);
  QVERIFY(QTest::qWaitForWindowExposed(chart));
  QCOMPARE(MenuTexts(Find<QMenu>(windows_.mainWindow.get(), "N1")),
           QStringList({"Записать в дневник…", "Дневник", "Диаграмма", "Очистить списки", "",
                        "Экспорт…", "Резервная копия…", "Восстановить…", "", "Мои продукты…",
                        "Нормы…", "Подставить мои данные", "Помнить мои данные", "", "Выход"}));

  // A food chosen in «Где взять?» gets its amount cell ready, on the
  // calorie tab.
  Control<QTabWidget>("PageControl1")->setCurrentIndex(1);
  // Sends the chart's signal as if a food had been picked: list 0, the milk products, and row 2.
  // It is sent from the BMI tab, so the change of tab is tested along with the cell.
  QMetaObject::invokeMethod(chart, "FoodChosen", Q_ARG(int, 0), Q_ARG(int, 2));
  QCOMPARE(Control<QTabWidget>("PageControl1")->currentIndex(), 0);
  QCOMPARE(milk->currentIndex(), milk->model()->index(2, 1));
  QVERIFY(answerer.boxes().isEmpty());
}

void WindowsTest::clearListsEmptiesEveryAmountAfterCountingThem() {
  StartUpShown();
  Activate();
  auto* clear = windows_.mainWindow->findChild<QAction*>(QStringLiteral("ClearLists"));
  QVERIFY(clear);
  auto* milk = Control<ProductListEditor>("MilkSelect");
  auto* grain = Control<ProductListEditor>("GrainSelect");
  // In «Файл» and in every list's own menu, there only while the lists hold
  // something to clear.
  QVERIFY(Find<QMenu>(windows_.mainWindow.get(), "N1")->actions().contains(clear));
  grain->setFocus();
  grain->setCurrentIndex(grain->model()->index(0, 1));
  QMenu* menu = PressMenuKey(grain);
  QVERIFY(menu);
  QCOMPARE(MenuTexts(menu), QStringList({"Порция…", "", "Очистить списки"}));
  QVERIFY(menu->actions().contains(clear));
  menu->close();
  // The popup has to be gone before the main window is made active and amounts are typed, or the
  // keys could still go to the menu.
  QTRY_VERIFY(!QApplication::activePopupWidget());
  Activate();
  QVERIFY(!clear->isEnabled());
  TypeAmount(milk, 0, QStringLiteral("200"));
  TypeAmount(milk, 2, QStringLiteral("50"));
  // Three amounts in two lists. The one still being typed when the question comes makes the
  // fourth.
  TypeAmount(grain, 1, QStringLiteral("150"));
  QVERIFY(clear->isEnabled());

  // Ctrl+Shift+Backspace while an amount is typed: that amount is counted.
  QStringList asked;
  // Builds one scripted answer: expects a message box, notes its question and clicks the button
  // with the given text. The button's text is captured by value, as the step runs after this
  // lambda has returned.
  const auto answer = [&asked](const char* button) {
    return ModalScript::Step{"QMessageBox", [&asked, button](QWidget* box) {
                               asked.append(BoxText(box));
                               ClickButton(box, QString::fromUtf8(button));
                             }};
  };
  {
    ModalScript script({answer("Отмена")});
    grain->setCurrentIndex(grain->model()->index(2, 1));
    TypeText(grain, QStringLiteral("3"));
    QLineEdit* editor = nullptr;
    for (QLineEdit* open : grain->viewport()->findChildren<QLineEdit*>()) {
      // An editor closed earlier may still be a hidden child of the viewport, so the one that is
      // not hidden is taken.
      if (!open->isHidden()) editor = open;
    }
    QVERIFY(editor);
    // Sent to the editor, where Backspace with Ctrl and Shift could be taken as an editing key.
    // The command has to win over that.
    QTest::keyClick(editor, Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(script.Done());
  }
  QCOMPARE(asked, QStringList{"Стереть граммы, вписанные у 4 продуктов, во всех списках?"});
  // «Отмена» clears nothing, and the amount that was being typed has been handed over to its row.
  QCOMPARE(grain->Rows().Amount(2), "3");
  QCOMPARE(milk->Rows().Amount(0), "200");

  {
    ModalScript script({answer("Очистить")});
    clear->trigger();
    QTRY_VERIFY(script.Done());
  }
  for (const ProductListEditor* list : {milk, grain}) {
    for (int row = 0; row < list->Rows().RowCount(); ++row) {
      QCOMPARE(list->Rows().Amount(row), "");
    }
  }
  // With the last amount gone the command is disabled again, the state it had before anything was
  // typed.
  QVERIFY(!clear->isEnabled());

  // One amount is «у 1 продукта».
  TypeAmount(grain, 0, QStringLiteral("10"));
  {
    ModalScript script({answer("Очистить")});
    clear->trigger();
    QTRY_VERIFY(script.Done());
  }
  QCOMPARE(asked.back(), "Стереть граммы, вписанные у 1 продукта, во всех списках?");
  QCOMPARE(grain->Rows().Amount(0), "");
}

void WindowsTest::menusHaveMnemonicsAndAltAndF10ReachTheBar() {
  StartUpShown();
  Activate();
  auto* bar = Control<QMenuBar>("MainMenu1");
  auto* fileMenu = Control<QMenu>("N1");
  // Each menu and each entry has one mnemonic of its own within its menu.
  const auto mnemonics = [](const QList<QAction*>& actions) {
    QStringList letters;
    for (const QAction* action : actions) {
      if (action->isSeparator()) continue;
      const QString text = action->text();
      QVERIFY2(text.count(u'&') == 1, qPrintable(text));
      letters.append(text.mid(text.indexOf(u'&') + 1, 1).toLower());
    }
    QStringList unique = letters;
    // If a letter is used twice, the list without duplicates is shorter than the original, and the
    // comparison shows both.
    unique.removeDuplicates();
    QCOMPARE(unique, letters);
  };
  mnemonics(bar->actions());
  for (const QAction* menu : bar->actions()) mnemonics(menu->menu()->actions());
  QCOMPARE(bar->actions().front()->text(), "&Файл");
  QCOMPARE(bar->actions().back()->text(), "&О программе");

  // The item the keyboard is on is drawn in the highlight colour.
  const auto highlighted = [bar](const QAction* action) {
    // Grabs just the item's own rectangle and looks for a pixel of exactly the highlight colour,
    // so the highlight of a neighbour is not taken for this one.
    const QImage drawn = bar->grab(bar->actionGeometry(const_cast<QAction*>(action))).toImage();
    const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        if (drawn.pixel(x, y) == highlight) return true;
      }
    }
    return false;
  };
  // Seen not highlighted first, which shows that the pixel test can also say no.
  QVERIFY(!highlighted(fileMenu->menuAction()));

  // Alt+Ф opens «Файл».
  auto* age = Control<QLineEdit>("age");
  age->setFocus();
  // Key and text are given separately, as a keyboard with the Russian layout sends them: the
  // capital's code as the key, the small letter as the text.
  QTest::sendKeyEvent(QTest::Click, age, Qt::Key(u'Ф'), QStringLiteral("ф"), Qt::AltModifier);
  QTRY_COMPARE(QApplication::activePopupWidget(), fileMenu);
  // Two steps back: the first Escape closes the menu and leaves the keyboard on the bar, the
  // second returns it to the field.
  QTest::keyClick(fileMenu, Qt::Key_Escape);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QTRY_COMPARE(QApplication::focusWidget(), age);

  // Alt alone highlights «Файл»; Escape gives the keyboard back.
  QTest::keyPress(age, Qt::Key_Alt, Qt::AltModifier);
  // Nothing is pressed between Alt down and Alt up; that is what sets this apart from Alt+Ф. On
  // release Alt is no longer held, hence no modifier.
  QTest::keyRelease(age, Qt::Key_Alt, Qt::NoModifier);
  QTRY_VERIFY(bar->hasFocus());
  QCOMPARE(bar->activeAction(), fileMenu->menuAction());
  QVERIFY(highlighted(fileMenu->menuAction()));
  QTest::keyClick(bar, Qt::Key_Right);
  QCOMPARE(bar->activeAction(), Control<QMenu>("N3")->menuAction());
  QVERIFY(highlighted(bar->activeAction()));
  QTest::keyClick(bar, Qt::Key_Escape);
  QTRY_COMPARE(QApplication::focusWidget(), age);

  // F10 opens «Файл»; Escape leaves the bar highlighted, as Alt does.
  QTest::keyClick(age, Qt::Key_F10);
  QTRY_COMPARE(QApplication::activePopupWidget(), fileMenu);
  QTest::keyClick(fileMenu, Qt::Key_Escape);
  QTRY_VERIFY(bar->hasFocus());
  QVERIFY(highlighted(fileMenu->menuAction()));
  QTest::keyClick(bar, Qt::Key_Escape);
  QTRY_COMPARE(QApplication::focusWidget(), age);
}

void WindowsTest::clickOnAPartlyVisibleButtonPressesIt() {
  ModalBoxAnswerer answerer;
  StartUpShown();
  Activate();
  auto* scroll = Control<QScrollArea>("ClientScroll");
  auto* button = Control<QPushButton>("Button1");
  // The window cut off across the middle of «Посчитать».
  const int middle = button->mapTo(scroll->viewport(), button->rect().center()).y();
  const int viewHeight = scroll->viewport()->height();
  // Shortens the window so that the view ends at the button's centre. With a view 724 high and the
  // centre at 690, the window loses 34.
  windows_.mainWindow->resize(windows_.mainWindow->width(),
                              windows_.mainWindow->height() - (viewHeight - middle));
  QTRY_COMPARE(scroll->viewport()->height(), middle);
  QCOMPARE(scroll->verticalScrollBar()->value(), 0);
  // A quarter of the button's height above its centre: 25 / 4 = 6 pixels, inside the half that
  // still shows.
  const QPoint shownHalf = button->rect().center() - QPoint(0, button->height() / 4);
  QVERIFY(scroll->viewport()->rect().contains(button->mapTo(scroll->viewport(), shownHalf)));

  // Pressed and released where the pointer stands on the screen.
  QWidget* window = windows_.mainWindow.get();
  const QPoint at = button->mapTo(window, shownHalf);
  // Sent through the native window, so Qt itself finds the widget under the pointer. Press and
  // release use one point: if the press scrolled the button into view at once, the release would
  // miss it and no click would come.
  QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
  QTRY_COMPARE(answerer.boxes().size(), 1);
  QCOMPARE(answerer.boxes().front().text, "Вы ввели не все личные данные");
  // Then it comes into view.
  const QRect shown(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
  QTRY_VERIFY(scroll->viewport()->rect().contains(shown));
}

void WindowsTest::laptopScreenAtFullSizeScrollsOnlyDown() {
  StartUpShown();
  MainWindow* form = windows_.mainWindow.get();
  const QRect available = form->screen()->availableGeometry();
  // Needs a screen too low for the window's 778 yet at least 1000 wide, which leaves room for the
  // vertical bar beside the page. On other screens the case reports itself skipped.
  if (available.height() >= 778 || available.width() < 1000) {
    QSKIP("Needs a screen as wide as the window and not as high; ui_laptop_screen_tests runs it");
  }
  QVERIFY(available.contains(form->frameGeometry()));
  auto* scroll = Control<QScrollArea>("ClientScroll");
  QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
  QVERIFY(!scroll->horizontalScrollBar()->isVisible());
  // The page's full 929 still fits next to the vertical bar. A bar that took its width from the
  // page would call up the horizontal one too.
  QCOMPARE(scroll->viewport()->width(), 929);
  QCOMPARE(Control<QWidget>("ClientArea")->size(), QSize(929, 724));
}

void WindowsTest::exitEndsTheProgramWithEveryWindowOpen() {
  StartUpShown();
  windows_.mainWindow->findChild<QAction*>(QStringLiteral("N4"))->trigger();
  windows_.mainWindow->findChild<QAction*>(QStringLiteral("N5"))->trigger();
  // Queued, so the command runs once exec below has started its event loop. Triggered before that,
  // it would have no loop to end.
  QTimer::singleShot(0, windows_.mainWindow.get(), [this] {
    windows_.mainWindow->findChild<QAction*>(QStringLiteral("N2"))->trigger();
  });

  // Returns only when the program is told to end; the watchdog fails the
  // test otherwise.
  QCOMPARE(QApplication::exec(), 0);
  // Ending the loop is not enough: the main window has to be closed as well.
  QVERIFY(windows_.mainWindow->isHidden());
}

}  // namespace vitogram

int main(int argc, char** argv) {
  // Comes before the application object, because Qt chooses its platform and sets up the screens
  // while QApplication is being constructed.
  vitogram::PrepareWindowTestEnvironment(VITOGRAM_UI_FIXTURES "/screens/large.json");
  QApplication application(argc, argv);
  vitogram::WindowsTest test;
  // The result is 0 when no check failed and becomes the exit code of the program. `test` was made
  // after the application and is destroyed before it, as its windows need.
  return QTest::qExec(&test, argc, argv);
}

#include "windows_test.moc"
