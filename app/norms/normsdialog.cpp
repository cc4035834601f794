/*
 * Shows one table row per report line, with the norm that the selected source gives beside an
 * editable norm of the user's own. The constructor fills the table, and each change of source
 * reruns ShowSourceNorms, which rewrites the norm column and the note above the table but leaves
 * the own norms alone. What the user types stays as cell text until accept() reads the cells,
 * passes the finished choice to the caller's keep_ and, if that succeeds, stores it and closes.
 * The same index serves as table row, report block and entry in the norm arrays, so their orders
 * must stay equal.
 */
#include "app/norms/normsdialog.h"

#include <exception>
#include <string>
#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/kit/errordisplay.h"
#include "app/kit/nutrientnames.h"
#include "app/kit/screenfit.h"
#include "app/kit/utf8.h"
#include "meal/mr2021.h"
#include "number/decimal.h"

namespace vitogram {
namespace {

namespace norms_dialog_names {
// Qt object names, kept together because a lookup by name, such as findChild, depends on their
// exact spelling.
constexpr char kDialog[] = "NormsDialog";
constexpr char kSource[] = "NormsSource";
constexpr char kPersonNote[] = "NormsPersonNote";
constexpr char kTable[] = "NormsTable";
constexpr char kButtons[] = "NormsButtons";
}  // namespace norms_dialog_names

// Asked for in the constructor; showEvent passes the window to the screen fit afterwards.
constexpr QSize kNormsDialogSize(900, 720);

QString LineName(std::size_t block) {
  return FromUtf8(kChartNutrientNames[block].name);
}

// A line without a norm shows the fixed text, followed by the reason when there is one. A number
// that cannot be formatted is caught here, so one bad line shows its own text and the remaining
// rows are still filled.
QString SourceNormText(const Norm& norm, std::size_t block, char separator) {
  if (norm.kind == NormKind::Unset) {
    QString text = FromUtf8(kNoNormText);
    if (!norm.why.empty()) text += QStringLiteral(": ") + FromUtf8(norm.why);
    return text;
  }
  try {
    return FromUtf8(NormText(norm, kReportBlocks[block].unit, separator));
  } catch (const FloatingPointError&) {
    return QStringLiteral("вне диапазона");
  }
}

// An own norm's editor: Enter ends the number being typed and no more, as
// in a product list, so that typing several norms never closes the dialog
// by the way; Enter on the table then presses OK.
class OwnNormDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The commit has to come before the close, because closing gives up the editor together
        // with its text. NoHint keeps the view from opening an editor in a neighbouring cell.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        // Consuming the key stops it from travelling up to the dialog, where Enter would press the
        // default button.
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }
};

QTableWidgetItem* FixedCell(const QString& text) {
  // A table item shows its text as plain text.
  auto* cell = new QTableWidgetItem(text);
  // ItemIsEditable is left out, so the table's edit triggers have no effect on these cells.
  cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  // Rows do not wrap, so a text too long for its column can still be read in full here.
  cell->setToolTip(text);
  return cell;
}

}  // namespace

