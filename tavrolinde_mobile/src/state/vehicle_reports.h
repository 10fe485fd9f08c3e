// The motors vertical's reports as the reports page reads them, each asked of the active workspace's server
// when a tab asks (nothing is kept on the device).
#pragma once

#include "tavrolinde_mobile/src/net/vehicle_api_error.h"
#include "tavrolinde_mobile/src/net/vehicle_report_records.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class ProviderContainer;
class VehicleReportsClient;

// The reports of one workspace: a tab holds it across its requests, so that a page asked for after a
// workspace switch still goes to the workspace the tab was showing.
class VehicleReports {
 public:
  static constexpr int kPageSize = 30;

  explicit VehicleReports(std::shared_ptr<VehicleReportsClient> client) : client_(std::move(client)) {}

  // The papers expiring within `withinDays`, of one type or every type, a page of 30 after the cursor.
  QCoro::Task<Result<VehicleDocumentsExpiringReportDto, VehicleApiError>> documentsExpiring(
      std::optional<QString> cursor, std::optional<QString> docType, qint64 withinDays);
  // The deposits held, `limit` after the cursor.
  QCoro::Task<Result<VehicleDepositsHeldReportDto, VehicleApiError>> depositsHeld(qint64 limit,
                                                                                  std::optional<QString> cursor = std::nullopt);
  // Leads won by salesman between two epoch seconds.
  QCoro::Task<Result<VehicleLeadConversionReportDto, VehicleApiError>> leadConversion(qint64 from, qint64 to);
  // The units in stock, oldest first, a page of 30 after the cursor.
  QCoro::Task<Result<VehicleStockAgingReportDto, VehicleApiError>> stockAging(std::optional<QString> cursor = std::nullopt);
  // The period's summary between two epoch seconds.
  QCoro::Task<Result<VehicleReportSummaryDto, VehicleApiError>> summary(qint64 from, qint64 to);

 private:
  std::shared_ptr<VehicleReportsClient> client_;
};

// The active workspace's reports; none without a workspace.
std::shared_ptr<VehicleReports> vehicleReports(ProviderContainer &container);

}  // namespace tavro
