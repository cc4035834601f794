#pragma once

// The calorie press as the user meets it: the program's real windows
// (offscreen) on a generated catalogue of 2000 products, personal data
// filled in, amounts set through the lists' models as typing sets them, the
// real button clicked, and the clock stopped once the report box has been
// painted. Beside it the floor of that press: the same report, with the same
// attributes, put into the same box as one document fragment in one edit
// and painted, the least work that shows that report.

#include <QApplication>
#include <QTextDocumentFragment>
#include <filesystem>

#include "app/shell/startup.h"

class QPushButton;
class QTextEdit;

namespace vitogram::bench {

// Call before the QApplication is made: the generated catalogue writes its
// decimals with a comma, which the program reads from the regional
// settings, and the windows draw offscreen unless a platform is asked for.
void SetUpPressEnvironment();

class PressWindow {
 public:
  // Generates the catalogue into a temporary directory, starts the program
  // there, waits for the main window's first paint and fills in the
  // personal data (a man of 25, 70 kg, second activity group).
  PressWindow();
  ~PressWindow();
  PressWindow(const PressWindow&) = delete;
  PressWindow& operator=(const PressWindow&) = delete;

  // Sets an amount of 150 in the first row of the first list, or in every
  // row of every list; clears every other amount.
  void FillRows(bool everyRow);
  // How many rows have an amount.
  int FilledRows() const { return filled_; }

  // Clicks «Посчитать» and returns once the report box has been painted.
  // Gives false when no paint came.
  bool Press();
  // Puts `report` into the report box in one edit and returns once the box
  // has been painted; false when no paint came.
  bool ShowFloor(const QTextDocumentFragment& report);
  // Lays out whatever of the report is still waiting, so that the next
  // measurement starts from a box at rest.
  void Settle();

  // The report now in the box, with its attributes.
  QTextDocumentFragment Report() const;
  QString ReportText() const;

 private:
  bool WaitForPaint();

  std::filesystem::path directory_;
  Windows windows_;
  QPushButton* button_ = nullptr;
  QTextEdit* report_ = nullptr;
  int filled_ = 0;
  bool painted_ = false;
  class PaintWatch;
  PaintWatch* watch_ = nullptr;
};

}  // namespace vitogram::bench
