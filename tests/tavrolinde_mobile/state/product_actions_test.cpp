// The product actions against a loopback API and a real database: which create failures fall back to an
// offline save (and what that save stores), the local edits, and the one forced catalogue pull of a product
// page opened on an id the device lacks.
#include "tavrolinde_mobile/src/state/product_actions.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/sync/catalog_sync_test_support.h"

namespace tavro {
namespace product_actions_test {

using test::CatalogServer;
using test::LoopbackHttpResponse;
using test::awaitTask;
using test::processEventsUntil;
using test::api_client_support::errorCode;
using test::api_client_support::okData;
using test::api_client_support::refusingLoopbackOrigin;

// Each call builds a fresh copy, so syrup().toJson() can serve as the expected request body and
// outbox payload. The cat_77 link matters as much as the name, since the offline duplicate check
// looks at both.
CreateProductInput syrup() {
  CreateProductInput input;
  input.name = QStringLiteral("Tusca Syrup");
  input.mrpMinor = 9000;
  input.sellingPriceMinor = 8500;
  input.catalogProductId = QStringLiteral("cat_77");
  input.catalogSource = QStringLiteral("supershop");
  return input;
}

// Shares the container, loopback server, fake clock and timers of the catalogue fixture. A call
// that may wait on a timer goes through settle(), because the fake clock stands still until it is
// advanced.
class ProductActionsTest : public test::CatalogSyncFixture {
 protected:
  ProductActionsController &actions() { return *container->read(productActionsControllerProvider); }
  // Keeps a workspace active but gives it an origin that refuses connections, so a create fails
  // before anything is sent. With deactivate() there is no workspace at all, and the actions
  // answer with a different error.
  void goOffline() {
    container->set(test::catalogTestWorkspaceProvider,
                   Workspace{QStringLiteral("city-pharma"), refusingLoopbackOrigin()});
  }
  // Runs a call to its end, stepping the fake clock over the API client's short back-off waits, and over its
  // time-outs too once `requestsBeforeTimeouts` requests have reached the server (never when negative), so no
  // time-out fires before its request was written.
  template <class T>
  T settle(QCoro::Task<T> task, int requestsBeforeTimeouts = -1) {
    test::api_client_support::Running<T> running = test::api_client_support::startTask(std::move(task));
    // A timer due within 1,000,000 microseconds, one second, is taken for a back-off wait and may
    // be stepped at once. A later one is taken for a time-out and waits for the request count:
    // with a timer 30 s ahead and the default of -1 this stays false, so the time-out cannot fire.
    const auto stepDue = [&] {
      const std::optional<qint64> due = timers.nextDueMicros();
      if (!due) return false;
      if (*due - clock.nowMicros() <= 1000 * 1000) return true;
      return requestsBeforeTimeouts >= 0 && server.http().requestCount() >= requestsBeforeTimeouts;
    };
    for (int step = 0; step < 50 && !running.done(); ++step) {
      if (!processEventsUntil([&] { return running.done() || stepDue(); })) break;
      if (running.done()) break;
      // Moves the clock exactly to the next due moment, so a step fires no later timer early. The
      // optional holds a value here: the wait ended with the call unfinished, which means
      // stepDue() saw a timer.
      timers.advance(std::chrono::microseconds(*timers.nextDueMicros() - clock.nowMicros()));
    }
    if (!running.done()) throw std::runtime_error("the call did not finish");
    return running.value();
  }
  // Counts products beyond those a test put in itself, which is why addOwnProduct() raises
  // baseProducts; a direct insert that skipped this would look like a create.
  qint64 localCreates() { return rowCount("products") - baseProducts; }
  QList<Json> createRows() {
    QList<Json> out;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'product.create'"))) {
      out.append(*parseJson(row.at(0).asText()));
    }
    return out;
  }
  // Writes straight into the table, past the controller, so createRows() stays untouched. The id
  // doubles as the sku, and status is left to the column's default, which the edit test reads as
  // active.
  void addOwnProduct(const char *id, const char *name, const char *catalogId) {
    db().execute(QStringLiteral("INSERT INTO products (id, sku, name, catalog_product_id, mrp_minor, selling_price_minor,"
                                " updated_at) VALUES (?, ?, ?, ?, 100, 100, 'x')"),
                 QString::fromLatin1(id), QString::fromLatin1(id), QString::fromLatin1(name), QString::fromLatin1(catalogId));
    ++baseProducts;
  }

