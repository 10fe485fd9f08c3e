// The one main of every test executable: widgets render offscreen, fonts render the same on every machine,
// and the standard folders point into Qt's test locations, so no test touches the user's own files.
#include "tavrolinde_mobile/src/state/crash_log.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Pinned font rendering, so raster receipt lines give the same dots on every machine.
  if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE")) qputenv("FONTCONFIG_FILE", TAVRO_TEST_FONTCONFIG_FILE);
  QStandardPaths::setTestModeEnabled(true);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("TavrolindeTests"));
  tavro::setTelemetryTestEnvironment(true);  // no crash records, no uploads, unless a test turns it off
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
