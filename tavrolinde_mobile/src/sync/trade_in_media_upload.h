// The identity media of trade-in intakes (document photos, the seller's selfie, the consent video), queued
// on the device until the server knows the intake, and the routine that uploads them once it does.
//
// An item leaves the device as soon as the server took it. An item that keeps failing is retired after
// kMaxAttempts tries: it turns "failed", is no longer sent, and
// stays, file and all, in the list the interface shows (failedItems, failedTradeInMediaProvider), so that
// evidence the shop collected is never thrown away behind its back.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/trade_in_media_client.h"
#include "tavrolinde_mobile/src/state/media_queues.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// A retired item, for the interface.
struct FailedTradeInMedia {
  qint64 id = 0;
  QString intakeId;
  QString unitId;
  QString kind;
  qint64 attemptCount = 0;
  std::optional<QString> lastError;
  std::optional<QString> filePath;  // the video kept on disk
  QString createdAt;

  bool operator==(const FailedTradeInMedia &) const = default;
};

// The rows of table queued_trade_in_media of one workspace. Store errors throw; deleting a file never fails
// an operation.
class QueuedTradeInMediaRepository final : public TradeInMediaQueue {
 public:
  static constexpr int kMaxAttempts = 9;

  // StateError for an empty workspace id.
  QueuedTradeInMediaRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                               const Clock &clock = systemClock());

  const QString &workspaceId() const { return workspaceId_; }

  // Replaces the intake's item of the same kind (its attempts start again at 0).
  void enqueue(const QString &intakeId, const QString &unitId, const QueuedTradeInMedia &item) override;
  // The "pending" items of the intake, by id.
  QList<QueuedTradeInMedia> mediaForIntake(const QString &intakeId) const;
  bool hasFor(const QString &intakeId) const;
  // Counts one failed upload of the intake's pending item of that kind; at kMaxAttempts it turns "failed".
  // True when this failure retired it; false when it stays pending or no pending item matched. The item's
  // file is kept either way.
  bool recordFailure(const QString &intakeId, const QString &kind, const QString &error = QStringLiteral("upload_failed"));
  // Every row of the intake, pending and failed, and their files; returns how many rows went.
  qint64 clearForIntake(const QString &intakeId);
  // These rows of the workspace and their files (the items the server took); returns how many rows went.
  qint64 removeUploaded(const QList<qint64> &ids);

  // The intakes of the workspace with pending items whose intake the server has taken: no
  // "product_unit.receive" row naming the intake waits in the outbox (pending, held or failed). Oldest first.
  QStringList intakesReadyToUpload() const;

  QList<FailedTradeInMedia> failedItems() const;
  qint64 failedCount() const;
  // Rows of the workspace, pending and failed.
  qint64 pendingCount() const override;

 private:
  SqliteDatabase &db() const;

  std::shared_ptr<AppDatabase> database_;
  QString workspaceId_;
  const Clock &clock_;
};

// None until the database is open and a workspace with a slug is active.
extern const Provider<std::shared_ptr<QueuedTradeInMediaRepository>> queuedTradeInMediaRepositoryProvider;
// The queue above as the pages see it (setMediaQueueSources), watched through `ref`.
std::shared_ptr<TradeInMediaQueue> watchTradeInMediaQueue(Ref &ref);

// The retired items of the active workspace, oldest first; empty without a repository. The media upload
// queue refreshes it after every run.
extern const Provider<QList<FailedTradeInMedia>> failedTradeInMediaProvider;

// Uploads the intake's pending items one at a time, in order. A failed item has its failure counted (an item
// whose upload throws, a damaged file say, counts as failed too and is reported) and stays for the next try;
// the rows and files of the items that went are removed, so nothing the server holds is sent again. Does
// nothing without a client, a repository or pending items. Never throws: errors are reported under
// "sync.kyc_media_drain".
QCoro::Task<void> uploadQueuedTradeInMedia(std::shared_ptr<TradeInMediaClient> client, QString intakeId,
                                           std::shared_ptr<QueuedTradeInMediaRepository> repository);

}  // namespace tavro
