/*
 * Sends the IMEI checker's requests through the API client and turns each JSON answer into a typed
 * value or an ImeiCheckerError. The private-style helpers getPage, getObject, getById and post do
 * the sending and map API failures, and the fetch, checkout and top-up calls decode what they
 * return. Decoding is lenient field by field: what cannot be read becomes empty text, zero or an
 * unknown status. An answer that lacks what the caller needs to go on, or a page that cannot be
 * decoded, becomes a server error with status 502. The providers at the end need a client first,
 * rethrow errors as ImeiCheckerException and hold their outcome for a while after the fetch.
 */
#include "tavrolinde_mobile/src/net/imei_checker_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <chrono>

namespace tavro {

namespace imei_checker_detail {

// Absent and empty both come out as empty text, so use readString or nonEmptyText where the
// difference matters.
QString lenientText(const Json &object, std::string_view key) { return readString(object, key).value_or(QString()); }

// A value that cannot be read becomes 0, which a caller cannot tell from a real zero price,
// balance or time.
qint64 lenientWhole(const Json &object, std::string_view key) { return looseWireInteger(object, key).value_or(0); }

template <class Row>
ImeiHistoryPage<Row> imeiPage(const Json &data) {
  ImeiHistoryPage<Row> page;
  page.items = objectRowsOf<Row>(data, "items");
  // An empty cursor is dropped, because getPage sends no cursor for empty text and would fetch the
  // first page again.
  if (const std::optional<QString> cursor = readString(data, "next_cursor"); cursor && !cursor->isEmpty()) {
    page.nextCursor = cursor;
  }
  // More rows are reported only when there is a cursor to fetch them with. With has_more true and
  // next_cursor "", hasMore ends up false, so a caller looping on it stops instead of reading the
  // first page repeatedly. A flag that cannot be read also counts as false.
  page.hasMore = wireBool(data, "has_more") == std::optional<bool>(true) && page.nextCursor.has_value();
  return page;
}

// An error answer passes through unchanged. A std::exception thrown while the rows are built is
// turned into a server error, so callers handle one Result and need no try block of their own.
template <class Row>
Result<ImeiHistoryPage<Row>, ImeiCheckerError> readImeiPage(const Result<Json, ImeiCheckerError> &answer) {
  if (answer.isErr()) return Err(answer.error());
  try {
    return Ok(imeiPage<Row>(answer.value()));
  } catch (const std::exception &fault) {
    return Err(ImeiCheckerError(ImeiCheckerErrorKind::server,
                                QStringLiteral("Malformed IMEI checker page: ") + QString::fromUtf8(fault.what()),
                                std::nullopt, 502));
  }
}

// Folds empty text into nullopt, so that one test covers both a missing and a blank field.
std::optional<QString> nonEmptyText(const Json &object, std::string_view key) {
  std::optional<QString> text = readString(object, key);
  if (text && text->isEmpty()) return std::nullopt;
  return text;
}

constexpr std::chrono::seconds kCacheHold{60};

// Keeps this evaluation's value for 60 seconds whether or not anything watches it: a listener of the
// provider's own that does nothing, closed by a one-shot timer of the injected timers; both end with the
// evaluation. It is taken once the create has waited: a provider cannot be listened to while it is built.
template <class T>
void holdFor60Seconds(Ref &ref, const FutureProvider<T> &self) {
  // The evaluation may have been disposed while its fetch was awaited; then there is nothing left
  // to hold and the ref must not be used further.
  if (!ref.mounted()) return;
  auto hold = std::make_shared<ProviderSubscription>(ref.container().listen(self, [](const auto &, const auto &) {}));
  // The timer's callback has only a weak pointer to the subscription, so the timer does not keep
  // it alive; if the evaluation is already gone, lock() gives null and nothing happens.
  std::shared_ptr<Timer> release(ref.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [weak = std::weak_ptr(hold)] {
    if (const std::shared_ptr<ProviderSubscription> held = weak.lock()) held->close();
  }));
  release->start(kCacheHold);
  // This closure owns both objects: without it the timer and the subscription would be destroyed
  // when the function returns and the hold would end at once. After a full 60 seconds the
  // subscription has already been closed by the timer, so close() is then called a second time
  // here.
  ref.onDispose([hold, release] {
    release->stop();
    hold->close();
  });
}

}  // namespace imei_checker_detail

