/*
 * Serves the test-drive page from a local mirror and feeds that mirror from the server. Reading a
 * tab touches the repository alone, so a refresh must finish before its drives show in the next
 * read. Proposals and moves make no client call here: the repository gets the outbox writer and
 * does the queueing and storing. The picker's leads and units come from the server's first pages
 * or from the mirror, and both paths end in the same filter and name lookup.
 */
#include "tavrolinde_mobile/src/state/vehicle_test_drives.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/vehicle_leads_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_test_drives_repository.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_mobile/src/state/vehicle_leads.h"
#include "tavrolinde_mobile/src/state/vehicle_stock.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <exception>
#include <memory>

namespace tavro {

QList<TestDriveBookingRow> vehicleTestDrivesOf(ProviderContainer &container, const QString &tab) {
  const std::shared_ptr<VehicleTestDrivesRepository> drives = container.read(vehicleTestDrivesRepositoryProvider);
  if (!drives) return {};
  try {
    // The tab "upcoming" has a query of its own; any other text is handed on as the status to
    // list, unchecked.
    return tab == QLatin1String("upcoming") ? drives->upcoming() : drives->listByStatus(tab);
  } catch (const std::exception &) {
    return {};
  }
}

// The container is held by reference across the await, so it must outlive the task. Drives are
// only added or updated: one that the answer leaves out stays in the mirror.
QCoro::Task<void> refreshVehicleTestDrives(ProviderContainer &container, QString tab) {
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  const std::shared_ptr<VehicleTestDrivesRepository> drives = container.read(vehicleTestDrivesRepositoryProvider);
  if (!client || !drives) co_return;
  try {
    // For "upcoming" no status is sent, so the answer may hold other drives too; the repository's
    // own query picks the coming ones when the tab is read.
    const Result<VehiclePage<TestDriveBookingDto>, VehicleApiError> answer =
        co_await client->listTestDrives(tab == QLatin1String("upcoming") ? std::nullopt : std::optional<QString>(tab));
    if (!answer.isOk()) co_return;
    for (const TestDriveBookingDto &drive : answer.value().items) {
      try {
        drives->upsertFromList(drive);
      } catch (const std::exception &) {
        // A record the mirror cannot hold (no time): the others are stored.
      }
    }
  } catch (const std::exception &) {
    // A failed refresh is silent: the tab shows what the mirror holds.
  }
}

std::optional<VehicleLeadRow> findVehicleLead(ProviderContainer &container, const QString &leadId) {
  const std::shared_ptr<VehicleLeadsRepository> leads = container.read(vehicleLeadsRepositoryProvider);
  if (!leads) return std::nullopt;
  return leads->findById(leadId);
}

QList<VehicleLeadRow> listVehicleLeads(ProviderContainer &container, int limit) {
  const std::shared_ptr<VehicleLeadsRepository> leads = container.read(vehicleLeadsRepositoryProvider);
  if (!leads) return {};
  return leads->listLeads(limit).rows;
}

namespace {

// Two statuses are ruled out and everything else passes, so a status added later counts as
// drivable until it is named here.
bool drivableVehicle(const VehicleUnitRow &unit) {
  return unit.status != QLatin1String("sold") && unit.status != QLatin1String("returned");
}

// Names are looked up once, after the loop. Two units of one product append its id twice, but the
// result is keyed by id and holds one name. A unit without a product stays a choice, only without
// a model name.
TestDriveChoices testDriveChoicesOf(ProviderContainer &container, QList<VehicleLeadRow> leads, const QList<VehicleUnitRow> &units) {
  TestDriveChoices choices;
  choices.leads = std::move(leads);
  QStringList productIds;
  for (const VehicleUnitRow &unit : units) {
    // The limit was applied before this filter: of 50 units read, 4 sold and 1 returned leave 45,
    // and no further units are fetched to fill up.
    if (!drivableVehicle(unit)) continue;
    choices.units.append(unit);
    if (unit.productId && !unit.productId->isEmpty()) productIds.append(*unit.productId);
  }
  choices.modelNames = vehicleProductNames(container, productIds);
  return choices;
}

}  // namespace

TestDriveChoices localTestDriveChoices(ProviderContainer &container, int limit) {
  return testDriveChoicesOf(container, listVehicleLeads(container, limit), listVehicleUnits(container, limit));
}

QCoro::Task<TestDriveChoices> readTestDriveChoices(ProviderContainer &container, int limit) {
  std::optional<VehicleListPage<VehicleLeadRow>> leads =
      co_await readVehicleLeadsPage(container, QString(), std::nullopt, std::nullopt, std::nullopt, limit);
  std::optional<VehicleListPage<VehicleUnitRow>> units =
      co_await readVehicleUnitsPage(container, VehicleUnitListOptions{}, std::nullopt, std::nullopt, limit);
  // Each list falls back on its own, and only when its page is none. An empty page is an answer
  // and leaves that list empty.
  co_return testDriveChoicesOf(container, leads ? std::move(leads->rows) : listVehicleLeads(container, limit),
                               units ? units->rows : listVehicleUnits(container, limit));
}

bool moveVehicleTestDrive(ProviderContainer &container, const QString &testDriveId, const std::optional<QDateTime> &scheduledAt,
                          const std::optional<QString> &status) {
  const std::shared_ptr<VehicleTestDrivesRepository> drives = container.read(vehicleTestDrivesRepositoryProvider);
  const std::shared_ptr<OutboxWriter> outbox = container.read(outboxWriterProvider);
  // The outbox is dereferenced below, so both must be there. True means the change was queued, not
  // that the server took it.
  if (!drives || !outbox) return false;
  drives->enqueueUpdate(*outbox, testDriveId, scheduledAt, status);
  return true;
}

bool proposeVehicleTestDrive(ProviderContainer &container, const std::optional<QString> &note, const QDateTime &scheduledAt,
                             const QString &leadId, const QString &unitId) {
  const std::shared_ptr<VehicleTestDrivesRepository> drives = container.read(vehicleTestDrivesRepositoryProvider);
  const std::shared_ptr<OutboxWriter> outbox = container.read(outboxWriterProvider);
  if (!drives || !outbox) return false;
  drives->enqueueCreate(*outbox, note, scheduledAt, leadId, unitId);
  return true;
}

}  // namespace tavro
