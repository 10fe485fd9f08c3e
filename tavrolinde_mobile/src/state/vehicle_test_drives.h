// The dealer's test drives as the test-drive page reads and changes them: a tab's drives from the mirror, the
// server's drives written through to it, and the offline proposal and its moves, which travel as outbox rows.
// The leads the page names and picks from come from the leads' mirror.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_lead_rows.h"
#include "tavrolinde_mobile/src/db/vehicle_test_drive_rows.h"
#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"

#include <QHash>

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// The drives of a tab: "upcoming" (the drives still to come) or a status. Empty without the mirror or when
// it cannot be read.
QList<TestDriveBookingRow> vehicleTestDrivesOf(ProviderContainer &container, const QString &tab);
// Asks the server for the tab's drives and writes each into the mirror (one it cannot hold is skipped). A
// failed call is silent: the mirror keeps what it has.
QCoro::Task<void> refreshVehicleTestDrives(ProviderContainer &container, QString tab);

// A lead from the mirror; none without one or without the mirror. Throws what the database throws.
std::optional<VehicleLeadRow> findVehicleLead(ProviderContainer &container, const QString &leadId);
// The newest `limit` leads of the mirror; empty without it. Throws what the database throws.
QList<VehicleLeadRow> listVehicleLeads(ProviderContainer &container, int limit);

// What a new drive can be proposed for: the leads, and the units a buyer can still drive (neither sold nor
// returned), with the names of their models.
struct TestDriveChoices {
  QList<VehicleLeadRow> leads;
  QList<VehicleUnitRow> units;
  QHash<QString, QString> modelNames;  // by product id
};
// From the mirror as it stands; empty without it. Throws what the database throws.
TestDriveChoices localTestDriveChoices(ProviderContainer &container, int limit);
// The server's newest leads and units (written through to the mirror), so the picker holds them whether or
// not their own pages were opened; the mirror's where the server does not answer.
QCoro::Task<TestDriveChoices> readTestDriveChoices(ProviderContainer &container, int limit);

// Queues a drive's new time or status (either or both) and writes them. False, nothing queued, without the
// mirror or the outbox. Throws what the database throws.
bool moveVehicleTestDrive(ProviderContainer &container, const QString &testDriveId, const std::optional<QDateTime> &scheduledAt,
                          const std::optional<QString> &status);
// Queues a proposed drive of the lead in the unit at `scheduledAt` and stores it. False, nothing stored,
// without the mirror or the outbox. Throws what the database throws, having stored nothing.
bool proposeVehicleTestDrive(ProviderContainer &container, const std::optional<QString> &note, const QDateTime &scheduledAt,
                             const QString &leadId, const QString &unitId);

}  // namespace tavro
