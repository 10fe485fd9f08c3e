// The environment a test starts the program in: the test's own, but with a home of its own. The program
// keeps its database in the documents folder under the home (which the XDG data variable does not move),
// its settings, data, caches and the secure store's key under the XDG folders and its link socket in the runtime folder: all of
// them go under `home`, so nothing a test does touches the person's own files.
#pragma once

#include <QDir>
#include <QProcessEnvironment>
#include <QString>

namespace tavro::test {

inline QProcessEnvironment programEnvironment(const QString &home) {
  QDir().mkpath(home);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
  env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/state"));
  // The secure store's key then stays in a key file under the home instead of the person's keychain.
  env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
  return env;
}

// Where the program started in `home` keeps its database.
inline QString programDatabasePath(const QString &home) {
  return home + QStringLiteral("/Documents/tavrolinde/pos.sqlite3");
}

}  // namespace tavro::test