using namespace imei_checker_detail;

// The switch has no default, so a compiler can warn when a new status is left out; unknown and any
// value outside the enum reach the last return.
QString toString(ImeiPaymentStatus status) {
  switch (status) {
    case ImeiPaymentStatus::pending: return QStringLiteral("ImeiPaymentStatus.pending");
    case ImeiPaymentStatus::paid: return QStringLiteral("ImeiPaymentStatus.paid");
    case ImeiPaymentStatus::failed: return QStringLiteral("ImeiPaymentStatus.failed");
    case ImeiPaymentStatus::expired: return QStringLiteral("ImeiPaymentStatus.expired");
    case ImeiPaymentStatus::unknown: break;
  }
  return QStringLiteral("ImeiPaymentStatus.unknown");
}

QString toString(ImeiCheckStatus status) {
  switch (status) {
    case ImeiCheckStatus::pending: return QStringLiteral("ImeiCheckStatus.pending");
    case ImeiCheckStatus::success: return QStringLiteral("ImeiCheckStatus.success");
    case ImeiCheckStatus::failed: return QStringLiteral("ImeiCheckStatus.failed");
    case ImeiCheckStatus::unknown: break;
  }
  return QStringLiteral("ImeiCheckStatus.unknown");
}

// Matches exactly, including case: "paid" gives paid, while "Paid", an empty text and nullopt all
// give unknown. A status added by the server therefore reads as unknown instead of failing the
// whole answer.
ImeiPaymentStatus parseImeiPaymentStatus(const std::optional<QString> &text) {
  if (text == QLatin1String("pending")) return ImeiPaymentStatus::pending;
  if (text == QLatin1String("paid")) return ImeiPaymentStatus::paid;
  if (text == QLatin1String("failed")) return ImeiPaymentStatus::failed;
  if (text == QLatin1String("expired")) return ImeiPaymentStatus::expired;
  return ImeiPaymentStatus::unknown;
}

ImeiCheckStatus parseImeiCheckStatus(const std::optional<QString> &text) {
  if (text == QLatin1String("pending")) return ImeiCheckStatus::pending;
  if (text == QLatin1String("success")) return ImeiCheckStatus::success;
  if (text == QLatin1String("failed")) return ImeiCheckStatus::failed;
  return ImeiCheckStatus::unknown;
}

// Never rejects a row for a missing field; an order without an id still comes back, with an empty
// one.
ImeiCheckOrderSummary ImeiCheckOrderSummary::fromJson(const Json &object) {
  ImeiCheckOrderSummary order;
  order.id = lenientText(object, "id");
  order.serviceName = lenientText(object, "service_name_snapshot");
  order.imei = lenientText(object, "imei");
  order.tenantPriceMinor = lenientWhole(object, "tenant_price_minor");
  order.paymentStatus = parseImeiPaymentStatus(readString(object, "payment_status"));
  order.checkStatus = parseImeiCheckStatus(readString(object, "check_status"));
  order.createdAt = lenientWhole(object, "created_at");
  return order;
}

ImeiWalletEntry ImeiWalletEntry::fromJson(const Json &object) {
  ImeiWalletEntry entry;
  entry.id = lenientText(object, "id");
  entry.deltaMinor = lenientWhole(object, "delta_minor");
  entry.reason = lenientText(object, "reason");
  entry.createdAt = lenientWhole(object, "created_at");
  return entry;
}

ImeiCheckService ImeiCheckService::fromJson(const Json &object) {
  ImeiCheckService service;
  service.serviceId = lenientWhole(object, "service_id");
  service.displayName = lenientText(object, "display_name");
  service.description = lenientText(object, "description");
  service.tenantPriceMinor = lenientWhole(object, "tenant_price_minor");
  return service;
}

ImeiCheckOrderDetail ImeiCheckOrderDetail::fromJson(const Json &object) {
  ImeiCheckOrderDetail order;
  order.paymentStatus = parseImeiPaymentStatus(readString(object, "payment_status"));
  order.checkStatus = parseImeiCheckStatus(readString(object, "check_status"));
  // An absent result and a JSON null both leave the field unset, so a set result always holds
  // actual data.
  if (const Json *result = findField(object, "result"); result && !result->is_null()) order.result = *result;
  // Kept optional, unlike the lenient texts, so a missing message stays distinct from an empty
  // one.
  order.errorMessage = readString(object, "error_message");
  return order;
}

