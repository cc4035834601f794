#include "app/bmi/bmitab.h"

#include <string>
#include <utility>

#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/kit/anchors.h"
#include "app/kit/controls.h"
#include "app/kit/errordisplay.h"
#include "app/kit/lightbox.h"
#include "app/kit/regional.h"
#include "app/report/printing.h"
#include "app/report/reportsinks.h"
#include "bmi/bmi.h"

namespace vitogram {
namespace {

// The controls' object names; users' tools and the tests find the controls
// by them.
namespace bmi_tab_names {
constexpr char kTab[] = "TabSheet2";
constexpr char kDataBox[] = "GroupBox3";
constexpr char kWeightLabel[] = "Label15";
constexpr char kHeightLabel[] = "Label16";
constexpr char kAgeLabel[] = "Label17";
constexpr char kWeight[] = "ves";
constexpr char kHeight[] = "rost";
constexpr char kAge[] = "vozrast";
constexpr char kCalculate[] = "CalcIMTButton";
constexpr char kReport[] = "IMTOtchetMemo";
}  // namespace bmi_tab_names

}  // namespace

BmiTab::BmiTab(char separator, Anchors& anchors) : separator_(separator) {
  setObjectName(QLatin1String(bmi_tab_names::kTab));
  CreateUi(anchors);
  CreateTabOrder();
  connect(calculateButton_, &QPushButton::clicked, this,
          [this] { RunHandler(this, [this] { CalculateBmi(); }); });
  // Enter in a field presses «Посчитать», as it does on the button itself.
  for (QLineEdit* field : {weightEdit_, heightEdit_, ageEdit_})
    PressOnEnter(field, calculateButton_);
}

void BmiTab::CreateUi(Anchors& anchors) {
  QGroupBox* box = MakeGroupBox(this, bmi_tab_names::kDataBox, " Введите ваши данные ");
  box->setGeometry(8, 8, 265, 97);
  QLabel* weightLabel = MakeLabel(box, bmi_tab_names::kWeightLabel, "Ваш вес (кг):", {16, 24});
  QLabel* heightLabel = MakeLabel(box, bmi_tab_names::kHeightLabel, "Ваш рост (см):", {16, 48});
  QLabel* ageLabel = MakeLabel(box, bmi_tab_names::kAgeLabel, "Ваш возраст:", {16, 72});
  weightEdit_ = MakeEdit(box, bmi_tab_names::kWeight, {96, 16, 161, 21});
  heightEdit_ = MakeEdit(box, bmi_tab_names::kHeight, {96, 40, 161, 21});
  ageEdit_ = MakeEdit(box, bmi_tab_names::kAge, {96, 64, 161, 21});
  NameByLabel(weightEdit_, weightLabel);
  NameByLabel(heightEdit_, heightLabel);
  NameByLabel(ageEdit_, ageLabel);

  calculateButton_ = MakeCalculateButton(this, bmi_tab_names::kCalculate, {8, 120, 113, 25});

  // Drawn 818 wide, which would put 200 pixels of it beyond the tab's right
  // edge and out of sight; it ends 8 pixels inside the tab instead, like
  // the report box of the calorie tab, and keeps that distance.
  report_ = new QPlainTextEdit(this);
  report_->setObjectName(QLatin1String(bmi_tab_names::kReport));
  report_->setAccessibleName(QStringLiteral("Отчет ИМТ"));
  KeepLightBackground(report_, QPalette::Base);  // looks like the calorie tab's report
  report_->setTabChangesFocus(true);
  report_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  report_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  report_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  AddPrintToContextMenu(report_);
  ShowFocusFrame(report_);
  anchors.Add(report_, {288, 8, 610, 675}, kAllEdges);
}

void BmiTab::CreateTabOrder() {
  QWidget::setTabOrder(weightEdit_, heightEdit_);
  QWidget::setTabOrder(heightEdit_, ageEdit_);
  QWidget::setTabOrder(ageEdit_, calculateButton_);
  QWidget::setTabOrder(calculateButton_, report_);
}

BmiTab::Texts BmiTab::Typed() const {
  return {weightEdit_->text().toStdString(), heightEdit_->text().toStdString(),
          ageEdit_->text().toStdString()};
}

void BmiTab::Fill(const Texts& texts) {
  for (const auto& [field, text] :
       {std::pair{weightEdit_, &texts.weight}, std::pair{heightEdit_, &texts.height},
        std::pair{ageEdit_, &texts.age}}) {
    if (!text->empty()) field->setText(QString::fromStdString(*text));
  }
}

void BmiTab::CalculateBmi() {
  const Texts typed = Typed();
  MemoSink memo(report_);
  CalcIMT({typed.weight, typed.height, typed.age},
          ShortDateText(QLocale::system(), QDate::currentDate()), separator_, memo);
}

}  // namespace vitogram
