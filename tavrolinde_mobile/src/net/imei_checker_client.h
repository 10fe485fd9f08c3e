// The server client of paid IMEI checks, as far as the history screens read it: the shop's past check
// orders and its IMEI-wallet ledger, each page by page with a cursor (20 rows a page).
//
// Readers are lenient: a text key holding another kind of value reads as absent, a whole number may come as
// a number (truncated) or a decimal text; only a "has_more" that is neither a boolean nor absent makes a page
// unreadable, which is answered as a server error.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

enum class ImeiPaymentStatus { pending, paid, failed, expired, unknown };
enum class ImeiCheckStatus { pending, success, failed, unknown };
// "ImeiPaymentStatus.paid", "ImeiCheckStatus.success".
QString toString(ImeiPaymentStatus status);
QString toString(ImeiCheckStatus status);
// Exact, case-sensitive wire values; anything else unknown.
ImeiPaymentStatus parseImeiPaymentStatus(const std::optional<QString> &text);
ImeiCheckStatus parseImeiCheckStatus(const std::optional<QString> &text);

struct ImeiCheckOrderSummary {
  QString id;
  QString serviceName;  // the service's name when the order was made
  QString imei;
  qint64 tenantPriceMinor = 0;
  ImeiPaymentStatus paymentStatus = ImeiPaymentStatus::unknown;
  ImeiCheckStatus checkStatus = ImeiCheckStatus::unknown;
  qint64 createdAt = 0;  // epoch seconds
  static ImeiCheckOrderSummary fromJson(const Json &object);
  bool operator==(const ImeiCheckOrderSummary &) const = default;
};

struct ImeiWalletEntry {
  QString id;
  qint64 deltaMinor = 0;  // positive adds to the balance
  QString reason;         // "topup", "charge", "release", "refund"
  qint64 createdAt = 0;
  static ImeiWalletEntry fromJson(const Json &object);
  bool operator==(const ImeiWalletEntry &) const = default;
};

// One page: the object elements of "items", the cursor when it is a non-empty text, and more only when
// "has_more" is true and there is a cursor.
template <class Row>
struct ImeiHistoryPage {
  QList<Row> items;
  std::optional<QString> nextCursor;
  bool hasMore = false;
  bool operator==(const ImeiHistoryPage &) const = default;
};
using ImeiCheckOrderPage = ImeiHistoryPage<ImeiCheckOrderSummary>;
using ImeiWalletPage = ImeiHistoryPage<ImeiWalletEntry>;

enum class ImeiCheckerErrorKind { validation, server, unauthorized, network, missingWorkspace };

class ImeiCheckerError {
 public:
  ImeiCheckerError(ImeiCheckerErrorKind kind, QString message, std::optional<QString> code = std::nullopt, int status = 0)
      : kind_(kind), message_(std::move(message)), code_(std::move(code)), status_(status) {}
  static ImeiCheckerError fromApiError(const AuthApiError &error);
  static ImeiCheckerError missingWorkspace() {
    return ImeiCheckerError(ImeiCheckerErrorKind::missingWorkspace, QStringLiteral("No active workspace"));
  }

  ImeiCheckerErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  const std::optional<QString> &code() const { return code_; }  // validation
  int status() const { return status_; }                         // server
  // "ImeiCheckerValidationError", "ImeiCheckerServerError", ...
  QString typeName() const;
  bool operator==(const ImeiCheckerError &) const = default;

 private:
  ImeiCheckerErrorKind kind_;
  QString message_;
  std::optional<QString> code_;
  int status_ = 0;
};

class ImeiCheckerClient {
 public:
  static constexpr int kPageSize = 20;
  explicit ImeiCheckerClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/gadget/imei-checker/orders" with "limit" "20" and "cursor" when given and not empty.
  QCoro::Task<Result<ImeiCheckOrderPage, ImeiCheckerError>> fetchOrders(std::optional<QString> cursor = std::nullopt);
  // GET "/api/gadget/imei-checker/wallet/history", the same query.
  QCoro::Task<Result<ImeiWalletPage, ImeiCheckerError>> fetchWalletHistory(std::optional<QString> cursor = std::nullopt);

 private:
  QCoro::Task<Result<Json, ImeiCheckerError>> getPage(QString path, std::optional<QString> cursor);
  std::shared_ptr<ApiClient> api_;
};

// The client of the active workspace; none without an API client.
extern const Provider<std::shared_ptr<ImeiCheckerClient>> imeiCheckerClientProvider;

}  // namespace tavro
