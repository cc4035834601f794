#pragma once

// «Нормы…»: the source of the norms (NormsSource: the program's tables or
// МР 2.3.1.0253-21) and, for each of the report's 25 lines, the norm the
// source gives for the personal data now in the calorie tab beside the
// user's own norm («Своя норма»), which the user may fill or clear.
//
// Nothing is kept until OK: then every own norm is read as an amount is
// (a text that is no number, or a norm of 0 or less, is refused with a
// message naming the line and the dialog stays open, keeping nothing), and
// the new choice goes to the caller's `keep`, which writes the settings; a
// failure there is shown and the dialog stays open. Cancel or Escape
// changes nothing. Enter in an own norm being typed ends it; Enter anywhere
// else presses OK.

#include <functional>

#include <QDialog>
#include <QString>

#include "meal/calculator.h"
#include "meal/norms.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace vitogram {

class NormsDialog : public QDialog {
  Q_OBJECT

 public:
  using Keep = std::function<void(const NormsChoice&)>;

  // Opens on `choice`, the norms in force, for `person` as the calorie tab
  // holds it (`personText` names the data, as «возраст 25, …»), reading and
  // writing numbers with `separator`. Personal data that are not all filled,
  // or not numbers, show the norms that need none, and say so.
  NormsDialog(const NormsChoice& choice, const PersonalData& person, const QString& personText,
              char separator, Keep keep, QWidget* parent);

  // The choice as the dialog shows it; the own norms are those kept at OK.
  NormsChoice Choice() const;

  void accept() override;

  // The table's columns.
  enum Column { kLine = 0, kNorm = 1, kOwn = 2, kColumnCount = 3 };

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The norm column for the source picked.
  void ShowSourceNorms();

  PersonalData person_;
  QString personText_;
  char separator_;
  Keep keep_;
  NormsChoice choice_;
  bool placed_ = false;

  QComboBox* source_ = nullptr;
  QLabel* personNote_ = nullptr;
  QTableWidget* table_ = nullptr;
};

}  // namespace vitogram
