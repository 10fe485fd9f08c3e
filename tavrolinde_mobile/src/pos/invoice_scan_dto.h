// The invoice scans as the server reports them and the closed error family of their client. Readers take a
// missing or null key as its default; a text or number key holding another kind of JSON value throws
// WireFieldTypeError (a fault of the answer, which the client decides how to surface). Flags are true only
// for the boolean true, a list that is not a list reads as empty and an object that is not one as absent.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

enum class InvoiceScanErrorKind { unknown, transient, validation, notFound, unauthorized };

class InvoiceScanError {
 public:
  using Kind = InvoiceScanErrorKind;

  InvoiceScanError() = default;
  InvoiceScanError(Kind kind, QString message) : kind_(kind), message_(std::move(message)) {}

  static InvoiceScanError unknown(QString message) { return {Kind::unknown, std::move(message)}; }
  static InvoiceScanError transient(QString message) { return {Kind::transient, std::move(message)}; }
  static InvoiceScanError notFound(QString message) { return {Kind::notFound, std::move(message)}; }
  static InvoiceScanError unauthorized(QString message) { return {Kind::unauthorized, std::move(message)}; }
  // `details` is the refusal's details object, passed on untouched.
  static InvoiceScanError validation(QString code, QString message, std::optional<Json> details = std::nullopt);

  Kind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // The wire code of a validation error; none for the other kinds.
  std::optional<QString> code() const;
  const std::optional<Json> &details() const { return details_; }
  bool isTransient() const { return kind_ == Kind::transient; }

  // The class name the error texts read: "InvoiceScanTransientError", "InvoiceScanNotFoundError", ...
  QString typeName() const;
  bool operator==(const InvoiceScanError &) const = default;

 private:
  Kind kind_ = Kind::unknown;
  QString message_;
  QString code_;
  std::optional<Json> details_;
};

struct InvoiceMatchCandidateDto {
  QString productId;
  QString name;
  std::optional<QString> genericName;
  double confidence = 0;  // 0 to 1
  std::optional<qint64> packSize;
  std::optional<QString> baseUom;
  std::optional<QString> dosageForm;
  std::optional<QString> uomHierarchyJson;

  static InvoiceMatchCandidateDto fromJson(const Json &object);
  bool operator==(const InvoiceMatchCandidateDto &) const = default;
};

struct InvoiceExtractLineDto {
  QString name;
  std::optional<QString> pack;
  std::optional<qint64> qty;
  std::optional<qint64> unitPriceMinor;
  std::optional<QString> batchNo;
  std::optional<QString> expiry;
  bool expiryPrinted = false;
  std::optional<qint64> bonusQty;
  std::optional<qint64> lineVatMinor;
  std::optional<qint64> lineDiscountMinor;
  std::optional<InvoiceMatchCandidateDto> best;
  QList<InvoiceMatchCandidateDto> candidates;
  // Only with a best product present.
  bool preselect = false;
  // Lead of the best over the runner-up, a fraction (0.12 is 12 %).
  std::optional<double> margin;

  static InvoiceExtractLineDto fromJson(const Json &object);
  bool operator==(const InvoiceExtractLineDto &) const = default;
};

struct InvoiceScanDetailDto {
  QString id;
  // "pending", "extracting" or a terminal status ("extracted", "failed", "confirmed", "discarded").
  QString status = QStringLiteral("extracted");
  std::optional<QString> invoiceNo;
  QList<InvoiceExtractLineDto> lines;
  std::optional<qint64> pageNo;
  std::optional<qint64> pageCount;
  std::optional<qint64> netPayableMinor;
  // The reader stopped before the end of the table.
  bool partial = false;

  // The read failed, or found no line: the review offers manual entry.
  bool failed() const { return status == QLatin1String("failed") || lines.isEmpty(); }

  static InvoiceScanDetailDto fromJson(const Json &object);
  bool operator==(const InvoiceScanDetailDto &) const = default;
};

struct InvoiceScanSummaryDto {
  QString id;
  QString status = QStringLiteral("pending");
  std::optional<QString> goodsReceiptId;
  qint64 createdAt = 0;
  std::optional<QString> invoiceNo;  // the supplier's invoice number, once the sheet is read

  static InvoiceScanSummaryDto fromJson(const Json &object);
  bool operator==(const InvoiceScanSummaryDto &) const = default;
};

struct InvoiceConfirmLine {
  QString productId;
  QString batchNo;
  qint64 expiryDate = 0;  // epoch seconds
  qint64 qtyReceived = 0;
  qint64 unitCostMinor = 0;
  std::optional<qint64> mrpMinor;
  std::optional<qint64> vatMinor;
  std::optional<qint64> discountMinor;

  // The optional amounts are written whenever present, 0 included.
  Json toJson() const;
  bool operator==(const InvoiceConfirmLine &) const = default;
};

struct InvoiceConfirmBody {
  QString supplierId;
  QString branchId;
  QList<InvoiceConfirmLine> lines;
  std::optional<QString> supplierInvoiceNo;
  std::optional<qint64> vatMinor;
  std::optional<qint64> discountMinor;
  std::optional<qint64> invoiceAmountMinor;

  // Keys in the order "supplier_id", "branch_id", "lines", "supplier_invoice_no", "vat_minor",
  // "discount_minor", "invoice_no", "invoice_amount_minor"; the header amounts only above 0, the invoice
  // amount (with the number again as "invoice_no") only beside a number.
  Json toJson() const;
  bool operator==(const InvoiceConfirmBody &) const = default;
};

struct InvoiceConfirmResult {
  QString goodsReceiptId;

  static InvoiceConfirmResult fromJson(const Json &object);
  bool operator==(const InvoiceConfirmResult &) const = default;
};

}  // namespace tavro
