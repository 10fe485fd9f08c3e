#include "windows_host/app_library.h"
#include "windows_host/host_window.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace tavro::host {
namespace {

TEST(HostRunner, LoadsTheLibraryAndShutsItDownBeforeTheWindowGoes) {
  AppLibrary library;
  ASSERT_TRUE(library.load(QStringLiteral(TAVRO_APP_DATA_DIR))) << library.errorText().toStdString();

  HostWindow window;
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Tavrolinde"));
  ASSERT_TRUE(library.start(&window, {"--flag", "বাংলা"}));
  QPointer<QWidget> root = window.centralWidget();
  ASSERT_FALSE(root.isNull());
  auto *name = root->findChild<QLabel *>(QStringLiteral("root-view-product-name"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), QStringLiteral("Tavrolinde"));

  bool windowAliveAtShutdown = false;
  window.setShutdownHook([&] {
    windowAliveAtShutdown = window.isVisible() || !window.windowTitle().isEmpty();
    library.shutdown();
  });
  window.show();
  EXPECT_TRUE(window.close());
  EXPECT_TRUE(windowAliveAtShutdown);
  EXPECT_TRUE(root.isNull()) << "the application's root view outlived the shutdown hook";
}

TEST(HostRunner, MissingLibraryIsReportedWithItsFolder) {
  QTemporaryDir empty;
  AppLibrary library;
  EXPECT_FALSE(library.load(empty.path()));
  EXPECT_TRUE(library.errorText().contains(empty.path()));
  HostWindow window;
  EXPECT_FALSE(library.start(&window, {}));
}

// True once the process has a handler for SIGTERM: the runner installs it after its window exists.
bool catchesTerminate(qint64 pid) {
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

QProcessEnvironment offscreenEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return env;
}

TEST(HostRunnerProcess, ClosingTheWindowExitsWithZero) {
  QProcess runner;
  runner.setProcessEnvironment(offscreenEnvironment());
  runner.setWorkingDirectory(QDir::tempPath());  // the data folder is found beside the program, not here
  runner.start(QStringLiteral(TAVRO_RUNNER_PATH), {});
  ASSERT_TRUE(runner.waitForStarted());
  for (int i = 0; i < 3000 && runner.state() == QProcess::Running && !catchesTerminate(runner.processId()); ++i)
    QThread::msleep(10);
  ASSERT_EQ(runner.state(), QProcess::Running) << runner.readAllStandardError().toStdString();
  runner.terminate();  // the runner closes its window on SIGTERM, as a user would
  ASSERT_TRUE(runner.waitForFinished(30000));
  EXPECT_EQ(runner.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(runner.exitCode(), 0);
}

TEST(HostRunnerProcess, WithoutItsDataFolderTheRunnerExitsWithOneAndSaysWhy) {
  QTemporaryDir dir;
  const QString copy = QDir(dir.path()).filePath(QStringLiteral("Tavrolinde"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRO_RUNNER_PATH), copy));
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  QProcess runner;
  runner.setProcessEnvironment(offscreenEnvironment());
  runner.setWorkingDirectory(QStringLiteral(TAVRO_APP_DATA_DIR "/.."));  // a data folder here must not be used
  runner.start(copy, {});
  ASSERT_TRUE(runner.waitForFinished(30000));
  EXPECT_EQ(runner.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(runner.exitCode(), 1);
  const QString err = QString::fromUtf8(runner.readAllStandardError());
  EXPECT_TRUE(err.contains(QStringLiteral("cannot load the application library"))) << err.toStdString();
}

}  // namespace
}  // namespace tavro::host
