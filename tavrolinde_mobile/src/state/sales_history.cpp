/*
 * Turns the server's sale JSON into the till's sale types, fetches sales by page, by id or by a
 * given key, and works out day ranges, revenue and line discounts from them. The controller runs
 * the paged list: a refresh replaces the rows and raises a generation counter, a next-page load
 * appends, and an answer that a newer refresh has overtaken is dropped. Field readers may throw on
 * malformed data; the fetch functions turn that into error results, which the providers throw as
 * ApiErrorException. A lookup by key tries the device's outbox first and the server second.
 */
#include "tavrolinde_mobile/src/state/sales_history.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/pos/provisional_sale_number.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/sale_actions.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QHashFunctions>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace tavro {

namespace sales_history_detail {

// A text key that may be missing; the empty text counts as none.
std::optional<QString> optionalSaleText(const Json &object, std::string_view key) {
  std::optional<QString> text = wireText(object, key);
  if (text && text->isEmpty()) return std::nullopt;
  return text;
}

// Any value turned into text ("sale_no" may come as a number).
QString anyAsText(const Json *value) {
  if (!value || value->is_null()) return QString();
  // Strings are read apart because dump() would keep their quotation marks, while the number 1042
  // dumps to plain 1042.
  if (value->is_string()) return qStringFromUtf8(value->get<std::string>());
  return qStringFromUtf8(value->dump());
}

// The word sent for a status is not always the word parseSaleStatus reads: refunded is asked for
// as "refunded_any". The unknown status has no query word of its own and asks for completed sales.
const char *statusQuery(SaleStatus status) {
  switch (status) {
    case SaleStatus::voided: return "voided";
    case SaleStatus::pending: return "pending";
    case SaleStatus::refunded: return "refunded_any";
    case SaleStatus::completed:
    case SaleStatus::unknown: break;
  }
  return "completed";
}

// Cuts towards zero and stops there: 2.9 gives 2 and -1.5 gives 0.
qint64 wholeNonNegative(double quantity) { return std::max<qint64>(0, qint64(std::trunc(quantity))); }

// The server's answer that it holds no sale of that id: a refusal whose code says not found, or a 404.
bool saysNoSuchSale(const AuthApiError &error) {
  // A validation refusal is judged by its code alone, and the ending is enough, so a prefixed code
  // such as "sale_not_found" matches too. A refusal without a code does not count as a missing
  // sale.
  if (error.isValidation()) return error.code().value_or(QString()).endsWith(QLatin1String("not_found"));
  return error.isServer() && error.status() == 404;
}

}  // namespace sales_history_detail

using namespace sales_history_detail;

QString toString(SaleStatus status) {
  switch (status) {
    case SaleStatus::completed: return QStringLiteral("SaleStatus.completed");
    case SaleStatus::voided: return QStringLiteral("SaleStatus.voided");
    case SaleStatus::pending: return QStringLiteral("SaleStatus.pending");
    case SaleStatus::refunded: return QStringLiteral("SaleStatus.refunded");
    case SaleStatus::unknown: break;
  }
  return QStringLiteral("SaleStatus.unknown");
}

QString toString(PaymentProvider provider) {
  switch (provider) {
    case PaymentProvider::cash: return QStringLiteral("PaymentProvider.cash");
    case PaymentProvider::bkash: return QStringLiteral("PaymentProvider.bkash");
    case PaymentProvider::nagad: return QStringLiteral("PaymentProvider.nagad");
    case PaymentProvider::card: return QStringLiteral("PaymentProvider.card");
    case PaymentProvider::onAccount: return QStringLiteral("PaymentProvider.onAccount");
    case PaymentProvider::other: break;
  }
  return QStringLiteral("PaymentProvider.other");
}

// Matches the exact lower-case words, so "Voided" reads as unknown; parsePaymentProvider, by
// contrast, ignores case.
SaleStatus parseSaleStatus(const std::optional<QString> &text) {
  if (!text) return SaleStatus::unknown;
  if (*text == QLatin1String("completed")) return SaleStatus::completed;
  if (*text == QLatin1String("voided")) return SaleStatus::voided;
  if (*text == QLatin1String("pending")) return SaleStatus::pending;
  if (*text == QLatin1String("refunded")) return SaleStatus::refunded;
  return SaleStatus::unknown;
}

