// The cash drops of one drawer session as the cash drop sheet records, approves and reverses them: each is
// recorded on the device with its outbox row (so it works offline), approved through the server with a
// manager's PIN, and reversed with a reason under the signed-in user's PIN. The PINs leave only as their
// attestation hash.
#pragma once

#include "tavrolinde_mobile/src/db/cash_drop_rows.h"
#include "tavrolinde_mobile/src/net/cash_drop_outcome.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

struct CashDropShiftBook {
  QList<CashDrop> drops;
  qint64 approvedTotal = 0;  // approved and not reversed
  qint64 pendingTotal = 0;   // neither approved nor reversed
};

class CashDropBook {
 public:
  CashDropBook(ProviderContainer &container, QString workspaceSlug);

  // "cdr_" + a UUID version 4 with hyphens.
  static QString newDropId();

  // The drawer session's id as the server knows it once it does: drops of a shift opened on the device move
  // to the server's id when its open is replayed, while the page may still hold the local one. The id as
  // given while the database is not open.
  QString knownShiftId(const QString &shiftId) const;

  // The session's drops and totals; none while the database is not open. Store errors throw.
  std::optional<CashDropShiftBook> readShift(const QString &shiftId) const;

  // Records the drop, pending, with its outbox row. Throws when the database is not open or the store
  // refuses it.
  void record(const CashDropInput &input);

  // Whether an approval can be asked for now: a workspace client is active.
  bool canApprove() const;
  // Sends the drop (its session under the id the server knows) with the manager's attestation, once.
  // Unreachable without a workspace client or when the request fails (reported).
  QCoro::Task<CashDropAttestOutcome> askApproval(CashDrop drop, QString managerUserId, QString managerPin);
  // Stores the server's approval of the drop; errors are reported, nothing else.
  void markApproved(const CashDropAttested &approval, const QString &dropId);

  // Reverses a standing drop with the reason, attested by `userId`'s PIN. Whether it was reversed; none while
  // the database is not open and when the store fails (reported).
  std::optional<bool> reverse(const QString &dropId, const QString &reason, const QString &userId, const QString &pin);

 private:
  ProviderContainer &container_;
  QString slug_;
};

}  // namespace tavro
