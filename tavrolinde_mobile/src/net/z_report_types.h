// The end-of-day summary of one branch's business date as the server computes it (z_report_client.h reads
// it): sales, refunds, voids, payments by provider, top products, cashiers, drug-law dispensing counts, the
// day's shift reconciliation, counter against online sales, delivered orders without a sale, the cash the
// drawer should hold and, for motor dealers, deposit and purchase money; and the errors of reading it.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <stdexcept>
#include <utility>

namespace tavro {

// A report key holding a value of the wrong JSON type.
class ZReportDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ZReportPaymentRow {
  QString provider = QStringLiteral("unknown");
  qint64 count = 0;
  qint64 totalMinor = 0;
  static ZReportPaymentRow fromJson(const Json &object);
  bool operator==(const ZReportPaymentRow &) const = default;
};

struct ZReportProductRow {
  QString sku;
  QString name;
  std::optional<QString> variantLabel;  // trimmed; none when blank
  qint64 totalQty = 0;
  qint64 totalMinor = 0;
  static ZReportProductRow fromJson(const Json &object);
  bool operator==(const ZReportProductRow &) const = default;
};

struct ZReportCashierRow {
  QString cashierUserId;
  std::optional<QString> cashierName;
  qint64 count = 0;
  qint64 totalMinor = 0;
  static ZReportCashierRow fromJson(const Json &object);
  bool operator==(const ZReportCashierRow &) const = default;
};

struct ZReportNcdRow {
  QString ncdClass;
  qint64 count = 0;
  qint64 totalQty = 0;
  static ZReportNcdRow fromJson(const Json &object);
  bool operator==(const ZReportNcdRow &) const = default;
};

// The day's closed shifts together.
struct ZReportShiftReconciliation {
  qint64 shiftCount = 0;
  qint64 totalFloatOpenedMinor = 0;
  qint64 totalExpectedCashMinor = 0;
  qint64 totalCountedCashMinor = 0;
  qint64 totalVarianceMinor = 0;  // counted minus expected
  qint64 driftOverrideCount = 0;
  static ZReportShiftReconciliation fromJson(const Json &object);
  bool operator==(const ZReportShiftReconciliation &) const = default;
};

// The cash the day's drawers should hold, part by part: expected = opening float + cash sales − cash refunds
// + dues collected in cash + cash receipts − approved drops − cash paid out ("drawer_expense_minor").
struct ZReportCashDrawer {
  qint64 openingFloatMinor = 0;
  qint64 cashSalesMinor = 0;
  qint64 cashRefundsMinor = 0;
  qint64 cashDuesMinor = 0;
  qint64 cashReceiptsMinor = 0;
  qint64 cashDropMinor = 0;
  qint64 paidOutMinor = 0;
  qint64 expectedCashMinor = 0;
  static ZReportCashDrawer fromJson(const Json &object);
  bool operator==(const ZReportCashDrawer &) const = default;
};

struct ZReportChannelBreakdown {
  qint64 counterCount = 0;
  qint64 counterTotalMinor = 0;
  qint64 onlineCount = 0;
  qint64 onlineTotalMinor = 0;
  static ZReportChannelBreakdown fromJson(const Json &object);
  bool operator==(const ZReportChannelBreakdown &) const = default;
};

// Online orders delivered without a recorded sale.
struct ZReportUnbookedOrders {
  qint64 count = 0;
  qint64 totalMinor = 0;
  static ZReportUnbookedOrders fromJson(const Json &object);
  bool operator==(const ZReportUnbookedOrders &) const = default;
};

struct ZReportVehicleMoneyLine {
  qint64 count = 0;
  qint64 totalMinor = 0;
  bool operator==(const ZReportVehicleMoneyLine &) const = default;
};

struct ZReportVehicleMoney {
  ZReportVehicleMoneyLine depositsTaken;
  ZReportVehicleMoneyLine depositsRefunded;
  qint64 depositCashMinor = 0;
  ZReportVehicleMoneyLine purchases;
  static ZReportVehicleMoney fromJson(const Json &object);
  bool operator==(const ZReportVehicleMoney &) const = default;
};

struct ZReportSummary {
  QString date;
  std::optional<QString> branchId;
  QString timezone = QStringLiteral("Asia/Dhaka");
  qint64 salesCount = 0;
  qint64 salesTotalMinor = 0;  // gross revenue
  QList<ZReportPaymentRow> paymentBreakdown;
  qint64 refundsCount = 0;
  qint64 refundsTotalMinor = 0;
  qint64 voidsCount = 0;
  QList<ZReportProductRow> topProducts;
  QList<ZReportCashierRow> cashierBreakdown;
  std::optional<qint64> firstSaleAt;  // epoch seconds
  std::optional<qint64> lastSaleAt;
  QList<ZReportNcdRow> ncdDispenses;
  qint64 antibioticDispensesCount = 0;
  qint64 antibioticDispensesWithoutRxCount = 0;
  ZReportShiftReconciliation shiftReconciliation;
  std::optional<QString> businessType;
  std::optional<ZReportChannelBreakdown> channelBreakdown;
  std::optional<qint64> drawerCashMinor;
  std::optional<ZReportCashDrawer> cashDrawer;  // "cash_drawer"
  qint64 onlineCashMinor = 0;
  ZReportUnbookedOrders unbookedDeliveredOrders;
  std::optional<ZReportVehicleMoney> vehicleMoney;
  std::optional<qint64> netRevenueMinor;

  // Throws ZReportDecodeError for a key of the wrong type.
  static ZReportSummary fromJson(const Json &object);
  bool operator==(const ZReportSummary &) const = default;
};

enum class ZReportErrorKind { noWorkspace, unauthorized, server, network };

class ZReportError {
 public:
  static ZReportError noWorkspace() { return ZReportError(ZReportErrorKind::noWorkspace, QStringLiteral("No active workspace")); }
  static ZReportError unauthorized(QString message) { return ZReportError(ZReportErrorKind::unauthorized, std::move(message)); }
  static ZReportError server(QString message) { return ZReportError(ZReportErrorKind::server, std::move(message)); }
  static ZReportError network(QString message) { return ZReportError(ZReportErrorKind::network, std::move(message)); }

  ZReportErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // "ZReportNoWorkspaceError", "ZReportUnauthorizedError", "ZReportServerError", "ZReportNetworkError".
  QString typeName() const;
  bool operator==(const ZReportError &) const = default;

 private:
  ZReportError(ZReportErrorKind kind, QString message) : kind_(kind), message_(std::move(message)) {}
  ZReportErrorKind kind_;
  QString message_;
};

}  // namespace tavro