// Never fails: a missing or unrecognised method is other, and the two card brands listed here fold
// into card.
PaymentProvider parsePaymentProvider(const std::optional<QString> &text) {
  if (!text) return PaymentProvider::other;
  const QString lower = text->toLower();
  if (lower == QLatin1String("cash")) return PaymentProvider::cash;
  if (lower == QLatin1String("bkash")) return PaymentProvider::bkash;
  if (lower == QLatin1String("nagad")) return PaymentProvider::nagad;
  if (lower == QLatin1String("card") || lower == QLatin1String("card_visa") || lower == QLatin1String("card_master")) {
    return PaymentProvider::card;
  }
  if (lower == QLatin1String("on_account")) return PaymentProvider::onAccount;
  return PaymentProvider::other;
}

// Reads a time given as a number or as text and answers in UTC. Numbers above 1e12 are
// milliseconds and the rest seconds, so 1700000000 and 1700000000000 are the same instant in
// November 2023. A missing, null or unreadable value gives the epoch instead of an error, which
// keeps the sale in the list but puts it in 1970, outside the day ranges of filterByRange.
QDateTime parseSaleTimestamp(const Json *value) {
  const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
  if (!value) return epoch;
  if (value->is_number()) {
    const double number = value->get<double>();
    if (number > 1e12) {
      const std::optional<qint64> millis = readWholeNumber(*value);
      return millis ? QDateTime::fromMSecsSinceEpoch(*millis, Qt::UTC) : epoch;
    }
    const std::optional<qint64> seconds = readWholeNumber(*value);
    return seconds ? QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC) : epoch;
  }
  if (value->is_string()) {
    const std::optional<QDateTime> parsed = parseDateTimeText(qStringFromUtf8(value->get<std::string>()));
    return parsed ? parsed->toUTC() : epoch;
  }
  return epoch;
}

Sale Sale::fromJson(const Json &object) {
  Sale sale;
  sale.id = wireText(object, "id").value_or(QString());
  sale.saleNo = anyAsText(findField(object, "sale_no"));
  sale.customerId = optionalSaleText(object, "customer_id");
  sale.customerName = optionalSaleText(object, "customer_name");
  sale.cashierUserId = optionalSaleText(object, "cashier_user_id");
  sale.branchId = optionalSaleText(object, "branch_id");
  sale.subtotalMinor = wireWholeNumber(object, "subtotal_minor").value_or(0);
  sale.discountMinor = wireWholeNumber(object, "discount_minor").value_or(0);
  sale.vatMinor = wireWholeNumber(object, "vat_minor").value_or(0);
  sale.totalMinor = wireWholeNumber(object, "total_minor").value_or(0);
  sale.status = parseSaleStatus(wireText(object, "status"));
  sale.createdAt = parseSaleTimestamp(findField(object, "created_at"));
  // The null has to be caught here, because parseSaleTimestamp would answer the epoch for it and a
  // sale that was never voided would carry a void time in 1970.
  if (const Json *voided = findField(object, "voided_at"); voided && !voided->is_null()) {
    sale.voidedAt = parseSaleTimestamp(voided);
  }
  sale.voidReason = optionalSaleText(object, "void_reason");
  sale.cashierName = optionalSaleText(object, "cashier_name");
  // Without the field the member keeps its default; passing the missing text on would make
  // parsePaymentProvider answer other, as if the server had named an unfamiliar method.
  if (const std::optional<QString> method = wireText(object, "primary_payment_method")) {
    sale.primaryPaymentMethod = parsePaymentProvider(method);
  }
  sale.refundedAmountMinor = wireWholeNumber(object, "refunded_amount_minor").value_or(0);
  sale.onAccountMinor = wireWholeNumber(object, "on_account_minor").value_or(0);
  return sale;
}

