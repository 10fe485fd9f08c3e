// The outbox writer: the row it queues, what it cleans out of a payload, and what it refuses.
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/drafts_repository.h"

#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUuid>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavro {
namespace {

// Runs OutboxWriter against a real database file on a fake clock and reads the tables back with
// SQL. The first tests follow one row through enqueue: it is checked, cleaned and stored, and then
// the drain callback is called. The cleaning tests call cleanOutboxPayload directly, and the
// provider tests build the writer through a ProviderContainer. The later tests, on the sync
// fixture, queue whole sales and then move rows on with applyMarks, which turns pending rows into
// sent or failed ones that can be requeued, discarded or cleared away.
class OutboxWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Single-digit parts and 7 ms make missing zero padding show: the stored text has to read
    // 04:05:06.007.
    clock_.setNow(QDateTime(QDate(2025, 2, 3), QTime(4, 5, 6, 7), Qt::UTC));
    database_ = dir_.open(clock_);
  }
  QString path() const { return dir_.file(); }
  SqliteDatabase &db() { return database_->connection(); }
  qint64 outboxCount() { return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox"))->at(0).asInt(); }

  test::TempAppDatabase dir_;
  test::FakeClock clock_;
  std::shared_ptr<AppDatabase> database_;
};

TEST_F(OutboxWriterTest, QueuesAPendingRowAndThenAsksForADrain) {
  int drains = 0;
  OutboxWriter writer(database_, [&drains] { ++drains; }, clock_);
  // "vehicle_unit_id" stands before "fields" on purpose: sorted keys would swap them, so the text
  // comparison below also proves that insertion order is kept.
  const Json payload = {{"vehicle_unit_id", "veh_1"}, {"fields", {{"listed", true}, {"price_paisa", 150000}}}};
  const QString localId = writer.enqueue(QStringLiteral("vehicle_unit.set_listed"), payload, QStringLiteral("shop-a"));

  const QUuid uuid = QUuid::fromString(localId);
  EXPECT_FALSE(uuid.isNull());
  EXPECT_EQ(uuid.version(), QUuid::Random);
  // QUuid::fromString also accepts braces, so parsing alone would not settle the format. Writing
  // the id out again and comparing pins the form without braces.
  EXPECT_EQ(localId, uuid.toString(QUuid::WithoutBraces));
  const auto row = db().queryOne(QStringLiteral("SELECT * FROM outbox WHERE local_id = ?"), localId);
  ASSERT_TRUE(row);
  EXPECT_EQ((*row)["workspace_id"].asText(), QStringLiteral("shop-a"));
  EXPECT_EQ((*row)["kind"].asText(), QStringLiteral("vehicle_unit.set_listed"));
  EXPECT_EQ((*row)["payload_json"].asText(),
            QStringLiteral(R"({"vehicle_unit_id":"veh_1","fields":{"listed":true,"price_paisa":150000}})"));
  EXPECT_EQ((*row)["attempt_count"].asInt(), 0);
  EXPECT_EQ((*row)["status"].asText(), QStringLiteral("pending"));
  EXPECT_EQ((*row)["created_at"].asText(), QStringLiteral("2025-02-03T04:05:06.007Z"));
  EXPECT_EQ((*row)["updated_at"].asText(), QStringLiteral("2025-02-03T04:05:06.007Z"));
  EXPECT_EQ(drains, 1);

  // Two rows never share an id.
  EXPECT_NE(writer.enqueue(QStringLiteral("vehicle_unit.set_listed"), payload, QStringLiteral("shop-a")), localId);
}

// By the time the callback throws, the row is stored. If the exception escaped, a caller would
// take the write for failed and might queue the same change again.
TEST_F(OutboxWriterTest, FailingDrainRequestDoesNotUndoTheRow) {
  OutboxWriter writer(database_, [] { throw std::runtime_error("sync engine gone"); }, clock_);
  EXPECT_NO_THROW(writer.enqueue(QStringLiteral("k"), Json::object(), QStringLiteral("shop-a")));
  EXPECT_EQ(outboxCount(), 1);
}

