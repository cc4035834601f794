#include "app/mainwindow.h"

#include <algorithm>
#include <string_view>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include "app/aboutform.h"
#include "app/anchors.h"
#include "app/choices.h"
#include "app/errordisplay.h"
#include "app/fonts.h"
#include "app/helpform.h"
#include "app/productlist.h"
#include "app/regional.h"
#include "app/reportsinks.h"
#include "bmi/bmi.h"

namespace vitogram {
namespace {

// Design sizes, in pixels at 96 dpi. The client area is the window's inside
// below the menu bar.
constexpr QSize kClientSize(929, 724);
constexpr QPoint kScreenPosition(234, 161);

constexpr Qt::Edges kAllEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

// Where each group's list and caption label stand inside GroupBox2. Every
// list is 281 x 89 with its caption 16 above it; Label9 stands 8 further
// right than its list.
struct ListPlace {
  const char* label;
  int left;
  int top;
  int labelShift;
};
constexpr QSize kListSize(281, 89);
constexpr int kCaptionAbove = 16;
constexpr std::array<ListPlace, kGroupCount> kListPlaces = {{
    {"Label3", 16, 40, 0},
    {"Label4", 312, 40, 0},
    {"Label5", 600, 40, 0},
    {"Label6", 16, 152, 0},
    {"Label8", 312, 152, 0},
    {"Label9", 600, 152, 8},
    {"Label10", 16, 264, 0},
    {"Label11", 312, 264, 0},
    {"Label7", 600, 264, 0},
    {"Label12", 16, 376, 0},
    {"Label13", 312, 376, 0},
    {"Label14", 600, 376, 0},
}};

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QLabel* MakeLabel(QWidget* parent, std::string_view name, std::string_view text, QPoint at) {
  auto* label = new QLabel(FromView(text), parent);
  label->setObjectName(FromView(name));
  label->setTextFormat(Qt::PlainText);
  label->move(at);
  label->adjustSize();  // labels size themselves to their text
  return label;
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
  return button;
}

// The index of the item that the field shows, whether picked from the list
// or typed (the field completes typed text to an item); -1 for any other
// text, such as the prompt or a text typed over a picked item.
int ItemIndex(const QComboBox* combo) {
  return combo->findText(combo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

}  // namespace

TForm1::TForm1() : separator_(DecimalSeparatorOf(QLocale::system())) {
  createUi();
  createMenus();
  createConnections();
  createTabOrder();

  // A loading failure is shown now, before the window opens; the window then
  // opens with whatever was loaded.
  RunHandler(nullptr, [this] { FormCreate(); });
  std::array<const ProductList*, kGroupCount> lists;
  std::copy(productLists_.begin(), productLists_.end(), lists.begin());
  mealCalculator_ = std::make_unique<MealCalculator>(catalogue_, lists);
}

TForm1::~TForm1() = default;

void TForm1::SetSecondaryWindows(THelpForm* helpForm, Tabout* about) {
  helpForm_ = helpForm;
  about_ = about;
}

void TForm1::createUi() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Витограм"));
  setFont(DialogFont());

  clientArea_ = new QWidget(this);
  clientArea_->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(clientArea_);
  anchors_ = new Anchors(clientArea_, kClientSize);

  PageControl1 = new QTabWidget(clientArea_);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  anchors_->Add(PageControl1, {8, 0, 914, 721}, kAllEdges);
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  PageControl1->addTab(TabSheet1, QStringLiteral("Калькулятор калорий"));
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  PageControl1->addTab(TabSheet2, QStringLiteral("ИМТ"));

  createCalorieTab();
  createBmiTab();
  PageControl1->setCurrentWidget(TabSheet1);
}

void TForm1::createCalorieTab() {
  GroupBox2 = MakeGroupBox(TabSheet1, "GroupBox2", "Продукты");
  anchors_->Add(GroupBox2, {8, 16, 893, 481}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
  createProductLists();

  GroupBox1 = MakeGroupBox(TabSheet1, "GroupBox1", "Ваши личные параметры ");
  GroupBox1->setGeometry(8, 504, 265, 129);
  createPersonalData();

  Button1 = MakeButton(TabSheet1, "Button1", {8, 660, 105, 25});
  anchors_->Add(Button1, Button1->geometry(), Qt::LeftEdge | Qt::BottomEdge);

  CaloriOtchet = new QTextEdit(TabSheet1);
  CaloriOtchet->setObjectName(QStringLiteral("CaloriOtchet"));
  CaloriOtchet->setReadOnly(true);
  CaloriOtchet->setAcceptRichText(false);
  CaloriOtchet->setUndoRedoEnabled(false);
  CaloriOtchet->setTabChangesFocus(true);
  CaloriOtchet->setLineWrapMode(QTextEdit::WidgetWidth);
  CaloriOtchet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  CaloriOtchet->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  anchors_->Add(CaloriOtchet, {280, 508, 618, 151}, kAllEdges);
}

void TForm1::createProductLists() {
  // The products box has the menu bar's colour and a hand pointer over it
  // and its captions; the lists keep the ordinary pointer.
  QPalette palette = GroupBox2->palette();
  palette.setColor(QPalette::Window, QApplication::palette("QMenuBar").color(QPalette::Window));
  GroupBox2->setPalette(palette);
  GroupBox2->setAutoFillBackground(true);
  GroupBox2->setCursor(Qt::PointingHandCursor);

  // The captions first, then the lists in group order: the order in which
  // the loader and the calculator take the lists.
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    const ListPlace& place = kListPlaces[group];
    captionLabels_[group] = MakeLabel(GroupBox2, place.label, ProductFiles[group].caption,
                                      {place.left + place.labelShift, place.top - kCaptionAbove});
  }
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    const ListPlace& place = kListPlaces[group];
    auto* list = new ProductListEditor(GroupBox2);
    list->setObjectName(FromView(ProductFiles[group].list));
    list->setGeometry(QRect({place.left, place.top}, kListSize));
    list->setCursor(Qt::ArrowCursor);
    productLists_[group] = list;
  }
}

void TForm1::createPersonalData() {
  Label1 = MakeLabel(GroupBox1, "Label1", "Ваш возраст:", {8, 32});
  Label19 = MakeLabel(GroupBox1, "Label19", "Ваш вес", {8, 56});
  Label18 = MakeLabel(GroupBox1, "Label18", "Ваш пол:", {8, 80});
  Label2 = MakeLabel(GroupBox1, "Label2", "Активность:", {8, 104});
  age = MakeEdit(GroupBox1, "age", {80, 24, 177, 21});
  vashves = MakeEdit(GroupBox1, "vashves", {80, 48, 177, 21});
  pol = MakeCombo(GroupBox1, "pol", {80, 72, 178, 21}, kSexItems);
  active = MakeCombo(GroupBox1, "active", {80, 96, 178, 21}, kActivityItems);
  active->setEditText(FromView(kActivityPrompt));
}

void TForm1::createBmiTab() {
  GroupBox3 = MakeGroupBox(TabSheet2, "GroupBox3", " Введите ваши данные ");
  GroupBox3->setGeometry(8, 8, 265, 97);
  Label15 = MakeLabel(GroupBox3, "Label15", "Ваш вес (кг):", {16, 24});
  Label16 = MakeLabel(GroupBox3, "Label16", "Ваш рост (см):", {16, 48});
  Label17 = MakeLabel(GroupBox3, "Label17", "Ваш возраст:", {16, 72});
  ves = MakeEdit(GroupBox3, "ves", {96, 16, 161, 21});
  rost = MakeEdit(GroupBox3, "rost", {96, 40, 161, 21});
  vozrast = MakeEdit(GroupBox3, "vozrast", {96, 64, 161, 21});

  CalcIMTButton = MakeButton(TabSheet2, "CalcIMTButton", {8, 120, 113, 25});

  // Drawn 818 wide, which would put 200 pixels of it beyond the tab's right
  // edge and out of sight; it ends 8 pixels inside the tab instead, like
  // the report box of the calorie tab, and keeps that distance.
  IMTOtchetMemo = new QPlainTextEdit(TabSheet2);
  IMTOtchetMemo->setObjectName(QStringLiteral("IMTOtchetMemo"));
  IMTOtchetMemo->setTabChangesFocus(true);
  IMTOtchetMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  IMTOtchetMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  IMTOtchetMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  anchors_->Add(IMTOtchetMemo, {288, 8, 610, 675}, kAllEdges);
}

void TForm1::createMenus() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  N1 = MainMenu1->addMenu(QStringLiteral("Файл"));
  N1->setObjectName(QStringLiteral("N1"));
  N2 = N1->addAction(QStringLiteral("Выход"));
  N2->setObjectName(QStringLiteral("N2"));
  N3 = MainMenu1->addMenu(QStringLiteral("О программе"));
  N3->setObjectName(QStringLiteral("N3"));
  N4 = N3->addAction(QStringLiteral("Справка"));
  N4->setObjectName(QStringLiteral("N4"));
  N5 = N3->addAction(QStringLiteral("О программе"));
  N5->setObjectName(QStringLiteral("N5"));