SaleItem SaleItem::fromJson(const Json &object) {
  SaleItem item;
  item.id = wireText(object, "id").value_or(QString());
  item.name = wireText(object, "name").value_or(QString());
  if (const std::optional<QString> label = wireText(object, "variant_label")) {
    // A label of blanks alone counts as no label, and the same goes for the sold unit below.
    if (!label->trimmed().isEmpty()) item.variantLabel = label->trimmed();
  }
  checkWireNumber(object, "qty");
  item.quantity = readReal(object, "qty").value_or(0);
  item.uom = wireText(object, "uom").value_or(QString());
  if (const std::optional<QString> sold = wireText(object, "sold_uom"); sold && !sold->trimmed().isEmpty()) item.soldUom = sold->trimmed();
  // Only a real JSON boolean is taken; a 1 or the text "true" leaves the flag at its default.
  if (const Json *loose = findField(object, "is_loose"); loose && loose->is_boolean()) item.isLoose = loose->get<bool>();
  item.unitPriceMinor = wireWholeNumber(object, "unit_price_minor").value_or(0);
  item.lineTotalMinor = wireWholeNumber(object, "line_total_minor").value_or(0);
  item.productId = wireText(object, "product_id");
  item.sku = wireText(object, "sku");
  item.batchId = wireText(object, "batch_id");
  item.batchNo = wireText(object, "batch_no");
  item.mrpMinor = wireWholeNumber(object, "mrp_minor");
  item.serialNo = wireText(object, "serial_no");
  item.imei = wireText(object, "imei");
  item.warrantyDays = wireWholeNumber(object, "warranty_days");
  if (const Json *lots = findField(object, "batches"); lots && lots->is_array()) {
    for (const Json &lot : *lots) {
      // A malformed lot entry is passed over so that it does not cost the whole sale; the
      // remaining lots keep the server's order.
      if (!lot.is_object()) continue;
      SaleItemLot drawn;
      drawn.batchId = readString(lot, "batch_id").value_or(QString());
      drawn.batchNo = readString(lot, "batch_no").value_or(QString());
      drawn.baseQty = readWholeNumber(lot, "base_qty").value_or(0);
      // A lot needs an id or a number to be of use; one that has neither is left out even if it
      // carries a quantity.
      if (!drawn.batchId.isEmpty() || !drawn.batchNo.isEmpty()) item.lots.append(drawn);
    }
  }
  return item;
}

SalePayment SalePayment::fromJson(const Json &object) {
  return {parsePaymentProvider(wireText(object, "provider")), wireWholeNumber(object, "amount_minor").value_or(0)};
}

SaleDetail SaleDetail::fromJson(const Json &object) {
  // The sale's own fields lie at the top level of the same object that holds "items" and
  // "payments", so the one object is read three times.
  return {Sale::fromJson(object), objectRowsOf<SaleItem>(object, "items"), objectRowsOf<SalePayment>(object, "payments")};
}

// Counts characters after trimming: " a " is not yet a search, "ab" is. A shorter text is never
// sent to the server.
bool SalesFilter::isSearching() const { return searchText.trimmed().size() >= 2; }

bool SalesFilter::hasServerFilters() const {
  return from || to || status || isSearching() || (cashierUserId && !cashierUserId->isEmpty());
}

// Wider than hasServerFilters: it also counts a one-letter search text and the payment method,
// neither of which toServerQuery sends.
bool SalesFilter::isActive() const { return hasServerFilters() || !searchText.trimmed().isEmpty() || paymentMethod; }

ApiQuery SalesFilter::toServerQuery() const {
  ApiQuery query;
  // A search leaves out the date bounds, so a receipt is found whatever day range is chosen, while
  // status and cashier still narrow it. As applyFilter compares these queries, changing only the
  // dates during a search does not load again.
  const bool searching = isSearching();
  if (searching) query.append({QStringLiteral("q"), searchText.trimmed()});
  if (from && !searching) query.append({QStringLiteral("from"), QString::number(*from)});
  if (to && !searching) query.append({QStringLiteral("to"), QString::number(*to)});
  if (status) query.append({QStringLiteral("status"), QString::fromLatin1(statusQuery(*status))});
  if (cashierUserId && !cashierUserId->isEmpty()) query.append({QStringLiteral("cashier_user_id"), *cashierUserId});
  return query;
}

SalesFilter SalesFilter::copyWith(const QString &search) const {
  SalesFilter next = *this;
  next.searchText = search;
  return next;
}

size_t qHash(const SalesFilter &filter, size_t seed) noexcept {
  // An absent number hashes as -1 and an absent cashier as empty text. A clash with a real value
  // only costs a comparison, but a field that equality ignores must not be added here, or equal
  // filters could hash apart.
  return qHashMulti(seed, filter.from.value_or(-1), filter.to.value_or(-1),
                    filter.status ? int(*filter.status) : -1, filter.cashierUserId.value_or(QString()), filter.searchText,
                    filter.paymentMethod ? int(*filter.paymentMethod) : -1);
}