// Tells whether the order has reached an end state. A failed or expired payment ends it whatever
// the check says; a paid order ends only once the check has succeeded or failed. So paid with
// pending is not settled, paid with success is, and pending with success is not. An unknown
// payment status never settles, nor does an unknown check on a paid order.
bool ImeiCheckOrderDetail::isSettled() const {
  if (paymentStatus == ImeiPaymentStatus::failed || paymentStatus == ImeiPaymentStatus::expired) return true;
  return paymentStatus == ImeiPaymentStatus::paid &&
         (checkStatus == ImeiCheckStatus::success || checkStatus == ImeiCheckStatus::failed);
}

ImeiWalletSummary ImeiWalletSummary::fromJson(const Json &object) {
  ImeiWalletSummary wallet;
  wallet.balanceMinor = lenientWhole(object, "balance_minor");
  wallet.minTopupMinor = lenientWhole(object, "min_topup_minor");
  wallet.maxTopupMinor = lenientWhole(object, "max_topup_minor");
  return wallet;
}

ImeiWalletTopupDetail ImeiWalletTopupDetail::fromJson(const Json &object) {
  ImeiWalletTopupDetail topup;
  topup.amountMinor = lenientWhole(object, "amount_minor");
  // A top-up shares the payment statuses of an order, so an unrecognised text becomes unknown here
  // too.
  topup.status = parseImeiPaymentStatus(readString(object, "status"));
  return topup;
}

// What survives depends on the kind: a validation error keeps its code, a server error keeps its
// status but passes no code, and the other two keep just the message. Network is the fallback for
// whatever the three tests do not claim, so a new kind of API error would land there.
ImeiCheckerError ImeiCheckerError::fromApiError(const AuthApiError &error) {
  if (error.isValidation()) return ImeiCheckerError(ImeiCheckerErrorKind::validation, error.message(), error.code());
  if (error.isServer()) return ImeiCheckerError(ImeiCheckerErrorKind::server, error.message(), std::nullopt, error.status());
  if (error.isUnauthorized()) return ImeiCheckerError(ImeiCheckerErrorKind::unauthorized, error.message());
  return ImeiCheckerError(ImeiCheckerErrorKind::network, error.message());
}

// ErrorValue recognises an error family by this text, so it serves as a key and not just a label;
// a renamed string must be matched wherever the name is looked up.
QString ImeiCheckerError::typeName() const {
  switch (kind_) {
    case ImeiCheckerErrorKind::validation: return QStringLiteral("ImeiCheckerValidationError");
    case ImeiCheckerErrorKind::server: return QStringLiteral("ImeiCheckerServerError");
    case ImeiCheckerErrorKind::unauthorized: return QStringLiteral("ImeiCheckerUnauthorizedError");
    case ImeiCheckerErrorKind::network: return QStringLiteral("ImeiCheckerNetworkError");
    case ImeiCheckerErrorKind::missingWorkspace: break;
  }
  return QStringLiteral("ImeiCheckerMissingWorkspaceError");
}

// Parameters are taken by value throughout these coroutines: they live in the coroutine frame,
// whereas a reference to a caller's temporary could dangle once the call suspends.
QCoro::Task<Result<Json, ImeiCheckerError>> ImeiCheckerClient::getPage(QString path, std::optional<QString> cursor) {
  ApiCallOptions options;
  options.query.append({QStringLiteral("limit"), QString::number(kPageSize)});
  // No cursor, or an empty one, asks for the first page.
  if (cursor && !cursor->isEmpty()) options.query.append({QStringLiteral("cursor"), *cursor});
  const ApiResult answer = co_await api_->getJson(std::move(path), std::move(options));
  if (answer.isErr()) co_return Err(ImeiCheckerError::fromApiError(answer.error()));
  co_return Ok(answer.value());
}

QCoro::Task<Result<Json, ImeiCheckerError>> ImeiCheckerClient::getObject(QString path) {
  const ApiResult answer = co_await api_->getJson(std::move(path));
  if (answer.isErr()) co_return Err(ImeiCheckerError::fromApiError(answer.error()));
  co_return Ok(answer.value());
}

