// The one main of every test executable: widgets render offscreen, fonts render the same on every machine,
// and the standard folders point into a home of the run's own (the database's documents folder follows the
// home alone, not Qt's test mode), so no test and no program a test starts touches the user's own files.
#include "tavrolinde_mobile/src/state/crash_log.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Pinned font rendering, so raster receipt lines give the same dots on every machine.
  if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE")) qputenv("FONTCONFIG_FILE", TAVRO_TEST_FONTCONFIG_FILE);
  QTemporaryDir home;
  if (!home.isValid()) return 2;
  qputenv("HOME", home.path().toUtf8());
  // Without a session bus no keychain is asked: the secure store's key stays in a key file under the home.
  for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                           "DBUS_SESSION_BUS_ADDRESS"}) {
    qunsetenv(name);
  }
  QStandardPaths::setTestModeEnabled(true);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("TavrolindeTests"));
  tavro::setTelemetryTestEnvironment(true);  // no crash records, no uploads, unless a test turns it off
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
