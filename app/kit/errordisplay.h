#pragma once

// The one place where a failure that leaves an event handler reaches the
// user: the core throws exceptions carrying the exact message, and every
// handler of the windows runs through RunHandler, which shows the message
// and lets the program go on.

#include <exception>
#include <string_view>

#include <QString>

class QMessageBox;
class QWidget;

namespace vitogram {

// The title of a program file: its name without the folder and the extension,
// the first letter as it stands and every later letter in lower case, so
// "/usr/bin/vitogram" gives "vitogram" and "VITOGRAM.EXE" gives "Vitogram".
QString TitleOfProgramFile(const QString& path);

// The title of the running program file: the error boxes' title.
QString ApplicationTitle();

// `message` with a full stop added when its last character sorts after the
// full stop (so a message ending in a letter or a digit gets one).
QString WithFullStop(QString message);

// Makes `box` at least as wide as its title needs in a window manager's
// title bar, beside the bar's buttons: a box sized to a short message alone
// gets its title cut.
void FitTitle(QMessageBox& box);

// A modal box titled with the application title: the error icon, one OK
// button and the message (plus its full stop) as plain text.
void ShowDefaultError(QWidget* parent, std::string_view message);

// What a question's box is made of: the box's object name (for users' tools
// and the tests), its title, the question as plain text, and the button that
// does what it asks, beside «Отмена».
struct Question {
  const char* name;
  QString title;
  QString text;
  QString action;
  // Enter presses `action`; else «Отмена», for a step hard to take back.
  bool actionIsDefault;
};

// Asks `question` in a modal box over `parent`; Escape is «Отмена». Whether
// the user chose the action.
bool Confirm(QWidget* parent, const Question& question);

// Runs an event handler; a failure ends it and is shown by ShowDefaultError.
template <class Handler>
void RunHandler(QWidget* parent, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& failure) {
    ShowDefaultError(parent, failure.what());
  }
}

}  // namespace vitogram
