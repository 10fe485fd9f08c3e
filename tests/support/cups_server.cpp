/*
 * Sets up a folder tree and two configuration files, starts cupsd on them and waits until lpstat
 * reaches it. A constructor step that fails and is checked leaves its reason in error_ and
 * returns, so the object exists either way and error() has to be looked at first. Queues are then
 * managed by running the CUPS command-line tools against the socket, with their exit codes as the
 * result. What was printed is read from files in the out folder, while lpstat tells whether the
 * scheduler still holds a job.
 */
#include "tests/support/cups_server.h"

#include "tests/support/event_loop.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QStandardPaths>

#include <cups/cups.h>

namespace tavro::test {

namespace {

// QTemporaryDir creates its folder for the owner alone; these bits let other users enter and read,
// but not write.
constexpr auto kCupsOpenPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther;
constexpr auto kCupsSharedPermissions = kCupsOpenPermissions | QFileDevice::WriteGroup | QFileDevice::WriteOther;

// The file is closed, and so flushed, when the function returns, before cupsd is started to read
// it.
bool writeCupsFile(const QString &path, const QString &text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(text.toUtf8()) >= 0;
}

}  // namespace

CupsServer::CupsServer() {
  if (!dir_.isValid()) {
    error_ = QStringLiteral("no temporary folder");
    return;
  }
  const QString root = dir_.path();
  // The scheduler's children run as its unprivileged user: they must reach the folder and write the output.
  QFile::setPermissions(root, kCupsOpenPermissions);
  for (const char *sub : {"serverbin/backend", "serverbin/filter", "spool", "cache", "state", "log"}) {
    QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
  }
  for (const char *sub : {"tmp", "out"}) {
    QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    // Set separately because mkpath() creates folders under the process's umask, which usually
    // takes away write access for others.
    QFile::setPermissions(root + QLatin1Char('/') + QLatin1String(sub), kCupsSharedPermissions);
  }
  // cupsd starts every child through cups-exec from its server-bin folder.
  QFile::link(QStringLiteral("/usr/lib/cups/daemon"), root + QStringLiteral("/serverbin/daemon"));
  // The file name is the scheme of the device URIs: CUPS runs the backend called tavrotest for a
  // queue at "tavrotest:...", so this name and the one in addRawQueue() must match.
  const QString backend = root + QStringLiteral("/serverbin/backend/tavrotest");
  if (!QFile::copy(QStringLiteral(TAVRO_CUPS_TEST_BACKEND), backend)) {
    error_ = QStringLiteral("cannot copy the test backend");
    return;
  }
  QFile::setPermissions(backend, kCupsOpenPermissions);

  const QString policy = QStringLiteral(
      "Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
      "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
      "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n")
                             .arg(socketPath());
  // A single arg() call replaces every %1 in the text, so the whole tree hangs on one root.
  const QString files = QStringLiteral(
                            "ServerRoot %1\nServerBin %1/serverbin\nDataDir /usr/share/cups\nRequestRoot %1/spool\n"
                            "TempDir %1/tmp\nCacheDir %1/cache\nStateDir %1/state\nAccessLog %1/log/access_log\n"
                            "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n")
                            .arg(root);
  if (!writeCupsFile(root + QStringLiteral("/cupsd.conf"), policy) ||
      !writeCupsFile(root + QStringLiteral("/cups-files.conf"), files)) {
    error_ = QStringLiteral("cannot write the configuration");
    return;
  }
  // Given a folder list, findExecutable() looks there and not in PATH, which often lacks /usr/sbin
  // for ordinary users.
  const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
  if (cupsd.isEmpty()) {
    error_ = QStringLiteral("cupsd is missing: install cups-daemon (scripts/bootstrap does)");
    return;
  }
  cupsd_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // With -f cupsd stays in the foreground; otherwise it would detach, and cupsd_ would see its
  // child end while the scheduler ran on out of the destructor's reach.
  cupsd_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                       QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
  if (!cupsd_.waitForStarted(5000)) {
    error_ = QStringLiteral("cupsd did not start");
    return;
  }
  // Ready once the socket answers.
  const bool ready = processEventsUntil(
      [&] {
        QProcess probe;
        probe.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), socketPath(), QStringLiteral("-r")});
        // The text is checked as well as the exit code: "scheduler is not running" does not
        // contain "is running". A missing lpstat fails each probe and ends in the time-out below.
        return probe.waitForFinished(2000) && probe.exitCode() == 0 &&
               probe.readAllStandardOutput().contains("is running");
      });
  if (!ready) {
    error_ = QStringLiteral("cupsd does not answer on its socket (lpstat from cups-client needed)");
    return;
  }
  cupsSetServer(socketPath().toUtf8().constData());
}

