// The program must end cleanly however it ends: the display going away makes Qt's xcb plugin call exit()
// from inside the event loop, so neither the window's close hook nor the shutdown hook runs.
#include "windows_host/app_library.h"
#include "windows_host/host_window.h"

#include "tests/support/program_environment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace tavro::host {
namespace {

// True once the runner has its SIGTERM handler: it installs it after the window and the application exist.
bool runnerIsUp(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray &line : status.readAll().split('\n')) {
    if (!line.startsWith("SigCgt:")) continue;
    bool ok = false;
    const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
    return ok && (mask & (1ULL << (SIGTERM - 1))) != 0;
  }
  return false;
}

TEST(HostRunnerExit, LosingTheDisplayEndsTheRunnerWithoutACrash) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb is missing: scripts/bootstrap installs it";
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());

  // Xvfb picks a free display itself and writes its number to the descriptor named.
  QProcess server;
  server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1280x800x24")});
  ASSERT_TRUE(server.waitForStarted());
  QByteArray display;
  while (!display.endsWith('\n') && server.waitForReadyRead(30000)) display += server.readAllStandardOutput();
  display = display.trimmed();
  ASSERT_FALSE(display.isEmpty()) << server.readAllStandardError().toStdString();

  QProcessEnvironment env = test::programEnvironment(home.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
  QProcess runner;
  runner.setProcessEnvironment(env);
  runner.start(QStringLiteral(TAVRO_RUNNER_PATH), {});
  ASSERT_TRUE(runner.waitForStarted());
  for (int i = 0; i < 3000 && runner.state() == QProcess::Running && !runnerIsUp(runner.processId()); ++i)
    QThread::msleep(10);
  ASSERT_EQ(runner.state(), QProcess::Running) << runner.readAllStandardError().toStdString();

  server.terminate();  // the display goes away under the running program
  ASSERT_TRUE(server.waitForFinished(30000));
  ASSERT_TRUE(runner.waitForFinished(30000));
  const std::string err = runner.readAllStandardError().toStdString();
  EXPECT_EQ(runner.exitStatus(), QProcess::NormalExit) << err;
  EXPECT_LT(runner.exitCode(), 128) << err;
  EXPECT_THAT(err, testing::Not(testing::HasSubstr("shared QObject"))) << err;
}

// exit() from anywhere while the application's session is alive: no destructor may reach dead statics or
// restyle the application on the way out.
TEST(HostRunnerExit, ExitWithTheSessionAliveEndsWithItsOwnCode) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  EXPECT_EXIT(
      {
        for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
          qputenv(name, home.path().toUtf8());
        AppLibrary library;
        if (!library.load(QStringLiteral(TAVRO_APP_DATA_DIR))) std::_Exit(90);
        HostWindow window;
        if (!library.start(&window, {})) std::_Exit(91);
        window.show();
        QCoreApplication::processEvents();
        std::exit(1);
      },
      testing::ExitedWithCode(1), testing::Not(testing::HasSubstr("shared QObject")));
}

}  // namespace
}  // namespace tavro::host
