/*
 * Runs the due-book requests and decodes their answers into plain values. The calls for one
 * customer first build a path and stop if that fails. A failed request goes through
 * CustomerDueError::fromApiError, while an answer that readAnswer reports as unreadable becomes a
 * rejection with its own code. The automatic-reminder switch takes another way when it is set: it
 * sends a raw request and decodes the body itself. The providers at the end hand out the client,
 * or null without an API client, and turn an Err into a thrown ErrorValue.
 */
#include "tavrolinde_mobile/src/net/customer_due_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

namespace customer_due_detail {

// The count travels as text: limitOf(200) asks with the query limit=200.
ApiCallOptions limitOf(int limit) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("limit"), QString::number(limit)}};
  return options;
}

// "/api/customers/<id>/<tail>" with the id as one encoded segment.
Result<QString, AuthApiError> customerPath(const QString &customerId, const char *tail) {
  // An id that cannot be made into a segment ends here, so both callers return before a request
  // goes out.
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(customerId, QStringLiteral("customer id"));
  if (segment.isErr()) return Err(segment.error());
  const QString path = QStringLiteral("/api/customers/") + segment.value() + QLatin1Char('/') + QLatin1String(tail);
  return Ok(path);
}

const QString kSettingsPath = QStringLiteral("/api/customers/reminder-settings");

// A missing key, null, 1 or the text "true" all give false. The is_boolean test has to precede
// get<bool>, which throws on another type; without it a malformed flag would raise an exception
// instead of reading as off.
bool exactlyTrue(const Json &object, std::string_view key) {
  const Json *value = findField(object, key);
  return value && value->is_boolean() && value->get<bool>();
}

// The list of `key`: none for null or absent; anything else but a list is a fault of the answer.
const Json *listOrNull(const Json &object, std::string_view key) {
  const Json *value = findField(object, key);
  if (!value || value->is_null()) return nullptr;
  if (!value->is_array()) throw WireFieldTypeError("\"" + std::string(key) + "\" is not a list");
  return value;
}

// An answer the server gave that cannot be read: the request went through, so it is no outage; it is told
// apart by its own code.
CustomerDueError unreadable(const AuthApiError &error) {
  return CustomerDueError::rejected(error.message(), QStringLiteral("unexpected_answer"));
}

// An empty optional equals none of the literals, so a missing bucket needs no test of its own. A
// wire name added on the server would count as 0 to 30 days until it gets a line here.
DueBucket bucketFromWire(const std::optional<QString> &wire) {
  if (wire == u"d31_60") return DueBucket::days31to60;
  if (wire == u"d61_90") return DueBucket::days61to90;
  if (wire == u"d90_plus") return DueBucket::days90plus;
  return DueBucket::days0to30;
}

}  // namespace customer_due_detail

namespace cdd = customer_due_detail;

// The constructor takes no code, so it is set afterwards. A rejected error therefore has a code
// even when that is an empty string, while an offline one has none at all.
CustomerDueError CustomerDueError::rejected(QString message, QString code) {
  CustomerDueError e(CustomerDueErrorKind::rejected, std::move(message));
  e.code_ = std::move(code);
  return e;
}

CustomerDueError CustomerDueError::offline(QString message) {
  return CustomerDueError(CustomerDueErrorKind::offline, std::move(message));
}

// An expired session has no kind of its own; callers recognise it by the code, as kind and type
// name are those of any other refusal.
CustomerDueError CustomerDueError::sessionExpired() {
  return rejected(QStringLiteral("Session expired"), QStringLiteral("unauthenticated"));
}

// The server's own message is dropped for an unauthorized error. The kinds that break out of the
// switch share the offline return below; with no default, a compiler can warn when a new kind is
// not handled.
CustomerDueError CustomerDueError::fromApiError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation: return rejected(error.message(), error.code().value_or(QString()));
    case AuthApiErrorKind::unauthorized: return sessionExpired();
    case AuthApiErrorKind::server:
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled: break;
  }
  return offline(error.message());
}

QString CustomerDueError::typeName() const {
  return kind_ == CustomerDueErrorKind::rejected ? QStringLiteral("CustomerDueRejected")
                                                 : QStringLiteral("CustomerDueOffline");
}

// An empty object decodes to status "sent", logOnly false, sentAt 0 and no remaining credits: the
// status falls back to the value the struct starts with.
RemindResult RemindResult::fromJson(const Json &object) {
  RemindResult result;
  result.status = wireText(object, "status").value_or(result.status);
  result.logOnly = cdd::exactlyTrue(object, "log_only");
  result.sentAt = wireWholeNumber(object, "sent_at").value_or(0);
  // Stays optional so that 0 credits left can be told from an answer that gives no figure.
  result.remainingCredits = wireWholeNumber(object, "remaining_credits");
  return result;
}

