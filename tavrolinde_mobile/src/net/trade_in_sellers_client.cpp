/*
 * Fetches one page of sellers and decodes it into rows. fetchTradeInSellersPage builds the query,
 * awaits the GET and hands the body to parseTradeInSellersPage, which calls
 * TradeInSellerRow::fromJson for each object in "items". A field of the wrong type throws out of
 * the parsing and is turned into an error result at the fetch. Nothing is kept between calls: the
 * caller reaches the next page by passing nextCursor back as the cursor.
 */
#include "tavrolinde_mobile/src/net/trade_in_sellers_client.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace {

std::optional<QString> sellerTrimmed(const std::optional<QString> &text) { return trimmedNonBlank(text); }

}  // namespace

// Accepts a null pointer, so a field lookup can be passed in directly. 1700000000 is read as
// seconds and 1700000000000 as milliseconds, both giving the same instant in UTC; exactly 10^12
// still counts as seconds.
std::optional<QDateTime> tradeInSellerEpoch(const Json *value) {
  if (!value || !value->is_number()) return std::nullopt;
  const std::optional<qint64> number = readWholeNumber(*value);
  if (!number || *number <= 0) return std::nullopt;
  if (*number > 1000000000000LL) return QDateTime::fromMSecsSinceEpoch(*number, Qt::UTC);
  return QDateTime::fromSecsSinceEpoch(*number, Qt::UTC);
}

std::optional<QString> TradeInSellerRow::trimmedName() const { return sellerTrimmed(sellerName); }
std::optional<QString> TradeInSellerRow::trimmedPhone() const { return sellerTrimmed(sellerPhone); }

TradeInSellerRow TradeInSellerRow::fromJson(const Json &object) {
  TradeInSellerRow row;
  // A missing key becomes an empty string instead of failing the row, so an empty sellerKey does
  // not identify a seller.
  row.sellerKey = wireText(object, "seller_key").value_or(QString());
  row.sellerName = wireText(object, "seller_name");
  row.sellerPhone = wireText(object, "seller_phone");
  row.sellerEmail = wireText(object, "seller_email");
  row.sellerAddress = wireText(object, "seller_address");
  (void)wireText(object, "id_hmac_status");  // sent, checked, not kept
  row.intakeCount = wireWholeNumber(object, "intake_count").value_or(0);
  row.totalPayoutMinor = wireWholeNumber(object, "total_payout_minor").value_or(0);
  row.lastIntakeAt = tradeInSellerEpoch(findField(object, "last_intake_at"));
  return row;
}

// Empty strings count as not given. With nid "123" and q "ali" only nid is sent, because the exact
// number takes precedence over the free text. The limit goes out as passed, without clamping.
ApiQuery buildTradeInSellersQuery(const std::optional<QString> &q, const std::optional<QString> &cursor, int limit,
                                  const std::optional<QString> &nid) {
  ApiQuery query;
  query.append({QStringLiteral("limit"), QString::number(limit)});
  if (cursor && !cursor->isEmpty()) query.append({QStringLiteral("cursor"), *cursor});
  if (nid && !nid->isEmpty()) query.append({QStringLiteral("nid"), *nid});
  else if (q && !q->isEmpty()) query.append({QStringLiteral("q"), *q});
  return query;
}

TradeInSellersPage parseTradeInSellersPage(const Json &data) {
  TradeInSellersPage page;
  if (const Json *items = asArray(data, "items")) {
    for (const Json &element : *items) {
      // Elements that are not objects are skipped, but a mistyped field inside an object throws
      // and fails the whole page.
      if (element.is_object()) page.items.append(TradeInSellerRow::fromJson(element));
    }
  }
  if (const std::optional<QString> cursor = readString(data, "next_cursor"); cursor && !cursor->isEmpty()) page.nextCursor = cursor;
  const bool said = readBool(data, "has_more").value_or(page.nextCursor.has_value());
  // A next page needs a cursor to ask with: "has_more" true beside an empty "next_cursor" gives
  // false. Without "has_more", the cursor's presence decides.
  page.hasMore = said && page.nextCursor.has_value();
  if (const Json *totals = asObject(data, "totals")) page.totalCount = readWholeNumber(*totals, "count").value_or(0);
  return page;
}

QCoro::Task<Result<TradeInSellersPage, AuthApiError>> fetchTradeInSellersPage(std::shared_ptr<ApiClient> api,
                                                                              std::optional<QString> q,
                                                                              std::optional<QString> cursor, int limit,
                                                                              std::optional<QString> nid) {
  if (!api) co_return Ok(TradeInSellersPage{});
  ApiCallOptions options;
  options.query = buildTradeInSellersQuery(q, cursor, limit, nid);
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/trade-ins/sellers"), std::move(options));
  if (answer.isErr()) co_return Err(answer.error());
  // The request has already succeeded here, hence status 200 on the error; catching inside the
  // coroutine gives callers one error path for failed requests and unreadable pages.
  try {
    co_return Ok(parseTradeInSellersPage(answer.value()));
  } catch (const std::exception &fault) {
    co_return Err(AuthApiError::server(200, std::nullopt,
                                       QStringLiteral("Malformed sellers page: ") + QString::fromUtf8(fault.what())));
  }
}

}  // namespace tavro
