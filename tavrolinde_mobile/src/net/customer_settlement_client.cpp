/*
 * Records customer payments and pages through a customer's statement. Both settle overloads build
 * a body, one from a single amount and one from a list of tenders, and hand it to post, which
 * alone deals with intent keys and the request. The key is looked up before sending and the intent
 * is settled right after the answer, before any return, so a repeat of an unresolved payment can
 * be matched to the first try. Failures of either kind of call end as a SettlementError through
 * fromApiError.
 */
#include "tavrolinde_mobile/src/net/customer_settlement_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

namespace customer_settlement_detail {

Result<QString, AuthApiError> customerPath(const QString &customerId, const char *tail) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(customerId, QStringLiteral("customer id"));
  if (segment.isErr()) return Err(segment.error());
  const QString path = QStringLiteral("/api/customers/") + segment.value() + QLatin1Char('/') + QLatin1String(tail);
  return Ok(path);
}

// "notes" and "allow_advance" after the amount or the tenders.
void addTail(Json &body, bool allowAdvance, const QString &notes) {
  // Unset values are left out instead of sent as empty or false. The body's bytes are part of the
  // content post uses to look up a key, so adding or dropping a field here changes which payments
  // count as the same.
  if (!notes.isEmpty()) body["notes"] = utf8FromQString(notes);
  if (allowAdvance) body["allow_advance"] = true;
}

}  // namespace customer_settlement_detail

namespace csd = customer_settlement_detail;

SettlementError SettlementError::rejected(QString message, QString code) {
  SettlementError e(SettlementErrorKind::rejected, std::move(message));
  e.code_ = std::move(code);
  return e;
}
SettlementError SettlementError::overpayment(QString message) {
  return SettlementError(SettlementErrorKind::overpayment, std::move(message));
}
// neverSent tells a request that did not leave the device from one whose outcome is unknown; a
// payment of the second sort may have been recorded.
SettlementError SettlementError::offline(QString message, bool neverSent) {
  SettlementError error(SettlementErrorKind::offline, std::move(message));
  error.neverSent_ = neverSent;
  return error;
}
SettlementError SettlementError::noClient() {
  return SettlementError(SettlementErrorKind::noClient, QStringLiteral("No active workspace"));
}
SettlementError SettlementError::sessionExpired() {
  return rejected(QStringLiteral("Session expired"), QStringLiteral("unauthenticated"));
}

// Overpayment is picked out of the validation errors by its code and gets a kind of its own; the
// other refusals keep their code, empty if there was none. The kinds that break out of the switch
// become offline and carry neverSent along.
SettlementError SettlementError::fromApiError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation: {
      const QString code = error.code().value_or(QString());
      if (code == u"overpayment") return overpayment(error.message());
      return rejected(error.message(), code);
    }
    case AuthApiErrorKind::unauthorized: return sessionExpired();
    case AuthApiErrorKind::server:
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled: break;
  }
  return offline(error.message(), error.neverSent());
}

QString SettlementError::typeName() const {
  switch (kind_) {
    case SettlementErrorKind::rejected: return QStringLiteral("SettlementRejected");
    case SettlementErrorKind::overpayment: return QStringLiteral("SettlementOverpayment");
    case SettlementErrorKind::offline: return QStringLiteral("SettlementOffline");
    case SettlementErrorKind::noClient: return QStringLiteral("SettlementNoClient");
  }
  // Reached just by a value outside the enumerators, as the switch names each kind it handles and
  // has no default.
  return QStringLiteral("SettlementError");
}

Json SettleTender::toJson() const {
  Json json = Json::object();
  json["method"] = utf8FromQString(method);
  json["amount_minor"] = amountMinor;
  return json;
}

// Missing fields become an empty number and zeros, so a balance of 0 can also mean that the answer
// gave none.
SettlementResult SettlementResult::fromJson(const Json &object) {
  SettlementResult result;
  result.settlementNo = wireText(object, "settlement_no").value_or(QString());
  result.balanceAfterMinor = wireWholeNumber(object, "balance_after_minor").value_or(0);
  result.amountMinor = wireWholeNumber(object, "amount_minor").value_or(0);
  return result;
}

QCoro::Task<SettlementResultOf<SettlementResult>> CustomerSettlementClient::settle(QString customerId, IntentKey key,
                                                                                    qint64 amountMinor, QString method,
                                                                                    bool allowAdvance, QString notes) {
  Json body = Json::object();
  body["amount_minor"] = amountMinor;
  body["method"] = utf8FromQString(method);
  csd::addTail(body, allowAdvance, notes);
  co_return co_await post(std::move(customerId), std::move(body), std::move(key));
}