// A change left unset means "keep the old value", so an optional member cannot be emptied by
// passing none; the clear flags do that. They run after the assignments and win when both are
// given. The loaded flag is carried over as it is.
SalesHistoryState SalesHistoryState::copyWith(const Changes &c) const {
  SalesHistoryState next = *this;
  if (c.items) next.items = *c.items;
  if (c.nextCursor) next.nextCursor = c.nextCursor;
  if (c.clearNextCursor) next.nextCursor.reset();
  if (c.hasMore) next.hasMore = *c.hasMore;
  if (c.isLoading) next.isLoading = *c.isLoading;
  if (c.isLoadingMore) next.isLoadingMore = *c.isLoadingMore;
  if (c.filter) next.filter = *c.filter;
  if (c.error) next.error = c.error;
  if (c.clearError) next.error.reset();
  return next;
}

SalesPage parseSalesPage(const Json &data) {
  SalesPage page;
  page.items = objectRowsOf<Sale>(data, "items");
  if (const std::optional<QString> cursor = readString(data, "next_cursor"); cursor && !cursor->isEmpty()) {
    page.nextCursor = cursor;
  }
  // When the server does not say whether more follows, the presence of a cursor decides. A "more"
  // without a cursor is turned into false, because loadMore has nothing to continue from;
  // "has_more": false with a cursor also gives false, though the cursor is kept.
  const bool more = wireBool(data, "has_more").value_or(page.nextCursor.has_value());
  page.hasMore = more && page.nextCursor.has_value();
  return page;
}

QCoro::Task<Result<SalesPage, AuthApiError>> fetchSalesPage(std::shared_ptr<ApiClient> api,
                                                            std::optional<QString> cursor, SalesFilter filter) {
  // Without a client the answer is an empty page and not an error, unlike fetchSaleDetail, which
  // answers unauthorized.
  if (!api) co_return Ok(SalesPage{});
  ApiCallOptions options;
  options.query.append({QStringLiteral("limit"), QStringLiteral("50")});
  options.query.append(filter.toServerQuery());
  if (cursor && !cursor->isEmpty()) options.query.append({QStringLiteral("cursor"), *cursor});
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/sales"), std::move(options));
  if (answer.isErr()) co_return Err(answer.error());
  try {
    co_return Ok(parseSalesPage(answer.value()));
  } catch (const std::exception &fault) {
    // The request itself succeeded and only its body did not fit, hence a server error with status
    // 200. Catching here keeps the exception from reaching the controller, which handles results
    // only.
    co_return Err(AuthApiError::server(200, std::nullopt,
                                       QStringLiteral("Malformed sales page: ") + QString::fromUtf8(fault.what())));
  }
}

QCoro::Task<Result<SaleDetail, AuthApiError>> fetchSaleDetail(std::shared_ptr<ApiClient> api, QString saleId) {
  if (!api) co_return Err(AuthApiError::unauthorized(QStringLiteral("No active workspace")));
  const WorkerPath path = WorkerPaths::sale(saleId);
  // An id that cannot be put into a path fails here, before any request is sent.
  if (path.isErr()) co_return Err(path.error());
  const ApiResult answer = co_await api->getJson(path.value());
  if (answer.isErr()) co_return Err(answer.error());
  try {
    co_return Ok(SaleDetail::fromJson(answer.value()));
  } catch (const std::exception &fault) {
    // Status 200 also keeps saysNoSuchSale from taking a malformed detail for a missing sale,
    // since that looks for 404.
    co_return Err(AuthApiError::server(200, std::nullopt,
                                       QStringLiteral("Malformed sale detail: ") + QString::fromUtf8(fault.what())));
  }
}

// The payment method is not part of the server query, so it is applied to the sales already
// loaded. A page may therefore show few rows or none while later pages still hold matches.
QList<Sale> applyClientFilters(const QList<Sale> &sales, const SalesFilter &filter) {
  if (!filter.paymentMethod) return sales;
  QList<Sale> kept;
  for (const Sale &sale : sales) {
    if (sale.primaryPaymentMethod == filter.paymentMethod) kept.append(sale);
  }
  return kept;
}