// The id is turned into a path segment before anything is sent; if that is refused, no request
// goes out and the refusal is mapped like any API error. The segment is appended directly, so base
// must end with a slash.
QCoro::Task<Result<Json, ImeiCheckerError>> ImeiCheckerClient::getById(QString base, QString id, QString what) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(id, what);
  if (segment.isErr()) co_return Err(ImeiCheckerError::fromApiError(segment.error()));
  co_return co_await getObject(base + segment.value());
}

QCoro::Task<Result<Json, ImeiCheckerError>> ImeiCheckerClient::post(QString path, Json body, ApiCallOptions options) {
  // A charge: its key is kept by what it asks until the server answers.
  const ApiResult answer = co_await api_->postKept(std::move(path), std::move(body), std::move(options));
  if (answer.isErr()) co_return Err(ImeiCheckerError::fromApiError(answer.error()));
  co_return Ok(answer.value());
}

QCoro::Task<Result<ImeiCheckServicesPage, ImeiCheckerError>> ImeiCheckerClient::fetchServices() {
  const Result<Json, ImeiCheckerError> answer = co_await getObject(QStringLiteral("/api/gadget/imei-checker/services"));
  if (answer.isErr()) co_return Err(answer.error());
  ImeiCheckServicesPage page;
  page.services = objectRowsOf<ImeiCheckService>(answer.value(), "services");
  co_return Ok(std::move(page));
}

// Succeeds in two ways: the order was paid from the wallet, or the caller gets a gateway URL to
// continue with. Callers should look at paidFromWallet before using gatewayUrl, which may be unset
// in the first case.
QCoro::Task<Result<ImeiCheckoutResult, ImeiCheckerError>> ImeiCheckerClient::checkout(QString imei, qint64 serviceId) {
  Json body{{"service_id", serviceId}, {"imei", imei.toStdString()}};
  const Result<Json, ImeiCheckerError> answer =
      co_await post(QStringLiteral("/api/gadget/imei-checker/checkout"), std::move(body));
  if (answer.isErr()) co_return Err(answer.error());
  const Json &data = answer.value();
  ImeiCheckoutResult result;
  result.gatewayUrl = nonEmptyText(data, "gateway_url");
  result.orderId = lenientText(data, "order_id");
  const Json *wallet = findField(data, "paid_from_wallet");
  // Only a JSON true counts; the text "true" or the number 1 reads as false. The type is tested
  // first because get<bool>() throws on a value that is not a boolean.
  result.paidFromWallet = wallet && wallet->is_boolean() && wallet->get<bool>();
  // An order id is required in both cases, since fetchOrder needs it. With an id and no URL,
  // paid_from_wallet true is accepted and false is an error.
  if (result.orderId.isEmpty() || (!result.paidFromWallet && !result.gatewayUrl)) {
    co_return Err(ImeiCheckerError(ImeiCheckerErrorKind::server, QStringLiteral("Checkout response missing gateway_url"),
                                   std::nullopt, 502));
  }
  co_return Ok(std::move(result));
}

QCoro::Task<Result<ImeiCheckOrderDetail, ImeiCheckerError>> ImeiCheckerClient::fetchOrder(QString orderId) {
  const Result<Json, ImeiCheckerError> answer =
      co_await getById(QStringLiteral("/api/gadget/imei-checker/orders/"), std::move(orderId), QStringLiteral("order id"));
  if (answer.isErr()) co_return Err(answer.error());
  co_return Ok(ImeiCheckOrderDetail::fromJson(answer.value()));
}

QCoro::Task<Result<ImeiWalletSummary, ImeiCheckerError>> ImeiCheckerClient::fetchWallet() {
  const Result<Json, ImeiCheckerError> answer = co_await getObject(QStringLiteral("/api/gadget/imei-checker/wallet"));
  if (answer.isErr()) co_return Err(answer.error());
  co_return Ok(ImeiWalletSummary::fromJson(answer.value()));
}

QCoro::Task<Result<ImeiWalletTopupStart, ImeiCheckerError>> ImeiCheckerClient::startTopup(qint64 amountMinor) {
  Json body{{"amount_minor", amountMinor}};
  const Result<Json, ImeiCheckerError> answer =
      co_await post(QStringLiteral("/api/gadget/imei-checker/wallet/topup"), std::move(body), oneAttempt());
  if (answer.isErr()) co_return Err(answer.error());
  const std::optional<QString> url = nonEmptyText(answer.value(), "gateway_url");
  const std::optional<QString> id = nonEmptyText(answer.value(), "topup_id");
  // Both are required: the URL to continue the payment and the id to ask fetchTopup about it
  // later.
  if (!url || !id) {
    co_return Err(ImeiCheckerError(ImeiCheckerErrorKind::server, QStringLiteral("Top-up response missing gateway_url"),
                                   std::nullopt, 502));
  }
  co_return Ok(ImeiWalletTopupStart{*url, *id});
}

