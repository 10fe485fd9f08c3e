// The online client of supplier returns: goods sent back to the supplier they were bought from. It lists
// and reads returns, lists the stock that can be returned by supplier, creates a draft from chosen batch
// and unit lines, finalizes it, records the supplier's credit and reopens it (the last three under a
// manager's attestation, sent as given), and lists, uploads, downloads and deletes a return's files.
//
// Errors are the returns' own family; there are no sample rows and nothing is kept between calls. An
// answer holding a field of the wrong kind is SupplierReturnsUnknownError "Unexpected answer: …" with one
// crash-log entry. Files go over the raw exchange, sent once; their refusals are read from the body
// whatever the status (a 500 with a "forbidden" body is a validation error).
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/paper_attachment.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <variant>

namespace tavro {

enum class SupplierReturnsErrorKind { unknown, transient, validation, notFound, unauthorized };

class SupplierReturnsError {
 public:
  SupplierReturnsError(SupplierReturnsErrorKind kind, QString message, QString code = {},
                       std::optional<Json> details = std::nullopt)
      : kind_(kind), message_(std::move(message)), code_(std::move(code)), details_(std::move(details)) {}
  SupplierReturnsErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  std::optional<QString> code() const {
    return kind_ == SupplierReturnsErrorKind::validation ? std::optional<QString>(code_) : std::nullopt;
  }
  // The refusal's details object, where a manager-PIN refusal carries its reason.
  const std::optional<Json> &details() const { return details_; }
  // For "manager_pin_invalid": the details' "pin_reason" when it is a text; none otherwise.
  std::optional<QString> pinReason() const;
  // "SupplierReturnsUnknownError", "SupplierReturnsTransientError", "SupplierReturnsValidationError",
  // "SupplierReturnsNotFoundError", "SupplierReturnsUnauthorizedError".
  QString typeName() const;
  bool operator==(const SupplierReturnsError &) const = default;