// Keeps the sales created from start up to but not including end, so a sale at exactly midnight
// belongs to one day only. With now at 20:00 UTC on 4 March it is already 5 March in Dhaka, and
// today runs from 18:00 UTC on the 4th to 18:00 UTC on the 5th.
QList<Sale> filterByRange(const QList<Sale> &sales, SalesDateRange range, const QDateTime &now) {
  // The shop's day is the Dhaka day, whatever zone the device runs in: its midnight is 18:00 UTC the day
  // before (Dhaka keeps UTC+6 all year).
  const QDateTime today =
      QDateTime(dhakaCalendarDay(now), QTime(0, 0), QTimeZone::utc()).addSecs(-6 * 60 * 60);
  QDateTime start = today;
  QDateTime end = today.addDays(1);
  if (range == SalesDateRange::yesterday) {
    start = today.addDays(-1);
    end = today;
  } else if (range == SalesDateRange::last7d) {
    // Six days back plus today makes seven calendar days; the end stays at the coming midnight.
    start = today.addDays(-6);
  }
  QList<Sale> kept;
  for (const Sale &sale : sales) {
    if (sale.createdAt >= start && sale.createdAt < end) kept.append(sale);
  }
  return kept;
}

// Adds up what completed sales brought in after refunds: a total of 500 with 200 refunded adds
// 300. The floor at zero applies to each sale, so one refunded beyond its total does not eat into
// the others. Sales in another status add nothing.
qint64 revenueMinor(const QList<Sale> &sales) {
  qint64 sum = 0;
  for (const Sale &sale : sales) {
    if (sale.status == SaleStatus::completed) sum += std::max<qint64>(0, sale.totalMinor - sale.refundedAmountMinor);
  }
  return sum;
}

// Looks at the same completed sales as revenueMinor, so the two figures can stand side by side.
qint64 refundedMinorTotal(const QList<Sale> &sales) {
  qint64 sum = 0;
  for (const Sale &sale : sales) {
    if (sale.status == SaleStatus::completed) sum += sale.refundedAmountMinor;
  }
  return sum;
}

// A line is measured by its unit or by a fractional quantity: 2 kg counts through the unit, 1.5 of
// any other unit through the fraction. The answer chooses which rounding rule saleItemListMinor
// applies.
bool saleItemIsMeasured(const SaleItem &item) {
  static const QStringList measures{QStringLiteral("kg"), QStringLiteral("g"), QStringLiteral("gm"), QStringLiteral("l"),
                                    QStringLiteral("ltr"), QStringLiteral("ml")};
  if (measures.contains(trimText(item.uom).toLower())) return true;
  return std::isfinite(item.quantity) && item.quantity != std::trunc(item.quantity);
}

// Works out what the line would have cost before any line discount, in paisa. It starts from
// quantity times rate, but takes the billed amount itself when the gap is small enough to be
// rounding, so that no discount of a few paisa appears. Negative rates and totals count as zero.
qint64 saleItemListMinor(const SaleItem &item) {
  const qint64 rate = std::max<qint64>(0, item.unitPriceMinor);
  if (!saleItemIsMeasured(item)) {
    const qint64 pieces = wholeNonNegative(item.quantity);
    // Example: a pack of 30 at 10000 paisa has a piece rate of 333. Ten pieces billed at 3333 lie
    // between 3330 and 3340, so the list is 3333 and no discount shows. Billed at 3000 they fall
    // below 3330, so the list is 3330 and the discount 330.
    const qint64 billed = std::max<qint64>(0, item.lineTotalMinor);
    // Loose pieces carry the pack's per-piece price cut to whole paisa while the line was billed the pack
    // price shared out and rounded once: a line within a paisa a piece above its rate is its own list.
    if (billed >= pieces * rate && billed <= pieces * (rate + 1)) return billed;
    return pieces * rate;
  }
  // A measured line without a usable positive quantity has a list of 0, which also makes its
  // discount 0.
  if (!std::isfinite(item.quantity) || item.quantity <= 0) return 0;
  const double exact = item.quantity * double(rate);
  // Quantities and rates of a sale line stay far below 2^53 paisa, so the product is read as it is.
  const qint64 listed = std::llround(exact);
  // Example: 0.333 kg at 80000 paisa a kg is 26640 exactly, with a tolerance of 40.5. A label of
  // 26667 is 27 away and becomes the list itself; a label of 26000 is 640 away, so the list stays
  // 26640 and 640 shows as discount.
  const qint64 billed = std::max<qint64>(0, item.lineTotalMinor);
  // A weighed quantity is read to the thousandth: a label priced within half a thousandth of the rate of
  // the quantity's own figure is what the scale priced, not a discount.
  if (std::abs(exact - double(billed)) <= double(rate) * 0.0005 + 0.5) return billed;
  return listed;
}

