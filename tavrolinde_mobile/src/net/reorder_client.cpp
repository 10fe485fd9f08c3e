/*
 * Fetches reorder suggestions, trend and sales velocity reports, and creates draft purchase
 * orders. Each call builds its query or body, awaits the API client and gives the answer to
 * readOrUnreadable together with the fromJson of the expected type. These readers go down through
 * nested rows and are lenient with missing fields, but a field of the wrong kind can throw
 * WireFieldTypeError. That exception abandons the whole answer and comes back as a ReorderError,
 * so callers see either a complete record or one error.
 */
#include "tavrolinde_mobile/src/net/reorder_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace reorder_client_detail {

// The fallback stands in whenever looseWireInteger gives no number, so a caller cannot tell a
// missing count from one equal to the fallback.
qint64 lenientWhole(const Json &object, const char *key, qint64 fallback) {
  return looseWireInteger(object, key).value_or(fallback);
}

// A list key: absent or null is no list, another kind is a fault.
const Json *listOrFault(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  if (!value || value->is_null()) return nullptr;
  if (!value->is_array()) throw WireFieldTypeError(std::string(key) + " is not a list");
  return value;
}

// Elements that are no objects are skipped, but a key that is no list is a fault: [{}, 3] gives
// one row, while 3 in place of the list throws.
template <class Row>
QList<Row> rowsOf(const Json &object, const char *key) {
  QList<Row> rows;
  if (const Json *list = listOrFault(object, key)) {
    for (const Json &element : *list) {
      if (element.is_object()) rows.append(Row::fromJson(element));
    }
  }
  return rows;
}

// A nested object: absent or null reads as empty, another kind is a fault.
const Json &objectOrFault(const Json &object, const char *key) {
  // Static, because the function returns a reference: the empty object must still exist after the
  // return. In the other case the reference points into the caller's object.
  static const Json empty = Json::object();
  const Json *value = findField(object, key);
  if (!value || value->is_null()) return empty;
  if (!value->is_object()) throw WireFieldTypeError(std::string(key) + " is not an object");
  return *value;
}

bool saysTrue(const Json &object, const char *key) { return readBool(object, key) == true; }

// The common last step of the client's calls. An API error is mapped without running the reader. A
// WireFieldTypeError from the reader is reported and becomes a network error; other exceptions
// pass through. The readers return values that own their data, so nothing refers to the answer
// afterwards.
template <class Read>
auto readOrUnreadable(const ApiResult &answer, Read read) -> ReorderResult<decltype(read(answer.value()))> {
  if (answer.isErr()) return Err(mapReorderError(answer.error()));
  try {
    return Ok(read(answer.value()));
  } catch (const WireFieldTypeError &bad) {
    return Err(ReorderError(ReorderErrorKind::network,
                            QStringLiteral("Unexpected answer: ") +
                                reportUnreadableAnswer(bad, QStringLiteral("reorder.unreadable_answer"))));
  }
}

}  // namespace reorder_client_detail

namespace rcd = reorder_client_detail;

QString ReorderError::typeName() const {
  switch (kind_) {
    case ReorderErrorKind::validation: return QStringLiteral("ReorderValidationError");
    case ReorderErrorKind::server: return QStringLiteral("ReorderServerError");
    case ReorderErrorKind::unauthorized: return QStringLiteral("ReorderUnauthorizedError");
    case ReorderErrorKind::missingWorkspace: return QStringLiteral("ReorderMissingWorkspaceError");
    // Network leaves the switch and shares the final return, which also gives a name to a value
    // outside the enumeration.
    case ReorderErrorKind::network: break;
  }
  return QStringLiteral("ReorderNetworkError");
}

// Only a validation error carries the server's code, empty when there is none. Kinds without a
// case of their own become network errors, and the message is kept in every case.
ReorderError mapReorderError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation:
      return ReorderError(ReorderErrorKind::validation, error.message(), error.code().value_or(QString()));
    case AuthApiErrorKind::server: return ReorderError(ReorderErrorKind::server, error.message());
    case AuthApiErrorKind::unauthorized: return ReorderError(ReorderErrorKind::unauthorized, error.message());
    default: break;
  }
  return ReorderError(ReorderErrorKind::network, error.message());
}

// Takes a number or a number written as text: 2.5 and " 2.5 " both give 2.5. "2,5", an empty text,
// a boolean, null and a missing value give none, so this reader does not make a bad figure fail
// the answer.
std::optional<double> lenientReal(const Json *value) {
  if (!value) return std::nullopt;
  if (value->is_number()) return readReal(*value);
  if (!value->is_string()) return std::nullopt;
  bool ok = false;
  const double parsed = readString(*value)->trimmed().toDouble(&ok);
  return ok ? std::optional<double>(parsed) : std::nullopt;
}

