// The «Диаграмма» window on its own, over a small catalogue made in memory:
// what it shows before and after figures are given, its bars as a screen
// reader meets them, the keyboard, «Где взять?», the table, printing and the
// exported files.

#include <algorithm>
#include <memory>
#include <vector>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QPolygonF>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QSvgGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "app/chart/chartcolours.h"
#include "app/chart/chartexport.h"
#include "app/chart/chartpicture.h"
#include "app/chart/charttexts.h"
#include "app/chart/nutrientbarsview.h"
#include "app/chart/nutrientchart.h"
#include "catalogue/loader.h"
#include "meal/norms.h"
#include "testing/window_testing.h"

// Data columns carry these two types through QVariant. The macro specialises a Qt template, so it
// stands outside the vitogram namespace.
Q_DECLARE_METATYPE(vitogram::ProductBaseRec)
Q_DECLARE_METATYPE(vitogram::Hatch)

namespace vitogram {
namespace {

// Positions among the 25 bars, 0 to 24. The rows of the table and the accessible children are
// counted the same way.
constexpr int kEnergy = 0;
constexpr int kProtein = 2;
constexpr int kRetinol = 16;
constexpr int kSplit = 25;  // the accessible item after the 25 bars

// Products in four groups, the second and fourth empty: protein and energy
// per 100 g.
Catalogue SmallCatalogue() {
  struct Product {
    std::size_t group;
    const char* name;
    float protein;
    float energy;
  };
  // The order matters: a chosen food is reported as its group and its row within the group, so the
  // cheese, third in group 0, is (0, 2), and the soy, alone in group 5, is (5, 0). The starch has
  // energy but no protein, so that it drops out of one ranking and stays in the other.
  const Product products[] = {
      {0, "Молоко", 3.2f, 60},     {0, "Творог", 18, 160},    {0, "Сыр", 25, 360},
      {2, "Говядина", 18.9f, 190}, {2, "Печень", 17.4f, 130}, {4, "Гречка", 12.6f, 310},
      {4, "Крахмал", 0, 330},      {5, "Соя", 34.9f, 380},
  };
  Catalogue catalogue;
  for (const Product& product : products) {
    // One product takes the next free slot and also joins the names of its group; both have to
    // agree for a food to be found by group and row.
    ProductBaseRec& slot = catalogue.ProductBase[catalogue.Count++];
    slot.Name = product.name;
    slot.Protein = product.protein;
    slot.Energy = product.energy;
    catalogue.Names[product.group].push_back(product.name);
  }
  return catalogue;
}

ProductBaseRec Milk() {
  // The figures are picked for the texts expected below. Protein is 6.4 of 96 g, 6.67 %, written
  // as 7 %. Energy is 120 of 3000 kcal, 4 %.
  ProductBaseRec meal;
  meal.Name = "Молоко";
  meal.Water = 176.5f;
  meal.Protein = 6.4f;
  meal.Fat = 7.2f;
  meal.DigestibleCarbs = 9.4f;
  meal.Cholesterol = 20;
  meal.Thiamine = 0.08f;
  meal.Energy = 120;
  return meal;
}

// "Мужской", 25 years, "2-я группа": 3000 kcal, 96 g protein.
ProductBaseRec ManNorms() {
  // The activity group is counted from 0, so 1 is the second.
  return ComputeDailyNorms("25", "70", kMaleIndex, 1, ',');
}

}  // namespace

class ChartTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs init before and cleanup after each test function, and again for each row of its
  // data, so no test sees the window of another.
  void init();
  void cleanup();

  void saysWhatToDoBeforeAnyFigures();
  void barsAreNamedForTheScreenReader_data();
  void barsAreNamedForTheScreenReader();
  void arrowKeysMoveBetweenBarsAndTellTheScreenReader();
  void enterOnABarListsTheRichestFoodsAndEnterOnAFoodChoosesIt();
  void clickOnABarChoosesIt();
  void chosenNutrientFollowsTheNextFigures();
  void ctrlTShowsTheSameFiguresAsATable();
  void exportsPngAndSvgAndPrintsToPdf();
  void hatchingIsCutToItsRectangleInItsOwnGeometry_data();
  void hatchingIsCutToItsRectangleInItsOwnGeometry();
  void hatchingOnTheScreenIsTheBandsPixelForPixel_data();
  void hatchingOnTheScreenIsTheBandsPixelForPixel();
  void exportedChartsCarryTheirTitle();
  void titlesSayWhatAndWhen_data();
  void titlesSayWhatAndWhen();
  void aFileThatCannotBeWrittenGivesAMessageAndLeavesNothing();
  void windowFitsTheScreen();

 private:
  // Children are looked up by object name; a renamed widget gives null here, and the tests would
  // then dereference it.
  NutrientBarsView* Bars() const { return chart_->findChild<NutrientBarsView*>("NutrientBars"); }
  QTreeView* Sources() const { return chart_->findChild<QTreeView*>("FoodSources"); }
  QAccessibleInterface* Accessible() const { return QAccessible::queryAccessibleInterface(Bars()); }
  // Shows the window and gives it the keyboard.
  void ShowActive();
  QStringList SourceNames() const;
  // The rows Page Up and Page Down move by: those in view, less one.
  int PageRows() const {
    // With ten whole rows in view this is 9, so one row stays in sight from page to page. It is at
    // least 1, so a page key moves even in a very low window.
    return std::max(
        1, Bars()->visibleRegion().boundingRect().height() / Bars()->BarRect(0).height() - 1);
  }

