// The device's own log of the prescriptions captured at the counter (`prescriptions`): the recent ones
// listed, edited, marked dispensed and soft-deleted, each change with its outbox row in one transaction so
// that the server's copy (and the drug-law audit trail) follows. The rows themselves are made by the outbox
// writer when a prescription is attached at the counter.
//
// Bound to one workspace: every statement filters on its slug. Database failures are thrown.
#pragma once

#include "tavrolinde_mobile/src/db/rx_record.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

class AppDatabase;
class SqliteDatabase;

class RxRepository {
 public:
  static constexpr int kRecentLimit = 100;
  using UuidGenerator = std::function<QString()>;

  // StateError "RxRepository: workspaceId is required. ..." for an empty workspace id.
  RxRepository(std::shared_ptr<AppDatabase> database, QString workspaceId, const Clock &clock = systemClock(),
               UuidGenerator uuid = {});

  const QString &workspaceId() const { return workspaceId_; }

  // The workspace's rows not deleted, newest capture first, at most kRecentLimit.
  QList<RxRecord> recent() const;
  // The workspace's row of that local id, deleted ones included.
  std::optional<RxRecord> findByLocalId(const QString &localId) const;
  // Writes the record's editable fields and queues "prescription_update", in one transaction. A row that is
  // deleted (or not this workspace's) stays as it is and nothing is queued: a deleted prescription is final,
  // and an update after its "prescription_delete" would revive it on the server. Whether a row changed.
  bool update(const RxRecord &record);
  // Status "dispensed" at the current time, through update; nothing for an unknown or deleted row.
  bool markDispensed(const QString &localId);
  // Status "deleted"; "prescription_delete" is queued whether or not a row matched.
  void softDelete(const QString &localId);

 private:
  SqliteDatabase &db() const;
  QString newUuid() const;

  std::shared_ptr<AppDatabase> database_;
  QString workspaceId_;
  const Clock &clock_;
  UuidGenerator uuid_;
};

}  // namespace tavro
