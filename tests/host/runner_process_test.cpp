// The runner as a real process: a copy of it in a temporary folder whose data folder holds the stand-in
// application, which reports the arguments and links it receives (tests/host/standin/standin_app.cpp).
#include "tests/support/program_environment.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace tavro::host {
namespace {

const QString kMagicLink = QStringLiteral("tavrolinde://magic-login?token=3f9a-Zq");

// One copy of the runner with the stand-in beside it. All copies of a test share one runtime folder, the
// place of the link socket, as the programs of one user do.
class RunnerWithStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(install_.isValid() && runtime_.isValid() && elsewhere_.isValid());
    const QDir dir(install_.path());
    ASSERT_TRUE(dir.mkdir(QStringLiteral("data")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRO_RUNNER_PATH), dir.filePath(QStringLiteral("Tavrolinde"))));
    QFile::setPermissions(dir.filePath(QStringLiteral("Tavrolinde")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRO_STANDIN_APP_PATH), dir.filePath(QStringLiteral("data/libapp.so"))));
  }

  void TearDown() override {
    for (auto &process : started_) {
      if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
      }
    }
  }

  // Starts a runner whose stand-in reports into `log` (a file name in the runtime-independent folder).
  QProcess &start(const QString &log, const QStringList &arguments) { return startWith(log, arguments, {}); }

  // The same, with `extra` added to its environment.
  QProcess &startWith(const QString &log, const QStringList &arguments,
                      const QList<std::pair<QString, QString>> &extra) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = test::programEnvironment(QDir(elsewhere_.path()).filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    env.insert(QStringLiteral("TAVRO_STANDIN_LOG"), logPath(log));
    for (const auto &[name, value] : extra) env.insert(name, value);
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(elsewhere_.path());  // the data folder is found beside the program only
    process->start(QDir(install_.path()).filePath(QStringLiteral("Tavrolinde")), arguments);
    started_.push_back(std::move(process));
    return *started_.back();
  }

  QString logPath(const QString &log) const { return QDir(elsewhere_.path()).filePath(log); }

  // Reads the process's reports until one equals `line`; all reports so far when it does.
  static QStringList readUntil(QProcess &process, const QString &line) {
    QStringList lines;
    QByteArray pending;
    while (!lines.contains(line)) {
      if (!process.canReadLine() && !process.waitForReadyRead(30000)) break;
      pending += process.readAllStandardOutput();
      while (pending.contains('\n')) {
        const qsizetype end = pending.indexOf('\n');
        lines.append(QString::fromUtf8(pending.left(end)));
        pending.remove(0, end + 1);
      }
    }
    return lines;
  }

  // Ends the runner as a user closing its window would (it closes on SIGTERM), and answers its exit code.
  static int close(QProcess &process) {
    process.terminate();
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
  }

  QTemporaryDir install_;
  QTemporaryDir runtime_;
  QTemporaryDir elsewhere_;
  std::vector<std::unique_ptr<QProcess>> started_;
};

TEST_F(RunnerWithStandIn, TheArgumentsReachTheApplicationInOrderAsUtf8) {
  QProcess &runner = start(QStringLiteral("a.log"), {QStringLiteral("--first"), QStringLiteral("two words"),
                                                     QStringLiteral("ক")});
  const QStringList reports = readUntil(runner, QStringLiteral("ready"));
  EXPECT_EQ(reports, (QStringList{QStringLiteral("argument: --first"), QStringLiteral("argument: two words"),
                                  QStringLiteral("argument: ক"), QStringLiteral("ready")}))
      << runner.readAllStandardError().toStdString();
  EXPECT_EQ(close(runner), 0);
}