// A line billed above its list gives 0 here, never a negative discount.
qint64 deriveLineDiscountMinor(const SaleItem &item) {
  return std::max<qint64>(0, saleItemListMinor(item) - std::max<qint64>(0, item.lineTotalMinor));
}

// Shows line discounts at sale level as the gap between the summed lists and the subtotal: lists
// of 3330 and 2000 against a subtotal of 5000 give a gross of 5330 and a discount of 330. The
// sale's own discount field takes no part in this.
SaleDiscountDisplay deriveSaleDiscountDisplay(const QList<SaleItem> &items, qint64 saleSubtotalMinor) {
  qint64 gross = 0;
  for (const SaleItem &item : items) gross += saleItemListMinor(item);
  return {gross, std::max<qint64>(0, gross - std::max<qint64>(0, saleSubtotalMinor))};
}

// Names a sold unit by one number only: the IMEI goes before the serial, and a blank one counts as
// missing. Without either there is no label.
std::optional<QString> saleLineIdentityLabel(const SaleItem &item, bool bengali) {
  const QString imei = item.imei.value_or(QString()).trimmed();
  if (!imei.isEmpty()) return (bengali ? QStringLiteral("আইএমইআই") : QStringLiteral("IMEI")) + QStringLiteral(": ") + imei;
  const QString serial = item.serialNo.value_or(QString()).trimmed();
  if (!serial.isEmpty()) {
    return (bengali ? QStringLiteral("সিরিয়াল") : QStringLiteral("Serial")) + QStringLiteral(": ") + serial;
  }
  return std::nullopt;
}

// A null client is accepted; fetchSalesPage then answers with an empty page. Nothing is loaded
// until refresh or loadMore is called.
SalesHistoryController::SalesHistoryController(std::shared_ptr<ApiClient> api)
    : StateNotifier(SalesHistoryState{}), api_(std::move(api)) {}

QCoro::Task<void> SalesHistoryController::refresh() {
  const auto alive = keepAlive();
  // Marks the requests already under way as outdated. If refresh 1 is still waiting when refresh 2
  // starts, the late answer of the first finds 1 against 2 and is dropped, so it cannot overwrite
  // the newer list.
  const quint64 generation = ++generation_;
  const SalesFilter filter = state().filter;
  // The old rows stay in the state while the new page loads, and they also stay if it fails.
  setState(state().copyWith({.isLoading = true, .clearError = true}));
  Result<SalesPage, AuthApiError> page = co_await fetchSalesPage(api_, std::nullopt, filter);
  // This check must come after the wait and before the state is touched, as the controller may
  // have been disposed or a newer refresh begun in between.
  if (!mounted() || generation != generation_) co_return;
  if (page.isErr()) {
    // A next-page load this refresh superseded has been dropped, so its flag goes down too.
    setState(state().copyWith({.isLoading = false, .isLoadingMore = false, .error = page.error().message()}));
    co_return;
  }
  // Built from a fresh state instead of copyWith, so the old cursor, error and loading flags do
  // not carry over into the new list.
  SalesHistoryState next;
  next.items = page.value().items;
  next.loaded = true;
  next.nextCursor = page.value().nextCursor;
  next.hasMore = page.value().hasMore;
  next.filter = filter;
  setState(std::move(next));
}

