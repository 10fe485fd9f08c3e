// The invoice scan draft on a real encrypted store in a temporary folder, with the fake clock: the text it
// writes, the entries it deletes and keeps, and how a draft is laid back over a new reading of the scan.
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_draft.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_pack_apply.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace tavro::invoice_scan_draft_test {

using Json = nlohmann::ordered_json;

// These tests carry a scan line through the whole life of a draft: an extracted line becomes a
// review row, the row becomes a draft row, and the draft store writes that as JSON and reads it
// back. The last step lays the draft over a fresh reading, which accepts it only where index, name
// and pack still agree. Checks look at both ends, the value the draft store returns and the raw
// text left in the encrypted store under it. Age depends on the fake clock, so the fixture sets it
// before any entry is written.
InvoiceExtractLineDto packedLine(const char *name, qint64 packSize) {
  InvoiceMatchCandidateDto candidate;
  candidate.productId = QStringLiteral("prd_1");
  candidate.name = QStringLiteral("Napa 500mg");
  candidate.confidence = 0.9;
  candidate.packSize = packSize;
  candidate.dosageForm = QStringLiteral("tablet");
  InvoiceExtractLineDto line;
  line.name = QString::fromUtf8(name);
  line.pack = QString::number(packSize) + QStringLiteral("'s");
  line.qty = 3;
  line.unitPriceMinor = 12550;
  line.best = candidate;
  line.candidates = {candidate};
  line.preselect = true;
  return line;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder and the
// same time, and no entry leaks from one test to the next.
class InvoiceScanDraftTest : public ::testing::Test {
 protected:
  // The draft store shares the encrypted store with the fixture, so a test can look beneath it,
  // and it takes the clock by address, so moving the fake clock would move its idea of now.
  InvoiceScanDraftTest() : store(std::make_shared<SecureStore>(folder.path())), drafts(store, &clock) {
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC));
  }
  // Reads the raw text without going through the draft store. A refused load returns nothing
  // whether or not the entry was deleted, and only this second look tells the two apart.
  std::optional<QString> stored(const QString &id = QStringLiteral("isc_1")) { return test::awaitTask(store->read(invoiceScanDraftKey(id))); }
  // Writes past the draft store's own save, which lets a test plant old versions, wrong types and
  // chosen save times. A second put under the same id replaces the first.
  void put(const Json &entry, const QString &id = QStringLiteral("isc_1")) {
    test::awaitTask(store->write(invoiceScanDraftKey(id), QString::fromStdString(entry.dump())));
  }
  Json entryWith(Json rows, qint64 savedAt) { return Json{{"version", 4}, {"savedAt", savedAt}, {"rows", std::move(rows)}}; }
  // Holds only some of the keys a saved row has. The age test loads such a row successfully, so
  // the keys left out here are optional on reading.
  static Json typedRow(int index, const char *name) {
    return Json{{"index", index}, {"extractedName", name}, {"batchNo", "B-7"}, {"qty", 30}, {"unitCostMinor", 1255}};
  }

  // Declaration order matters here: members are built from top to bottom, so the folder exists
  // before the store takes its path, and the store before the drafts take it. They are destroyed
  // in reverse, so the drafts go before the clock they point to.
  QTemporaryDir folder;
  test::FakeClock clock;
  std::shared_ptr<SecureStore> store;
  InvoiceScanDraftStore drafts;
};