CupsServer::~CupsServer() {
  cupsSetServer(nullptr);
  // False when the constructor gave up before starting cupsd. The waits matter because dir_ is
  // removed after this body, and the scheduler should no longer be writing there.
  if (cupsd_.state() != QProcess::NotRunning) {
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(5000)) {
      cupsd_.kill();
      cupsd_.waitForFinished(2000);
    }
  }
}

QString CupsServer::socketPath() const { return dir_.path() + QStringLiteral("/cups.sock"); }

QString CupsServer::outputPath(const QString &name) const {
  return dir_.path() + QStringLiteral("/out/") + name + QStringLiteral(".bin");
}

bool CupsServer::admin(const QStringList &arguments) {
  QProcess lpadmin;
  lpadmin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  lpadmin.start(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-h"), socketPath()} + arguments);
  // The exit status is asked first because the exit code means nothing after a crash.
  return lpadmin.waitForFinished(10000) && lpadmin.exitStatus() == QProcess::NormalExit && lpadmin.exitCode() == 0;
}

bool CupsServer::addRawQueue(const QString &name) {
  // The -E has to follow -p, where it enables the queue and lets it accept jobs; ahead of it,
  // lpadmin reads it as a request for encryption.
  return admin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("tavrotest:") + outputPath(name)});
}

bool CupsServer::setDefault(const QString &name) { return admin({QStringLiteral("-d"), name}); }

bool CupsServer::disable(const QString &name) {
  QProcess cupsdisable;
  cupsdisable.start(QStringLiteral("cupsdisable"), {QStringLiteral("-h"), socketPath(), name});
  return cupsdisable.waitForFinished(10000) && cupsdisable.exitCode() == 0;
}

bool CupsServer::enable(const QString &name) {
  QProcess cupsenable;
  cupsenable.start(QStringLiteral("cupsenable"), {QStringLiteral("-h"), socketPath(), name});
  return cupsenable.waitForFinished(10000) && cupsenable.exitCode() == 0;
}

bool CupsServer::remove(const QString &name) { return admin({QStringLiteral("-x"), name}); }

int CupsServer::pendingJobs(const QString &name) const {
  QProcess lpstat;
  lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), socketPath(), QStringLiteral("-o"), name});
  // -1 sets "could not ask" apart from 0, an empty queue.
  if (!lpstat.waitForFinished(5000)) return -1;
  const QByteArray listed = lpstat.readAllStandardOutput().trimmed();
  // lpstat prints a line for each job and trimming removes the last line break, so two jobs leave
  // one break and count as 1 + 1.
  return listed.isEmpty() ? 0 : int(listed.count('\n')) + 1;
}

QByteArray CupsServer::output(const QString &name) const {
  QFile file(outputPath(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList CupsServer::titles(const QString &name) const {
  QFile file(outputPath(name) + QStringLiteral(".titles"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  // Drops just the piece behind the final line break: "a\n\n" splits into "a" and two empty texts
  // and keeps two, so a job with an empty title still counts.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

bool CupsServer::waitForJobs(const QString &name, int count, int timeoutMs) const {
  // The title is appended before the bytes; the job is whole once the scheduler no longer lists it.
  return processEventsUntil(
      [&] {
        // Reading the file first avoids starting an lpstat in each round before enough titles are
        // there.
        if (titles(name).size() < count) return false;
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), socketPath(), QStringLiteral("-o"), name});
        return lpstat.waitForFinished(2000) && lpstat.readAllStandardOutput().trimmed().isEmpty();
      },
      timeoutMs);
}

}  // namespace tavro::test
