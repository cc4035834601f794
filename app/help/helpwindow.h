#pragma once

// The Help window: fixed texts on the calorie calculator, the fatty-acid
// abbreviations, the activity groups and the BMI, then the sections on the
// rest of the program (helpsections.h), and, where the portion file could
// not be read, why, below the section on portions. Created hidden at start-up,
// shown from the main window's menu, hidden again on closing; it reads and
// changes no data. Every fixed text exists from start-up; the texts are
// measured and placed when the window is first shown, so that start-up
// neither lays them out nor loads their heading font for a window that most
// runs never open. Only then is it asked whether there are portions.

#include <functional>

#include <QString>
#include <QWidget>

namespace vitogram {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  // `portionProblem` tells, when the window is first shown, why there are
  // no portions (PortionFile), or nothing when there are.
  explicit HelpWindow(std::function<QString()> portionProblem = {});

  // Places the texts before the first showing.
  void setVisible(bool visible) override;

 private:
  void CreateUi();
  void PlaceTexts();

  std::function<QString()> portionProblem_;
  QWidget* content_ = nullptr;
  bool placed_ = false;
};

}  // namespace vitogram