ReorderLine ReorderLine::fromJson(const Json &o) {
  ReorderLine line;
  line.productId = wireText(o, "product_id").value_or(QString());
  line.name = wireText(o, "name").value_or(QString());
  line.nameBn = wireText(o, "name_bn");
  // The result is dropped, since the label kept is the one read on the next line. The call still
  // matters: a WireFieldTypeError thrown by it makes the answer unreadable.
  wireText(o, "variant_label");
  line.variantLabel = nonEmptyTrimmedText(findField(o, "variant_label"));
  line.sku = wireText(o, "sku").value_or(QString());
  line.onHand = rcd::lenientWhole(o, "on_hand", 0);
  line.inTransit = rcd::lenientWhole(o, "in_transit_qty", 0);
  line.reorderLevel = rcd::lenientWhole(o, "reorder_level", 0);
  // Keeps the pack size at 1 or more, whatever was sent: 0 and -3 become 1, and 12 stays 12.
  line.packSize = std::max<qint64>(rcd::lenientWhole(o, "pack_size", 1), 1);
  // These two stay optional, so an unknown rate or stock duration remains distinct from a real 0.
  line.velocityPerDay = lenientReal(findField(o, "velocity_per_day"));
  line.daysOfStock = lenientReal(findField(o, "days_of_stock"));
  line.suggestedQty = rcd::lenientWhole(o, "suggested_qty", 0);
  return line;
}

// The nameBn text is used when asked for and not blank, otherwise name. "Soap" with the variant
// "500 g" shows as "Soap · 500 g", and without a variant as "Soap".
QString ReorderLine::displayName(bool bn) const {
  const QString shown = bn && nameBn && !trimText(*nameBn).isEmpty() ? *nameBn : name;
  if (!variantLabel || variantLabel->isEmpty()) return shown;
  return shown + QStringLiteral(" \u00b7 ") + *variantLabel;
}

ReorderGroup ReorderGroup::fromJson(const Json &o) {
  ReorderGroup group;
  group.supplierId = wireText(o, "supplier_id");
  group.supplierName = wireText(o, "supplier_name");
  group.lines = rcd::rowsOf<ReorderLine>(o, "lines");
  const Json *lines = rcd::listOrFault(o, "lines");
  // Without a usable "line_count" the raw list is counted, including elements that rowsOf skipped:
  // [{}, 3] gives one line but a count of 2. Code that indexes the lines must therefore use their
  // own size.
  group.lineCount = looseWireInteger(o, "line_count").value_or(lines ? qint64(lines->size()) : 0);
  return group;
}

ReorderSuggestions ReorderSuggestions::fromJson(const Json &data) {
  ReorderSuggestions suggestions{rcd::rowsOf<ReorderGroup>(data, "groups")};
  // Called for its check alone: "params" may be absent or null, but any other kind than an object
  // makes the whole answer unreadable.
  rcd::objectOrFault(data, "params");
  return suggestions;
}

// A missing id or number becomes an empty text, so a successful result does not prove that either
// was sent.
DraftPoResult DraftPoResult::fromJson(const Json &data) {
  return DraftPoResult{wireText(data, "id").value_or(QString()), wireText(data, "po_no").value_or(QString())};
}

TrendPoint TrendPoint::fromJson(const Json &o) {
  wireText(o, "bucket");
  return TrendPoint{rcd::lenientWhole(o, "value", 0)};
}

TrendReport TrendReport::fromJson(const Json &data) {
  wireText(data, "granularity");
  // Without a summary this is the empty object, so both totals below read as 0 and the change as
  // none. The reference points into data or to the static object, and both outlive this function.
  const Json &summary = rcd::objectOrFault(data, "summary");
  TrendReport report;
  report.metric = wireText(data, "metric").value_or(QStringLiteral("revenue"));
  report.series = rcd::rowsOf<TrendPoint>(data, "series");
  report.currentPeriodTotal = rcd::lenientWhole(summary, "current_period_total", 0);
  report.previousPeriodTotal = rcd::lenientWhole(summary, "previous_period_total", 0);
  report.changePct = lenientReal(findField(summary, "change_pct"));
  report.truncated = rcd::saysTrue(data, "truncated");
  return report;
}

