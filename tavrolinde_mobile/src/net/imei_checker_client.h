// The server client of paid IMEI checks: the check services on offer with the shop's price, a checkout for
// one service and one IMEI (paid from the shop's IMEI wallet or on the payment page the answer names), one
// order's payment and check state with the provider's report, the shop's past orders and its wallet ledger
// page by page with a cursor (20 rows a page), the wallet with its top-up limits, and wallet top-ups.
//
// Order and top-up ids become one percent-encoded path segment each; one that cannot stand as a segment
// ("", ".", "..") is refused unsent as a validation error.
//
// Readers are lenient: a text key holding another kind of value reads as absent, a whole number may come as
// a number (truncated) or a decimal text; only a "has_more" that is neither a boolean nor absent makes a page
// unreadable, which is answered as a server error.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <exception>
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

struct ImeiCheckService {
  qint64 serviceId = 0;
  QString displayName;
  QString description;
  qint64 tenantPriceMinor = 0;  // below 1: offered as unavailable
  static ImeiCheckService fromJson(const Json &object);
  bool operator==(const ImeiCheckService &) const = default;
};

struct ImeiCheckServicesPage {
  QList<ImeiCheckService> services;
  bool operator==(const ImeiCheckServicesPage &) const = default;
};

struct ImeiCheckoutResult {
  std::optional<QString> gatewayUrl;  // the payment page; an empty text counts as absent
  QString orderId;
  bool paidFromWallet = false;
  bool operator==(const ImeiCheckoutResult &) const = default;
};

struct ImeiCheckOrderDetail {
  ImeiPaymentStatus paymentStatus = ImeiPaymentStatus::unknown;
  ImeiCheckStatus checkStatus = ImeiCheckStatus::unknown;
  std::optional<Json> result;  // the provider's report exactly as received
  std::optional<QString> errorMessage;
  static ImeiCheckOrderDetail fromJson(const Json &object);
  // Failed or expired payment, or paid with the check done either way: nothing will change any more.
  bool isSettled() const;
  bool operator==(const ImeiCheckOrderDetail &) const = default;
};

struct ImeiWalletSummary {
  qint64 balanceMinor = 0;
  qint64 minTopupMinor = 0;
  qint64 maxTopupMinor = 0;
  static ImeiWalletSummary fromJson(const Json &object);
  bool operator==(const ImeiWalletSummary &) const = default;
};

struct ImeiWalletTopupStart {
  QString gatewayUrl;
  QString topupId;
  bool operator==(const ImeiWalletTopupStart &) const = default;
};

struct ImeiWalletTopupDetail {
  qint64 amountMinor = 0;
  ImeiPaymentStatus status = ImeiPaymentStatus::unknown;
  static ImeiWalletTopupDetail fromJson(const Json &object);
  bool isSettled() const {
    return status == ImeiPaymentStatus::paid || status == ImeiPaymentStatus::failed || status == ImeiPaymentStatus::expired;
  }
  bool operator==(const ImeiWalletTopupDetail &) const = default;
};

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

  QCoro::Task<Result<ImeiCheckServicesPage, ImeiCheckerError>> fetchServices();
  // POST "/api/gadget/imei-checker/checkout". An answer without an order id, or neither paid from the wallet
  // nor with a payment page, is a server error 502 "Checkout response missing gateway_url". Kept: the same
  // check (IMEI and service) asked again after a lost answer, from this page or another opening of it,
  // charges the wallet once.
  QCoro::Task<Result<ImeiCheckoutResult, ImeiCheckerError>> checkout(QString imei, qint64 serviceId);
  QCoro::Task<Result<ImeiCheckOrderDetail, ImeiCheckerError>> fetchOrder(QString orderId);
  QCoro::Task<Result<ImeiWalletSummary, ImeiCheckerError>> fetchWallet();
  // POST "/api/gadget/imei-checker/wallet/topup"; an answer without both texts is a server error 502
  // "Top-up response missing gateway_url". Sent once and kept: the same amount asked again after a lost
  // answer is the same top-up.
  QCoro::Task<Result<ImeiWalletTopupStart, ImeiCheckerError>> startTopup(qint64 amountMinor);
  QCoro::Task<Result<ImeiWalletTopupDetail, ImeiCheckerError>> fetchTopup(QString topupId);

  // GET "/api/gadget/imei-checker/orders" with "limit" "20" and "cursor" when given and not empty.
  QCoro::Task<Result<ImeiCheckOrderPage, ImeiCheckerError>> fetchOrders(std::optional<QString> cursor = std::nullopt);
  // GET "/api/gadget/imei-checker/wallet/history", the same query.
  QCoro::Task<Result<ImeiWalletPage, ImeiCheckerError>> fetchWalletHistory(std::optional<QString> cursor = std::nullopt);

 private:
  QCoro::Task<Result<Json, ImeiCheckerError>> getPage(QString path, std::optional<QString> cursor);
  QCoro::Task<Result<Json, ImeiCheckerError>> getObject(QString path);
  QCoro::Task<Result<Json, ImeiCheckerError>> getById(QString base, QString id, QString what);
  QCoro::Task<Result<Json, ImeiCheckerError>> post(QString path, Json body, ApiCallOptions options = {});
  std::shared_ptr<ApiClient> api_;
};

// The client of the active workspace; none without an API client.
extern const Provider<std::shared_ptr<ImeiCheckerClient>> imeiCheckerClientProvider;

// What the two providers below fail with: the client's error ("No active workspace" without a client).
class ImeiCheckerException : public std::exception {
 public:
  explicit ImeiCheckerException(ImeiCheckerError error) : error_(std::move(error)), what_(error_.message().toUtf8()) {}
  const ImeiCheckerError &error() const { return error_; }
  const char *what() const noexcept override { return what_.constData(); }

 private:
  ImeiCheckerError error_;
  QByteArray what_;
};

// The services on offer and the wallet. Each answer (a value or a failure) is kept 60 seconds from its fetch
// even while nothing watches it, then dropped as soon as nothing does; invalidate to fetch again.
extern const FutureProvider<ImeiCheckServicesPage> imeiCheckerServicesProvider;
extern const FutureProvider<ImeiWalletSummary> imeiWalletProvider;

}  // namespace tavro
