// The one main of every test executable: widgets render offscreen, fonts render the same on every machine,
// and the standard folders point into a home of the run's own (the database's documents folder follows the
// home alone, not Qt's test mode), so no test and no program a test starts touches the user's own files.
// Every temporary folder of the run, and of the programs it starts, lies in one folder of the run's own that
// goes with it, so that runs do not fill the machine's temporary folder with what killed children left.
// A test that crashes says which one it was and where, so that a crash seen once on another machine can be
// followed without the binary that crashed.
#include "tavrolinde_mobile/src/app/floor_wiring.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_shared/src/widgets/focus_keeping_button.h"
#include "tests/support/missing_icons.h"
#include "tests/support/run_temp_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Prints the crashing test and its stack, each frame named by addr2line from the symbol table (the tests
// are built without debug information), then lets the signal end the process as it would have.
void reportCrash(int signal) {
  // A crash inside malloc (a heap found corrupted) holds its lock: anything below that allocates would wait
  // for ever, and the run would hang until its time-out instead of failing. The alarm ends it regardless.
  std::signal(SIGALRM, SIG_DFL);
  alarm(20);
  const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::fprintf(stderr, "\n*** signal %d (%s) in %s.%s; the stack:\n", signal, strsignal(signal),
               test ? test->test_suite_name() : "(no test)", test ? test->name() : "");
  void *frames[64];
  const int count = backtrace(frames, 64);
  for (int i = 0; i < count; ++i) {
    Dl_info info{};
    if (!dladdr(frames[i], &info) || !info.dli_fname) continue;
    char offset[32];
    // A return address points after its call: one byte back names the calling line's function.
    std::snprintf(offset, sizeof offset, "0x%tx", static_cast<char *>(frames[i]) - 1 - static_cast<char *>(info.dli_fbase));
    std::fprintf(stderr, "  #%d %s+%s ", i, info.dli_fname, offset);
    std::fflush(stderr);
    // vfork takes none of the locks fork takes for its child (malloc's among them); the child only execs.
    const pid_t child = vfork();
    if (child == 0) {
      dup2(STDERR_FILENO, STDOUT_FILENO);
      execlp("addr2line", "addr2line", "-C", "-f", "-p", "-s", "-e", info.dli_fname, offset, static_cast<char *>(nullptr));
      _exit(127);
    }
    if (child > 0) waitpid(child, nullptr, 0);
  }
  std::fflush(stderr);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// A page that asks for an icon the bundled set does not hold shows nothing in its place: the lookup's warning
// fails the test that made it (with TAVRO_RENDER_CHECKS_REPORT set, it is counted in that file instead).
QtMessageHandler previousMessageHandler = nullptr;

void failOnMissingIcon(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("themedIcon: no bundled icon named")) &&
      !tavro::test::AllowMissingIcons::active()) {
    const QByteArray report = qgetenv("TAVRO_RENDER_CHECKS_REPORT");
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!report.isEmpty()) {
      QFile file(QString::fromLocal8Bit(report));
      if (file.open(QIODevice::Append | QIODevice::Text)) {
        file.write(QStringLiteral("missing-icon\t%1.%2\t%3\n")
                       .arg(QString::fromLatin1(test ? test->test_suite_name() : ""), QString::fromLatin1(test ? test->name() : ""), message)
                       .toUtf8());
      }
    } else if (test) {
      ADD_FAILURE() << message.toStdString();
    }
  }
  if (previousMessageHandler) {
    previousMessageHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

// The run itself, its home and application gone before the run's temporary folder is.
int runTests(int argc, char **argv) {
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
  tavro::installFocusKeeper();  // as the program does at start-up
  tavro::setTelemetryTestEnvironment(true);  // no crash records, no uploads, unless a test turns it off
  ::testing::InitGoogleTest(&argc, argv);
  previousMessageHandler = qInstallMessageHandler(failOnMissingIcon);
  return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char **argv) {
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, reportCrash);
  tavro::wireFloors();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Pinned font rendering, so raster receipt lines give the same dots on every machine.
  if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE")) qputenv("FONTCONFIG_FILE", TAVRO_TEST_FONTCONFIG_FILE);
  if (!tavro::test::RunTempFolder::enter()) {
    std::fprintf(stderr, "cannot make the run's temporary folder in %s\n", qPrintable(QDir::tempPath()));
    return 2;
  }
  const QString folder = tavro::test::RunTempFolder::path();
  const int result = runTests(argc, argv);
  // Said, not failed: a program a test started may still be leaving, and a folder left once is not a test's fault
  // (RunTempFolder's own test holds what a run leaves).
  if (!tavro::test::RunTempFolder::leave()) {
    std::fprintf(stderr, "the run's temporary folder %s could not be removed\n", qPrintable(folder));
  }
  return result;
}
