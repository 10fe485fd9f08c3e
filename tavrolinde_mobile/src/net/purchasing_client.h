// The online reads of purchasing: suppliers, purchase orders, goods receipts and supplier invoices, the
// total owed to suppliers and a goods receipt's attached files.
//
// When the server cannot be reached (time-out, network failure, cancel) or answers 500, 502, 503 or 504,
// the lists answer with built-in sample rows flagged isMock, so list screens stay usable; the sample ids
// all contain "_mock_", and reading one of them answers at once with a transient error. Server refusals
// and transport failures come back as a PurchasingError. An answer holding a value of the wrong JSON type is
// a fault of the server: the readers throw WireFieldTypeError, and the client turns it into a
// PurchasingUnknownError "Unexpected answer: …" with one crash-log entry, never a partial record.
//
// Uploads, downloads, deletes and the dispute flag go over the raw exchange (ApiClient::send): never
// retried, and their refusals are read from the body by purchasingErrorFromBody.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/net/paper_attachment.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <variant>

namespace tavro {

enum class PurchasingErrorKind { unknown, transient, validation, notFound, unauthorized };

class PurchasingError {
 public:
  PurchasingError(PurchasingErrorKind kind, QString message, QString code = {})
      : kind_(kind), message_(std::move(message)), code_(std::move(code)) {}
  PurchasingErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // Validation errors: the wire code.
  std::optional<QString> code() const {
    return kind_ == PurchasingErrorKind::validation ? std::optional<QString>(code_) : std::nullopt;
  }
  // "PurchasingUnknownError", "PurchasingTransientError", "PurchasingValidationError",
  // "PurchasingNotFoundError", "PurchasingUnauthorizedError".
  QString typeName() const;
  bool operator==(const PurchasingError &) const = default;

