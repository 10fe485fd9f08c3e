// The dealer's vehicle units as the stock pages read and change them: a page of the list (the server's when
// it answers, written through to the device's mirror, else the mirror's own), one unit from the mirror, the
// catalogue names the cards show, and the offline listing switch and edit, which travel as outbox rows.
// Without the mirror (no database open, no workspace) reads answer nothing and writes store nothing.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Where a page of a vehicle list came from, and so where its cursor goes back to.
enum class VehiclePageSource { server, local };

template <class Row>
struct VehicleListPage {
  QList<Row> rows;
  std::optional<QString> cursor;  // none on the last page
  VehiclePageSource source = VehiclePageSource::server;
};

// A page of units under the filters (their cursor is not read): the server's page after `serverCursor`, led
// on a first server page by the units created here and not yet sent; when the server does not answer, the
// mirror's page after `localCursor`. None when neither can be read.
QCoro::Task<std::optional<VehicleListPage<VehicleUnitRow>>> readVehicleUnitsPage(ProviderContainer &container,
                                                                                 VehicleUnitListOptions filters,
                                                                                 std::optional<QString> serverCursor,
                                                                                 std::optional<QString> localCursor,
                                                                                 int pageSize);
// The newest `limit` units of the mirror under the filters; empty without the mirror. Throws what the
// database throws.
QList<VehicleUnitRow> listVehicleUnits(ProviderContainer &container, int limit, const VehicleUnitListOptions &filters = {});

// Whether the vehicle server can be asked: a workspace is active.
bool vehicleServerAvailable(ProviderContainer &container);
// Whether the mirror is open.
bool vehicleUnitsReadable(ProviderContainer &container);
std::optional<VehicleUnitRow> findVehicleUnit(ProviderContainer &container, const QString &unitId);

// The catalogue's name of a unit's product; none without a product, without the catalogue or on a failed read.
std::optional<QString> vehicleProductName(ProviderContainer &container, const std::optional<QString> &productId);
// The names of the products found among `productIds`, by id; empty while the catalogue is not open.
QHash<QString, QString> vehicleProductNames(ProviderContainer &container, const QStringList &productIds);
// A unit's title on a booking: the product's name, else its VIN, else the unit id.
QString vehicleUnitTitle(ProviderContainer &container, const QString &unitId);
// A unit as a row of another record names it: the model's name and its chassis number ("Model · chassis"),
// or the one of the two that is known; none while the mirror does not hold the unit or cannot be read.
std::optional<QString> vehicleUnitLabel(ProviderContainer &container, const QString &unitId);
// Brings into the mirror the units among `unitIds` it does not hold yet, from the server's list of units (a
// unit opened only by a booking, a test drive or a report, before the stock list was ever loaded). Whether
// any unit was written; false without a server or the mirror, or when the server does not answer.
QCoro::Task<bool> mirrorMissingVehicleUnits(ProviderContainer &container, QStringList unitIds);

// Queues the listing switch of a unit and writes the flag (one transaction). False, nothing queued, without
// the mirror. Throws what the database throws.
bool setVehicleUnitListed(ProviderContainer &container, const QString &unitId, bool listed);
// Queues an edit of a unit and writes the given columns. None (nothing written) without the mirror; false
// when the fields change nothing. Throws what the database throws.
std::optional<bool> editVehicleUnit(ProviderContainer &container, const QString &unitId, const VehicleUnitUpdateFields &fields);

}  // namespace tavro
