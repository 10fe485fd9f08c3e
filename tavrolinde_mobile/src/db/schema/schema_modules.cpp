#include "tavrolinde_mobile/src/db/schema/schema_modules.h"

namespace tavro {

std::vector<SchemaModule> schemaModules() {
  // Built once. The order is the order of application; batches reference products, so products come first.
  static const std::vector<SchemaModule> modules{
      productsSchemaModule(),      batchesSchemaModule(),       productUnitsSchemaModule(),
      draftsSchemaModule(),        stockOperationsSchemaModule(), batchReceiptsSchemaModule(),
      prescriptionsSchemaModule(), customersSchemaModule(),     shiftOpsSchemaModule(),
      expensesSchemaModule(),      cashDropsSchemaModule(),     warrantyClaimsSchemaModule(),
      tradeInMediaSchemaModule(),  outboxSchemaModule(),        vehicleSchemaModule(),
      crashLogsSchemaModule(),
  };
  return modules;
}

}  // namespace tavro
