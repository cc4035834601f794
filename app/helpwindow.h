#pragma once

// The Help window: fixed texts on the calorie calculator, the fatty-acid
// abbreviations, the activity groups and the BMI. Created hidden at start-up,
// shown from the main window's menu, hidden again on closing; it reads and
// changes no data.

#include <QWidget>

namespace vitogram {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  HelpWindow();

 private:
  void createUi();
};

}  // namespace vitogram