  // The client area keeps its design size below the menu bar.
  resize(kClientSize.width(), kClientSize.height() + MainMenu1->sizeHint().height());
  move(kScreenPosition);
}

void TForm1::createConnections() {
  const auto handler = [this](void (TForm1::*method)()) {
    return [this, method] { RunHandler(this, [this, method] { (this->*method)(); }); };
  };
  connect(Button1, &QPushButton::clicked, this, handler(&TForm1::Button1Click));
  connect(CalcIMTButton, &QPushButton::clicked, this, handler(&TForm1::CalcIMTButtonClick));
  connect(N2, &QAction::triggered, this, handler(&TForm1::N2Click));
  connect(N4, &QAction::triggered, this, handler(&TForm1::N4Click));
  connect(N5, &QAction::triggered, this, handler(&TForm1::N5Click));
}

void TForm1::createTabOrder() {
  QWidget* previous = age;
  const auto chain = [&previous](QWidget* next) {
    QWidget::setTabOrder(previous, next);
    previous = next;
  };
  for (QWidget* next : {static_cast<QWidget*>(active), static_cast<QWidget*>(pol),
                        static_cast<QWidget*>(vashves)}) {
    chain(next);
  }
  for (ProductListEditor* list : productLists_) chain(list);
  chain(Button1);
  chain(CaloriOtchet);

  previous = ves;
  for (QWidget* next :
       {static_cast<QWidget*>(rost), static_cast<QWidget*>(vozrast),
        static_cast<QWidget*>(CalcIMTButton), static_cast<QWidget*>(IMTOtchetMemo)}) {
    chain(next);
  }
}

