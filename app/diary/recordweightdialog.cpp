/*
 * Builds a form with one editable field, the date, above read-only figures, and turns the user's
 * confirmation into a measurement. The constructor lays out the figures once from the texts and
 * measurement it is given. Confirming runs accept(), which settles the date, has the result of
 * Chosen() checked and only then closes the dialog as accepted. The stored measurement never
 * changes; Chosen() combines a copy of it with the date in the field at the time of the call.
 */
#include "app/diary/recordweightdialog.h"

#include <optional>
#include <string>

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/diary/datefield.h"
#include "app/diary/diarydates.h"
#include "app/kit/errordisplay.h"
#include "app/kit/utf8.h"

namespace vitogram {
namespace {

namespace record_weight_names {
constexpr char kDialog[] = "RecordWeightDialog";
constexpr char kDate[] = "WeightDate";
constexpr char kWeight[] = "WeightToRecord";
constexpr char kHeight[] = "HeightToRecord";
constexpr char kAge[] = "AgeToRecord";
constexpr char kBmi[] = "BmiToRecord";
constexpr char kClass[] = "ClassToRecord";
constexpr char kButtons[] = "RecordWeightButtons";
}  // namespace record_weight_names

constexpr int kRecordWeightWidth = 420;

// A figure of the dialog: plain text that the keyboard can reach and a
// screen reader reads by its label.
QLabel* Figure(const char* name, const QString& text) {
  auto* label = new QLabel(text);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  // QLabel resets its focus policy when the interaction flags change, so the policy must be set
  // after them for Tab to reach the figure.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  label->setFocusPolicy(Qt::StrongFocus);
  return label;
}

}  // namespace

RecordWeightDialog::RecordWeightDialog(const MeasurementTexts& texts,
                                       const Measurement& measurement, char separator, QDate today,
                                       QWidget* parent)
    : QDialog(parent), measurement_(measurement), today_(today) {
  setObjectName(QLatin1String(record_weight_names::kDialog));
  setWindowTitle(QStringLiteral("Записать в дневник"));
  // Created without a parent, like the figures; adding the form to the dialog's layout below gives
  // them the dialog as owner.
  date_ = MakeDiaryDateEdit(record_weight_names::kDate, today);

  const std::optional<Decimal4> bmi = MeasurementBmi(measurement);
  const std::string classes = MeasurementClass(measurement);
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("&Дата:"), date_);
  // QFormLayout makes a buddy itself only for labels passed as text, as for the date. A plain
  // QLabel field gets its label here with the buddy set by hand.
  const auto row = [fields](const QString& label, QLabel* figure) {
    auto* named = new QLabel(label);
    named->setBuddy(figure);
    fields->addRow(named, figure);
  };
  row(QStringLiteral("Вес (кг):"), Figure(record_weight_names::kWeight, FromUtf8(texts.weight)));
  row(QStringLiteral("Рост (см):"), Figure(record_weight_names::kHeight, FromUtf8(texts.height)));
  row(QStringLiteral("Возраст:"), Figure(record_weight_names::kAge, FromUtf8(texts.age)));
  // Without an index the row stays, with an empty figure.
  row(QStringLiteral("Индекс массы тела:"),
      Figure(record_weight_names::kBmi,
             bmi ? FromUtf8(FormatDecimal(*bmi, separator)) : QString()));
  row(QStringLiteral("Классификация:"),
      Figure(record_weight_names::kClass,
             classes.empty() ? QStringLiteral("нет: для этого индекса и возраста её не дают")
                             : FromUtf8(classes)));

  auto* buttons = new QDialogButtonBox;
  buttons->setObjectName(QLatin1String(record_weight_names::kButtons));
  QPushButton* record =
      buttons->addButton(QStringLiteral("Записать"), QDialogButtonBox::AcceptRole);
  record->setDefault(true);
  buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  // The button goes through the override, so the date checks run before the dialog can close.
  connect(buttons, &QDialogButtonBox::accepted, this, &RecordWeightDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &RecordWeightDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addStretch(1);
  layout->addWidget(buttons);
  // Room for a long classification beside its label.
  setMinimumWidth(kRecordWeightWidth);
  date_->setFocus(Qt::OtherFocusReason);
}

// Call it after the dialog is accepted: before that the date may still be half typed or one that
// accept() would refuse.
Measurement RecordWeightDialog::Chosen() const {
  Measurement chosen = measurement_;
  chosen.date = ToDiaryDate(date_->date());
  return chosen;
}

void RecordWeightDialog::accept() {
  // A date still being typed is taken or refused before anything is
  // recorded, never left behind for the one shown before it.
  if (!date_->FinishTyping()) return;
  // The check runs on the very measurement the caller will get, against the day passed to the
  // constructor, even if midnight has passed since.
  if (const std::optional<std::string> refusal =
          MeasurementRefusal(Chosen(), ToDiaryDate(today_))) {
    ShowDefaultError(this, *refusal);
    date_->setFocus(Qt::OtherFocusReason);
    return;
  }
  QDialog::accept();
}

}  // namespace vitogram
