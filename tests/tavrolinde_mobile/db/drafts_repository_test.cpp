/*
 * Exercises the repository that keeps a workspace's open sale, its cart lines and tenders, in the
 * drafts table, using a temporary app database and a fake clock. Tests either save a Cart through
 * the repository or write JSON straight into the row, then read it back through
 * loadActiveSnapshot(), which asks a resolver for the product and a loader for its batches. Three
 * outcomes are kept apart: a line that cannot be booked is left out, tenders that cannot be read
 * come back empty, and a line list that cannot be rebuilt deletes the row. The repository is made
 * anew on each call, so steps share state through the database and the clock.
 */
#include "tavrolinde_mobile/src/db/drafts_repository.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QTimeZone>
#include <memory>
#include <stdexcept>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/utils/json_depth.h"
#include "tests/support/deep_nesting.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

namespace tavro::drafts_repository_test {

// Each test gets its own database with three products and two batches, both of p-napa. Members are
// destroyed in reverse order, so database_ gives up its handle before the clock and the directory
// object go; keep dir_ and clock_ declared ahead of it.
class DraftsRepositoryTest : public ::testing::Test {
 protected:
  DraftsRepositoryTest() {
    database_ = dir_.open(clock_);
    // The expected created_at and updated_at texts, and the far-off expiry of a serialized line,
    // are worked out from this instant. The 7 milliseconds show that the stored text keeps the
    // fraction: 04:05:06.007.
    clock_.setNow(QDateTime(QDate(2025, 2, 3), QTime(4, 5, 6, 7), QTimeZone::utc()));
    addProductRow("p-napa", "Napa", 10, 1);
    addProductRow("p-phone", "Phone", 1, 1);
    // Not stock tracked and without a batch row, so a line of this product has nothing to be
    // booked on.
    addProductRow("p-service", "Repair", 1, 0);
    db().exec(
        QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at) VALUES"
                       " ('b-1', 'p-napa', 'NP-1', '2026-01-31', 40, '2025-01-01T00:00:00.000Z'),"
                       " ('b-2', 'p-napa', 'NP-2', '2026-06-30', 12, '2025-01-01T00:00:00.000Z');"));
  }

  SqliteDatabase &db() { return database_->connection(); }

  DraftsRepository drafts(const QString &workspace = QStringLiteral("shop-a")) {
    return DraftsRepository(database_, workspace, clock_);
  }

  void addProductRow(const QString &id, const QString &name, qint64 packSize, int stockTracked) {
    db().execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size,"
                                " stock_tracked, updated_at) VALUES (?, ?, ?, 1200, 1000, ?, ?, ?)"),
                 id, QStringLiteral("SKU-") + id, name, packSize, stockTracked,
                 QStringLiteral("2025-01-01T00:00:00.000Z"));
  }

  // The result is dereferenced unchecked, so the id must be one that the constructor seeded.
  // batch() below throws instead when the id is unknown.
  Product product(const QString &id) { return *products().findById(id); }
  Batch batch(const QString &productId, const QString &batchId) {
    for (const Batch &b : products().batchesFor(productId)) {
      if (b.id == batchId) return b;
    }
    throw std::logic_error("no such batch");
  }
  ProductRepository products() { return ProductRepository(database_, StockBranchScope::unscoped(), {}, clock_); }

  // The counter's own resolver and loader: the local product or a placeholder, the repository's batches.
  DraftsRepository::ProductResolver resolver() {
    // The closure holds the fixture's pointer and queries the database on each call, so it sees
    // rows as they are at restore time, not as they were when the line was saved.
    return [this](const QString &id) {
      if (std::optional<Product> found = products().findById(id)) return *found;
      Product removed;
      removed.id = id;
      removed.name = QStringLiteral("(removed)");
      return removed;
    };
  }
  DraftsRepository::BatchLoader loader() {
    return [this](const QString &productId) { return products().batchesFor(productId); };
  }

  std::optional<DraftSnapshot> restore(const QString &workspace = QStringLiteral("shop-a")) {
    return drafts(workspace).loadActiveSnapshot(resolver(), loader());
  }

  // The product and batch are read from the database, so a restored line can equal this one field
  // by field. One piece comes to 1000 - 50 = 950, the tender used in the second test.
  CartLine batchLine(const QString &batchId, qint64 qty) {
    CartLine line;
    line.product = product(QStringLiteral("p-napa"));
    line.batch = batch(QStringLiteral("p-napa"), batchId);
    line.qty = qty;
    line.unitPrice = Money(1000);
    line.lineDiscountPaisa = 50;
    return line;
  }

  // A serialized line has no batch row behind it. Its batch id is "unit:" plus the unit id, and
  // stock and expiry are left unset here because the restore fills them in.
  CartLine unitLine() {
    CartLine line;
    line.product = product(QStringLiteral("p-phone"));
    line.unitId = QStringLiteral("pun_7");
    line.imei = QStringLiteral("356938035643809");
    line.unitPrice = Money(2500000);
    Batch unitBatch;
    unitBatch.id = QStringLiteral("unit:pun_7");
    unitBatch.productId = QStringLiteral("p-phone");
    unitBatch.batchNo = QStringLiteral("IMEI-LOT");
    line.batch = unitBatch;
    return line;
  }

  qint64 draftRows() { return db().queryOne(QStringLiteral("SELECT count(*) FROM drafts"))->at(0).asInt(); }

  // Writes the row past save(), so a test can store text that a Cart would never produce. OR
  // REPLACE lets one case overwrite the row of the case before it, which the tender test needs
  // because its drafts restore and therefore stay. The times are not real ones, so a restore must
  // work without reading them. Without paymentsJson the column is NULL.
  void storeLinesJson(const QString &linesJson, const std::optional<QString> &paymentsJson = std::nullopt) {
    db().execute(QStringLiteral("INSERT OR REPLACE INTO drafts (workspace_id, id, lines_json, payments_json,"
                                " customer_id, created_at, updated_at) VALUES ('shop-a', 1, ?, ?, NULL, 'x', 'x')"),
                 linesJson, paymentsJson);
  }

  QString lineJsonText(const CartLine &line) { return dumpJson(line.toJson()); }

  test::TempAppDatabase dir_;
  test::FakeClock clock_;
  std::shared_ptr<AppDatabase> database_;
};