void TForm1::FormCreate() {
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

void TForm1::Button1Click() {
  const PersonalData data{age->text().toStdString(), vashves->text().toStdString(),
                          pol->currentText().toStdString(), ItemIndex(pol), ItemIndex(active)};
  RichEditSink report(CaloriOtchet);
  if (mealCalculator_->Press(data, separator_, report) == MealOutcome::MissingPersonalData) {
    QMessageBox box(QMessageBox::NoIcon, FromView(kMissingPersonalDataCaption),
                    FromView(kMissingPersonalDataText), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }
}

void TForm1::CalcIMTButtonClick() {
  const std::string weight = ves->text().toStdString();
  const std::string height = rost->text().toStdString();
  const std::string ageText = vozrast->text().toStdString();
  MemoSink memo(IMTOtchetMemo);
  CalcIMT({weight, height, ageText}, ShortDateText(QLocale::system(), QDate::currentDate()),
          separator_, memo);
}

void TForm1::N2Click() {
  close();
}

void TForm1::N4Click() {
  if (!helpForm_) return;
  helpForm_->show();
  helpForm_->raise();
  helpForm_->activateWindow();
}

void TForm1::N5Click() {
  if (!about_) return;
  about_->show();
  about_->raise();
  about_->activateWindow();
}

}  // namespace vitogram
