#include "app/calorie/calorietab.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include "app/calorie/choices.h"
#include "app/calorie/foodsearch.h"
#include "app/calorie/portionpicker.h"
#include "app/calorie/productlist.h"
#include "app/kit/anchors.h"
#include "app/kit/controls.h"
#include "app/kit/errordisplay.h"
#include "app/kit/lightbox.h"
#include "app/kit/productgroups.h"
#include "app/kit/screenfit.h"
#include "app/kit/utf8.h"
#include "app/report/printing.h"
#include "app/report/reportsinks.h"

namespace vitogram {
namespace {

// The controls' object names; users' tools and the tests find the controls
// by them. The lists and their captions are named in kProductGroupViews.
namespace calorie_tab_names {
constexpr char kTab[] = "TabSheet1";
constexpr char kProductsBox[] = "GroupBox2";
constexpr char kPersonalDataBox[] = "GroupBox1";
constexpr char kAgeLabel[] = "Label1";
constexpr char kWeightLabel[] = "Label19";
constexpr char kSexLabel[] = "Label18";
constexpr char kActivityLabel[] = "Label2";
constexpr char kAge[] = "age";
constexpr char kWeight[] = "vashves";
constexpr char kSex[] = "pol";
constexpr char kActivity[] = "active";
constexpr char kCalculate[] = "Button1";
constexpr char kReport[] = "CaloriOtchet";
constexpr char kClearLists[] = "ClearLists";
constexpr char kClearListsBox[] = "ClearListsConfirmation";
}  // namespace calorie_tab_names

// The food search popup, placed inside the products box.
constexpr QSize kFoodSearchSize(480, 200);
constexpr int kFoodSearchTop = 36;

// The index of the item that the field shows, whether picked from the list
// or typed (the field completes typed text to an item); -1 for any other
// text, such as the prompt or a text typed over a picked item.
int PickedItem(const QComboBox* combo) {
  return combo->findText(combo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

}  // namespace

CalorieTab::CalorieTab(const OwnFoodCatalogue& foods, const PortionLoader& portions, char separator,
                       Anchors& anchors)
    : ownFoods_(foods), catalogue_(foods.Products()), portions_(portions), separator_(separator) {
  setObjectName(QLatin1String(calorie_tab_names::kTab));
  CreateProductLists(anchors);
  CreatePersonalData();
  CreateReport(anchors);
  CreateTabOrder();
  CreateClearListsAction();
  ShowOwnFoodRows();
  connect(calculateButton_, &QPushButton::clicked, this, &CalorieTab::Calculate);
  // Enter in a personal-data field presses «Посчитать», as it does on the
  // button itself; in an open drop-down list it picks the item instead.
  for (QLineEdit* field :
       {ageEdit_, weightEdit_, sexCombo_->lineEdit(), activityCombo_->lineEdit()}) {
    PressOnEnter(field, calculateButton_);
  }
  CreateCalculator();
}

void CalorieTab::CreateCalculator() {
  std::array<const ProductList*, kGroupCount> lists;
  std::transform(productLists_.begin(), productLists_.end(), lists.begin(),
                 [](const ProductListEditor* list) { return &list->Rows(); });
  calculator_ = std::make_unique<MealCalculator>(catalogue_, lists);
}

void CalorieTab::ShowOwnFoods() {
  ShowOwnFoodRows();
  // An own food gone with its grams leaves nothing to clear, and rows taken
  // away tell no change of data.
  clearListsAction_->setEnabled(FilledAmounts() > 0);
  CreateCalculator();
  // The search indexes the names when it is made: made again at its next use.
  if (foodSearch_) {
    foodSearch_->close();
    foodSearch_->deleteLater();
    foodSearch_ = nullptr;
  }
}

void CalorieTab::ShowOwnFoodRows() {
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    const std::vector<std::string>& names = catalogue_.Names[group];
    std::vector<ProductRows::OwnRow> own;
    for (std::size_t row = ownFoods_.FileRows(static_cast<int>(group)); row < names.size(); ++row) {
      const OwnFood* food = ownFoods_.InRow(static_cast<int>(group), static_cast<int>(row));
      own.push_back({names[row], food && food->kind == OwnFoodKind::kDish ? RowKind::kOwnDish
                                                                          : RowKind::kOwnFood});
    }
    productLists_[group]->SetOwnRows(ownFoods_.FileRows(static_cast<int>(group)), own);
  }
}

CalorieTab::~CalorieTab() = default;

void CalorieTab::CreateProductLists(Anchors& anchors) {
  productsBox_ = MakeGroupBox(this, calorie_tab_names::kProductsBox, "Продукты");
  anchors.Add(productsBox_, {8, 16, 893, 481}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
  // The products box has the menu bar's colour and a hand pointer over it
  // and its captions; the lists keep the ordinary pointer.
  QPalette palette = productsBox_->palette();
  palette.setColor(QPalette::Window, QApplication::palette("QMenuBar").color(QPalette::Window));
  productsBox_->setPalette(palette);
  productsBox_->setAutoFillBackground(true);
  productsBox_->setCursor(Qt::PointingHandCursor);

  // The captions first, then the lists in group order: the order in which
  // the calculator takes the lists.
  std::array<QLabel*, kGroupCount> captions;
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    const ProductGroupView& view = kProductGroupViews[group];
    captions[group] = MakeLabel(productsBox_, view.captionName, view.caption,
                                view.listAt + QPoint(view.captionShift, -kCaptionAbove));
  }
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    const ProductGroupView& view = kProductGroupViews[group];
    auto* list = new ProductListEditor(productsBox_);
    list->setObjectName(QLatin1String(view.listName));
    list->setGeometry(QRect(view.listAt, kProductListSize));
    list->setCursor(Qt::ArrowCursor);
    NameByLabel(list, captions[group]);
    const std::vector<std::string>& names = catalogue_.Names[group];
    list->InsertRows(std::span(names).first(ownFoods_.FileRows(static_cast<int>(group))));
    connect(list, &ProductListEditor::PortionRequested, this,
            [this, group](int row) { OpenPortionPicker(static_cast<int>(group), row); });
    productLists_[group] = list;
  }
}

void CalorieTab::CreatePersonalData() {
  QGroupBox* box =
      MakeGroupBox(this, calorie_tab_names::kPersonalDataBox, "Ваши личные параметры ");
  box->setGeometry(8, 504, 265, 129);
  QLabel* ageLabel = MakeLabel(box, calorie_tab_names::kAgeLabel, "Ваш возраст:", {8, 32});
  QLabel* weightLabel = MakeLabel(box, calorie_tab_names::kWeightLabel, "Ваш вес", {8, 56});
  QLabel* sexLabel = MakeLabel(box, calorie_tab_names::kSexLabel, "Ваш пол:", {8, 80});
  QLabel* activityLabel =
      MakeLabel(box, calorie_tab_names::kActivityLabel, "Активность:", {8, 104});
  ageEdit_ = MakeEdit(box, calorie_tab_names::kAge, {80, 24, 177, 21});
  weightEdit_ = MakeEdit(box, calorie_tab_names::kWeight, {80, 48, 177, 21});
  sexCombo_ = MakeCombo(box, calorie_tab_names::kSex, {80, 72, 178, 21}, kSexItems);
  activityCombo_ = MakeCombo(box, calorie_tab_names::kActivity, {80, 96, 178, 21}, kActivityItems);
  NameByLabel(ageEdit_, ageLabel);
  NameByLabel(weightEdit_, weightLabel);
  NameByLabel(sexCombo_, sexLabel);
  NameByLabel(activityCombo_, activityLabel);
  activityCombo_->setEditText(FromUtf8(kActivityPrompt));
  OpenAsWideAsItsItems(activityCombo_);
}

void CalorieTab::CreateReport(Anchors& anchors) {
  calculateButton_ = MakeCalculateButton(this, calorie_tab_names::kCalculate, {8, 660, 105, 25});
  anchors.Add(calculateButton_, calculateButton_->geometry(), Qt::LeftEdge | Qt::BottomEdge);

  report_ = new QTextEdit(this);
  report_->setObjectName(QLatin1String(calorie_tab_names::kReport));
  report_->setAccessibleName(QStringLiteral("Отчет по пищевой ценности"));
  KeepLightBackground(report_, QPalette::Base);
  report_->setReadOnly(true);
  // Read-only, yet with a caret that the keyboard moves, so that the report
  // can be walked and read line by line.
  report_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  report_->setAcceptRichText(false);
  report_->setUndoRedoEnabled(false);
  report_->setTabChangesFocus(true);
  report_->setLineWrapMode(QTextEdit::WidgetWidth);
  report_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  report_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  AddPrintToContextMenu(report_, &reportActions_);
  ShowFocusFrame(report_);
  anchors.Add(report_, {280, 508, 618, 151}, kAllEdges);
}

void CalorieTab::CreateTabOrder() {
  QWidget* previous = ageEdit_;
  const auto chain = [&previous](QWidget* next) {
    QWidget::setTabOrder(previous, next);
    previous = next;
  };
  chain(activityCombo_);
  chain(sexCombo_);
  chain(weightEdit_);
  for (ProductListEditor* list : productLists_) chain(list);
  chain(calculateButton_);
  chain(report_);
}

void CalorieTab::CreateClearListsAction() {
  clearListsAction_ = new QAction(QStringLiteral("Очистить списки"), this);
  clearListsAction_->setObjectName(QLatin1String(calorie_tab_names::kClearLists));
  clearListsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace));
  clearListsAction_->setEnabled(false);
  connect(clearListsAction_, &QAction::triggered, this, &CalorieTab::AskAndClearLists);
  for (ProductListEditor* list : productLists_) {
    // Its context menu offers the list's actions after its own entries.
    list->addAction(clearListsAction_);
    connect(&list->Rows(), &QAbstractItemModel::dataChanged, clearListsAction_,
            [this] { clearListsAction_->setEnabled(FilledAmounts() > 0); });
  }
}

