#include "app/ownfoods/tables.h"

#include <QHeaderView>
#include <QTableWidget>

namespace vitogram {

QTableWidget* MakeTable(const char* name, const QString& accessibleName, const QStringList& titles,
                        int rows, int width, bool typed) {
  auto* table = new QTableWidget(rows, static_cast<int>(titles.size()));
  table->setObjectName(QLatin1String(name));
  table->setAccessibleName(accessibleName);
  table->setHorizontalHeaderLabels(titles);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
  QHeaderView* header = table->horizontalHeader();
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

}  // namespace vitogram
