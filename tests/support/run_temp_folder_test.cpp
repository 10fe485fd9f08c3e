// What a test run leaves in the machine's temporary folder: nothing, also when the children it starts are
// killed as a power cut would kill them (no destructor runs) and when a folder is left without write
// permission. A run here is this executable started again on one test, with a temporary folder of the test's
// own as its TMPDIR, so that what it leaves can be counted.
#include "tests/support/run_temp_folder.h"

#include "tests/support/event_loop.h"
#include "tests/support/road/road_child_process.h"
#include "tests/support/temp_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace tavro::test {
namespace {

constexpr const char *kRoleEnv = "TAVRO_RUN_TEMP_ROLE";

// What every test of the program makes: a folder of its own and the program's database in another.
struct Fixtures {
  Fixtures() { database.open(); }
  QTemporaryDir folder;
  TempAppDatabase database;
};

QStringList entriesOf(const QString &folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The victim makes its folders, says where they are and waits on its standard input until it is killed (or
// its parent goes). The run makes its own, a folder it can no longer write to among them, kills a victim and
// ends as a test run ends.
TEST(RunTempFolderChild, MakesFoldersAsATestRunDoes) {
  const QByteArray role = qgetenv(kRoleEnv);
  if (role.isEmpty()) GTEST_SKIP() << "runs only as the child of RunTempFolder";
  Fixtures made;
  ASSERT_TRUE(made.folder.isValid());
  if (role == "victim") {
    road::reportToParent("made " + QFile::encodeName(made.folder.path()));
    road::reportToParent("made " + QFile::encodeName(made.database.folder()));
    std::fgetc(stdin);
    return;
  }
  const QString shut = made.folder.filePath(QStringLiteral("shut"));
  ASSERT_TRUE(QDir().mkpath(shut));
  QFile inside(shut + QStringLiteral("/kept"));
  ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
  inside.close();
  ASSERT_TRUE(QFile::setPermissions(shut, QFile::ReadOwner | QFile::ExeOwner));

  road::RoadChildProcess victim(QStringLiteral("RunTempFolderChild.MakesFoldersAsATestRunDoes"),
                                {{QString::fromLatin1(kRoleEnv), QStringLiteral("victim")}});
  ASSERT_TRUE(victim.waitForLine("made ", waitDeadlineMs())) << victim.output().toStdString();
  victim.hardKill();
  ASSERT_TRUE(victim.killedBySignal());
  for (const QString &line : victim.output().split(QLatin1Char('\n'))) {
    if (!line.startsWith(QLatin1String("made "))) continue;
    const QString left = line.mid(5);
    EXPECT_TRUE(QFileInfo::exists(left)) << "the killed child's folder is still there until the run ends: "
                                         << left.toStdString();
  }
}

TEST(RunTempFolder, TheRunsTemporaryFilesLieInAFolderOfItsOwn) {
  const QString run = RunTempFolder::path();
  ASSERT_FALSE(run.isEmpty());
  EXPECT_EQ(QDir(QDir::tempPath()).canonicalPath(), QDir(run).canonicalPath());
  EXPECT_EQ(QDir(RunTempFolder::outer()).canonicalPath(), QFileInfo(QFileInfo(run).canonicalFilePath()).absolutePath());
  QTemporaryDir made;
  ASSERT_TRUE(made.isValid());
  EXPECT_TRUE(QFileInfo(made.path()).canonicalFilePath().startsWith(QDir(run).canonicalPath() + QLatin1Char('/')));
}

TEST(RunTempFolder, ARunLeavesNothingBehindEvenWhenItsChildrenAreKilled) {
  QTemporaryDir outer;
  ASSERT_TRUE(outer.isValid());
  QProcess run;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TMPDIR"), outer.path());
  env.insert(QString::fromLatin1(kRoleEnv), QStringLiteral("run"));
  run.setProcessEnvironment(env);
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=RunTempFolderChild.MakesFoldersAsATestRunDoes")});
  ASSERT_TRUE(processEventsUntil([&] { return run.state() == QProcess::NotRunning; }));
  const QString output = QString::fromUtf8(run.readAll());
  ASSERT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
  ASSERT_EQ(run.exitCode(), 0) << output.toStdString();
  ASSERT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
  const QStringList left = entriesOf(outer.path());
  EXPECT_TRUE(left.isEmpty()) << "left behind: " << left.join(QStringLiteral(", ")).toStdString() << "\n"
                              << output.toStdString();
}

}  // namespace
}  // namespace tavro::test
