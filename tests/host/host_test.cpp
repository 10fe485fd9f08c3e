#include "windows_host/app_library.h"
#include "windows_host/host_window.h"

#include "tests/support/program_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
  // The application starts on the launcher, whose window title is the build's product name.
  EXPECT_EQ(root->objectName(), QStringLiteral("root-view"));
  EXPECT_NE(root->findChild<QWidget *>(QStringLiteral("router-view")), nullptr);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Tavrolinde"));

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

// The runner offscreen, as a fresh device under a home of its own.
QProcessEnvironment offscreenEnvironment(const QString &home) {
  QProcessEnvironment env = test::programEnvironment(home);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return env;
}

TEST(HostRunnerProcess, ClosingTheWindowExitsWithZero) {
  QTemporaryDir home;
  QProcess runner;
  runner.setProcessEnvironment(offscreenEnvironment(home.path()));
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

// The program keeps its database in the documents folder of the home it runs in: a test's runner keeps it in
// the test's own home, and the home of whoever runs the tests stays as it was.
TEST(HostRunnerProcess, KeepsItsDatabaseUnderAHomeOfItsOwn) {
  QTemporaryDir person;  // the home the tests were started in, as a person's own files
  QTemporaryDir home;
  ASSERT_TRUE(person.isValid() && home.isValid());
  const QByteArray testsHome = qgetenv("HOME");
  qputenv("HOME", person.path().toUtf8());
  const QProcessEnvironment env = offscreenEnvironment(home.path());
  qputenv("HOME", testsHome);

  QProcess runner;
  runner.setProcessEnvironment(env);
  runner.setWorkingDirectory(QDir::tempPath());
  runner.start(QStringLiteral(TAVRO_RUNNER_PATH), {});
  ASSERT_TRUE(runner.waitForStarted());
  const QString database = test::programDatabasePath(home.path());
  for (int i = 0; i < 3000 && runner.state() == QProcess::Running && !QFile::exists(database); ++i) QThread::msleep(10);
  const bool opened = QFile::exists(database);
  runner.terminate();
  ASSERT_TRUE(runner.waitForFinished(30000));
  EXPECT_TRUE(opened) << "no database at " << database.toStdString() << "\n" << runner.readAllStandardError().toStdString();
  EXPECT_FALSE(QFileInfo::exists(QDir(person.path()).filePath(QStringLiteral("Documents"))))
      << "the program wrote into the home of the person running the tests";
  EXPECT_TRUE(QDir(person.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST(HostRunnerProcess, WithoutItsDataFolderTheRunnerExitsWithOneAndSaysWhy) {
  QTemporaryDir dir;
  const QString copy = QDir(dir.path()).filePath(QStringLiteral("Tavrolinde"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRO_RUNNER_PATH), copy));
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  QTemporaryDir home;
  QProcess runner;
  runner.setProcessEnvironment(offscreenEnvironment(home.path()));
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
