#include "tavrolinde_mobile/src/sync/outbox_sync.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/sync/media_upload_queue.h"
#include "tavrolinde_mobile/src/sync/shift_reconciler.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_sync.h"
#include "tavrolinde_mobile/src/db/outbox_record_key.h"
#include "tavrolinde_mobile/src/db/sale_server_ids.h"
#include "tavrolinde_mobile/src/shift/local_shift_store.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/shared_task.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QRandomGenerator>
#include <QSet>
#include <QUuid>

#include <exception>
#include <variant>

namespace tavro {

namespace outbox_sync_detail {

constexpr int kBatchSize = 5;
// How many sendable rows one drain looks through to fill a batch of one credential group.
constexpr int kScanLimit = 200;
// A row the answer neither accepted nor rejected is held this many drains in a row, then counted.
constexpr int kMissingDrainsBeforeCounting = 3;

const QSet<QString> &parkReasons() {
  static const QSet<QString> reasons{QStringLiteral("unit_already_in_stock"), QStringLiteral("already_refunded"),
                                     QStringLiteral("already_voided"),        QStringLiteral("already_cancelled"),
                                     QStringLiteral("sku_already_exists"),    QStringLiteral("vin_already_exists")};
  return reasons;
}

// Holds that wait for the user (a retry from the diagnostics page clears them); such rows stay out of
// batches so that they never take the place of rows that can go.
const QString kWaitingForUser = QString::fromUtf8(kOutboxHeldForUserError);

void sync_breadcrumb(const QString &detail) { Breadcrumbs::add(QStringLiteral("sync"), detail); }

void sync_report(const QString &text, const char *context) {
  reportError(text, QString(), QString::fromUtf8(context));
}

// The push of one credential group: up to five of its rows, oldest first. No row goes ahead of an earlier step
// of its own record (or of the record it waits behind): a step left out of this push keeps the later steps out
// too, and but for a sale's rows a record has one step in a push, so that its next step goes only once the
// server has answered the one before it.
template <typename InGroup>
QList<OutboxRecord> pickBatch(const QList<OutboxRecord> &candidates, InGroup inGroup) {
  QList<OutboxRecord> batch;
  QSet<QString> behind;
  QSet<QString> inBatch;
  for (const OutboxRecord &row : candidates) {
    if (batch.size() == kBatchSize) break;
    const bool waitsBehind = behind.contains(row.recordKey) || (!row.afterKey.isEmpty() && behind.contains(row.afterKey));
    const bool oneStepAtATime =
        (inBatch.contains(row.recordKey) && !outboxRecordStepsShareAPush(row.recordKey)) ||
        (!row.afterKey.isEmpty() && inBatch.contains(row.afterKey) && !outboxRecordStepsShareAPush(row.afterKey));
    if (waitsBehind || oneStepAtATime || !inGroup(row)) {
      behind.insert(row.recordKey);
      continue;
    }
    batch.append(row);
    inBatch.insert(row.recordKey);
  }
  return batch;
}

QString kindSummary(const QList<OutboxRecord> &rows) {
  QStringList order;
  QHash<QString, int> counts;
  for (const OutboxRecord &row : rows) {
    if (!counts.contains(row.kind)) order.append(row.kind);
    ++counts[row.kind];
  }
  QStringList parts;
  for (const QString &kind : order) parts.append(kind + QChar(0x00D7) + QString::number(counts.value(kind)));
  return parts.join(QLatin1Char(','));
}

// Marks the rows of one request in flight for as long as it lives: from just before the request until its
// answer has been written, on every way out (a failure, a disposed instance, rows a split left unsent).
class InFlightRows {
 public:
  InFlightRows(OutboxWriter &writer, const QList<OutboxRecord> &rows) : writer_(writer) {
    for (const OutboxRecord &row : rows) ids_.append(row.id);
    writer_.setInFlight(ids_, true);
  }
  ~InFlightRows() {
    try {
      writer_.setInFlight(ids_, false);
    } catch (...) {
      // The database is gone (closed meanwhile); the mark goes with the next opening.
    }
  }
  InFlightRows(const InFlightRows &) = delete;
  InFlightRows &operator=(const InFlightRows &) = delete;

