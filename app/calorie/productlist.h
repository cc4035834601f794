#pragma once

// A product list of the calorie tab: two columns, the product name and the
// amount in grams that the user types. The calorie tab appends one row per
// loaded product; the meal calculator reads the rows through
// vitogram::ProductList.

#include <span>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QString>
#include <QTableView>

#include "meal/meal.h"

namespace vitogram {

// What a row shows: a product of the composition files, or one of the
// user's own, drawn in italics and told as «Мой продукт» or «Моё блюдо».
enum class RowKind { kProduct, kOwnFood, kOwnDish };

// The rows behind a list, which the calculator reads. A list with no product
// shows one empty row, which takes no amount: an amount there would choose
// every empty catalogue slot.
class ProductRows : public QAbstractTableModel, public ProductList {
  Q_OBJECT

 public:
  static constexpr int kNameColumn = 0;
  static constexpr int kAmountColumn = 1;

  using QAbstractTableModel::QAbstractTableModel;

  // Appends one row with an empty amount per name, telling the views once.
  void AppendNames(std::span<const std::string> keys);
  // The user's own foods after the first `fileRows` rows, in place of those
  // there before: a food still there keeps the amount typed for it.
  struct OwnRow {
    std::string key;
    RowKind kind = RowKind::kOwnFood;
  };
  void SetOwnRows(std::size_t fileRows, const std::vector<OwnRow>& own);
  RowKind Kind(int row) const {
    return HasProducts() ? rows_[std::size_t(row)].kind : RowKind::kProduct;
  }
  bool HasProducts() const { return !rows_.empty(); }
  const QString& Name(int row) const { return rows_[std::size_t(row)].name; }
  // The number of amount cells that hold any text.
  int FilledAmounts() const { return filled_; }
  // Empties every amount cell, telling the views once.
  void ClearAmounts();

  // ProductList: the number of rows (1 for a list with no product), the
  // name and the amount text of a row.
  int RowCount() const override;
  std::string Key(int row) const override;
  std::string Amount(int row) const override;
  // The last amount the cell of `row` held that was not empty, in this run;
  // it outlives the amount being cleared. Empty for a list with no product.
  QString LastAmount(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct Row {
    std::string key;  // UTF-8, as the catalogue holds it
    QString name;     // the same text for the screen
    QString amount;
    QString lastAmount;
    RowKind kind = RowKind::kProduct;
  };
  std::vector<Row> rows_;
  int filled_ = 0;
};

class ProductListEditor : public QTableView {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 15;
  static constexpr int kNameColumnWidth = 230;

  explicit ProductListEditor(QWidget* parent);

  // Adds the rows (keyName, empty amount) after the last row, in order.
  void InsertRows(std::span<const std::string> keyNames);
  void InsertRows(const std::vector<std::string>& keyNames) {
    InsertRows(std::span<const std::string>(keyNames));
  }
  // ProductRows::SetOwnRows, an amount being typed kept as typed first.
  void SetOwnRows(std::size_t fileRows, const std::vector<ProductRows::OwnRow>& own);

  // The rows, as the calculator reads them.
  const ProductRows& Rows() const { return *rows_; }
  // What a user's own food is called beside its name, or nothing for a
  // product of the composition files.
  static QString KindNote(RowKind kind);
  // Puts `amount` into the amount cell of `row`, as if typed there.
  void SetAmount(int row, const QString& amount);
  // Empties every amount cell; an amount being typed is dropped, not put
  // back when its editor closes.
  void ClearAmounts();
  // Ends the typing of an amount, if one is being typed, keeping it.
  void FinishTyping();

  // Makes the amount cell of `row` current, scrolled into view, with the
  // keyboard focus: the first digit typed starts editing that amount.
  void MakeAmountCurrent(int row);
  // The tooltip at `position` in the viewport: the full name of a product
  // whose name its column cuts off, else the list's own tooltip, which
  // tells of the product search; over a food of the user's own, what it is
  // («Мой продукт»), after its name when that is cut off.
  QString ToolTipAt(QPoint position) const;
  // The amount cell of `row` in screen coordinates.
  QRect AmountCellOnScreen(int row) const;

  // «Порция…» for the current amount cell, from its context menu, F4 or
  // Alt+Down: ends an amount being typed, keeping what was typed, and asks
  // for the popup (PortionRequested). Nothing for a list without products.
  void RequestPortion();

 signals:
  void PortionRequested(int row);

 protected:
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

 private:
  // Whether the name of the row of `index` is wider than its cell shows.
  bool NameCutOff(const QModelIndex& index) const;

  ProductRows* rows_;
};

}  // namespace vitogram
