// Starts the program as the user does and saves a picture taken from the
// window system: the screenshots in docs/. Run it from the catalogue's folder
// under a display (see docs/README.md):
//   ui_screenshot [--dark] [--whole-screen]
//                 [--search | --choose | --help-end | --portion | --norms |
//                  --own-foods | --dish | --food] picture.png
// By default it types a meal and presses "Посчитать". --search instead opens
// the food search and types «гречн»; --choose opens it from the age field,
// chooses «Сироп кленовый» and types 30 into its amount; --help-end opens the
// Help window and scrolls it to its end; --portion presses F4 in the amount
// of «Яйцо куриное» and types a count of 2; --norms types a woman's personal
// data (25, 60 kg, "1-я группа"), opens «Нормы…», picks «МР 2.3.1.0253-21»,
// types an own norm of protein and takes the dialog; --own-foods starts on a
// diary that holds two own foods, «Сырники домашние» and the dish «Борщ»,
// types 150 into the amount of the first, at the end of the dairy list, and
// points at its name for its tooltip; --dish opens «Борщ» in its dialog from
// «Мои продукты…» and types «сметан» into the dialog's find, and takes the
// dialog; --food does so with «Сырники домашние» and its own dialog. The diary is one of the
// driver's own, empty unless an option fills it, never the user's. --dark runs under a dark desktop
// palette; --whole-screen takes the whole screen, to show how the windows fit on it, where the
// default is the main window's part of the screen (a popup over it included).

#include <cstdio>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <QHelpEvent>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "app/calorie/productlist.h"
#include "app/kit/regional.h"
#include "app/shell/startup.h"
#include "catalogue/loader.h"
#include "diary/diary.h"
#include "diary/location.h"
#include "meal/own_foods.h"
#include "testing/window_testing.h"

namespace {

void TypeMeal(QWidget* form) {
  QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("age")), QStringLiteral("25"));
  QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("vashves")), QStringLiteral("70"));
  form->findChild<QComboBox*>(QStringLiteral("pol"))->setCurrentIndex(0);
  form->findChild<QComboBox*>(QStringLiteral("active"))->setCurrentIndex(1);
  const auto amount = [form](const char* list, int row, const char* grams) {
    vitogram::TypeAmount(form->findChild<vitogram::ProductListEditor*>(QLatin1String(list)), row,
                         QLatin1String(grams));
  };
  amount("MilkSelect", 0, "200");
  amount("GrainSelect", 1, "150");
  amount("BerrySelect", 0, "120");
  QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
}

// Opens the food search by Ctrl+F and types `text`; returns its field.
QLineEdit* OpenSearch(QWidget* form, const QString& text) {
  // Ctrl+F works in the active window; with no window manager nothing
  // activates the window but the window itself.
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form)) return nullptr;
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form, Qt::Key_F,
                  Qt::ControlModifier);
  QWidget* popup = QApplication::activePopupWidget();
  if (!popup || !QTest::qWaitForWindowExposed(popup)) return nullptr;
  auto* field = popup->findChild<QLineEdit*>(QStringLiteral("FoodSearchText"));
  vitogram::TypeText(field, text);
  return field;
}

// From the age field, as a user who has just typed the age: the search
// chooses «Сироп кленовый», whose list lies out of sight on a small screen,
// and 30 goes into its amount.
bool ChooseFood(QWidget* form) {
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form)) return false;
  form->findChild<QLineEdit*>(QStringLiteral("age"))->setFocus(Qt::TabFocusReason);
  QLineEdit* field = OpenSearch(form, QStringLiteral("сироп клен"));
  if (!field) return false;
  QTest::keyClick(field, Qt::Key_Return);
  if (QApplication::activePopupWidget()) return false;
  vitogram::TypeText(QApplication::focusWidget(), QStringLiteral("3"));
  vitogram::TypeText(QApplication::focusWidget(), QStringLiteral("0"));
  return true;
}

// «Порция…» by F4 in the egg's amount, with a count of 2 typed.
bool OpenPortion(QWidget* form) {
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form)) return false;
  auto* eggs = form->findChild<vitogram::ProductListEditor*>(QStringLiteral("EggSelect"));
  int row = 0;
  while (row < eggs->Rows().RowCount() && eggs->Rows().Key(row) != "Яйцо куриное") ++row;
  if (row == eggs->Rows().RowCount()) return false;
  eggs->MakeAmountCurrent(row);
  QTest::keyClick(eggs, Qt::Key_F4);
  QWidget* popup = QApplication::activePopupWidget();
  if (!popup || !QTest::qWaitForWindowExposed(popup)) return false;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
  return true;
}