 private:
  OutboxWriter &writer_;
  QList<qint64> ids_;
};

enum class PushAuth { operatorToken, device };

struct Credentials {
  PushAuth auth = PushAuth::operatorToken;
  QString token;
  QString deviceId;
  QString fingerprint;
};

std::optional<QString> nonEmptyText(const Json &object, const char *key) {
  auto text = readString(object, key);
  if (text && text->isEmpty()) return std::nullopt;
  return text;
}

// The shift reconciler's drain on the container, when it is still there and has one. Never throws.
QCoro::Task<void> replayQueuedShifts(ProviderContainerHandle owner) {
  std::shared_ptr<ShiftReconciler> reconciler;
  try {
    if (ProviderContainer *container = owner.get()) reconciler = container->read(shiftReconcilerProvider);
  } catch (const std::exception &) {
    // No store or client (no database or workspace yet): nothing to replay.
  }
  if (reconciler) (void)co_await reconciler->drainOnce();
}

}  // namespace outbox_sync_detail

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
  std::unique_ptr<Timer> timer;
  QHash<QString, QString> serverIds;
  QHash<QString, QString> saleNos;
  QHash<QString, KhataBalance> balances;
  QHash<QString, int> missingStreak;

  // The hooks into the program's state (health, auth flag, media queue) belong to the live instance: a
  // disposed one may outlive the container they reach.
  void bump() {
    if (!config.onHealthBump || disposed) return;
    try {
      config.onHealthBump();
    } catch (...) {
    }
  }

  void setAuthBroken(bool value, int status) {
    const bool was = authBroken;
    authBroken = value;
    if (config.onAuthBroken && !disposed) {
      try {
        config.onAuthBroken(value);
      } catch (...) {
      }
    }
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
    if (config.afterDrain && !disposed) {
      try {
        config.afterDrain();
      } catch (...) {
      }
    }
  }

  bool backlogWaits() const {
    return !disposed && config.client &&
           config.writer->hasBacklog(config.client->slug(), outbox_sync_detail::kWaitingForUser);
  }

  QCoro::Task<int> drainBody();
  QCoro::Task<int> push(QList<OutboxRecord> rows, outbox_sync_detail::Credentials credentials, QString slug,
                        bool splitOnRefusal);
  int judgeAnswer(const Json &body, const QList<OutboxRecord> &rows, bool deviceMode, const QString &slug,
                  QList<QString> *acceptedIds);
};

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
          int sent = co_await self.drainOnce();
          // What an earlier run left waiting goes batch after batch while batches get through, rather than one
          // batch a second: after a crash or a shutdown while offline the queue empties in one go.
          while (sent >= 1 && core->backlogWaits()) sent = co_await self.drainOnce();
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
    co_return result;
  });
}

