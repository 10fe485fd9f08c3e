// The schema modules of the device database, in the order they are applied. Each module's script only
// creates what is missing; its migration step (when it has one) adds the columns an older file lacks, and
// the indexes on those columns.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace tavro {

class SqliteDatabase;

struct SchemaModule {
  QString name;    // for error messages: "products", "batches", ...
  QString script;  // several CREATE ... IF NOT EXISTS statements separated by semicolons
  std::function<void(SqliteDatabase &)> migrate;  // empty when the module has no migration step
};

// One function per module, each in its own file under db/schema/.
SchemaModule productsSchemaModule();          // 1  products
SchemaModule batchesSchemaModule();           // 2  batches
SchemaModule productUnitsSchemaModule();      // 3  product_units, queued_unit_photos
SchemaModule draftsSchemaModule();            // 4  drafts, held_carts
SchemaModule stockOperationsSchemaModule();   // 5  opening_stock_drafts, stock_movements, stock_takes, ...
SchemaModule batchReceiptsSchemaModule();     // 6  batch_receipts, batch_receipt_items
SchemaModule prescriptionsSchemaModule();     // 7  prescriptions, queued_prescription_images
SchemaModule customersSchemaModule();         // 8  customers
SchemaModule shiftOpsSchemaModule();          // 9  shift_ops
SchemaModule expensesSchemaModule();          // 10 expenses, expense_categories
SchemaModule cashDropsSchemaModule();         // 11 cash_drops
SchemaModule warrantyClaimsSchemaModule();    // 12 warranty_claims, warranty_claim_events
SchemaModule tradeInMediaSchemaModule();      // 13 queued_trade_in_media
SchemaModule outboxSchemaModule();            // 14 outbox, sync_meta
SchemaModule vehicleSchemaModule();           // 15 vehicle_units, vehicle_bookings, ...
SchemaModule crashLogsSchemaModule();         // 16 crash_logs

// The sixteen modules in application order.
std::vector<SchemaModule> schemaModules();

}  // namespace tavro
