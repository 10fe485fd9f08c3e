/*
 * Wraps the SMS credit endpoints and keeps the balance summary cached for a limited time. Each
 * client call awaits the shared ApiClient, turns a failure into an SmsCreditError through
 * mapError(), and otherwise reads the JSON leniently into a value. The two posts switch off
 * retries and go through postKept(), because repeating them could cost money or credit.
 * smsSummaryProvider turns those error results into thrown SmsCreditFailure and calls takeHold()
 * first, which makes the provider listen to itself until a timer or its disposal ends the hold.
 */
#include "tavrolinde_mobile/src/net/sms_credit_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <QTimer>

namespace tavro {

namespace sms_credit_client_detail {

// A missing figure becomes 0, so callers can't tell it from a real zero.
qint64 count(const Json &object, const char *key) { return looseWireInteger(object, key).value_or(0); }

// The optional is compared with true, so a missing flag counts as false just like an explicit
// false.
bool strictTrue(const Json &object, const char *key) { return readBool(object, key) == true; }

// The tests run in order and the last return takes whatever is left as a network error. A
// forbidden answer arrives as a validation error with the code "forbidden", so it has to be picked
// out before the general validation case; it keeps its code but not its details.
SmsCreditError mapError(const AuthApiError &error) {
  if (error.isUnauthorized()) return SmsCreditError{SmsCreditErrorKind::unauthorized, error.message()};
  if (error.isValidation()) {
    const QString code = error.code().value_or(QString());
    if (code == QLatin1String("forbidden")) return SmsCreditError{SmsCreditErrorKind::forbidden, error.message(), code};
    return SmsCreditError{SmsCreditErrorKind::validation, error.message(), code, error.details()};
  }
  if (error.isServer()) return SmsCreditError{SmsCreditErrorKind::server, error.message(), {}, std::nullopt, error.status()};
  return SmsCreditError{SmsCreditErrorKind::network, error.message()};
}

}  // namespace sms_credit_client_detail

namespace sccd = sms_credit_client_detail;

// The values are matched to the struct's fields by position. Several neighbours share the type
// qint64, so a changed field order would still compile and silently swap figures.
SmsSummary SmsSummary::fromJson(const Json &object) {
  return SmsSummary{sccd::count(object, "balance"), sccd::count(object, "sent_this_month"),
                    sccd::count(object, "low_credit_threshold"), sccd::strictTrue(object, "gateway_configured"),
                    sccd::strictTrue(object, "simulated"),       sccd::count(object, "monthly_allowance"),
                    sccd::count(object, "trial_credits")};
}

SmsTopupPack SmsTopupPack::fromJson(const Json &object) {
  return SmsTopupPack{readString(object, "id").value_or(QString()), sccd::count(object, "credits"),
                      sccd::count(object, "price_minor")};
}

SmsSendResult SmsSendResult::fromJson(const Json &object) {
  return SmsSendResult{readString(object, "id").value_or(QString()),
                       readString(object, "status").value_or(QStringLiteral("sent")), sccd::count(object, "balance")};
}

// None has three sources: no details, no "balance" in them, or a balance that is not a number,
// such as the text "5".
std::optional<qint64> SmsCreditError::detailBalance() const {
  if (!details) return std::nullopt;
  const Json *balance = findField(*details, "balance");
  if (!balance || !balance->is_number()) return std::nullopt;
  return readWholeNumber(*balance);
}

QString SmsCreditError::typeName() const {
  switch (kind) {
    case SmsCreditErrorKind::unauthorized: return QStringLiteral("SmsCreditUnauthorizedError");
    case SmsCreditErrorKind::forbidden: return QStringLiteral("SmsCreditForbiddenError");
    case SmsCreditErrorKind::validation: return QStringLiteral("SmsCreditValidationError");
    case SmsCreditErrorKind::server: return QStringLiteral("SmsCreditServerError");
    case SmsCreditErrorKind::missingWorkspace: return QStringLiteral("SmsCreditMissingWorkspaceError");
    // Leaves the switch for the shared return below, which also gives the function a result for a
    // value outside the enumerators.
    case SmsCreditErrorKind::network: break;
  }
  return QStringLiteral("SmsCreditNetworkError");
}

QCoro::Task<SmsCreditResult<SmsSummary>> SmsCreditClient::fetchSummary() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/sms/summary"));
  if (answer.isErr()) co_return Err(sccd::mapError(answer.error()));
  co_return Ok(SmsSummary::fromJson(answer.value()));
}

QCoro::Task<SmsCreditResult<QList<SmsTopupPack>>> SmsCreditClient::fetchPacks() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/sms/packs"));
  if (answer.isErr()) co_return Err(sccd::mapError(answer.error()));
  QList<SmsTopupPack> packs;
  // An answer without a "packs" array is a success with an empty list, not an error.
  if (const Json *list = asArray(answer.value(), "packs")) {
    for (const Json &item : *list) {
      if (item.is_object()) packs.append(SmsTopupPack::fromJson(item));
    }
  }
  co_return Ok(std::move(packs));
}

