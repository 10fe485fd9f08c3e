// The motors vertical's reports as the server sends them: papers expiring, deposits held, lead conversion by
// salesman, stock aging and the period's summary.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

struct VehicleDocExpiringRowDto {
  QString id;
  QString docType = QStringLiteral("tax_token");
  qint64 expiresAt = 0;  // epoch seconds
  qint64 daysToExpiry = 0;
  std::optional<QString> band;
  std::optional<QString> vinChassis;
  std::optional<QString> registrationNo;
  QString unitStatus = QStringLiteral("available");
  // JSON true or the number 1.
  bool listed = false;

  static VehicleDocExpiringRowDto fromJson(const Json &object);
  bool operator==(const VehicleDocExpiringRowDto &) const = default;
};

struct VehicleDocumentsExpiringReportDto {
  // From the "counts" object; all 0 when it is none.
  qint64 expired = 0;
  qint64 within30 = 0;
  qint64 within60 = 0;
  qint64 total = 0;
  QList<VehicleDocExpiringRowDto> items;
  std::optional<QString> nextCursor;

  static VehicleDocumentsExpiringReportDto fromJson(const Json &object);
  bool operator==(const VehicleDocumentsExpiringReportDto &) const = default;
};

struct VehicleDepositHeldRowDto {
  QString id;
  QString vehicleUnitId;
  QString buyerName;
  QString buyerPhone;
  qint64 depositPaisa = 0;
  // Epoch seconds or an ISO-8601 text, in local time.
  std::optional<QDateTime> holdUntil;

  static VehicleDepositHeldRowDto fromJson(const Json &object);
  bool operator==(const VehicleDepositHeldRowDto &) const = default;
};

struct VehicleDepositsHeldReportDto {
  qint64 totalDepositPaisa = 0;
  qint64 count = 0;
  QList<VehicleDepositHeldRowDto> items;
  std::optional<QString> nextCursor;

  static VehicleDepositsHeldReportDto fromJson(const Json &object);
  bool operator==(const VehicleDepositsHeldReportDto &) const = default;
};

struct VehicleLeadConversionAssigneeDto {
  std::optional<QString> assignedUserId;
  std::optional<QString> assignedUserName;
  qint64 leads = 0;
  qint64 won = 0;
  // The server's figure, kept as it is.
  double conversionRate = 0.0;

  static VehicleLeadConversionAssigneeDto fromJson(const Json &object);
  bool operator==(const VehicleLeadConversionAssigneeDto &) const = default;
};

struct VehicleLeadConversionReportDto {
  qint64 leads = 0;
  qint64 won = 0;
  double conversionRate = 0.0;
  QList<VehicleLeadConversionAssigneeDto> byAssignee;

  static VehicleLeadConversionReportDto fromJson(const Json &object);
  bool operator==(const VehicleLeadConversionReportDto &) const = default;
};

struct VehicleStockAgingUnitDto {
  QString id;
  std::optional<QString> branchId;
  QString vehicleClass = QStringLiteral("car");
  std::optional<QString> vinChassis;
  std::optional<QString> registrationNo;
  qint64 pricePaisa = 0;
  qint64 daysInStock = 0;
  // "0-30", "31-60", "61-90" or "90+".
  QString bucket = QStringLiteral("0-30");

  static VehicleStockAgingUnitDto fromJson(const Json &object);
  bool operator==(const VehicleStockAgingUnitDto &) const = default;
};

struct VehicleStockAgingReportDto {
  // The "buckets" object's "0-30", "31-60", "61-90" and "90+"; all 0 when it is none.
  qint64 bucket0To30 = 0;
  qint64 bucket31To60 = 0;
  qint64 bucket61To90 = 0;
  qint64 bucketOver90 = 0;
  QList<VehicleStockAgingUnitDto> items;
  std::optional<QString> nextCursor;

  static VehicleStockAgingReportDto fromJson(const Json &object);
  bool operator==(const VehicleStockAgingReportDto &) const = default;
};

struct VehicleSalesmanRollupDto {
  std::optional<QString> cashierUserId;
  std::optional<QString> cashierName;
  qint64 unitsSold = 0;
  std::optional<qint64> marginPaisa;

  static VehicleSalesmanRollupDto fromJson(const Json &object);
  bool operator==(const VehicleSalesmanRollupDto &) const = default;
};

struct VehicleReportSummaryDto {
  qint64 windowDays = 0;
  // From the "counts" object.
  qint64 available = 0;
  qint64 booked = 0;
  qint64 sold = 0;
  qint64 listed = 0;
  qint64 unitsSold = 0;
  QList<VehicleSalesmanRollupDto> bySalesman;
  // Absent, not 0, when the server leaves them out (a role that may not see costs).
  std::optional<qint64> grossMarginPaisa;
  std::optional<qint64> linesWithoutCost;

  static VehicleReportSummaryDto fromJson(const Json &object);
  bool operator==(const VehicleReportSummaryDto &) const = default;
};

}  // namespace tavro
