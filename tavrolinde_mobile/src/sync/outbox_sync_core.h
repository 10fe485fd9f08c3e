// The inside of OutboxSync, shared by its two halves: the drain (outbox_sync.cpp: the timer, the batch, the
// credentials) and the push with its answer (outbox_push.cpp). Only those two files include this header.
#pragma once

#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/sync/push_answer.h"
#include "tavrolinde_mobile/src/sync/push_request.h"
#include "tavrolinde_shared/src/utils/shared_task.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <exception>
#include <memory>

namespace tavro {

namespace outbox_sync_detail {

// How many sendable rows one drain looks through to fill a batch of one credential group.
inline constexpr int kScanLimit = 200;

// Holds that wait for the user (a retry from the diagnostics page clears them); such rows stay out of
// batches so that they never take the place of rows that can go.
inline const QString kWaitingForUser = QString::fromUtf8(kOutboxHeldForUserError);

inline void sync_breadcrumb(const QString &detail) { Breadcrumbs::add(QStringLiteral("sync"), detail); }

inline void sync_report(const QString &text, const char *context) {
  reportError(text, QString(), QString::fromUtf8(context));
}

}  // namespace outbox_sync_detail

struct OutboxSync::Core : std::enable_shared_from_this<OutboxSync::Core> {
  Config config;
  std::uint32_t seed = 0;
  bool inFlight = false;
  // The running drain; a drain asked for while it runs waits for it and gets its count.
  SharedTask<int> drain;
  bool operatorTurn = false;
  bool authBroken = false;
  bool disposed = false;
  int armedAttempt = 0;
  // The drain timer's run is under way: it arms the next drain itself once its batches are through.
  bool timerRunning = false;
  std::unique_ptr<Timer> timer;
  QHash<QString, QString> serverIds;
  QHash<QString, QString> saleNos;
  QHash<QString, QString> stockTakeNos;
  QHash<QString, KhataBalance> balances;
  QHash<QString, int> missingStreak;

  // The hooks into the program's state (health, auth flag, media queue) belong to the live instance: a
  // disposed one may outlive the container they reach. Each swallows its own errors; one that still throws
  // is reported, never passed into the drain.
  template <typename Hook>
  void callHook(const char *hook, Hook &&run) {
    if (disposed) return;
    try {
      run();
    } catch (const std::exception &error) {
      reportHookFailure(hook, QString::fromUtf8(error.what()));
    } catch (...) {
      reportHookFailure(hook, QStringLiteral("unknown error"));
    }
  }
  static void reportHookFailure(const char *hook, const QString &what) {
    outbox_sync_detail::sync_report(QStringLiteral("sync hook %1 failed: %2").arg(QString::fromUtf8(hook), what), "sync.hook");
  }

  void bump() {
    if (config.onHealthBump) callHook("health bump", [&] { config.onHealthBump(); });
  }

  void setAuthBroken(bool value, int status) {
    const bool was = authBroken;
    authBroken = value;
    if (config.onAuthBroken) callHook("auth broken", [&] { config.onAuthBroken(value); });
    if (!was && value) {
      outbox_sync_detail::sync_report(
          QStringLiteral("sync push operator auth rejected (http %1) — rows kept pending, sign-in required").arg(status),
          "sync.auth_broken");
    }
  }

  // Work done after a push's marks are written (telling listeners, the binding's note, clean-up): the rows are
  // settled by then, so a failure here goes to the crash log and never counts against them.
  template <typename Step>
  void bookkeeping(const char *step, Step &&run) {
    try {
      run();
    } catch (const std::exception &error) {
      reportBookkeepingFailure(step, QString::fromUtf8(error.what()));
    } catch (...) {
      reportBookkeepingFailure(step, QStringLiteral("unknown error"));
    }
  }
  static void reportBookkeepingFailure(const char *step, const QString &what) {
    outbox_sync_detail::sync_report(
        QStringLiteral("sync push applied, then %1 failed: %2").arg(QString::fromUtf8(step), what), "sync.bookkeeping");
  }

  void raise(const RejectedRecord &record) {
    if (config.events) bookkeeping("raising a rejection", [&] { config.events->add(record); });
  }

  void reportTurnedFailed(const QList<qint64> &ids, const QList<OutboxRecord> &rows) {
    if (ids.isEmpty()) return;
    QStringList kinds;
    for (const qint64 id : ids) {
      QString kind = QStringLiteral("unknown");
      for (const OutboxRecord &row : rows) {
        if (row.id == id) kind = row.kind;
      }
      if (!kinds.contains(kind)) kinds.append(kind);
    }
    outbox_sync_detail::sync_report(QStringLiteral("outbox rows went terminal failed n=%1 kinds=%2")
                                        .arg(ids.size())
                                        .arg(kinds.join(QLatin1Char(','))),
                                    "sync.terminal_failed");
  }

  // Every row of a request that failed as a whole gets the same mark.
  void holdAll(const QList<OutboxRecord> &rows, const QString &reason) {
    OutboxMarks marks;
    for (const OutboxRecord &row : rows) marks.held.append({row.id, reason});
    config.writer->applyMarks(marks);
  }
  QList<qint64> failAll(const QList<OutboxRecord> &rows, const QString &reason) {
    OutboxMarks marks;
    for (const OutboxRecord &row : rows) marks.failed.append({row.id, reason});
    return config.writer->applyMarks(marks);
  }

  void endDrain() {
    inFlight = false;
    // Media uploads run in their own queue, after the flag is down: a long upload never delays a push.
    if (config.afterDrain) callHook("after drain", [&] { config.afterDrain(); });
  }

  bool backlogWaits() const {
    return !disposed && config.client &&
           config.writer->hasBacklog(config.client->slug(), outbox_sync_detail::kWaitingForUser);
  }

  QList<OutboxRecord> sendableRows(const QString &slug, QSet<QString> *awaitingOpen);
  QCoro::Task<int> drainBody();
  QCoro::Task<int> push(QList<OutboxRecord> rows, PushCredentials credentials, QString slug, bool splitOnRefusal);
  QCoro::Task<int> pushRowByRow(QList<OutboxRecord> rows, PushCredentials credentials, QString slug, QString reason);
  QCoro::Task<int> takeAnswer(const PushReplyVerdict &verdict, const QList<OutboxRecord> &rows, bool deviceMode,
                              const QString &slug);
  QCoro::Task<void> holdOnReply(const PushReplyVerdict &verdict, const QList<OutboxRecord> &rows, const QString &slug);
  void failOnReply(const PushReplyVerdict &verdict, const QList<OutboxRecord> &rows);
  int applyAnswer(const Json &answer, const QList<OutboxRecord> &rows, const QString &slug);
  void tellRejections(const PushAnswerJudgement &judgement, const QList<OutboxRecord> &rows, const QList<qint64> &turned);
  void followUpAccepted(const QList<const OutboxRecord *> &accepted, const QString &slug);
};

}  // namespace tavro