  std::unique_ptr<Watchdog> watchdog_;
  // Declared before chart_, which is built over it, so that it is destroyed after the chart.
  Catalogue catalogue_;
  std::unique_ptr<NutrientChart> chart_;
};

void ChartTest::init() {
  watchdog_ = std::make_unique<Watchdog>();
  // Filled before the chart is made over it. The chart of the test before is already gone,
  // released by cleanup.
  catalogue_ = SmallCatalogue();
  chart_ = std::make_unique<NutrientChart>(catalogue_);
}

void ChartTest::cleanup() {
  // The window is closed down while the watchdog still runs, so a hang in its destructor is
  // covered too.
  chart_.reset();
  watchdog_.reset();
}

void ChartTest::ShowActive() {
  chart_->show();
  // A failed QVERIFY returns from this helper alone: the test is marked as failed, but its caller
  // carries on from the next line.
  QVERIFY(QTest::qWaitForWindowExposed(chart_.get()));
  chart_->activateWindow();
  // Key and focus checks need the active window; being exposed is not enough for the keyboard to
  // reach it.
  QVERIFY(QTest::qWaitForWindowActive(chart_.get()));
}

QStringList ChartTest::SourceNames() const {
  QStringList names;
  const QAbstractItemModel* rows = Sources()->model();
  for (int row = 0; row < rows->rowCount(); ++row) {
    // The four columns are joined into one string per row, so a single comparison checks the
    // order, the texts and the number of rows. The model is read, not the view, so the last column
    // is included even while it is hidden.
    names.append(rows->index(row, 0).data().toString() + u'|' +
                 rows->index(row, 1).data().toString() + u'|' +
                 rows->index(row, 2).data().toString() + u'|' +
                 rows->index(row, 3).data().toString());
  }
  return names;
}

void ChartTest::saysWhatToDoBeforeAnyFigures() {
  ShowActive();
  QCOMPARE(chart_->objectName(), QStringLiteral("NutrientChart"));
  QCOMPARE(chart_->windowTitle(), QStringLiteral("Диаграмма"));
  const QString hint =
      QStringLiteral("Заполните граммы и нажмите «Посчитать» на вкладке «Калькулятор калорий».");
  // With no figures the chart has no children at all for a screen reader, and the hint takes their
  // place as its description.
  QCOMPARE(Accessible()->childCount(), 0);
  QCOMPARE(Accessible()->text(QAccessible::Description), hint);
  QCOMPARE(chart_->findChild<QLabel*>("FoodSourcesNote")->text(), hint);
  QCOMPARE(chart_->findChild<QLabel*>("NutrientTableNote")->text(), hint);
  QCOMPARE(chart_->findChild<QTableView*>("NutrientTable")->model()->rowCount(), 0);
  // There is nothing to print or save yet, so the three actions have to be disabled.
  for (const char* name : {"PrintChart", "SaveChartPng", "SaveChartSvg"}) {
    QVERIFY2(!chart_->findChild<QAction*>(name)->isEnabled(), name);
  }
  // Keys on an empty chart do nothing.
  QTest::keyClick(Bars(), Qt::Key_Down);
  QTest::keyClick(Bars(), Qt::Key_Return);
  // -1 stands for no current bar; Down must not move it to 0 while there are no bars.
  QCOMPARE(Bars()->CurrentBar(), -1);
  QCOMPARE(Sources()->model()->rowCount(), 0);

  chart_->ShowFigures(Milk(), ManNorms(), ',');
  // The 25 bars and the energy split after them.
  QCOMPARE(Accessible()->childCount(), 26);
  // Clearing returns to the state before any figures, hint included.
  chart_->Clear();
  QCOMPARE(Accessible()->childCount(), 0);
  QCOMPARE(chart_->findChild<QLabel*>("FoodSourcesNote")->text(), hint);
}

