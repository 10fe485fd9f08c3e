// Cash taken out of the till during a shift and carried to the safe, the bank, the owner or head office:
// recorded at once (offline if need be) as pending, approved once a manager's PIN was verified by the server,
// and undone only by a reversal. A drop counts towards the shift's cash when it is approved and not reversed.
//
// Every operation refuses an empty workspace id with std::invalid_argument ("__unknown__" is not refused
// here). record and reverse write the row and its outbox row in one transaction.
#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/db/cash_drop_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

namespace tavro {

class AppDatabase;
class SqliteDatabase;

class CashDropsRepository {
 public:
  static constexpr int kListLimit = 200;

  explicit CashDropsRepository(std::shared_ptr<AppDatabase> database, const Clock &clock = systemClock());

  // "cdr_" + a UUID version 4 with hyphens.
  static QString newDropId();

  // Pending, with a "cash_drop.create" row. std::invalid_argument for an amount below 1, an empty shift id
  // or an empty id; a stored id fails on the table key and changes nothing.
  QString record(const CashDropInput &drop, const QString &workspaceId);
  // False when no standing drop has that id; a blank reason is std::invalid_argument. The manager's
  // attestation ("manager_pin_hash", "manager_user_id") goes with the queued reversal when given, so the
  // server can check who allowed it; the outbox drops the hash once the row is sent.
  bool reverse(const QString &dropId, const QString &reason, const QString &reversedBy, const QString &workspaceId,
               const std::optional<QString> &managerPinHash = std::nullopt,
               const std::optional<QString> &managerUserId = std::nullopt);
  // Stores the server's approval once (a later call keeps the first); false for a time below 1 second and
  // for a drop that is not stored. No outbox row.
  bool markApproved(qint64 approvedAtSeconds, const QString &approvedBy, const QString &dropId,
                    const QString &workspaceId);

  // Latest dropped first (ties by id descending), reversed and pending ones included; at most kListLimit.
  QList<CashDrop> listForShift(const QString &shiftId, const QString &workspaceId) const;
  // Approved and not reversed.
  qint64 totalForShift(const QString &shiftId, const QString &workspaceId) const;
  // Neither approved nor reversed.
  qint64 pendingTotalForShift(const QString &shiftId, const QString &workspaceId) const;

 private:
  SqliteDatabase &db() const;

  std::shared_ptr<AppDatabase> database_;
  const Clock &clock_;
};

// A drawer session opened on the device is known by its local id until the server names it; its drops belong
// to it whatever it is called, and so do its sales. Once the server id is known, the stored drops and the
// drops' creations and sales still queued (in flight or not: a retry must carry the new id) move from the
// local id to it. Runs inside the caller's
// transaction when there is one.
void rekeyCashDropsShift(SqliteDatabase &db, const QString &workspaceId, const QString &localShiftId,
                         const QString &serverShiftId);

// "1970-01-01T00:00:05.000Z" for 5; none below 1.
std::optional<QString> cashDropIsoOrNull(qint64 seconds);

// StateError "CashDropsRepository read before AppDatabase ready. ..." until the database is open.
extern const Provider<std::shared_ptr<CashDropsRepository>> cashDropsRepositoryProvider;

}  // namespace tavro