 private:
  PurchasingErrorKind kind_;
  QString message_;
  QString code_;
};

template <class T>
using PurchasingResult = Result<T, PurchasingError>;

PurchasingError mapPurchasingError(const AuthApiError &error);
// A refusal read from a raw answer's body: "not_found" is not found; "unauthenticated",
// "invalid_credentials" and "session_expired" unauthorized; a status of 500 or above (0: no answer)
// transient; anything else validation with the code.
PurchasingError purchasingCodeToError(const QString &code, const QString &message, int status);
// The code and message of a refusal body ("error" an object, or the code itself; "unknown" when none; the
// message falls back to the code), through purchasingCodeToError.
PurchasingError purchasingErrorFromBody(const Json &body, int status);
// An answer the client could not read: PurchasingUnknownError with `prefix` and the fault's text, recorded
// once in the crash log.
PurchasingError purchasingUnreadableAnswer(const std::exception &fault,
                                           const QString &prefix = QStringLiteral("Unexpected answer: "));
// Whether a list falls back to its sample rows: time-outs, network failures, cancels and 500, 502, 503,
// 504 whatever their code.
bool isPurchasingFallbackFailure(const AuthApiError &error);
// The id of a sample row: it contains "_mock_" anywhere.
bool isMockFallbackId(const QString &id);
// The trimmed text when the value is a text that is not blank, else none (never a fault).
std::optional<QString> nonEmptyTrimmedText(const Json *value);

template <class T>
struct PurchasingPage {
  QList<T> items;
  bool hasMore = false;
  bool isMock = false;  // sample rows served in place of a failed call
  bool operator==(const PurchasingPage &) const = default;
};

struct SupplierLedgerDto {
  qint64 openingBalanceMinor = 0;
  qint64 invoicedMinor = 0;
  qint64 paidMinor = 0;
  qint64 balanceDueMinor = 0;
  qint64 creditedMinor = 0;
  qint64 creditNoteCount = 0;
  qint64 invoiceCount = 0;
  qint64 paymentCount = 0;
  qint64 returnedValueMinor = 0;
  qint64 returnCount = 0;
  static SupplierLedgerDto fromJson(const Json &object);
  bool operator==(const SupplierLedgerDto &) const = default;
};

struct SupplierDto {
  QString id;
  QString name;
  std::optional<QString> contactName;
  std::optional<QString> phone;
  std::optional<QString> email;
  std::optional<QString> address;
  qint64 paymentTermsDays = 0;
  qint64 creditLimitMinor = 0;
  qint64 openingBalanceMinor = 0;
  QString status = QStringLiteral("active");
  std::optional<QString> notes;
  qint64 createdAt = 0;
  qint64 updatedAt = 0;
  std::optional<SupplierLedgerDto> ledger;
  static SupplierDto fromJson(const Json &object);
  bool operator==(const SupplierDto &) const = default;
};

// A supplier made from a name alone (and a phone when one is given): the quick add of the stock forms.
struct SupplierWriteBody {
  QString name;
  std::optional<QString> phone;
  // "name", and "phone" only when given.
  Json toJson() const;
};

struct PurchaseOrderSummaryDto {
  QString id;
  QString poNo;
  QString supplierId;
  QString supplierName;
  QString branchId;
  QString status = QStringLiteral("draft");
  qint64 subtotalMinor = 0;
  qint64 vatMinor = 0;
  qint64 totalMinor = 0;
  std::optional<qint64> expectedDate;
  std::optional<qint64> sentAt;
  std::optional<qint64> cancelledAt;
  qint64 createdAt = 0;
  qint64 updatedAt = 0;
  bool approvalRequired = false;
  std::optional<QString> createdByUserId;
  std::optional<QString> submittedByUserId;
  std::optional<qint64> submittedAt;
  std::optional<QString> approvedByUserId;
  std::optional<qint64> approvedAt;
  std::optional<QString> rejectedByUserId;
  std::optional<qint64> rejectedAt;
  std::optional<QString> rejectionReason;
  static PurchaseOrderSummaryDto fromJson(const Json &object);
  bool operator==(const PurchaseOrderSummaryDto &) const = default;
};

struct PurchaseOrderLineDto {
  QString id;
  QString productId;
  QString productName;
  std::optional<QString> productSku;
  std::optional<QString> variantLabel;
  qint64 qtyOrdered = 0;
  qint64 qtyReceived = 0;
  qint64 unitCostMinor = 0;
  qint64 vatRateBps = 0;
  qint64 vatMinor = 0;
  qint64 lineTotalMinor = 0;
  std::optional<QString> uom;  // the piece the quantities count, when the line names one
  static PurchaseOrderLineDto fromJson(const Json &object);
  bool operator==(const PurchaseOrderLineDto &) const = default;
};

struct PurchaseOrderDetailDto {
  PurchaseOrderSummaryDto summary;
  std::optional<QString> notes;
  QList<PurchaseOrderLineDto> lines;
  static PurchaseOrderDetailDto fromJson(const Json &object);
  bool operator==(const PurchaseOrderDetailDto &) const = default;
};

struct GoodsReceiptSummaryDto {
  QString id;
  QString grnNo;
  std::optional<QString> poId;
  QString supplierId;
  QString supplierName;
  QString branchId;
  QString status = QStringLiteral("draft");
  qint64 totalMinor = 0;
  std::optional<qint64> shippingCostMinor;
  std::optional<QString> supplierInvoiceNo;
  std::optional<qint64> vatMinor;
  std::optional<qint64> discountMinor;
  qint64 receivedAt = 0;
  std::optional<qint64> finalizedAt;
  qint64 createdAt = 0;
  // Shipping, VAT or discount above 0.
  bool hasCharges() const;
  static GoodsReceiptSummaryDto fromJson(const Json &object);
  bool operator==(const GoodsReceiptSummaryDto &) const = default;
};

struct GoodsReceiptLineDto {
  QString id;
  QString productId;
  QString productName;
  std::optional<QString> productSku;
  std::optional<QString> variantLabel;
  std::optional<QString> poLineId;
  QString batchNo;
  qint64 expiryDate = 0;  // 0 or less: no expiry
  qint64 qtyReceived = 0;
  qint64 unitCostMinor = 0;
  std::optional<QString> batchId;
  std::optional<qint64> batchStockQty;
  std::optional<qint64> vatMinor;
  std::optional<qint64> discountMinor;
  std::optional<QString> inventoryMode;
  std::optional<qint64> batchCostMinor;
  bool isSerialized() const { return inventoryMode == QLatin1String("serialized"); }
  static GoodsReceiptLineDto fromJson(const Json &object);
  bool operator==(const GoodsReceiptLineDto &) const = default;
};

struct GrnAcceptedVarianceLine {
  QString kind = QStringLiteral("over_receipt");
  QString grnLineId;
  QString productId;
  qint64 qtyReceived = 0;
  std::optional<qint64> qtyOrdered;
  std::optional<qint64> qtyPreviouslyReceived;
  std::optional<qint64> overBy;
  static GrnAcceptedVarianceLine fromJson(const Json &object);
  bool operator==(const GrnAcceptedVarianceLine &) const = default;
};

struct GoodsReceiptDetailDto {
  GoodsReceiptSummaryDto summary;
  std::optional<QString> notes;
  QList<GoodsReceiptLineDto> lines;
  QList<GrnAcceptedVarianceLine> poVariance;
  std::optional<QString> reviewFingerprint;  // handed back unchanged when finalizing
  static GoodsReceiptDetailDto fromJson(const Json &object);
  bool operator==(const GoodsReceiptDetailDto &) const = default;
};

struct SupplierInvoiceSummaryDto {
  QString id;
  QString invoiceNo;
  QString supplierId;
  QString supplierName;
  std::optional<QString> grnId;
  std::optional<QString> grnNo;
  qint64 invoiceDate = 0;
  qint64 dueDate = 0;
  qint64 amountMinor = 0;
  qint64 paidMinor = 0;
  QString status = QStringLiteral("unpaid");
  bool isOverdue = false;
  qint64 createdAt = 0;
  qint64 updatedAt = 0;
  static SupplierInvoiceSummaryDto fromJson(const Json &object);
  bool operator==(const SupplierInvoiceSummaryDto &) const = default;
};

struct SupplierPaymentDto {
  QString id;
  QString paymentNo;
  std::optional<QString> invoiceId;
  qint64 amountMinor = 0;
  QString method = QStringLiteral("cash");
  std::optional<QString> reference;
  qint64 paidAt = 0;
  std::optional<QString> notes;
  qint64 createdAt = 0;
  static SupplierPaymentDto fromJson(const Json &object);
  bool operator==(const SupplierPaymentDto &) const = default;
};

struct SupplierInvoiceDetailDto {
  SupplierInvoiceSummaryDto summary;
  std::optional<QString> notes;
  QList<SupplierPaymentDto> payments;
  static SupplierInvoiceDetailDto fromJson(const Json &object);
  bool operator==(const SupplierInvoiceDetailDto &) const = default;
};

// The answer to a change of an invoice's dispute flag: its "status" and "changed" are only checked for their
// kinds; callers use only the success of the call.
struct SupplierInvoiceDisputeResultDto {
  static SupplierInvoiceDisputeResultDto fromJson(const Json &object);
  bool operator==(const SupplierInvoiceDisputeResultDto &) const = default;
};

using GoodsReceiptAttachmentDto = PaperAttachmentDto;

// A downloaded attachment: its bytes (maybe none) under the file name the caller gave.
struct GoodsReceiptAttachmentFile {
  QByteArray bytes;
  QString fileName;
  bool operator==(const GoodsReceiptAttachmentFile &) const = default;
};

// The built-in sample rows of the lists.
QList<SupplierDto> mockSuppliers();
QList<PurchaseOrderSummaryDto> mockPurchaseOrders();
QList<GoodsReceiptSummaryDto> mockGoodsReceipts();
QList<SupplierInvoiceSummaryDto> mockSupplierInvoices();
QList<SupplierPaymentDto> mockSupplierPayments();

class PurchasingClient {
 public:
  explicit PurchasingClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The first 50 active suppliers; "q" only for a search text that is not empty.
  QCoro::Task<PurchasingResult<PurchasingPage<SupplierDto>>> listSuppliers(std::optional<QString> q = std::nullopt);
  QCoro::Task<PurchasingResult<SupplierDto>> getSupplier(QString id);
  QCoro::Task<PurchasingResult<SupplierDto>> createSupplier(SupplierWriteBody body);
  // What the shop owes its suppliers; none (not 0) when the server could not be reached or failed.
  QCoro::Task<PurchasingResult<std::optional<qint64>>> supplierPayablesTotalMinor();
  QCoro::Task<PurchasingResult<PurchasingPage<PurchaseOrderSummaryDto>>> listPurchaseOrders(int limit,
                                                                                           bool open = false);
  QCoro::Task<PurchasingResult<PurchaseOrderDetailDto>> getPurchaseOrder(QString id);
  QCoro::Task<PurchasingResult<PurchasingPage<GoodsReceiptSummaryDto>>> listGoodsReceipts(
      int limit, std::optional<QString> status = std::nullopt, std::optional<QString> supplierId = std::nullopt);
  QCoro::Task<PurchasingResult<GoodsReceiptDetailDto>> getGoodsReceipt(QString id);
  // POST ".../cancel" without a body; retried like the reads only where the API client's write rule allows.
  QCoro::Task<PurchasingResult<std::monostate>> cancelGoodsReceipt(QString id);

