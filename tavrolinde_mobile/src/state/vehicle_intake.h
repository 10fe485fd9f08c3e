// Taking a vehicle into stock as the intake pages do it: the catalogue search of its make, model or trim,
// the proposal of an entry the catalogue lacks, and the product a new identity becomes, kept on the device
// as soon as the server made it, so that the stock list, the unit, its bookings and its receipt name the
// model before the next catalogue pull brings it.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"
#include "tavrolinde_mobile/src/net/vehicle_catalog_hit.h"
#include "tavrolinde_mobile/src/net/vehicle_intake_records.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Whether the catalogue can be asked: a workspace is active.
bool vehicleCatalogAvailable(ProviderContainer &container);

struct VehicleCatalogSearch {
  bool failed = false;
  QList<VehicleCatalogHit> hits;
};
// The catalogue's entries for the text within the class (every class when empty). None, nothing asked,
// without a workspace.
QCoro::Task<std::optional<VehicleCatalogSearch>> searchVehicleCatalog(ProviderContainer &container, QString text,
                                                                      QString vehicleClass);
// Proposes an entry of `kind` ("make", "model" or "trim") to the catalogue; whatever it answers is left (the
// proposal only helps the catalogue grow). Nothing without a workspace.
QCoro::Task<void> proposeVehicleCatalogEntry(ProviderContainer &container, QString kind, QString make, QString model,
                                             QString trim, QString vehicleClass);

struct VehicleIntakeProduct {
  std::optional<QString> id;  // the product made; none when it was not
  bool offline = false;       // not made for want of a connection
  QString failure;            // the server's message when it was not made
};
// Makes the local product `name` (no price) with the catalogue picture, and keeps it on the device. None,
// nothing sent, without a workspace. A store that is not open or refuses the row still has the product on
// the server; the pull writes it later.
QCoro::Task<std::optional<VehicleIntakeProduct>> makeVehicleIntakeProduct(ProviderContainer &container, QString name,
                                                                          std::optional<QString> catalogImageKey);

// Whether a seller's intake can be sent now: a workspace is active.
bool vehicleIntakeAvailable(ProviderContainer &container);
// Sends the seller's phone a code; none, nothing sent, without a workspace.
QCoro::Task<std::optional<Result<VehicleOtpRequestResult, VehicleIntakeError>>> requestVehicleSellerCode(ProviderContainer &container,
                                                                                                       QString phone);
// Checks the code sent to the seller's phone; none, nothing sent, without a workspace.
QCoro::Task<std::optional<Result<qint64, VehicleIntakeError>>> verifyVehicleSellerCode(ProviderContainer &container, QString code,
                                                                                      QString phone);
// Records a unit bought from a seller with the seller's identity check, at once (the server makes the unit);
// sent again after a lost answer under the key it went with. None, nothing sent, without a workspace.
QCoro::Task<std::optional<Result<VehicleIntakeResult, VehicleIntakeError>>> submitVehicleSellerIntake(ProviderContainer &container,
                                                                                                    QString acquiredVia, Json kyc,
                                                                                                    Json unit);
// Takes a unit of the dealer's existing stock in offline: queues its create and stores it as available, not
// listed (one transaction). None, nothing stored, while the database is not open; else the unit's "veh_" id.
// Throws what the database throws, having stored nothing.
std::optional<QString> takeVehicleIntoStock(ProviderContainer &container, const VehicleUnitCreateFields &fields);

}  // namespace tavro
