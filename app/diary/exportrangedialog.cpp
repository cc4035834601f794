/*
 * Lets the user choose the first and last day of a diary export, starting from the month around
 * the given day. Both buttons end in the dialog's own slots, and accept() closes it only when both
 * fields hold finished dates in the right order. After acceptance, First() is therefore never
 * later than Last().
 */
#include "app/diary/exportrangedialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/diary/datefield.h"
#include "app/diary/diarydates.h"
#include "app/kit/errordisplay.h"

namespace vitogram {
namespace {

namespace export_range_names {
constexpr char kDialog[] = "ExportRangeDialog";
constexpr char kFrom[] = "ExportFrom";
constexpr char kTo[] = "ExportTo";
constexpr char kButtons[] = "ExportRangeButtons";
}  // namespace export_range_names

}  // namespace

ExportRangeDialog::ExportRangeDialog(QDate today, QWidget* parent) : QDialog(parent) {
  setObjectName(QLatin1String(export_range_names::kDialog));
  setWindowTitle(QStringLiteral("Экспорт дневника"));
  const auto [first, last] = MonthOf(today);
  from_ = MakeDiaryDateEdit(export_range_names::kFrom, first);
  to_ = MakeDiaryDateEdit(export_range_names::kTo, last);

  auto* buttons = new QDialogButtonBox;
  buttons->setObjectName(QLatin1String(export_range_names::kButtons));
  // AcceptRole makes a click emit accepted(), which leads to the checks in accept(); as the
  // default button it also answers Enter.
  buttons->addButton(QStringLiteral("Далее…"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &ExportRangeDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ExportRangeDialog::reject);

  auto* fields = new QFormLayout;
  // The ampersand gives the label an Alt shortcut, and the form layout makes it lead to the field
  // beside it.
  fields->addRow(QStringLiteral("&С:"), from_);
  fields->addRow(QStringLiteral("&По:"), to_);
  auto* layout = new QVBoxLayout(this);
  auto* note =
      new QLabel(QStringLiteral("Какие дни записать в файл CSV (для электронной таблицы):"));
  note->setWordWrap(true);
  layout->addWidget(note);
  layout->addLayout(fields);
  layout->addWidget(buttons);
}

Date ExportRangeDialog::First() const {
  return ToDiaryDate(from_->date());
}

Date ExportRangeDialog::Last() const {
  return ToDiaryDate(to_->date());
}

// The fields are checked left to right, and a refusal in the first skips the second.
void ExportRangeDialog::accept() {
  // A date being typed is taken first, or refused with its message.
  if (!from_->FinishTyping() || !to_->FinishTyping()) return;
  // Equal dates pass, giving a range of one day.
  if (from_->date() > to_->date()) {
    ShowDefaultError(this, "Начало периода позже его конца");
    from_->setFocus(Qt::OtherFocusReason);
    return;
  }
  QDialog::accept();
}

}  // namespace vitogram