void ChartTest::barsAreNamedForTheScreenReader_data() {
  QTest::addColumn<ProductBaseRec>("totals");
  QTest::addColumn<ProductBaseRec>("norms");
  QTest::addColumn<char>("separator");
  QTest::addColumn<int>("item");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("description");

  ProductBaseRec noEnergyNorm = ManNorms();
  // With a norm of 0 there is nothing to divide by: the text has to say that no norm is set
  // instead of giving a percentage.
  noEnergyNorm.Energy = 0;
  ProductBaseRec liver = Milk();
  liver.Retinol = 44000;
  ProductBaseRec absurd = Milk();
  // Too large for the report to write, so the name gives "вне диапазона" for the total and no
  // percentage, though the norm itself is good.
  absurd.Energy = 1e15f;
  // The negative weight is meant: it brings the energy norm below zero, to -65,1 kcal, which has
  // to be told apart from a norm of 0.
  ProductBaseRec negativeNorm = ComputeDailyNorms("25", "-70", kMaleIndex, 5, ',');

  QTest::newRow("protein") << Milk() << ManNorms() << ',' << kProtein
                           << "Белок: 6,4 из 96 грамм, 7 %"
                           << "мало";
  QTest::newRow("energy") << Milk() << ManNorms() << ',' << kEnergy
                          << "Энергия: 120 из 3000 ккал, 4 %"
                          << "мало";
  // The same figures as the first row, with only the separator changed: it has to reach the texts
  // as 6.4.
  QTest::newRow("a full stop") << Milk() << ManNorms() << '.' << kProtein
                               << "Белок: 6.4 из 96 грамм, 7 %"
                               << "мало";
  // 20 against 1 is 2000 %; the percentage is not capped.
  QTest::newRow("milligrams far above")
      << Milk() << ManNorms() << ',' << 5 << "Холестерин: 20 из 1 мг, 2000 %"
      << "много";
  // 44000 / 2 × 100 is 2200000, written in full without grouping or an exponent.
  QTest::newRow("micrograms far above")
      << liver << ManNorms() << ',' << kRetinol << "Ретинол: 44000 из 2 мкг, 2200000 %"
      << "много";
  // The norms serve as the meal too, so total and norm are equal; exactly 100 % counts as the norm
  // met, neither little nor much.
  QTest::newRow("the norm met") << ManNorms() << ManNorms() << ',' << 20
                                << "Тиамин: 1,4 из 1,4 мг, 100 %"
                                << "норма";
  QTest::newRow("a norm of 0") << Milk() << noEnergyNorm << ',' << kEnergy
                               << "Энергия: 120 из 0 ккал, норма не задана"
                               << "нет нормы";
  QTest::newRow("a negative norm")
      << Milk() << negativeNorm << ',' << kEnergy << "Энергия: 120 из -65,1 ккал, норма меньше нуля"
      << "нет нормы";
  QTest::newRow("a total the report cannot write")
      << absurd << ManNorms() << ',' << kEnergy
      << "Энергия: вне диапазона из 3000 ккал, процент не вычислен"
      << "нет данных";
  // The shares fit 4, 9 and 4 kcal per gram: 6.4 g of protein give 25.6, 7.2 g of fat 64.8 and 9.4
  // g of carbohydrates 37.6, in all 128 kcal. That makes 20, 50.6 and 29.4 %. They are shares of
  // this sum, not of the meal's 120 kcal.
  QTest::newRow("the energy split") << Milk() << ManNorms() << ',' << kSplit
                                    << "Энергия белков, жиров и углеводов: Белки 20 %, жиры "
                                       "51 %, углеводы 29 %"
                                    << "";
}

void ChartTest::barsAreNamedForTheScreenReader() {
  QFETCH(ProductBaseRec, totals);
  QFETCH(ProductBaseRec, norms);
  QFETCH(char, separator);
  QFETCH(int, item);
  QFETCH(QString, name);
  QFETCH(QString, description);
  ShowActive();
  chart_->ShowFigures(totals, norms, separator);

  QAccessibleInterface* chart = Accessible();
  QVERIFY(chart);
  QCOMPARE(chart->role(), QAccessible::List);
  // The count is the same in every row of the data: a missing norm or an unwritable total changes
  // a bar's text but does not remove the bar.
  QCOMPARE(chart->childCount(), 26);
  QAccessibleInterface* child = chart->child(item);
  QVERIFY(child && child->isValid());
  QCOMPARE(child->text(QAccessible::Name), name);
  QCOMPARE(child->text(QAccessible::Description), description);
  QCOMPARE(child->parent(), chart);
  // Index to child and child to index have to agree, as a screen reader goes both ways.
  QCOMPARE(chart->indexOfChild(child), item);
  QCOMPARE(chart->child(item), child);  // one identity for as long as the chart lives
  // The chart is laid out for its figures on the next turn of the loop.
  QTRY_VERIFY(chart->rect().contains(child->rect()));
  // The middle of a bar finds that bar, but the middle of the split finds nothing: it can be
  // reached as a child, not by pointing.
  QCOMPARE(chart->childAt(child->rect().center().x(), child->rect().center().y()),
           item == kSplit ? nullptr : child);
  // The split is plain text, read but not stopped at; the bars are list items that take the focus.
  if (item == kSplit) {
    QCOMPARE(child->role(), QAccessible::StaticText);
    QVERIFY(!child->state().focusable);
  } else {
    QCOMPARE(child->role(), QAccessible::ListItem);
    QVERIFY(child->state().focusable);
  }
}