QCoro::Task<void> SalesHistoryController::loadMore() {
  const auto alive = keepAlive();
  const SalesHistoryState &now = state();
  // Lets one load run at a time: a second scroll event during a load would otherwise fetch the
  // same cursor twice and append its rows twice.
  if (now.isLoading || now.isLoadingMore || !now.hasMore) co_return;
  // Before the first successful load there is no cursor to go on from, so the first page is
  // fetched instead. After a failed first load this is also the way it is tried again.
  if (!now.loaded) {
    co_await refresh();
    co_return;
  }
  if (!now.nextCursor || now.nextCursor->isEmpty()) {
    // Turning the flag off stops further scrolling from coming back here without a cursor.
    setState(now.copyWith({.hasMore = false}));
    co_return;
  }
  // The generation is read but not raised: a next page does not outdate anything, it only has to
  // notice a refresh that starts while it waits. Cursor and filter are taken into locals because
  // the state may change during that wait.
  const quint64 generation = generation_;
  const QString cursor = *now.nextCursor;
  const SalesFilter filter = now.filter;
  setState(now.copyWith({.isLoadingMore = true, .clearError = true}));
  Result<SalesPage, AuthApiError> page = co_await fetchSalesPage(api_, cursor, filter);
  if (!mounted() || generation != generation_) co_return;
  if (page.isErr()) {
    // Rows and cursor stay as they were, so the next call asks for the same page again.
    setState(state().copyWith({.isLoadingMore = false, .error = page.error().message()}));
    co_return;
  }
  // Starts from the state as it is now and not as it was before the wait, so a payment method
  // chosen meanwhile is kept.
  QList<Sale> items = state().items;
  items.append(page.value().items);
  SalesHistoryState next = state().copyWith({.items = std::move(items), .hasMore = page.value().hasMore,
                                             .isLoadingMore = false});
  // Set directly because copyWith reads an empty cursor as "keep the old one"; after the last page
  // the used cursor would otherwise remain.
  next.nextCursor = page.value().nextCursor;
  setState(std::move(next));
}

QCoro::Task<void> SalesHistoryController::applyFilter(SalesFilter filter) {
  const auto alive = keepAlive();
  // Has to be worked out before the new filter goes into the state, or the two queries would
  // always be equal. A change the server does not see, such as the payment method, only updates
  // the state and sends nothing.
  const bool reload = filter.toServerQuery() != state().filter.toServerQuery();
  setState(state().copyWith({.filter = filter}));
  if (reload) co_await refresh();
}

const StateNotifierProvider<SalesHistoryController> salesHistoryControllerProvider{
    QStringLiteral("salesHistoryControllerProvider"),
    [](Ref &ref) { return std::make_shared<SalesHistoryController>(ref.watch(apiClientProvider)); },
    Lifetime::autoDispose};

// The first page without filters, read once and apart from the controller's list. An error result
// is thrown, since the provider's value type has no room for it.
const FutureProvider<QList<Sale>> salesHistoryProvider{
    QStringLiteral("salesHistoryProvider"),
    [](Ref ref) -> QCoro::Task<QList<Sale>> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      SalesFilter defaults;
      Result<SalesPage, AuthApiError> page = co_await fetchSalesPage(std::move(api), std::nullopt, std::move(defaults));
      if (page.isErr()) throw ApiErrorException(page.error());
      co_return page.value().items;
    },
    Lifetime::autoDispose};

const FutureProviderFamily<SaleDetail, QString> saleDetailProvider{
    QStringLiteral("saleDetailProvider"),
    [](Ref ref, QString saleId) -> QCoro::Task<SaleDetail> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      Result<SaleDetail, AuthApiError> detail = co_await fetchSaleDetail(std::move(api), std::move(saleId));
      if (detail.isErr()) throw ApiErrorException(detail.error());
      co_return detail.value();
    },
    Lifetime::autoDispose};