TEST_F(DraftsRepositoryTest, ACartWithItsTendersSurvivesSaveAndRestore) {
  Cart cart;
  cart.lines = {batchLine(QStringLiteral("b-2"), 3), unitLine()};
  cart.customerId = QStringLiteral("cus_9");
  cart.discount = FlatDiscount{Money(200)};
  // Cash carries a tendered amount and no reference, bkash the reverse, so each optional field
  // makes the round trip both set and absent.
  Payment cash{PaymentKind::cash, Money(500000), Money(600000), std::nullopt};
  Payment bkash{PaymentKind::bkash, Money(2002850), std::nullopt, QStringLiteral("TX42")};
  drafts().save(cart, QList<Payment>{cash, bkash});

  const std::optional<DraftSnapshot> snapshot = restore();
  ASSERT_TRUE(snapshot);
  ASSERT_EQ(snapshot->cart.lines.size(), 2);
  // Whole-line equality also covers the batch: it has to be b-2, the second of the two that the
  // loader returns, so the match goes by id and not by position.
  EXPECT_EQ(snapshot->cart.lines[0], cart.lines[0]);
  EXPECT_EQ(snapshot->cart.customerId, QStringLiteral("cus_9"));
  EXPECT_EQ(snapshot->cart.discount, Discount(NoDiscount{}));  // the discount is never kept
  EXPECT_EQ(snapshot->payments, (QList<Payment>{cash, bkash}));

  // A serialized line gets a batch of its own unit, whatever batches exist.
  const CartLine &unit = snapshot->cart.lines[1];
  EXPECT_EQ(unit.unitId, QStringLiteral("pun_7"));
  EXPECT_EQ(unit.imei, QStringLiteral("356938035643809"));
  EXPECT_EQ(unit.batch.id, "unit:pun_7");
  EXPECT_EQ(unit.batch.batchNo, "IMEI-LOT");
  EXPECT_EQ(unit.batch.stockQty, 1);
  EXPECT_TRUE(unit.batch.isNoExpiry);
  // Exact equality works because the fake clock stands still between the restore and this line.
  EXPECT_EQ(unit.batch.expiryDate, clock_.nowUtc().addDays(36500));

  // A restore leaves the draft in place.
  EXPECT_EQ(draftRows(), 1);
}

