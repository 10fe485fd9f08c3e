// A CUPS scheduler of the test's own: configuration, spool and logs in a temporary folder, listening only
// on a unix socket there, with a policy that allows everything. Its queues print through a backend
// (tests/support/cups_test_backend.sh) that appends each job's bytes to a file. libcups in this process
// talks to it while the fixture lives, and to the default server again afterwards.
#pragma once

#include "tests/support/event_loop.h"
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tavro::test {

class CupsServer {
 public:
  CupsServer();
  ~CupsServer();
  CupsServer(const CupsServer &) = delete;
  CupsServer &operator=(const CupsServer &) = delete;

  // Empty when the scheduler runs; else why it did not start.
  const QString &error() const { return error_; }
  QString socketPath() const;

  // A raw queue (no model) on the test backend; true when it accepts jobs. Its printed bytes go to
  // output(name).
  bool addRawQueue(const QString &name);
  bool setDefault(const QString &name);
  // Stops the queue (it then counts as offline; jobs sent to it wait there), and starts it again.
  bool disable(const QString &name);
  bool enable(const QString &name);
  // Deletes the queue, as an uninstalled or renamed printer is gone.
  bool remove(const QString &name);
  // Jobs the scheduler holds for the queue and has not finished.
  int pendingJobs(const QString &name) const;
  // Everything the queue's printer received, and the job titles in order; the file is written when the job
  // has run through the backend, so waitForOutput first.
  QByteArray output(const QString &name) const;
  QStringList titles(const QString &name) const;
  // Waits (real time, bounded) until `count` jobs of the queue have reached the backend.
  bool waitForJobs(const QString &name, int count, int timeoutMs = waitDeadlineMs()) const;

 private:
  bool admin(const QStringList &arguments);
  QString outputPath(const QString &name) const;

  QTemporaryDir dir_;
  QProcess cupsd_;
  QString error_;
};

}  // namespace tavro::test
