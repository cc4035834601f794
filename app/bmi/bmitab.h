#pragma once

// The BMI tab ("ИМТ"): weight, height and age, «Посчитать» and the memo that
// shows the report. A press (CalculateBmi) hands the three texts, today's
// date and the decimal separator to the BMI core, which writes the report
// into the memo through a MemoSink; its failures are shown by RunHandler.

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vitogram {

class Anchors;

class BmiTab : public QWidget {
  Q_OBJECT

 public:
  // Builds the tab's controls, placed and kept in place by `anchors`; reads
  // and writes numbers with `separator`.
  BmiTab(char separator, Anchors& anchors);

 private:
  void CreateUi(Anchors& anchors);
  void CreateTabOrder();

  // «Посчитать»; may throw, and is called through RunHandler.
  void CalculateBmi();

  const char separator_;
  QLineEdit* weightEdit_ = nullptr;
  QLineEdit* heightEdit_ = nullptr;
  QLineEdit* ageEdit_ = nullptr;
  QPushButton* calculateButton_ = nullptr;
  QPlainTextEdit* report_ = nullptr;
};

}  // namespace vitogram
