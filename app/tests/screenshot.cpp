// Starts the program as the user does and saves a picture taken from the
// window system: the screenshots in docs/. Run it from the catalogue's folder
// under a display (see docs/README.md):
//   ui_screenshot [--dark] [--whole-screen]
//                 [--search | --choose | --help-end | --portion | --norms]
//                 picture.png
// By default it types a meal and presses "Посчитать". --search instead opens
// the food search and types «гречн»; --choose opens it from the age field,
// chooses «Сироп кленовый» and types 30 into its amount; --help-end opens the
// Help window and scrolls it to its end; --portion presses F4 in the amount
// of «Яйцо куриное» and types a count of 2; --norms types a woman's personal
// data (25, 60 kg, "1-я группа"), opens «Нормы…», picks «МР 2.3.1.0253-21»,
// types an own norm of protein and takes the dialog. --dark runs under a dark
// desktop palette; --whole-screen takes the whole screen, to show how the
// windows fit on it, where the default is the main window's part of the
// screen (a popup over it included).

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

#include "app/calorie/productlist.h"
#include "app/shell/startup.h"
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
  if (arguments.size() != 1 || arguments.front().startsWith(u'-') ||
      int(search) + int(choose) + int(helpEnd) + int(portion) + int(norms) > 1) {
    std::fprintf(stderr,
                 "usage: ui_screenshot [--dark] [--whole-screen] [--search | --choose | "
                 "--help-end | --portion | --norms] picture.png\n");
    return 2;
  }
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
  if (search) {
    if (!OpenSearch(form, QStringLiteral("гречка"))) return 1;
  } else if (choose) {
    if (!ChooseFood(form)) return 1;
  } else if (helpEnd) {
    shown = ShowHelpAtItsEnd(windows);
    if (!shown) return 1;
  } else if (portion) {
    if (!OpenPortion(form)) return 1;
  } else {
    TypeMeal(form);
  }
  return save(shown) ? 0 : 1;
}