NormsDialog::NormsDialog(const NormsChoice& choice, const PersonalData& person,
                         const QString& personText, char separator, Keep keep, QWidget* parent)
    : QDialog(parent),
      person_(person),
      separator_(separator),
      keep_(std::move(keep)),
      choice_(choice) {
  setObjectName(QLatin1String(norms_dialog_names::kDialog));
  setWindowTitle(QStringLiteral("Нормы"));

  source_ = new QComboBox;
  source_->setObjectName(QLatin1String(norms_dialog_names::kSource));
  source_->addItem(QStringLiteral("Таблицы программы"));
  source_->addItem(FromUtf8(kMr2021Name));
  // The index is cast to and from NormsSource, so the items above must be added in the order of
  // the enum's values.
  source_->setCurrentIndex(static_cast<int>(choice.source));
  source_->setAccessibleName(QStringLiteral("Источник норм"));

  personNote_ = new QLabel;
  personNote_->setObjectName(QLatin1String(norms_dialog_names::kPersonNote));
  personNote_->setTextFormat(Qt::PlainText);
  personNote_->setWordWrap(true);
  personText_ = personText;

  table_ = new QTableWidget(static_cast<int>(kReportBlockCount), kColumnCount);
  table_->setObjectName(QLatin1String(norms_dialog_names::kTable));
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("Строка"), QStringLiteral("Норма"), QStringLiteral("Своя норма")});
  table_->verticalHeader()->hide();
  // Row height follows the dialog's font: a font 17 pixels high gives rows of 25.
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  table_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  // Tab leaves the table for the buttons; the arrows move between its cells.
  table_->setTabKeyNavigation(false);
  table_->setItemDelegateForColumn(kOwn, new OwnNormDelegate(table_));
  table_->setWordWrap(false);
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionResizeMode(kLine, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(kNorm, QHeaderView::Stretch);
  header->setSectionResizeMode(kOwn, QHeaderView::Interactive);
  header->resizeSection(kOwn, fontMetrics().horizontalAdvance(QStringLiteral("Своя норма")) + 40);
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    const int row = static_cast<int>(block);
    table_->setItem(row, kLine,
                    FixedCell(LineName(block) + QStringLiteral(", ") + FromUtf8(ChartUnit(block))));
    // Every row gets an item here, even an empty one, because accept() reads the cell's text
    // without a null check.
    auto* own = new QTableWidgetItem(
        choice.own[block] ? FromUtf8(FormatDecimal(*choice.own[block], separator)) : QString());
    own->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    own->setToolTip(QStringLiteral("Своя норма: ") + LineName(block));
    table_->setItem(row, kOwn, own);
  }
  // Called directly because the source was set before its signal is connected below; the table and
  // the note must already exist.
  ShowSourceNorms();
  table_->setCurrentCell(0, kOwn);
  table_->installEventFilter(this);

  auto* hint = new QLabel(
      QStringLiteral("Своя норма заменяет норму строки при любом источнике: в отчёте, в дневнике, "
                     "на диаграмме и в «Где взять?». Пустая клетка — без своей нормы; Delete "
                     "очищает клетку. Дробную часть отделяйте знаком «%1». Новые нормы войдут "
                     "в отчёт при следующем «Посчитать».")
          .arg(QLatin1Char(separator)));
  hint->setTextFormat(Qt::PlainText);
  hint->setWordWrap(true);

  auto* buttons = new QDialogButtonBox;
  buttons->setObjectName(QLatin1String(norms_dialog_names::kButtons));
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &NormsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &NormsDialog::reject);
  connect(source_, &QComboBox::currentIndexChanged, this, &NormsDialog::ShowSourceNorms);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("&Источник норм:"), source_);
  auto* tableLabel = new QLabel(QStringLiteral("&Нормы строк отчёта:"));
  tableLabel->setBuddy(table_);
  table_->setAccessibleName(QStringLiteral("Нормы строк отчёта"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(personNote_);
  layout->addWidget(tableLabel);
  layout->addWidget(table_, 1);
  layout->addWidget(hint);
  layout->addWidget(buttons);
  resize(kNormsDialogSize);
  source_->setFocus(Qt::OtherFocusReason);
}

// Takes the source from the combo box but the own norms from the last kept choice, not from the
// cells; accept() fills those in itself.
NormsChoice NormsDialog::Choice() const {
  NormsChoice shown = choice_;
  shown.source = static_cast<NormsSource>(source_->currentIndex());
  return shown;
}

void NormsDialog::ShowSourceNorms() {
  // The own norms are left empty so that the column shows what the source alone gives.
  const NormsChoice source{static_cast<NormsSource>(source_->currentIndex()), {}};
  const QString tab = QStringLiteral("на вкладке «Калькулятор калорий»");
  // The fallback norms and note are set first. If the age or weight is not a number,
  // ComputeLineNorms throws before the assignment, so these norms stay and only the note changes.
  LineNorms norms = LineNormsWithoutPersonalData(source);
  QString note = QStringLiteral("Личные данные ") + tab +
                 QStringLiteral(" введены не все: показаны нормы, которым они не нужны.");
  if (PersonalDataComplete(person_)) {
    try {
      norms = ComputeLineNorms(person_.age, person_.weight, person_.sexIndex, person_.activityIndex,
                               source, separator_);
      note = QStringLiteral("Нормы для личных данных ") + tab + QStringLiteral(": ") + personText_ +
             u'.';
    } catch (const ConversionError& failure) {
      note = QStringLiteral("Возраст или вес ") + tab + QStringLiteral(" — не число (") +
             FromUtf8(failure.what()) +
             QStringLiteral("): показаны нормы, которым личные данные не нужны.");
    }
  }
  personNote_->setText(note);
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    // setItem deletes the cell it replaces, so repeated source changes do not pile up items.
    table_->setItem(static_cast<int>(block), kNorm,
                    FixedCell(SourceNormText(norms[block], block, separator_)));
  }
}

void NormsDialog::accept() {
  // Ends the own norm being typed (its editor gives it to the table as it
  // loses the focus), so that it is read too.
  QWidget* focused = QApplication::focusWidget();
  if (focused && focused != table_ && table_->isAncestorOf(focused)) {
    table_->setFocus(Qt::OtherFocusReason);
  }
  // A working copy: if the fourth row is refused, the three norms already read into it are dropped
  // and choice_ is untouched.
  NormsChoice chosen = Choice();
  for (std::size_t block = 0; block < kReportBlockCount; ++block) {
    const int row = static_cast<int>(block);
    try {
      chosen.own[block] = ReadOwnNorm(table_->item(row, kOwn)->text().toStdString(),
                                      kChartNutrientNames[block].name, separator_);
    } catch (const OwnNormError& refused) {
      // The first refused norm ends the reading; after the message its cell becomes current, ready
      // for correction, and the dialog stays open.
      ShowDefaultError(this, refused.what());
      table_->setCurrentCell(row, kOwn);
      table_->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  try {
    // The caller's function may throw, for example when it cannot store the choice; the dialog
    // then stays open with everything typed still in the cells.
    keep_(chosen);
  } catch (const std::exception& failure) {
    ShowDefaultError(this, failure.what());
    return;
  }
  // Set only after keep_ has returned, so Choice() never reports own norms that were not kept.
  choice_ = chosen;
  QDialog::accept();
}

bool NormsDialog::eventFilter(QObject* watched, QEvent* event) {
  // The table has the keys only while no own norm is being typed: the
  // editor has them then.
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    QTableWidgetItem* current = table_->currentItem();
    if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) && current &&
        current->column() == kOwn) {
      // Empties the text but leaves the item in place, since accept() needs one in every row.
      current->setText({});
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void NormsDialog::showEvent(QShowEvent* event) {
  // Fits the window once, so showing it again does not undo a move or resize by the user; without
  // a screen the flag stays unset and the next show tries again.
  if (!placed_ && screen()) {
    placed_ = true;
    FitWindowToItsScreen(this);
  }
  QDialog::showEvent(event);
}

}  // namespace vitogram
