#pragma once

// The About window: title, version, author and web address. Created hidden
// at start-up, shown from the main window's menu, hidden again on closing.

#include <QWidget>

class QLabel;
class QPushButton;

namespace vitogram {

class Tabout : public QWidget {
  Q_OBJECT

 public:
  Tabout();

  // "Ок": closes the window, which hides it for the next showing.
  void Button1Click();

 private:
  void createUi();
  void createConnections();

  QLabel* Label1;
  QLabel* Label2;
  QPushButton* Button1;
  QLabel* Label3;
};

}  // namespace vitogram