 private:
  SupplierReturnsErrorKind kind_;
  QString message_;
  QString code_;
  std::optional<Json> details_;
};

template <class T>
using SupplierReturnsResult = Result<T, SupplierReturnsError>;

SupplierReturnsError mapSupplierReturnsError(const AuthApiError &error);

struct SupplierReturnSummaryDto {
  QString id;
  QString returnNo;
  QString supplierName;
  QString status = QStringLiteral("draft");  // "draft", "finalized" or "credited"
  qint64 totalMinor = 0;
  qint64 creditMinor = 0;
  qint64 createdAt = 0;
  static SupplierReturnSummaryDto fromJson(const Json &object);
  bool operator==(const SupplierReturnSummaryDto &) const = default;
};

struct SupplierReturnLineDto {
  QString id;
  QString productName;
  std::optional<QString> variantLabel;  // trimmed; none when blank or not a text
  std::optional<QString> batchNo;
  std::optional<QString> batchId;  // the batch a batch line takes its goods from
  qint64 qty = 0;
  qint64 costMinor = 0;
  qint64 lineTotalMinor = 0;
  std::optional<QString> unitId;
  std::optional<QString> serialNo;
  std::optional<QString> imei;
  // A serialized unit's line: a unit id that is not empty (a space counts).
  bool isUnitLine() const { return unitId && !unitId->isEmpty(); }
  static SupplierReturnLineDto fromJson(const Json &object);
  bool operator==(const SupplierReturnLineDto &) const = default;
};

struct SupplierReturnDetailDto {
  SupplierReturnSummaryDto summary;
  std::optional<QString> notes;
  QList<SupplierReturnLineDto> lines;
  static SupplierReturnDetailDto fromJson(const Json &object);
  bool operator==(const SupplierReturnDetailDto &) const = default;
};

struct SupplierReturnsPageDto {
  QList<SupplierReturnSummaryDto> items;
  std::optional<QString> nextCursor;  // present: more follow
  static SupplierReturnsPageDto fromJson(const Json &data);
  bool operator==(const SupplierReturnsPageDto &) const = default;
};

struct ReturnableBatchLineDto {
  QString batchId;
  QString batchNo;
  QString productId;
  QString productName;
  std::optional<QString> variantLabel;
  qint64 qtyOnHand = 0;
  qint64 costMinor = 0;
  std::optional<qint64> daysUntilExpiry;  // negative once expired
  std::optional<QString> bucket;          // "expired", "urgent", "soon" or another class
  static ReturnableBatchLineDto fromJson(const Json &object);
  bool operator==(const ReturnableBatchLineDto &) const = default;
};

struct ReturnableUnitLineDto {
  QString unitId;
  QString productId;
  QString productName;
  std::optional<QString> variantLabel;
  std::optional<QString> serialNo;
  std::optional<QString> imei;
  std::optional<QString> conditionGrade;
  std::optional<QString> color;
  std::optional<QString> storage;
  qint64 costMinor = 0;
  // The serial number, else the IMEI, else the unit id (each only when not empty).
  QString displayIdentifier() const;
  static ReturnableUnitLineDto fromJson(const Json &object);
  bool operator==(const ReturnableUnitLineDto &) const = default;
};

struct ReturnableSupplierGroupDto {
  std::optional<QString> supplierId;  // none: not assigned to a supplier
  std::optional<QString> supplierName;
  qint64 batchCount = 0;
  qint64 unitCount = 0;
  qint64 urgentCount = 0;
  QList<ReturnableBatchLineDto> batchLines;
  QList<ReturnableUnitLineDto> unitLines;
  static ReturnableSupplierGroupDto fromJson(const Json &object);
  bool operator==(const ReturnableSupplierGroupDto &) const = default;
};

struct ReturnableStockDto {
  QList<ReturnableSupplierGroupDto> suppliers;
  static ReturnableStockDto fromJson(const Json &data);
  bool operator==(const ReturnableStockDto &) const = default;
};

// One line of a new return, written by the caller.
struct SupplierReturnCreateLine {
  QString productId;
  std::optional<QString> batchId;
  std::optional<QString> unitId;
  qint64 qty = 0;  // 1 for a unit line
  qint64 costMinor = 0;
  QString reason;  // "near_expiry", "expired", "damaged", "defective", "overstock" or "other"
  // "product_id", "batch_id" and "unit_id" only when set, "qty", "cost_minor", "reason".
  Json toJson() const;
};

struct SupplierReturnFinalizeResult {
  QStringList skippedUnitIds;  // sold before the finalize, so not returned
  static SupplierReturnFinalizeResult fromJson(const Json &data);
  bool operator==(const SupplierReturnFinalizeResult &) const = default;
};

struct SupplierReturnCreditResult {
  QString id;
  static SupplierReturnCreditResult fromJson(const Json &data);
  bool operator==(const SupplierReturnCreditResult &) const = default;
};

struct SupplierReturnReopenResult {
  QString id;
  static SupplierReturnReopenResult fromJson(const Json &data);
  bool operator==(const SupplierReturnReopenResult &) const = default;
};

// The filters of the returns list; an empty text is no filter.
struct SupplierReturnsListQuery {
  std::optional<QString> supplierId;
  std::optional<QString> status;
  std::optional<QString> search;
  std::optional<QString> cursor;
  std::optional<qint64> from;  // Unix seconds
  std::optional<qint64> to;
  int limit = 50;
};

using SupplierReturnAttachmentDto = PaperAttachmentDto;

struct SupplierReturnAttachmentFile {
  QByteArray bytes;
  QString fileName;  // as the caller gave it
  QString contentType = QStringLiteral("application/octet-stream");  // the answer's, parameters aside
  bool operator==(const SupplierReturnAttachmentFile &) const = default;
};

class SupplierReturnsClient {
 public:
  explicit SupplierReturnsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<SupplierReturnsResult<SupplierReturnsPageDto>> list(SupplierReturnsListQuery query = {});
  QCoro::Task<SupplierReturnsResult<SupplierReturnDetailDto>> get(QString returnId);
  // What can go back, by supplier, looking 180 days ahead for expiry.
  QCoro::Task<SupplierReturnsResult<ReturnableStockDto>> returnableStock();
  QCoro::Task<SupplierReturnsResult<SupplierReturnDetailDto>> create(QString supplierId,
                                                                     QList<SupplierReturnCreateLine> lines);
  QCoro::Task<SupplierReturnsResult<SupplierReturnFinalizeResult>> finalize(QString returnId, QString managerPinHash,
                                                                            QString managerUserId);
  // "note" only when given and not empty.
  QCoro::Task<SupplierReturnsResult<SupplierReturnCreditResult>> credit(QString returnId, qint64 creditMinor,
                                                                        QString managerPinHash, QString managerUserId,
                                                                        std::optional<QString> note = std::nullopt);
  QCoro::Task<SupplierReturnsResult<SupplierReturnReopenResult>> reopen(QString returnId, QString managerPinHash,
                                                                        QString managerUserId);

  QCoro::Task<Result<QList<SupplierReturnAttachmentDto>, SupplierReturnsError>> listAttachments(QString returnId);
  // One multipart part "file"; 30 s to send and 30 s to answer; sent once.
  QCoro::Task<SupplierReturnsResult<SupplierReturnAttachmentDto>> uploadAttachment(QString returnId, QByteArray bytes,
                                                                                   QString fileName,
                                                                                   QString contentType);
  QCoro::Task<SupplierReturnsResult<SupplierReturnAttachmentFile>> downloadAttachment(QString returnId,
                                                                                      QString attachmentId,
                                                                                      QString fileName);
  QCoro::Task<SupplierReturnsResult<std::monostate>> deleteAttachment(QString returnId, QString attachmentId);

 private:
  std::shared_ptr<ApiClient> api_;
};

// Null without a workspace client.
extern const Provider<std::shared_ptr<SupplierReturnsClient>> supplierReturnsClientProvider;

}  // namespace tavro
