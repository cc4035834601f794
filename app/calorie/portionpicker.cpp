#include "app/calorie/portionpicker.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/kit/screenfit.h"
#include "app/kit/utf8.h"

namespace vitogram {
namespace {

// The controls' object names; users' tools and the tests find them by them.
namespace portion_names {
constexpr char kPopup[] = "PortionPicker";
constexpr char kFood[] = "PortionFood";
constexpr char kList[] = "PortionList";
constexpr char kCount[] = "PortionCount";
constexpr char kGrams[] = "PortionGrams";
constexpr char kWrite[] = "PortionWrite";
}  // namespace portion_names

// Counts go in halves, from half a measure to a hundred measures.
constexpr Decimal4 kHalf = kDecimal4Scale / 2;
constexpr int kMaxHalves = 200;

// The list shows this many measures before it scrolls, and is this wide at
// least and at most.
constexpr int kVisibleChoices = 8;
constexpr int kMinWidth = 280;
constexpr int kMaxWidth = 460;

}  // namespace

// The count of measures, in halves, written and read with the decimal
// separator: 0,5, 1, 1,5 … 100. Its value is the number of halves, so that no
// count passes through binary floating point.
class PortionCountBox : public QSpinBox {
 public:
  PortionCountBox(char separator, QWidget* parent) : QSpinBox(parent), separator_(separator) {
    const QString escaped = QRegularExpression::escape(QString(QChar(separator)));
    whole_.setPattern(QStringLiteral("^\\d{1,3}(?:%1\\d{1,4})?$").arg(escaped));
    begun_.setPattern(QStringLiteral("^\\d{0,3}(?:%1\\d{0,4})?$").arg(escaped));
    setRange(1, kMaxHalves);
  }

  Decimal4 Count() const { return Decimal4{value()} * kHalf; }
  // Whether the text in the box is a count, rather than one being typed.
  bool HoldsACount() const { return Halves(cleanText()).has_value(); }

 protected:
  QString textFromValue(int halves) const override {
    return FromUtf8(FormatDecimal(Decimal4{halves} * kHalf, separator_));
  }
  int valueFromText(const QString& text) const override { return Halves(text).value_or(value()); }
  QValidator::State validate(QString& text, int& /*position*/) const override {
    if (Halves(text)) return QValidator::Acceptable;
    return begun_.match(text).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
  }

 private:
  std::optional<int> Halves(const QString& text) const {
    if (!whole_.match(text).hasMatch()) return std::nullopt;
    const auto count = TryParseDecimal(text.toStdString(), separator_);
    if (!count || *count % kHalf != 0) return std::nullopt;
    const Decimal4 halves = *count / kHalf;
    if (halves < 1 || halves > kMaxHalves) return std::nullopt;
    return static_cast<int>(halves);
  }

