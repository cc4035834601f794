// «Порция…» through the program's windows, on the small catalogue in
// fixtures/catalogue (comma decimals), whose portions.txt gives measures to
// the egg, the milk, the rice and the apples and none to the beef.

#include <filesystem>
#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "app/calorie/productlist.h"
#include "testing/window_testing.h"

namespace vitogram {
namespace {

const QString kCatalogue = QStringLiteral(VITOGRAM_UI_FIXTURES "/catalogue");

// The lines of a list widget.
QStringList Items(const QListWidget* list) {
  QStringList items;
  for (int row = 0; row < list->count(); ++row) items.append(list->item(row)->text());
  return items;
}

// The editor of a list's amount being typed; none when no amount is.
QLineEdit* OpenEditor(const ProductListEditor* list) {
  for (QLineEdit* open : list->viewport()->findChildren<QLineEdit*>()) {
    if (!open->isHidden()) return open;
  }
  return nullptr;
}

// Triggers the menu's entry that reads `text`.
void Choose(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text().section(u'\t', 0, 0) == text) {
      menu->close();
      action->trigger();
      return;
    }
  }
  qFatal("no entry %s in the menu", qPrintable(text));
}

}  // namespace

class PortionsTest : public QObject, public ProgramUnderTest {
  Q_OBJECT

 private slots:
  void init() {
    watchdog_ = std::make_unique<Watchdog>();
    catalogue_ = kCatalogue.toStdString();
  }
  void cleanup() {
    windows_ = {};
    scratch_.reset();
    watchdog_.reset();
  }

  void enterWritesTheCountOfTheMeasure();
  void opensFromTheMenusF4AndAltDown_data();
  void opensFromTheMenusF4AndAltDown();
  void halvesGiveExactGrams();
  void escapeChangesNothing();
  void aFoodWithoutMeasuresIsOfferedGrams();
  void thePressAfterAPortionEqualsThePressWithTheGramsTyped();
  void screenReadersHearEachMeasureWithItsGrams();
  void staysOnTheScreen();
  void withoutThePortionFileTheHelpSaysWhyOnce_data();
  void withoutThePortionFileTheHelpSaysWhyOnce();

 private:
  ProductListEditor* List(const char* name) const { return Control<ProductListEditor>(name); }

  // The main window in front with the keyboard, as the user finds it.
  void Activate() {
    windows_.mainWindow->activateWindow();
    if (!QTest::qWaitForWindowActive(windows_.mainWindow.get())) qFatal("the window is not active");
  }

  // The amount cell of `row` of `list` current with the keyboard, then F4;
  // returns the popup.
  QWidget* OpenWithF4(ProductListEditor* list, int row) {
    list->MakeAmountCurrent(row);
    QTest::keyClick(list, Qt::Key_F4);
    return Popup();
  }

  // The portion popup, shown; ends the test program when there is none.
  static QWidget* Popup() {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup || popup->objectName() != QLatin1String("PortionPicker")) qFatal("no portion popup");
    // The events of its showing are handled before the user goes on, as
    // between real keystrokes.
    QCoreApplication::processEvents();
    return popup;
  }
  static QListWidget* Measures(QWidget* popup) { return Find<QListWidget>(popup, "PortionList"); }
  static QSpinBox* Count(QWidget* popup) { return Find<QSpinBox>(popup, "PortionCount"); }
  static QString Grams(QWidget* popup) { return Find<QLabel>(popup, "PortionGrams")->text(); }

  // Starts the program on a copy of the small catalogue whose portion file
  // holds `portions`, or has none when `portions` is null.
  void StartUpWithPortions(const char* portions) {
    scratch_ = std::make_unique<QTemporaryDir>();
    namespace fs = std::filesystem;
    const fs::path copy = scratch_->path().toStdString();
    for (const auto& file : fs::directory_iterator(kCatalogue.toStdString())) {
      if (file.path().filename() != "portions.txt")
        fs::copy_file(file.path(), copy / file.path().filename());
    }
    if (portions) {
      QFile file(QString::fromStdString((copy / "portions.txt").string()));
      if (!file.open(QIODevice::WriteOnly) || file.write(portions) < 0)
        qFatal("cannot write portions");
    }
    catalogue_ = copy;
    StartUpShown();
  }

  std::unique_ptr<QTemporaryDir> scratch_;
  std::unique_ptr<Watchdog> watchdog_;
};

