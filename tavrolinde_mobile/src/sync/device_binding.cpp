/*
 * Chooses the credentials for a push and keeps the device binding stored per slug (token, device
 * id, status) in step with what the server answers. resolveForRun reads the stored state before a
 * push and may renew the token on the way; handlePushAuthFailure and notePushSuccess record how a
 * push ended, and the status they leave steers the next resolveForRun. Status changes go through
 * setStatus, which stores first and then notifies. The provider at the end wires the manager to
 * the secure store, fingerprint, clock and status notifier.
 */
#include "tavrolinde_mobile/src/sync/device_binding.h"

#include "tavrolinde_mobile/src/hardware/device_fingerprint.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/auth_interceptor.h"
#include "tavrolinde_mobile/src/net/token_claims.h"
#include "tavrolinde_mobile/src/state/app_info.h"
#include "tavrolinde_mobile/src/services/app_services.h"

namespace tavro {

namespace device_binding_detail {

// A device token is renewed once fewer than this many seconds remain before it runs out.
constexpr qint64 kRenewWithinSeconds = 259200;

// An empty result means there is nothing to store: setStatus then removes the key, so none and
// active both leave no stored text.
QString storedStatusText(DeviceBindingStatus status) {
  switch (status) {
    case DeviceBindingStatus::stale: return QStringLiteral("stale");
    case DeviceBindingStatus::repairPending: return QStringLiteral("repair_pending");
    case DeviceBindingStatus::revoked: return QStringLiteral("revoked");
    case DeviceBindingStatus::none:
    case DeviceBindingStatus::active: break;
  }
  return {};
}

DeviceBindingStatus statusFromStored(const std::optional<QString> &text) { return deviceBindingStatusFromStored(text); }

bool nonEmpty(const std::optional<QString> &text) { return text && !text->isEmpty(); }

}  // namespace device_binding_detail

QString deviceErrorCodeOf(const std::optional<Json> &body) {
  if (!body || !body->is_object()) return QStringLiteral("unknown");
  if (const auto text = readString(*body, "error"); text && !text->isEmpty()) return *text;
  // Reached when "error" is not a non-empty text, so {"error":{"code":"device_revoked"}} gives
  // device_revoked.
  if (const Json *error = asObject(*body, "error")) {
    if (const auto code = readString(*error, "code"); code && !code->isEmpty()) return *code;
  }
  return QStringLiteral("unknown");
}

// Fills in a missing transport and clock so that the other methods can use them unchecked. The
// store has no default and must be set by the caller.
DeviceBindingManager::DeviceBindingManager(Config config) : config_(std::move(config)) {
  if (!config_.transport) config_.transport = std::make_shared<HttpTransport>();
  if (!config_.clock) config_.clock = &systemClock();
}

// The coroutines here take their strings by value: the copy lives in the coroutine frame, while a
// reference could dangle once the caller moves on during a co_await.
QCoro::Task<DeviceBindingStatus> DeviceBindingManager::readStatus(QString slug) {
  const std::optional<QString> stored = co_await config_.store->read(deviceBindingStatusStorageKey(slug));
  co_return device_binding_detail::statusFromStored(stored);
}

QCoro::Task<void> DeviceBindingManager::setStatus(QString slug, DeviceBindingStatus status) {
  const QString text = device_binding_detail::storedStatusText(status);
  if (text.isEmpty()) {
    co_await config_.store->remove(deviceBindingStatusStorageKey(slug));
  } else {
    co_await config_.store->write(deviceBindingStatusStorageKey(slug), text);
  }
  // Runs only after the store call succeeded; if that throws, the watchers are not told of a
  // status that was not saved.
  notifyStatus(slug, status);
}

// Exceptions from the callback stop here, so a failing watcher cannot break off a run whose status
// is already stored.
void DeviceBindingManager::notifyStatus(const QString &slug, DeviceBindingStatus status) {
  if (!config_.onStatus) return;
  try {
    config_.onStatus(slug, status);
  } catch (...) {
  }
}

QCoro::Task<void> DeviceBindingManager::forgetCredentials(QString slug) {
  co_await config_.store->remove(deviceJwtStorageKey(slug));
  co_await config_.store->remove(deviceIdStorageKey(slug));
}

QCoro::Task<DeviceRunResolution> DeviceBindingManager::resolveForRun(QString origin, QString slug) {
  using namespace device_binding_detail;
  const DeviceBindingStatus stored = co_await readStatus(slug);
  // Must come before the credentials are read: a revocation removes them, so without this check
  // the run would end as DeviceRunNone and push with the operator's token.
  if (stored == DeviceBindingStatus::revoked) {
    // Already stored: the watchers are told again, the store is not written again.
    notifyStatus(slug, DeviceBindingStatus::revoked);
    co_return DeviceRunBlocked{DeviceBindingStatus::revoked};
  }
  const std::optional<QString> token = co_await config_.store->read(deviceJwtStorageKey(slug));
  const std::optional<QString> deviceId = co_await config_.store->read(deviceIdStorageKey(slug));
  // Both halves are needed; a token without an id, or the reverse, counts as not paired.
  if (!nonEmpty(token) || !nonEmpty(deviceId)) co_return DeviceRunNone{};

  const std::optional<Json> claims = decodeJwtPayload(*token);
  const std::optional<qint64> exp = claims ? jwtExpSeconds(*claims) : std::nullopt;
  const std::optional<QString> kind = claims ? readString(*claims, "kind") : std::nullopt;
  // Decided before the expiry check, so a token of this kind is neither renewed nor marked stale
  // here.
  if (kind && *kind == QLatin1String("mobile_owner")) co_return DeviceRunOperatorFallback{*deviceId};

  const qint64 nowSeconds = config_.clock->nowMicros() / 1000000;
  // A token without a readable expiry is treated like an expired one and falls through to the
  // stale branch below. One that expires in this very second is expired too.
  if (exp && *exp > nowSeconds) {
    QString fingerprint;
    if (config_.fingerprint) fingerprint = co_await config_.fingerprint();
    QString useToken = *token;
    // With 259200 seconds left the token is used as it is; with 259199 it is renewed first. A
    // stale binding tries a renewal however much time is left.
    if (*exp - nowSeconds < kRenewWithinSeconds || stored == DeviceBindingStatus::stale) {
      const RenewResult renewed = co_await renew(origin, fingerprint, *token);
      switch (renewed.outcome) {
        case RenewOutcome::ok:
          // The token is stored before the status is cleared: if this write throws, a stale status
          // stays and the next run tries to renew again.
          co_await config_.store->write(deviceJwtStorageKey(slug), renewed.token);
          co_await setStatus(slug, DeviceBindingStatus::active);
          useToken = renewed.token;
          break;
        case RenewOutcome::revoked:
          co_await forgetCredentials(slug);
          co_await setStatus(slug, DeviceBindingStatus::revoked);
          co_return DeviceRunBlocked{DeviceBindingStatus::revoked};
        // Unlike a revocation this keeps the token and id, so a later run can still read them.
        case RenewOutcome::repairRequired:
          co_await setStatus(slug, DeviceBindingStatus::repairPending);
          co_return DeviceRunBlocked{DeviceBindingStatus::repairPending};
        // The old token has not expired yet, so an early renewal that fails does not hold up the
        // push. Under a stale status the token is not used and the operator's goes instead.
        case RenewOutcome::failed:
          if (stored == DeviceBindingStatus::stale) co_return DeviceRunOperatorFallback{*deviceId};
          break;
      }
    }
    co_return DeviceRunDevice{useToken, *deviceId, fingerprint};
  }
  // An expired token is not sent for renewal; it stays stored, and later runs come back here until
  // it is replaced.
  co_await setStatus(slug, DeviceBindingStatus::stale);
  co_return DeviceRunOperatorFallback{*deviceId};
}

// A default RenewResult means failed, which is what each unclear answer returns. Only an explicit
// code yields revoked or repairRequired.
QCoro::Task<DeviceBindingManager::RenewResult> DeviceBindingManager::renew(QString origin, QString fingerprint,
                                                                          QString token) {
  std::optional<QString> version;
  if (config_.appVersion) {
    // The version is optional in the body, so failing to get it must not stop the renewal.
    try {
      version = co_await config_.appVersion();
    } catch (...) {
      version.reset();
    }
  }
  const QString os = config_.osFamily ? config_.osFamily() : QString();
  Json body = Json::object();
  if (!os.isEmpty() && os != QLatin1String("unknown")) body["os"] = utf8FromQString(os);
  if (version && !version->isEmpty()) body["app_version"] = utf8FromQString(*version);

  HttpRequest request;
  request.method = QByteArrayLiteral("POST");
  request.url = resolveApiUrl(origin, QStringLiteral("/api/devices/renew"));
  request.headers.add(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
  request.headers.add(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
  request.headers.add(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8());
  request.headers.add(QByteArrayLiteral("X-Device-Fingerprint"), fingerprint.toUtf8());
  request.body = dumpJsonBytes(body);
  const HttpResult result = co_await config_.transport->send(std::move(request));
  // Server errors return before the body is read, so a device code inside a 5xx answer cannot
  // revoke the binding.
  if (result.isErr() || result.value().status >= 500) co_return RenewResult{};

  const HttpResponse &response = result.value();
  const std::optional<Json> parsed = parseJson(response.body);
  if (response.status == 200 && parsed && parsed->is_object() && readBool(*parsed, "ok").value_or(false)) {
    const Json *data = asObject(*parsed, "data");
    // The token may sit under "data" or at the top level; once "data" is an object, only that is
    // searched.
    const Json &holder = data ? *data : *parsed;
    if (const auto renewed = readString(holder, "token"); renewed && !renewed->isEmpty()) {
      co_return RenewResult{RenewOutcome::ok, *renewed};
    }
    co_return RenewResult{};
  }
  // Also reached by a 200 whose "ok" is not true, so its error code counts as well.
  const QString code = deviceErrorCodeOf(parsed);
  if (code == QLatin1String("device_revoked")) co_return RenewResult{RenewOutcome::revoked, {}};
  if (code == QLatin1String("device_repair_required")) co_return RenewResult{RenewOutcome::repairRequired, {}};
  co_return RenewResult{};
}

QCoro::Task<void> DeviceBindingManager::handlePushAuthFailure(QString code, QString slug) {
  if (code == QLatin1String("device_revoked")) {
    co_await forgetCredentials(slug);
    co_await setStatus(slug, DeviceBindingStatus::revoked);
  } else if (code == QLatin1String("device_repair_required")) {
    co_await setStatus(slug, DeviceBindingStatus::repairPending);
  } else {
    // Any other code, "unknown" included, marks the binding stale, which makes the next
    // resolveForRun attempt a renewal while the token is unexpired.
    co_await setStatus(slug, DeviceBindingStatus::stale);
  }
}

QCoro::Task<void> DeviceBindingManager::notePushSuccess(QString slug) {
  const DeviceBindingStatus stored = co_await readStatus(slug);
  // Without a stored status there is nothing to clear, so the store and the watchers are left
  // alone.
  if (stored != DeviceBindingStatus::none) co_await setStatus(slug, DeviceBindingStatus::active);
}

const Provider<std::shared_ptr<DeviceBindingManager>> deviceBindingManagerProvider{
    QStringLiteral("deviceBindingManagerProvider"), [](Ref &ref) {
      DeviceBindingManager::Config config;
      config.store = ref.watch(secureStoreProvider);
      const std::shared_ptr<DeviceFingerprint> fingerprint = ref.watch(deviceFingerprintProvider);
      config.fingerprint = [fingerprint]() { return fingerprint->resolve(); };
      config.transport = std::make_shared<HttpTransport>(*ref.watch(timerFactoryProvider));
      config.osFamily = [os = ref.watch(currentOsFamilyProvider)] { return os; };
      // The callbacks below run long after this builder returned, so they hold their own copy of
      // the Ref and look things up when called.
      Ref later = ref;
      config.appVersion = [later]() mutable -> QCoro::Task<std::optional<QString>> {
        try {
          const AppInfo info = co_await later.container().future(appInfoProvider);
          co_return info.knownVersion();
        } catch (...) {
          co_return std::nullopt;
        }
      };
      config.onStatus = [later](const QString &slug, DeviceBindingStatus status) mutable {
        later.container().notifier(deviceBindingStatusesProvider).set(slug, status);
      };
      config.clock = ref.watch(clockProvider);
      return std::make_shared<DeviceBindingManager>(std::move(config));
    }};

}  // namespace tavro