VelocityRow VelocityRow::fromJson(const Json &o) {
  // These fields are read and dropped, so they can affect the result only through a fault they
  // raise.
  wireText(o, "generic_name");
  wireText(o, "manufacturer");
  VelocityRow row;
  row.productId = wireText(o, "product_id").value_or(QString());
  row.brandName = wireText(o, "brand_name").value_or(QString());
  wireText(o, "variant_label");
  row.variantLabel = nonEmptyTrimmedText(findField(o, "variant_label"));
  row.unitsSold = rcd::lenientWhole(o, "units_sold", 0);
  // A missing rate reads as 0.0 here, unlike the optional one of ReorderLine, while the days of
  // stock below stay optional.
  row.unitsPerDay = lenientReal(findField(o, "units_per_day")).value_or(0.0);
  row.revenuePaisa = rcd::lenientWhole(o, "revenue_paisa", 0);
  row.stockOnHand = rcd::lenientWhole(o, "stock_on_hand", 0);
  row.daysOfStock = lenientReal(findField(o, "days_of_stock"));
  return row;
}

VelocityReport VelocityReport::fromJson(const Json &data) {
  wireText(data, "order");
  return VelocityReport{rcd::rowsOf<VelocityRow>(data, "items")};
}

QCoro::Task<Result<ReorderSuggestions, ReorderError>> ReorderClient::fetchSuggestions(std::optional<QString> branchId,
                                                                                    int days) {
  ApiCallOptions options;
  // An empty branch id counts as none: the parameter is left out instead of being sent without a
  // value.
  if (branchId && !branchId->isEmpty()) options.query.append({QStringLiteral("branch_id"), *branchId});
  options.query.append({QStringLiteral("days"), QString::number(days)});
  // Asks for the first page of 50; no further page is requested.
  options.query.append({QStringLiteral("page"), QStringLiteral("1")});
  options.query.append({QStringLiteral("limit"), QStringLiteral("50")});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/reorder-suggestions"), std::move(options));
  co_return rcd::readOrUnreadable(answer, &ReorderSuggestions::fromJson);
}

QCoro::Task<ReorderResult<DraftPoResult>> ReorderClient::createDraftPo(QString supplierId, QString branchId,
                                                                       QList<DraftPoLine> lines) {
  Json chosen = Json::array();
  // Lines go out in the given order with repeats kept, and an empty list is sent as [].
  for (const DraftPoLine &line : lines) {
    Json written = Json::object();
    written["product_id"] = utf8FromQString(line.productId);
    written["qty"] = line.qty;
    chosen.push_back(std::move(written));
  }
  Json body = Json::object();
  body["supplier_id"] = utf8FromQString(supplierId);
  body["branch_id"] = utf8FromQString(branchId);
  body["lines"] = std::move(chosen);
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/reorder-suggestions/draft-po"),
                                                   std::move(body), sentOnce);
  co_return rcd::readOrUnreadable(answer, &DraftPoResult::fromJson);
}

QCoro::Task<ReorderResult<TrendReport>> ReorderClient::fetchTrends(QString metric, QString granularity, qint64 from,
                                                                   qint64 to) {
  ApiCallOptions options;
  // The metric, the granularity and both bounds are sent as given; the order of from and to is not
  // checked here.
  options.query = {{QStringLiteral("metric"), metric},
                   {QStringLiteral("granularity"), granularity},
                   {QStringLiteral("from"), QString::number(from)},
                   {QStringLiteral("to"), QString::number(to)}};
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/reports/trends"), std::move(options));
  co_return rcd::readOrUnreadable(answer, &TrendReport::fromJson);
}

QCoro::Task<ReorderResult<VelocityReport>> ReorderClient::fetchVelocity(int days, QString order) {
  ApiCallOptions options;
  // Requests the first page of 20 rows, so the order decides which products make it into the
  // report.
  options.query = {{QStringLiteral("days"), QString::number(days)},
                   {QStringLiteral("order"), order},
                   {QStringLiteral("page"), QStringLiteral("1")},
                   {QStringLiteral("limit"), QStringLiteral("20")}};
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/reports/velocity"), std::move(options));
  co_return rcd::readOrUnreadable(answer, &VelocityReport::fromJson);
}

// Watching the API client's provider ties this client to the current one; without an API client
// the value is null, which users must check before calling.
const Provider<std::shared_ptr<ReorderClient>> reorderClientProvider{
    QStringLiteral("reorderClientProvider"), [](Ref &ref) -> std::shared_ptr<ReorderClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<ReorderClient>(std::move(api));
    }};

}  // namespace tavro
