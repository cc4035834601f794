#pragma once

// The program's settings in a folder of the benchmark's own that holds none,
// never the user's: a developer's own choice of norms must not change a
// figure. Call before the program reads them (before StartUp).

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace vitogram::bench {

inline void UseOwnSettings() {
  qputenv(
      "XDG_CONFIG_HOME",
      QDir::temp()
          .filePath(
              QStringLiteral("vitogram-bench-settings-%1").arg(QCoreApplication::applicationPid()))
          .toUtf8());
}

}  // namespace vitogram::bench
