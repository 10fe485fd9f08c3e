// The online stock writes whose answers carry no new figures (a distribution order's finalize, a return to
// the supplier's finalize, a unit's removal) against the API stand-in, over a real database file and the
// real catalogue pull: once answered, the device holds what the stand-in books, and a catalogue page the
// server built before the write, written after it, does not put the goods back.
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/distribution_client.h"
#include "tavrolinde_mobile/src/net/supplier_returns_client.h"
#include "tavrolinde_mobile/src/state/online_stock_writes.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_sign_in.h"
#include "tests/tavrolinde_mobile/sync/catalog_sync_test_support.h"

#include <QDir>

namespace tavro::online_stock_writes_test {

using test::ApiStandin;
using test::awaitTask;

class OnlineStockWritesTest : public test::CatalogSyncFixture {
 protected:
  void SetUp() override {
    test::CatalogSyncFixture::SetUp();
    clock.setNow(QDateTime::currentDateTimeUtc());
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{folder.filePath(QStringLiteral("standin"))});
    ASSERT_TRUE(standin->isListening());
  }
  void TearDown() override {
    container.reset();
    standin.reset();
    test::CatalogSyncFixture::TearDown();
  }

  // Signs in as the workspace's owner and makes it the device's active workspace, its catalogue pulled.
  void openWorkspace(const char *slugText, const char *email, const char *totp) {
    slug = QString::fromLatin1(slugText);
    Json login = {{"email", email}, {"password", "owner-pass-1"}};
    // A null totp leaves the key out of the login, which is how the gadgets owner signs in.
    if (totp) login["totp"] = totp;
    const ApiResult answer = test::signInAtStandin(*standin, store, slug, login);
    // A failed ASSERT here returns from this helper only, and the calling test runs on. Without a
    // pulled catalogue its search for a batch or unit finds nothing, and the ASSERT on that search
    // stops it.
    ASSERT_TRUE(answer.isOk()) << answer.error().message().toStdString();
    userId = QString::fromStdString(answer.value().value("user", Json::object()).value("id", std::string()));
    ASSERT_FALSE(userId.isEmpty());
    container->set(test::catalogTestWorkspaceProvider, Workspace{slug, standin->origin()});
    ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  }

  // Read from the container on each call, not kept, so it follows the active workspace.
  std::shared_ptr<ApiClient> api() { return container->read(apiClientProvider); }

  // One catalogue page ("/api/batches" or "/api/product-units") as the server builds it now.
  Json pageNow(const QString &path) {
    ApiCallOptions options;
    options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("500")}};
    const ApiResult answer = awaitTask(api()->getJson(path, options));
    EXPECT_TRUE(answer.isOk());
    // ASSERT needs a function returning void, so the failure is recorded with EXPECT above and an
    // empty page is handed back.
    if (!answer.isOk()) return Json::array();
    const Json &body = answer.value();
    // The rows may come wrapped in "data" or directly in the body; both forms are read.
    const Json &data = body.contains("data") ? body["data"] : body;
    // One request asks for at most 500 rows. With 499 the page is surely whole, while with 500
    // there could be a second page that this helper does not fetch.
    EXPECT_TRUE(data.contains("items") && data["items"].size() < 500) << "the page holds every row";
    return data.value("items", Json::array());
  }

  // nullopt means that the device has no such batch, which is not the same as a stock of zero. The
  // tests dereference it directly only for a batch from stockedBatchAt(), which picks from those
  // the device holds.
  std::optional<qint64> device(const QString &batchId) {
    const auto row = db().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = ?"), batchId);
    if (!row) return std::nullopt;
    return row->at(0).asInt();
  }
  QString deviceUnitStatus(const QString &unitId) {
    const auto row = db().queryOne(QStringLiteral("SELECT status FROM product_units WHERE id = ?"), unitId);
    return row ? row->at(0).asText() : QString();
  }

  // Every batch and unit the device holds has the stand-in's figure and status.
  void expectDeviceHoldsTheBooks() {
    const Json books = standin->books(slug);
    int compared = 0;
    for (const Json &batch : books["batches"]) {
      const QString id = QString::fromStdString(batch["id"].get<std::string>());
      // A batch the device has not pulled yet is passed over, such as the lot a finalize has just
      // made at the other branch.
      if (const std::optional<qint64> held = device(id)) {
        EXPECT_EQ(*held, batch["stock_qty"].get<qint64>()) << id.toStdString();
        ++compared;
      }
    }
    for (const Json &unit : books["units"]) {
      const QString id = QString::fromStdString(unit["id"].get<std::string>());
      const QString held = deviceUnitStatus(id);
      if (held.isEmpty()) continue;
      EXPECT_EQ(held, QString::fromStdString(unit["status"].get<std::string>())) << id.toStdString();
      ++compared;
    }
    // On a device holding none of these rows every check above would be skipped, and the
    // comparison would pass without having compared anything.
    EXPECT_GT(compared, 0);
  }

  // A batch of the books at `branch` with at least `atLeast` in stock.
  QString stockedBatchAt(const char *branch, qint64 atLeast) {
    const Json books = standin->books(slug);
    for (const Json &batch : books["batches"]) {
      // The device has to hold the batch too, or there would be no figure on it to compare before
      // and after the write.
      if (batch["branch_id"] == branch && batch["stock_qty"].get<qint64>() >= atLeast &&
          device(QString::fromStdString(batch["id"].get<std::string>()))) {
        return QString::fromStdString(batch["id"].get<std::string>());
      }
    }
    ADD_FAILURE() << "no batch at " << branch << " holds " << atLeast;
    return {};
  }

  std::unique_ptr<ApiStandin> standin;
  QString slug;
  QString userId;
};

