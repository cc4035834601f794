#pragma once

// The two-column tables of the own foods' dialogs: the values per 100 g,
// a dish's ingredients and the portions.

#include <QString>
#include <QStringList>

class QTableWidget;

namespace vitogram {

// A table named `name` for screen readers' `accessibleName`, of `rows`
// rows under the column titles `titles`: rows as high as a line of text, as
// in the product lists; the first column taking what the second, `width`
// wide (its contents' width when 0), leaves. With `typed`, a cell is edited
// as soon as a key is typed into it, else never. Tab leaves the table.
QTableWidget* MakeTable(const char* name, const QString& accessibleName, const QStringList& titles,
                        int rows, int width, bool typed);

// Enter that ends a value typed into `table` goes to the row below, so that a
// label is typed in line by line as it is read, never over the value just
// typed.
void MoveDownOnEnter(QTableWidget* table);

}  // namespace vitogram
