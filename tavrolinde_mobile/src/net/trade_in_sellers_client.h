// The server's registry of the people a shop bought used devices from: one row per distinct seller with the
// devices bought and the total paid out, paged by cursor and narrowed by free text or by an exact
// government-ID number. The buyback form's seller picker asks the same page for its suggestions.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// A number (truncated) above 0: up to 10^12 epoch seconds, above that epoch milliseconds; anything else none.
std::optional<QDateTime> tradeInSellerEpoch(const Json *value);

struct TradeInSellerRow {
  QString sellerKey;
  std::optional<QString> sellerName;
  std::optional<QString> sellerPhone;
  std::optional<QString> sellerEmail;
  std::optional<QString> sellerAddress;
  qint64 intakeCount = 0;
  qint64 totalPayoutMinor = 0;
  std::optional<QDateTime> lastIntakeAt;

  std::optional<QString> trimmedName() const;
  std::optional<QString> trimmedPhone() const;
  // Throws WireFieldTypeError for a text field (or "id_hmac_status") that is not a text, or a count or
  // total that is not a number.
  static TradeInSellerRow fromJson(const Json &object);
  bool operator==(const TradeInSellerRow &) const = default;
};

struct TradeInSellersPage {
  QList<TradeInSellerRow> items;
  bool hasMore = false;
  std::optional<QString> nextCursor;
  qint64 totalCount = 0;
  bool operator==(const TradeInSellersPage &) const = default;
};

// "limit", "cursor" (when not empty), then "nid" (when not empty) or else "q" (when not empty).
ApiQuery buildTradeInSellersQuery(const std::optional<QString> &q, const std::optional<QString> &cursor, int limit,
                                  const std::optional<QString> &nid);
// Throws WireFieldTypeError for a seller field of the wrong type.
TradeInSellersPage parseTradeInSellersPage(const Json &data);

// GET "/api/trade-ins/sellers"; without a client the empty page and no request. A page that cannot be read is
// an AuthServerError like any other failure.
QCoro::Task<Result<TradeInSellersPage, AuthApiError>> fetchTradeInSellersPage(std::shared_ptr<ApiClient> api,
                                                                              std::optional<QString> q,
                                                                              std::optional<QString> cursor = std::nullopt,
                                                                              int limit = 50,
                                                                              std::optional<QString> nid = std::nullopt);

}  // namespace tavro
