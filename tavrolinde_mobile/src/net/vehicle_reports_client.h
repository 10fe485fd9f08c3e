// The five dealer reports of the motors vertical, computed by the server and only read here: documents about
// to expire, booking deposits held, lead conversion, stock ageing and the sales summary.
//
// Read by the vehicle client's rules (vehicle_client.h); a key of the wrong JSON type is a
// VehicleUnknownError with the reader's text. A real-number key takes any JSON number. A report time sent as
// a number is in seconds since the epoch. Failures map as the vehicle client's, except that only "not_found"
// is not found: the unit, lead and booking codes stay refusals with their code.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/vehicle_api_error.h"
#include "tavrolinde_mobile/src/net/vehicle_report_records.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class VehicleReportsClient {
 public:
  static constexpr int kPageSize = 30;

  explicit VehicleReportsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/vehicles/reports/documents-expiring": "within_days", "limit" 30, then "doc_type" and "cursor"
  // when non-empty.
  QCoro::Task<Result<VehicleDocumentsExpiringReportDto, VehicleApiError>> documentsExpiring(
      std::optional<QString> cursor, std::optional<QString> docType, qint64 withinDays);
  // GET "/api/vehicles/reports/deposits-held": "limit", then "cursor" when non-empty.
  QCoro::Task<Result<VehicleDepositsHeldReportDto, VehicleApiError>> depositsHeld(
      qint64 limit, std::optional<QString> cursor = std::nullopt);
  // GET "/api/vehicles/reports/lead-conversion": "from", "to" (epoch seconds).
  QCoro::Task<Result<VehicleLeadConversionReportDto, VehicleApiError>> leadConversion(qint64 from, qint64 to);
  // GET "/api/vehicles/reports/stock-aging": "limit" 30, then "cursor" when non-empty.
  QCoro::Task<Result<VehicleStockAgingReportDto, VehicleApiError>> stockAging(
      std::optional<QString> cursor = std::nullopt);
  // GET "/api/vehicles/reports/summary": "from", "to" (epoch seconds).
  QCoro::Task<Result<VehicleReportSummaryDto, VehicleApiError>> summary(qint64 from, qint64 to);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without the active workspace's API client; rebuilt with it.
extern const Provider<std::shared_ptr<VehicleReportsClient>> vehicleReportsClientProvider;

}  // namespace tavro
