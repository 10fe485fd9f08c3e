// The program in a process of its own: this test executable started again on one test, with the variables
// that tell it what to do and where, so that a road can kill it as a power cut would (SIGKILL, nothing
// flushed, no destructor run) and then open the files it left. The child reports what it did as lines on its
// standard output; the parent's event loop keeps turning meanwhile, so a stand-in it serves keeps answering.
#pragma once

#include "tests/support/event_loop.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <signal.h>
#include <sys/types.h>

namespace tavro::road {

// A line on the child's standard output, flushed at once so the parent sees it before a kill.
inline void reportToParent(const QByteArray &line) {
  std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

class RoadChildProcess {
 public:
  // Starts the test `gtestFilter` of this executable with the parent's environment and `extra` on top.
  RoadChildProcess(const QString &gtestFilter, const QMap<QString, QString> &extra) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = extra.begin(); it != extra.end(); ++it) env.insert(it.key(), it.value());
    process_.setProcessEnvironment(env);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { out_ += process_.readAllStandardOutput(); });
    process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + gtestFilter});
  }
  ~RoadChildProcess() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  RoadChildProcess(const RoadChildProcess &) = delete;
  RoadChildProcess &operator=(const RoadChildProcess &) = delete;

  // Until the child printed a line starting with `prefix` (false when it ended first or the time ran out).
  bool waitForLine(const QByteArray &prefix, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    const auto seen = [&] { return !line(prefix).isNull(); };
    if (!seen()) {
      QEventLoop loop;
      QTimer check;
      check.setInterval(10);
      QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (seen() || process_.state() == QProcess::NotRunning || deadline.hasExpired()) loop.quit();
      });
      check.start();
      loop.exec();
    }
    out_ += process_.readAllStandardOutput();
    return seen();
  }
  // The first line that starts with `prefix`, without it; a null text when there is none.
  QString line(const QByteArray &prefix) const {
    for (const QByteArray &each : out_.split('\n')) {
      if (each.startsWith(prefix)) return QString::fromUtf8(each.mid(prefix.size()));
    }
    return QString();
  }
  // SIGKILL, and the event loop turned until the process is gone.
  void hardKill() {
    ::kill(pid_t(process_.processId()), SIGKILL);
    test::processEventsUntil([&] { return process_.state() == QProcess::NotRunning; });
    out_ += process_.readAllStandardOutput();
  }
  bool killedBySignal() const {
    return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::CrashExit;
  }
  QString output() const {
    return QString::fromUtf8(out_) + QString::fromUtf8(process_.readAllStandardError().right(4000));
  }

 private:
  mutable QProcess process_;
  QByteArray out_;
};

}  // namespace tavro::road
