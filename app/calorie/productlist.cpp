#include "app/calorie/productlist.h"

#include <algorithm>
#include <unordered_map>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QToolTip>

#include "app/kit/controls.h"
#include "app/kit/keyboardmenu.h"

namespace vitogram {
namespace {

constexpr int kNameColumn = ProductRows::kNameColumn;
constexpr int kAmountColumn = ProductRows::kAmountColumn;

// What screen readers say of an amount cell and of its editor, with what
// a food of the user's own is.
QString AmountDescription(const QString& product, RowKind kind = RowKind::kProduct) {
  const QString grams = QStringLiteral("Граммы продукта «%1»").arg(product);
  if (kind == RowKind::kProduct) return grams;
  return grams + QStringLiteral(" (") + ProductListEditor::KindNote(kind) + u')';
}

// The search over all the lists, told in each list's tooltip and to screen
// readers.
constexpr char16_t kSearchHint[] = u"Ctrl+F — найти продукт";

// The portion popup's entry in the amount's context menus, and its keys:
// F4, and Alt+Down as for a drop-down list.
constexpr char16_t kPortionEntry[] = u"Порция…";

bool IsPortionKey(const QKeyEvent* key) {
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  return (key->key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
         (key->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

QAction* AddPortionEntry(QMenu* menu) {
  QAction* entry = menu->addAction(QString::fromUtf16(kPortionEntry));
  // Shown beside the entry; the list itself takes the key (IsPortionKey).
  entry->setShortcut(QKeySequence(Qt::Key_F4));
  entry->setShortcutVisibleInContextMenu(true);
  return entry;
}

// Draws and edits the cells.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The current amount of the focused list is drawn in the highlight
    // colours also when it is not selected, as when the list has just been
    // reached by Tab: a thin focus frame alone is easily missed. The
    // current amount of any other list is only outlined, so that one cell
    // on the screen stands out as the one the keyboard is in.
    QStyleOptionViewItem shown(option);
    const bool focused = option.widget && option.widget->hasFocus();
    if (focused && (shown.state & QStyle::State_HasFocus)) shown.state |= QStyle::State_Selected;
    const bool outlined = !focused && (shown.state & QStyle::State_Selected);
    if (outlined) {
      // The view has filled a selected cell's row in the highlight already.
      shown.state &= ~QStyle::State_Selected;
      painter->fillRect(option.rect, option.palette.brush(QPalette::Base));
    }
    QStyledItemDelegate::paint(painter, shown, index);
    if (outlined) {
      painter->save();
      painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
      painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
      painter->restore();
    }
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    // Screen readers name the editor after its product, as they do its cell.
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const QString product = index.siblingAtColumn(kNameColumn).data().toString();
    editor->setAccessibleName(product);
    editor->setAccessibleDescription(AmountDescription(product, View()->Rows().Kind(index.row())));
    // The editor's own menu, with «Порция…» after its standard entries.
    if (auto* field = qobject_cast<QLineEdit*>(editor)) {
      field->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(field, &QWidget::customContextMenuRequested, field, [this, field](QPoint at) {
        QMenu* menu = field->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        connect(AddPortionEntry(menu), &QAction::triggered, field,
                [this] { View()->RequestPortion(); });
        menu->popup(field->mapToGlobal(at));
      });
    }
    return editor;
  }

  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // The editor's Shift+Tab leaves for the previous control, as Backtab
      // does; the base treats any Tab as a step forward.
      if (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, key->modifiers(), key->text());
        return QStyledItemDelegate::eventFilter(object, &backtab);
      }
      if (IsPortionKey(key)) {
        View()->RequestPortion();
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  // The list whose cells these are, which ends the editing for «Порция…».
  ProductListEditor* View() const { return static_cast<ProductListEditor*>(parent()); }
};

}  // namespace

void ProductRows::AppendNames(std::span<const std::string> keys) {
  if (keys.empty()) return;
  const auto row = [](const std::string& key) {
    return Row{key, QString::fromStdString(key), {}, {}};
  };
  auto next = keys.begin();
  // The empty row of a list with no product becomes the first product's row.
  if (rows_.empty()) {
    rows_.push_back(row(*next++));
    emit dataChanged(index(0, kNameColumn), index(0, kAmountColumn));
    if (next == keys.end()) return;
  }
  const int first = int(rows_.size());
  beginInsertRows({}, first, first + int(keys.end() - next) - 1);
  rows_.reserve(rows_.size() + std::size_t(keys.end() - next));
  for (; next != keys.end(); ++next) rows_.push_back(row(*next));
  endInsertRows();
}

void ProductRows::SetOwnRows(std::size_t fileRows, const std::vector<OwnRow>& own) {
  fileRows = std::min(fileRows, rows_.size());
  // The amounts typed for the own foods there now, by name.
  std::unordered_map<std::string, const Row*> before;
  for (std::size_t r = fileRows; r < rows_.size(); ++r) before.emplace(rows_[r].key, &rows_[r]);
  std::vector<Row> tail;
  tail.reserve(own.size());
  for (const OwnRow& row : own) {
    Row& made = tail.emplace_back(Row{row.key, QString::fromStdString(row.key), {}, {}, row.kind});
    if (const auto found = before.find(row.key); found != before.end()) {
      made.amount = found->second->amount;
      made.lastAmount = found->second->lastAmount;
    }
  }
  const int files = int(fileRows);
  const int oldCount = int(rows_.size());
  const int newCount = files + int(tail.size());
  // The rows there before and after change in place.
  const int common = std::min(oldCount, newCount);
  for (int r = files; r < common; ++r)
    rows_[std::size_t(r)] = std::move(tail[std::size_t(r - files)]);
  if (common > files) emit dataChanged(index(files, kNameColumn), index(common - 1, kAmountColumn));
  if (newCount > oldCount) {
    int first = oldCount;
    // The empty row of a list with no product becomes the first food's row.
    if (oldCount == 0) {
      rows_.push_back(std::move(tail.front()));
      emit dataChanged(index(0, kNameColumn), index(0, kAmountColumn));
      first = 1;
    }
    if (newCount > first) {
      beginInsertRows({}, first, newCount - 1);
      for (int r = first; r < newCount; ++r)
        rows_.push_back(std::move(tail[std::size_t(r - files)]));
      endInsertRows();
    }
  } else if (newCount < oldCount) {
    // A list left with no product keeps its one empty row.
    const int kept = std::max(newCount, 1);
    if (oldCount > kept) {
      beginRemoveRows({}, kept, oldCount - 1);
      rows_.resize(std::size_t(kept));
      endRemoveRows();
    }
    if (newCount == 0) {
      rows_.clear();
      emit dataChanged(index(0, kNameColumn), index(0, kAmountColumn));
    }
  }
  filled_ = int(std::count_if(rows_.begin(), rows_.end(),
                              [](const Row& row) { return !row.amount.isEmpty(); }));
}

int ProductRows::RowCount() const {
  return std::max(1, int(rows_.size()));
}

std::string ProductRows::Key(int row) const {
  return HasProducts() ? rows_[std::size_t(row)].key : std::string();
}

std::string ProductRows::Amount(int row) const {
  return HasProducts() ? rows_[std::size_t(row)].amount.toStdString() : std::string();
}

QString ProductRows::LastAmount(int row) const {
  return HasProducts() ? rows_[std::size_t(row)].lastAmount : QString();
}

int ProductRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : RowCount();
}

int ProductRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant ProductRows::data(const QModelIndex& index, int role) const {
  if (rows_.empty()) return {};
  const Row& row = rows_[std::size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return index.column() == kNameColumn ? row.name : row.amount;
    case Qt::FontRole:
      // The user's own foods stand apart from the catalogue's in italics,
      // the style resolved over the list's font.
      if (index.column() == kNameColumn && row.kind != RowKind::kProduct) {
        QFont italic;
        italic.setItalic(true);
        return italic;
      }
      return {};
    case Qt::AccessibleTextRole:
      // A screen reader reads an amount cell with the product it is for.
      if (index.column() == kAmountColumn) {
        return row.amount.isEmpty() ? row.name : row.name + QStringLiteral(": ") + row.amount;
      }
      return row.name;
    case Qt::AccessibleDescriptionRole:
      if (index.column() == kAmountColumn) {
        return AmountDescription(row.name, row.kind);
      }
      return row.kind == RowKind::kProduct ? QVariant()
                                           : QVariant(ProductListEditor::KindNote(row.kind));
    default:
      return {};
  }
}

bool ProductRows::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  Row& row = rows_[std::size_t(index.row())];
  const QString typed = value.toString();
  filled_ += int(!typed.isEmpty()) - int(!row.amount.isEmpty());
  row.amount = typed;
  if (!row.amount.trimmed().isEmpty()) row.lastAmount = row.amount;
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

void ProductRows::ClearAmounts() {
  if (filled_ == 0) return;
  for (Row& row : rows_) row.amount.clear();
  filled_ = 0;
  emit dataChanged(index(0, kAmountColumn), index(RowCount() - 1, kAmountColumn),
                   {Qt::DisplayRole, Qt::EditRole});
}

Qt::ItemFlags ProductRows::flags(const QModelIndex& index) const {
  if (index.column() == kAmountColumn && !rows_.empty()) {
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  }
  return Qt::ItemIsEnabled;
}

QVariant ProductRows::headerData(int section, Qt::Orientation orientation, int role) const {
  // The lists show no title row; screen readers read the titles, the amount
  // column's as the word for what it holds.
  if (orientation != Qt::Horizontal) return {};
  switch (role) {
    case Qt::DisplayRole:
      return section == kNameColumn ? QStringLiteral("Продукт") : QStringLiteral("V");
    case Qt::AccessibleTextRole:
      return section == kNameColumn ? QStringLiteral("Продукт") : QStringLiteral("Граммы");
    default:
      return {};
  }
}

ProductListEditor::ProductListEditor(QWidget* parent)
    : QTableView(parent), rows_(new ProductRows(this)) {
  // A sunken two-pixel border, inside which the columns are measured.
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  // The headers are hidden and sized before the model comes: a visible
  // header measures its titles in the bold header font when the model
  // arrives, which loads a second font file only to size a header that is
  // never shown.
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(kRowHeight);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setModel(rows_);
  setItemDelegate(new CellDelegate(this));
  setColumnWidth(kNameColumn, kNameColumnWidth);
  setShowGrid(true);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setTabKeyNavigation(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  setToolTip(QString::fromUtf16(kSearchHint));
  setAccessibleDescription(QString::fromUtf16(kSearchHint));
  OpenContextMenuOnShiftF10(this);
}

void ProductListEditor::InsertRows(std::span<const std::string> keyNames) {
  rows_->AppendNames(keyNames);
}

void ProductListEditor::SetOwnRows(std::size_t fileRows,
                                   const std::vector<ProductRows::OwnRow>& own) {
  FinishTyping();
  rows_->SetOwnRows(fileRows, own);
}

QString ProductListEditor::KindNote(RowKind kind) {
  switch (kind) {
    case RowKind::kOwnFood:
      return QStringLiteral("Мой продукт");
    case RowKind::kOwnDish:
      return QStringLiteral("Моё блюдо");
    case RowKind::kProduct:
      break;
  }
  return {};
}

void ProductListEditor::SetAmount(int row, const QString& amount) {
  rows_->setData(rows_->index(row, kAmountColumn), amount, Qt::EditRole);
}

void ProductListEditor::ClearAmounts() {
  // The editor of an amount being typed would write it back as it closes.
  if (state() == EditingState) {
    if (QWidget* editor = indexWidget(currentIndex())) {
      QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
  }
  rows_->ClearAmounts();
}

void ProductListEditor::FinishTyping() {
  if (state() != EditingState) return;
  if (QWidget* editor = indexWidget(currentIndex())) {
    commitData(editor);
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void ProductListEditor::MakeAmountCurrent(int row) {
  const QModelIndex amount = rows_->index(row, kAmountColumn);
  scrollTo(amount);
  setCurrentIndex(amount);
  setFocus(Qt::OtherFocusReason);
}

QRect ProductListEditor::AmountCellOnScreen(int row) const {
  const QRect cell = visualRect(rows_->index(row, kAmountColumn));
  return QRect(viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

void ProductListEditor::RequestPortion() {
  const QModelIndex current = currentIndex();
  if (!rows_->HasProducts() || !current.isValid()) return;
  // An amount being typed is kept, as Enter keeps it.
  if (QWidget* editor = indexWidget(current)) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  emit PortionRequested(current.row());
}

QString ProductListEditor::ToolTipAt(QPoint position) const {
  const QModelIndex index = indexAt(position);
  if (!index.isValid() || !rows_->HasProducts()) return toolTip();
  // A food of the user's own says so over both its cells, with its name
  // where the column cuts it off.
  const QString note = KindNote(rows_->Kind(index.row()));
  if (!note.isEmpty()) {
    if (index.column() == kAmountColumn) return note;
    const QString& name = rows_->Name(index.row());
    return NameCutOff(index) ? name + u'\n' + note : note;
  }
  if (index.column() != kNameColumn) return toolTip();
  return NameCutOff(index) ? rows_->Name(index.row()) : toolTip();
}

bool ProductListEditor::NameCutOff(const QModelIndex& index) const {
  // The style draws a cell's text inside a margin on either side and
  // elides what does not fit.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  const int room = visualRect(index).width() - (showGrid() ? 1 : 0) - 2 * margin;
  QFont font = this->font();
  if (rows_->Kind(index.row()) != RowKind::kProduct) font.setItalic(true);
  return QFontMetrics(font).horizontalAdvance(rows_->Name(index.row())) > room;
}

bool ProductListEditor::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), PlainToolTip(ToolTipAt(help->pos())), viewport());
    return true;
  }
  return QTableView::viewportEvent(event);
}

void ProductListEditor::keyPressEvent(QKeyEvent* event) {
  if (IsPortionKey(event)) {
    RequestPortion();
    event->accept();
    return;
  }
  // Delete and Backspace on an amount cell empty it, as they would empty
  // the amount typed into its editor.
  const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
  const QModelIndex current = currentIndex();
  if (erase && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
      state() != EditingState && current.isValid() &&
      (rows_->flags(current) & Qt::ItemIsEditable)) {
    rows_->setData(current, QString(), Qt::EditRole);
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void ProductListEditor::resizeEvent(QResizeEvent* event) {
  // Also called when the viewport alone changes, as when the vertical scroll
  // bar comes or goes: the amount column takes the rest of the inner width.
  QTableView::resizeEvent(event);
  setColumnWidth(kAmountColumn, std::max(0, viewport()->width() - kNameColumnWidth - 2));
}

void ProductListEditor::mousePressEvent(QMouseEvent* event) {
  // A name cannot be selected: a click on it takes the focus and makes its
  // row's amount current, so that what the user types next goes to the
  // product pointed at.
  const QModelIndex pressed = indexAt(event->position().toPoint());
  if (pressed.isValid() && pressed.column() == kNameColumn) {
    setFocus(Qt::MouseFocusReason);
    if (rows_->HasProducts()) setCurrentIndex(rows_->index(pressed.row(), kAmountColumn));
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

void ProductListEditor::contextMenuEvent(QContextMenuEvent* event) {
  // The menu of an amount cell, or of the row of a name clicked; from the
  // keyboard, of the current cell, opened below it. The actions added to the
  // list follow, for all the lists.
  const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
  const QModelIndex at = byMouse ? indexAt(event->pos()) : currentIndex();
  if (!rows_->HasProducts() || !at.isValid()) {
    event->ignore();
    return;
  }
  const QModelIndex amount = rows_->index(at.row(), kAmountColumn);
  setCurrentIndex(amount);
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  connect(AddPortionEntry(menu), &QAction::triggered, this, &ProductListEditor::RequestPortion);
  if (!actions().isEmpty()) {
    menu->addSeparator();
    menu->addActions(actions());
  }
  const QRect cell = visualRect(amount);
  menu->popup(byMouse ? event->globalPos() : viewport()->mapToGlobal(cell.bottomLeft()));
  event->accept();
}

void ProductListEditor::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Tab and Shift+Tab in an amount leave the list for the next or previous
  // control, as they do outside the editor, instead of walking the rows;
  // the amount has been committed by then.
  const bool next = hint == QAbstractItemDelegate::EditNextItem;
  if (!next && hint != QAbstractItemDelegate::EditPreviousItem) {
    QTableView::closeEditor(editor, hint);
    return;
  }
  QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  focusNextPrevChild(next);
}

QModelIndex ProductListEditor::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // The keyboard moves between amounts only.
  const QModelIndex next = QTableView::moveCursor(action, modifiers);
  return next.isValid() ? rows_->index(next.row(), kAmountColumn) : next;
}

}  // namespace vitogram
