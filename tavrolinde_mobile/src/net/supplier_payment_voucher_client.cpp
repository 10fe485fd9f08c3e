/*
 * Fetches a supplier payment's voucher, asks the server to send it, and fetches a link to it. Each
 * client call turns the payment id into a path first and makes no request when that fails. The
 * three then differ in what they hand back: the voucher is parsed into a DTO or an error, the
 * sending answer is passed on untouched, and the link call reduces its answer to a url or none.
 * The last provider runs the voucher read for one payment id and turns error results into
 * exceptions.
 */
#include "tavrolinde_mobile/src/net/supplier_payment_voucher_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

namespace supplier_payment_voucher_detail {

// "/api/supplier-payments/<id><tail>", the id one segment.
WorkerPath paymentPath(const QString &paymentId, const char *tail = "") {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(paymentId, QStringLiteral("payment id"));
  if (segment.isErr()) return segment;
  return Ok(QStringLiteral("/api/supplier-payments/") + segment.value() + QString::fromUtf8(tail));
}

Json channelBody(const QString &channel) {
  Json body = Json::object();
  body["channel"] = utf8FromQString(channel);
  return body;
}

}  // namespace supplier_payment_voucher_detail

namespace spvd = supplier_payment_voucher_detail;

SupplierPaymentVoucherDto SupplierPaymentVoucherDto::fromJson(const Json &o) {
  // Stands in for a missing supplier, so that its id and name become empty and its phone and
  // e-mail none. It is static, so the reference below never points to a temporary.
  static const Json noSupplier = Json::object();
  const Json *nested = asObject(o, "supplier");
  const Json &supplier = nested ? *nested : noSupplier;
  SupplierPaymentVoucherDto voucher;
  voucher.id = wireText(o, "id").value_or(QString());
  voucher.paymentNo = wireText(o, "payment_no").value_or(QString());
  voucher.paidAt = wireWholeNumber(o, "paid_at").value_or(0);
  voucher.method = wireText(o, "method").value_or(QStringLiteral("cash"));
  voucher.amountMinor = wireWholeNumber(o, "amount_minor").value_or(0);
  voucher.reference = wireText(o, "reference");
  voucher.invoiceNo = wireText(o, "invoice_no");
  voucher.supplierId = wireText(supplier, "id").value_or(QString());
  voucher.supplierName = wireText(supplier, "name").value_or(QString());
  voucher.supplierPhone = wireText(supplier, "phone");
  voucher.supplierEmail = wireText(supplier, "email");
  // Kept as none when absent, unlike paid_at with its 0, so that a payment not reversed differs
  // from one reversed at time 0.
  voucher.reversedAt = wireWholeNumber(o, "reversed_at");
  voucher.reversalOfPaymentId = wireText(o, "reversal_of_payment_id");
  return voucher;
}

std::optional<QString> linkUrlOf(const ApiResult &answer) {
  if (answer.isErr()) return std::nullopt;
  const std::optional<QString> url = readString(answer.value(), "url");
  if (!url || url->isEmpty()) return std::nullopt;
  return url;
}

QCoro::Task<Result<SupplierPaymentVoucherDto, AuthApiError>> SupplierPaymentVoucherClient::voucher(QString paymentId) {
  const WorkerPath path = spvd::paymentPath(paymentId);
  if (path.isErr()) co_return Err(path.error());
  const ApiResult answer = co_await api_->getJson(path.value());
  if (answer.isErr()) co_return Err(answer.error());
  // A field of the wrong kind throws out of the parsing; here it becomes an error value, so
  // callers get it the same way as an API error.
  try {
    co_return Ok(SupplierPaymentVoucherDto::fromJson(answer.value()));
  } catch (const WireFieldTypeError &bad) {
    reportUnreadableAnswer(bad, QStringLiteral("supplier_voucher.unreadable_answer"));
    co_return Err(unexpectedAnswerError(bad));
  }
}

QCoro::Task<ApiResult> SupplierPaymentVoucherClient::sendVoucher(QString paymentId, QString channel) {
  const WorkerPath path = spvd::paymentPath(paymentId, "/send-voucher");
  if (path.isErr()) co_return Err(path.error());
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  co_return co_await api_->postKept(path.value(), spvd::channelBody(channel), sentOnce);
}

QCoro::Task<std::optional<QString>> SupplierPaymentVoucherClient::voucherLink(QString paymentId) {
  const WorkerPath path = spvd::paymentPath(paymentId, "/voucher-link");
  // The reason for the refusal is dropped: the caller sees the same none as after a failed
  // request.
  if (path.isErr()) co_return std::nullopt;
  const ApiResult answer = co_await api_->getJson(path.value());
  co_return linkUrlOf(answer);
}

const Provider<std::shared_ptr<SupplierPaymentVoucherClient>> supplierPaymentVoucherClientProvider{
    QStringLiteral("supplierPaymentVoucherClientProvider"),
    [](Ref &ref) -> std::shared_ptr<SupplierPaymentVoucherClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<SupplierPaymentVoucherClient>(std::move(api));
    }};

const FutureProviderFamily<SupplierPaymentVoucherDto, QString> supplierPaymentVoucherProvider{
    QStringLiteral("supplierPaymentVoucherProvider"),
    [](Ref ref, QString paymentId) -> QCoro::Task<SupplierPaymentVoucherDto> {
      // Held in a local so that the client, and the API client it owns a share of, live until the
      // awaited read ends.
      const std::shared_ptr<SupplierPaymentVoucherClient> client = ref.watch(supplierPaymentVoucherClientProvider);
      if (!client) throw SupplierPaymentVoucherNoClient();
      const Result<SupplierPaymentVoucherDto, AuthApiError> voucher = co_await client->voucher(std::move(paymentId));
      // The task's type has room for a voucher only, so an error has to leave as an exception.
      if (voucher.isErr()) throw ApiErrorException(voucher.error());
      co_return voucher.value();
    },
    Lifetime::keepAlive};

}  // namespace tavro
