#pragma once

// The BMI tab ("ИМТ"): weight, height and age, «Посчитать» and the memo that
// shows the report. A press (CalculateBmi) hands the three texts, today's
// date and the decimal separator to the BMI core, which writes the report
// into the memo through a MemoSink; its failures are shown by RunHandler.

#include <string>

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

  // The weight, height and age as typed.
  struct Texts {
    std::string weight;
    std::string height;
    std::string age;
  };
  Texts Typed() const;
  // Puts each text of `texts` that is not empty into its field; the others
  // keep what they hold.
  void Fill(const Texts& texts);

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