TEST_F(DraftsRepositoryTest, SavingAgainKeepsOneRowWithTheFirstCreationTime) {
  Cart cart;
  cart.lines = {batchLine(QStringLiteral("b-1"), 1)};
  // This save stores a tender so that the next one, with an empty list, has something to wipe. If
  // the second save left payments_json alone, the old 950 would come back with the new cart.
  drafts().save(cart, QList<Payment>{Payment{PaymentKind::cash, Money(950), std::nullopt, std::nullopt}});
  // Separates the two times: created_at has to stay at 04:05:06.007 while updated_at moves to
  // 04:10:06.007.
  clock_.advance(std::chrono::minutes(5));
  cart.lines.append(batchLine(QStringLiteral("b-2"), 2));
  drafts().save(cart, QList<Payment>{});
  // Gives the count of 2 below its meaning, one row for each workspace, and leaves a draft that
  // clear() on shop-a must not remove.
  drafts(QStringLiteral("shop-b")).save(cart);

  const auto row = db().queryOne(QStringLiteral(
      "SELECT created_at, updated_at, payments_json, lines_json FROM drafts WHERE workspace_id = 'shop-a'"));
  ASSERT_TRUE(row);
  EXPECT_EQ((*row)["created_at"].asText(), "2025-02-03T04:05:06.007Z");
  EXPECT_EQ((*row)["updated_at"].asText(), "2025-02-03T04:10:06.007Z");
  EXPECT_TRUE((*row)["payments_json"].isNull());  // an empty tender list stores NULL
  EXPECT_EQ(draftRows(), 2);

  const std::optional<DraftSnapshot> snapshot = restore();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->cart.lines.size(), 2);
  EXPECT_TRUE(snapshot->payments.isEmpty());

  drafts().clear();
  EXPECT_FALSE(restore());
  EXPECT_TRUE(restore(QStringLiteral("shop-b")));
}

TEST_F(DraftsRepositoryTest, LinesThatCannotBeBookedAreLeftOutAndTheRestRestore) {
  CartLine service;
  service.product = product(QStringLiteral("p-service"));
  service.unitPrice = Money(30000);
  // The product still exists and has batches; only the id named by the line matches none of them.
  // Quantity 1 here against 2 on the good line tells which of the two came back.
  CartLine gone = batchLine(QStringLiteral("b-1"), 1);
  gone.batch.id = QStringLiteral("b-deleted");

  Json lines = Json::array();
  lines.push_back(batchLine(QStringLiteral("b-1"), 2).toJson());
  lines.push_back(gone.toJson());
  lines.push_back(service.toJson());  // neither a batch nor a unit
  lines.push_back(Json("not an object"));
  lines.push_back(Json::object({{"qty", 1}}));  // no product
  // Not a line either; nested as deep as a stored text may be, within the list.
  lines.push_back(*parseJson(test::nestedJsonArrays(kMaxJsonDepth - 1)));
  // The outer list plus kMaxJsonDepth - 1 nested arrays lands exactly on the cap. One level more
  // and the text would be refused as a whole, and the draft deleted instead of restored with one
  // line.
  storeLinesJson(dumpJson(lines));

  const std::optional<DraftSnapshot> snapshot = restore();
  ASSERT_TRUE(snapshot);
  ASSERT_EQ(snapshot->cart.lines.size(), 1);
  EXPECT_EQ(snapshot->cart.lines[0].batch.id, "b-1");
  EXPECT_EQ(snapshot->cart.lines[0].qty, 2);
}

