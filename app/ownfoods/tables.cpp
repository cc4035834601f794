/*
 * Builds the tables used for typing and gives them their Enter key. MakeTable() sets up look and
 * editing; MoveDownOnEnter() adds, where wanted, a delegate that ends the edit and steps down a
 * row. The returned table has no parent, so the caller has to place it in a layout or otherwise
 * own it.
 */
#include "app/ownfoods/tables.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace vitogram {
namespace {

class DownOnEnterDelegate : public QStyledItemDelegate {
 public:
  explicit DownOnEnterDelegate(QTableWidget* table) : QStyledItemDelegate(table), table_(table) {}

 protected:
  // Qt installs a delegate as event filter on the editors it opens, so object is the cell's
  // editor.
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The value is committed before the editor closes, and the move comes last. From row 24 of
        // 25, below is 25 and the current cell stays.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        const int below = table_->currentRow() + 1;
        if (below < table_->rowCount()) table_->setCurrentCell(below, table_->currentColumn());
        // Ends the key here, so that it does not also reach the dialog's default button.
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  QTableWidget* table_;
};

}  // namespace

QTableWidget* MakeTable(const char* name, const QString& accessibleName, const QStringList& titles,
                        int rows, int width, bool typed) {
  auto* table = new QTableWidget(rows, static_cast<int>(titles.size()));
  table->setObjectName(QLatin1String(name));
  table->setAccessibleName(accessibleName);
  table->setHorizontalHeaderLabels(titles);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
  QHeaderView* header = table->horizontalHeader();
  // Sections 0 and 1 are set up by number, so titles needs at least two entries.
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  if (width > 0) {
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->resizeSection(1, width);
  } else {
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  }
  table->setTabKeyNavigation(false);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(
      typed ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
            : QAbstractItemView::NoEditTriggers);
  return table;
}

void MoveDownOnEnter(QTableWidget* table) {
  // The table does not take ownership of a delegate set on it; having the table as parent is what
  // deletes it.
  table->setItemDelegate(new DownOnEnterDelegate(table));
}

}  // namespace vitogram
