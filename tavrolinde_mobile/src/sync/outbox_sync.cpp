#include "tavrolinde_mobile/src/sync/outbox_sync.h"

#include "tavrolinde_mobile/src/sync/outbox_sync_core.h"
#include "tavrolinde_mobile/src/sync/push_batch.h"
#include "tavrolinde_mobile/src/shift/local_shift_store.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/in_flight_guard.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QRandomGenerator>
#include <QSet>
#include <QUuid>

#include <variant>

namespace tavro {

std::chrono::milliseconds backoffWithJitter(int attempt, std::uint32_t seed) {
  const int k = std::clamp(attempt, 0, 6);
  const std::uint32_t base = std::min<std::uint32_t>(1000u << k, 60000u);
  auto mix = [](std::uint32_t h) {
    h = (h ^ (h >> 16)) * 0x45D9F3Bu;
    h = (h ^ (h >> 16)) * 0x45D9F3Bu;
    return h ^ (h >> 16);
  };
  std::uint32_t h = mix(seed);
  h ^= static_cast<std::uint32_t>(attempt) * 0x9E3779B9u;
  h = mix(h);
  const qint64 r = qint64(h % 401u);
  // Signed arithmetic for the jitter: it may pull the delay below the base; division truncates toward zero.
  const qint64 delay = qint64(base) + ((r - 200) * qint64(base)) / 1000;
  return std::chrono::milliseconds(delay);
}

QCoro::Task<QString> ensureDeviceId(std::shared_ptr<SecureStore> store) {
  const QString key = QString::fromUtf8(kInstallDeviceIdKey);
  const std::optional<QString> stored = co_await store->read(key);
  if (stored && !stored->isEmpty()) co_return *stored;
  const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
  co_await store->write(key, made);
  co_return made;
}

OutboxSync::OutboxSync(Config config) : core_(std::make_shared<Core>()) {
  core_->config = std::move(config);
  if (!core_->config.writer) throw StateError("OutboxSync needs an outbox writer");
  if (!core_->config.timers) core_->config.timers = &systemTimerFactory();
  if (!core_->config.clock) core_->config.clock = &systemClock();
  if (!core_->config.transport) core_->config.transport = std::make_shared<HttpTransport>(*core_->config.timers);
  core_->seed = core_->config.jitterSeed ? *core_->config.jitterSeed : QRandomGenerator::system()->generate();
  std::weak_ptr<Core> weak = core_;
  // One timer for the instance's life, restarted by every request: never destroyed from its own callback.
  core_->timer = core_->config.timers->createTimer(TimerKind::SingleShot, [weak] {
    const std::shared_ptr<Core> core = weak.lock();
    if (!core || core->disposed) return;
    const int attempt = core->armedAttempt;
    fireAndForget(
        [](std::weak_ptr<Core> weakCore, int attempt) -> QCoro::Task<void> {
          std::shared_ptr<Core> core = weakCore.lock();
          if (!core) co_return;
          OutboxSync self(core);
          std::optional<InFlightGuard> timerRun = InFlightGuard::tryAcquire(core->timerRunning);
          int sent = co_await self.drainOnce();
          // What an earlier run left waiting goes batch after batch while batches get through, rather than one
          // batch a second: after a crash or a shutdown while offline the queue empties in one go.
          while (sent >= 1 && core->backlogWaits()) sent = co_await self.drainOnce();
          timerRun.reset();
          if (core->disposed) co_return;
          const std::shared_ptr<ApiClient> client = core->config.client;
          const qint64 remaining = client ? core->config.writer->pendingCount(client->slug()) : 0;
          if (remaining > 0) self.scheduleDrain(sent >= 1 ? 0 : attempt + 1);
        }(weak, attempt),
        QStringLiteral("outbox.drain_timer"));
  });
}

OutboxSync::OutboxSync(std::shared_ptr<Core> core) : core_(std::move(core)) {}

OutboxSync::~OutboxSync() = default;

void OutboxSync::scheduleDrain(int attempt) {
  if (core_->disposed) return;
  core_->timer->stop();
  core_->armedAttempt = attempt;
  core_->timer->start(backoffWithJitter(attempt, core_->seed));
}

void OutboxSync::dispose() {
  core_->disposed = true;
  core_->timer->stop();
}

bool OutboxSync::isDraining() const { return core_->inFlight; }
std::uint32_t OutboxSync::jitterSeed() const { return core_->seed; }

std::optional<QString> OutboxSync::saleNoFor(const QString &localId) const {
  if (!core_->saleNos.contains(localId)) return std::nullopt;
  return core_->saleNos.value(localId);
}
std::optional<KhataBalance> OutboxSync::khataBalanceFor(const QString &localId) const {
  if (!core_->balances.contains(localId)) return std::nullopt;
  return core_->balances.value(localId);
}
std::optional<QString> OutboxSync::serverIdFor(const QString &localId) const {
  if (!core_->serverIds.contains(localId)) return std::nullopt;
  return core_->serverIds.value(localId);
}

QCoro::Task<int> OutboxSync::drainOnce() {
  const std::shared_ptr<Core> core = core_;
  return core->drain.run([core]() -> QCoro::Task<int> {
    core->inFlight = true;
    int result = 0;
    try {
      result = co_await core->drainBody();
    } catch (...) {
      core->endDrain();
      throw;
    }
    core->endDrain();
    // A queued close waits for its shift's sales and drops: once a drain sent rows, the shifts get their turn.
    if (result > 0 && core->config.replayShifts && !core->disposed) co_await core->config.replayShifts();
    // A record goes one step a push (a stock take's count, then its finalize): a drain started by anything but
    // the timer ("Sync now", a sale waiting for its answer) that got rows through lets the next steps follow at
    // once rather than at the next tick, as the timer's own run does.
    if (result > 0 && !core->timerRunning && !core->disposed && core->config.client &&
        core->config.writer->pendingCount(core->config.client->slug()) > 0) {
      OutboxSync(core).scheduleDrain(0);
    }
    co_return result;
  });
}
// Rows that can go, oldest first; a held-for-the-user row stays out and keeps the later rows of its own record
// back with it, so a record never reaches the server out of order. A drop or a sale of a drawer session whose
// open is still queued, and a refund or void given after that open, go once the open is replayed: the server
// books them to that shift (a sale's lines and tenders wait with it, as steps of its record).
QList<OutboxRecord> OutboxSync::Core::sendableRows(const QString &slug, QSet<QString> *awaitingOpen) {
  SqliteDatabase &db = config.writer->database().connection();
  QList<OutboxRecord> candidates;
  awaitingOpen->clear();
  for (OutboxRecord &record : config.writer->sendable(outbox_sync_detail::kScanLimit, slug, outbox_sync_detail::kWaitingForUser)) {
    if (awaitingOpen->contains(record.recordKey)) continue;
    if (outboxRowAwaitsShiftOpen(db, slug, record.kind, record.payloadJson, record.createdAt)) {
      awaitingOpen->insert(record.recordKey);
      continue;
    }
    candidates.append(std::move(record));
  }
  return candidates;
}

QCoro::Task<int> OutboxSync::Core::drainBody() {
  const std::shared_ptr<Core> self = shared_from_this();
  const std::shared_ptr<ApiClient> client = config.client;
  if (!client || client->slug().isEmpty()) co_return 0;
  const QString slug = client->slug();

  QSet<QString> awaitingOpen;
  QList<OutboxRecord> candidates = sendableRows(slug, &awaitingOpen);
  // Rows held for a shift open still queued: the shifts go first (the reconciler replays them in order and
  // stops at the first it cannot send), then the rows they let go are picked again.
  if (!awaitingOpen.isEmpty() && config.replayShifts) {
    co_await config.replayShifts();
    candidates = sendableRows(slug, &awaitingOpen);
  }
  if (candidates.isEmpty()) co_return 0;

  DeviceRunResolution resolution = DeviceRunNone{};
  if (config.binding) resolution = co_await config.binding->resolveForRun(client->workerUrl(), slug);
  if (std::holds_alternative<DeviceRunBlocked>(resolution)) co_return 0;

  PushCredentials operatorCredentials;
  const auto *bound = std::get_if<DeviceRunDevice>(&resolution);
  if (bound) {
    operatorCredentials.deviceId = bound->deviceId;
  } else if (const auto *fallback = std::get_if<DeviceRunOperatorFallback>(&resolution)) {
    operatorCredentials.deviceId = fallback->deviceId;
  }

  if (!bound) {
    const std::optional<QString> jwt = co_await client->readJwt();
    if (!jwt || jwt->isEmpty()) co_return 0;
    if (operatorCredentials.deviceId.isEmpty()) operatorCredentials.deviceId = co_await ensureDeviceId(config.store);
    operatorCredentials.token = *jwt;
    QList<OutboxRecord> batch = pickPushBatch(candidates, [](const OutboxRecord &) { return true; });
    const int sent = co_await push(std::move(batch), operatorCredentials, slug, true);
    co_return sent;
  }

  // A paired device sends its own rows with its own credentials, and the rows that need the operator's
  // identity with the operator's token; while both wait, drains take turns.
  QList<OutboxRecord> operatorRows =
      pickPushBatch(candidates, [](const OutboxRecord &row) { return outboxKindNeedsOperatorIdentity(row.kind); });
  QList<OutboxRecord> deviceRows =
      pickPushBatch(candidates, [](const OutboxRecord &row) { return !outboxKindNeedsOperatorIdentity(row.kind); });
  std::optional<QString> operatorJwt;
  if (!operatorRows.isEmpty()) operatorJwt = co_await client->readJwt();
  const bool operatorReady = operatorJwt && !operatorJwt->isEmpty();
  const bool sendOperator = !operatorRows.isEmpty() && operatorReady && (deviceRows.isEmpty() || operatorTurn);
  operatorTurn = !sendOperator;
  if (sendOperator) {
    operatorCredentials.token = *operatorJwt;
    const int sent = co_await push(std::move(operatorRows), operatorCredentials, slug, true);
    co_return sent;
  }
  if (deviceRows.isEmpty()) co_return 0;
  const PushCredentials device{PushAuth::device, bound->token, bound->deviceId, bound->fingerprint};
  const int sent = co_await push(std::move(deviceRows), device, slug, true);
  co_return sent;
}

}  // namespace tavro