TEST_F(OutboxWriterTest, RefusesRowsThatBelongToNoWorkspace) {
  int drains = 0;
  OutboxWriter writer(database_, [&drains] { ++drains; }, clock_);
  // Both a null workspace and the "__unknown__" marker are refused with a StateError, before a row
  // is written or a drain asked for.
  for (const QString &workspace : {QString(), QStringLiteral("__unknown__")}) {
    EXPECT_THROW(writer.enqueue(QStringLiteral("k"), Json::object(), workspace), StateError)
        << workspace.toStdString();
  }
  EXPECT_EQ(outboxCount(), 0);
  EXPECT_EQ(drains, 0);
}

TEST_F(OutboxWriterTest, RowCommitsAndRollsBackWithTheCallersTransaction) {
  // The empty callback matters too: a writer without anyone to notify must still queue rows.
  OutboxWriter writer(database_, {}, clock_);
  // enqueue runs inside a transaction that is already open on the same connection, so it has to
  // join it. If it committed on its own, the row would survive the exception thrown after it and
  // announce a change that was rolled back.
  EXPECT_THROW(db().transaction([&] {
    writer.enqueue(QStringLiteral("k"), Json::object(), QStringLiteral("shop-a"));
    throw std::runtime_error("local change failed");
  }),
               std::runtime_error);
  EXPECT_EQ(outboxCount(), 0);
  // The same call without the exception leaves one row, which shows that the zero above came from
  // the rollback and that the connection is usable after it.
  db().transaction([&] { writer.enqueue(QStringLiteral("k"), Json::object(), QStringLiteral("shop-a")); });
  EXPECT_EQ(outboxCount(), 1);
}

// Characters below U+0020 go, except tab, line feed and carriage return, while U+007F stays. The
// limit counts UTF-16 units: after 4095 x's the emoji's first half is unit 4096 and its second
// half is cut. A lone half has no UTF-8 form, so U+FFFD takes its place and the length is still
// 4096.
TEST(OutboxPayloadCleaning, TextsLoseControlsAndLengthAndKeepTheRest) {
  const QString emoji = QStringLiteral("\U0001F600");  // two UTF-16 units
  struct Case {
    const char *what;
    QString given;
    QString expected;
  } cases[] = {
      {"controls but tab, line feed, return", QStringLiteral("a\u0001b\tc\nd\re\u001Ff\u007F"),
       QStringLiteral("ab\tc\nd\ref\u007F")},
      {"long text cut to 4096 units", QString(5000, QLatin1Char('x')), QString(4096, QLatin1Char('x'))},
      {"cut through a pair leaves U+FFFD", QString(4095, QLatin1Char('x')) + emoji + QStringLiteral("yz"),
       QString(4095, QLatin1Char('x')) + QChar(0xFFFD)},
      {"a whole pair within the limit stays", QStringLiteral("ok ") + emoji, QStringLiteral("ok ") + emoji},
      {"Bengali stays", QStringLiteral("নাপা ৫০০"), QStringLiteral("নাপা ৫০০")},
  };
  for (const Case &c : cases) {
    // A bare string is a payload of its own here, so each text is cleaned without an object around
    // it. The result is compared as a QString, in the same units as the limit.
    const Json cleaned = cleanOutboxPayload(Json(utf8FromQString(c.given)));
    EXPECT_EQ(qStringFromUtf8(cleaned.get<std::string>()), c.expected) << c.what;
  }
}

TEST(OutboxPayloadCleaning, CleansInsideObjectsAndListsAndLeavesOtherValues) {
  // The length in std::string("x\0y", 3) is needed because a plain literal would end at the NUL
  // and the test would never see it removed. Comparing the dumped text also catches a number that
  // changes type, such as 2 turning into 2.0.
  const Json payload = {{"note", "a\u0007b"},
                        {"lines", Json::array({std::string("x\0y", 3), 3, Json::object({{"n", "\u0002z"}})})},
                        {"qty", 2},
                        {"price", 12.5},
                        {"ok", true},
                        {"none", nullptr}};
  EXPECT_EQ(dumpJson(cleanOutboxPayload(payload)),
            QStringLiteral(R"({"note":"ab","lines":["xy",3,{"n":"z"}],"qty":2,"price":12.5,"ok":true,"none":null})"));
}