  const char separator_;
  QRegularExpression whole_;  // a count as it may be written
  QRegularExpression begun_;  // the start of one
};

PortionPicker::PortionPicker(char separator, QWidget* parent)
    : QFrame(parent, Qt::Popup), separator_(separator) {
  setObjectName(QLatin1String(portion_names::kPopup));
  setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  // A popup is a window of its own, which takes no font from its parent.
  if (parent) setFont(parent->font());

  food_ = new QLabel(this);
  food_->setObjectName(QLatin1String(portion_names::kFood));
  food_->setTextFormat(Qt::PlainText);
  food_->setWordWrap(true);

  list_ = new QListWidget(this);
  list_->setObjectName(QLatin1String(portion_names::kList));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setTextElideMode(Qt::ElideMiddle);
  list_->setUniformItemSizes(true);
  list_->installEventFilter(this);

  auto* countLabel = new QLabel(QStringLiteral("Количество:"), this);
  count_ = new PortionCountBox(separator, this);
  count_->setObjectName(QLatin1String(portion_names::kCount));
  count_->setAccessibleName(QStringLiteral("Количество порций"));
  count_->setAlignment(Qt::AlignRight);
  countLabel->setBuddy(count_);
  count_->installEventFilter(this);

  grams_ = new QLabel(this);
  grams_->setObjectName(QLatin1String(portion_names::kGrams));
  grams_->setTextFormat(Qt::PlainText);

  write_ = new QPushButton(QStringLiteral("Вписать"), this);
  write_->setObjectName(QLatin1String(portion_names::kWrite));
  write_->setAccessibleDescription(QStringLiteral("Вписать граммы в ячейку"));
  write_->installEventFilter(this);

  auto* countRow = new QHBoxLayout;
  countRow->addWidget(countLabel);
  countRow->addWidget(count_);
  countRow->addWidget(grams_, 1);
  countRow->addWidget(write_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);
  layout->addWidget(food_);
  layout->addWidget(list_);
  layout->addLayout(countRow);
  setFocusProxy(list_);
  QWidget::setTabOrder(list_, count_);
  QWidget::setTabOrder(count_, write_);

  connect(list_, &QListWidget::currentRowChanged, this, &PortionPicker::ShowGrams);
  connect(list_, &QListWidget::itemDoubleClicked, this, &PortionPicker::Choose);
  // Every new count, stepped or typed, and every keystroke that leaves no
  // count yet, which the box itself does not tell.
  connect(count_, &QSpinBox::textChanged, this, &PortionPicker::ShowGrams);
  connect(count_->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
          &PortionPicker::ShowGrams);
  connect(write_, &QPushButton::clicked, this, &PortionPicker::Choose);
}

PortionPicker::~PortionPicker() = default;

void PortionPicker::Open(const QString& food, std::vector<Portion> choices, const QRect& cell,
                         const QRect& available) {
  choices_ = std::move(choices);
  food_->setText(food);
  setAccessibleName(QStringLiteral("Порция: %1").arg(food));
  list_->setAccessibleName(QStringLiteral("Меры продукта «%1»").arg(food));
  list_->clear();
  int widest = 0;
  for (const Portion& choice : choices_) {
    const QString text = FromUtf8(PortionText(choice, separator_));
    list_->addItem(text);
    widest = std::max(widest, list_->fontMetrics().horizontalAdvance(text));
  }
  list_->setCurrentRow(0);
  count_->setValue(2);
  ShowGrams();

  // As many rows as there are measures, up to a few; as wide as the longest
  // measure, within bounds.
  const int rows = std::clamp(static_cast<int>(choices_.size()), 1, kVisibleChoices);
  list_->setFixedHeight(rows * list_->sizeHintForRow(0) + 2 * list_->frameWidth());
  const int margins = 2 * (list_->frameWidth() + 6) + 24;
  QSize size = sizeHint();
  size.setWidth(std::clamp(widest + margins, std::max(kMinWidth, size.width()), kMaxWidth));
  size.setHeight(heightForWidth(size.width()) > 0 ? heightForWidth(size.width()) : size.height());

  // Below the cell, where it fits; above it, where that leaves more in
  // sight; inside the screen's free area in any case.
  QRect place(QPoint(cell.left(), cell.bottom() + 1), size);
  if (place.bottom() > available.bottom() &&
      cell.top() - available.top() > available.bottom() - cell.bottom()) {
    place.moveBottom(cell.top() - 1);
  }
  setGeometry(FitToScreen(place, available));
  show();
  list_->setFocus(Qt::PopupFocusReason);
}

std::optional<Decimal4> PortionPicker::Grams() const {
  const int row = list_->currentRow();
  if (row < 0 || row >= static_cast<int>(choices_.size()) || !count_->HoldsACount()) {
    return std::nullopt;
  }
  return MultiplyDecimal(count_->Count(), choices_[static_cast<std::size_t>(row)].Grams);
}

void PortionPicker::ShowGrams() {
  const std::optional<Decimal4> grams = Grams();
  const QString total =
      grams ? QStringLiteral("= %1 г").arg(FromUtf8(FormatDecimal(*grams, separator_)))
            : QStringLiteral("= … г");
  grams_->setText(total);
  grams_->setAccessibleName(total);
  // Read with the count, which is where the keyboard is when it changes.
  count_->setAccessibleDescription(total);
  write_->setEnabled(grams.has_value());
}

void PortionPicker::Choose() {
  const std::optional<Decimal4> grams = Grams();
  if (!grams) return;
  // The cell gets its grams while the popup is still open, so that closing
  // it hands the focus back to the cell with its new text.
  emit Chosen(FromUtf8(FormatDecimal(*grams, separator_)));
  close();
}

bool PortionPicker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Choose();
      return true;
    case Qt::Key_Escape:
      close();
      return true;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
      // In the list, + and - step the count.
      if (watched != list_) break;
      count_->stepBy(key->key() == Qt::Key_Plus ? 1 : -1);
      return true;
    default:
      break;
  }
  // A count typed in the list goes to the count, in place of the one shown.
  const QString text = key->text();
  if (watched == list_ && text.size() == 1 && text[0].isDigit()) {
    count_->setFocus(Qt::TabFocusReason);
    count_->selectAll();
    QLineEdit* field = count_->findChild<QLineEdit*>();
    QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), text);
    QApplication::sendEvent(field, &typed);
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace vitogram