void PortionsTest::enterWritesTheCountOfTheMeasure() {
  StartUpShown();
  Activate();
  ProductListEditor* eggs = List("EggSelect");
  QWidget* popup = OpenWithF4(eggs, 0);
  QCOMPARE(Find<QLabel>(popup, "PortionFood")->text(), "Яйцо куриное");
  QListWidget* measures = Measures(popup);
  QCOMPARE(Items(measures), QStringList({"1 шт., крупное — 50 г", "1 шт., среднее — 44 г",
                                         "1 стакан (240 мл, около 5 крупных яиц) — 243 г"}));
  QCOMPARE(QApplication::focusWidget(), measures);
  QCOMPARE(measures->currentRow(), 0);
  QCOMPARE(Count(popup)->text(), "1");
  QCOMPARE(Grams(popup), "= 50 г");

  // A digit typed in the list is the count.
  QTest::keyClick(measures, Qt::Key_2);
  QCOMPARE(Count(popup)->text(), "2");
  QCOMPARE(Grams(popup), "= 100 г");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QVERIFY(!popup->isVisible());
  QCOMPARE(eggs->Rows().Amount(0), "100");
  // The cell has the keyboard again and stays the user's to edit.
  QCOMPARE(QApplication::focusWidget(), eggs);
  QCOMPARE(eggs->currentIndex(), eggs->model()->index(0, 1));
  TypeIntoCurrentCell(eggs, QStringLiteral("110"));
  QCOMPARE(eggs->Rows().Amount(0), "110");
}

void PortionsTest::opensFromTheMenusF4AndAltDown_data() {
  QTest::addColumn<QString>("way");
  QTest::addColumn<bool>("typing");
  for (bool typing : {false, true}) {
    const char* where = typing ? ", while typing" : "";
    for (const char* way : {"F4", "Alt+Down", "menu key", "mouse"}) {
      QTest::addRow("%s%s", way, where) << QString::fromLatin1(way) << typing;
    }
  }
}