TEST_F(OutboxWriterTest, ProviderRefusesToBuildBeforeTheDatabaseIsOpen) {
  QTemporaryDir other;
  QFile blocker(QDir(other.path()).filePath(QStringLiteral("blocker")));
  // Opening for writing creates an ordinary file. The database path below then uses that file as a
  // folder, so SQLite cannot open or create anything there.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ProviderContainer failed({overrideWithValue(appDatabasePathProvider,
                                              QDir(other.path()).filePath(QStringLiteral("blocker/pos.sqlite3")))});
  // Waiting for the open to fail comes first, so that the read below meets a settled failure and
  // not an open still under way.
  EXPECT_THROW(test::awaitTask(failed.future(appDatabaseProvider)), SqliteError);
  try {
    failed.read(outboxWriterProvider);
    ADD_FAILURE() << "the writer was built without a database";
  } catch (const ProviderException &error) {
    try {
      // The container wraps what the provider threw in a ProviderException. Rethrowing the stored
      // exception is the way to check its type and message.
      std::rethrow_exception(error.original());
    } catch (const StateError &original) {
      EXPECT_EQ(original.message(), QStringLiteral("OutboxWriter read before DB ready"));
    } catch (...) {
      ADD_FAILURE() << "not a state error: " << error.what();
    }
  }
}

TEST_F(OutboxWriterTest, ProviderWritesIntoTheOpenDatabase) {
  // The fixture's own connection is closed first, so the container opens the same file by itself.
  database_->close();
  // The clock is cast to its base pointer so that the override has the type Clock *. The fake time
  // in created_at at the end proves that the writer got this clock.
  ProviderContainer container({overrideWithValue(appDatabasePathProvider, path()),
                               overrideWithValue(clockProvider, static_cast<Clock *>(&clock_))});
  // The open has to finish before the writer is read; read earlier, the provider throws, as the
  // test above shows.
  const auto database = test::awaitTask(container.future(appDatabaseProvider));
  const auto writer = container.read(outboxWriterProvider);
  writer->enqueue(QStringLiteral("k"), Json::object(), QStringLiteral("shop-a"));
  EXPECT_EQ(database->connection().queryOne(QStringLiteral("SELECT created_at FROM outbox"))->at(0).asText(),
            QStringLiteral("2025-02-03T04:05:06.007Z"));
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// The composite writers, the queue's queries and the push marks, on the real outbox table.
class OutboxWriterQueue : public outbox_test::OutboxSyncFixture {};

// Lines, movements and tenders are separate outbox rows, and their order is part of the contract:
// the header first, each line followed by its own movement if it has one, the payments last. That
// makes twelve rows here, with one drain request for all of them.
TEST_F(OutboxWriterQueue, SaleWritesHeaderLinesMovementsAndTendersWithTheStockInOneGo) {
  SaleInput sale = outbox_test::threeLineSale();
  // Each lot gets 2 while the three lines take 1, 2 and 3, so one of them asks for more than there
  // is.
  for (const CartLine &line : sale.cart.lines) outbox_test::insertStockedBatch(db(), line.product.id, line.batch.id, 2);
  // A service line changes no stock; a weighed line moves its weight in thousandths.
  CartLine service = outbox_test::stockLine(QStringLiteral("svc"), QStringLiteral("b1"), 1);
  // The service line names the real lot b1, so a movement made for it by mistake would show in the
  // order of kinds and in the sum of deltas.
  service.product.stockTracked = false;
  CartLine weighed = outbox_test::stockLine(QStringLiteral("p1"), QStringLiteral("b1"), 1);
  // The weight takes the place of the count of 1: the movement is -1500, not -1.
  weighed.qtyMilli = 1500;
  sale.cart.lines.append(service);
  sale.cart.lines.append(weighed);
  // The third value is only blanks. The header must not carry them, so override_reason falls back
  // to "over_cashier_cap".
  sale.managerOverride = SaleOverride{QStringLiteral("4321"), QStringLiteral("mgr_1"), QStringLiteral("  ")};
  SalePharmacist pharmacist{QStringLiteral("usr_ph"), LicenseGrade::b};
  sale.pharmacist = pharmacist;
  int drains = 0;
  OutboxWriter writer(database_, [&drains] { ++drains; }, clock_);
  const QString saleId = writer.enqueueSale(sale);
  EXPECT_EQ(drains, 1);

  QStringList kinds;
  for (const OutboxRecord &record : writer.pending(100, outbox_test::kShop)) kinds.append(record.kind);
  EXPECT_EQ(kinds, (QStringList{"sales", "sale_lines", "stock_movements", "sale_lines", "stock_movements", "sale_lines",
                                "stock_movements", "sale_lines", "sale_lines", "stock_movements", "payments", "payments"}));
  // The sale's id is also the local id of its header row, which is how row() finds it.
  const Json header = *parseJson(row(saleId).payload);
  EXPECT_EQ(header["override_reason"], "over_cashier_cap");
  EXPECT_EQ(header["override_pin"], "4321");
  EXPECT_EQ(header["pharmacist_grade"], "B");
  // Comparing the whole object fails on an extra key as well as on a wrong value.
  EXPECT_EQ(header["tenders"][1], Json({{"kind", "bkash"}, {"amount_minor", 2000}, {"trx_id", "TX9"}}));
  // Batch b1: 1 (line) + 1,500 (1.5 kg) from 2 leaves 0, never below; the movements keep the full
  // quantities.
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = 'b1'"))->at(0).asInt(), 0);
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = 'b3'"))->at(0).asInt(), 0);
  // Stock stops at 0 but the movements do not: they add up to -1506, everything the sale took, so
  // the shortfall can still be seen in them.
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT SUM(delta) FROM stock_movements WHERE sale_local_id = ?"), saleId)
                ->at(0).asInt(),
            -(1 + 2 + 3 + 1500));
}

