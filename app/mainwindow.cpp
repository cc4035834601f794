#include "app/mainwindow.h"

#include <algorithm>
#include <string_view>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include "app/aboutwindow.h"
#include "app/anchors.h"
#include "app/choices.h"
#include "app/errordisplay.h"
#include "app/fonts.h"
#include "app/foodsearch.h"
#include "app/helpwindow.h"
#include "app/lightbox.h"
#include "app/printing.h"
#include "app/productlist.h"
#include "app/regional.h"
#include "app/reportsinks.h"
#include "app/screenfit.h"
#include "bmi/bmi.h"

namespace vitogram {
namespace {

// The controls' object names, all in one place. Users' tools and the tests
// find the controls by them, so they keep the names the window was first
// drawn with; the product lists are named in the groups table (ProductFiles).
namespace object_names {
constexpr char kWindow[] = "Form1";
constexpr char kClientScroll[] = "ClientScroll";
constexpr char kClientArea[] = "ClientArea";
constexpr char kMenuBar[] = "MainMenu1";
constexpr char kFileMenu[] = "N1";
constexpr char kExit[] = "N2";
constexpr char kAboutMenu[] = "N3";
constexpr char kHelp[] = "N4";
constexpr char kAbout[] = "N5";
constexpr char kFindFood[] = "FindFood";
constexpr char kTabs[] = "PageControl1";
constexpr char kCalorieTab[] = "TabSheet1";
constexpr char kBmiTab[] = "TabSheet2";
// Calorie tab.
constexpr char kProductsBox[] = "GroupBox2";
constexpr std::array<const char*, kGroupCount> kCaptionLabels = {
    "Label3",  "Label4",  "Label5", "Label6",  "Label8",  "Label9",
    "Label10", "Label11", "Label7", "Label12", "Label13", "Label14"};
constexpr char kPersonalDataBox[] = "GroupBox1";
constexpr char kAgeLabel[] = "Label1";
constexpr char kWeightLabel[] = "Label19";
constexpr char kSexLabel[] = "Label18";
constexpr char kActivityLabel[] = "Label2";
constexpr char kAge[] = "age";
constexpr char kWeight[] = "vashves";
constexpr char kSex[] = "pol";
constexpr char kActivity[] = "active";
constexpr char kCalculateMeal[] = "Button1";
constexpr char kMealReport[] = "CaloriOtchet";
// BMI tab.
constexpr char kBmiDataBox[] = "GroupBox3";
constexpr char kBmiWeightLabel[] = "Label15";
constexpr char kBmiHeightLabel[] = "Label16";
constexpr char kBmiAgeLabel[] = "Label17";
constexpr char kBmiWeight[] = "ves";
constexpr char kBmiHeight[] = "rost";
constexpr char kBmiAge[] = "vozrast";
constexpr char kCalculateBmi[] = "CalcIMTButton";
constexpr char kBmiReport[] = "IMTOtchetMemo";
}  // namespace object_names

// Design sizes, in pixels at 96 dpi. The client area is the window's inside
// below the menu bar.
constexpr QSize kClientSize(929, 724);
constexpr QPoint kScreenPosition(234, 161);
// The window's outer size: the client area with the menu bar, the title bar
// and the borders around it.
constexpr QSize kFrameSize(937, 778);

// Milliseconds from the window's first paint to the report's rehearsal.
constexpr int kRehearsalDelay = 100;

constexpr Qt::Edges kAllEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

// Where each group's list and caption label stand inside the products box.
// Every list is 281 x 89 with its caption 16 above it; the caption of the
// sixth group stands 8 further right than its list.
struct ListPlace {
  int left;
  int top;
  int labelShift;
};
constexpr QSize kListSize(281, 89);
constexpr int kCaptionAbove = 16;
constexpr std::array<ListPlace, kGroupCount> kListPlaces = {{
    {16, 40, 0},
    {312, 40, 0},
    {600, 40, 0},
    {16, 152, 0},
    {312, 152, 0},
    {600, 152, 8},
    {16, 264, 0},
    {312, 264, 0},
    {600, 264, 0},
    {16, 376, 0},
    {312, 376, 0},
    {600, 376, 0},
}};

// The food search popup, placed inside the products box.
constexpr QSize kFoodSearchSize(480, 200);
constexpr int kFoodSearchTop = 36;

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QLabel* MakeLabel(QWidget* parent, const char* name, std::string_view text, QPoint at) {
  auto* label = new QLabel(FromView(text), parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->move(at);
  label->adjustSize();  // labels size themselves to their text
  return label;
}

// Ties `control` to the label in front of it: screen readers name the
// control by the label's text, and the label's mnemonic, if any, focuses it.
void NameByLabel(QWidget* control, QLabel* label) {
  label->setBuddy(control);
  control->setAccessibleName(label->text());
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, QRect design) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setGeometry(design);
  return edit;
}

template <std::size_t N>
QComboBox* MakeCombo(QWidget* parent, const char* name, QRect design,
                     const std::array<std::string_view, N>& items) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  combo->setGeometry(design);
  combo->setEditable(true);
  // Typed text is a value of its own, never added to the items.
  combo->setInsertPolicy(QComboBox::NoInsert);
  for (std::string_view item : items) combo->addItem(FromView(item));
  combo->setCurrentIndex(-1);
  return combo;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, std::string_view title) {
  auto* box = new QGroupBox(FromView(title), parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, QRect design) {
  auto* button = new QPushButton(QStringLiteral("Посчитать"), parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(design);
  // Enter on the focused button presses it, as Space does.
  button->setAutoDefault(true);
  return button;
}

QAction* MakeAction(QMenu* menu, const char* name, const QString& text) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QLatin1String(name));
  return action;
}

// Shows `window`, if there is one, in front of the others with the keyboard
// focus, whether it was hidden or only behind them.
void BringForward(QWidget* window) {
  if (!window) return;
  window->show();
  window->raise();
  window->activateWindow();
}

// The index of the item that the field shows, whether picked from the list
// or typed (the field completes typed text to an item); -1 for any other
// text, such as the prompt or a text typed over a picked item.
int PickedItem(const QComboBox* combo) {
  return combo->findText(combo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

}  // namespace

MainWindow::MainWindow() : separator_(DecimalSeparatorOf(QLocale::system())) {
  createUi();
  createMenus();
  placeOnScreen();
  createConnections();
  createTabOrder();

  // A loading failure is shown now, before the window opens; the window then
  // opens with whatever was loaded.
  RunHandler(nullptr, [this] { LoadCatalogueIntoLists(); });
  std::array<const ProductList*, kGroupCount> lists;
  std::copy(productLists_.begin(), productLists_.end(), lists.begin());
  mealCalculator_ = std::make_unique<MealCalculator>(catalogue_, lists);
}

MainWindow::~MainWindow() = default;

void MainWindow::SetSecondaryWindows(HelpWindow* helpWindow, AboutWindow* aboutWindow) {
  helpWindow_ = helpWindow;
  aboutWindow_ = aboutWindow;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (!reportRehearsed_ && event->type() == QEvent::Paint && watched == mealReport_->viewport()) {
    reportRehearsed_ = true;
    mealReport_->viewport()->removeEventFilter(this);
    // Well after this paint, while the user looks at the window: no one
    // presses within a fraction of a second of seeing it.
    QTimer::singleShot(kRehearsalDelay, this,
                       [this] { RehearseReport(mealReport_, separator_, catalogue_); });
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::createUi() {
  setObjectName(QLatin1String(object_names::kWindow));
  setWindowTitle(QStringLiteral("Витограм"));
  setFont(DialogFont());

  // The controls keep at least their design places: in a window smaller
  // than designed, scroll bars appear instead of the anchors pulling the
  // controls over one another. Larger, the client area grows with the
  // window and the anchors place the controls.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QLatin1String(object_names::kClientScroll));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // the controls inside take the focus
  scroll->setWidgetResizable(true);
  auto* clientArea = new QWidget;
  clientArea->setObjectName(QLatin1String(object_names::kClientArea));
  clientArea->setMinimumSize(kClientSize);
  anchors_ = new Anchors(clientArea, kClientSize);
  scroll->setWidget(clientArea);
  setCentralWidget(scroll);

  tabs_ = new QTabWidget(clientArea);
  tabs_->setObjectName(QLatin1String(object_names::kTabs));
  anchors_->Add(tabs_, {8, 0, 914, 721}, kAllEdges);
  calorieTab_ = new QWidget;
  calorieTab_->setObjectName(QLatin1String(object_names::kCalorieTab));
  tabs_->addTab(calorieTab_, QStringLiteral("Калькулятор калорий"));
  bmiTab_ = new QWidget;
  bmiTab_->setObjectName(QLatin1String(object_names::kBmiTab));
  tabs_->addTab(bmiTab_, QStringLiteral("ИМТ"));

  createCalorieTab();
  createBmiTab();
  tabs_->setCurrentWidget(calorieTab_);
}

void MainWindow::createCalorieTab() {
  productsBox_ = MakeGroupBox(calorieTab_, object_names::kProductsBox, "Продукты");
  anchors_->Add(productsBox_, {8, 16, 893, 481}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
  createProductLists();
  createPersonalData();

  calculateMealButton_ = MakeButton(calorieTab_, object_names::kCalculateMeal, {8, 660, 105, 25});
  anchors_->Add(calculateMealButton_, calculateMealButton_->geometry(),
                Qt::LeftEdge | Qt::BottomEdge);

  mealReport_ = new QTextEdit(calorieTab_);
  mealReport_->setObjectName(QLatin1String(object_names::kMealReport));
  mealReport_->setAccessibleName(QStringLiteral("Отчет по пищевой ценности"));
  KeepLightBackground(mealReport_, QPalette::Base);
  mealReport_->setReadOnly(true);
  mealReport_->setAcceptRichText(false);
  mealReport_->setUndoRedoEnabled(false);
  mealReport_->setTabChangesFocus(true);
  mealReport_->setLineWrapMode(QTextEdit::WidgetWidth);
  mealReport_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mealReport_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  AddPrintToContextMenu(mealReport_);
  anchors_->Add(mealReport_, {280, 508, 618, 151}, kAllEdges);
  mealReport_->viewport()->installEventFilter(this);
}

void MainWindow::createProductLists() {
  // The products box has the menu bar's colour and a hand pointer over it
  // and its captions; the lists keep the ordinary pointer.
  QPalette palette = productsBox_->palette();
  palette.setColor(QPalette::Window, QApplication::palette("QMenuBar").color(QPalette::Window));
  productsBox_->setPalette(palette);
  productsBox_->setAutoFillBackground(true);
  productsBox_->setCursor(Qt::PointingHandCursor);

  // The captions first, then the lists in group order: the order in which
  // the loader and the calculator take the lists.
  std::array<QLabel*, kGroupCount> captions;
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    const ListPlace& place = kListPlaces[group];
    captions[group] =
        MakeLabel(productsBox_, object_names::kCaptionLabels[group], ProductFiles[group].caption,
                  {place.left + place.labelShift, place.top - kCaptionAbove});
  }
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    const ListPlace& place = kListPlaces[group];
    auto* list = new ProductListEditor(productsBox_);
    list->setObjectName(FromView(ProductFiles[group].list));
    list->setGeometry(QRect({place.left, place.top}, kListSize));
    list->setCursor(Qt::ArrowCursor);
    NameByLabel(list, captions[group]);
    productLists_[group] = list;
  }
}

void MainWindow::createPersonalData() {
  QGroupBox* box =
      MakeGroupBox(calorieTab_, object_names::kPersonalDataBox, "Ваши личные параметры ");
  box->setGeometry(8, 504, 265, 129);
  QLabel* ageLabel = MakeLabel(box, object_names::kAgeLabel, "Ваш возраст:", {8, 32});
  QLabel* weightLabel = MakeLabel(box, object_names::kWeightLabel, "Ваш вес", {8, 56});
  QLabel* sexLabel = MakeLabel(box, object_names::kSexLabel, "Ваш пол:", {8, 80});
  QLabel* activityLabel = MakeLabel(box, object_names::kActivityLabel, "Активность:", {8, 104});
  ageEdit_ = MakeEdit(box, object_names::kAge, {80, 24, 177, 21});
  weightEdit_ = MakeEdit(box, object_names::kWeight, {80, 48, 177, 21});
  sexCombo_ = MakeCombo(box, object_names::kSex, {80, 72, 178, 21}, kSexItems);
  activityCombo_ = MakeCombo(box, object_names::kActivity, {80, 96, 178, 21}, kActivityItems);
  NameByLabel(ageEdit_, ageLabel);
  NameByLabel(weightEdit_, weightLabel);
  NameByLabel(sexCombo_, sexLabel);
  NameByLabel(activityCombo_, activityLabel);
  activityCombo_->setEditText(FromView(kActivityPrompt));
}

void MainWindow::createBmiTab() {
  QGroupBox* box = MakeGroupBox(bmiTab_, object_names::kBmiDataBox, " Введите ваши данные ");
  box->setGeometry(8, 8, 265, 97);
  QLabel* weightLabel = MakeLabel(box, object_names::kBmiWeightLabel, "Ваш вес (кг):", {16, 24});
  QLabel* heightLabel = MakeLabel(box, object_names::kBmiHeightLabel, "Ваш рост (см):", {16, 48});
  QLabel* ageLabel = MakeLabel(box, object_names::kBmiAgeLabel, "Ваш возраст:", {16, 72});
  bmiWeightEdit_ = MakeEdit(box, object_names::kBmiWeight, {96, 16, 161, 21});
  bmiHeightEdit_ = MakeEdit(box, object_names::kBmiHeight, {96, 40, 161, 21});
  bmiAgeEdit_ = MakeEdit(box, object_names::kBmiAge, {96, 64, 161, 21});
  NameByLabel(bmiWeightEdit_, weightLabel);
  NameByLabel(bmiHeightEdit_, heightLabel);
  NameByLabel(bmiAgeEdit_, ageLabel);

  calculateBmiButton_ = MakeButton(bmiTab_, object_names::kCalculateBmi, {8, 120, 113, 25});

  // Drawn 818 wide, which would put 200 pixels of it beyond the tab's right
  // edge and out of sight; it ends 8 pixels inside the tab instead, like
  // the report box of the calorie tab, and keeps that distance.
  bmiReport_ = new QPlainTextEdit(bmiTab_);
  bmiReport_->setObjectName(QLatin1String(object_names::kBmiReport));
  bmiReport_->setAccessibleName(QStringLiteral("Отчет ИМТ"));
  KeepLightBackground(bmiReport_, QPalette::Base);  // looks like the calorie tab's report
  bmiReport_->setTabChangesFocus(true);
  bmiReport_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  bmiReport_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  bmiReport_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  AddPrintToContextMenu(bmiReport_);
  anchors_->Add(bmiReport_, {288, 8, 610, 675}, kAllEdges);
}

void MainWindow::createMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QLatin1String(object_names::kMenuBar));
  QMenu* fileMenu = bar->addMenu(QStringLiteral("Файл"));
  fileMenu->setObjectName(QLatin1String(object_names::kFileMenu));
  exitAction_ = MakeAction(fileMenu, object_names::kExit, QStringLiteral("Выход"));
  QMenu* aboutMenu = bar->addMenu(QStringLiteral("О программе"));
  aboutMenu->setObjectName(QLatin1String(object_names::kAboutMenu));
  helpAction_ = MakeAction(aboutMenu, object_names::kHelp, QStringLiteral("Справка"));
  aboutAction_ = MakeAction(aboutMenu, object_names::kAbout, QStringLiteral("О программе"));

  // The search has no menu entry: nothing new shows until the user asks.
  findFoodAction_ = new QAction(this);
  findFoodAction_->setObjectName(QLatin1String(object_names::kFindFood));
  findFoodAction_->setShortcut(QKeySequence::Find);
  findFoodAction_->setShortcutContext(Qt::WindowShortcut);
  addAction(findFoodAction_);

  // The client area keeps its design size below the menu bar.
  resize(kClientSize.width(), kClientSize.height() + bar->sizeHint().height());
  move(kScreenPosition);
}

void MainWindow::placeOnScreen() {
  // A screen too small for the designed window, as a laptop's at 1366 x 768
  // or any screen at 200 %, gets the window fitted inside its free area;
  // the client area then scrolls. The frame the window system will add is
  // not known before the window is shown, so the designed frame stands in.
  QScreen* screen = QGuiApplication::screenAt(kScreenPosition);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect design(kScreenPosition, kFrameSize);
  const QRect fitted = FitToScreen(design, screen->availableGeometry());
  if (fitted == design) return;
  const QSize aroundClientArea = kFrameSize - kClientSize;
  resize(fitted.size() - aroundClientArea + QSize(0, menuBar()->sizeHint().height()));
  move(fitted.topLeft());
}

void MainWindow::createConnections() {
  const auto handler = [this](void (MainWindow::*method)()) {
    return [this, method] { RunHandler(this, [this, method] { (this->*method)(); }); };
  };
  connect(calculateMealButton_, &QPushButton::clicked, this, handler(&MainWindow::CalculateMeal));
  connect(calculateBmiButton_, &QPushButton::clicked, this, handler(&MainWindow::CalculateBmi));
  // Closing the main window ends the program.
  connect(exitAction_, &QAction::triggered, this, &QWidget::close);
  connect(helpAction_, &QAction::triggered, this, handler(&MainWindow::ShowHelp));
  connect(aboutAction_, &QAction::triggered, this, handler(&MainWindow::ShowAbout));
  connect(findFoodAction_, &QAction::triggered, this, handler(&MainWindow::ShowFoodSearch));
}

void MainWindow::createTabOrder() {
  QWidget* previous = ageEdit_;
  const auto chain = [&previous](QWidget* next) {
    QWidget::setTabOrder(previous, next);
    previous = next;
  };
  for (QWidget* next : {static_cast<QWidget*>(activityCombo_), static_cast<QWidget*>(sexCombo_),
                        static_cast<QWidget*>(weightEdit_)}) {
    chain(next);
  }
  for (ProductListEditor* list : productLists_) chain(list);
  chain(calculateMealButton_);
  chain(mealReport_);

  previous = bmiWeightEdit_;
  for (QWidget* next :
       {static_cast<QWidget*>(bmiHeightEdit_), static_cast<QWidget*>(bmiAgeEdit_),
        static_cast<QWidget*>(calculateBmiButton_), static_cast<QWidget*>(bmiReport_)}) {
    chain(next);
  }
}

void MainWindow::LoadCatalogueIntoLists() {
  const auto fillLists = [this] {
    for (std::size_t group = 0; group < kGroupCount; ++group) {
      productLists_[group]->InsertRows(catalogue_.Names[group]);
    }
  };
  // The lists show what was loaded also when loading stops part-way; the
  // failure then goes on to the error display.
  try {
    LoadCatalogue(".", separator_, catalogue_);
  } catch (...) {
    fillLists();
    throw;
  }
  fillLists();
}

void MainWindow::CalculateMeal() {
  const PersonalData data{ageEdit_->text().toStdString(), weightEdit_->text().toStdString(),
                          sexCombo_->currentText().toStdString(), PickedItem(sexCombo_),
                          PickedItem(activityCombo_)};
  RichEditSink report(mealReport_);
  if (mealCalculator_->Press(data, separator_, report) == MealOutcome::MissingPersonalData) {
    QMessageBox box(QMessageBox::NoIcon, FromView(kMissingPersonalDataCaption),
                    FromView(kMissingPersonalDataText), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }
}

void MainWindow::CalculateBmi() {
  const std::string weight = bmiWeightEdit_->text().toStdString();
  const std::string height = bmiHeightEdit_->text().toStdString();
  const std::string ageText = bmiAgeEdit_->text().toStdString();
  MemoSink memo(bmiReport_);
  CalcIMT({weight, height, ageText}, ShortDateText(QLocale::system(), QDate::currentDate()),
          separator_, memo);
}

void MainWindow::ShowHelp() {
  BringForward(helpWindow_);
}

void MainWindow::ShowAbout() {
  BringForward(aboutWindow_);
}

void MainWindow::ShowFoodSearch() {
  tabs_->setCurrentWidget(calorieTab_);
  if (!foodSearch_) {
    foodSearch_ = new FoodSearch(catalogue_.Names, this);
    connect(foodSearch_, &FoodSearch::Chosen, this, [this](int group, int row) {
      productLists_[std::size_t(group)]->MakeAmountCurrent(row);
    });
  }
  // Across the top of the products box, below the first row of captions:
  // the lists stay in sight around it.
  const QPoint box = productsBox_->mapToGlobal(QPoint(0, 0));
  foodSearch_->Open(QRect(box.x() + (productsBox_->width() - kFoodSearchSize.width()) / 2,
                          box.y() + kFoodSearchTop, kFoodSearchSize.width(),
                          kFoodSearchSize.height()));
}

}  // namespace vitogram
