#include "tavrolinde_mobile/src/net/imei_checker_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

namespace imei_checker_detail {

QString lenientText(const Json &object, std::string_view key) { return readString(object, key).value_or(QString()); }

qint64 lenientWhole(const Json &object, std::string_view key) { return looseWireInteger(object, key).value_or(0); }

template <class Row>
ImeiHistoryPage<Row> imeiPage(const Json &data) {
  ImeiHistoryPage<Row> page;
  page.items = objectRowsOf<Row>(data, "items");
  if (const std::optional<QString> cursor = readString(data, "next_cursor"); cursor && !cursor->isEmpty()) {
    page.nextCursor = cursor;
  }
  page.hasMore = wireBool(data, "has_more") == std::optional<bool>(true) && page.nextCursor.has_value();
  return page;
}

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

}  // namespace imei_checker_detail

using namespace imei_checker_detail;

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

ImeiCheckerError ImeiCheckerError::fromApiError(const AuthApiError &error) {
  if (error.isValidation()) return ImeiCheckerError(ImeiCheckerErrorKind::validation, error.message(), error.code());
  if (error.isServer()) return ImeiCheckerError(ImeiCheckerErrorKind::server, error.message(), std::nullopt, error.status());
  if (error.isUnauthorized()) return ImeiCheckerError(ImeiCheckerErrorKind::unauthorized, error.message());
  return ImeiCheckerError(ImeiCheckerErrorKind::network, error.message());
}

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

QCoro::Task<Result<Json, ImeiCheckerError>> ImeiCheckerClient::getPage(QString path, std::optional<QString> cursor) {
  ApiCallOptions options;
  options.query.append({QStringLiteral("limit"), QString::number(kPageSize)});
  if (cursor && !cursor->isEmpty()) options.query.append({QStringLiteral("cursor"), *cursor});
  const ApiResult answer = co_await api_->getJson(std::move(path), std::move(options));
  if (answer.isErr()) co_return Err(ImeiCheckerError::fromApiError(answer.error()));
  co_return Ok(answer.value());
}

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

const Provider<std::shared_ptr<ImeiCheckerClient>> imeiCheckerClientProvider{
    QStringLiteral("imeiCheckerClientProvider"), [](Ref &ref) -> std::shared_ptr<ImeiCheckerClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<ImeiCheckerClient>(std::move(api));
    }};

}  // namespace tavro