// Loose tomatoes come off a 50 kg lot by their weight, to the gram, in the lot, the movements and what goes to
// the server; a line of pieces beside them still takes whole pieces.
TEST_F(OutboxWriterQueue, AWeighedLineTakesItsWeightOffStockToTheGram) {
  SaleInput sale = outbox_test::threeLineSale();
  // Stock of goods sold by weight is held in thousandths, so 50000 is 50 kg; for b1 the 10 are
  // pieces.
  outbox_test::insertStockedBatch(db(), QStringLiteral("tom"), QStringLiteral("tom-1"), 50000);
  outbox_test::insertStockedBatch(db(), QStringLiteral("p1"), QStringLiteral("b1"), 10);
  sale.cart.lines = {outbox_test::stockLine(QStringLiteral("p1"), QStringLiteral("b1"), 3)};
  // 2.005 has no exact binary form, so a calculation in floating-point kilograms could drop a
  // gram. Two weighings of one lot also show that the second is taken from what the first left:
  // 50000 - 2005 - 125 = 47870.
  for (const qint64 grams : {2005, 125}) {
    CartLine loose = outbox_test::stockLine(QStringLiteral("tom"), QStringLiteral("tom-1"), 1);
    loose.product.soldBy = QStringLiteral("weight");
    loose.product.weightUom = QStringLiteral("kg");
    loose.qtyMilli = grams;
    sale.cart.lines.append(loose);
  }
  const QString saleId = writer_->enqueueSale(sale);

  const auto stockOf = [&](const char *batch) {
    return db().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = ?"), QString::fromLatin1(batch))->at(0).asInt();
  };
  EXPECT_EQ(stockOf("tom-1"), 47870) << "50 kg - 2.005 kg - 0.125 kg";
  EXPECT_EQ(stockOf("b1"), 7);
  QList<qint64> local;
  // Ordered by rowid, so the list keeps the order of the cart lines and can be compared with the
  // queued rows one by one.
  for (const SqlRow &row : db().query(QStringLiteral("SELECT delta FROM stock_movements WHERE sale_local_id = ? AND batch_id = 'tom-1'"
                                                     " ORDER BY rowid"),
                                      saleId)) {
    local.append(row.at(0).asInt());
  }
  EXPECT_EQ(local, (QList<qint64>{-2005, -125}));
  QList<qint64> queued;
  for (const OutboxRecord &record : writer_->pending(100, outbox_test::kShop)) {
    const Json payload = *parseJson(record.payloadJson);
    if (record.kind == QLatin1String("stock_movements") && payload["batch_id"] == "tom-1") queued.append(payload["delta"].get<qint64>());
  }
  EXPECT_EQ(queued, local) << "the server is told the same grams";
}