TEST_F(InvoiceScanDraftTest, WritesTheRowsInTheirFixedOrderAndReadsThemBack) {
  QList<InvoiceScanReviewRow> rows{invoiceScanRowFromLine(packedLine("NAPA", 10), QStringLiteral("row-1"))};
  rows[0].grid.batchText = QStringLiteral("NX-9");
  rows[0].vatText = QStringLiteral("15");
  const QList<InvoiceScanDraftRow> draft = invoiceScanDraftRowsFrom(rows);
  // With no baseline there is nothing to compare against, so the typed batch and VAT alone make
  // the row worth saving.
  EXPECT_EQ(test::awaitTask(drafts.save(QStringLiteral("isc_1"), draft, std::nullopt)), InvoiceScanDraftSaveStatus::saved);
  // The ordered JSON type keeps keys as they stand in the text. The default nlohmann type sorts
  // them by name, and the two order checks below would then say nothing about what was written.
  const Json written = Json::parse(stored()->toStdString());
  std::vector<std::string> top;
  for (auto it = written.begin(); it != written.end(); ++it) top.push_back(it.key());
  EXPECT_EQ(top, (std::vector<std::string>{"version", "savedAt", "rows"}));
  EXPECT_EQ(written["savedAt"], clock.nowMillis());
  std::vector<std::string> keys;
  for (auto it = written["rows"][0].begin(); it != written["rows"][0].end(); ++it) keys.push_back(it.key());
  // The full list is compared, so a key that is added, dropped or moved fails here. Fields the
  // test never filled in, such as the discount, are written too.
  EXPECT_EQ(keys, (std::vector<std::string>{"index", "extractedName", "batchNo", "expiryEpochMs", "expiryUnverified", "qty", "unitCostMinor",
                                             "bonusText", "vatTaka", "discountTaka", "mrpTaka", "packFactor", "packFromQty",
                                             "packFromUnitCostMinor", "packFromBonusQty", "packPrinted", "packQuestion", "bonusTyped", "packAck"}));
  // The conversion the reading applied is carried: 3 packs of 10 at 125.50 are 30 pieces at 12.55.
  EXPECT_EQ(written["rows"][0]["packFactor"], 10);
  EXPECT_EQ(written["rows"][0]["packFromQty"], 3);
  EXPECT_EQ(written["rows"][0]["qty"], 30);
  const std::optional<InvoiceScanDraft> loaded = test::awaitTask(drafts.load(QStringLiteral("isc_1")));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->rows, draft);
  // Rows that compare equal must hash equal, or they would be lost in a QSet or as QHash keys.
  EXPECT_EQ(qHash(loaded->rows[0]), qHash(draft[0]));
}

