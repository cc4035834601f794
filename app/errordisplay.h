#pragma once

// The one place where a failure that leaves an event handler reaches the
// user: the core throws exceptions carrying the exact message, and every
// handler of the windows runs through RunHandler, which shows the message
// and lets the program go on.

#include <exception>
#include <string_view>

#include <QString>

class QWidget;

namespace vitogram {

// The program file's name without its extension, the first letter upper
// case and every later letter lower case: "vitogram" gives "Vitogram".
QString ApplicationTitle();

// `message` with a full stop added when its last character sorts after the
// full stop (so a message ending in a letter or a digit gets one).
QString WithFullStop(QString message);

// A modal box titled with the application title: the error icon, one OK
// button and the message (plus its full stop) as plain text.
void ShowDefaultError(QWidget* parent, std::string_view message);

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
