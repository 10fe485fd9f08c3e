// The lots a stored sale's lines were taken from, as its queued line rows name them: a line that drew on
// more than one lot carries each (its "batches"), so its receipt can name every lot the customer got.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

class SqliteDatabase;

// Per line of the sale `saleLocalId`, in the order of its cart, the lots it was taken from when more than one
// (batch id and number, the expiry the device holds for it, and the base units it gave as `stockQty`); an
// empty list for every other line, and none at all once the line rows are gone. Store errors throw.
QList<QList<Batch>> drawnLotsOfSale(SqliteDatabase &db, const QString &saleLocalId, const QString &workspaceId);

// The lots of those ids this device holds (number, expiry and the no-expiry flag as its receipt printed them),
// by id; ids it does not hold are left out. Store errors throw.
QHash<QString, Batch> heldLotsByIds(SqliteDatabase &db, const QStringList &batchIds);

// The name and phone this device holds for a customer of the workspace; none when it holds no such customer.
struct HeldCustomerContact {
  QString name;
  QString phone;
};
std::optional<HeldCustomerContact> heldCustomerContact(SqliteDatabase &db, const QString &workspaceId,
                                                       const QString &customerId);

}  // namespace tavro
