#include "tests/support/run_temp_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfoList>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro::test {

namespace {

QString &runFolder() {
  static QString folder;
  return folder;
}

QByteArray &outerTmpdir() {
  static QByteArray value;
  return value;
}

bool &outerWasSet() {
  static bool set = false;
  return set;
}

void leaveAtExit() { RunTempFolder::leave(); }

// A test that takes the write permission from a folder to make a write fail, and ends before it gives it
// back, would keep that folder's files from being removed: each folder is made the owner's again first.
void ownAgain(const QString &dir) {
  QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QFileInfoList children = QDir(dir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QFileInfo &child : children) {
    if (!child.isSymLink()) ownAgain(child.filePath());
  }
}

}  // namespace

bool RunTempFolder::enter() {
  if (!runFolder().isEmpty()) return true;
  outerWasSet() = qEnvironmentVariableIsSet("TMPDIR");
  outerTmpdir() = qgetenv("TMPDIR");
  QByteArray name = QFile::encodeName(QDir::tempPath()) + "/TavrolindeTestRun-XXXXXX";
  if (!mkdtemp(name.data())) return false;
  // Others may pass through to a folder a test opens to them (the print scheduler's children run as its own
  // user) but not list it; each temporary folder inside stays its owner's alone.
  if (::chmod(name.constData(), 0711) != 0) return false;
  runFolder() = QFile::decodeName(name);
  qputenv("TMPDIR", name);
  std::atexit(leaveAtExit);
  return true;
}

QString RunTempFolder::path() { return runFolder(); }

QString RunTempFolder::outer() {
  if (runFolder().isEmpty()) return QDir::tempPath();
  return QFileInfo(runFolder()).absolutePath();
}

bool RunTempFolder::leave() {
  const QString folder = runFolder();
  if (folder.isEmpty()) return true;
  ownAgain(folder);
  QDir(folder).removeRecursively();
  if (outerWasSet()) {
    qputenv("TMPDIR", outerTmpdir());
  } else {
    qunsetenv("TMPDIR");
  }
  runFolder().clear();
  return !QFileInfo::exists(folder);
}

}  // namespace tavro::test