void ChartTest::arrowKeysMoveBetweenBarsAndTellTheScreenReader() {
  ShowActive();
  chart_->ShowFigures(Milk(), ManNorms(), ',');
  // The focus arrives through the event loop, so it is waited for before the first key.
  QTRY_VERIFY(Bars()->hasFocus());
  QCOMPARE(Bars()->CurrentBar(), 0);
  QAccessibleInterface* chart = Accessible();
  QCOMPARE(chart->focusChild(), chart->child(0));

  // A screen reader asks for the focused item when told that the focus
  // moved. (The telling itself is not seen here: Qt sends accessibility
  // events only while a screen reader listens, and none does offscreen.)
  struct Step {
    Qt::Key key;
    int current;
  };
  // Each step starts where the one before ended. Right and Left act as Down and Up, and the ends
  // hold: Down at 24 stays at 24, Up at 0 stays at 0. Page Up goes by the rows in view, so its
  // target is computed: with 9 rows to a page it goes from 24 to 15.
  const Step steps[] = {{Qt::Key_Down, 1},  {Qt::Key_Down, 2},
                        {Qt::Key_Right, 3}, {Qt::Key_Up, 2},
                        {Qt::Key_Left, 1},  {Qt::Key_End, 24},
                        {Qt::Key_Down, 24}, {Qt::Key_PageUp, std::max(0, 24 - PageRows())},
                        {Qt::Key_Home, 0},  {Qt::Key_Up, 0}};
  for (const Step& step : steps) {
    // Sent to whichever widget has the focus, so a key that moved the focus off the bars would
    // make the next step fail.
    QTest::keyClick(QApplication::focusWidget(), step.key);
    QCOMPARE(Bars()->CurrentBar(), step.current);
    QAccessibleInterface* focused = chart->focusChild();
    QCOMPARE(focused, chart->child(step.current));
    QVERIFY(focused->state().focused);
    QVERIFY(focused->state().selected);
    // Another bar must not claim the focus as well: bar 1 is looked at when 0 is current,
    // otherwise bar 0.
    QVERIFY(!chart->child(step.current == 0 ? 1 : 0)->state().focused);
  }
  // Without the keyboard no bar is focused, though one stays current.
  QTest::keyClick(Bars(), Qt::Key_Tab);
  QTRY_VERIFY(!Bars()->hasFocus());
  QCOMPARE(chart->focusChild(), nullptr);
  QVERIFY(!chart->child(0)->state().focused);
  // The steps ended on bar 0, so it is the one still selected. Selected follows the current bar,
  // focused needs the keyboard as well.
  QVERIFY(chart->child(0)->state().selected);
}

void ChartTest::enterOnABarListsTheRichestFoodsAndEnterOnAFoodChoosesIt() {
  ShowActive();
  chart_->ShowFigures(Milk(), ManNorms(), ',');
  // Listening from before the first key, so that a signal sent too early is counted.
  QSignalSpy chosen(chart_.get(), &NutrientChart::FoodChosen);
  QTRY_VERIFY(Bars()->hasFocus());
  // Two steps down from bar 0 lead to protein, bar 2.
  QTest::keyClick(Bars(), Qt::Key_Down);
  QTest::keyClick(Bars(), Qt::Key_Down);
  QTest::keyClick(Bars(), Qt::Key_Return);

  QCOMPARE(chart_->findChild<QLabel*>("FoodSourcesTitle")->text(),
           QStringLiteral("Где взять: Белок"));
  // The shortfall is the norm less the total, 96 - 6.4 = 89.6 g. The last column below is that
  // amount divided by the protein in one gram of the food and rounded up, so that eating it is
  // enough: cheese 89.6 / 0.25 = 358.4 gives 359, beef 89.6 / 0.189 = 474.07 gives 475, where
  // rounding to the nearest would give 474.
  QVERIFY2(chart_->findChild<QLabel*>("FoodSourcesNote")
               ->text()
               .startsWith(QStringLiteral("До нормы не хватает 89,6 грамм.")),
           qPrintable(chart_->findChild<QLabel*>("FoodSourcesNote")->text()));
  // 89,6 g of protein: 256.73 g of soy, 358.4 g of cheese, ...; no starch,
  // which has none.
  QCOMPARE(SourceNames(), QStringList({
                              "Соя|Бобовые, орехи|34,9 грамм|257 г",
                              "Сыр|Молочные продукты|25 грамм|359 г",
                              "Говядина|Мясо|18,9 грамм|475 г",
                              "Творог|Молочные продукты|18 грамм|498 г",
                              "Печень|Мясо|17,4 грамм|515 г",
                              "Гречка|Зернопродукты|12,6 грамм|712 г",
                              "Молоко|Молочные продукты|3,2 грамм|2800 г",
                          }));
  // The grams are shown because something is lacking; with the norm met this column is hidden.
  QVERIFY(!Sources()->isColumnHidden(3));
  // Choosing a bar only fills the list; the signal is for a food.
  QVERIFY(chosen.isEmpty());

  // Tab to the list, down to the cheese, Enter.
  QTest::keyClick(Bars(), Qt::Key_Tab);
  QTRY_VERIFY(Sources()->hasFocus());
  QTest::keyClick(Sources(), Qt::Key_Down);
  QTest::keyClick(Sources(), Qt::Key_Return);
  QCOMPARE(chosen.count(), 1);
  // The arguments are the group and the row in that group's names, not the row in the list: the
  // cheese is second here but third among the milk products.
  QCOMPARE(chosen.front(), QVariantList({0, 2}));
  // A double click chooses as well: the soy, row 0 of the nuts list.
  const QRect soy = Sources()->visualRect(Sources()->model()->index(0, 0));
  // The plain click comes first, as with a real mouse. The count of 2 below shows that click and
  // double click together send one signal, not two.
  QTest::mouseClick(Sources()->viewport(), Qt::LeftButton, {}, soy.center());
  QTest::mouseDClick(Sources()->viewport(), Qt::LeftButton, {}, soy.center());
  QCOMPARE(chosen.count(), 2);
  QCOMPARE(chosen.back(), QVariantList({5, 0}));
}