TEST_F(DraftsRepositoryTest, ALineOfAProductThatIsGoneRestoresWithThePlaceholder) {
  // A serialized line is needed to reach the placeholder. It gets its batch from the unit, whereas
  // a batch line of a product without batches would be left out before its name could be checked.
  CartLine line = unitLine();
  line.product.id = QStringLiteral("p-deleted");
  storeLinesJson(QStringLiteral("[") + lineJsonText(line) + QStringLiteral("]"));
  const std::optional<DraftSnapshot> snapshot = restore();
  ASSERT_TRUE(snapshot);
  ASSERT_EQ(snapshot->cart.lines.size(), 1);
  EXPECT_EQ(snapshot->cart.lines[0].product.name, "(removed)");
}

// Damage to the list as a whole, a value of the wrong type inside a line, or an exception from
// either callback ends in no snapshot and no row. This differs from an unbookable line, which
// costs that line alone.
TEST_F(DraftsRepositoryTest, ADraftThatCannotBeRebuiltIsDeleted) {
  const QString goodLine = lineJsonText(batchLine(QStringLiteral("b-1"), 1));
  struct Case {
    const char *name;
    QString linesJson;
    bool resolverFails;
    bool loaderFails;
  };
  // Each case has a single cause. The deep text follows a good line, the wrong-typed qty sits
  // beside a valid product and batch, and the two callback cases store a list that would otherwise
  // restore.
  const QList<Case> cases = {
      {"an object instead of a list", QStringLiteral("{\"product_id\":\"p-napa\"}"), false, false},
      {"not JSON", QStringLiteral("[{\"product_id\":"), false, false},
      {"nested past the depth cap",
       QStringLiteral("[") + goodLine + QStringLiteral(",") + test::nestedJsonArraysText(test::kFarTooDeep) +
           QStringLiteral("]"),
       false, false},
      {"a line value of the wrong type",
       QStringLiteral("[{\"product_id\":\"p-napa\",\"batch_id\":\"b-1\",\"qty\":\"two\"}]"), false, false},
      {"a failing resolver", QStringLiteral("[") + goodLine + QStringLiteral("]"), true, false},
      {"a failing loader", QStringLiteral("[") + goodLine + QStringLiteral("]"), false, true},
  };
  Cart other;
  other.lines = {batchLine(QStringLiteral("b-1"), 1)};
  // Saved ahead of the loop, so it lives through all the deletions and shows that they are limited
  // to shop-a.
  drafts(QStringLiteral("shop-b")).save(other);

  for (const Case &c : cases) {
    // The row is written again for each case, since the case before deleted it. The tenders are
    // valid throughout, so a refusal can come only from the lines or the callbacks.
    storeLinesJson(c.linesJson, QStringLiteral("[{\"kind\":\"cash\",\"amount_minor\":100}]"));
    DraftsRepository::ProductResolver resolve = resolver();
    DraftsRepository::BatchLoader load = loader();
    if (c.resolverFails)
      resolve = [](const QString &) -> Product { throw SqliteError(11, "database disk image is malformed"); };
    if (c.loaderFails) load = [](const QString &) -> QList<Batch> { throw std::runtime_error("unreadable expiry"); };

    EXPECT_FALSE(drafts().loadActiveSnapshot(resolve, load)) << c.name;
    EXPECT_FALSE(db().queryOne(QStringLiteral("SELECT 1 FROM drafts WHERE workspace_id = 'shop-a'"))) << c.name;
  }
  // Another workspace's draft is not touched.
  EXPECT_TRUE(restore(QStringLiteral("shop-b")));
}

