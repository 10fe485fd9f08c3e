// What the device's sales not yet sent put on a customer: the amount charged on account and the loyalty
// points redeemed. The server's figures of the customer hold none of them, so every check the counter makes
// of a limit or a points balance counts them on top of what the server said.
#pragma once

#include <QList>
#include <QString>

namespace tavro {

class SqliteDatabase;

struct QueuedCustomerSale {
  QString saleLocalId;
  qint64 onAccountMinor = 0;
  qint64 redeemPoints = 0;
};

// The workspace's unsent sales of the customer that charge on account or redeem points, oldest first.
QList<QueuedCustomerSale> queuedCustomerSales(SqliteDatabase &db, const QString &workspaceId, const QString &customerId);

}  // namespace tavro