DueAgingRow DueAgingRow::fromJson(const Json &object) {
  DueAgingRow row;
  row.id = wireText(object, "id").value_or(QString());
  row.phone = wireText(object, "phone");
  row.name = wireText(object, "name");
  row.nameBn = wireText(object, "name_bn");
  row.dueMinor = wireWholeNumber(object, "due_minor").value_or(0);
  row.daysOutstanding = wireWholeNumber(object, "days_outstanding").value_or(0);
  row.bucket = cdd::bucketFromWire(wireText(object, "bucket"));
  checkWireNumber(object, "on_account_limit_minor");  // the credit limit: read for its type, not kept
  return row;
}

// Has no default case, so a new bucket can draw a compiler warning; the 0 after the switch is
// reached just by a value outside the enumerators.
qint64 DueAgingReport::bucketMinor(DueBucket bucket) const {
  switch (bucket) {
    case DueBucket::days0to30: return days0to30Minor;
    case DueBucket::days31to60: return days31to60Minor;
    case DueBucket::days61to90: return days61to90Minor;
    case DueBucket::days90plus: return days90plusMinor;
  }
  return 0;
}

DueAgingReport DueAgingReport::fromJson(const Json &object) {
  DueAgingReport report;
  // Without a "buckets" object the four sums stay 0 and the report still succeeds; a wrongly typed
  // sum inside it fails the whole report.
  if (const Json *buckets = findField(object, "buckets"); buckets && buckets->is_object()) {
    report.days0to30Minor = wireWholeNumber(*buckets, "d0_30").value_or(0);
    report.days31to60Minor = wireWholeNumber(*buckets, "d31_60").value_or(0);
    report.days61to90Minor = wireWholeNumber(*buckets, "d61_90").value_or(0);
    report.days90plusMinor = wireWholeNumber(*buckets, "d90_plus").value_or(0);
  }
  // Total and count are taken as the server gives them and not worked out from the rows, so do not
  // rely on them matching the rows listed.
  report.totalDueMinor = wireWholeNumber(object, "total_due_minor").value_or(0);
  report.customerCount = wireWholeNumber(object, "customer_count").value_or(0);
  if (const Json *items = cdd::listOrNull(object, "items")) {
    for (const Json &item : *items) {
      // An item that is not an object is skipped, but an object with a wrongly typed field throws
      // out of the loop and loses the whole report, not just that row.
      if (item.is_object()) report.rows.append(DueAgingRow::fromJson(item));
    }
  }
  return report;
}

// The id is taken by value because a coroutine's reference parameter could dangle once the
// caller's frame is gone during the wait.
QCoro::Task<CustomerDueResult<std::optional<qint64>>> CustomerDueClient::lastRemindedAt(QString customerId) {
  const Result<QString, AuthApiError> path = cdd::customerPath(customerId, "reminders");
  if (path.isErr()) co_return Err(CustomerDueError::fromApiError(path.error()));
  const ApiResult answer = co_await api_->getJson(path.value(), cdd::limitOf(1));
  if (answer.isErr()) co_return Err(CustomerDueError::fromApiError(answer.error()));
  const Json &data = answer.value();
  const Result<std::optional<qint64>, AuthApiError> latest = readAnswer([&data]() -> std::optional<qint64> {
    const Json *items = cdd::listOrNull(data, "items");
    // Just the first item is looked at, so the result is the latest reminder as long as the server
    // lists the newest first. The empty test must precede front(), which is undefined on an empty
    // list.
    if (!items || items->empty() || !items->front().is_object()) return std::nullopt;
    const std::optional<qint64> sentAt = wireWholeNumber(items->front(), "sent_at");
    if (!sentAt || *sentAt <= 0) return std::nullopt;
    return sentAt;
  });
  if (latest.isErr()) co_return Err(cdd::unreadable(latest.error()));
  co_return Ok(latest.value());
}

// Ok means the server answered, not that an SMS went out: "no_credit" and "failed" arrive as Ok
// too, so callers must look at the status.
QCoro::Task<CustomerDueResult<RemindResult>> CustomerDueClient::remind(QString customerId) {
  const Result<QString, AuthApiError> path = cdd::customerPath(customerId, "remind");
  if (path.isErr()) co_return Err(CustomerDueError::fromApiError(path.error()));
  const ApiResult answer = co_await api_->postKept(path.value(), std::nullopt);
  if (answer.isErr()) co_return Err(CustomerDueError::fromApiError(answer.error()));
  const Json &data = answer.value();
  const Result<RemindResult, AuthApiError> result = readAnswer([&data] { return RemindResult::fromJson(data); });
  if (result.isErr()) co_return Err(cdd::unreadable(result.error()));
  co_return Ok(result.value());
}