void ChartTest::clickOnABarChoosesIt() {
  ShowActive();
  ProductBaseRec met = ManNorms();
  // 3600 against a norm of 3000, so nothing is lacking.
  met.Energy = 3600;
  chart_->ShowFigures(met, ManNorms(), ',');
  // The bar's rectangle is in the coordinates of the bars' widget, so the click goes to that
  // widget without any mapping.
  QTest::mouseClick(Bars(), Qt::LeftButton, {}, Bars()->BarRect(kEnergy).center());
  QCOMPARE(Bars()->CurrentBar(), kEnergy);
  QCOMPARE(chart_->findChild<QLabel*>("FoodSourcesTitle")->text(),
           QStringLiteral("Где взять: Энергия"));
  // No shortfall: the ranking alone, without the grams.
  QVERIFY(chart_->findChild<QLabel*>("FoodSourcesNote")
              ->text()
              .startsWith(QStringLiteral("Норма набрана.")));
  QVERIFY(Sources()->isColumnHidden(3));
  // All eight products have energy, so the starch, left out for protein, is listed here. The order
  // is by energy per 100 g: soy 380, cheese 360, starch 330.
  QCOMPARE(Sources()->model()->rowCount(), 8);
  QCOMPARE(Sources()->model()->index(0, 0).data().toString(), QStringLiteral("Соя"));
  QCOMPARE(Sources()->model()->index(1, 0).data().toString(), QStringLiteral("Сыр"));
  QCOMPARE(Sources()->model()->index(2, 0).data().toString(), QStringLiteral("Крахмал"));
}

void ChartTest::chosenNutrientFollowsTheNextFigures() {
  ShowActive();
  chart_->ShowFigures(Milk(), ManNorms(), ',');
  Bars()->SetCurrentBar(kProtein);
  // Making a bar current does not choose it; Return does, and that fills the list.
  QTest::keyClick(Bars(), Qt::Key_Return);
  QCOMPARE(Sources()->model()->index(0, 3).data().toString(), QStringLiteral("257 г"));

  ProductBaseRec more = Milk();
  more.Protein = 60;  // 62.5 %, to even 62 %; 36 g lacking: 103.15 g of soy
  // No key is pressed after this call: the current bar, the title and the list all have to follow
  // the new figures by themselves.
  chart_->ShowFigures(more, ManNorms(), ',');
  QCOMPARE(Bars()->CurrentBar(), kProtein);
  QCOMPARE(Accessible()->child(kProtein)->text(QAccessible::Name),
           QStringLiteral("Белок: 60 из 96 грамм, 62 %"));
  QCOMPARE(chart_->findChild<QLabel*>("FoodSourcesTitle")->text(),
           QStringLiteral("Где взять: Белок"));
  QCOMPARE(Sources()->model()->index(0, 3).data().toString(), QStringLiteral("104 г"));
}

void ChartTest::ctrlTShowsTheSameFiguresAsATable() {
  ShowActive();
  chart_->ShowFigures(Milk(), ManNorms(), ',');
  // Set before switching, so that the table can be seen to open on the same nutrient.
  Bars()->SetCurrentBar(kProtein);
  QTRY_VERIFY(Bars()->hasFocus());
  QTest::keyClick(Bars(), Qt::Key_T, Qt::ControlModifier);

  auto* table = chart_->findChild<QTableView*>("NutrientTable");
  // The view that appears takes the keyboard and the one that goes gives it up, so the user can
  // carry on without the mouse.
  QTRY_VERIFY(table->hasFocus());
  QVERIFY(table->isVisible());
  QVERIFY(!Bars()->isVisible());
  QVERIFY(chart_->findChild<QAction*>("ChartTableToggle")->isChecked());
  // The button shows its keys, also once toggled; a screen reader hears its
  // name alone, and the keys in its description, as its tooltip says them.
  auto* button = chart_->findChild<QToolButton*>("ChartTableToggleButton");
  QCOMPARE(button->text(), QStringLiteral("Таблица  Ctrl+T"));
  QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(button);
  QCOMPARE(toggle->text(QAccessible::Name), QStringLiteral("Таблица"));
  QCOMPARE(toggle->text(QAccessible::Description), QStringLiteral("Таблица (Ctrl+T)"));
  const QAbstractItemModel* rows = table->model();
  // One row for each bar; the energy split has no row and stands in the note above or below
  // instead, checked further down.
  QCOMPARE(rows->rowCount(), 25);
  QStringList protein;
  for (int column = 0; column < rows->columnCount(); ++column) {
    protein.append(rows->index(kProtein, column).data().toString());
  }
  // The bar's one sentence, taken apart into columns: name, total, norm, unit, percentage and
  // verdict.
  QCOMPARE(protein, QStringList({"Белок", "6,4", "96", "грамм", "7 %", "мало"}));
  QCOMPARE(table->currentIndex().row(), kProtein);
  QVERIFY(chart_->findChild<QLabel*>("NutrientTableNote")
              ->text()
              .startsWith(QStringLiteral("Энергия белков, жиров и углеводов: Белки 20 %")));

  // Moving in the table moves the chart's bar; Enter chooses it.
  QTest::keyClick(table, Qt::Key_Down);
  // The row after protein is fat, which the title below confirms.
  QCOMPARE(Bars()->CurrentBar(), kProtein + 1);
  QTest::keyClick(table, Qt::Key_Return);
  QCOMPARE(chart_->findChild<QLabel*>("FoodSourcesTitle")->text(),
           QStringLiteral("Где взять: Жир"));

  QTest::keyClick(table, Qt::Key_T, Qt::ControlModifier);
  QTRY_VERIFY(Bars()->hasFocus());
  QVERIFY(!table->isVisible());
  // The place reached in the table is kept when the bars come back.
  QCOMPARE(Bars()->CurrentBar(), kProtein + 1);
}