// Opens the Help window from the menu and scrolls it to its end; returns it.
QWidget* ShowHelpAtItsEnd(const vitogram::Windows& windows) {
  windows.mainWindow->findChild<QAction*>(QStringLiteral("N4"))->trigger();
  QWidget* help = windows.helpWindow.get();
  if (!QTest::qWaitForWindowExposed(help)) return nullptr;
  QScrollBar* bar =
      help->findChild<QScrollArea*>(QStringLiteral("HelpScroll"))->verticalScrollBar();
  // The scroll bar gets its range when the scroll area first lays itself out.
  if (!QTest::qWaitFor([bar] { return bar->maximum() > 0; })) return nullptr;
  bar->setValue(bar->maximum());
  return help;
}

// Types a woman's personal data, opens «Нормы…», picks the 2021 norms and
// types an own norm of 75 g of protein; gives the dialog, open, or null.
// The dialog is modal: `take` runs while it is open.
bool ShowNorms(QWidget* form, const std::function<bool(QWidget*)>& take) {
  QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("age")), QStringLiteral("25"));
  QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("vashves")), QStringLiteral("60"));
  form->findChild<QComboBox*>(QStringLiteral("pol"))->setCurrentIndex(1);
  form->findChild<QComboBox*>(QStringLiteral("active"))->setCurrentIndex(0);
  bool taken = false;
  QTimer::singleShot(0, form, [&take, &taken] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !QTest::qWaitForWindowExposed(dialog)) return;
    dialog->findChild<QComboBox*>(QStringLiteral("NormsSource"))->setCurrentIndex(1);
    auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("NormsTable"));
    table->item(2, 2)->setText(QStringLiteral("75"));
    table->setCurrentCell(4, 1);
    table->setFocus();
    taken = take(dialog);
    static_cast<QDialog*>(dialog)->reject();
  });
  form->findChild<QAction*>(QStringLiteral("EditNorms"))->trigger();
  return taken;
}