QCoro::Task<CustomerDueResult<bool>> CustomerDueClient::readAutoReminders() {
  const ApiResult answer = co_await api_->getJson(cdd::kSettingsPath);
  if (answer.isErr()) co_return Err(CustomerDueError::fromApiError(answer.error()));
  // Needs no readAnswer, as exactlyTrue reads a value of another type as false instead of
  // throwing.
  co_return Ok(cdd::exactlyTrue(answer.value(), "auto_reminders_enabled"));
}

CustomerDueResult<bool> CustomerDueClient::decodeBoolResponse(const QByteArray &body) {
  const std::optional<Json> decoded = parseJson(body);
  if (!decoded || !decoded->is_object()) return Err(CustomerDueError::offline(QStringLiteral("Response was not JSON")));
  const Json *ok = findField(*decoded, "ok");
  // A missing "ok", or one that is not a boolean, is no refusal; the body is then read as a
  // setting.
  if (ok && ok->is_boolean() && !ok->get<bool>()) {
    const BodyRefusal refusal = readBodyRefusal(*decoded);
    // A refusal without a message shows its code instead, so the text is not missing.
    return Err(CustomerDueError::rejected(refusal.message.value_or(refusal.code), refusal.code));
  }
  const Json *data = findField(*decoded, "data");
  // Both {"data":{"auto_reminders_enabled":true}} and {"auto_reminders_enabled":true} give true.
  // If "data" is an object but lacks the key, the result is false and the outer body is not tried.
  return Ok(cdd::exactlyTrue(data && data->is_object() ? *data : *decoded, "auto_reminders_enabled"));
}

// Goes through send, so method, content type and body bytes are set by hand and the reply arrives
// undecoded. The Ok value is the state the server reports back, which callers should show in place
// of the `on` they asked for.
QCoro::Task<CustomerDueResult<bool>> CustomerDueClient::setAutoReminders(bool on) {
  Json body = Json::object();
  body["auto_reminders_enabled"] = on;
  ApiRequest request;
  request.method = QByteArrayLiteral("PUT");
  request.path = cdd::kSettingsPath;
  request.headers.add("Content-Type", "application/json");
  request.body = dumpJsonBytes(body);
  const HttpResult result = co_await api_->send(std::move(request));
  if (result.isErr()) co_return Err(CustomerDueError::offline(QStringLiteral("PUT failed: ") + result.error().message));
  const HttpResponse &response = result.value();
  const bool success = isSuccessStatus(response.status);
  // An error status with a body is still decoded, because the body may hold the refusal's code and
  // message; an empty one leaves just the status to report.
  if (!success && response.body.isEmpty()) {
    co_return Err(CustomerDueError::offline(QStringLiteral("PUT failed: HTTP ") + QString::number(response.status)));
  }
  co_return decodeBoolResponse(response.body);
}

// One request makes the whole report: no cursor is followed, so customers beyond the requested
// limit do not appear in the rows.
QCoro::Task<CustomerDueResult<DueAgingReport>> CustomerDueClient::dueAging() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/customers/due-aging"), cdd::limitOf(200));
  if (answer.isErr()) co_return Err(CustomerDueError::fromApiError(answer.error()));
  const Json &data = answer.value();
  const Result<DueAgingReport, AuthApiError> report = readAnswer([&data] { return DueAgingReport::fromJson(data); });
  if (report.isErr()) co_return Err(cdd::unreadable(report.error()));
  co_return Ok(report.value());
}

// Holds null without an API client, so whoever watches it must test the pointer before a call.
const Provider<std::shared_ptr<CustomerDueClient>> customerDueClientProvider{
    QStringLiteral("customerDueClientProvider"), [](Ref &ref) -> std::shared_ptr<CustomerDueClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<CustomerDueClient>(std::move(api));
    }};

const FutureProvider<DueAgingReport> dueAgingProvider{
    QStringLiteral("dueAgingProvider"),
    [](Ref ref) -> QCoro::Task<DueAgingReport> {
      // The local shared_ptr keeps the client alive across the wait, even if the provider drops it
      // meanwhile.
      const std::shared_ptr<CustomerDueClient> client = ref.watch(customerDueClientProvider);
      if (!client) co_return DueAgingReport{};
      CustomerDueResult<DueAgingReport> report = co_await client->dueAging();
      if (report.isErr()) throw ErrorValue(report.error());
      co_return report.value();
    },
    Lifetime::autoDispose};

// False stands both for a switch that is off and for having no client; watch
// customerDueClientProvider to tell them apart.
const FutureProvider<bool> autoReminderEnabledProvider{
    QStringLiteral("autoReminderEnabledProvider"),
    [](Ref ref) -> QCoro::Task<bool> {
      const std::shared_ptr<CustomerDueClient> client = ref.watch(customerDueClientProvider);
      if (!client) co_return false;
      const CustomerDueResult<bool> enabled = co_await client->readAutoReminders();
      if (enabled.isErr()) throw ErrorValue(enabled.error());
      co_return enabled.value();
    },
    Lifetime::autoDispose};

}  // namespace tavro