// Tenders keep the caller's order, and no total is sent: cash 500 and card 300 go out as two
// entries with amount_minor 500 and 300. An empty list is sent as an empty array.
QCoro::Task<SettlementResultOf<SettlementResult>> CustomerSettlementClient::settle(QString customerId, IntentKey key,
                                                                                    QList<SettleTender> tenders,
                                                                                    bool allowAdvance, QString notes) {
  Json list = Json::array();
  for (const SettleTender &tender : tenders) list.push_back(tender.toJson());
  Json body = Json::object();
  body["tenders"] = std::move(list);
  csd::addTail(body, allowAdvance, notes);
  co_return co_await post(std::move(customerId), std::move(body), std::move(key));
}

QCoro::Task<SettlementResultOf<SettlementResult>> CustomerSettlementClient::post(QString customerId, Json body,
                                                                                  IntentKey key) {
  const Result<QString, AuthApiError> path = csd::customerPath(customerId, "settle");
  if (path.isErr()) co_return Err(SettlementError::fromApiError(path.error()));
  // Default retry: under its key a payment is recorded once however often it is sent.
  const std::shared_ptr<PendingIntents> intents = intents_;
  // The path is part of the content, so equal amounts for two customers stay distinct. It must be
  // built before the body is moved into postBooking, or it would be made from a moved-from value.
  const QByteArray content = path.value().toUtf8() + '\n' + dumpJsonBytes(body);
  // Send the key that keyFor returns, not the one passed in, as it is the one held for this
  // content.
  const IntentKey sent = intents->keyFor(content, key);
  // Nothing after this wait uses the client's members; the local `intents` keeps the store alive
  // even if the client is gone by then.
  const ApiResult answer = co_await api_->postBooking(path.value(), std::move(body), sent);
  // True when the server answered or the request never left; a time-out after sending gives false,
  // as the payment may have been booked. It must come before the error return and use the same
  // content as keyFor.
  intents->settle(content, PendingIntents::answered(answer) || (answer.isErr() && answer.error().neverSent()));
  if (answer.isErr()) co_return Err(SettlementError::fromApiError(answer.error()));
  try {
    // An answer with a wrongly typed field gives Err although the server did answer, and the
    // intent has been settled by then. Such an Err does not mean that the payment was refused.
    co_return Ok(SettlementResult::fromJson(answer.value()));
  } catch (const WireFieldTypeError &bad) {
    co_return Err(SettlementError::fromApiError(unexpectedAnswerError(bad)));
  }
}

QCoro::Task<SettlementResultOf<StatementPage>> CustomerSettlementClient::statement(QString customerId,
                                                                                    std::optional<QString> cursor) {
  const Result<QString, AuthApiError> path = csd::customerPath(customerId, "statement");
  if (path.isErr()) co_return Err(SettlementError::fromApiError(path.error()));
  ApiCallOptions options;
  options.query = {{QStringLiteral("limit"), QStringLiteral("30")}};
  // Left out for the first page; for the next one, pass the nextCursor of the page before.
  if (cursor) options.query.append({QStringLiteral("cursor"), *cursor});
  const ApiResult answer = co_await api_->getJson(path.value(), std::move(options));
  if (answer.isErr()) co_return Err(SettlementError::fromApiError(answer.error()));
  const Json &data = answer.value();
  const Json *items = findField(data, "items");
  // "entries" is tried when "items" is missing or null. An empty "items" list counts as the answer
  // and gives an empty page.
  if (!items || items->is_null()) items = findField(data, "entries");
  StatementPage page;
  try {
    if (items && !items->is_null()) {
      if (!items->is_array()) throw WireFieldTypeError("statement: the entries are not a list");
      for (const Json &item : *items) {
        // An item that yields no entry is skipped, so a page may hold fewer entries than the
        // server listed. Use nextCursor, not the number of entries, to see whether more follow.
        if (std::optional<StatementEntry> entry = StatementEntry::fromJson(item)) page.entries.append(std::move(*entry));
      }
    }
    page.nextCursor = wireText(data, "next_cursor");
  } catch (const WireFieldTypeError &bad) {
    co_return Err(SettlementError::fromApiError(unexpectedAnswerError(bad)));
  }
  co_return Ok(std::move(page));
}

// Holds null without an API client, so callers must test it before settling or reading a
// statement.
const Provider<std::shared_ptr<CustomerSettlementClient>> customerSettlementClientProvider{
    QStringLiteral("customerSettlementClientProvider"), [](Ref &ref) -> std::shared_ptr<CustomerSettlementClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<CustomerSettlementClient>(std::move(api));
    }};

}  // namespace tavro