QCoro::Task<Result<ImeiWalletTopupDetail, ImeiCheckerError>> ImeiCheckerClient::fetchTopup(QString topupId) {
  const Result<Json, ImeiCheckerError> answer = co_await getById(QStringLiteral("/api/gadget/imei-checker/wallet/topups/"),
                                                                 std::move(topupId), QStringLiteral("top-up id"));
  if (answer.isErr()) co_return Err(answer.error());
  co_return Ok(ImeiWalletTopupDetail::fromJson(answer.value()));
}

// To read on, pass the nextCursor of the previous page; a failed request comes through
// readImeiPage as it is.
QCoro::Task<Result<ImeiCheckOrderPage, ImeiCheckerError>> ImeiCheckerClient::fetchOrders(std::optional<QString> cursor) {
  const Result<Json, ImeiCheckerError> answer =
      co_await getPage(QStringLiteral("/api/gadget/imei-checker/orders"), std::move(cursor));
  co_return readImeiPage<ImeiCheckOrderSummary>(answer);
}

QCoro::Task<Result<ImeiWalletPage, ImeiCheckerError>> ImeiCheckerClient::fetchWalletHistory(std::optional<QString> cursor) {
  const Result<Json, ImeiCheckerError> answer =
      co_await getPage(QStringLiteral("/api/gadget/imei-checker/wallet/history"), std::move(cursor));
  co_return readImeiPage<ImeiWalletEntry>(answer);
}

// Gives null while there is no API client, so every user must test for it. Watching the API client
// means a replaced one leads to a new checker client.
const Provider<std::shared_ptr<ImeiCheckerClient>> imeiCheckerClientProvider{
    QStringLiteral("imeiCheckerClientProvider"), [](Ref &ref) -> std::shared_ptr<ImeiCheckerClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<ImeiCheckerClient>(std::move(api));
    }};

const FutureProvider<ImeiCheckServicesPage> imeiCheckerServicesProvider{
    QStringLiteral("imeiCheckerServicesProvider"),
    [](Ref ref) -> QCoro::Task<ImeiCheckServicesPage> {
      const std::shared_ptr<ImeiCheckerClient> client = ref.watch(imeiCheckerClientProvider);
      // Thrown before the hold is taken, so a missing workspace is not kept for 60 seconds.
      if (!client) throw ImeiCheckerException(ImeiCheckerError::missingWorkspace());
      Result<ImeiCheckServicesPage, ImeiCheckerError> read = co_await client->fetchServices();
      // Placed before the error test so that a failed read is held as well; after the throw it
      // would apply to successes only. It must stay behind the co_await, because the provider
      // cannot be listened to while it is being built.
      holdFor60Seconds(ref, imeiCheckerServicesProvider);
      // A future provider reports failure by exception, so the Result is unwrapped here and the
      // error travels inside ImeiCheckerException.
      if (read.isErr()) throw ImeiCheckerException(read.error());
      co_return read.value();
    },
    Lifetime::autoDispose};

// Follows the same steps as the services provider. checkout and startTopup do not touch it, so a
// caller that needs the balance after a payment has to have this provider evaluated again.
const FutureProvider<ImeiWalletSummary> imeiWalletProvider{
    QStringLiteral("imeiWalletProvider"),
    [](Ref ref) -> QCoro::Task<ImeiWalletSummary> {
      const std::shared_ptr<ImeiCheckerClient> client = ref.watch(imeiCheckerClientProvider);
      if (!client) throw ImeiCheckerException(ImeiCheckerError::missingWorkspace());
      Result<ImeiWalletSummary, ImeiCheckerError> read = co_await client->fetchWallet();
      holdFor60Seconds(ref, imeiWalletProvider);
      if (read.isErr()) throw ImeiCheckerException(read.error());
      co_return read.value();
    },
    Lifetime::autoDispose};

}  // namespace tavro
