/*
 * One statement reads the points and sums the on-account tenders straight from each outbox
 * payload's JSON, and sales with neither are dropped before the list is returned.
 */
#include "tavrolinde_mobile/src/db/queued_customer_sales.h"

#include "tavrolinde_mobile/src/db/customer_server_ids.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

namespace tavro {

QList<QueuedCustomerSale> queuedCustomerSales(SqliteDatabase &db, const QString &workspaceId, const QString &customerId) {
  QList<QueuedCustomerSale> sales;
  if (customerId.isEmpty()) return sales;
  // A customer made here may be named by its temporary id or, once its create was answered, the server's.
  const QString onServer = customerIdOnServer(db, workspaceId, customerId).value_or(customerId);
  for (const SqlRow &row : db.query(
           QStringLiteral("SELECT o.local_id, COALESCE(json_extract(o.payload_json, '$.loyalty_redeem_points'), 0), "
                          "COALESCE((SELECT SUM(json_extract(t.value, '$.amount_minor')) FROM "
                          "json_each(o.payload_json, '$.tenders') t WHERE json_extract(t.value, '$.kind') = 'on_account'), 0) "
                          "FROM outbox o WHERE o.workspace_id = ? AND o.kind = 'sales' AND o.status <> 'sent' "
                          "AND json_extract(o.payload_json, '$.customer_id') IN (?, ?) ORDER BY o.id"),
           workspaceId, customerId, onServer)) {
    // The columns arrive as id, points, amount while the struct takes id, amount, points, so index
    // 2 is read before 1. Tenders of 500 cash and 300 on_account with 20 points redeemed give an
    // amount of 300 and 20 points.
    QueuedCustomerSale sale{row.at(0).asText(), row.at(2).asInt(), row.at(1).asInt()};
    if (sale.onAccountMinor > 0 || sale.redeemPoints > 0) sales.append(sale);
  }
  return sales;
}

}  // namespace tavro
