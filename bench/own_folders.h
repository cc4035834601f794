#pragma once

// The program's settings and its diary in folders of the benchmark's own
// that hold none, never the user's: a developer's own choice of norms, or
// the own foods that start-up reads from the diary, must not change a
// figure. Call before the program reads them (before StartUp).

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace vitogram::bench {

inline void UseOwnUserFolders() {
  const auto own = [](const char* kind) {
    return QDir::temp()
        .filePath(QStringLiteral("vitogram-bench-%1-%2")
                      .arg(QLatin1String(kind))
                      .arg(QCoreApplication::applicationPid()))
        .toUtf8();
  };
  qputenv("XDG_CONFIG_HOME", own("settings"));
  qputenv("XDG_DATA_HOME", own("data"));
}

}  // namespace vitogram::bench