QCoro::Task<int> OutboxSync::Core::drainBody() {
  using namespace outbox_sync_detail;
  const std::shared_ptr<Core> self = shared_from_this();
  const std::shared_ptr<ApiClient> client = config.client;
  if (!client || client->slug().isEmpty()) co_return 0;
  const QString slug = client->slug();

  // Rows that can go, oldest first; a held-for-the-user row stays out and keeps the later rows of its own
  // record back with it, so a record never reaches the server out of order.
  // A drop or a sale of a drawer session whose open is still queued, and a refund or void given after that
  // open, go once the open is replayed: the server books them to that shift (a sale's lines and tenders wait
  // with it, as steps of its record).
  SqliteDatabase &db = config.writer->database().connection();
  QList<OutboxRecord> candidates;
  QSet<QString> awaitingOpen;
  const auto pickCandidates = [&] {
    candidates.clear();
    awaitingOpen.clear();
    for (OutboxRecord &record : config.writer->sendable(kScanLimit, slug, kWaitingForUser)) {
      if (awaitingOpen.contains(record.recordKey)) continue;
      if (outboxRowAwaitsShiftOpen(db, slug, record.kind, record.payloadJson, record.createdAt)) {
        awaitingOpen.insert(record.recordKey);
        continue;
      }
      candidates.append(std::move(record));
    }
  };
  pickCandidates();
  // Rows held for a shift open still queued: the shifts go first (the reconciler replays them in order and
  // stops at the first it cannot send), then the rows they let go are picked again.
  if (!awaitingOpen.isEmpty() && config.replayShifts) {
    co_await config.replayShifts();
    pickCandidates();
  }
  if (candidates.isEmpty()) co_return 0;

  DeviceRunResolution resolution = DeviceRunNone{};
  if (config.binding) resolution = co_await config.binding->resolveForRun(client->workerUrl(), slug);
  if (std::holds_alternative<DeviceRunBlocked>(resolution)) co_return 0;

  Credentials device;
  bool deviceMode = false;
  QString deviceId;
  if (const auto *bound = std::get_if<DeviceRunDevice>(&resolution)) {
    deviceMode = true;
    device.auth = PushAuth::device;
    device.token = bound->token;
    device.deviceId = bound->deviceId;
    device.fingerprint = bound->fingerprint;
    deviceId = bound->deviceId;
  } else if (const auto *fallback = std::get_if<DeviceRunOperatorFallback>(&resolution)) {
    deviceId = fallback->deviceId;
  } else {
    deviceId = QString();
  }

  if (!deviceMode) {
    const std::optional<QString> jwt = co_await client->readJwt();
    if (!jwt || jwt->isEmpty()) co_return 0;
    if (deviceId.isEmpty()) deviceId = co_await ensureDeviceId(config.store);
    QList<OutboxRecord> batch = pickBatch(candidates, [](const OutboxRecord &) { return true; });
    Credentials operatorCredentials;
    operatorCredentials.token = *jwt;
    operatorCredentials.deviceId = deviceId;
    const int sent = co_await push(batch, operatorCredentials, slug, true);
    co_return sent;
  }

  // A paired device sends its own rows with its own credentials, and the rows that need the operator's
  // identity with the operator's token; while both wait, drains take turns.
  const QList<OutboxRecord> operatorRows =
      pickBatch(candidates, [](const OutboxRecord &row) { return outboxKindNeedsOperatorIdentity(row.kind); });
  const QList<OutboxRecord> deviceRows =
      pickBatch(candidates, [](const OutboxRecord &row) { return !outboxKindNeedsOperatorIdentity(row.kind); });
  std::optional<QString> operatorJwt;
  if (!operatorRows.isEmpty()) operatorJwt = co_await client->readJwt();
  const bool operatorReady = operatorJwt && !operatorJwt->isEmpty();
  const bool sendOperator = !operatorRows.isEmpty() && operatorReady && (deviceRows.isEmpty() || operatorTurn);
  operatorTurn = !sendOperator;
  if (sendOperator) {
    const QList<OutboxRecord> &batch = operatorRows;
    Credentials operatorCredentials;
    operatorCredentials.token = *operatorJwt;
    operatorCredentials.deviceId = deviceId;
    const int sent = co_await push(batch, operatorCredentials, slug, true);
    co_return sent;
  }
  if (deviceRows.isEmpty()) co_return 0;
  const int sent = co_await push(deviceRows, device, slug, true);
  co_return sent;
}