// Looks in the outbox for a sale the server does not have yet, by its local id or by its local
// number, either as stored or in its printed provisional form. If several rows match, the newest
// wins. A blank key, no match or an unreadable payload gives none.
std::optional<Sale> findUnsentLocalSale(SqliteDatabase &db, const QString &workspaceId, const QString &key) {
  const QString wanted = trimText(key);
  if (wanted.isEmpty()) return std::nullopt;
  const std::optional<SqlRow> row = db.queryOne(
      QStringLiteral("SELECT local_id, payload_json FROM outbox WHERE workspace_id = ? AND kind = 'sales' "
                     "AND status != 'sent' AND (local_id = ? OR json_extract(payload_json, '$.local_sale_no') IN (?, ?)) "
                     "ORDER BY id DESC LIMIT 1"),
      workspaceId, wanted, wanted, provisionalPrintedSaleNo(wanted));
  if (!row) return std::nullopt;
  const std::optional<Json> header = parseJson(row->at(1).asText());
  if (!header || !header->is_object()) return std::nullopt;
  // The queued header in the list's shape, so that the list's own reading rules apply.
  Json wire = Json::object();
  wire["id"] = utf8FromQString(row->at(0).asText());
  wire["sale_no"] = header->value("local_sale_no", Json());
  // Only fields the payload really has are copied; for the amounts a missing one then reads as 0
  // in Sale::fromJson.
  for (const char *field : {"customer_id", "branch_id", "subtotal_minor", "discount_minor", "vat_minor", "total_minor"}) {
    if (const Json *value = findField(*header, field)) wire[field] = *value;
  }
  wire["status"] = "pending";
  wire["created_at"] = header->value("created_at_device", Json());
  qint64 onAccount = 0;
  if (const Json *tenders = findField(*header, "tenders"); tenders && tenders->is_array()) {
    for (const Json &tender : *tenders) {
      if (!tender.is_object()) continue;
      const std::optional<QString> kind = readString(tender, "kind");
      // The first tender that names a kind becomes the primary method, while on-account amounts
      // add up over the whole list: cash 3000, on account 2000 and on account 500 give cash and
      // 2500.
      if (!wire.contains("primary_payment_method") && kind) wire["primary_payment_method"] = utf8FromQString(*kind);
      if (parsePaymentProvider(kind) == PaymentProvider::onAccount) onAccount += readWholeNumber(tender, "amount_minor").value_or(0);
    }
  }
  wire["on_account_minor"] = onAccount;
  try {
    return Sale::fromJson(wire);
  } catch (const std::exception &) {
    // A header with malformed fields counts as not found here, so the caller goes on to ask the
    // server.
    return std::nullopt;
  }
}

// Takes a key that is either a server id, which is fetched directly, or a sale number, which is
// searched for. Ok with none means there is no such sale; an error means the question could not be
// answered, and callers must keep the two apart.
QCoro::Task<Result<std::optional<Sale>, AuthApiError>> fetchSaleByKey(std::shared_ptr<ApiClient> api, QString key) {
  const QString wanted = trimText(key);
  if (!api || wanted.isEmpty()) co_return Ok(std::optional<Sale>());
  if (isServerSaleId(wanted)) {
    const Result<SaleDetail, AuthApiError> detail = co_await fetchSaleDetail(std::move(api), wanted);
    if (detail.isOk()) co_return Ok(std::optional<Sale>(detail.value().sale));
    if (saysNoSuchSale(detail.error())) co_return Ok(std::optional<Sale>());
    co_return Err(detail.error());
  }
  SalesFilter search;
  search.searchText = wanted;
  const Result<SalesPage, AuthApiError> page = co_await fetchSalesPage(std::move(api), std::nullopt, std::move(search));
  if (page.isErr()) co_return Err(page.error());
  for (const Sale &sale : page.value().items) {
    // A search can also return near matches, so only the exact number counts: looking for 104 must
    // not open sale 1042. Only the first page of results is looked through.
    if (sale.saleNo == wanted) co_return Ok(std::optional<Sale>(sale));
  }
  co_return Ok(std::optional<Sale>());
}

const FutureProviderFamily<std::optional<Sale>, QString> addressedSaleProvider{
    QStringLiteral("addressedSaleProvider"),
    [](Ref ref, QString key) -> QCoro::Task<std::optional<Sale>> {
      // The client is watched before the first wait, so a later change of client is noticed even
      // when the local lookup settles the answer.
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (const std::optional<QString> slug = watchActiveWorkspaceSlug(ref)) {
        std::optional<Sale> local;
        try {
          // The shared pointer keeps the database alive while its connection is queried.
          const std::shared_ptr<AppDatabase> database = co_await readFuture(ref, appDatabaseProvider);
          local = findUnsentLocalSale(database->connection(), *slug, key);
        } catch (const std::exception &) {
          // A database that cannot be read leaves the answer to the server.
        }
        // A sale still waiting in the outbox answers without asking the server, so it can be
        // opened while the till is offline.
        if (local) co_return local;
      }
      Result<std::optional<Sale>, AuthApiError> found = co_await fetchSaleByKey(std::move(api), std::move(key));
      if (found.isErr()) throw ApiErrorException(found.error());
      co_return found.value();
    },
    Lifetime::autoDispose};

}  // namespace tavro