  qint64 baseProducts = 0;
};

// The six cases share one database, and the refused connection has to stay last: it leaves a
// product and an outbox row behind, while the error cases before it require both counts to be
// zero. The order also fixes which request posts[1] is at the end.
TEST_F(ProductActionsTest, OnlyACreateThatNeverLeftIsSavedOfflineAndShownByTheProductPage) {
  struct Case {
    const char *name;
    std::optional<LoopbackHttpResponse> answer;  // none: the connection is refused
    std::optional<ProductsErrorKind> error;      // none: saved offline
    QString message;
  };
  const Json duplicateDetails = {{"ok", false},
                                 {"error", {{"code", "duplicate_product"}}},
                                 {"details", {{"existing_product_id", "prd_9"}, {"existing_product_name", "Tusca"}}}};
  const QList<Case> cases = {
      {"stalled after the body", LoopbackHttpResponse::stalled(), ProductsErrorKind::network,
       QStringLiteral("create not confirmed (timeout): ")},
      {"503 outage", errorCode(503, "unavailable", "Down"), ProductsErrorKind::network, QStringLiteral("Down")},
      {"503 suspended", errorCode(503, "tenant_suspended", "Suspended"), ProductsErrorKind::server,
       QStringLiteral("Suspended")},
      {"409 duplicate with details", LoopbackHttpResponse::json(409, duplicateDetails), ProductsErrorKind::duplicate,
       QStringLiteral("A matching product already exists")},
      {"409 duplicate without details", errorCode(409, "duplicate_product", "Exists"), ProductsErrorKind::duplicate,
       QStringLiteral("Exists")},
      {"refused connection", std::nullopt, std::nullopt, QString()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.answer) {
      activate(QStringLiteral("city-pharma"));
      server.http().enqueue("POST", "/api/products", *c.answer);
    } else {
      goOffline();
    }
    // Only a stalled answer may meet the receive time-out; the others must arrive however slow the machine.
    const bool stalled = c.answer && c.answer->stall;
    // The request count runs over the server's whole life, so the stalled case waits for the count
    // so far plus this one create: after 3 earlier requests the time-out may fire from the fourth
    // on.
    const ProductsResult<ProductCreateOutcome> result =
        settle(actions().createWithOfflineFallback(syrup()), stalled ? server.http().requestCount() + 1 : -1);
    if (c.error) {
      ASSERT_TRUE(result.isErr());
      EXPECT_EQ(result.error().kind(), *c.error);
      EXPECT_TRUE(result.error().message().startsWith(c.message)) << result.error().message().toStdString();
      // An unconfirmed or refused create leaves nothing on the device. After a time-out the server
      // may already hold the product, and a queued copy could create it a second time.
      EXPECT_EQ(localCreates(), 0);
      EXPECT_TRUE(createRows().isEmpty());
      continue;
    }
    ASSERT_TRUE(result.isOk());
    EXPECT_TRUE(result.value().savedOffline);
    const QString id = result.value().product.id;
    EXPECT_TRUE(id.startsWith(QStringLiteral("prd_")));
    EXPECT_EQ(result.value().product.inventoryMode, QStringLiteral("pooled"));
    EXPECT_EQ(localCreates(), 1);
    const QList<Json> rows = createRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["product_id"], utf8FromQString(id));
    EXPECT_EQ(rows[0]["fields"], syrup().toJson()) << "the same body the server would have got";
    const std::optional<ProductWithBatches> shown = awaitTask(container->future(productDetailProvider(id)));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->product.name, QStringLiteral("Tusca Syrup"));
  }
  const QList<test::LoopbackHttpRequest> posts = server.http().requestsTo("POST", "/api/products");
  // Five of the six cases reach the server; the refused connection does not. One post per case
  // also shows that neither the time-out nor a 503 makes the client send the create again.
  // posts[1] is the 503 outage.
  ASSERT_EQ(posts.size(), 5) << "every answered create was sent once";
  EXPECT_EQ(posts[1].bodyJson(), syrup().toJson());
}

