#pragma once

// The About window: title, version, author and web address. Created hidden
// at start-up, shown from the main window's menu, hidden again on closing.

#include <QWidget>

class QPushButton;

namespace vitogram {

class AboutWindow : public QWidget {
  Q_OBJECT

 public:
  AboutWindow();

 private:
  void CreateUi();
  void CreateConnections();

  QPushButton* okButton_ = nullptr;
};

}  // namespace vitogram
