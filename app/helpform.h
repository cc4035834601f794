#pragma once

// The Help window: fixed texts on the calorie calculator, the fatty-acid
// abbreviations, the activity groups and the BMI. Created hidden at start-up,
// shown from the main window's menu, hidden again on closing; it reads and
// changes no data. Its texts are laid out when it is first shown, so that
// start-up neither measures them nor loads their heading font for a window
// that most runs never open.

#include <QWidget>

namespace vitogram {

class THelpForm : public QWidget {
  Q_OBJECT

 public:
  THelpForm();

  // Builds the texts before the first showing.
  void setVisible(bool visible) override;

 private:
  void createUi();
  void createTexts();

  bool textsCreated_ = false;
};

}  // namespace vitogram
