// The voucher of one supplier payment: read for the voucher screen, sent to the supplier by SMS or e-mail,
// and a shareable link to it. Errors are the API client's own, unchanged; the link gives none on any
// failure. An answer holding a field of the wrong kind is a server error "Unexpected answer: …"
// (unexpectedAnswerError) with one crash-log entry.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

struct SupplierPaymentVoucherDto {
  QString id;
  QString paymentNo;
  qint64 paidAt = 0;
  QString method = QStringLiteral("cash");
  qint64 amountMinor = 0;
  std::optional<QString> reference;
  std::optional<QString> invoiceNo;  // none: an advance paid on account
  QString supplierId;
  QString supplierName;
  std::optional<QString> supplierPhone;
  std::optional<QString> supplierEmail;
  std::optional<qint64> reversedAt;                 // the payment has since been reversed
  std::optional<QString> reversalOfPaymentId;       // this row itself reverses another payment
  // Throws WireFieldTypeError for a field of the wrong kind.
  static SupplierPaymentVoucherDto fromJson(const Json &data);
  bool operator==(const SupplierPaymentVoucherDto &) const = default;
};

// The voucher provider's failure without a workspace client; its text is its name.
class SupplierPaymentVoucherNoClient : public std::runtime_error {
 public:
  SupplierPaymentVoucherNoClient() : std::runtime_error("SupplierPaymentVoucherNoClient") {}
};

// The url of a link answer: a text that is not empty, else none.
std::optional<QString> linkUrlOf(const ApiResult &answer);

class SupplierPaymentVoucherClient {
 public:
  explicit SupplierPaymentVoucherClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<Result<SupplierPaymentVoucherDto, AuthApiError>> voucher(QString paymentId);
  // `channel` "sms" or "email"; the answer's data as it came (it may say "log_only").
  QCoro::Task<ApiResult> sendVoucher(QString paymentId, QString channel);
  QCoro::Task<std::optional<QString>> voucherLink(QString paymentId);

 private:
  std::shared_ptr<ApiClient> api_;
};

// Null without a workspace client.
extern const Provider<std::shared_ptr<SupplierPaymentVoucherClient>> supplierPaymentVoucherClientProvider;
// One payment's voucher, kept for the container's life: fails with SupplierPaymentVoucherNoClient without a
// client, and with ApiErrorException carrying the API client's error when the read fails.
extern const FutureProviderFamily<SupplierPaymentVoucherDto, QString> supplierPaymentVoucherProvider;

}  // namespace tavro
