#pragma once

// «Экспорт…», first step: the days to export, from and to, both included;
// the current month unless the user picks others. A range that ends before
// it begins is refused with a message and the dialog stays open.

#include <QDate>
#include <QDialog>

#include "diary/date.h"

namespace vitogram {

class DiaryDateEdit;

class ExportRangeDialog : public QDialog {
  Q_OBJECT

 public:
  ExportRangeDialog(QDate today, QWidget* parent);

  Date First() const;
  Date Last() const;

  void accept() override;

 private:
  DiaryDateEdit* from_ = nullptr;
  DiaryDateEdit* to_ = nullptr;
};

}  // namespace vitogram
