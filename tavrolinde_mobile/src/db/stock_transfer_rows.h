// A branch-to-branch transfer as the device keeps it: its status, the batch lines and devices it carries, the
// lines of a draft, and the refusals of a step.
#pragma once

#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

enum class StockTransferStatus { draft, sent, received, cancelled };
QString toString(StockTransferStatus status);

enum class StockTransferComplianceReason { recalled, sample, expired };
QString toString(StockTransferComplianceReason reason);

struct StockTransfer {
  QString localId;
  std::optional<QString> transferNo;
  QString fromBranchId;
  QString toBranchId;
  StockTransferStatus status = StockTransferStatus::draft;
  std::optional<QString> notes;
  QDateTime createdAt;

  bool operator==(const StockTransfer &) const = default;
};

struct StockTransferDraftItem {
  QString batchId;
  QString productId;
  qint64 qty = 0;
};

struct StockTransferDraftUnit {
  QString unitId;
  QString productId;
};

struct StockTransferItem {
  QString batchId;
  QString productId;
  qint64 qty = 0;
  std::optional<QString> productName;
  std::optional<QString> batchNo;
  std::optional<QDateTime> expiryDate;
  std::optional<qint64> availableQty;  // the batch's local stock; none when the device does not hold it
  // "kg", "g", "L" or "ml" for a product sold by weight or volume, whose quantities are thousandths of the
  // kilogram or litre; none for one moved in whole units.
  std::optional<QString> weighedUnit;

  bool operator==(const StockTransferItem &) const = default;
};

struct StockTransferUnitItem {
  QString unitId;
  QString productId;
  std::optional<QString> productName;
  std::optional<QString> serialNo;
  std::optional<QString> imei;
  std::optional<QString> variantLabel;
  std::optional<QString> conditionGrade;

  // The IMEI, else the serial number, else the unit id.
  QString identityLabel() const;
  bool operator==(const StockTransferUnitItem &) const = default;
};

enum class StockTransferErrorKind {
  complianceBlocked,
  insufficientStock,
  sameBranch,
  noItems,
  actionMissingActor,
  actionMissingPin,
  missingPin,
  notSent,
  notDraft,
  notEditable,
  notFound,
  unitUnavailable,
};

struct StockTransferError {
  StockTransferErrorKind kind = StockTransferErrorKind::notFound;
  std::optional<StockTransferComplianceReason> reason;  // complianceBlocked
  QString batchId;                                     // insufficientStock
  qint64 available = 0;
  qint64 requested = 0;
  std::optional<QString> weighedUnit;                 // the unit the two figures are thousandths of
  QString unitLabel;                                   // unitUnavailable: the IMEI, serial or id

  // "StockTransferComplianceBlocked", "StockTransferInsufficientStock", ... after the kind.
  QString typeName() const;
  bool operator==(const StockTransferError &) const = default;
};

template <class T>
using StockTransferResult = Result<T, StockTransferError>;

}  // namespace tavro
