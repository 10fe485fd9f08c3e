/*
 * Resolves the open database and the workspace's slug at each call, then reads or repairs that
 * workspace's queue through a short-lived OutboxWriter. The two list reads share one path that
 * turns a failure into an empty list. A retry changes the row first and asks for a drain after
 * that, so its answer tells of the row and not of the sending. The crash upload goes through the
 * sync starter and consults the local store when nothing was sent.
 */
#include "tavrolinde_mobile/src/state/failed_sync.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/crash_log_store.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"

#include <exception>
#include <memory>
#include <utility>

namespace tavro {

namespace {

// Holds a share of the database, so that it stays alive while a coroutine using it is suspended.
struct OutboxContext {
  std::shared_ptr<AppDatabase> database;
  QString slug;
};

std::optional<OutboxContext> outboxContext(ProviderContainer &container) {
  std::shared_ptr<AppDatabase> database = readyAppDatabase(container.read(appDatabaseProvider));
  if (!database) return std::nullopt;
  const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
  // The queue is read by slug, so an empty one counts as having no workspace.
  if (!client || client->slug().isEmpty()) return std::nullopt;
  return OutboxContext{std::move(database), client->slug()};
}

// A read of the workspace's queue; none without one or on any error.
template <class Rows, class Read>
Rows readQueue(ProviderContainer &container, Read read) {
  try {
    const std::optional<OutboxContext> context = outboxContext(container);
    if (!context) return {};
    OutboxWriter writer(context->database);
    return read(writer, context->slug);
  } catch (const std::exception &) {
    return {};
  }
}

}  // namespace

QList<OutboxRecord> failedSyncRows(ProviderContainer &container) {
  return readQueue<QList<OutboxRecord>>(container, [](OutboxWriter &writer, const QString &slug) { return writer.failedRows(slug); });
}

QList<OutboxWaitingRow> waitingSyncRows(ProviderContainer &container) {
  return readQueue<QList<OutboxWaitingRow>>(container, [](OutboxWriter &writer, const QString &slug) { return writer.waitingRows(slug); });
}

QCoro::Task<std::optional<bool>> retryFailedSyncRow(ProviderContainer &container, qint64 rowId,
                                                    std::optional<QString> managerPin) {
  const std::optional<OutboxContext> context = outboxContext(container);
  if (!context) co_return std::nullopt;
  bool changed = false;
  try {
    OutboxWriter writer(context->database);
    if (managerPin) {
      // The PIN goes back with the id of the user signed in at this moment; with nobody signed in
      // the row is left alone and the answer is false, not none.
      const std::optional<AuthUser> user = container.read(currentUserProvider);
      changed = user && writer.requeueWithManagerPin(rowId, context->slug, user->id, *managerPin);
    } else {
      changed = writer.requeueFailed(rowId, context->slug);
    }
  } catch (const std::exception &) {
    changed = false;
  }
  // A row that did not go back gives the drain nothing new to send, so none is started.
  if (changed) {
    try {
      if (const std::shared_ptr<OutboxDrainHandle> sync = container.read(syncStarterProvider)->outboxDrain(container)) {
        co_await sync->drainOnce();
      }
    } catch (const std::exception &) {
      // The row stays pending; the next drain takes it.
    }
  }
  co_return changed;
}

QCoro::Task<CrashUploadOutcome> uploadCrashReportsNow(ProviderContainer &container) {
  CrashUploadOutcome outcome;
  try {
    outcome.uploaded = co_await container.read(syncStarterProvider)->sendCrashReports(container);
  } catch (const std::exception &) {
    outcome.uploaded = 0;
  }
  // The store is asked only after an upload of nothing: with two reports sent and one left,
  // uploaded is 2 and stillWaiting stays false.
  if (outcome.uploaded == 0) {
    try {
      if (const std::shared_ptr<CrashLogRepository> repository = container.read(crashLogRepositoryProvider)) {
        const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
        outcome.stillWaiting = !repository->unsent(1, client ? client->slug() : QString()).empty();
      }
    } catch (const std::exception &) {
      outcome.stillWaiting = false;
    }
  }
  co_return outcome;
}

}  // namespace tavro
