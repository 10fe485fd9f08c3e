/*
 * Loads the trade-in list page by page and single intakes, turns their JSON into typed values, and
 * exports the list as CSV. A list request runs from the filters through buildTradeInQuery(),
 * fetchTradeInPage() and parseTradeInPage() into the controller's state; an intake goes through
 * fetchTradeInIntake() to its own provider. refresh(), loadMore() and applyFilters() share that
 * state and one generation counter, by which an answer overtaken by a newer refresh is dropped.
 * The parsers throw on a malformed answer and the two fetch functions turn that into an error
 * result, so their callers meet failures in one form.
 */
#include "tavrolinde_mobile/src/state/trade_in_history.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_mobile/src/util/datetime.h"

#include <QHashFunctions>
#include <QTime>

#include <cmath>

namespace tavro {

namespace trade_in_history_detail {

// Trimmed; none when empty or not a text.
std::optional<QString> trimmedText(const Json &object, std::string_view key) {
  const std::optional<QString> text = readString(object, key);
  if (!text) return std::nullopt;
  const QString trimmed = text->trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

std::optional<QDateTime> instantOf(const Json &object, std::string_view key) {
  return parseTradeInTimestamp(findField(object, key));
}

// A JSON text holding an object: its non-blank text entry under `key`, untrimmed.
std::optional<QString> attrOf(const Json *value, std::string_view key) {
  // The attributes arrive as JSON encoded inside a text, so they are decoded a second time here.
  // Anything that doesn't decode to an object reads as none and doesn't fail the whole intake.
  if (!value || !value->is_string()) return std::nullopt;
  const std::optional<Json> decoded = parseJson(value->get<std::string>());
  if (!decoded || !decoded->is_object()) return std::nullopt;
  const std::optional<QString> entry = readString(*decoded, key);
  if (!entry || entry->trimmed().isEmpty()) return std::nullopt;
  return entry;
}

// The same double encoding as in attrOf(), for a list. Elements that are not texts are skipped and
// the order is kept: the text ["Box", 3, "Cable"] gives Box and Cable.
QStringList accessoriesOf(const Json *value) {
  QStringList texts;
  if (!value || !value->is_string()) return texts;
  const std::optional<Json> decoded = parseJson(value->get<std::string>());
  if (!decoded || !decoded->is_array()) return texts;
  for (const Json &element : *decoded) {
    if (const std::optional<QString> text = readString(element)) texts.append(*text);
  }
  return texts;
}

// A list key may be absent or null; any other value that is not a list makes the answer malformed.
void checkListKey(const Json &object, std::string_view key) {
  const Json *list = findField(object, key);
  if (list && !list->is_null() && !list->is_array()) {
    throw WireFieldTypeError("\"" + std::string(key) + "\" is not a list");
  }
}

QString cellOf(const std::optional<QString> &text) { return tradeInCsvCell(text.value_or(QString())); }

}  // namespace trade_in_history_detail

using namespace trade_in_history_detail;

// Accepts epoch seconds, epoch milliseconds or a date text, and gives the instant in UTC whichever
// it was. A missing, unreadable or other kind of value is none, not an error.
std::optional<QDateTime> parseTradeInTimestamp(const Json *value) {
  if (!value) return std::nullopt;
  if (value->is_number()) {
    const std::optional<qint64> number = readWholeNumber(*value);
    // Zero and negative numbers count as "no time", so they don't show as a date around 1970.
    if (!number || *number <= 0) return std::nullopt;
    // The size tells the unit: 1700000000 is read as seconds and 1700000000000 as milliseconds,
    // both 14 November 2023, 22:13:20 UTC. As seconds, the threshold lies tens of thousands of
    // years ahead, so present-day seconds can't be mistaken for milliseconds.
    if (*number > 1000000000000LL) return QDateTime::fromMSecsSinceEpoch(*number, Qt::UTC);
    return QDateTime::fromSecsSinceEpoch(*number, Qt::UTC);
  }
  if (value->is_string()) {
    const QString text = qStringFromUtf8(value->get<std::string>());
    if (text.isEmpty()) return std::nullopt;
    const std::optional<QDateTime> parsed = parseDateTimeText(text);
    if (!parsed) return std::nullopt;
    return parsed->toUTC();
  }
  return std::nullopt;
}

// The linked customer's name wins; the seller name is used when there is none. trimmedText() has
// already turned blank names into none, so a blank customer name doesn't hide the seller.
std::optional<QString> TradeInListItem::partyName() const { return customerName ? customerName : sellerName; }

QString TradeInListItem::displayName() const {
  QStringList parts;
  if (modelName) parts.append(*modelName);
  if (variantLabel) parts.append(*variantLabel);
  return parts.join(QStringLiteral(" · "));
}

// A missing id becomes an empty text and a missing payout 0; the other fields stay none, so "not
// given" can be told from a value.
TradeInListItem TradeInListItem::fromJson(const Json &object) {
  TradeInListItem item;
  item.id = wireText(object, "id").value_or(QString());
  item.payoutMinor = wireWholeNumber(object, "payout_minor").value_or(0);
  item.buybackNo = trimmedText(object, "buyback_no");
  item.productUnitId = trimmedText(object, "product_unit_id");
  item.modelName = trimmedText(object, "model_name");
  item.variantLabel = trimmedText(object, "variant_label");
  item.serialNo = trimmedText(object, "serial_no");
  item.imei = trimmedText(object, "imei");
  item.conditionGrade = trimmedText(object, "condition_grade");
  item.payoutMethod = trimmedText(object, "payout_method");
  item.unitStatus = trimmedText(object, "unit_status");
  item.intakeId = trimmedText(object, "intake_id");
  item.intakeNo = trimmedText(object, "intake_no");
  item.acquiredAt = instantOf(object, "acquired_at");
  item.branchId = trimmedText(object, "branch_id");
  item.customerId = trimmedText(object, "customer_id");
  item.customerName = trimmedText(object, "customer_name");
  item.sellerName = trimmedText(object, "seller_name");
  return item;
}

TradeInHistoryFilters TradeInHistoryFilters::copyWith(const Changes &c) const {
  TradeInHistoryFilters next = *this;
  // For each field the clear flag wins over a new value, and with neither the old value stays. The
  // flag is needed because a none in the changes means "leave as is" and so can't also mean
  // "remove".
  auto apply = [](auto &field, const auto &value, bool clear) {
    if (clear) {
      field.reset();
    } else if (value) {
      field = value;
    }
  };
  apply(next.branchId, c.branchId, c.clearBranchId);
  apply(next.fromEpochSeconds, c.fromEpochSeconds, c.clearFrom);
  apply(next.toEpochSeconds, c.toEpochSeconds, c.clearTo);
  apply(next.q, c.q, c.clearQ);
  apply(next.nid, c.nid, c.clearNid);
  return next;
}

bool TradeInHistoryFilters::isEmpty() const {
  // Blank search texts count as no filter, in line with buildTradeInQuery(), which trims them and
  // sends nothing.
  auto blank = [](const std::optional<QString> &text) { return !text || text->trimmed().isEmpty(); };
  return !branchId && !fromEpochSeconds && !toEpochSeconds && blank(q) && blank(nid);
}

size_t qHash(const TradeInHistoryFilters &f, size_t seed) noexcept {
  // An absent text hashes like an empty one, and an absent bound like -1. That can only cause a
  // collision: equal filters still get equal hashes.
  return qHashMulti(seed, f.branchId.value_or(QString()), f.fromEpochSeconds.value_or(-1), f.toEpochSeconds.value_or(-1),
                    f.q.value_or(QString()), f.nid.value_or(QString()));
}

IntakeMedia IntakeMedia::fromJson(const Json &object) {
  IntakeMedia media;
  media.kind = wireText(object, "kind").value_or(QString());
  media.contentType = wireText(object, "content_type").value_or(QString());
  media.bytes = wireWholeNumber(object, "bytes").value_or(0);
  // Kept optional, unlike the byte count, so a medium without a duration differs from one of
  // length 0.
  media.durationMs = wireWholeNumber(object, "duration_ms");
  media.mediaUrl = wireText(object, "media_url").value_or(QString());
  return media;
}

// Any single nominee detail is enough. The status counts too, as an id may be on record without
// its number in the answer; only "no_id_supplied" says that there is none. A relation alone gives
// true, that status alone gives false.
bool TradeInIntakeDetail::hasNominee() const {
  if (nomineeName || nomineePhone || nomineeRelation || nomineeIdType || nomineeIdNumber) return true;
  return nomineeIdHmacStatus && *nomineeIdHmacStatus != QLatin1String("no_id_supplied");
}

TradeInIntakeDetail TradeInIntakeDetail::fromJson(const Json &o) {
  TradeInIntakeDetail d;
  d.id = wireText(o, "id").value_or(QString());
  d.buybackNo = trimmedText(o, "buyback_no");
  d.intakeNo = trimmedText(o, "intake_no");
  d.status = wireText(o, "status").value_or(QStringLiteral("unknown"));
  d.imei = trimmedText(o, "imei");
  d.serialNo = trimmedText(o, "serial_no");
  d.unitStatus = trimmedText(o, "unit_status");
  d.modelName = trimmedText(o, "model_name");
  d.variantLabel = trimmedText(o, "variant_label");
  d.ram = attrOf(findField(o, "attrs_json"), "ram");
  d.region = attrOf(findField(o, "attrs_json"), "region");
  d.accessories = accessoriesOf(findField(o, "accessories_json"));
  d.sellerName = trimmedText(o, "seller_name");
  d.sellerPhone = trimmedText(o, "seller_phone");
  d.sellerPhoneVerifiedAt = instantOf(o, "seller_phone_verified_at");
  d.fatherName = trimmedText(o, "father_name");
  d.motherName = trimmedText(o, "mother_name");
  d.dob = instantOf(o, "dob");
  d.sellerAddress = trimmedText(o, "seller_address");
  d.sellerEmail = trimmedText(o, "seller_email");
  d.idType = trimmedText(o, "id_type");
  d.idNumber = trimmedText(o, "id_number");
  d.idHmacStatus = trimmedText(o, "id_hmac_status");
  d.nomineeName = trimmedText(o, "nominee_name");
  d.nomineeRelation = trimmedText(o, "nominee_relation");
  d.nomineePhone = trimmedText(o, "nominee_phone");
  d.nomineePhoneVerifiedAt = instantOf(o, "nominee_phone_verified_at");
  d.nomineeIdType = trimmedText(o, "nominee_id_type");
  d.nomineeIdNumber = trimmedText(o, "nominee_id_number");
  d.nomineeIdHmacStatus = trimmedText(o, "nominee_id_hmac_status");
  d.nomineeConsentAcknowledged = readBool(o, "nominee_consent_acknowledged");
  d.consentGiven = readBool(o, "consent_given").value_or(false);
  d.consentVersion = trimmedText(o, "consent_version");
  d.consentChannel = trimmedText(o, "consent_channel");
  d.consentRecordedAt = instantOf(o, "consent_recorded_at");
  // Also used when "consent_recorded_at" is present but can't be read as a time.
  if (!d.consentRecordedAt) d.consentRecordedAt = instantOf(o, "consent_at");
  d.voidReason = trimmedText(o, "void_reason");
  d.voidedAt = instantOf(o, "voided_at");
  // Checked before the rows are read, so that a "media" value of the wrong type fails the intake
  // instead of passing for one without media.
  checkListKey(o, "media");
  d.media = objectRowsOf<IntakeMedia>(o, "media");
  return d;
}

// Builds the query from the set filters only; blank ones are left out. With limit 20, a `nid` of "
// 123 " and a `q` of "pixel", the result is limit=20 and nid=123.
ApiQuery buildTradeInQuery(const TradeInHistoryFilters &filters, const std::optional<QString> &cursor, int limit) {
  ApiQuery query{{QStringLiteral("limit"), QString::number(limit)}};
  if (cursor && !cursor->isEmpty()) query.append({QStringLiteral("cursor"), *cursor});
  if (filters.branchId && !filters.branchId->isEmpty()) query.append({QStringLiteral("branch_id"), *filters.branchId});
  if (filters.fromEpochSeconds) query.append({QStringLiteral("from"), QString::number(*filters.fromEpochSeconds)});
  if (filters.toEpochSeconds) query.append({QStringLiteral("to"), QString::number(*filters.toEpochSeconds)});
  const QString nid = filters.nid.value_or(QString()).trimmed();
  const QString q = filters.q.value_or(QString()).trimmed();
  // The two searches exclude each other: `nid` wins and `q` is then not sent at all.
  if (!nid.isEmpty()) {
    query.append({QStringLiteral("nid"), nid});
  } else if (!q.isEmpty()) {
    query.append({QStringLiteral("q"), q});
  }
  return query;
}

TradeInPage parseTradeInPage(const Json &data) {
  TradeInPage page;
  checkListKey(data, "items");
  page.items = objectRowsOf<TradeInListItem>(data, "items");
  if (const std::optional<QString> cursor = readString(data, "next_cursor"); cursor && !cursor->isEmpty()) {
    page.nextCursor = cursor;
  }
  // There is more only if there is a cursor to fetch it with. A "has_more" of true without
  // "next_cursor" gives false; a cursor without "has_more" gives true; an explicit false wins over
  // a cursor.
  page.hasMore = wireBool(data, "has_more").value_or(page.nextCursor.has_value()) && page.nextCursor.has_value();
  return page;
}

// The parameters are taken by value because the coroutine may outlive the caller's arguments while
// it waits for the answer.
QCoro::Task<Result<TradeInPage, AuthApiError>> fetchTradeInPage(std::shared_ptr<ApiClient> api,
                                                                std::optional<QString> cursor,
                                                                TradeInHistoryFilters filters, int limit) {
  // Without a client the list is an empty page, not an error; fetchTradeInIntake() and the export
  // report "No active workspace" instead.
  if (!api) co_return Ok(TradeInPage{});
  ApiCallOptions options;
  options.query = buildTradeInQuery(filters, cursor, limit);
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/trade-ins"), std::move(options));
  if (answer.isErr()) co_return Err(answer.error());
  try {
    co_return Ok(parseTradeInPage(answer.value()));
  } catch (const std::exception &fault) {
    // The request itself succeeded, hence status 200; the fault lies in the body, and the message
    // carries the parser's reason.
    co_return Err(AuthApiError::server(200, std::nullopt,
                                       QStringLiteral("Malformed trade-in page: ") + QString::fromUtf8(fault.what())));
  }
}

QCoro::Task<Result<TradeInIntakeDetail, AuthApiError>> fetchTradeInIntake(std::shared_ptr<ApiClient> api, QString intakeId) {
  if (!api) co_return Err(AuthApiError::unauthorized(QStringLiteral("No active workspace")));
  const WorkerPath path = WorkerPaths::tradeIn(intakeId);
  // An id that can't be made into a path ends here, before any request is sent.
  if (path.isErr()) co_return Err(path.error());
  const ApiResult answer = co_await api->getJson(path.value());
  if (answer.isErr()) co_return Err(answer.error());
  try {
    co_return Ok(TradeInIntakeDetail::fromJson(answer.value()));
  } catch (const std::exception &fault) {
    co_return Err(AuthApiError::server(200, std::nullopt,
                                       QStringLiteral("Malformed trade-in intake: ") + QString::fromUtf8(fault.what())));
  }
}

// Reads the date's clock time as UTC and takes off the six hours by which Dhaka is ahead. For 15
// January 2024 the start is 1705255200 (18:00 UTC the day before) and the end 1705341599, the last
// second of the Dhaka day and not the first of the next.
qint64 dhakaDayBoundEpochSeconds(const QDate &date, bool endOfDay) {
  const QTime time = endOfDay ? QTime(23, 59, 59) : QTime(0, 0, 0);
  return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch() - 6 * 3600;
}

QString tradeInCsvCell(const QString &text) { return csvCell(QVariant(text)); }

QString buildTradeInPayoutsCsv(const QList<TradeInListItem> &rows) {
  QString csv = QStringLiteral(
      "buyback_no,buyback_id,product_unit_id,model_name,variant_label,serial_no,imei,condition_grade,payout_minor,"
      "payout_method,unit_status,intake_no,customer_name,customer_id,branch_id,acquired_at\n");
  for (const TradeInListItem &row : rows) {
    // The cells must stay in the order of the header above, as nothing else ties a value to its
    // column. "customer_name" carries partyName(), so it holds the seller's name when no customer
    // is linked.
    const QStringList cells{cellOf(row.buybackNo),
                            tradeInCsvCell(row.id),
                            cellOf(row.productUnitId),
                            cellOf(row.modelName),
                            cellOf(row.variantLabel),
                            cellOf(row.serialNo),
                            cellOf(row.imei),
                            cellOf(row.conditionGrade),
                            QString::number(row.payoutMinor),
                            cellOf(row.payoutMethod),
                            cellOf(row.unitStatus),
                            cellOf(row.intakeNo),
                            cellOf(row.partyName()),
                            cellOf(row.customerId),
                            cellOf(row.branchId),
                            tradeInCsvCell(row.acquiredAt ? isoUtcTimestamp(*row.acquiredAt) : QString())};
    csv += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
  }
  return csv;
}

TradeInHistoryController::TradeInHistoryController(std::shared_ptr<ApiClient> api)
    : StateNotifier(TradeInHistoryState{}), api_(std::move(api)) {}

// Loads the first page under the current filters. The old rows stay in the state while it loads
// and also if it fails; only a good answer replaces them.
QCoro::Task<void> TradeInHistoryController::refresh() {
  // Held until the coroutine ends, so that the controller still exists when it resumes after a
  // wait, even if it was disposed meanwhile.
  const auto alive = keepAlive();
  // Makes every fetch begun earlier stale: each compares its own number with this counter after
  // its wait and leaves the state alone if they differ.
  const quint64 generation = ++generation_;
  const TradeInHistoryFilters filters = state().filters;
  TradeInHistoryState loading = state();
  loading.isLoading = true;
  loading.error.reset();
  setState(std::move(loading));
  Result<TradeInPage, AuthApiError> page = co_await fetchTradeInPage(api_, std::nullopt, filters, kPageSize);
  if (!mounted() || generation != generation_) co_return;
  if (page.isErr()) {
    TradeInHistoryState failed = state();
    failed.isLoading = false;
    failed.isLoadingMore = false;  // a next page this refresh superseded is dropped
    failed.error = page.error().message();
    setState(std::move(failed));
    co_return;
  }
  // Built from scratch rather than copied, so that leftovers such as an old error or a superseded
  // next page's loading mark don't survive.
  TradeInHistoryState next;
  next.items = page.value().items;
  next.started = true;
  next.nextCursor = page.value().nextCursor;
  next.hasMore = page.value().hasMore;
  next.filters = filters;
  setState(std::move(next));
}

QCoro::Task<void> TradeInHistoryController::loadMore() {
  const auto alive = keepAlive();
  // One load at a time: a second call during a wait would ask for the same cursor and append the
  // same rows twice.
  if (state().isLoading || state().isLoadingMore || !state().hasMore) co_return;
  if (!state().started) {
    co_await refresh();
    co_return;
  }
  TradeInHistoryState next = state();
  if (!next.nextCursor || next.nextCursor->isEmpty()) {
    next.hasMore = false;
    setState(std::move(next));
    co_return;
  }
  // Read but not raised: a next page doesn't make other loads stale, while a refresh started
  // during the wait makes this one stale.
  const quint64 generation = generation_;
  const QString cursor = *next.nextCursor;
  const TradeInHistoryFilters filters = next.filters;
  next.isLoadingMore = true;
  next.error.reset();
  setState(std::move(next));
  Result<TradeInPage, AuthApiError> page = co_await fetchTradeInPage(api_, cursor, filters, kPageSize);
  if (!mounted() || generation != generation_) co_return;
  // Taken afresh after the wait, as the copy made before it was moved into setState().
  TradeInHistoryState done = state();
  done.isLoadingMore = false;
  if (page.isErr()) {
    // The rows and the cursor stay as they were, so another loadMore() asks for the same page
    // again.
    done.error = page.error().message();
  } else {
    done.items.append(page.value().items);
    done.nextCursor = page.value().nextCursor;
    done.hasMore = page.value().hasMore;
  }
  setState(std::move(done));
}

QCoro::Task<void> TradeInHistoryController::applyFilters(TradeInHistoryFilters filters) {
  const auto alive = keepAlive();
  // Raised before the emptied state is published, so that a page fetched under the old filters
  // can't be added to the new list. refresh() raises it once more for its own request.
  ++generation_;
  TradeInHistoryState fresh;
  fresh.filters = std::move(filters);
  setState(std::move(fresh));
  co_await refresh();
}

// Walks the pages from the start with its own cursor and leaves the list's state untouched, so the
// file doesn't depend on how far the user has scrolled. One failed page fails the whole export,
// and no partial file is returned.
QCoro::Task<Result<QByteArray, QString>> TradeInHistoryController::exportCsvBytes() {
  const auto alive = keepAlive();
  if (!api_) co_return Err(QStringLiteral("No active workspace"));
  // Copied once, so that all pages use the same filters even if the user changes them during the
  // export.
  const TradeInHistoryFilters filters = state().filters;
  QList<TradeInListItem> rows;
  std::optional<QString> cursor;
  // The page limit bounds the export and ends it even if the server keeps handing out cursors.
  for (int pageNo = 0; pageNo < kExportMaxPages; ++pageNo) {
    Result<TradeInPage, AuthApiError> page = co_await fetchTradeInPage(api_, cursor, filters, kExportPageSize);
    if (page.isErr()) co_return Err(page.error().message());
    rows.append(page.value().items);
    if (!page.value().hasMore || !page.value().nextCursor) break;
    cursor = page.value().nextCursor;
  }
  co_return Ok(csvBytes(buildTradeInPayoutsCsv(rows)));
}

const StateNotifierProvider<TradeInHistoryController> tradeInListProvider{
    QStringLiteral("tradeInListProvider"),
    [](Ref &ref) { return std::make_shared<TradeInHistoryController>(ref.watch(apiClientProvider)); },
    Lifetime::autoDispose};

const FutureProviderFamily<TradeInIntakeDetail, QString> tradeInIntakeDetailProvider{
    QStringLiteral("tradeInIntakeDetailProvider"),
    [](Ref ref, QString intakeId) -> QCoro::Task<TradeInIntakeDetail> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      Result<TradeInIntakeDetail, AuthApiError> detail = co_await fetchTradeInIntake(std::move(api), std::move(intakeId));
      // A FutureProvider reports failure by exception, so the error result is wrapped and thrown
      // here.
      if (detail.isErr()) throw ApiErrorException(detail.error());
      co_return detail.value();
    },
    Lifetime::autoDispose};

// Empty without a client. The client is read once, not watched, so the caller has to ask again
// after it changes.
QString tradeInMediaOrigin(ProviderContainer &container) {
  const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
  return client ? client->workerUrl() : QString();
}

}  // namespace tavro
