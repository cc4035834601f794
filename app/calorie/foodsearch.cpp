#include "app/calorie/foodsearch.h"

#include <utility>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/kit/accessibility.h"
#include "app/kit/controls.h"
#include "app/kit/productgroups.h"
#include "app/kit/utf8.h"

namespace vitogram {
namespace {

namespace search_names {
constexpr char kPopup[] = "FoodSearch";
constexpr char kField[] = "FoodSearchText";
constexpr char kMatches[] = "FoodSearchMatches";
constexpr char kNothingFound[] = "FoodSearchNothingFound";
}  // namespace search_names

constexpr int kMatchNameColumn = 0;
constexpr int kMatchCaptionColumn = 1;

}  // namespace

// The matches of the latest search: the product's name, then its list's
// caption.
class FoodMatchRows : public QAbstractTableModel {
 public:
  FoodMatchRows(const FoodIndex& index, QObject* parent)
      : QAbstractTableModel(parent), index_(index) {}

  void Reset(std::vector<FoodMatch> matches) {
    beginResetModel();
    matches_ = std::move(matches);
    endResetModel();
  }
  FoodMatch At(int row) const { return matches_[static_cast<std::size_t>(row)]; }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(matches_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 2;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const FoodMatch match = At(index.row());
    switch (role) {
      case Qt::DisplayRole:
        return index.column() == kMatchNameColumn ? FromUtf8(index_.Name(match))
                                                  : GroupName(match.group);
      case Qt::ToolTipRole:  // a long name is cut at the column's edge
        return index.column() == kMatchNameColumn
                   ? QVariant(PlainToolTip(FromUtf8(index_.Name(match))))
                   : QVariant();
      case Qt::ForegroundRole:  // the caption set back from the name
        return index.column() == kMatchCaptionColumn
                   ? QVariant(QApplication::palette().brush(QPalette::PlaceholderText))
                   : QVariant();
      default:
        return {};
    }
  }

 private:
  const FoodIndex& index_;
  std::vector<FoodMatch> matches_;
};

FoodSearch::FoodSearch(const std::array<std::vector<std::string>, kGroupCount>& names,
                       QWidget* parent)
    : QFrame(parent, Qt::Popup), index_(names) {
  setObjectName(QLatin1String(search_names::kPopup));
  setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  // A popup is a window of its own, which takes no font from its parent.
  if (parent) setFont(parent->font());

  field_ = new QLineEdit(this);
  field_->setObjectName(QLatin1String(search_names::kField));
  field_->setPlaceholderText(QStringLiteral("Найти продукт"));
  field_->setAccessibleName(QStringLiteral("Найти продукт"));
  field_->setClearButtonEnabled(true);
  field_->installEventFilter(this);

  matches_ = new FoodMatchRows(index_, this);
  matchView_ = new QTreeView(this);
  matchView_->setObjectName(QLatin1String(search_names::kMatches));
  matchView_->setModel(matches_);
  matchView_->setAccessibleName(QStringLiteral("Найденные продукты"));
  // The field keeps the keyboard; the arrow keys typed there move through
  // the matches (eventFilter).
  matchView_->setFocusPolicy(Qt::NoFocus);
  matchView_->setRootIsDecorated(false);
  matchView_->setUniformRowHeights(true);
  matchView_->setHeaderHidden(true);
  matchView_->setAllColumnsShowFocus(true);
  matchView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  matchView_->setSelectionMode(QAbstractItemView::SingleSelection);
  matchView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  matchView_->setTextElideMode(Qt::ElideRight);
  matchView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  matchView_->setMouseTracking(true);
  // The caption column is as wide as the widest caption, the name takes the
  // rest: measured once, not over the matches at every keystroke.
  QHeaderView* header = matchView_->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(kMatchNameColumn, QHeaderView::Stretch);
  header->setSectionResizeMode(kMatchCaptionColumn, QHeaderView::Fixed);
  header->resizeSection(kMatchCaptionColumn, WidestGroupName(matchView_->fontMetrics()) + 12);

  // In place of the matches, and looking like their empty list, when there
  // are none for what was typed.
  nothingFound_ = new NoticeLabel(QStringLiteral("Ничего не найдено"), this);
  nothingFound_->setObjectName(QLatin1String(search_names::kNothingFound));
  nothingFound_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  nothingFound_->setFrameShape(matchView_->frameShape());
  nothingFound_->setFrameShadow(matchView_->frameShadow());
  nothingFound_->setMargin(12);
  nothingFound_->setBackgroundRole(QPalette::Base);
  nothingFound_->setForegroundRole(QPalette::Text);
  nothingFound_->setAutoFillBackground(true);
  nothingFound_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(field_);
  layout->addWidget(matchView_, 1);
  layout->addWidget(nothingFound_, 1);
  setFocusProxy(field_);

  connect(field_, &QLineEdit::textChanged, this, &FoodSearch::Search);
  connect(matchView_, &QAbstractItemView::clicked, this, &FoodSearch::Choose);
  connect(matchView_, &QAbstractItemView::entered, matchView_, &QAbstractItemView::setCurrentIndex);
}

FoodSearch::~FoodSearch() = default;

void FoodSearch::Open(const QRect& place) {
  field_->clear();
  Search(QString());
  setGeometry(place);
  show();
  field_->setFocus(Qt::PopupFocusReason);
}

bool FoodSearch::eventFilter(QObject* watched, QEvent* event) {
  if (watched != field_ || event->type() != QEvent::KeyPress) {
    return QFrame::eventFilter(watched, event);
  }
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      QApplication::sendEvent(matchView_, key);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Choose(matchView_->currentIndex());
      return true;
    case Qt::Key_Escape:
      close();
      return true;
    default:
      return false;
  }
}

void FoodSearch::Search(const QString& text) {
  matches_->Reset(index_.Find(text.toStdString()));
  if (matches_->rowCount() > 0) matchView_->setCurrentIndex(matches_->index(0, kMatchNameColumn));
  // A screen reader announces the notice each time it is shown: once when
  // nothing is found, not again at every key typed after.
  const bool nothing = matches_->rowCount() == 0 && !text.trimmed().isEmpty();
  matchView_->setVisible(!nothing);
  nothingFound_->setVisible(nothing);
}

void FoodSearch::Choose(const QModelIndex& match) {
  if (!match.isValid()) return;
  const FoodMatch chosen = matches_->At(match.row());
  // The chosen cell takes the focus while the popup is still open, so that
  // closing it leaves the focus there: closed first, the popup would hand
  // the focus back to the control it was opened from, and a screen reader
  // would announce that control on the way.
  emit Chosen(chosen.group, chosen.row);
  close();
}

}  // namespace vitogram