void CalorieTab::AskAndClearLists() {
  // An amount being typed counts, and goes, with the others.
  FinishTyping();
  const int filled = FilledAmounts();
  if (filled == 0) return;
  // «у 1 продукта», «у 21 продукта», «у 3 продуктов», «у 11 продуктов».
  const bool singular = filled % 10 == 1 && filled % 100 != 11;
  const Question question{
      calorie_tab_names::kClearListsBox, QStringLiteral("Очистить списки"),
      QStringLiteral("Стереть граммы, вписанные у %1 %2, во всех списках?")
          .arg(filled)
          .arg(singular ? QStringLiteral("продукта") : QStringLiteral("продуктов")),
      QStringLiteral("Очистить"), true};
  if (Confirm(this, question)) ClearAmounts();
}

void CalorieTab::ClearAmounts() {
  for (ProductListEditor* list : productLists_) list->ClearAmounts();
}

int CalorieTab::FilledAmounts() const {
  int filled = 0;
  for (const ProductListEditor* list : productLists_) filled += list->Rows().FilledAmounts();
  return filled;
}

PersonalData CalorieTab::Person() const {
  return {ageEdit_->text().toStdString(), weightEdit_->text().toStdString(),
          sexCombo_->currentText().toStdString(), PickedItem(sexCombo_),
          PickedItem(activityCombo_)};
}