void PortionsTest::opensFromTheMenusF4AndAltDown() {
  QFETCH(QString, way);
  QFETCH(bool, typing);
  StartUpShown();
  Activate();
  ProductListEditor* milk = List("MilkSelect");
  milk->MakeAmountCurrent(0);
  QWidget* focused = milk;
  if (typing) {
    TypeText(milk, QStringLiteral("1"));
    focused = OpenEditor(milk);
    QVERIFY(focused);
    TypeText(focused, QStringLiteral("5"));
  }
  if (way == "F4") {
    QTest::keyClick(focused, Qt::Key_F4);
  } else if (way == "Alt+Down") {
    QTest::keyClick(focused, Qt::Key_Down, Qt::AltModifier);
  } else {
    QMenu* menu = nullptr;
    if (way == "menu key") {
      menu = PressMenuKey(focused);
    } else {
      // What a right click sends.
      const QPoint at =
          typing ? focused->rect().center() : milk->visualRect(milk->model()->index(0, 1)).center();
      QWidget* clicked = typing ? focused : milk->viewport();
      QContextMenuEvent request(QContextMenuEvent::Mouse, at, clicked->mapToGlobal(at));
      QApplication::sendEvent(clicked, &request);
      menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    QVERIFY(menu);
    // The editor keeps its own entries, the portion after them; a cell's
    // menu starts with it, the lists' own entries after it.
    if (typing) {
      QCOMPARE(MenuTexts(menu).back(), "Порция…");
      QVERIFY(MenuTexts(menu).size() > 3);
    } else {
      QCOMPARE(MenuTexts(menu).front(), "Порция…");
    }
    Choose(menu, QStringLiteral("Порция…"));
  }
  QWidget* popup = Popup();
  QCOMPARE(Items(Measures(popup)), QStringList({"1 стакан (240 мл) — 244 г", "1 ст. л. — 15 г"}));
  // What was being typed is kept, as Enter keeps it.
  QCOMPARE(milk->Rows().Amount(0), typing ? "15" : "");
  QVERIFY(!OpenEditor(milk) || OpenEditor(milk)->isHidden());
  QTest::keyClick(Measures(popup), Qt::Key_Escape);
  QVERIFY(!popup->isVisible());
}

void PortionsTest::halvesGiveExactGrams() {
  StartUpShown();
  Activate();
  ProductListEditor* grains = List("GrainSelect");
  QWidget* popup = OpenWithF4(grains, 0);
  QCOMPARE(Items(Measures(popup)), QStringList({"1/2 стакана (120 мл) — 92,5 г"}));
  QSpinBox* count = Count(popup);
  // Up and Down step by a half, as + and - in the list do.
  QTest::keyClick(Measures(popup), Qt::Key_Minus);
  QCOMPARE(count->text(), "0,5");
  QCOMPARE(Grams(popup), "= 46,25 г");
  QTest::keyClick(Measures(popup), Qt::Key_Minus);  // no less than a half
  QCOMPARE(count->text(), "0,5");
  QTest::keyClick(Measures(popup), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), count);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QCOMPARE(count->text(), "1,5");
  QCOMPARE(Grams(popup), "= 138,75 г");
  // A count typed that is no half is not taken; nothing is written.
  count->findChild<QLineEdit*>()->selectAll();
  TypeText(QApplication::focusWidget(), QStringLiteral("1,3"));
  QCOMPARE(Grams(popup), "= … г");
  QVERIFY(!Find<QWidget>(popup, "PortionWrite")->isEnabled());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QVERIFY(popup->isVisible());
  QCOMPARE(grains->Rows().Amount(0), "");
  // 1,5 typed: 1,5 × 92,5 g.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  TypeText(QApplication::focusWidget(), QStringLiteral("5"));
  QCOMPARE(Grams(popup), "= 138,75 г");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
  QVERIFY(!popup->isVisible());
  QCOMPARE(grains->Rows().Amount(0), "138,75");
}

void PortionsTest::escapeChangesNothing() {
  StartUpShown();
  Activate();
  ProductListEditor* eggs = List("EggSelect");
  TypeAmount(eggs, 0, QStringLiteral("30"));
  QWidget* popup = OpenWithF4(eggs, 0);
  QTest::keyClick(Measures(popup), Qt::Key_Down);
  QTest::keyClick(Measures(popup), Qt::Key_3);
  QCOMPARE(Grams(popup), "= 132 г");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QVERIFY(!popup->isVisible());
  QCOMPARE(eggs->Rows().Amount(0), "30");
  QCOMPARE(QApplication::focusWidget(), eggs);

  // Opened again: the first measure and a count of 1, whatever was left.
  popup = OpenWithF4(eggs, 0);
  QCOMPARE(Measures(popup)->currentRow(), 0);
  QCOMPARE(Count(popup)->text(), "1");
  // A click elsewhere closes it as Escape does.
  popup->close();
  QCOMPARE(eggs->Rows().Amount(0), "30");
}

void PortionsTest::aFoodWithoutMeasuresIsOfferedGrams() {
  StartUpShown();
  Activate();
  ProductListEditor* meat = List("MeatSelect");
  QWidget* popup = OpenWithF4(meat, 0);
  QCOMPARE(Items(Measures(popup)), QStringList({"100 г"}));
  QTest::keyClick(Measures(popup), Qt::Key_Escape);

  // The grams last typed in the cell, also once the cell is cleared; not a
  // text that is no grams, nor another row's.
  TypeAmount(meat, 0, QStringLiteral("150,5"));
  TypeAmount(meat, 1, QStringLiteral("80"));
  TypeAmount(meat, 0, QStringLiteral(" "));
  QCOMPARE(meat->Rows().Amount(0), " ");
  popup = OpenWithF4(meat, 0);
  QCOMPARE(Items(Measures(popup)), QStringList({"100 г", "150,5 г"}));
  QTest::keyClick(Measures(popup), Qt::Key_Down);
  QTest::keyClick(Measures(popup), Qt::Key_2);
  QCOMPARE(Grams(popup), "= 301 г");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCOMPARE(meat->Rows().Amount(0), "301");

  // A list without products has no cell to fill.
  ProductListEditor* sauces = List("KetchupSelect");
  sauces->MakeAmountCurrent(0);
  QTest::keyClick(sauces, Qt::Key_F4);
  QVERIFY(!QApplication::activePopupWidget());
  QVERIFY(!PressMenuKey(sauces));

  // What was typed last is no grams: 100 g alone.
  TypeAmount(meat, 0, QStringLiteral("много"));
  popup = OpenWithF4(meat, 0);
  QCOMPARE(Items(Measures(popup)), QStringList({"100 г"}));
  QTest::keyClick(Measures(popup), Qt::Key_Return);
  QCOMPARE(meat->Rows().Amount(0), "100");
}