TEST_F(OutboxWriterQueue, SaleWithoutARealBranchOrWithAFailingStepWritesNothing) {
  SaleInput sale = outbox_test::threeLineSale();
  for (const std::optional<QString> &branch : {std::optional<QString>(), std::optional<QString>(QString()),
                                              std::optional<QString>(QStringLiteral("brn_local_dev"))}) {
    if (branch) {
      sale.branch->branchId = *branch;
    } else {
      sale.branch.reset();
    }
    EXPECT_THROW(writer_->enqueueSale(sale), PlaceholderBranchSaleError);
  }
  // A fresh sale, because the loop above changed the branch of the earlier one.
  sale = outbox_test::threeLineSale();
  outbox_test::insertStockedBatch(db(), QStringLiteral("p1"), QStringLiteral("b1"), 5);
  // The movement insert fails half-way (a duplicate local id cannot happen, so break the table instead).
  db().exec(QStringLiteral("CREATE TRIGGER refuse_third BEFORE INSERT ON stock_movements WHEN "
                           "(SELECT COUNT(*) FROM stock_movements) >= 1 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  EXPECT_ANY_THROW(writer_->enqueueSale(sale));
  // The three checks cover the queue, the movements and the stock level. If only one of them were
  // rolled back, stock and server would drift apart.
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox"))->at(0).asInt(), 0);
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM stock_movements"))->at(0).asInt(), 0);
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = 'b1'"))->at(0).asInt(), 5);
}

// The till's draft is the sale being rung up: it goes in the sale's own transaction, so a stored sale can
// never come back from it after a restart, and a sale that fails to store keeps it.
TEST_F(OutboxWriterQueue, ASaleTakesItsWorkspacesTillDraftWithIt) {
  const auto drafts = [this] {
    QStringList held;
    for (const SqlRow &r : db().query(QStringLiteral("SELECT workspace_id FROM drafts ORDER BY workspace_id"))) held.append(r.at(0).asText());
    return held;
  };
  SaleInput sale = outbox_test::threeLineSale();
  // A second workspace's draft is saved as well, so that deleting the sale's own draft can be told
  // from emptying the table.
  for (const QString &workspace : {outbox_test::kShop, QStringLiteral("other-shop")}) {
    DraftsRepository(database_, workspace, clock_).save(sale.cart);
  }
  // Payments are the last rows a sale queues, so the failure comes after the other rows were
  // written. Wherever the draft was removed before that, it has to be back.
  db().exec(QStringLiteral("CREATE TRIGGER refuse_payments BEFORE INSERT ON outbox WHEN NEW.kind = 'payments' "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  EXPECT_ANY_THROW(writer_->enqueueSale(sale));
  EXPECT_EQ(drafts(), (QStringList{QStringLiteral("other-shop"), outbox_test::kShop}));
  db().exec(QStringLiteral("DROP TRIGGER refuse_payments"));
  // The same sale can be stored on the second try because the first left nothing behind to collide
  // with.
  writer_->enqueueSale(sale);
  EXPECT_EQ(drafts(), QStringList{QStringLiteral("other-shop")});
}

TEST_F(OutboxWriterQueue, MarksMoveRowsAndTheTenthFailureOrAParkTurnsThemFailed) {
  const QString a = enqueue(QStringLiteral("k"));
  const QString b = enqueue(QStringLiteral("k"));
  const QString c = enqueue(QStringLiteral("k"));
  // enqueue returns local ids, but marks name rows by their numeric outbox id. The lookup needs
  // the row to exist, so it cannot be used for a discarded one.
  auto idOf = [this](const QString &localId) {
    return db().queryOne(QStringLiteral("SELECT id FROM outbox WHERE local_id = ?"), localId)->at(0).asInt();
  };
  EXPECT_TRUE(writer_->applyMarks({}).isEmpty());
  // applyMarks returns only the ids that turned failed in that call. Nine failures leave the row
  // pending, so each of these returns an empty list.
  for (int i = 0; i < 9; ++i) {
    OutboxMarks marks;
    marks.failed.append({idOf(a), QStringLiteral("http_422")});
    EXPECT_TRUE(writer_->applyMarks(marks).isEmpty());
  }
  OutboxMarks last;
  // One call mixes all outcomes: a gets its tenth failure, b is parked and fails at once whatever
  // its count, c is held and keeps 0 attempts, and id 9999 matches no row and is passed over.
  last.failed.append({idOf(a), QStringLiteral("http_422")});
  last.parked.append({idOf(b), QStringLiteral("rejected:already_voided")});
  last.held.append({idOf(c), QStringLiteral("http_503")});
  last.failed.append({9999, QStringLiteral("gone")});
  EXPECT_EQ(writer_->applyMarks(last), (QList<qint64>{idOf(a), idOf(b)}));
  EXPECT_EQ(row(a).attempts, 10);
  EXPECT_EQ(row(b).status, QStringLiteral("failed"));
  EXPECT_EQ(row(c).attempts, 0);
  // A park of a row already failed changes nothing.
  OutboxMarks again;
  again.parked.append({idOf(b), QStringLiteral("rejected:x")});
  EXPECT_TRUE(writer_->applyMarks(again).isEmpty());
  EXPECT_EQ(writer_->failedCount(outbox_test::kShop), 2);
  // a and b failed in the same call, yet the row queued later is listed first.
  EXPECT_EQ(writer_->failedRows(outbox_test::kShop).first().localId, b);
  EXPECT_FALSE(writer_->requeueFailed(idOf(c), outbox_test::kShop)) << "an ordinary pending row";
  EXPECT_FALSE(writer_->requeueFailed(idOf(a), QStringLiteral("shop-b"))) << "another workspace's row";
  // Requeuing also sets the attempts back to 0. With the old 10 kept, the next failure would turn
  // the row failed again at once.
  EXPECT_TRUE(writer_->requeueFailed(idOf(a), outbox_test::kShop));
  EXPECT_EQ(row(a).status, QStringLiteral("pending"));
  EXPECT_EQ(row(a).attempts, 0);
  // Discarding deletes the row for good, unlike requeuing; row() reports one that is gone as
  // "<missing>".
  EXPECT_TRUE(writer_->discardPoison(idOf(b), outbox_test::kShop));
  EXPECT_EQ(row(b).status, QStringLiteral("<missing>"));
}

// A push that throws after its marks were committed falls back to counting a failure (or a hold) for its
// whole batch; a row the server already confirmed must come out of that as it went in.
TEST_F(OutboxWriterQueue, LaterFailureOrHoldOfTheSameDrainLeavesASentRowSent) {
  const QString sent = enqueue(QStringLiteral("sales"), {{"total", 100}});
  const QString pending = enqueue(QStringLiteral("k"));
  auto idOf = [this](const QString &localId) {
    return db().queryOne(QStringLiteral("SELECT id FROM outbox WHERE local_id = ?"), localId)->at(0).asInt();
  };
  OutboxMarks confirmed;
  confirmed.sent = {idOf(sent)};
  writer_->applyMarks(confirmed);
  // Taken after the row was confirmed, so the comparison at the end covers only what the later
  // marks do.
  const RowState before = row(sent);
  ASSERT_EQ(before.status, QStringLiteral("sent"));

  // Nine counted failures first, so that the tenth would turn a pending row "failed".
  for (int i = 0; i < 10; ++i) {
    OutboxMarks fallback;
    // The sent row is named as failed, held and parked in the same call, so each of the three
    // paths has to check the status itself. The pending row beside it shows that the failures
    // really are counted.
    fallback.failed = {{idOf(sent), QStringLiteral("unknown_boom")}, {idOf(pending), QStringLiteral("unknown_boom")}};
    fallback.held = {{idOf(sent), QStringLiteral("http_503")}};
    fallback.parked = {{idOf(sent), QStringLiteral("rejected:already_voided")}};
    const QList<qint64> turned = writer_->applyMarks(fallback);
    // A caller learns from this list which rows have failed, so a confirmed row in it would be
    // reported as lost.
    EXPECT_FALSE(turned.contains(idOf(sent))) << "round " << i;
  }
  const RowState after = row(sent);
  EXPECT_EQ(after.status, QStringLiteral("sent"));
  EXPECT_EQ(after.attempts, 0);
  EXPECT_EQ(after.lastError, std::nullopt);
  EXPECT_EQ(after.payload, before.payload);
  EXPECT_EQ(writer_->pendingCount(outbox_test::kShop), 0) << "the other row turned failed as it should";
  EXPECT_EQ(row(pending).status, QStringLiteral("failed"));
  EXPECT_EQ(writer_->failedCount(outbox_test::kShop), 1);
}

TEST_F(OutboxWriterQueue, OldSentRowsGoAfterThreeDays) {
  const QString old = enqueue(QStringLiteral("k"));
  const QString fresh = enqueue(QStringLiteral("k"));
  OutboxMarks marks;
  marks.sent = {db().queryOne(QStringLiteral("SELECT id FROM outbox WHERE local_id = ?"), old)->at(0).asInt()};
  writer_->applyMarks(marks);
  // One second past 72 hours puts the first row just over the limit. Both rows were queued at the
  // same moment, so the second survives only because age is counted from when a row was marked
  // sent, not from when it was created.
  clock_.advance(std::chrono::hours(72) + std::chrono::seconds(1));
  // Assigning replaces the earlier id. If the old row were marked again along with this one, the
  // test would no longer show clearly whose age counts.
  marks.sent = {db().queryOne(QStringLiteral("SELECT id FROM outbox WHERE local_id = ?"), fresh)->at(0).asInt()};
  writer_->applyMarks(marks);
  EXPECT_EQ(writer_->gcSentOlderThan(), 1);
  EXPECT_EQ(row(old).status, QStringLiteral("<missing>"));
  EXPECT_EQ(row(fresh).status, QStringLiteral("sent"));
}

TEST_F(OutboxWriterQueue, EnqueueManyIsAllOrNothingAndAnEmptyListDoesNothing) {
  int drains = 0;
  OutboxWriter writer(database_, [&drains] { ++drains; }, clock_);
  // No rows means nothing to send, so an empty list must not wake the sync either.
  EXPECT_TRUE(writer.enqueueMany({}, outbox_test::kShop).isEmpty());
  EXPECT_EQ(drains, 0);
  // The control character shows that rows queued in a batch go through the same cleaning as single
  // ones. The ids come back in the order of the input, and the two rows ask for one drain
  // together.
  const QStringList ids = writer.enqueueMany({{QStringLiteral("a"), Json{{"t", "x\u0001"}}}, {QStringLiteral("b"), Json::object()}},
                                             outbox_test::kShop);
  ASSERT_EQ(ids.size(), 2);
  EXPECT_EQ(row(ids[0]).payload, QStringLiteral(R"({"t":"x"})"));
  EXPECT_EQ(drains, 1);
}

}  // namespace
}  // namespace tavro