void ChartTest::exportsPngAndSvgAndPrintsToPdf() {
  // The window is not shown in this test: a picture can be exported without it being on the
  // screen.
  chart_->ShowFigures(Milk(), ManNorms(), ',');
  QTemporaryDir directory;
  QVERIFY(directory.isValid());

  // The Cyrillic name is part of the check: such a path has to work for the files written below.
  const QString png = directory.filePath(QStringLiteral("диаграмма.png"));
  SaveChartPng(chart_->ExportPicture(), png);
  QImage image(png);
  QVERIFY2(!image.isNull(), "the PNG does not load");
  // The PNG has two pixels for each unit of the export width, for sharp text.
  QCOMPARE(image.width(), 2 * kChartExportWidth);
  // Black on white whatever the desktop: the corner is the background.
  QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));

  const QString svg = directory.filePath(QStringLiteral("диаграмма.svg"));
  SaveChartSvg(chart_->ExportPicture(), svg);
  QFile svgFile(svg);
  QVERIFY(svgFile.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(svgFile.readAll());
  QVERIFY(text.startsWith(QStringLiteral("<?xml")));
  // The labels are looked for as characters, so the SVG has to keep its text as text; drawn as
  // outlines it would fail here.
  for (const QString& label :
       {QStringLiteral("Белок"), QStringLiteral("6,4 из 96 грамм, 7 %"), QStringLiteral("мало"),
        QStringLiteral("Аскорбиновая кислота"), QStringLiteral("Белки 20 %")}) {
    QVERIFY2(text.contains(label), qPrintable(label));
  }

  const QString pdf = directory.filePath(QStringLiteral("диаграмма.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  PrintChart(chart_->ExportPicture(), &printer);
  QFile pdfFile(pdf);
  QVERIFY(pdfFile.open(QIODevice::ReadOnly));
  // The signature that a PDF starts with.
  QVERIFY(pdfFile.read(5) == "%PDF-");
  // A low floor that tells a page with a chart from a nearly empty file.
  QVERIFY(pdfFile.size() > 1000);
}

void ChartTest::hatchingIsCutToItsRectangleInItsOwnGeometry_data() {
  QTest::addColumn<QRectF>("rect");
  QTest::addColumn<Hatch>("hatch");
  // A bar of ordinary size, in both hatchings, is the plain case; the rows after it shrink the
  // rectangle until the bands meet its corners and sides at once.
  QTest::newRow("a bar, hatched") << QRectF(120, 40, 230, 14) << Hatch::Single;
  QTest::newRow("a bar, cross-hatched") << QRectF(120, 40, 230, 14) << Hatch::Cross;
  // Only 3 wide, so a band can be cut by the left and the right side together.
  QTest::newRow("narrower than a step") << QRectF(10.5, 3.25, 3, 14) << Hatch::Cross;
  QTest::newRow("a legend's swatch") << QRectF(8, 60, 10, 10) << Hatch::Single;
}

void ChartTest::hatchingIsCutToItsRectangleInItsOwnGeometry() {
  QFETCH(QRectF, rect);
  QFETCH(Hatch, hatch);
  // Drawn into an SVG, which clips nothing: every corner of every shape
  // lies in the rectangle.
  QBuffer svg;
  svg.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&svg);
  generator.setSize(QSize(400, 100));
  {
    // The inner block ends the painter, and only then is the SVG complete; read earlier, the
    // buffer could lack its end.
    QPainter painter(&generator);
    PaintHatch(painter, rect, hatch, Qt::black);
  }
  const QString text = QString::fromUtf8(svg.data());
  // Takes the outline out of a path or a polygon. The space in front keeps the "d" of an id
  // attribute from matching.
  static const QRegularExpression kPath(QStringLiteral(" (?:d|points)=\"([^\"]*)\""));
  static const QRegularExpression kPoint(QStringLiteral("([-0-9.e]+),([-0-9.e]+)"));
  int shapes = 0;
  for (const QRegularExpressionMatch& path : kPath.globalMatch(text)) {
    // Each "M" starts a new outline, so a path that holds several bands is checked band by band.
    for (const QString& shape : path.captured(1).split(u'M', Qt::SkipEmptyParts)) {
      QPolygonF corners;
      // Corners are written as "x,y" pairs, for example 120,40; the command letters between them
      // match nothing and are skipped.
      for (const QRegularExpressionMatch& point : kPoint.globalMatch(shape)) {
        corners.append(QPointF(point.captured(1).toDouble(), point.captured(2).toDouble()));
      }
      for (const QPointF& corner : corners) {
        // A thousandth of a unit is allowed on each side, for numbers rounded when they were
        // written as text.
        QVERIFY2(rect.adjusted(-1e-3, -1e-3, 1e-3, 1e-3).contains(corner),
                 qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
      }
      ++shapes;
    }
  }
  // Without this the test would pass on an SVG with no shapes, as the loops above would check
  // nothing.
  QVERIFY(shapes > 0);
  // The bands have to end at the rectangle by their own corners, not by a clip that hides what
  // sticks out.
  QVERIFY(!text.contains(QStringLiteral("clip")));
}

void ChartTest::hatchingOnTheScreenIsTheBandsPixelForPixel_data() {
  QTest::addColumn<QRectF>("rect");
  QTest::addColumn<Hatch>("hatch");
  QTest::addColumn<double>("pixelRatio");
  QTest::newRow("a bar, hatched") << QRectF(120, 40, 230, 14) << Hatch::Single << 1.0;
  QTest::newRow("a bar, cross-hatched") << QRectF(120, 40, 230, 14) << Hatch::Cross << 1.0;
  // Edges at halves and quarters of a pixel, where the two ways of drawing could differ in their
  // smoothing.
  QTest::newRow("between pixels") << QRectF(17.5, 9.25, 97.75, 13.5) << Hatch::Cross << 1.0;
  QTest::newRow("narrower than a step") << QRectF(10.5, 3.25, 3, 14) << Hatch::Cross << 1.0;
  QTest::newRow("a legend's swatch") << QRectF(8, 60, 10, 10) << Hatch::Single << 1.0;
  QTest::newRow("at 200 %") << QRectF(17, 9, 150, 14) << Hatch::Cross << 2.0;
  // One and a half pixels to a unit: whole coordinates such as 17 and 9 land between pixels, at
  // 25.5 and 13.5.
  QTest::newRow("at 150 %") << QRectF(17, 9, 150, 17) << Hatch::Cross << 1.5;
}

void ChartTest::hatchingOnTheScreenIsTheBandsPixelForPixel() {
  QFETCH(QRectF, rect);
  QFETCH(Hatch, hatch);
  QFETCH(double, pixelRatio);
  // The screen's way, and the bands drawn as a file gets them (a picture
  // records them cut in their own geometry), played onto the same pixels.
  const auto blank = [pixelRatio] {
    // The image grows with the ratio, to 600 by 150 pixels at 1.5, while the painter still works
    // on 400 by 100 units, so one rectangle serves for each ratio.
    QImage image(int(400 * pixelRatio), int(100 * pixelRatio), QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::darkGreen);
    return image;
  };
  // Partly transparent on purpose: a pixel painted twice, as where cross-hatching overlaps, comes
  // out lighter than one painted once, and the comparison would show it.
  const QColor colour(255, 255, 255, 190);
  QImage screen = blank();
  {
    QPainter painter(&screen);
    PaintHatch(painter, rect, hatch, colour);
  }
  QPicture bands;
  {
    // The recording is finished when this painter is destroyed, so the block has to close before
    // the picture is played.
    QPainter painter(&bands);
    PaintHatch(painter, rect, hatch, colour);
  }
  QImage played = blank();
  {
    QPainter painter(&played);
    bands.play(&painter);
  }
  // Exact, with no tolerance: one pixel of another shade fails.
  QCOMPARE(screen, played);
}

void ChartTest::exportedChartsCarryTheirTitle() {
  chart_->ShowFigures(Milk(), ManNorms(), ',');
  // Taken before the title is set, and it must stay without one: it is the picture to compare
  // with.
  const ExportedChart untitled = chart_->ExportPicture();
  const QString title = QStringLiteral("Приём пищи, 14 мая 2026");
  chart_->SetTitle(title);
  QTemporaryDir directory;

  // The PNG: the title in a band of ink above the picture of before.
  const QString png = directory.filePath(QStringLiteral("с заголовком.png"));
  const QString plain = directory.filePath(QStringLiteral("без заголовка.png"));
  SaveChartPng(chart_->ExportPicture(), png);
  SaveChartPng(untitled, plain);
  const QImage titled(png), bare(plain);
  // The two pictures differ in height by the title's band alone; the next check shows that what
  // lies below it is the untitled picture unchanged.
  const int band = titled.height() - bare.height();
  QVERIFY2(band > 0, qPrintable(QString::number(band)));
  QCOMPARE(titled.copy(0, band, bare.width(), bare.height()), bare);
  bool ink = false;
  for (int y = 0; y < band && !ink; ++y) {
    // Value runs from 0 to 255, so below 128 is a dark pixel. Both loops stop at the first one.
    for (int x = 0; x < titled.width() && !ink; ++x) ink = titled.pixelColor(x, y).value() < 128;
  }
  QVERIFY(ink);

  // The SVG: the document's title and the text drawn.
  const QString svg = directory.filePath(QStringLiteral("с заголовком.svg"));
  SaveChartSvg(chart_->ExportPicture(), svg);
  QFile svgFile(svg);
  QVERIFY(svgFile.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(svgFile.readAll());
  QVERIFY(text.contains(QStringLiteral("<title>") + title + QStringLiteral("</title>")));
  // Once in the title element and once as drawn text; a third would mean that the title is drawn
  // twice.
  QCOMPARE(text.count(title), 2);

  // On paper: the first line of the page.
  const QString pdf = directory.filePath(QStringLiteral("с заголовком.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  PrintChart(chart_->ExportPicture(), &printer);
  QProcess pdftotext;
  // Needs the pdftotext program on the path. The final "-" sends the text to standard output,
  // where it is read back.
  pdftotext.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  // False also when the program could not be started, so a machine without it fails here and not
  // at the comparison.
  QVERIFY(pdftotext.waitForFinished(30000));
  const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
  // Leading blank lines are trimmed, as the margins may give some; the start of the text is
  // printed if the check fails.
  QVERIFY2(printed.trimmed().startsWith(title), qPrintable(printed.left(200)));
}

void ChartTest::titlesSayWhatAndWhen_data() {
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("expected");
  // The titles are made here, while the rows are built; the test function only compares two
  // strings.
  QTest::newRow("a press") << MealChartTitle(QDate(2026, 12, 19)) << "Приём пищи, 19 декабря 2026";
  QTest::newRow("a day") << DayChartTitle(QDate(2026, 5, 1)) << "День: 1 мая 2026";
  // What both ends share is written once: in the same month only the days differ, joined by a dash
  // without spaces.
  QTest::newRow("a week in a month") << PeriodChartTitle(QDate(2026, 12, 14), QDate(2026, 12, 20))
                                     << "В среднем за день: 14–20 декабря 2026";
  // With two months the year is still written once, and the dash now has spaces, as it joins
  // several words.
  QTest::newRow("across months") << PeriodChartTitle(QDate(2026, 11, 30), QDate(2026, 12, 6))
                                 << "В среднем за день: 30 ноября – 6 декабря 2026";
  QTest::newRow("across years") << PeriodChartTitle(QDate(2025, 12, 29), QDate(2026, 1, 4))
                                << "В среднем за день: 29 декабря 2025 – 4 января 2026";
  // A period that starts and ends on the same day is written as one date, not as a range.
  QTest::newRow("one day") << PeriodChartTitle(QDate(2026, 3, 8), QDate(2026, 3, 8))
                           << "В среднем за день: 8 марта 2026";
}

void ChartTest::titlesSayWhatAndWhen() {
  QFETCH(QString, title);
  QFETCH(QString, expected);
  QCOMPARE(title, expected);
}

void ChartTest::aFileThatCannotBeWrittenGivesAMessageAndLeavesNothing() {
  chart_->ShowFigures(Milk(), ManNorms(), ',');
  QTemporaryDir directory;
  // The folder in this path is not made, so the file cannot be created.
  const QString missing = directory.filePath(QStringLiteral("нет/диаграмма.png"));
  try {
    SaveChartPng(chart_->ExportPicture(), missing);
    // Reached only if saving did not throw.
    QFAIL("no failure");
  } catch (const std::exception& failure) {
    const QString message = QString::fromUtf8(failure.what());
    // The message has to name the file, and the reason follows the colon; its wording is left
    // open, as it may depend on the system.
    QVERIFY2(message.startsWith(QStringLiteral("Не удалось сохранить диаграмму в «") + missing +
                                QStringLiteral("»: ")),
             failure.what());
  }
  // A file that stands in the way stays as it was.
  const QString taken = directory.filePath(QStringLiteral("занято.svg"));
  // A folder under the file's own name, with another folder inside: it cannot be opened as a file,
  // nor replaced by one as an empty folder might be.
  QVERIFY(QDir().mkpath(taken + QStringLiteral("/x")));
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, SaveChartSvg(chart_->ExportPicture(), taken));
  QVERIFY(QFileInfo(taken).isDir());
  // Only files are listed, so the folder made above does not count; a half-written or temporary
  // file left by either attempt would.
  QCOMPARE(QDir(directory.path()).entryList(QDir::Files), QStringList());
}

void ChartTest::windowFitsTheScreen() {
  // Before any figures the hint wraps inside the window, however narrow:
  // nothing of it is scrolled out of sight.
  ShowActive();
  auto* scroll = chart_->findChild<QScrollArea*>("NutrientChartScroll");
  QTRY_VERIFY(scroll->viewport()->width() > 0);
  // A maximum of 0 means that there is nothing to scroll to sideways.
  QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);

  chart_->ShowFigures(Milk(), ManNorms(), ',');
  // The bars take their new height in the next layout pass.
  QTRY_COMPARE(Bars()->height(), Bars()->heightForWidth(Bars()->width()));
  // The screen less the panels of the desktop; the window is measured with its frame, which takes
  // room too.
  const QRect available = chart_->screen()->availableGeometry();
  QVERIFY2(available.contains(chart_->frameGeometry()),
           qPrintable(QStringLiteral("%1x%2 on %3x%4")
                          .arg(chart_->frameGeometry().width())
                          .arg(chart_->frameGeometry().height())
                          .arg(available.width())
                          .arg(available.height())));
  // Every bar can be scrolled to: the last one comes into view when it is
  // current.
  Bars()->SetCurrentBar(24);
  const QRect last = Bars()->BarRect(24);
  // The viewport's rectangle is moved into the coordinates of the bars, so that it can be compared
  // with BarRect.
  const QRect shown(Bars()->mapFrom(scroll->viewport(), QPoint(0, 0)), scroll->viewport()->size());
  // Only the height matters: the point is taken just inside the left edge of what is shown, at the
  // middle of the last bar, so a bar wider than the view does not fail.
  QVERIFY(shown.contains(QPoint(shown.left() + 1, last.center().y())));
}

}  // namespace vitogram

// Makes the application object that the widgets need and runs the slots. The moc output is
// included after it because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(vitogram::ChartTest)
#include "chart_test.moc"