QCoro::Task<SmsCreditResult<QString>> SmsCreditClient::topup(QString packId) {
  Json body = Json::object();
  body["pack"] = jsonText(packId);
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  // The same pack asked again after its answer was lost is the same purchase.
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/sms/topup"), std::move(body), sentOnce);
  if (answer.isErr()) co_return Err(sccd::mapError(answer.error()));
  const std::optional<QString> url = readString(answer.value(), "gateway_url");
  // The request succeeded, but without a page to open the top-up cannot go on. The 502 is set here
  // and is not the status the server sent.
  if (!url || url->isEmpty()) {
    co_return Err(SmsCreditError{SmsCreditErrorKind::server, QStringLiteral("Top-up response missing gateway_url"), {}, std::nullopt, 502});
  }
  co_return Ok(*url);
}

QCoro::Task<SmsCreditResult<SmsSendResult>> SmsCreditClient::sendTest(QString to, QString text) {
  Json body = Json::object();
  body["to"] = jsonText(to);
  body["body"] = jsonText(text);
  body["kind"] = "test";
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  // A test to the same number pressed again after its answer was lost goes under the first key (its wording
  // follows the page's language, which may have switched meanwhile): one message, one credit.
  const QByteArray intent = QByteArrayLiteral("test sms\n") + to.toUtf8();
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/sms/send"), std::move(body), sentOnce, intent);
  if (answer.isErr()) co_return Err(sccd::mapError(answer.error()));
  co_return Ok(SmsSendResult::fromJson(answer.value()));
}

const Provider<std::shared_ptr<SmsCreditClient>> smsCreditClientProvider{
    QStringLiteral("smsCreditClientProvider"), [](Ref &ref) -> std::shared_ptr<SmsCreditClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Without an API client there is no SMS client, and users of this provider must check for
      // null, as smsSummaryProvider does. Watching the API client lets this value follow its
      // changes.
      if (!api) return nullptr;
      return std::make_shared<SmsCreditClient>(std::move(api));
    }};

namespace sms_credit_client_detail {

// Keeps the summary alive for the hold: a listener of its own, taken once the build has returned (a
// provider cannot listen to itself while it is built) and closed by the timer or on dispose.
struct SummaryHold {
  ProviderSubscription subscription;
  std::unique_ptr<Timer> timer;
  // Set on disposal, so that a listener still waiting to be attached is not attached afterwards.
  bool released = false;

  void release() {
    released = true;
    if (timer) timer->stop();
    subscription.close();
  }
};

// Starts the 60-second timer at once but postpones the listening to the next turn of the event
// loop. Both callbacks hold weak pointers: the hold owns the timer, so a strong pointer in the
// timer's callback would form a cycle and neither would be freed. The lambda given to onDispose is
// the owner that keeps the hold alive after this function returns.
void takeHold(Ref &ref) {
  auto hold = std::make_shared<SummaryHold>();
  TimerFactory *timers = ref.read(timerFactoryProvider);
  hold->timer = timers->createTimer(TimerKind::SingleShot, [weak = std::weak_ptr<SummaryHold>(hold)] {
    // Closing the subscription drops the provider's own interest in itself; with autoDispose the
    // summary then lasts only while someone else watches it.
    if (const std::shared_ptr<SummaryHold> held = weak.lock()) held->subscription.close();
  });
  hold->timer->start(kSmsSummaryHold);
  ProviderContainerHandle container = ref.container().handle();
  QTimer::singleShot(0, [weak = std::weak_ptr<SummaryHold>(hold), container] {
    const std::shared_ptr<SummaryHold> hold = weak.lock();
    ProviderContainer *live = container.get();
    // By now the provider may be disposed, the container gone or the timer already run out. In the
    // last case a new subscription would have no timer left to close it, so it would keep the
    // summary until disposal.
    if (!hold || !live || hold->released || !hold->timer->isActive()) return;
    hold->subscription = live->listen(smsSummaryProvider, [](const std::optional<AsyncValue<SmsSummary>> &,
                                                             const AsyncValue<SmsSummary> &) {});
  });
  ref.onDispose([hold] { hold->release(); });
}

}  // namespace sms_credit_client_detail

const FutureProvider<SmsSummary> smsSummaryProvider{
    QStringLiteral("smsSummaryProvider"),
    [](Ref ref) -> QCoro::Task<SmsSummary> {
      // Comes before the client check and the await, so the 60 seconds run from the start of
      // loading: an answer that takes 5 seconds is held for about 55 more.
      sccd::takeHold(ref);
      const std::shared_ptr<SmsCreditClient> client = ref.watch(smsCreditClientProvider);
      if (!client) {
        throw SmsCreditFailure(SmsCreditError{SmsCreditErrorKind::missingWorkspace, QStringLiteral("No active workspace")});
      }
      SmsCreditResult<SmsSummary> summary = co_await client->fetchSummary();
      if (summary.isErr()) throw SmsCreditFailure(summary.error());
      co_return summary.value();
    },
    Lifetime::autoDispose};

}  // namespace tavro