void PortionsTest::thePressAfterAPortionEqualsThePressWithTheGramsTyped() {
  StartUpShown();
  Activate();
  FillPersonalData();
  // Two large eggs and one and a half half-cups of rice, by portion.
  QWidget* popup = OpenWithF4(List("EggSelect"), 0);
  QTest::keyClick(Measures(popup), Qt::Key_2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  popup = OpenWithF4(List("GrainSelect"), 0);
  QTest::keyClick(Measures(popup), Qt::Key_Plus);
  QTest::keyClick(Measures(popup), Qt::Key_Minus);
  QTest::keyClick(Measures(popup), Qt::Key_1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Comma);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCOMPARE(List("EggSelect")->Rows().Amount(0), "100");
  QCOMPARE(List("GrainSelect")->Rows().Amount(0), "138,75");
  QTest::mouseClick(Control<QWidget>("Button1"), Qt::LeftButton);
  const QStringList byPortion = Lines(Control<QTextEdit>("CaloriOtchet")->document());

  // The same grams typed by hand, after another meal pressed in between.
  TypeAmount(List("EggSelect"), 0, QStringLiteral("1"));
  TypeAmount(List("GrainSelect"), 0, QStringLiteral("50"));
  QTest::mouseClick(Control<QWidget>("Button1"), Qt::LeftButton);
  QVERIFY(Lines(Control<QTextEdit>("CaloriOtchet")->document()) != byPortion);
  TypeAmount(List("EggSelect"), 0, QStringLiteral("100"));
  TypeAmount(List("GrainSelect"), 0, QStringLiteral("138,75"));
  QTest::mouseClick(Control<QWidget>("Button1"), Qt::LeftButton);
  QCOMPARE(Lines(Control<QTextEdit>("CaloriOtchet")->document()), byPortion);
  QVERIFY(byPortion.size() > 70);
}

void PortionsTest::screenReadersHearEachMeasureWithItsGrams() {
  StartUpShown();
  Activate();
  QWidget* popup = OpenWithF4(List("EggSelect"), 0);
  const auto name = [](QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
  };
  QCOMPARE(name(popup), "Порция: Яйцо куриное");
  QListWidget* measures = Measures(popup);
  QCOMPARE(name(measures), "Меры продукта «Яйцо куриное»");
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(measures);
  QStringList heard;
  for (int i = 0; i < list->childCount(); ++i)
    heard.append(list->child(i)->text(QAccessible::Name));
  QCOMPARE(heard, Items(measures));
  QCOMPARE(name(Count(popup)), "Количество порций");
  QTest::keyClick(measures, Qt::Key_Plus);
  // The count is read with the grams it makes.
  QCOMPARE(Count(popup)->text(), "1,5");
  QCOMPARE(QAccessible::queryAccessibleInterface(Count(popup))->text(QAccessible::Description),
           "= 75 г");
  // The popup is left by the keyboard, back to the cell it came from.
  QTest::keyClick(measures, Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QCOMPARE(QApplication::focusWidget(), List("EggSelect"));
}

// Beside any cell, on the designed screen and (ui_portion_small_screen_tests)
// on a laptop's at 200 %, with the client area scrolled to show the cell.
void PortionsTest::staysOnTheScreen() {
  StartUpShown();
  Activate();
  for (const char* name : {"MilkSelect", "MeatSelect", "OilSelect", "BreadSelect", "DrinkSelect"}) {
    ProductListEditor* list = List(name);
    QWidget* popup = OpenWithF4(list, 0);
    const QRect available = popup->screen()->availableGeometry();
    QVERIFY2(available.contains(popup->frameGeometry()), name);
    // Beside its cell, which it leaves in sight.
    const QRect cell = list->AmountCellOnScreen(0);
    QVERIFY2(!popup->frameGeometry().intersects(cell), name);
    // Every measure fits in the list without its text cut.
    QListWidget* measures = Measures(popup);
    for (int row = 0; row < measures->count(); ++row) {
      const QString text = measures->item(row)->text();
      QVERIFY2(measures->fontMetrics().horizontalAdvance(text) < measures->viewport()->width(),
               qPrintable(text));
    }
    QTest::keyClick(measures, Qt::Key_Escape);
  }
}

void PortionsTest::withoutThePortionFileTheHelpSaysWhyOnce_data() {
  QTest::addColumn<QByteArray>("portions");
  QTest::addColumn<bool>("missing");
  QTest::addColumn<QString>("problem");
  QTest::newRow("read") << QByteArray("\xDF\xE9\xF6\xEE \xEA\xF3\xF0\xE8\xED\xEE\xE5\t1\t50\r\n")
                        << false << QString();
  QTest::newRow("missing") << QByteArray() << true
                           << "Меры продуктов не загружены, и «Порция…» предлагает только "
                              "граммы. Файл portions.txt не найден.";
  QTest::newRow("damaged") << QByteArray(
                                  "\xDF\xE9\xF6\xEE \xEA\xF3\xF0\xE8\xED\xEE\xE5\t1\t50\r\n"
                                  "\xDF\xE9\xF6\xEE \xEA\xF3\xF0\xE8\xED\xEE\xE5\t1\r\n")
                           << false
                           << "Меры продуктов не загружены, и «Порция…» предлагает только "
                              "граммы. Файл portions.txt, строка 2: ожидалось 3 столбца, "
                              "разделённых табуляцией, а найдено 2.";
}

void PortionsTest::withoutThePortionFileTheHelpSaysWhyOnce() {
  QFETCH(QByteArray, portions);
  QFETCH(bool, missing);
  QFETCH(QString, problem);
  ModalBoxAnswerer answerer;
  StartUpWithPortions(missing ? nullptr : portions.constData());
  // No box at start-up: the program starts as ever.
  QVERIFY(answerer.boxes().isEmpty());
  Activate();
  QWidget* popup = OpenWithF4(List("EggSelect"), 0);
  QCOMPARE(Items(Measures(popup)),
           problem.isEmpty() ? QStringList({"1 — 50 г"}) : QStringList({"100 г"}));
  QTest::keyClick(Measures(popup), Qt::Key_Escape);

  windows_.mainWindow->findChild<QAction*>(QStringLiteral("N4"))->trigger();
  QWidget* help = windows_.helpWindow.get();
  QVERIFY(QTest::qWaitForWindowExposed(help));
  const auto notices = help->findChildren<QLabel*>(QStringLiteral("HelpPortionsProblem"));
  if (problem.isEmpty()) {
    QVERIFY(notices.isEmpty());
    return;
  }
  QCOMPARE(notices.size(), 1);
  QCOMPARE(notices[0]->text(), problem);
  QCOMPARE(notices[0]->textFormat(), Qt::PlainText);
  // Below the portions' text, in full.
  const QRect text = Find<QLabel>(help, "HelpPortionsText")->geometry();
  QVERIFY(notices[0]->y() >= text.bottom());
  QVERIFY(notices[0]->height() >= notices[0]->heightForWidth(notices[0]->width()));
}

}  // namespace vitogram

int main(int argc, char** argv) {
  vitogram::PrepareWindowTestEnvironment(VITOGRAM_UI_FIXTURES "/screens/large.json");
  QApplication application(argc, argv);
  vitogram::PortionsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "portions_test.moc"