QString CalorieTab::PersonText() const {
  QStringList parts;
  parts << QStringLiteral("возраст ") + ageEdit_->text()
        << QStringLiteral("вес ") + weightEdit_->text();
  for (const QComboBox* combo : {sexCombo_, activityCombo_}) {
    if (PickedItem(combo) >= 0) parts << combo->currentText().trimmed();
  }
  return parts.join(QStringLiteral(", "));
}

void CalorieTab::FillPerson(const PersonalData& person) {
  if (!person.age.empty()) ageEdit_->setText(QString::fromStdString(person.age));
  if (!person.weight.empty()) weightEdit_->setText(QString::fromStdString(person.weight));
  if (!person.sex.empty()) {
    const QString sex = QString::fromStdString(person.sex);
    const int item = sexCombo_->findText(sex, Qt::MatchExactly | Qt::MatchCaseSensitive);
    item >= 0 ? sexCombo_->setCurrentIndex(item) : sexCombo_->setEditText(sex);
  }
  if (person.activityIndex >= 0 && person.activityIndex < activityCombo_->count()) {
    activityCombo_->setCurrentIndex(person.activityIndex);
  }
}

void CalorieTab::CalculateMeal() {
  const PersonalData person = Person();
  std::optional<MealFigures> figures;
  {
    RichEditSink sink(report_);
    figures = calculator_->Press(person, separator_, sink, normsChoice_);
  }
  if (figures) {
    emit Reported(*figures);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Ошибка расчетов"),
                  QStringLiteral("Вы ввели не все личные данные"), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  FitTitle(box);
  box.exec();
}

void CalorieTab::MakeAmountCurrent(int group, int row) {
  productLists_[static_cast<std::size_t>(group)]->MakeAmountCurrent(row);
}

void CalorieTab::AddReportAction(QAction* action) {
  reportActions_.append(action);
}

void CalorieTab::SetAmount(int group, int row, const QString& amount) {
  productLists_[static_cast<std::size_t>(group)]->SetAmount(row, amount);
}

std::string CalorieTab::Amount(int group, int row) const {
  return productLists_[static_cast<std::size_t>(group)]->Rows().Amount(row);
}

void CalorieTab::FinishTyping() {
  for (ProductListEditor* list : productLists_) list->FinishTyping();
}

void CalorieTab::Calculate() {
  RunHandler(this, [this] { CalculateMeal(); });
}

void CalorieTab::OpenPortionPicker(int group, int row) {
  ProductListEditor* list = productLists_[static_cast<std::size_t>(group)];
  if (!portionPicker_) {
    portionPicker_ = new PortionPicker(separator_, this);
    connect(portionPicker_, &PortionPicker::Chosen, this, [this](const QString& grams) {
      const auto [chosenGroup, chosenRow] = portionCell_;
      SetAmount(chosenGroup, chosenRow, grams);
      MakeAmountCurrent(chosenGroup, chosenRow);
    });
  }
  portionCell_ = {group, row};
  const std::string food = list->Rows().Key(row);
  // A food without measures is offered the grams its cell held last, when
  // they are grams.
  const auto lastTyped =
      TryParseDecimal(list->Rows().LastAmount(row).trimmed().toStdString(), separator_);
  // An own food has its own measures; its name is no product's of the file.
  const OwnFood* own = ownFoods_.InRow(group, row);
  const std::span<const Portion> measures =
      own ? std::span<const Portion>(own->portions) : portions_.File().Portions.Of(food);
  const QScreen* screen = list->screen();
  portionPicker_->Open(FromUtf8(food), PortionChoices(measures, lastTyped),
                       list->AmountCellOnScreen(row),
                       screen ? screen->availableGeometry() : QRect());
}

void CalorieTab::ShowFoodSearch() {
  if (!foodSearch_) {
    foodSearch_ = new FoodSearch(catalogue_.Names, this);
    connect(foodSearch_, &FoodSearch::Chosen, this, &CalorieTab::MakeAmountCurrent);
  }
  // Across the top of the products box, below the first row of captions:
  // the lists stay in sight around it.
  // The box may be scrolled partly out of sight on a small screen: the
  // popup then stays inside the screen's free area.
  const QPoint box = productsBox_->mapToGlobal(QPoint(0, 0));
  QRect place(box.x() + (productsBox_->width() - kFoodSearchSize.width()) / 2,
              box.y() + kFoodSearchTop, kFoodSearchSize.width(), kFoodSearchSize.height());
  if (const QScreen* screen = productsBox_->screen()) {
    place = FitToScreen(place, screen->availableGeometry());
  }
  foodSearch_->Open(place);
}

}  // namespace vitogram