TEST_F(ProductActionsTest, AnOfflineCreateRefusesALocalDuplicateUnlessAllowedAndRollsBackAFailedSave) {
  addOwnProduct("prd_own", "Tusca (old)", "cat_77");
  goOffline();
  const ProductsResult<ProductCreateOutcome> refused = settle(actions().createWithOfflineFallback(syrup()));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error(),
            ProductsError::duplicate(
                QStringLiteral("A product with the same catalog link already exists in your inventory ('Tusca (old)')."),
                QStringLiteral("catalog_product_id"), QStringLiteral("prd_own"), QStringLiteral("Tusca (old)")));
  EXPECT_EQ(localCreates(), 0);

  // Without the link the check falls through to the name. "tusca (OLD)" differs from the stored
  // "Tusca (old)" in case alone, so the match ignores case.
  CreateProductInput named = syrup();
  named.catalogProductId.reset();
  named.name = QStringLiteral("tusca (OLD)");
  const ProductsResult<ProductCreateOutcome> byName = settle(actions().createWithOfflineFallback(named));
  EXPECT_TRUE(byName.error().message().startsWith(QStringLiteral("A product with the same name already exists")));

  const ProductsResult<ProductCreateOutcome> allowed = settle(actions().createWithOfflineFallback(syrup(), true));
  ASSERT_TRUE(allowed.isOk());
  EXPECT_TRUE(allowed.value().savedOffline);
  EXPECT_EQ(localCreates(), 1);

  // The trigger aborts outbox inserts from here on, while the products table still accepts rows.
  // If the two writes were not undone together, a second product would remain and localCreates()
  // would be 2.
  db().exec(QStringLiteral("CREATE TRIGGER refuse_outbox BEFORE INSERT ON outbox BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
  const ProductsResult<ProductCreateOutcome> failed = settle(actions().createWithOfflineFallback(syrup(), true));
  ASSERT_TRUE(failed.isErr());
  EXPECT_EQ(failed.error().kind(), ProductsErrorKind::offlineSave);
  EXPECT_TRUE(failed.error().message().startsWith(QStringLiteral("Offline save failed: ")));
  EXPECT_TRUE(failed.error().message().contains(QStringLiteral("disk full")));
  EXPECT_EQ(localCreates(), 1) << "neither the product row nor the outbox row of the failed save";
  EXPECT_EQ(createRows().size(), 1);
}

TEST_F(ProductActionsTest, LocalEditsNeedAWorkspaceAndAKnownProduct) {
  addOwnProduct("prd_own", "Napa", "");
  EXPECT_EQ(actions().setArchived(QStringLiteral("prd_missing")).error().kind(), ProductActionErrorKind::productNotFound);
  // A price of 0 counts as no change even for a known product; 1200 differs from the stored 100
  // and goes through.
  EXPECT_EQ(actions().confirmPackMrp(QStringLiteral("prd_own"), 0).error().kind(), ProductActionErrorKind::noChanges);
  ASSERT_TRUE(actions().confirmPackMrp(QStringLiteral("prd_own"), 1200).isOk());
  EXPECT_EQ(cell("products", "mrp_minor", QStringLiteral("prd_own")), SqlValue(qint64(1200)));

  // The product page reads again after an edit.
  EXPECT_EQ(awaitTask(container->future(productDetailProvider(QStringLiteral("prd_own"))))->product.status,
            QStringLiteral("active"));
  ASSERT_TRUE(actions().setArchived(QStringLiteral("prd_own")).isOk());
  EXPECT_EQ(awaitTask(container->future(productDetailProvider(QStringLiteral("prd_own"))))->product.status,
            QStringLiteral("archived"));
  const std::optional<SqlRow> update = db().queryOne(
      QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'product.update' ORDER BY rowid DESC LIMIT 1"));
  EXPECT_EQ((*parseJson(update->at(0).asText()))["updated_by"], "unknown") << "nobody is signed in";

  // prd_own is still in the database, so the errors below come from the missing workspace and not
  // from an unknown product.
  deactivate();
  EXPECT_EQ(actions().setArchived(QStringLiteral("prd_own")).error().kind(), ProductActionErrorKind::noActiveWorkspace);
  EXPECT_EQ(awaitTask(actions().create(syrup())).error(), ProductsError::missingWorkspace());
  EXPECT_EQ(awaitTask(actions().hardDelete(QStringLiteral("prd_own"), QStringLiteral("h"), QStringLiteral("u"))).error(),
            ProductsError::missingWorkspace());
  EXPECT_EQ(awaitTask(actions().bulkArchive({QStringLiteral("prd_own")})).error(), ProductsError::missingWorkspace());
}

TEST_F(ProductActionsTest, TwoUnknownProductPagesWithinThirtySecondsForceOnePull) {
  // Adds the requests for the full list and for the delta list, so a forced pull is counted
  // whichever of the two it uses.
  const auto pulls = [this] { return server.requestCount(CatalogServer::List::products) + server.requestCount(CatalogServer::List::productsDelta); };
  server.products.push_back(CatalogServer::makeProduct(1));
  const std::optional<ProductWithBatches> first =
      settle(container->future(productDetailProvider(QStringLiteral("prd_000001"))));
  ASSERT_TRUE(first) << "the forced pull brought the product";
  EXPECT_EQ(pulls(), 1);
  EXPECT_FALSE(settle(container->future(productDetailProvider(QStringLiteral("prd_unknown_b")))));
  EXPECT_EQ(pulls(), 1) << "the window is shared by every id";
  clock.advance(std::chrono::seconds(31));
  EXPECT_FALSE(settle(container->future(productDetailProvider(QStringLiteral("prd_unknown_c")))));
  EXPECT_EQ(pulls(), 2);

  deactivate();
  // Lets the window run out once more; otherwise the unchanged count could be the window's doing
  // and say nothing about the missing workspace.
  clock.advance(std::chrono::seconds(31));
  EXPECT_FALSE(settle(container->future(productDetailProvider(QStringLiteral("prd_unknown_d")))));
  EXPECT_EQ(pulls(), 2) << "no workspace: none without a pull";
}

}  // namespace product_actions_test
}  // namespace tavro
