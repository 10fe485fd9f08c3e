// Test-drive appointments (table test_drive_bookings): a proposed time, confirmed or counter-proposed (a new
// time overwrites the old), then done, no-show or cancelled. Mirrored from the test-drive lists and written
// offline.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_repository_support.h"
#include "tavrolinde_mobile/src/db/vehicle_test_drive_rows.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

class VehicleTestDrivesRepository : public VehicleRepositoryBase {
 public:
  static constexpr int kListLimit = 100;

  VehicleTestDrivesRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                              const Clock &clock = systemClock());

  // Those of one status, latest scheduled first; at most kListLimit.
  QList<TestDriveBookingRow> listByStatus(const QString &status) const;
  // Requested and confirmed ones, soonest first; at most kListLimit.
  QList<TestDriveBookingRow> upcoming() const;
  // False for an empty id, and for an appointment with a change of this device still waiting to be sent. A
  // record without a scheduled time cannot be stored (SqliteError).
  bool upsertFromList(const TestDriveBookingDto &drive);

  // Queues "test_drive.create" and stores the appointment as requested; returns its "tdb_" id.
  QString enqueueCreate(OutboxWriter &outbox, const std::optional<QString> &note, const QDateTime &scheduledAt,
                        const QString &leadId, const QString &unitId);
  // Queues "test_drive.update" with the given time and status (also when neither is given) and writes them;
  // updated_at always moves.
  void enqueueUpdate(OutboxWriter &outbox, const QString &testDriveId,
                     const std::optional<QDateTime> &newScheduledAt = std::nullopt,
                     const std::optional<QString> &newStatus = std::nullopt);
};

}  // namespace tavro