TEST_F(InvoiceScanDraftTest, AnEntryLivesTwentyFourHoursToTheMillisecond) {
  const qint64 now = clock.nowMillis();
  // The limit itself still counts as alive: an age of exactly the maximum loads, and one
  // millisecond more does not.
  put(entryWith(Json::array({typedRow(0, "NAPA")}), now - kInvoiceScanDraftMaxAgeMs));
  EXPECT_TRUE(test::awaitTask(drafts.load(QStringLiteral("isc_1"))));
  put(entryWith(Json::array({typedRow(0, "NAPA")}), now - kInvoiceScanDraftMaxAgeMs - 1));
  EXPECT_FALSE(test::awaitTask(drafts.load(QStringLiteral("isc_1"))));
  EXPECT_FALSE(stored()) << "the stale entry is deleted";
  // The age here is minus 60 seconds, as after a device clock was set back. It is below the limit,
  // so the draft is kept rather than treated as damaged.
  put(entryWith(Json::array({typedRow(0, "NAPA")}), now + 60'000));
  EXPECT_TRUE(test::awaitTask(drafts.load(QStringLiteral("isc_1")))) << "a time ahead of the clock passes";
}

TEST_F(InvoiceScanDraftTest, BrokenEntriesAreDeletedAndUnreadableOnesKept) {
  const qint64 now = clock.nowMillis();
  // Each case gives no draft on load. What differs is whether the stored text is gone afterwards,
  // which the flag records.
  struct Case {
    const char *what;
    Json entry;
    bool deleted;
  };
  // The two damaged rows fail differently. One lacks the key that ties it to a scan line, the
  // other has the key but holds a number where text belongs.
  Json noIndex = typedRow(0, "NAPA");
  noIndex.erase("index");
  Json numberBatch = typedRow(0, "NAPA");
  numberBatch["batchNo"] = 42;
  // An entry of the wrong version or shape, or without one usable row, is deleted. A batch of the
  // wrong type also yields no draft, but its entry stays.
  const QList<Case> cases = {
      {"version 3", Json{{"version", 3}, {"savedAt", now}, {"rows", Json::array({typedRow(0, "NAPA")})}}, true},
      {"rows not a list", Json{{"version", 4}, {"savedAt", now}, {"rows", Json{{"0", typedRow(0, "NAPA")}}}}, true},
      {"no savedAt", Json{{"version", 4}, {"rows", Json::array({typedRow(0, "NAPA")})}}, true},
      {"rows without index", entryWith(Json::array({noIndex, "text"}), now), true},
      {"a number as batch", entryWith(Json::array({numberBatch}), now), false},
      {"not an object", Json::array({1, 2}), true},
  };
  for (const Case &c : cases) {
    put(c.entry);
    EXPECT_FALSE(test::awaitTask(drafts.load(QStringLiteral("isc_1")))) << c.what;
    EXPECT_EQ(stored().has_value(), !c.deleted) << c.what;
  }
  // Written directly because put takes a JSON value, and dumping one always gives valid JSON.
  test::awaitTask(store->write(invoiceScanDraftKey(QStringLiteral("isc_1")), QStringLiteral("{not json")));
  EXPECT_FALSE(test::awaitTask(drafts.load(QStringLiteral("isc_1"))));
  EXPECT_TRUE(stored()) << "a text that is not JSON is left for a later save";
}

TEST_F(InvoiceScanDraftTest, NothingTypedDeletesTheEntryAndTheEmptyIdNeverTouchesTheStore) {
  QList<InvoiceScanReviewRow> rows{invoiceScanRowFromLine(packedLine("NAPA", 10), QStringLiteral("row-1"))};
  // Taken before the edit, since it stands for the reading as it came. Taken later it would
  // already contain the batch, and the first save would find no change.
  const QList<InvoiceScanDraftRow> baseline = invoiceScanDraftRowsFrom(rows);
  rows[0].grid.batchText = QStringLiteral("NX-9");
  // An assertion, because the deletion checked next proves nothing unless an entry was really
  // there.
  ASSERT_EQ(test::awaitTask(drafts.save(QStringLiteral("isc_1"), invoiceScanDraftRowsFrom(rows), baseline)), InvoiceScanDraftSaveStatus::saved);
  rows[0].grid.batchText.clear();  // every edit undone
  EXPECT_EQ(test::awaitTask(drafts.save(QStringLiteral("isc_1"), invoiceScanDraftRowsFrom(rows), baseline)), InvoiceScanDraftSaveStatus::cleared);
  EXPECT_FALSE(stored());
  // Without a baseline, rows with nothing typed (quantity and cost do not count) delete it too.
  put(entryWith(Json::array({typedRow(0, "NAPA")}), clock.nowMillis()));
  QList<InvoiceScanReviewRow> blank{blankInvoiceScanRow(QStringLiteral("row-2"))};
  // The quantity is set on purpose: 7 pieces alone must not keep a draft alive.
  blank[0].grid.qty = 7;
  EXPECT_EQ(test::awaitTask(drafts.save(QStringLiteral("isc_1"), invoiceScanDraftRowsFrom(blank), std::nullopt)), InvoiceScanDraftSaveStatus::cleared);
  EXPECT_FALSE(stored());

  // Both earlier saves have emptied the store by now, so anything written under the empty id would
  // show up in the final read of all entries.
  EXPECT_EQ(test::awaitTask(drafts.save(QString(), invoiceScanDraftRowsFrom(rows), std::nullopt)), InvoiceScanDraftSaveStatus::cleared);
  EXPECT_FALSE(test::awaitTask(drafts.load(QString())));
  EXPECT_EQ(test::awaitTask(drafts.clear(QString())), InvoiceScanDraftSaveStatus::cleared);
  EXPECT_TRUE(test::awaitTask(store->readAll()).isEmpty());
}

TEST_F(InvoiceScanDraftTest, AStoreThatRefusesWritesAnswersFailed) {
  QTemporaryDir parent;
  const QString blocked = QDir(parent.path()).filePath(QStringLiteral("store"));
  // Opening for writing creates the file. A directory cannot be made at a path a plain file
  // already holds, so the store has nowhere to write, and this works without changing permissions.
  QFile plug(blocked);  // a file where the store's folder would go
  ASSERT_TRUE(plug.open(QIODevice::WriteOnly));
  plug.close();
  InvoiceScanDraftStore refusing(std::make_shared<SecureStore>(blocked), &clock);
  QList<InvoiceScanReviewRow> rows{blankInvoiceScanRow(QStringLiteral("row-1"))};
  rows[0].grid.batchText = QStringLiteral("B-1");
  EXPECT_EQ(test::awaitTask(refusing.save(QStringLiteral("isc_1"), invoiceScanDraftRowsFrom(rows), std::nullopt)), InvoiceScanDraftSaveStatus::failed);
  // Loading from the same blocked store gives no draft, just as a missing entry does, so a caller
  // needs no separate error path.
  EXPECT_FALSE(test::awaitTask(refusing.load(QStringLiteral("isc_1"))));
}

TEST_F(InvoiceScanDraftTest, DraftComesBackOnlyOverRowsThatStillReadTheSame) {
  // Saved over a reading whose pack was 10: 4 packs typed at 130.00, a batch, VAT, discount, MRP and a
  // picked expiry.
  QList<InvoiceScanReviewRow> before{invoiceScanRowFromLine(packedLine("NAPA", 10), QStringLiteral("row-1")),
                                     invoiceScanRowFromLine(packedLine("SECLO", 10), QStringLiteral("row-2"))};
  // The text and the figure are set separately, as the screen does when someone types. The figures
  // are given per pack: 4 packs of 10 become the 40 pieces checked below, and 13000 is 130.00 in
  // minor units.
  for (InvoiceScanReviewRow &row : before) {
    row.qtyText = QStringLiteral("4");
    typeScanRowQty(row, 4);
    row.costText = QStringLiteral("130");
    typeScanRowCost(row, 13000);
    row.grid.batchText = QStringLiteral("NX-9");
    row.vatText = QStringLiteral("12");
    row.discountText = QStringLiteral("2");
    row.mrpText = QStringLiteral("16");
    row.grid.expiry = QDate(2028, 1, 31);
    row.expiryPicked = true;
    row.grid.expiryUnverified = false;
  }
  // Built in memory without the store, so this test depends only on the matching rules and not on
  // age or encryption.
  const InvoiceScanDraft draft{invoiceScanDraftRowsFrom(before)};

  // The same reading: everything comes back, the fields showing packs and the cost per pack.
  QList<InvoiceScanReviewRow> same{invoiceScanRowFromLine(packedLine("NAPA", 10), QStringLiteral("row-3"))};
  ASSERT_TRUE(applyInvoiceScanDraft(same, draft));
  EXPECT_EQ(same[0].grid.qty, 40);
  EXPECT_EQ(same[0].qtyText, QStringLiteral("4"));
  // Typed as 130 and returned as 130.00: a draft keeps figures and not the typed cost text, so the
  // field is written anew from the amount.
  EXPECT_EQ(same[0].costText, QStringLiteral("130.00"));
  EXPECT_EQ(same[0].grid.appliedConversion->factor, 10);
  EXPECT_EQ(scanRowExpiryInstant(same[0]), scanRowExpiryInstant(before[0])) << "the picked day keeps its Dhaka midnight";

  // A reading that now offers 12 where 10 was saved, and one whose second name changed.
  QList<InvoiceScanReviewRow> moved{invoiceScanRowFromLine(packedLine("NAPA", 12), QStringLiteral("row-4")),
                                    invoiceScanRowFromLine(packedLine("SECLO FORTE", 10), QStringLiteral("row-5"))};
  // A copy from before the draft is applied. Without it there would be nothing to show which
  // fields stayed as the new reading had them.
  const QList<InvoiceScanReviewRow> read = moved;
  ASSERT_TRUE(applyInvoiceScanDraft(moved, draft));
  EXPECT_EQ(moved[0].grid.batchText, QStringLiteral("NX-9"));
  EXPECT_EQ(moved[0].vatText, QStringLiteral("12"));
  EXPECT_EQ(moved[0].discountText, QStringLiteral("2"));
  EXPECT_EQ(moved[0].mrpText, QStringLiteral("16"));
  EXPECT_EQ(moved[0].grid.expiry, QDate(2028, 1, 31));
  EXPECT_EQ(moved[0].grid.qty, read[0].grid.qty) << "quantity, cost and pack stay as read";
  EXPECT_EQ(moved[0].grid.rateMinor, read[0].grid.rateMinor);
  EXPECT_EQ(moved[0].qtyText, read[0].qtyText);
  EXPECT_EQ(moved[0].grid.appliedConversion, read[0].grid.appliedConversion);
  EXPECT_EQ(moved[1].grid, read[1].grid) << "a changed name leaves the row untouched";
  EXPECT_EQ(moved[1].vatText, read[1].vatText);

  // False means that no row took anything from the draft, so the caller can tell a restored review
  // from an untouched one.
  QList<InvoiceScanReviewRow> unknown{invoiceScanRowFromLine(packedLine("OTHER", 10), QStringLiteral("row-6"))};
  EXPECT_FALSE(applyInvoiceScanDraft(unknown, draft));
}

TEST_F(InvoiceScanDraftTest, RestoredFieldsReadAsTheirFiguresSay) {
  // Midnight in UTC marks a day read from the paper. A day picked by hand is kept as midnight in
  // Dhaka, which is 18:00 UTC on the day before, so the instant alone tells the two apart.
  const qint64 expiryMs = QDateTime(QDate(2027, 6, 30), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
  struct Case {
    qint64 qty;
    qint64 cost;
    const char *qtyText;
    const char *costText;
  };
  // Zero gives an empty field rather than a 0, and 150 minor units give 1.50. With no pack
  // conversion in the entry, the quantity is shown in pieces as it stands.
  for (const Case &c : {Case{0, 0, "", ""}, Case{12, 150, "12", "1.50"}, Case{1, 12550, "1", "125.50"}}) {
    // The empty name matches the blank row laid under it below, since index and name must both
    // agree before a draft row is used.
    put(entryWith(Json::array({Json{{"index", 0}, {"extractedName", ""}, {"expiryEpochMs", expiryMs}, {"qty", c.qty}, {"unitCostMinor", c.cost}}}),
                  clock.nowMillis()));
    const std::optional<InvoiceScanDraft> draft = test::awaitTask(drafts.load(QStringLiteral("isc_1")));
    ASSERT_TRUE(draft);
    EXPECT_TRUE(draft->rows[0].expiryUnverified) << "an older entry without the flag";
    QList<InvoiceScanReviewRow> rows{blankInvoiceScanRow(QStringLiteral("row-1"))};
    ASSERT_TRUE(applyInvoiceScanDraft(rows, *draft));
    EXPECT_EQ(rows[0].qtyText, QString::fromUtf8(c.qtyText));
    EXPECT_EQ(rows[0].costText, QString::fromUtf8(c.costText));
    EXPECT_EQ(rows[0].grid.expiry, QDate(2027, 6, 30));
    EXPECT_FALSE(rows[0].expiryPicked) << "a UTC midnight is a printed day";
    EXPECT_TRUE(rows[0].grid.expiryUnverified);
  }
}

}  // namespace tavro::invoice_scan_draft_test
