#include "app/kit/controls.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

#include "app/kit/accessibility.h"
#include "app/kit/utf8.h"

namespace vitogram {
namespace {

// The width of the focus frame, in pixels at 96 dpi.
constexpr int kFocusFrameWidth = 2;

// Paints the frame over the box's own border while the box has the focus.
class FocusFrame : public QObject {
 public:
  explicit FocusFrame(QAbstractScrollArea* box) : QObject(box), box_(box) {
    box->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_) return false;
    switch (event->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        box_->update();
        return false;
      case QEvent::Paint: {
        // The box draws its border first (event() bypasses the filters);
        // the viewport, a child, covers the inside, so the frame shows on
        // the border only.
        static_cast<QObject*>(box_)->event(event);
        if (box_->hasFocus()) {
          QPainter painter(box_);
          QPen pen(box_->palette().color(QPalette::Active, QPalette::Highlight), kFocusFrameWidth);
          pen.setJoinStyle(Qt::MiterJoin);
          painter.setPen(pen);
          painter.drawRect(QRectF(box_->rect())
                               .adjusted(kFocusFrameWidth / 2.0, kFocusFrameWidth / 2.0,
                                         -kFocusFrameWidth / 2.0, -kFocusFrameWidth / 2.0));
        }
        return true;
      }
      default:
        return false;
    }
  }

 private:
  QAbstractScrollArea* box_;
};

// Shows a cell's whole text where its column cuts it off.
class ElidedTextTips : public QObject {
 public:
  explicit ElidedTextTips(QAbstractItemView* view)
      : QObject(view), view_(view), viewport_(view->viewport()) {
    viewport_->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Asked also while the view is taken apart: the view is touched only for
    // a tooltip.
    if (event->type() != QEvent::ToolTip || watched != viewport_) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = view_->indexAt(help->pos());
    if (!index.isValid() || index.data(Qt::ToolTipRole).isValid()) return false;
    const QString text = index.data(Qt::DisplayRole).toString();
    // The style draws a cell's text inside a margin on either side and
    // elides what does not fit.
    const int margin =
        view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
    const QRect cell = view_->visualRect(index);
    if (view_->fontMetrics().horizontalAdvance(text) + 2 * margin <= cell.width()) {
      QToolTip::hideText();
      return true;
    }
    QToolTip::showText(help->globalPos(), PlainToolTip(text), viewport_, cell);
    return true;
  }

 private:
  QAbstractItemView* view_;
  QWidget* viewport_;
};

}  // namespace

void ShowElidedTextInToolTips(QAbstractItemView* view) {
  new ElidedTextTips(view);
}

QLabel* MakeLabel(QWidget* parent, const char* name, std::string_view text, QPoint at) {
  auto* label = new QLabel(FromUtf8(text), parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->move(at);
  label->adjustSize();  // labels size themselves to their text
  return label;
}

void NameByLabel(QWidget* control, QLabel* label) {
  label->setBuddy(control);
  control->setAccessibleName(label->text());
  // An editable combo box's field takes the focus: it bears the label too.
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) {
    combo->lineEdit()->setAccessibleName(label->text());
  }
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, QRect design) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setGeometry(design);
  return edit;
}

QComboBox* MakeCombo(QWidget* parent, const char* name, QRect design,
                     std::span<const std::string_view> items) {
  auto* combo = new NamedComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  combo->setGeometry(design);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  for (std::string_view item : items) combo->addItem(FromUtf8(item));
  combo->setCurrentIndex(-1);
  return combo;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, std::string_view title) {
  auto* box = new QGroupBox(FromUtf8(title), parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

QPushButton* MakeCalculateButton(QWidget* parent, const char* name, QRect design) {
  auto* button = new QPushButton(QStringLiteral("Посчитать"), parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(design);
  button->setAutoDefault(true);
  return button;
}

void PressOnEnter(QLineEdit* field, QPushButton* button) {
  // The field tells of Enter and keypad Enter alike.
  QObject::connect(field, &QLineEdit::returnPressed, button, &QPushButton::click);
}

void OpenAsWideAsItsItems(QComboBox* combo) {
  QAbstractItemView* list = combo->view();
  // The widest item as the list draws it, its frame and the scroll bar
  // that the longer lists show.
  const int widest = list->sizeHintForColumn(0);
  const int frame = 2 * list->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, list);
  const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  list->setMinimumWidth(widest + frame + scrollBar);
}

void ShowFocusFrame(QAbstractScrollArea* box) {
  new FocusFrame(box);
}

QString PlainToolTip(const QString& text) {
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

}  // namespace vitogram
