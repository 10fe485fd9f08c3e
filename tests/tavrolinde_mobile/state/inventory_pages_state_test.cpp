// The inventory pages' requests through the state against a loopback server: without a workspace nothing is
// sent and no unit is queued; signed in, a quick supplier is made, a refused category rename is answered
// as the server's refusal, and the serialized units are queued each under its own unit id.
#include "tavrolinde_mobile/src/state/add_batch_extras.h"
#include "tavrolinde_mobile/src/state/serialized_intake.h"
#include "tavrolinde_mobile/src/state/stock_movements.h"
#include "tavrolinde_mobile/src/state/storefront_categories.h"
#include "tavrolinde_mobile/src/state/used_stock_actions.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

using InventoryPagesStateTest = AuthFlowTest;

// Runs the inventory state functions on the fixture's container, then checks what they did from
// the outside: requests recorded by the loopback server, and rows in the outbox table. unitRows
// feeds the queueing tests with pairs of operation kind and payload, in the order of the ids
// given. Its rows share one model and IMEI, so product_unit_id is the one field that tells them
// apart. Tests that need a workspace call activate first and register a route before the request
// that uses it.
QList<std::pair<QString, Json>> unitRows(const QStringList &unitIds) {
  QList<std::pair<QString, Json>> rows;
  for (const QString &id : unitIds) {
    rows.append({QStringLiteral("product_unit.new_receive"),
                 Json{{"product_unit_id", id.toStdString()}, {"fields", Json{{"model_id", "prd_1"}, {"imei", "356938035643809"}}}}});
  }
  return rows;
}

TEST_F(InventoryPagesStateTest, WithoutAWorkspaceNothingIsSentOrQueued) {
  EXPECT_FALSE(canQuickAddSupplier(*container));
  // An empty optional means the request was never made; a server refusal would arrive as a filled
  // optional holding an error.
  EXPECT_FALSE(run(quickAddSupplier(*container, SupplierWriteBody{QStringLiteral("Meghna"), std::nullopt})).has_value());
  EXPECT_FALSE(canAskStorefrontCategories(*container));
  EXPECT_FALSE(run(readStorefrontCategories(*container)).has_value());
  EXPECT_FALSE(run(renameStorefrontCategory(*container, QStringLiteral("Tea"), QStringLiteral("Teas"))).has_value());
  EXPECT_FALSE(canReadStockMovements(*container));
  EXPECT_FALSE(run(readStockMovementsPage(*container, 1, std::nullopt, std::nullopt)).has_value());
  EXPECT_FALSE(canRunUsedStockBulkAction(*container));
  EXPECT_FALSE(run(runUsedStockBulkAction(*container, QStringLiteral("set_draft"), {QStringLiteral("u1")}, std::nullopt)).has_value());
  EXPECT_FALSE(canQueueSerializedUnits(*container));
  // Queueing has no optional to leave empty, so the missing workspace shows as a StateError.
  EXPECT_THROW(queueSerializedUnits(*container, unitRows({QStringLiteral("pun_1")})), StateError);
  // The server counts over the whole test, so this one zero covers every call above.
  EXPECT_EQ(server.requestCount(), 0);
  SqliteDatabase &db = test::awaitTask(container->future(appDatabaseProvider))->connection();
  // COUNT(*) yields a row even for an empty table, so the result can be dereferenced; a zero shows
  // that the throw came before any insert.
  EXPECT_EQ(db.queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox"))->at(0).asInt(), 0);
}

TEST_F(InventoryPagesStateTest, SignedInASupplierIsMadeAndARefusedRenameIsTheServersRefusal) {
  activate("shop");
  ASSERT_TRUE(canQuickAddSupplier(*container));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/suppliers"), okData(parsed(R"({"id": "sup_9", "name": "Meghna"})")));
  const std::optional<PurchasingResult<SupplierDto>> made =
      run(quickAddSupplier(*container, SupplierWriteBody{QStringLiteral("Meghna"), QStringLiteral("01711000000")}));
  // Both halves matter: the optional says the request was made, isOk says the server accepted it.
  ASSERT_TRUE(made && made->isOk());
  EXPECT_EQ(made->value().id, QStringLiteral("sup_9"));
  const Json sent = requestsTo("POST", "/api/suppliers").last().bodyJson();
  EXPECT_EQ(sent["name"], "Meghna");
  EXPECT_EQ(sent["phone"], "01711000000");

  ASSERT_TRUE(canAskStorefrontCategories(*container));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/products/categories/rename"), errorCode(422, "invalid_name", "Name taken"));
  const auto refused = run(renameStorefrontCategory(*container, QStringLiteral("Tea"), QStringLiteral("Teas")));
  ASSERT_TRUE(refused && refused->isErr());
  // Exactly one request shows that the refusal was returned and the rename was not sent again.
  EXPECT_EQ(requestsTo("POST", "/api/products/categories/rename").size(), 1);
}

TEST_F(InventoryPagesStateTest, SignedInEachUnitIsQueuedOnceUnderItsOwnId) {
  activate("shop");
  ASSERT_TRUE(canQueueSerializedUnits(*container));
  queueSerializedUnits(*container, unitRows({QStringLiteral("pun_1"), QStringLiteral("pun_2")}));
  SqliteDatabase &db = test::awaitTask(container->future(appDatabaseProvider))->connection();
  // Sorting by id fixes which row is rows[0], so the checks below also require pun_1 to be queued
  // ahead of pun_2.
  const auto rows = db.query(QStringLiteral("SELECT workspace_id, payload_json FROM outbox WHERE kind = 'product_unit.new_receive' ORDER BY id"));
  // Two ids must give two rows: units merged under one key would give 1. The assertion also guards
  // the indexing that follows.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].at(0).asText(), QStringLiteral("shop"));
  EXPECT_EQ(parseJson(rows[0].at(1).asText().toStdString()).value()["product_unit_id"], "pun_1");
  EXPECT_EQ(parseJson(rows[1].at(1).asText().toStdString()).value()["product_unit_id"], "pun_2");
  EXPECT_EQ(server.requestCount(), 0) << "queued, not sent";
}

}  // namespace
}  // namespace tavro::auth_flow_test