  // The 10 most recent of one supplier ("supplier_id" only when not empty); the sample rows stand in for
  // any supplier when the server cannot be reached.
  QCoro::Task<PurchasingResult<PurchasingPage<SupplierInvoiceSummaryDto>>> listSupplierInvoices(QString supplierId);
  QCoro::Task<PurchasingResult<SupplierInvoiceDetailDto>> getSupplierInvoice(QString id);
  QCoro::Task<PurchasingResult<PurchasingPage<SupplierPaymentDto>>> listSupplierPayments(QString supplierId);
  // A raw PATCH of {"disputed", "note" when not empty}, sent once. Any refused or failed exchange is
  // transient with the exchange's text; a 2xx answer with "ok" false is read by its code.
  QCoro::Task<PurchasingResult<SupplierInvoiceDisputeResultDto>> setSupplierInvoiceDisputed(QString invoiceId,
                                                                                            bool disputed,
                                                                                            QString note);

  QCoro::Task<PurchasingResult<QList<GoodsReceiptAttachmentDto>>> listGrnAttachments(QString grnId);
  // One multipart part "file"; 30 s to send and 30 s to answer; sent once.
  QCoro::Task<PurchasingResult<GoodsReceiptAttachmentDto>> uploadGrnAttachment(QByteArray bytes, QString contentType,
                                                                              QString fileName, QString grnId);
  QCoro::Task<PurchasingResult<GoodsReceiptAttachmentFile>> downloadGrnAttachment(QString grnId, QString attachmentId,
                                                                                  QString fileName);
  QCoro::Task<PurchasingResult<std::monostate>> deleteGrnAttachment(QString grnId, QString attachmentId);

 private:
  std::shared_ptr<ApiClient> api_;
};

// Null without a workspace client.
extern const Provider<std::shared_ptr<PurchasingClient>> purchasingClientProvider;

}  // namespace tavro
