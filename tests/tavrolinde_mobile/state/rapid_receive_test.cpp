// Rapid receive over real products in a database file: lines from scans, the edits, the checks that name
// the line to fix, the one outbox row of a finalize and the MRPs confirmed after it.
#include "tavrolinde_mobile/src/state/rapid_receive.h"

#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tests/tavrolinde_mobile/state/till_test_support.h"

#include <gtest/gtest.h>

namespace tavro::rapid_receive_test {

using test::tillTestWorkspace;

// Drives the controller as the screen would, by scans and edits, and reads the results from its
// lines and from the outbox.
class RapidReceiveTest : public ::testing::Test {
 protected:
  // Overrides have to be handed in here because the till, and with it the container, is built
  // before the body runs. The products are added before any scan can look for them.
  explicit RapidReceiveTest(std::vector<Override> extra = {}) : till(std::move(extra)) {
    till.addProductRow(QStringLiteral("prd_1"), QStringLiteral("Napa Extend"), 10);
    till.addProductRow(QStringLiteral("prd_2"), QStringLiteral("Seclo"), 10);
    // The open subscription holds the controller, and so its lines, between the separate calls of
    // a test.
    keep = till.container->listen(rapidReceiveControllerProvider, [](const auto &...) {});
  }
  RapidReceiveController &rr() { return till.container->notifier(rapidReceiveControllerProvider); }
  // A reference to the live state: finalize() and clear() empty it, so a test that needs the lines
  // afterwards has to copy them first.
  const QList<RapidReceiveLine> &lines() { return rr().state(); }
  // Scans a code and fills in what finalize() asks for, leaving the quantity at 1. The code must
  // not be blank, as onScan() then returns nothing to dereference.
  QString complete(const char *code, const char *batch, std::optional<qint64> mrp = std::nullopt) {
    const QString id = rr().onScan(QString::fromLatin1(code))->lineId;
    rr().editBatchNo(id, QString::fromLatin1(batch));
    rr().editExpiry(id, QDateTime(QDate(2027, 6, 30), QTime(18, 0), Qt::UTC));
    rr().editMrp(id, mrp, false);
    return id;
  }
  // Filters by kind, so that outbox rows of other kinds do not disturb the counts.
  QList<Json> finalizeRows() {
    QList<Json> out;
    for (const SqlRow &row : till.db().query(
             QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'rapid_receive.finalize' ORDER BY rowid"))) {
      out.append(*parseJson(row.at(0).asText()));
    }
    return out;
  }
  // The pointer leads into the given outcome. It may be used within the same expression on a
  // temporary, but for longer use the outcome has to be kept in a variable.
  static const RapidReceiveError *rejection(const RapidReceiveOutcome &outcome) {
    const auto *rejected = std::get_if<RapidReceiveRejected>(&outcome);
    return rejected ? &rejected->error : nullptr;
  }

  test::TillFixture till;
  // Declared after the till, so it is released before the container it listens to is destroyed.
  ProviderSubscription keep;
};

// The same till in a shop whose products have no expiry dates; only the hasExpiryProvider override
// differs.
class GadgetRapidReceiveTest : public RapidReceiveTest {
 protected:
  GadgetRapidReceiveTest() : RapidReceiveTest({overrideWithValue(hasExpiryProvider, false)}) {}
};

TEST_F(RapidReceiveTest, EveryScanIsALineAndAnUnknownCodeBlocksUntilResolved) {
  const std::optional<RapidReceiveLine> first = rr().onScan(QStringLiteral("  SKU-prd_1 "));
  const std::optional<RapidReceiveLine> again = rr().onScan(QStringLiteral("SKU-prd_1"));
  EXPECT_EQ(rr().onScan(QStringLiteral("   ")), std::nullopt);
  ASSERT_TRUE(first && again);
  // The id is made of the clock's microseconds and a counter. The clock has not moved between the
  // two scans, so only the counter keeps their ids apart.
  EXPECT_EQ(first->lineId, QStringLiteral("rr_%1_0").arg(till.clock.nowMicros()));
  EXPECT_NE(first->lineId, again->lineId);
  EXPECT_EQ(first->barcode, QStringLiteral("SKU-prd_1"));
  ASSERT_TRUE(first->product.has_value());
  EXPECT_EQ(first->product->id, QStringLiteral("prd_1"));
  EXPECT_EQ(first->qty, 1);
  EXPECT_EQ(first->expiryDate, std::nullopt) << "a pharmacy enters each expiry";
  rr().clear();

  // An unknown code still becomes a line, without a product, and finalize() names the code that
  // blocks it.
  const QString unknown = rr().onScan(QStringLiteral("8901234567890"))->lineId;
  EXPECT_FALSE(lines()[0].product.has_value());
  const RapidReceiveOutcome refused = rr().finalize();
  ASSERT_NE(rejection(refused), nullptr);
  EXPECT_EQ(rejection(refused)->message(), QStringLiteral("Scan \"8901234567890\" did not resolve to a known product."));
  rr().resolveLine(unknown, *till.container->read(productRepositoryProvider)->findById(QStringLiteral("prd_2")));
  // With the product known, the next check speaks up, and it names the product instead of the
  // code.
  EXPECT_EQ(rejection(rr().finalize())->message(), QStringLiteral("Batch number is required for Seclo."));
  // Neither 0 nor a negative number gets into the line; its quantity stays at 1.
  rr().editQty(unknown, 0);
  EXPECT_EQ(lines()[0].qty, 1);
  rr().editQty(unknown, -4);
  EXPECT_EQ(lines()[0].qty, 1);
  EXPECT_TRUE(finalizeRows().isEmpty());
}

// Until a code is resolved its quantity has no unit. Resolving to a product sold by the kilogram
// turns 3 into 3000 grams, and a product sold by the piece leaves 4 as 4.
TEST_F(RapidReceiveTest, AnUnknownCodesCountIsReadInTheWholeUnitOfTheProductItResolvesTo) {
  const QString unknown = rr().onScan(QStringLiteral("2000000000099"))->lineId;
  rr().editQty(unknown, 3);
  // Built in memory only: resolveLine() takes the product itself, so it need not be in the
  // database.
  Product rice;
  rice.id = QStringLiteral("prd_w");
  rice.name = QStringLiteral("Miniket Rice");
  rice.soldBy = QStringLiteral("weight");
  rice.weightUom = QStringLiteral("kg");
  rr().resolveLine(unknown, rice);
  EXPECT_EQ(lines()[0].qty, 3000) << "three sacks of a product kept in grams";
  // Converting a second time would give 3000000, so the step may run only while the line has no
  // product yet.
  rr().resolveLine(unknown, rice);
  EXPECT_EQ(lines()[0].qty, 3000) << "a resolved line keeps its quantity";
  const QString pieces = rr().onScan(QStringLiteral("8901234567891"))->lineId;
  rr().editQty(pieces, 4);
  rr().resolveLine(pieces, *till.container->read(productRepositoryProvider)->findById(QStringLiteral("prd_2")));
  EXPECT_EQ(lines()[1].qty, 4);
}

TEST_F(RapidReceiveTest, AnInvalidMrpBlocksUntilItIsFixedOrCleared) {
  const QString id = complete("SKU-prd_1", "NX-01");
  // The true marks the entry as invalid. The 1500 is then dropped and the mark kept, so finalize()
  // can refuse instead of storing a price that was never accepted.
  rr().editMrp(id, 1500, true);
  EXPECT_EQ(lines()[0].mrpMinor, std::nullopt);
  const RapidReceiveOutcome blocked = rr().finalize();
  ASSERT_NE(rejection(blocked), nullptr);
  EXPECT_EQ(rejection(blocked)->typeName(), QStringLiteral("RapidReceiveMrpValidationFailed"));
  EXPECT_EQ(rejection(blocked)->message(), QStringLiteral("Fix or clear the MRP for Napa Extend before finalizing."));
  EXPECT_EQ(lines().size(), 1) << "a refused finalize keeps the lines";
  // No price and no mark: the MRP is optional, so the line is complete again and its payload
  // simply has no mrp_minor key.
  rr().editMrp(id, std::nullopt, false);
  EXPECT_EQ(lines()[0].mrpMinor, std::nullopt);
  EXPECT_FALSE(lines()[0].mrpInvalid);
  EXPECT_TRUE(lines()[0].isComplete());
  EXPECT_FALSE(lines()[0].toPayloadEntry().contains("mrp_minor"));
}

// The same product is scanned twice with different batches, and the lines are not merged: each
// batch keeps its own entry in the one row.
TEST_F(RapidReceiveTest, ThreeLinesAreOneRowAndTheirMrpsAreConfirmed) {
  complete("SKU-prd_1", "NX-01", 1200);
  complete("SKU-prd_2", "SC-07");
  complete("SKU-prd_1", "NX-02", 1350);
  // A copy, because finalize() empties the list and the line id is needed afterwards.
  const QList<RapidReceiveLine> before = lines();
  const RapidReceiveOutcome outcome = rr().finalize();
  ASSERT_TRUE(std::holds_alternative<RapidReceiveFinalized>(outcome));
  EXPECT_EQ(std::get<RapidReceiveFinalized>(outcome).lineCount, 3);
  EXPECT_TRUE(lines().isEmpty());
  const QList<Json> stored = finalizeRows();
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored[0]["line_count"], 3);
  ASSERT_EQ(stored[0]["lines"].size(), 3u);
  // The whole entry is compared, so an extra key would fail too. The expiry is written in UTC with
  // milliseconds.
  EXPECT_EQ(stored[0]["lines"][0], (Json{{"line_id", before[0].lineId.toStdString()},
                                         {"product_id", "prd_1"},
                                         {"barcode", "SKU-prd_1"},
                                         {"batch_no", "NX-01"},
                                         {"qty", 1},
                                         {"expiry_date", "2027-06-30T18:00:00.000Z"},
                                         {"mrp_minor", 1200}}));
  EXPECT_EQ(stored[0]["lines"][2]["batch_no"], "NX-02");
  EXPECT_FALSE(stored[0].contains("created_by"));
  // Both lines of prd_1 carry an MRP, 1200 and then 1350, and the later one remains.
  const auto mrp = till.db().queryOne(QStringLiteral("SELECT mrp_minor FROM products WHERE id = 'prd_1'"));
  EXPECT_EQ(mrp->at(0).asInt(), 1350);
}

TEST_F(RapidReceiveTest, AFailingConfirmationAfterTheRowIsStoredStillFinalizesOnce) {
  std::vector<ErrorReport> reports;
  // The sink writes into the local vector by reference, so the previous sink has to be put back
  // before the test ends.
  const ErrorReportSink previous = setErrorReportSink([&](const ErrorReport &report) { reports.push_back(report); });
  complete("SKU-prd_1", "NX-01", 1200);
  // Refuses only updates of mrp_minor, so the outbox row is stored first and the failure comes
  // after it. The outcome is still a success, and the error goes to the report sink.
  till.db().exec(QStringLiteral("CREATE TEMP TRIGGER refuse_mrp BEFORE UPDATE OF mrp_minor ON products"
                                " BEGIN SELECT RAISE(ABORT, 'mrp locked'); END"));
  const RapidReceiveOutcome outcome = rr().finalize();
  setErrorReportSink(previous);
  EXPECT_TRUE(std::holds_alternative<RapidReceiveFinalized>(outcome));
  EXPECT_TRUE(lines().isEmpty()) << "finalizing again cannot book the stock twice";
  EXPECT_EQ(finalizeRows().size(), 1);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(RapidReceiveTest, WithoutAWorkspaceNothingIsQueuedAndTheLinesStay) {
  complete("SKU-prd_1", "NX-01");
  // Taken away after the line is complete, so the workspace is the only thing finalize() can
  // object to.
  till.container->set(tillTestWorkspace, std::nullopt);
  const RapidReceiveOutcome outcome = rr().finalize();
  ASSERT_NE(rejection(outcome), nullptr);
  EXPECT_EQ(rejection(outcome)->message(), QStringLiteral("No active workspace."));
  EXPECT_EQ(lines().size(), 1);
  rr().clear();
  // The workspace is still missing, yet the message is about the empty list: that check comes
  // first.
  EXPECT_EQ(rejection(rr().finalize())->message(), QStringLiteral("Scan at least one batch before finalizing."));
}

// With expiries turned off, a scanned line already has its date, so the batch number is the only
// edit made before the payload is read.
TEST_F(GadgetRapidReceiveTest, AShopWithoutExpiriesStartsEachLineAtTheNoExpiryDay) {
  const RapidReceiveLine line = *rr().onScan(QStringLiteral("SKU-prd_2"));
  EXPECT_EQ(line.expiryDate, kNoExpirySentinelDate);
  rr().editBatchNo(line.lineId, QStringLiteral("IMEI-LOT"));
  EXPECT_EQ(lines()[0].toPayloadEntry()["expiry_date"], "2100-01-01T00:00:00.000Z");
}

}  // namespace tavro::rapid_receive_test
