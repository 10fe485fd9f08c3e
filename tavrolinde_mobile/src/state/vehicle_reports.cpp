/*
 * Passes each report request to the client of the workspace that was active when vehicleReports
 * built the object, and returns the answer or error unchanged. Each method copies the shared
 * client into its own coroutine before waiting and touches no member afterwards, so the object may
 * be destroyed while a request is running.
 */
#include "tavrolinde_mobile/src/state/vehicle_reports.h"

#include "tavrolinde_mobile/src/net/vehicle_reports_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <utility>

namespace tavro {

QCoro::Task<Result<VehicleDocumentsExpiringReportDto, VehicleApiError>> VehicleReports::documentsExpiring(
    std::optional<QString> cursor, std::optional<QString> docType, qint64 withinDays) {
  // The client outlives the wait: the request holds it, not this handle alone.
  const std::shared_ptr<VehicleReportsClient> client = client_;
  // An absent cursor or type is passed on as absent, leaving its meaning to the client.
  co_return co_await client->documentsExpiring(std::move(cursor), std::move(docType), withinDays);
}

QCoro::Task<Result<VehicleDepositsHeldReportDto, VehicleApiError>> VehicleReports::depositsHeld(qint64 limit,
                                                                                                std::optional<QString> cursor) {
  const std::shared_ptr<VehicleReportsClient> client = client_;
  co_return co_await client->depositsHeld(limit, std::move(cursor));
}

QCoro::Task<Result<VehicleLeadConversionReportDto, VehicleApiError>> VehicleReports::leadConversion(qint64 from, qint64 to) {
  const std::shared_ptr<VehicleReportsClient> client = client_;
  // The two bounds go on as given: neither their order nor their range is checked here.
  co_return co_await client->leadConversion(from, to);
}

QCoro::Task<Result<VehicleStockAgingReportDto, VehicleApiError>> VehicleReports::stockAging(std::optional<QString> cursor) {
  const std::shared_ptr<VehicleReportsClient> client = client_;
  co_return co_await client->stockAging(std::move(cursor));
}

QCoro::Task<Result<VehicleReportSummaryDto, VehicleApiError>> VehicleReports::summary(qint64 from, qint64 to) {
  const std::shared_ptr<VehicleReportsClient> client = client_;
  co_return co_await client->summary(from, to);
}

std::shared_ptr<VehicleReports> vehicleReports(ProviderContainer &container) {
  std::shared_ptr<VehicleReportsClient> client = container.read(vehicleReportsClientProvider);
  // The methods use the client without a null test, so an object is built only around a real one.
  if (!client) return nullptr;
  return std::make_shared<VehicleReports>(std::move(client));
}

}  // namespace tavro