TEST_F(DraftsRepositoryTest, TendersThatCannotBeReadGiveNoneWhileTheLinesRestore) {
  const QString lines = QStringLiteral("[") + lineJsonText(batchLine(QStringLiteral("b-1"), 1)) + QStringLiteral("]");
  struct Case {
    const char *name;
    QString paymentsJson;
    QList<Payment> expected;
  };
  // An entry that lacks a kind or an amount is skipped alone, and 300.9 is cut to 300. A value of
  // the wrong type is harsher: the text amount "10" on the card entry also loses the valid cash
  // tender before it.
  const QList<Case> cases = {
      {"entries without kind or amount are skipped",
       QStringLiteral("[{\"amount_minor\":5},{\"kind\":\"cash\"},{\"kind\":null,\"amount_minor\":1},7,"
                      "{\"kind\":\"nagad\",\"amount_minor\":300.9,\"tendered_minor\":null}]"),
       {Payment{PaymentKind::nagad, Money(300), std::nullopt, std::nullopt}}},
      {"an unknown kind reads as cash",
       QStringLiteral("[{\"kind\":\"cheque\",\"amount_minor\":10}]"),
       {Payment{PaymentKind::cash, Money(10), std::nullopt, std::nullopt}}},
      {"not JSON", QStringLiteral("[{\"kind\""), {}},
      {"not a list", QStringLiteral("{\"kind\":\"cash\",\"amount_minor\":10}"), {}},
      {"an amount of the wrong type",
       QStringLiteral("[{\"kind\":\"cash\",\"amount_minor\":10},{\"kind\":\"card\",\"amount_minor\":\"10\"}]"),
       {}},
      {"a reference of the wrong type", QStringLiteral("[{\"kind\":\"card\",\"amount_minor\":10,\"txn_ref\":5}]"), {}},
      {"an empty text", QString(), {}},
  };
  for (const Case &c : cases) {
    storeLinesJson(lines, c.paymentsJson);
    const std::optional<DraftSnapshot> snapshot = restore();
    ASSERT_TRUE(snapshot) << c.name;
    EXPECT_EQ(snapshot->cart.lines.size(), 1) << c.name;
    EXPECT_EQ(snapshot->payments, c.expected) << c.name;
  }
}

TEST_F(DraftsRepositoryTest, AWorkspaceIsRequired) {
  // The constructor itself throws, so FAIL() is reached only if a repository could be built. The
  // message is compared in full, so a change of wording has to be made here too.
  try {
    drafts(QString());
    FAIL() << "a draft repository was made without a workspace";
  } catch (const StateError &error) {
    EXPECT_EQ(error.message(),
              "DraftsRepository: workspaceId is required. Open the POS only when a workspace is active.");
  }
}

TEST_F(DraftsRepositoryTest, ProviderFollowsTheActiveWorkspace) {
  test::TempSecureStore secrets;
  ProviderContainer container({overrideWithValue(appDatabaseProvider, database_), secrets.override()});
  (void)test::awaitTask(container.future(appDatabaseProvider));
  // Without an active workspace the provider yields null where the constructor would throw, so its
  // readers have to check the pointer. Reading it again after the activation gives a repository
  // bound to shop-a, with no refresh call in between.
  EXPECT_EQ(container.read(draftsRepositoryProvider), nullptr);
  test::activateWorkspace(container, Workspace{QStringLiteral("shop-a"), QStringLiteral("https://a.example")});
  const std::shared_ptr<DraftsRepository> repository = container.read(draftsRepositoryProvider);
  ASSERT_NE(repository, nullptr);
  EXPECT_EQ(repository->workspaceId(), "shop-a");
}

}  // namespace tavro::drafts_repository_test
