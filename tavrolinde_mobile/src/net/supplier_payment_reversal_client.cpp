/*
 * Reads one supplier payment's voucher and posts its reversal, with failures given as purchasing
 * errors. Both calls build the path first and stop there, without a request, when the id is
 * refused; then they wait for the API client and pass its answer to one shared reader. That reader
 * maps an API error, or parses the data and turns a field of the wrong kind into an error value.
 */
#include "tavrolinde_mobile/src/net/supplier_payment_reversal_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

namespace supplier_payment_reversal_detail {

// "/api/supplier-payments/<id><tail>": an empty id is a missing payment, any other id one segment.
Result<QString, PurchasingError> paymentPath(const QString &paymentId, const char *tail = "") {
  // Tested before the segment check so that an empty id is reported as not found; other refused
  // ids go through mapPurchasingError.
  if (paymentId.isEmpty()) {
    return Err(PurchasingError(PurchasingErrorKind::notFound, QStringLiteral("Missing payment id")));
  }
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(paymentId, QStringLiteral("payment id"));
  if (segment.isErr()) return Err(mapPurchasingError(segment.error()));
  return Ok(QStringLiteral("/api/supplier-payments/") + segment.value() + QString::fromUtf8(tail));
}

template <class T>
PurchasingResult<T> readAnswer(const ApiResult &answer) {
  if (answer.isErr()) return Err(mapPurchasingError(answer.error()));
  try {
    return Ok(T::fromJson(answer.value()));
  } catch (const WireFieldTypeError &bad) {
    return Err(purchasingUnreadableAnswer(bad));
  }
}

}  // namespace supplier_payment_reversal_detail

namespace sprd = supplier_payment_reversal_detail;

SupplierPaymentReversalDto SupplierPaymentReversalDto::fromJson(const Json &o) {
  // These reads throw their results away: they run so that a field of the wrong kind throws
  // WireFieldTypeError and fails the whole answer, though only the id and the payment number are
  // kept.
  for (const char *unkept : {"reversal_of_payment_id", "reversal_of_payment_no", "supplier_id", "invoice_id", "method"}) {
    wireText(o, unkept);
  }
  checkWireNumber(o, "amount_minor");
  checkWireNumber(o, "reversed_at");
  return SupplierPaymentReversalDto{wireText(o, "id").value_or(QString()), wireText(o, "payment_no").value_or(QString())};
}

QCoro::Task<PurchasingResult<SupplierPaymentVoucherDto>> SupplierPaymentReversalClient::getVoucher(QString paymentId) {
  const Result<QString, PurchasingError> path = sprd::paymentPath(paymentId);
  if (path.isErr()) co_return Err(path.error());
  const ApiResult answer = co_await api_->getJson(path.value());
  co_return sprd::readAnswer<SupplierPaymentVoucherDto>(answer);
}

QCoro::Task<PurchasingResult<SupplierPaymentReversalDto>> SupplierPaymentReversalClient::reverse(
    QString paymentId, QString reason, QString managerPinHash, QString managerUserId, QString idempotencyKey) {
  const Result<QString, PurchasingError> path = sprd::paymentPath(paymentId, "/reverse");
  if (path.isErr()) co_return Err(path.error());
  Json body = Json::object();
  body["reason"] = utf8FromQString(reason);
  body["manager_pin_hash"] = utf8FromQString(managerPinHash);
  // Without a user id the key is absent from the body, not sent as an empty text.
  if (!managerUserId.isEmpty()) body["manager_user_id"] = utf8FromQString(managerUserId);
  const ApiResult answer = co_await api_->postBooking(path.value(), std::move(body), IntentKey::of(idempotencyKey));
  co_return sprd::readAnswer<SupplierPaymentReversalDto>(answer);
}

const Provider<std::shared_ptr<SupplierPaymentReversalClient>> supplierPaymentReversalClientProvider{
    QStringLiteral("supplierPaymentReversalClientProvider"),
    [](Ref &ref) -> std::shared_ptr<SupplierPaymentReversalClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // No API client gives no reversal client, so the methods above use api_ without a null
      // check.
      if (!api) return nullptr;
      return std::make_shared<SupplierPaymentReversalClient>(std::move(api));
    }};

}  // namespace tavro