TEST_F(OnlineStockWritesTest, AFinalizedDistributionHoldsTheServersFiguresAgainstAnOlderPage) {
  openWorkspace(ApiStandin::kPharmacy, "owner@demo-pharmacy.test", "246810");
  // Each of the two rounds moves 2, so a batch of exactly 6 goes to 4 and then to 2 and does not
  // run out.
  const QString source = stockedBatchAt("brn_dhanmondi", 6);
  ASSERT_FALSE(source.isEmpty());
  DistributionClient distribution(api());
  // The first round's goods make Mirpur a batch the device has not heard of; the pull after it brings that
  // batch, which the second round's goods join.
  for (const char *round : {"a lot new to Mirpur", "a lot Mirpur holds"}) {
    SCOPED_TRACE(round);
    // Read again in each round, because the second starts from what the first left: 4 where the
    // batch began with 6.
    const qint64 before = *device(source);
    const auto created = awaitTask(distribution.create(QStringLiteral("brn_dhanmondi"),
                                                       {DistributionLineInput{source, QStringLiteral("brn_mirpur"), 2}}));
    ASSERT_TRUE(created.isOk());
    const auto listed = awaitTask(distribution.list());
    ASSERT_TRUE(listed.isOk());
    std::optional<DistributionOrder> order;
    // create() gives the id to look for; the order handed to the finalize comes from the list, as
    // its lines are needed.
    for (const DistributionOrder &item : listed.value().items) {
      if (item.id == created.value().id) order = item;
    }
    ASSERT_TRUE(order.has_value());
    ASSERT_EQ(order->lines.size(), 1) << "the list names what the finalize moves";

    // The page and the basis both date from before the finalize: if the source holds 6, the page
    // says 6 while the books go on to 4.
    const Json olderPage = pageNow(QStringLiteral("/api/batches"));
    const CatalogPageBasis basis = takeCatalogPageBasis(db(), slug);
    const auto finalized = awaitTask(finalizeDistributionOrder(*container, *order, sha256Hex(QStringLiteral("pin"))));
    ASSERT_TRUE(finalized.isOk()) << finalized.error().message().toStdString();
    EXPECT_EQ(standin->batchStock(slug, source), std::optional<qint64>(before - 2));
    // The older page arrives late. Taken at its word it would set the source back to 6; the basis
    // passed along with it dates it before the finalize.
    writeBatchesPage(db(), olderPage, slug, basis);
    EXPECT_EQ(device(source), std::optional<qint64>(before - 2)) << "the goods that left are not sellable again";
    expectDeviceHoldsTheBooks();

    // Holding out against the older page must not block a newer one: after a fresh pull the device
    // and the books still agree.
    ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
    expectDeviceHoldsTheBooks();
  }
}

