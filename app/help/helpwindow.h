#pragma once

// The Help window: fixed texts on the calorie calculator, the fatty-acid
// abbreviations, the activity groups and the BMI, then the sections on the
// rest of the program (helpsections.h). Created hidden at start-up,
// shown from the main window's menu, hidden again on closing; it reads and
// changes no data. Every text exists from start-up; the texts are measured
// and placed when the window is first shown, so that start-up neither lays
// them out nor loads their heading font for a window that most runs never
// open.

#include <QWidget>

namespace vitogram {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  HelpWindow();

  // Places the texts before the first showing.
  void setVisible(bool visible) override;

 private:
  void CreateUi();
  void PlaceTexts();

  QWidget* content_ = nullptr;
  bool placed_ = false;
};

}  // namespace vitogram