// Keeps «Сырники домашние» and «Борщ», worked out from the catalogue of the
// working directory, in the driver's diary.
bool KeepOwnFoods() {
  using vitogram::Decimal4;
  const char separator = vitogram::DecimalSeparatorOf(QLocale::system());
  vitogram::Catalogue catalogue;
  try {
    vitogram::LoadCatalogue(".", separator, catalogue);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
  const vitogram::OwnFoodCatalogue products(catalogue);
  const auto grams = [](int g) { return Decimal4{g} * vitogram::kDecimal4Scale; };
  vitogram::OwnFood syrniki;
  syrniki.product.Name = "Сырники домашние";
  syrniki.product.Energy = 220.5f;
  syrniki.product.Water = 52;
  syrniki.product.Protein = 17.25f;
  syrniki.product.Fat = 9.5f;
  syrniki.product.DigestibleCarbs = 15.2f;
  syrniki.product.Calcium = 164;
  syrniki.portions = {{"1 штука", grams(50)}};
  vitogram::OwnFood borsch;
  borsch.kind = vitogram::OwnFoodKind::kDish;
  borsch.group = 6;
  borsch.ingredients = {{"Свёкла", 6, grams(300)},         {"Капуста белокочанная", 6, grams(300)},
                        {"Картофель", 6, grams(250)},      {"Морковь", 6, grams(100)},
                        {"Лук репчатый", 6, grams(80)},    {"Говядина, сырая", 2, grams(400)},
                        {"Томатная паста", 11, grams(40)}, {"Масло подсолнечное", 8, grams(20)}};
  std::vector<vitogram::DishPart> parts;
  for (const vitogram::Ingredient& ingredient : borsch.ingredients) {
    const vitogram::ProductBaseRec* product = products.Product(ingredient);
    if (!product) {
      std::fprintf(stderr, "the catalogue here lacks «%s»\n", ingredient.name.c_str());
      return false;
    }
    parts.push_back({product, ingredient.grams});
  }
  borsch.cookedGrams = grams(2500);
  borsch.product = vitogram::DishValues(parts, borsch.cookedGrams);
  borsch.product.Name = "Борщ";
  borsch.portions = {{"1 тарелка", grams(300)}};
  vitogram::Diary(vitogram::DiaryPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")))
      .AddOwnFoods(std::vector{syrniki, borsch});
  return true;
}

// 150 typed into the amount of «Сырники домашние», the dairy list's last
// row, and the pointer at its name: the tooltip that says what it is.
bool ShowOwnFood(QWidget* form) {
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form)) return false;
  auto* milk = form->findChild<vitogram::ProductListEditor*>(QStringLiteral("MilkSelect"));
  const int row = milk->Rows().RowCount() - 1;
  vitogram::TypeAmount(milk, row, QStringLiteral("150"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  const QModelIndex name = milk->model()->index(row, 0);
  milk->scrollTo(name);
  // And the dish at the end of the vegetables' list.
  auto* vegetables =
      form->findChild<vitogram::ProductListEditor*>(QStringLiteral("MashrumsSelect"));
  vegetables->scrollTo(vegetables->model()->index(vegetables->Rows().RowCount() - 1, 0));
  const QPoint at = milk->visualRect(name).center();
  QHelpEvent hover(QEvent::ToolTip, at, milk->viewport()->mapToGlobal(at));
  QApplication::sendEvent(milk->viewport(), &hover);
  return true;
}

// «Борщ» open in its dialog, «сметан» typed into its find, or with `food`
// «Сырники домашние» in its own; `take` runs while the dialog is open.
bool ShowDish(QWidget* form, bool food, const std::function<bool(QWidget*)>& take) {
  form->findChild<QAction*>(QStringLiteral("EditOwnFoods"))->trigger();
  auto* window = form->findChild<QWidget*>(QStringLiteral("OwnFoodsWindow"));
  if (!window || !QTest::qWaitForWindowExposed(window)) return false;
  auto* list = window->findChild<QTreeWidget*>(QStringLiteral("OwnFoodsList"));
  list->setCurrentItem(list->topLevelItem(food ? 0 : 1));
  bool taken = false;
  QTimer::singleShot(0, window, [&take, &taken] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !QTest::qWaitForWindowExposed(dialog)) return;
    if (auto* find = dialog->findChild<QLineEdit*>(QStringLiteral("DishFind"))) {
      find->setFocus();
      vitogram::TypeText(find, QStringLiteral("сметан"));
    }
    taken = take(dialog);
    static_cast<QDialog*>(dialog)->reject();
  });
  window->findChild<QAction*>(QStringLiteral("EditOwnFood"))->trigger();
  return taken;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QStringList arguments = QApplication::arguments().mid(1);
  const bool dark = arguments.removeAll(QStringLiteral("--dark")) > 0;
  const bool wholeScreen = arguments.removeAll(QStringLiteral("--whole-screen")) > 0;
  const bool search = arguments.removeAll(QStringLiteral("--search")) > 0;
  const bool choose = arguments.removeAll(QStringLiteral("--choose")) > 0;
  const bool helpEnd = arguments.removeAll(QStringLiteral("--help-end")) > 0;
  const bool portion = arguments.removeAll(QStringLiteral("--portion")) > 0;
  const bool norms = arguments.removeAll(QStringLiteral("--norms")) > 0;
  const bool ownFoods = arguments.removeAll(QStringLiteral("--own-foods")) > 0;
  const bool dish = arguments.removeAll(QStringLiteral("--dish")) > 0;
  const bool food = arguments.removeAll(QStringLiteral("--food")) > 0;
  if (arguments.size() != 1 || arguments.front().startsWith(u'-') ||
      int(search) + int(choose) + int(helpEnd) + int(portion) + int(norms) + int(ownFoods) +
              int(dish) + int(food) >
          1) {
    std::fprintf(stderr,
                 "usage: ui_screenshot [--dark] [--whole-screen] [--search | --choose | "
                 "--help-end | --portion | --norms | --own-foods | --dish | --food] picture.png\n");
    return 2;
  }
  // A diary of the driver's own, which the user's own foods never show in.
  const QTemporaryDir dataHome;
  qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
  if ((ownFoods || dish || food) && !KeepOwnFoods()) return 1;
  if (dark) QApplication::setPalette(vitogram::DarkDesktopPalette());

  // The window system draws what the program painted on its next turns;
  // then the picture of `shown`'s part of the screen, or of all of it.
  const auto save = [wholeScreen, &arguments](QWidget* shown) {
    QTest::qWait(500);
    QScreen* screen = shown->screen();
    const QRect frame = shown->frameGeometry();
    const QPixmap picture =
        wholeScreen ? screen->grabWindow(0)
                    : screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    if (!picture.save(arguments.front(), "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments.front()));
      return false;
    }
    std::printf("%dx%d+%d+%d\n", frame.width(), frame.height(), frame.x(), frame.y());
    return true;
  };

  const vitogram::Windows windows = vitogram::StartUp(".");
  QWidget* form = windows.mainWindow.get();
  if (!QTest::qWaitForWindowExposed(form)) return 1;
  // The window whose part of the screen is taken.
  QWidget* shown = form;
  if (norms) return ShowNorms(form, save) ? 0 : 1;
  if (dish || food) return ShowDish(form, food, save) ? 0 : 1;
  if (search) {
    if (!OpenSearch(form, QStringLiteral("гречка"))) return 1;
  } else if (choose) {
    if (!ChooseFood(form)) return 1;
  } else if (helpEnd) {
    shown = ShowHelpAtItsEnd(windows);
    if (!shown) return 1;
  } else if (portion) {
    if (!OpenPortion(form)) return 1;
  } else if (ownFoods) {
    if (!ShowOwnFood(form)) return 1;
  } else {
    TypeMeal(form);
  }
  return save(shown) ? 0 : 1;
}
