#pragma once

// «Записать в дневник» on the BMI tab: the date, and the weight, height and
// age as typed in the tab with the index they give, cut to one decimal as
// the memo shows it, and its classification. Nothing is written here: the
// caller records the measurement once the user has confirmed (exec() gives
// Accepted). A date the diary would refuse (one not yet come) is said at
// «Записать», and the dialog stays open.

#include <QDate>
#include <QDialog>

#include "diary/measurement.h"

namespace vitogram {

class DiaryDateEdit;

class RecordWeightDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows `texts` as typed and the index and class of `measurement`, their
  // figures (ReadMeasurementTexts), written with `separator`.
  RecordWeightDialog(const MeasurementTexts& texts, const Measurement& measurement, char separator,
                     QDate today, QWidget* parent);

  // The measurement to record: the figures with the date chosen.
  Measurement Chosen() const;

  void accept() override;

 private:
  Measurement measurement_;
  QDate today_;
  DiaryDateEdit* date_ = nullptr;
};

}  // namespace vitogram
