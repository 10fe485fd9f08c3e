#include "tavrolinde_mobile/src/db/queued_customer_sales.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"

namespace tavro {

QList<QueuedCustomerSale> queuedCustomerSales(SqliteDatabase &db, const QString &workspaceId, const QString &customerId) {
  QList<QueuedCustomerSale> sales;
  if (customerId.isEmpty()) return sales;
  for (const SqlRow &row : db.query(
           QStringLiteral("SELECT o.local_id, COALESCE(json_extract(o.payload_json, '$.loyalty_redeem_points'), 0), "
                          "COALESCE((SELECT SUM(json_extract(t.value, '$.amount_minor')) FROM "
                          "json_each(o.payload_json, '$.tenders') t WHERE json_extract(t.value, '$.kind') = 'on_account'), 0) "
                          "FROM outbox o WHERE o.workspace_id = ? AND o.kind = 'sales' AND o.status <> 'sent' "
                          "AND json_extract(o.payload_json, '$.customer_id') = ? ORDER BY o.id"),
           workspaceId, customerId)) {
    QueuedCustomerSale sale{row.at(0).asText(), row.at(2).asInt(), row.at(1).asInt()};
    if (sale.onAccountMinor > 0 || sale.redeemPoints > 0) sales.append(sale);
  }
  return sales;
}

}  // namespace tavro