QCoro::Task<int> OutboxSync::Core::push(QList<OutboxRecord> rows, outbox_sync_detail::Credentials credentials,
                                        QString slug, bool splitOnRefusal) {
  using namespace outbox_sync_detail;
  const std::shared_ptr<Core> self = shared_from_this();
  const bool deviceMode = credentials.auth == PushAuth::device;
  const std::shared_ptr<ApiClient> client = config.client;

  Json records = Json::array();
  for (const OutboxRecord &row : rows) {
    Json record = Json::object();
    record["local_id"] = utf8FromQString(row.localId);
    record["kind"] = utf8FromQString(row.kind);
    std::optional<Json> payload = parseJson(row.payloadJson);
    record["payload"] = payload && payload->is_object() ? std::move(*payload) : Json::object();
    record["created_at_device"] = utf8FromQString(isoUtcTimestamp(row.createdAt));
    records.push_back(std::move(record));
  }
  Json body = Json::object();
  body["device_id"] = utf8FromQString(credentials.deviceId);
  body["records"] = std::move(records);

  HttpRequest request;
  request.method = QByteArrayLiteral("POST");
  request.url = resolveApiUrl(client->workerUrl(), QStringLiteral("/api/sync/push"));
  request.headers.add(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + credentials.token.toUtf8());
  request.headers.add(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
  request.headers.add(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
  if (deviceMode) request.headers.add(QByteArrayLiteral("X-Device-Fingerprint"), credentials.fingerprint.toUtf8());
  request.body = dumpJsonBytes(body);
  // Written once: whether a push whose connection dropped is sent again is the drain's decision, and the
  // server keys what it applies by local id, so a repeat is harmless.
  request.resendable = false;

  const std::shared_ptr<OutboxWriter> writer = config.writer;
  const InFlightRows inFlightRows(*writer, rows);
  // The answer is judged even when this instance was disposed meanwhile (the sync rebuilt, the workspace
  // switched): the server has applied the rows, and the receipt waiting on this push reads what it taught.
  const HttpResult result = co_await config.transport->send(std::move(request));

  try {
    if (result.isErr()) {
      QString reason = result.error().message;
      if (reason.isEmpty()) reason = QStringLiteral("network_error");
      holdAll(rows, reason);
      sync_breadcrumb(QStringLiteral("push failed ") + reason);
      bump();
      co_return 0;
    }
    const HttpResponse &response = result.value();
    const int status = response.status;
    if (status >= 200 && status < 300) {
      const std::optional<Json> parsed = parseJson(response.body);
      if (!parsed || !parsed->is_object()) {
        holdAll(rows, QStringLiteral("non_json_body"));
        sync_report(QStringLiteral("sync push returned a non-JSON body (WAF/HTML page?) n=%1").arg(rows.size()),
                    "sync.non_json_body");
        sync_breadcrumb(QStringLiteral("push failed non_json_body"));
        bump();
        co_return 0;
      }
      const bool ok = readBool(*parsed, "ok") == std::optional<bool>(true);
      if (ok) setAuthBroken(false, status);
      QList<QString> accepted;
      const int sent = judgeAnswer(*parsed, rows, deviceMode, slug, &accepted);
      if (ok && deviceMode && config.binding) {
        // Only after the marks: the server holds these rows whatever becomes of the binding's own note.
        std::optional<QString> noteFailure;
        try {
          co_await config.binding->notePushSuccess(slug);
        } catch (const std::exception &error) {
          noteFailure = QString::fromUtf8(error.what());
        }
        if (noteFailure) reportBookkeepingFailure("noting the device push", *noteFailure);
      }
      co_return sent;
    }
    if (status == 401 || status == 403) {
      if (deviceMode) {
        const QString code = deviceErrorCodeOf(parseJson(response.body));
        if (config.binding) co_await config.binding->handlePushAuthFailure(code, slug);
        holdAll(rows, QStringLiteral("device_auth_") + code);
        sync_breadcrumb(QStringLiteral("push failed device_auth_") + code);
      } else {
        holdAll(rows, QStringLiteral("operator_auth_%1").arg(status));
        setAuthBroken(true, status);
        sync_breadcrumb(QStringLiteral("push failed auth_broken http_%1").arg(status));
      }
      bump();
      co_return 0;
    }
    const QString reason = QStringLiteral("http_%1").arg(status);
    if (status == 408 || status == 429 || status >= 500) {
      holdAll(rows, reason);
      sync_breadcrumb(QStringLiteral("push failed ") + reason);
      bump();
      co_return 0;
    }
    if (splitOnRefusal && rows.size() > 1) {
      // One bad row must not keep the others back: send them one by one, so that only the row the server
      // refuses counts a failure. A record's later rows wait when an earlier row of it did not go.
      sync_breadcrumb(QStringLiteral("push failed %1 n=%2, retrying row by row").arg(reason).arg(rows.size()));
      int total = 0;
      QSet<QString> stopped;
      for (const OutboxRecord &row : rows) {
        if (stopped.contains(row.recordKey) || (!row.afterKey.isEmpty() && stopped.contains(row.afterKey))) {
          stopped.insert(row.recordKey);
          continue;
        }
        const QList<OutboxRecord> single{row};
        const int sent = co_await push(single, credentials, slug, false);
        if (disposed) co_return total;
        if (sent == 0) stopped.insert(row.recordKey);
        total += sent;
      }
      co_return total;
    }
    const QList<qint64> turned = failAll(rows, reason);
    sync_report(QStringLiteral("sync push rejected with %1 n=%2 kinds=%3").arg(reason).arg(rows.size()).arg(kindSummary(rows)),
                "sync.http_4xx");
    reportTurnedFailed(turned, rows);
    sync_breadcrumb(QStringLiteral("push failed ") + reason);
    bump();
    co_return 0;
  } catch (const std::exception &error) {
    const QString text = QString::fromUtf8(error.what());
    try {
      reportTurnedFailed(failAll(rows, QStringLiteral("unknown_") + text), rows);
    } catch (...) {
    }
    sync_breadcrumb(QStringLiteral("push failed unknown"));
    bump();
    co_return 0;
  }
}

int OutboxSync::Core::judgeAnswer(const Json &body, const QList<OutboxRecord> &rows, bool deviceMode,
                                  const QString &slug, QList<QString> *acceptedIds) {
  using namespace outbox_sync_detail;
  Q_UNUSED(deviceMode);
  if (readBool(body, "ok") != std::optional<bool>(true)) {
    const QList<qint64> turned = failAll(rows, QStringLiteral("envelope_not_ok"));
    sync_report(QStringLiteral("sync push envelope not ok n=%1 kinds=%2").arg(rows.size()).arg(kindSummary(rows)),
                "sync.envelope_not_ok");
    reportTurnedFailed(turned, rows);
    sync_breadcrumb(QStringLiteral("push failed envelope_not_ok"));
    bump();
    return 0;
  }

  const Json *data = asObject(body, "data");
  std::map<QString, Json> rejections;
  QSet<QString> acceptedSet;
  if (data) {
    if (const Json *list = asArray(*data, "rejected_records")) {
      for (const Json &entry : *list) {
        if (!entry.is_object()) continue;
        if (const auto localId = nonEmptyText(entry, "local_id")) rejections.emplace(*localId, entry);
      }
    }
    if (const Json *list = asArray(*data, "records")) {
      for (const Json &entry : *list) {
        if (!entry.is_object()) continue;
        const auto localId = nonEmptyText(entry, "local_id");
        if (!localId || rejections.count(*localId) > 0) continue;
        if (readString(entry, "kind") == std::optional<QString>(QStringLiteral("unknown"))) {
          Json rejection = Json::object();
          rejection["local_id"] = utf8FromQString(*localId);
          rejection["kind"] = "unknown";
          rejection["reason"] = "kind_unknown";
          rejection["message"] = "Worker reported kind=unknown in applied[]; treating as rejection";
          rejections.emplace(*localId, std::move(rejection));
          continue;
        }
        acceptedSet.insert(*localId);
        if (const auto serverId = nonEmptyText(entry, "server_id")) {
          serverIds.insert(*localId, *serverId);
          if (const auto saleNo = nonEmptyText(entry, "sale_no")) saleNos.insert(*localId, *saleNo);
          if (const Json *balance = findField(entry, "on_account_balance_after_minor");
              balance && balance->is_number()) {
            KhataBalance khata;
            khata.balanceMinor = balance->is_number_integer() ? balance->get<qint64>()
                                                               : qint64(std::llround(balance->get<double>()));
            khata.asOf = nonEmptyText(entry, "balance_as_of");
            balances.insert(*localId, khata);
          }
        }
      }
    }
  }

  OutboxMarks marks;
  // Raised once the marks are written, so that nothing a listener does can come before them.
  QList<RejectedRecord> eventsNow;
  QList<std::pair<qint64, RejectedRecord>> retriableEvents;
  QHash<QString, int> poison;
  QStringList poisonOrder;
  QList<const OutboxRecord *> sentRows;
  int rejectedCount = 0;
  int missingHeld = 0;
  int missingCounted = 0;
  auto notePoison = [&](const OutboxRecord &row, const QString &reason) {
    const QString key = row.kind + QLatin1Char(':') + reason;
    if (!poison.contains(key)) poisonOrder.append(key);
    ++poison[key];
  };
  QHash<qint64, QString> poisonKeyOfRetriable;
  // Records whose earlier step in this push the server refused: their later steps it refused too only wait
  // behind that step (not counted, no event), and go after it once it is through.
  QSet<QString> refusedRecords;

  for (const OutboxRecord &row : rows) {
    const auto found = rejections.find(row.localId);
    if (found == rejections.end()) {
      if (acceptedSet.contains(row.localId)) {
        missingStreak.remove(row.localId);
        marks.sent.append(row.id);
        sentRows.append(&row);
        acceptedIds->append(row.localId);
        continue;
      }
      // Neither accepted nor rejected: the server may not have applied it, so it is not sent. A server that
      // keeps leaving it out is treated like any other failure.
      const int streak = ++missingStreak[row.localId];
      if (streak >= kMissingDrainsBeforeCounting) {
        marks.failed.append({row.id, QStringLiteral("missing_in_answer")});
        ++missingCounted;
      } else {
        marks.held.append({row.id, QStringLiteral("missing_in_answer")});
        ++missingHeld;
      }
      continue;
    }
    missingStreak.remove(row.localId);
    ++rejectedCount;
    const bool behindRefusedStep =
        refusedRecords.contains(row.recordKey) || (!row.afterKey.isEmpty() && refusedRecords.contains(row.afterKey));
    refusedRecords.insert(row.recordKey);
    if (behindRefusedStep) continue;
    const Json &entry = found->second;
    const QString reason = nonEmptyText(entry, "reason").value_or(QStringLiteral("rejected"));
    const QString kind = nonEmptyText(entry, "kind").value_or(row.kind);
    const RejectedRecord event{kind, reason, readString(entry, "message"), row.localId};
    const bool retriable = readBool(entry, "retriable") == std::optional<bool>(true);
    if (retriable && reason == QLatin1String("sale_in_progress")) {
      marks.held.append({row.id, QStringLiteral("sale_in_progress")});
    } else if (reason == QLatin1String("forbidden")) {
      marks.held.append({row.id, QStringLiteral("rejected:") + reason});
      eventsNow.append(event);
      notePoison(row, reason);
    } else if (retriable) {
      marks.failed.append({row.id, QStringLiteral("rejected:") + reason});
      retriableEvents.append({row.id, event});
    } else {
      std::optional<Json> details;
      if (const Json *object = asObject(entry, "details")) details = *object;
      const QString lastError = encodeOutboxRejectError(reason, details);
      // A refund refused for good goes no further on its own: sent again it would only be refused again,
      // and while it stayed queued it looked like money still on its way back. It waits in the failed set
      // for the manager to retry (with the PIN asked again) or discard.
      if (parkReasons().contains(reason) || row.kind == QLatin1String("sale.refund")) {
        marks.parked.append({row.id, lastError});
      } else {
        marks.failed.append({row.id, lastError});
      }
      eventsNow.append(event);
      notePoison(row, reason);
    }
  }

  const QList<qint64> turned = config.writer->applyMarks(marks);
  const QSet<qint64> turnedSet(turned.begin(), turned.end());
  for (const RejectedRecord &event : eventsNow) raise(event);
  for (const auto &[id, event] : retriableEvents) {
    if (!turnedSet.contains(id)) continue;
    raise(event);
    for (const OutboxRecord &row : rows) {
      if (row.id == id) notePoison(row, event.reason);
    }
  }
  if (!poisonOrder.isEmpty()) {
    int total = 0;
    QStringList parts;
    for (const QString &key : poisonOrder) {
      total += poison.value(key);
      parts.append(key + QChar(0x00D7) + QString::number(poison.value(key)));
    }
    sync_report(QStringLiteral("sync push rejected n=%1 [%2]").arg(total).arg(parts.join(QStringLiteral(", "))),
                "sync.poison");
  }
  reportTurnedFailed(turned, rows);

  const int held = int(marks.held.size());
  const int parked = int(marks.parked.size());
  QString crumb = QStringLiteral("push ok n=%1 rejected=%2").arg(marks.sent.size()).arg(parked + marks.failed.size());
  if (held != 0) crumb += QStringLiteral(" held=%1").arg(held);
  if (parked != 0) crumb += QStringLiteral(" parked=%1").arg(parked);
  sync_breadcrumb(crumb);
  bump();
  bookkeeping("removing old sent rows", [&] { config.writer->gcSentOlderThan(); });

  // A later void names the sale by the server's id; the device's stock movements know only the local one.
  for (const OutboxRecord *row : sentRows) {
    if (row->kind != QLatin1String("sales") || !serverIds.contains(row->localId)) continue;
    bookkeeping("keeping the sale's server id", [&] {
      rememberSaleServerId(config.writer->database().connection(), slug, row->localId, serverIds.value(row->localId));
    });
  }

  // Media of an accepted intake may go now; the upload queue takes it up after this drain.
  for (const OutboxRecord *row : sentRows) {
    if (disposed) break;
    if (row->kind == QLatin1String("prescription") && config.onPrescriptionAccepted) {
      bookkeeping("queueing the prescription's picture", [&] { config.onPrescriptionAccepted(slug, row->localId); });
    }
    if (row->kind != QLatin1String("product_unit.receive")) continue;
    const std::optional<Json> payload = parseJson(row->payloadJson);
    if (!payload || !payload->is_object()) continue;
    bookkeeping("queueing the intake's media", [&] {
      if (const auto unitId = nonEmptyText(*payload, "product_unit_id"); unitId && config.onUnitAccepted) {
        config.onUnitAccepted(slug, *unitId);
      }
      const Json *fields = asObject(*payload, "fields");
      const Json *kyc = fields ? asObject(*fields, "seller_kyc") : nullptr;
      if (const auto intake = kyc ? nonEmptyText(*kyc, "intake_id") : std::nullopt; intake && config.onIntakeAccepted) {
        config.onIntakeAccepted(slug, *intake);
      }
    });
  }
  // New units the server made from accepted stock-in rows exist on the device only once fetched back: until
  // then the counter cannot find a received handset by its IMEI.
  QStringList receivedModels;
  for (const OutboxRecord *row : sentRows) {
    if (row->kind != QLatin1String("product_unit.new_receive")) continue;
    const std::optional<Json> payload = parseJson(row->payloadJson);
    const Json *fields = payload && payload->is_object() ? asObject(*payload, "fields") : nullptr;
    const std::optional<QString> model = fields ? nonEmptyText(*fields, "model_id") : std::nullopt;
    if (model && !receivedModels.contains(*model)) receivedModels.append(*model);
  }
  if (!disposed && !receivedModels.isEmpty() && config.onUnitsReceived) {
    bookkeeping("fetching the received units back", [&] { config.onUnitsReceived(slug, receivedModels); });
  }
  // Likewise the lots a finalized goods receipt made: until fetched back the counter cannot sell them and the
  // batches list does not show them, where the next pull may be a quarter of an hour away.
  QStringList finalizedReceipts;
  for (const OutboxRecord *row : sentRows) {
    if (row->kind != QLatin1String("grn.finalize")) continue;
    const std::optional<Json> payload = parseJson(row->payloadJson);
    const std::optional<QString> id = payload && payload->is_object() ? nonEmptyText(*payload, "id") : std::nullopt;
    if (id && !finalizedReceipts.contains(*id)) finalizedReceipts.append(*id);
  }
  if (!disposed && !finalizedReceipts.isEmpty() && config.onReceiptsFinalized) {
    bookkeeping("fetching the received lots back", [&] { config.onReceiptsFinalized(slug, finalizedReceipts); });
  }
  Q_UNUSED(missingHeld);
  Q_UNUSED(missingCounted);
  return int(marks.sent.size());
}

QCoro::Task<qint64> fetchBackReceivedLots(std::shared_ptr<PurchasingClient> purchasing,
                                          std::shared_ptr<TenantCatalogSyncService> catalog, QStringList receiptIds) {
  if (!purchasing || !catalog) co_return 0;
  QStringList products;
  for (const QString &id : receiptIds) {
    const PurchasingResult<GoodsReceiptDetailDto> receipt = co_await purchasing->getGoodsReceipt(id);
    if (!receipt.isOk()) continue;
    for (const GoodsReceiptLineDto &line : receipt.value().lines) {
      if (!line.productId.isEmpty() && !products.contains(line.productId)) products.append(line.productId);
    }
  }
  if (products.isEmpty()) co_return 0;
  co_return co_await catalog->refetchStockForProducts(std::move(products));
}

OutboxWriter::AfterEnqueue outboxDrainWake(Ref later) {
  return [later]() mutable {
    try {
      later.read(outboxSyncProvider)->scheduleDrain(0);
    } catch (...) {
      // No sync now (no workspace, or the writer was rebuilt): the next drain request sends the rows.
    }
    try {
      later.container().update(syncHealthBumpProvider, [](qint64 value) { return value + 1; });
    } catch (...) {
    }
  };
}

const Provider<std::shared_ptr<OutboxSync>> outboxSyncProvider{QStringLiteral("outboxSyncProvider"), [](Ref &ref) {
  OutboxSync::Config config;
  config.writer = ref.watch(outboxWriterProvider);
  config.client = ref.watch(apiClientProvider);
  config.store = ref.watch(secureStoreProvider);
  config.events = ref.watch(rejectedEventsControllerProvider);
  // The counter's banner keeps the last refusal from the first push on: a refund refused for good is not
  // sent (and refused) again, so one turned down while the cashier is on another page must still be there
  // when the counter opens.
  (void)ref.read(lastRejectionProvider);
  config.binding = ref.watch(deviceBindingManagerProvider);
  config.timers = ref.watch(timerFactoryProvider);
  config.clock = ref.watch(clockProvider);
  config.transport = std::make_shared<HttpTransport>(*config.timers);
  Ref later = ref;
  config.onAuthBroken = [later](bool value) mutable {
    ProviderContainer &container = later.container();
    if (container.read(syncAuthBrokenProvider) != value) container.set(syncAuthBrokenProvider, value);
  };
  config.onHealthBump = [later]() mutable {
    later.container().update(syncHealthBumpProvider, [](qint64 value) { return value + 1; });
  };
  config.onUnitAccepted = [later](const QString &workspace, const QString &unitId) mutable {
    later.container().read(mediaUploadQueueProvider)->queueUnitPhotos(workspace, unitId);
  };
  config.onIntakeAccepted = [later](const QString &workspace, const QString &intakeId) mutable {
    later.container().read(mediaUploadQueueProvider)->queueTradeInMedia(workspace, intakeId);
  };
  config.onPrescriptionAccepted = [later](const QString &workspace, const QString &prescriptionLocalId) mutable {
    later.container().read(mediaUploadQueueProvider)->queuePrescriptionImage(workspace, prescriptionLocalId);
  };
  config.onUnitsReceived = [later](const QString &workspace, const QStringList &modelIds) mutable {
    const std::shared_ptr<TenantCatalogSyncService> catalog = later.container().read(tenantCatalogSyncServiceProvider);
    // The mirror is another workspace's by now: its own pull brings these units when it is opened again.
    if (!catalog || activeWorkspaceSlug(later.container().read(activeWorkspaceProvider)) != workspace) return;
    // Once they are in, the inventory list counts them: its figure of a serialized product is the device's.
    fireAndForget([](std::shared_ptr<TenantCatalogSyncService> service, QStringList ids,
                     ProviderContainerHandle owner) -> QCoro::Task<void> {
      co_await service->refetchStockForProducts(std::move(ids));
      if (ProviderContainer *container = owner.get()) container->invalidate(inventoryProvider);
    }(catalog, modelIds, later.container().handle()), QStringLiteral("sync.received_units_refetch"));
  };
  config.onReceiptsFinalized = [later](const QString &workspace, const QStringList &receiptIds) mutable {
    const std::shared_ptr<TenantCatalogSyncService> catalog = later.container().read(tenantCatalogSyncServiceProvider);
    const std::shared_ptr<PurchasingClient> purchasing = later.container().read(purchasingClientProvider);
    if (!catalog || !purchasing || activeWorkspaceSlug(later.container().read(activeWorkspaceProvider)) != workspace) return;
    fireAndForget([](std::shared_ptr<PurchasingClient> client, std::shared_ptr<TenantCatalogSyncService> service,
                     QStringList ids) -> QCoro::Task<void> {
      co_await fetchBackReceivedLots(std::move(client), std::move(service), std::move(ids));
    }(purchasing, catalog, receiptIds), QStringLiteral("sync.received_lots_refetch"));
  };
  config.afterDrain = [later]() mutable { later.container().read(mediaUploadQueueProvider)->kick(); };
  config.replayShifts = [handle = ref.container().handle()]() { return outbox_sync_detail::replayQueuedShifts(handle); };
  auto sync = std::make_shared<OutboxSync>(std::move(config));
  ref.onDispose([sync] { sync->dispose(); });
  return sync;
}};

}  // namespace tavro