TEST_F(RunnerWithStandIn, ALinkOpenedWhileTheProgramRunsGoesToIt) {
  QProcess &first = start(QStringLiteral("a.log"), {});
  ASSERT_TRUE(readUntil(first, QStringLiteral("ready")).contains(QStringLiteral("ready")))
      << first.readAllStandardError().toStdString();

  QProcess &second = start(QStringLiteral("b.log"), {kMagicLink});
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardOutput().isEmpty()) << "the second start ran the application";
  EXPECT_FALSE(QFile::exists(logPath(QStringLiteral("b.log"))));

  const QStringList reports = readUntil(first, QStringLiteral("link: ") + kMagicLink);
  ASSERT_TRUE(reports.contains(QStringLiteral("link: ") + kMagicLink)) << reports.join('\n').toStdString();
  EXPECT_EQ(close(first), 0);
  QFile log(logPath(QStringLiteral("a.log")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QStringList logged = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(logged, (QStringList{QStringLiteral("ready"), QStringLiteral("link: ") + kMagicLink,
                                 QStringLiteral("shutdown")}));
}

TEST_F(RunnerWithStandIn, AStartWithoutALinkOpensItsOwnWindowAndLeavesTheLinksToTheFirst) {
  QProcess &first = start(QStringLiteral("a.log"), {});
  ASSERT_TRUE(readUntil(first, QStringLiteral("ready")).contains(QStringLiteral("ready")));
  QProcess &second = start(QStringLiteral("b.log"), {QStringLiteral("--report")});
  EXPECT_EQ(readUntil(second, QStringLiteral("ready")),
            (QStringList{QStringLiteral("argument: --report"), QStringLiteral("ready")}));
  EXPECT_EQ(second.state(), QProcess::Running);

  QProcess &third = start(QStringLiteral("c.log"), {kMagicLink});
  ASSERT_TRUE(third.waitForFinished(30000));
  EXPECT_EQ(third.exitCode(), 0);
  EXPECT_TRUE(readUntil(first, QStringLiteral("link: ") + kMagicLink).contains(QStringLiteral("link: ") + kMagicLink));

  EXPECT_EQ(close(second), 0);
  EXPECT_EQ(QString::fromUtf8(second.readAllStandardOutput()), QStringLiteral("shutdown\n"));
  EXPECT_EQ(close(first), 0);
}

// A link that broke out of its quotes in the registered command adds options of its own; none of them may
// reach the toolkit, which would load plugins from wherever they point.
TEST_F(RunnerWithStandIn, OptionsSmuggledAfterTheLinkNeverReachTheToolkit) {
  QTemporaryDir share;
  ASSERT_TRUE(share.isValid());
  ASSERT_TRUE(QDir(share.path()).mkpath(QStringLiteral("platforms")));
  QFile plugin(QDir(share.path()).filePath(QStringLiteral("platforms/libqoffscreen.so")));
  ASSERT_TRUE(plugin.open(QIODevice::WriteOnly));
  plugin.close();

  QProcess &runner = startWith(QStringLiteral("a.log"),
                               {QStringLiteral("--link"), kMagicLink, QStringLiteral("-platformpluginpath"), share.path()},
                               {{QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1")}});
  const QStringList reports = readUntil(runner, QStringLiteral("ready"));
  ASSERT_TRUE(reports.contains(QStringLiteral("ready"))) << runner.readAllStandardError().toStdString();
  EXPECT_TRUE(reports.contains(QStringLiteral("launch: ") + kMagicLink)) << reports.join('\n').toStdString();
  EXPECT_EQ(close(runner), 0);
  const QString scanned = QString::fromLocal8Bit(runner.readAllStandardError());
  // The plugin loader did report its scans, so the share's absence is not a silent log.
  EXPECT_TRUE(scanned.contains(QStringLiteral("checking directory path"))) << scanned.left(2000).toStdString();
  EXPECT_FALSE(scanned.contains(share.path())) << scanned.toStdString();
}

TEST_F(RunnerWithStandIn, TheLinkAfterTheMarkerIsTheLaunchLink) {
  QProcess &runner = start(QStringLiteral("a.log"), {QStringLiteral("--link"), kMagicLink});
  EXPECT_EQ(readUntil(runner, QStringLiteral("ready")),
            (QStringList{QStringLiteral("argument: --link"), QStringLiteral("argument: ") + kMagicLink,
                         QStringLiteral("launch: ") + kMagicLink, QStringLiteral("ready")}))
      << runner.readAllStandardError().toStdString();
  EXPECT_EQ(close(runner), 0);
}

// Links registered by an earlier version arrive without the marker.
TEST_F(RunnerWithStandIn, AloneTheLinkIsTheLaunchLink) {
  QProcess &runner = start(QStringLiteral("a.log"), {kMagicLink});
  EXPECT_EQ(readUntil(runner, QStringLiteral("ready")),
            (QStringList{QStringLiteral("argument: ") + kMagicLink, QStringLiteral("launch: ") + kMagicLink,
                         QStringLiteral("ready")}))
      << runner.readAllStandardError().toStdString();
  EXPECT_EQ(close(runner), 0);
}

}  // namespace
}  // namespace tavro::host