TEST_F(OnlineStockWritesTest, AFinalizedSupplierReturnHoldsTheServersFigureAgainstAnOlderPage) {
  openWorkspace(ApiStandin::kPharmacy, "owner@demo-pharmacy.test", "246810");
  // The return takes 3, so at least 1 stays in stock and the figure checked below is not zero.
  const QString batch = stockedBatchAt("brn_dhanmondi", 4);
  ASSERT_FALSE(batch.isEmpty());
  const qint64 before = *device(batch);
  const QString productId = db().queryOne(QStringLiteral("SELECT product_id FROM batches WHERE id = ?"), batch)->at(0).asText();
  SupplierReturnsClient returns(api());
  SupplierReturnCreateLine line;
  line.productId = productId;
  line.batchId = batch;
  line.qty = 3;
  line.costMinor = 100;
  line.reason = QStringLiteral("damaged");
  const auto created = awaitTask(returns.create(QStringLiteral("sup_square"), {line}));
  ASSERT_TRUE(created.isOk()) << created.error().message().toStdString();

  const Json olderPage = pageNow(QStringLiteral("/api/batches"));
  const CatalogPageBasis basis = takeCatalogPageBasis(db(), slug);
  // The hashed text begins with the user's id, so it has to be the id of the owner signed in
  // above, and the same id is passed beside it.
  const auto finalized = awaitTask(finalizeSupplierReturn(*container, created.value(),
                                                          sha256Hex(userId + QStringLiteral(":1357")), userId));
  ASSERT_TRUE(finalized.isOk()) << finalized.error().message().toStdString();
  ASSERT_EQ(standin->batchStock(slug, batch), std::optional<qint64>(before - 3));
  writeBatchesPage(db(), olderPage, slug, basis);
  EXPECT_EQ(device(batch), std::optional<qint64>(before - 3)) << "the returned goods are not sellable again";
  expectDeviceHoldsTheBooks();
  ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  expectDeviceHoldsTheBooks();
}

TEST_F(OnlineStockWritesTest, ARemovedUnitStaysOutOfStockAgainstAnOlderPage) {
  openWorkspace(ApiStandin::kGadgets, "owner@demo-gadgets.test", nullptr);
  QString unitId;
  const Json books = standin->books(slug);
  for (const Json &unit : books["units"]) {
    const QString id = QString::fromStdString(unit["id"].get<std::string>());
    // In stock on both sides: otherwise the older page would not list the unit as sellable, and
    // there would be nothing to put back.
    if (unit["status"] == "in_stock" && deviceUnitStatus(id) == QLatin1String("in_stock")) {
      unitId = id;
      break;
    }
  }
  ASSERT_FALSE(unitId.isEmpty());
  const Json olderPage = pageNow(QStringLiteral("/api/product-units"));
  const CatalogPageBasis basis = takeCatalogPageBasis(db(), slug);
  const auto removed = awaitTask(removeUnitFromStock(*container, unitId, sha256Hex(userId + QStringLiteral(":1357")), userId,
                                                     QStringLiteral("Water damage")));
  ASSERT_TRUE(removed.isOk()) << removed.error().message().toStdString();
  // A unit or status that is missing becomes an empty string, which fails the comparison instead
  // of throwing.
  ASSERT_EQ(standin->unit(slug, unitId).value_or(Json::object()).value("status", std::string()), "written_off");
  writeProductUnitsPage(db(), olderPage, slug, basis);
  EXPECT_EQ(deviceUnitStatus(unitId), QStringLiteral("written_off")) << "the removed phone is not sellable again";
  // A page asked for after the removal is the server's word again.
  writeProductUnitsPage(db(), pageNow(QStringLiteral("/api/product-units")), slug);
  expectDeviceHoldsTheBooks();
  ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  expectDeviceHoldsTheBooks();
}

}  // namespace tavro::online_stock_writes_test
