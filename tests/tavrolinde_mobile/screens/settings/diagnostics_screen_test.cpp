// The diagnostics page over a real database file and the loopback server: failed outbox rows repaired on
// the device (retry, discard, the unit-conflict notice), the crash log (detail, copy, clear) and the upload.
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/settings/diagnostics_screen_p.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/outbox_discard.h"
#include "tavrolinde_mobile/src/state/sync_flags.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tests/support/far_time_zone.h"
#include "tests/support/full_disk.h"
#include "tests/support/await_task.h"
#include "tests/support/temp_database.h"
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// Opens a database in a temporary folder and hands the same object to the app's provider, so the
// page and the tests work on one store. DiagnosticsRig inherits the database so that it exists
// before the app fixture is built from it. Tests write outbox or crash rows and open the page,
// then compare what is shown with the rows, the server's requests and the health counter. The rows
// go in before the page is opened, so its first load finds them. Widget names end in row ids,
// which is why the row helpers return the id.
struct DiagnosticsDatabase {
  DiagnosticsDatabase() : database(folder.open()) {}
  // Declared before the database because members are built in order of declaration and the
  // constructor calls folder.open(). On the way out the pointer is let go first, then the folder.
  test::TempAppDatabase folder{QStringLiteral("diagnostics.sqlite3")};
  std::shared_ptr<AppDatabase> database;
};

// The page's app over the database of the base. Bases are built before members and destroyed after
// them, so the fixture has an open database for its whole life.
struct DiagnosticsRig : DiagnosticsDatabase {
  explicit DiagnosticsRig(SettingsSetup setup = {}) : fixture(withDatabase(std::move(setup), database)) {
    // Signed in with a token: the push and the crash upload go out only with one.
    if (const std::shared_ptr<ApiClient> client = fixture.container.read(apiClientProvider)) {
      // Waits for the save to finish, so the token is in place before a test opens the page. A
      // container that holds no client skips this.
      test::awaitTask(client->saveJwtForSlug(QStringLiteral("shanti"), QStringLiteral("jwt-diagnostics")));
    }
  }

  // Static because it runs while the fixture is being built, when the rig's own members are not
  // ready. The setup is taken and returned by value, so the caller's copy does not gain the
  // override.
  static SettingsSetup withDatabase(SettingsSetup setup, const std::shared_ptr<AppDatabase> &database) {
    setup.extra.push_back(overrideWithValue(appDatabaseProvider, database));
    return setup;
  }

  // The connection of the database the app was given, so a test sees the page's writes and the
  // page sees the test's.
  SqliteDatabase &db() { return database->connection(); }

  // An outbox row of the shop in `status` with `lastError`, created `minutesAgo` before a fixed hour.
  qint64 outboxRow(const QString &status, const std::optional<QString> &lastError, int minutesAgo,
                   const QString &workspace = QStringLiteral("shanti"), const QString &kind = QStringLiteral("sale")) {
    // enqueue() makes an ordinary row, and the UPDATE then forces the state wanted. The attempt
    // count is set to 4 so that a reset to 0 can be told from a row that was not touched.
    OutboxWriter writer(database);
    const QString localId = writer.enqueue(kind, Json{{"n", minutesAgo}}, workspace);
    // A larger minutesAgo means an older row: 0 gives 12:00:00.000Z and 5 gives 11:55:00.000Z on
    // the same day. The fixed hour keeps order and displayed times independent of the machine's
    // clock.
    const QString created = QDateTime(QDate(2026, 12, 10), QTime(12, 0), Qt::UTC).addSecs(-60 * minutesAgo)
                                .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    // Two statements because no reason has to be stored as NULL, which the page words differently
    // from a text.
    if (lastError) {
      db().execute(QStringLiteral("UPDATE outbox SET status = ?, last_error = ?, attempt_count = 4, created_at = ? WHERE local_id = ?"),
                   status, *lastError, created, localId);
    } else {
      db().execute(QStringLiteral("UPDATE outbox SET status = ?, last_error = NULL, attempt_count = 4, created_at = ? WHERE local_id = ?"),
                   status, created, localId);
    }
    return db().queryOne(QStringLiteral("SELECT id FROM outbox WHERE local_id = ?"), localId)->at(0).asInt();
  }

  // Inserts a crash record directly, without the app's own crash logging. An absent library is
  // stored as an empty text, and source, version and platform are fixed, so the origin line in the
  // detail can be foretold.
  qint64 crashRow(const QString &workspace, int minutesAgo, const QString &message, bool uploaded,
                  const QString &severity = QStringLiteral("fatal"), const QString &stack = QString(),
                  const std::optional<QString> &library = std::nullopt) {
    const QString ts = QDateTime(QDate(2026, 12, 10), QTime(12, 0), Qt::UTC).addSecs(-60 * minutesAgo)
                           .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    // An empty text becomes NULL through NULLIF in the statement, which marks the record as not
    // yet uploaded. A sent one reuses its own creation time.
    const QString uploadedAt = uploaded ? ts : QString();
    db().execute(QStringLiteral("INSERT INTO crash_logs (workspace_id, ts, source, message, stacktrace, library, app_version, platform, "
                                "uploaded_at, severity) VALUES (?, ?, 'flutter', ?, ?, ?, '1.4.2+57', 'linux', NULLIF(?, ''), ?)"),
                 workspace, ts, message, stack, library.value_or(QString()), uploadedAt, severity);
    return db().queryOne(QStringLiteral("SELECT max(id) FROM crash_logs"))->at(0).asInt();
  }

  // Null when the diagnostics page is not what the route shows.
  DiagnosticsScreen *open() {
    fixture.router().push(QStringLiteral("/home/settings/diagnostics"));
    SettingsFixture::settle(80);
    return fixture.shown<DiagnosticsScreen>("diagnostics-screen");
  }
  // Scrolls the page to its end until no more rows come: the rows are made as they scroll into view.
  void scrollToEnd() {
    auto *body = fixture.shown<QScrollArea>("diagnostics-body");
    if (!body) return;
    // Stops when a jump to the end no longer moves the end: a maximum of 900 that grows to 1400
    // calls for another round, and 1400 that stays 1400 ends it. The cap of 40 rounds keeps a page
    // that goes on growing from hanging the test.
    for (int i = 0; i < 40; ++i) {
      const int before = body->verticalScrollBar()->maximum();
      body->verticalScrollBar()->setValue(before);
      SettingsFixture::settle(20);
      if (body->verticalScrollBar()->maximum() == before) return;
    }
  }
  QString text(const QString &name) {
    auto *label = fixture.shown<QLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
  }
  // The counter that goes up with a recount of the sync state. Tests take it before an action and
  // compare afterwards.
  qint64 bump() { return fixture.container.read(syncHealthBumpProvider); }
  // Column 0 is the status, 1 the attempts and 2 the reason; empty once the row has been deleted.
  std::optional<SqlRow> row(qint64 id) {
    return db().queryOne(QStringLiteral("SELECT status, attempt_count, last_error FROM outbox WHERE id = ?"), id);
  }

  SettingsFixture fixture;
};

TEST(DiagnosticsFailedSync, ShowsTheNewestFiftyOfTheShopWithTheirReasonInTheRightFace) {
  DiagnosticsRig rig;
  // These sixty are 100 to 159 minutes old, so the three fresher rows added below push the oldest
  // out. The fifty shown are those three and the newest 47.
  for (int i = 0; i < 60; ++i) rig.outboxRow(QStringLiteral("failed"), QStringLiteral("http_503"), 100 + i);
  // At one minute old this would head the list if rows of other shops were let in, and the plain
  // pending row below would come next. The check of the first row catches both.
  rig.outboxRow(QStringLiteral("failed"), QStringLiteral("http_503"), 1, QStringLiteral("other-shop"));
  rig.outboxRow(QStringLiteral("pending"), std::nullopt, 2);
  // A code the error texts know, one they do not (prefix and details kept), and no reason at all.
  QString knownCode;
  // Takes the first exactly matched code from the text table, so the test does not depend on the
  // wording or presence of one particular code.
  for (const WireCodeTextRow &entry : wireCodeTextRows()) {
    if (entry.match == WireCodeTextRow::Match::exact) {
      knownCode = entry.codes.first();
      break;
    }
  }
  ASSERT_FALSE(knownCode.isEmpty());
  const qint64 silent = rig.outboxRow(QStringLiteral("failed"), std::nullopt, 5);
  const QString unknownError = encodeOutboxRejectError(QStringLiteral("weird_thing"), Json{{"why", "x"}});
  const qint64 unknown = rig.outboxRow(QStringLiteral("failed"), unknownError, 4);
  // Pending, yet listed: a recorded rejection is what puts it among the failed changes, whatever
  // its status.
  const qint64 known = rig.outboxRow(QStringLiteral("pending"), encodeOutboxRejectError(knownCode), 3);
  ASSERT_NE(rig.open(), nullptr);

  EXPECT_EQ(rig.text(QStringLiteral("diagnostics-failed-sync-header")), QStringLiteral("Failed sync (50)"));
  // The header counts fifty from the start, but the row widgets have to be scrolled into being
  // before they can be counted.
  rig.scrollToEnd();
  const QStringList rows = rig.fixture.shownNames(QStringLiteral("failed-sync-row-"));
  EXPECT_EQ(rows.size(), 50);
  EXPECT_EQ(rows.first(), QString::number(known));  // newest first; the pending row without a rejection is absent
  struct Case {
    qint64 id;
    QString text;
    const char *style;
  };
  // A reason with a text of its own is shown as that text in bold. A reason without one is shown
  // as stored, in monospace, and so is the placeholder for no reason.
  for (const Case &c : {Case{known, *textForKey(knownCode, false), "known"}, Case{unknown, unknownError.trimmed(), "raw"},
                        Case{silent, QStringLiteral("(no reason recorded)"), "raw"}}) {
    auto *title = rig.fixture.shown<QLabel>(QStringLiteral("failed-sync-title-%1").arg(c.id));
    ASSERT_NE(title, nullptr) << c.id;
    EXPECT_EQ(title->text(), c.text);
    EXPECT_EQ(title->property("reasonStyle").toString(), QString::fromLatin1(c.style));
    // Comparing two booleans checks both ways: a known reason has to be bold and a raw one must
    // not be. The next line does the same for the monospace face.
    EXPECT_EQ(title->font().weight() >= QFont::DemiBold, QString::fromLatin1(c.style) == QLatin1String("known")) << c.id;
    EXPECT_EQ(title->font().styleHint() == QFont::Monospace, QString::fromLatin1(c.style) == QLatin1String("raw")) << c.id;
  }
}

// A row's time is the shop's clock, wherever the machine's is set: 12:00 UTC is 18:00 in Dhaka.
TEST(DiagnosticsFailedSync, ARowsTimeIsDhakaTime) {
  // Declared before the rig, so it is in force while the page is built and outlives it.
  const test::FarTimeZone far;
  DiagnosticsRig rig;
  // Zero minutes puts the row at exactly 12:00 UTC, and six hours ahead of that is the 18:00
  // expected below.
  const qint64 id = rig.outboxRow(QStringLiteral("failed"), QStringLiteral("http_503"), 0);
  ASSERT_NE(rig.open(), nullptr);
  EXPECT_EQ(rig.text(QStringLiteral("failed-sync-meta-%1").arg(id)), QStringLiteral("sale · Dec 10, 2026 18:00:00"));
}

// Opens the page on the same conflict in two kinds of shop. The row is listed in both, but the
// notice with its way to the unit belongs to gadget shops.
TEST(DiagnosticsFailedSync, TheUnitConflictNoticeShowsInGadgetShopsOnly) {
  const Json details{{"conflict", {{"field", "imei"}, {"value", "356938035643809"}, {"unit_id", "unit_42"}}}};
  for (const BusinessVertical vertical : {BusinessVertical::gadget, BusinessVertical::virarozi}) {
    SettingsSetup setup;
    setup.vertical = vertical;
    DiagnosticsRig rig(setup);
    const qint64 id = rig.outboxRow(QStringLiteral("pending"), encodeOutboxRejectError(QStringLiteral("imei_conflict"), details), 1);
    ASSERT_NE(rig.open(), nullptr);
    // The button's name ends in the unit_id taken from the rejection's details, so finding it also
    // shows that the details were read.
    QWidget *open = rig.fixture.shown(QStringLiteral("unit-conflict-open-unit_42"));
    if (vertical == BusinessVertical::gadget) {
      ASSERT_NE(open, nullptr);
      rig.fixture.click(QStringLiteral("unit-conflict-open-unit_42"));
      // The stock page is searched for the conflicting value, not for the unit's id.
      EXPECT_EQ(rig.fixture.router().location(), QStringLiteral("/home/inventory/used-stock?q=356938035643809"));
    } else {
      EXPECT_EQ(open, nullptr);
      EXPECT_NE(rig.fixture.shown(QStringLiteral("failed-sync-row-%1").arg(id)), nullptr);
    }
  }
}

// A stock receipt's finalize refused as over its order reads as words, each product by its name, never as
// the wire's code and JSON.
TEST(DiagnosticsFailedSync, AReceiptRefusedOverItsOrderNamesEachProductInWords) {
  // Holds one line of each kind: 110 received against 100 ordered is 10 over, and the second
  // product is not on the order and comes without a name.
  const Json details{{"po_variance", Json::array({Json{{"kind", "over_receipt"}, {"product_id", "prd_000002"}, {"product_name", "Seclo 20"},
                                                       {"qty_received", 110}, {"qty_ordered", 100}, {"qty_previously_received", 0},
                                                       {"over_by", 10}},
                                                  Json{{"kind", "off_po"}, {"product_id", "prd_000003"}, {"qty_received", 24}}})}};
  const QString lastError = encodeOutboxRejectError(QStringLiteral("po_receipt_variance"), details);
  DiagnosticsRig rig;
  const qint64 id = rig.outboxRow(QStringLiteral("pending"), lastError, 1, QStringLiteral("shanti"), QStringLiteral("grn.finalize"));
  ASSERT_NE(rig.open(), nullptr);
  auto *title = rig.fixture.shown<QLabel>(QStringLiteral("failed-sync-title-%1").arg(id));
  ASSERT_NE(title, nullptr);
  // The style "known" means that the code was put into words; the next check makes sure the code
  // itself does not show through.
  EXPECT_EQ(title->property("reasonStyle").toString(), QStringLiteral("known"));
  EXPECT_FALSE(title->text().contains(QStringLiteral("po_receipt_variance")));
  // The last number in the name is the line's place in the po_variance array, starting at 0.
  EXPECT_EQ(rig.text(QStringLiteral("failed-sync-subject-%1-0").arg(id)),
            QStringLiteral("Seclo 20 — receiving 110 against an order for 100 (0 already received) — 10 over"));
  EXPECT_EQ(rig.text(QStringLiteral("failed-sync-subject-%1-1").arg(id)),
            QStringLiteral("prd_000003 — receiving 24, not on the order")) << "without a name the id stands in";
  // Called directly, with no page in Bengali: the words change while the product name and the
  // digits stay as they are.
  const QStringList bengali = outboxRejectSubjectLines(lastError, true);
  ASSERT_EQ(bengali.size(), 2);
  EXPECT_EQ(bengali[0], QStringLiteral("Seclo 20 — 100 অর্ডারের বিপরীতে 110 (0 আগেই নেওয়া) — 10 বেশি"));
  // A plain error without variance details has no product lines, and gives an empty list rather
  // than a blank entry.
  EXPECT_TRUE(outboxRejectSubjectLines(encodeOutboxRejectError(QStringLiteral("http_503")), false).isEmpty());
}

TEST(DiagnosticsFailedSync, RetryRequeuesDrainsOnceThenSaysSo) {
  DiagnosticsRig rig;
  const qint64 id = rig.outboxRow(QStringLiteral("failed"), QStringLiteral("http_503"), 1);
  // What the push finds when it comes: the row pending again, attempts reset, reason gone.
  std::optional<SqlRow> atPush;
  // The handler reads the row at the moment the push arrives, since afterwards the drain may have
  // changed it again. Answering 503 shows that the notice speaks of the requeue and not of a
  // successful push.
  rig.fixture.server.route(QStringLiteral("POST"), QStringLiteral("/api/sync/push"), [&](const test::LoopbackHttpRequest &) {
    atPush = rig.row(id);
    LoopbackHttpResponse busy;
    busy.status = 503;
    return busy;
  });
  ASSERT_NE(rig.open(), nullptr);
  const qint64 before = rig.bump();
  rig.fixture.click(QStringLiteral("failed-sync-retry-%1").arg(id));
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return !rig.fixture.snack().isEmpty(); }));
  EXPECT_EQ(rig.fixture.snack(), QStringLiteral("Queued for retry"));
  // Already filled when the notice appears, so the page says "Queued for retry" after the drain
  // has reached the server. Reversing the two steps would leave this empty.
  ASSERT_TRUE(atPush.has_value());
  EXPECT_EQ(atPush->at(0).asText(), QStringLiteral("pending"));
  // Down from the 4 that outboxRow() wrote.
  EXPECT_EQ(atPush->at(1).asInt(), 0);
  EXPECT_TRUE(atPush->at(2).isNull());
  // The failed push is not repeated on the spot; one press makes one request.
  EXPECT_EQ(rig.fixture.requestsTo("POST", "/api/sync/push").size(), 1);
  EXPECT_GT(rig.bump(), before);  // the page's recount, beside the drain's own
}

// The open page still shows the row as failed while the store has moved on. Retry has to decide by
// the stored status, or a change already sent would be pushed again.
TEST(DiagnosticsFailedSync, ARowThatIsNoLongerFailedCannotBeRequeuedNorDiscarded) {
  DiagnosticsRig rig;
  const qint64 id = rig.outboxRow(QStringLiteral("failed"), QStringLiteral("http_503"), 1);
  ASSERT_NE(rig.open(), nullptr);
  rig.db().execute(QStringLiteral("UPDATE outbox SET status = 'sent' WHERE id = ?"), id);  // the sync got there first
  const qint64 before = rig.bump();
  rig.fixture.click(QStringLiteral("failed-sync-retry-%1").arg(id));
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return !rig.fixture.snack().isEmpty(); }));
  EXPECT_EQ(rig.fixture.snack(), QStringLiteral("Could not requeue"));
  // The wait is meant to run out, giving a push made by mistake the time to arrive.
  EXPECT_FALSE(rig.fixture.settleUntil([&] { return !rig.fixture.requestsTo("POST", "/api/sync/push").isEmpty(); }, 40))
      << "a row no longer failed was pushed";
  EXPECT_TRUE(rig.fixture.requestsTo("POST", "/api/sync/push").isEmpty());
  // Exactly one more: the page recounts after the refusal, and no drain adds to it.
  EXPECT_EQ(rig.bump(), before + 1);
  EXPECT_EQ(rig.fixture.shown(QStringLiteral("failed-sync-row-%1").arg(id)), nullptr);  // the page read the store again
}

TEST(DiagnosticsFailedSync, DiscardAsksFirstAndCancelChangesNothing) {
  DiagnosticsRig rig;
  const qint64 id = rig.outboxRow(QStringLiteral("failed"), QStringLiteral("http_409"), 1);
  ASSERT_NE(rig.open(), nullptr);
  const qint64 before = rig.bump();
  rig.fixture.click(QStringLiteral("failed-sync-discard-%1").arg(id));
  bool asked = false;
  // Searches all labels of the window for the question's text, because the label is found here by
  // its words and not by a name.
  for (QLabel *label : test::findAllNamed<QLabel>(&rig.fixture.window)) asked |= label->text() == QLatin1String("Discard this change?");
  EXPECT_TRUE(asked);
  rig.fixture.click("settings-confirm-cancel");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.shown("settings-confirm-cancel") == nullptr; }));
  // Watches the row, the counter and the notice together while the wait runs out; a change in any
  // of them ends it early and fails the test.
  EXPECT_FALSE(rig.fixture.settleUntil([&] { return !rig.row(id).has_value() || rig.bump() != before || !rig.fixture.snack().isEmpty(); }, 60))
      << "the cancelled discard changed something";
  EXPECT_TRUE(rig.row(id).has_value());
  EXPECT_EQ(rig.bump(), before);
  EXPECT_TRUE(rig.fixture.snack().isEmpty());

  // The same row again, this time confirmed, which shows that the cancelled question left it
  // usable.
  rig.fixture.click(QStringLiteral("failed-sync-discard-%1").arg(id));
  rig.fixture.click("diagnostics-discard-confirm");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return !rig.fixture.snack().isEmpty(); }));
  EXPECT_EQ(rig.fixture.snack(), QStringLiteral("Change discarded"));
  // The list is recounted and laid out again after the row goes.
  EXPECT_TRUE(rig.fixture.settleUntil([&] {
    // The deletion, the second count and the new header do not have to come at the same moment, so
    // the wait asks for all three together.
    return !rig.row(id).has_value() && rig.bump() == before + 2 &&
           rig.text(QStringLiteral("diagnostics-failed-sync-header")) == QStringLiteral("Failed sync (0)");
  }));
  EXPECT_FALSE(rig.row(id).has_value());
  EXPECT_EQ(rig.bump(), before + 2) << "the page's recount, and the queueing of the discard's audit entry";
  EXPECT_EQ(rig.text(QStringLiteral("diagnostics-failed-sync-header")), QStringLiteral("Failed sync (0)"));
}

// Discarding deletes a change for good (a sale, a refund, a void, a cash drop): only owners and admins may,
// and each discard is a queued audit entry the server receives.
TEST(DiagnosticsFailedSync, DiscardIsForOwnersAndAdminsAlone) {
  // No value for permissions leaves them unset, which differs from the viewer's empty list, where
  // nothing is granted.
  struct Case {
    const char *role;
    std::optional<QStringList> permissions;
    bool mayDiscard;
  };
  for (const Case &c : {Case{"owner", std::nullopt, true}, Case{"admin", std::nullopt, true},
                        Case{"cashier", QStringList{QStringLiteral("pos.operate")}, false},
                        Case{"viewer", QStringList{}, false}}) {
    // Adds the role to the message of any failure in this round of the loop.
    SCOPED_TRACE(c.role);
    SettingsSetup setup;
    setup.user = SettingsUser{QString::fromLatin1(c.role), c.permissions};
    DiagnosticsRig rig(setup);
    // One failed row and one pending row with a rejection, so the rule is checked for both ways a
    // change gets onto the list.
    const qint64 sale = rig.outboxRow(QStringLiteral("failed"), QStringLiteral("rejected:already_refunded"), 2,
                                      QStringLiteral("shanti"), QStringLiteral("sales"));
    const qint64 refund = rig.outboxRow(QStringLiteral("pending"), QStringLiteral("rejected:forbidden"), 1,
                                        QStringLiteral("shanti"), QStringLiteral("sale.refund"));
    ASSERT_NE(rig.open(), nullptr);
    for (const qint64 id : {sale, refund}) {
      EXPECT_NE(rig.fixture.shown(QStringLiteral("failed-sync-row-%1").arg(id)), nullptr);
      // Retry is offered to all four roles, since it loses nothing; just the discard button
      // depends on the role.
      EXPECT_NE(rig.fixture.shown(QStringLiteral("failed-sync-retry-%1").arg(id)), nullptr);
      EXPECT_EQ(rig.fixture.shown(QStringLiteral("failed-sync-discard-%1").arg(id)) != nullptr, c.mayDiscard) << id;
      // Nor does the way below the page let a role that may not discard delete the row.
      if (!c.mayDiscard) {
        EXPECT_EQ(discardQueuedChange(rig.fixture.container, id), OutboxDiscardOutcome::notAllowed);
        EXPECT_TRUE(rig.row(id).has_value());
      }
    }
    // Nothing was discarded in this test, and a refused attempt leaves no audit entry behind
    // either.
    EXPECT_EQ(rig.db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'audit_log'"))->at(0).asInt(), 0);
  }
}

TEST(DiagnosticsFailedSync, ADiscardQueuesItsAuditEntryAsAnOrdinaryOutboxRow) {
  DiagnosticsRig rig;
  const qint64 id = rig.outboxRow(QStringLiteral("failed"), QStringLiteral("rejected:already_voided"), 1,
                                  QStringLiteral("shanti"), QStringLiteral("sale.void"));
  // Read before the discard, because the row that holds it is gone afterwards and the audit entry
  // has to name it.
  const QString localId = rig.db().queryOne(QStringLiteral("SELECT local_id FROM outbox WHERE id = ?"), id)->at(0).asText();
  ASSERT_NE(rig.open(), nullptr);
  rig.fixture.click(QStringLiteral("failed-sync-discard-%1").arg(id));
  rig.fixture.click("diagnostics-discard-confirm");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return !rig.fixture.snack().isEmpty(); }));
  EXPECT_EQ(rig.fixture.snack(), QStringLiteral("Change discarded"));
  EXPECT_FALSE(rig.row(id).has_value());

  // Queued for the shop like any other write: pending, for the drain to push.
  const auto audit = rig.db().query(QStringLiteral(
      "SELECT status, workspace_id, payload_json FROM outbox WHERE kind = 'audit_log'"));
  // One discard, one entry; the count also guards the indexing below.
  ASSERT_EQ(audit.size(), 1);
  EXPECT_EQ(audit[0][0].asText(), QStringLiteral("pending"));
  EXPECT_EQ(audit[0][1].asText(), QStringLiteral("shanti"));
  const Json payload = Json::parse(audit[0][2].asText().toStdString());
  EXPECT_EQ(payload["action"], "outbox.discard");
  EXPECT_EQ(payload["target_id"], localId.toStdString());
  // The difference is stored as JSON text inside the JSON payload, so it takes a second parse.
  const Json diff = Json::parse(payload["diff_json"].get<std::string>());
  EXPECT_EQ(diff["kind"], "sale.void");
  EXPECT_EQ(diff["local_id"], localId.toStdString());
  // Kind, local id and reason are copied from the deleted row, which leaves the audit entry as the
  // place where they can still be read.
  EXPECT_EQ(diff["reason"], "rejected:already_voided");
  // The actor is the signed-in user, with the role held at the time of the discard.
  EXPECT_EQ(diff["actor_user_id"], "usr_owner_1");
  EXPECT_EQ(diff["actor_role"], "owner");
}

// A pending row refused as rate_limited will be tried again by the sync, so it may be hurried but
// not thrown away. This contrasts with a pending row refused as forbidden, which an owner can
// discard.
TEST(DiagnosticsFailedSync, ARowStillRetriedIsNotOfferedForDiscarding) {
  DiagnosticsRig rig;
  const qint64 retried = rig.outboxRow(QStringLiteral("pending"), QStringLiteral("rejected:rate_limited"), 1);
  ASSERT_NE(rig.open(), nullptr);
  EXPECT_NE(rig.fixture.shown(QStringLiteral("failed-sync-retry-%1").arg(retried)), nullptr);
  EXPECT_EQ(rig.fixture.shown(QStringLiteral("failed-sync-discard-%1").arg(retried)), nullptr);
}

// A later step on a purchase order cannot go before the order's creation. When the creation is
// held by a rejection, the steps that depend on it are listed beneath it.
TEST(DiagnosticsFailedSync, LaterStepsWaitingForAHeldRowShowUnderItWithTheReason) {
  for (const bool bengali : {false, true}) {
    SettingsSetup setup;
    setup.bengali = bengali;
    DiagnosticsRig rig(setup);
    OutboxWriter writer(rig.database);
    const QString po = QStringLiteral("po_77");
    writer.enqueue(QStringLiteral("po.create"), Json{{"id", po.toStdString()}}, QStringLiteral("shanti"));
    // This step waits because its po_id equals the id of the held creation. The one below names
    // another order, so it has to stay out of the list.
    const QString send = writer.enqueue(QStringLiteral("po.send"), Json{{"po_id", po.toStdString()}}, QStringLiteral("shanti"));
    const QString other = writer.enqueue(QStringLiteral("po.send"), Json{{"po_id", "po_other"}}, QStringLiteral("shanti"));
    // Sets the reason and leaves the status as the writer made it, so the creation is held by its
    // rejection and not by being marked failed.
    rig.db().execute(QStringLiteral("UPDATE outbox SET last_error = 'rejected:forbidden' WHERE kind = 'po.create'"));
    const qint64 holder = rig.db().queryOne(QStringLiteral("SELECT id FROM outbox WHERE kind = 'po.create'"))->at(0).asInt();
    // Turns the local id that the writer returns into the row id used in widget names.
    const auto idOf = [&](const QString &localId) {
      return rig.db().queryOne(QStringLiteral("SELECT id FROM outbox WHERE local_id = ?"), localId)->at(0).asInt();
    };
    ASSERT_NE(rig.open(), nullptr);
    EXPECT_NE(rig.fixture.shown(QStringLiteral("failed-sync-waiting-%1").arg(holder)), nullptr);
    EXPECT_NE(rig.fixture.shown(QStringLiteral("waiting-sync-row-%1").arg(idOf(send))), nullptr);
    EXPECT_EQ(rig.fixture.shown(QStringLiteral("waiting-sync-row-%1").arg(idOf(other))), nullptr);
    // Compared with the app's own text for the language in use, so both rounds of the loop are
    // checked without spelling the sentence out here.
    EXPECT_EQ(rig.text(QStringLiteral("failed-sync-waiting-reason-%1").arg(holder)), outboxWaitingReasonText(bengali));
    EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("diagnostics-waiting")));
  }
}

TEST(DiagnosticsFailedSync, WithoutAWorkspaceClientTheListIsEmpty) {
  SettingsSetup setup;
  // Without a client there is no workspace to list changes for. The row added below is in the
  // store, so an empty list comes from the missing client and not from an empty table.
  setup.client = false;
  DiagnosticsRig rig(setup);
  rig.outboxRow(QStringLiteral("failed"), QStringLiteral("http_503"), 1);
  ASSERT_NE(rig.open(), nullptr);
  EXPECT_EQ(rig.text(QStringLiteral("diagnostics-no-failed-sync")), QStringLiteral("No changes have failed to sync."));
  EXPECT_EQ(rig.text(QStringLiteral("diagnostics-failed-sync-header")), QStringLiteral("Failed sync (0)"));
}

// Unlike the failed changes, crash records are listed for all workspaces on the device, so the
// other shop's record has to appear too.
TEST(DiagnosticsCrashLog, ListsEveryWorkspacesRowsNewestFirstWithTheirBadges) {
  DiagnosticsRig rig;
  const qint64 older = rig.crashRow(QStringLiteral("other-shop"), 30, QStringLiteral("Old crash"), true, QStringLiteral("error"));
  // The title comes from the message's first line. That line holds just spaces here, so the
  // placeholder is shown and the second line is not promoted.
  const qint64 newer = rig.crashRow(QStringLiteral("shanti"), 5, QStringLiteral("  \nsecond line only"), false);
  ASSERT_NE(rig.open(), nullptr);
  EXPECT_EQ(rig.fixture.shownNames(QStringLiteral("crash-row-")), (QStringList{QString::number(newer), QString::number(older)}));
  EXPECT_EQ(rig.text(QStringLiteral("crash-title-%1").arg(newer)), QStringLiteral("(no message)"));
  EXPECT_EQ(rig.text(QStringLiteral("crash-title-%1").arg(older)), QStringLiteral("Old crash"));
  QWidget *newerRow = rig.fixture.shown(QStringLiteral("crash-row-%1").arg(newer));
  QWidget *olderRow = rig.fixture.shown(QStringLiteral("crash-row-%1").arg(older));
  // The severity picks the icon: fatal has its own and "error" gets the warning one. The badge
  // follows uploaded_at, so a record without that time is pending.
  EXPECT_NE(newerRow->findChild<QWidget *>(QStringLiteral("crash-icon-fatal")), nullptr);
  EXPECT_NE(newerRow->findChild<QWidget *>(QStringLiteral("diagnostics-badge-pending")), nullptr);
  EXPECT_NE(olderRow->findChild<QWidget *>(QStringLiteral("crash-icon-warning")), nullptr);
  EXPECT_NE(olderRow->findChild<QWidget *>(QStringLiteral("diagnostics-badge-uploaded")), nullptr);
}

TEST(DiagnosticsCrashLog, TheBodyHoldsTheMessageLibraryAndStackAndNothingElse) {
  struct Case {
    std::optional<QString> library;
    QString stack;
    QString body;
  };
  // The library goes on a line of its own after the message, and the stack follows after a blank
  // line with its trailing newlines cut. An empty library counts as none, so no bare "library:"
  // line appears.
  const Case cases[] = {
      {std::nullopt, QString(), QStringLiteral("Null check\nat frame")},
      {QStringLiteral("widgets"), QString(), QStringLiteral("Null check\nat frame\nlibrary: widgets")},
      {QStringLiteral("widgets"), QStringLiteral("#0 main\n#1 run\n\n"), QStringLiteral("Null check\nat frame\nlibrary: widgets\n\n#0 main\n#1 run")},
      {QString(), QStringLiteral("#0 main"), QStringLiteral("Null check\nat frame\n\n#0 main")},
  };
  for (const Case &c : cases) {
    CrashLogEntry entry;
    entry.message = QStringLiteral("Null check\nat frame");
    entry.library = c.library;
    entry.stacktrace = c.stack;
    // Route and system version are filled in so that the exact comparison would fail if either
    // found its way into the body.
    entry.route = QStringLiteral("/home/pos");
    entry.osVersion = QStringLiteral("Debian 12");
    EXPECT_EQ(diagnosticsCrashBody(entry), c.body);
  }
}

TEST(DiagnosticsCrashLog, TheDetailShowsWhereItCameFromAndCopiesTheBody) {
  DiagnosticsRig rig;
  const qint64 id = rig.crashRow(QStringLiteral("shanti"), 5, QStringLiteral("Bad state"), false, QStringLiteral("fatal"),
                                 QStringLiteral("#0 main"), QStringLiteral("rendering"));
  ASSERT_NE(rig.open(), nullptr);
  rig.fixture.click(QStringLiteral("crash-row-%1").arg(id));
  EXPECT_TRUE(rig.fixture.settleUntil([&] {
    // Source, platform and version, in that order, as crashRow() stored them.
    return rig.text(QStringLiteral("diagnostics-crash-origin")) == QStringLiteral("flutter · linux · 1.4.2+57");
  }));
  EXPECT_EQ(rig.text(QStringLiteral("diagnostics-crash-origin")), QStringLiteral("flutter · linux · 1.4.2+57"));
  auto *body = rig.fixture.shown<QPlainTextEdit>("diagnostics-crash-body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->toPlainText(), QStringLiteral("Bad state\nlibrary: rendering\n\n#0 main"));
  rig.fixture.click("diagnostics-copy");
  // The clipboard gets the same text as the detail shows, library and stack included.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Bad state\nlibrary: rendering\n\n#0 main"));
  EXPECT_EQ(rig.fixture.snack(), QStringLiteral("Copied to clipboard"));
}

// One record is unsent and the other belongs to another shop; a confirmed clear takes both, which
// is why the page asks first.
TEST(DiagnosticsCrashLog, ClearingAsksThenDeletesUnsentRowsToo) {
  DiagnosticsRig rig;
  rig.crashRow(QStringLiteral("shanti"), 5, QStringLiteral("Unsent"), false);
  rig.crashRow(QStringLiteral("other-shop"), 6, QStringLiteral("Sent"), true);
  ASSERT_NE(rig.open(), nullptr);
  rig.fixture.click("diagnostics-clear-log");
  rig.fixture.click("settings-confirm-cancel");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.shown("settings-confirm-cancel") == nullptr; }));
  // Both records have to outlast this wait, which is expected to run out.
  EXPECT_FALSE(rig.fixture.settleUntil([&] { return rig.db().queryOne(QStringLiteral("SELECT count(*) FROM crash_logs"))->at(0).asInt() != 2; }, 60))
      << "the cancelled clear deleted rows";
  EXPECT_EQ(rig.db().queryOne(QStringLiteral("SELECT count(*) FROM crash_logs"))->at(0).asInt(), 2);
  rig.fixture.click("diagnostics-clear-log");
  rig.fixture.click("diagnostics-clear-confirm");
  // Waits for the store and the page together, since the empty notice can appear only after the
  // page has read the emptied table.
  EXPECT_TRUE(rig.fixture.settleUntil([&] {
    return rig.db().queryOne(QStringLiteral("SELECT count(*) FROM crash_logs"))->at(0).asInt() == 0 && rig.fixture.shown("diagnostics-no-crashes") != nullptr;
  }));
  EXPECT_EQ(rig.db().queryOne(QStringLiteral("SELECT count(*) FROM crash_logs"))->at(0).asInt(), 0);
  EXPECT_NE(rig.fixture.shown("diagnostics-no-crashes"), nullptr);
  EXPECT_TRUE(rig.fixture.shownNames(QStringLiteral("crash-row-")).isEmpty());
}

// With no room left on the disk the records cannot be deleted: the page says so and still lists them.
TEST(DiagnosticsCrashLog, ClearingOnAFullDiskSaysTheRecordsAreKept) {
  DiagnosticsRig rig;
  rig.crashRow(QStringLiteral("shanti"), 5, QStringLiteral("Unsent"), false);
  ASSERT_NE(rig.open(), nullptr);
  // Starts after the record is written and the page is open, because both come before the failure
  // under test. It ends before the rig does, as locals are destroyed in reverse order.
  test::FullDisk full;
  rig.fixture.click("diagnostics-clear-log");
  rig.fixture.click("diagnostics-clear-confirm");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.snack().startsWith(QStringLiteral("Could not clear the crash log")); }))
      << rig.fixture.snack().toStdString();
  // The beginning and the end of the notice are checked apart, leaving the reason in between free
  // to vary.
  EXPECT_TRUE(rig.fixture.snack().endsWith(QStringLiteral("The records are kept.")));
  EXPECT_EQ(rig.db().queryOne(QStringLiteral("SELECT count(*) FROM crash_logs"))->at(0).asInt(), 1);
  // The page must not drop its rows ahead of a deletion that failed.
  EXPECT_EQ(rig.fixture.shownNames(QStringLiteral("crash-row-")).size(), 1);
}

// The uploader sends nothing under the test harness unless told to.
struct TelemetryOn {
  // Switches the setting for the object's lifetime. The destructor puts it back even when a failed
  // ASSERT leaves the test early, so later tests send nothing again.
  TelemetryOn() { setTelemetryTestEnvironment(false); }
  ~TelemetryOn() { setTelemetryTestEnvironment(true); }
};

TEST(DiagnosticsUpload, SaysWhatTheUploadDid) {
  struct Case {
    int unsent;
    bool serverUp;
    QString snack;
  };
  for (const Case &c : {Case{3, true, QStringLiteral("Uploaded 3 crash report(s)")},
                        Case{2, false, QStringLiteral("Upload failed — check connection and try again")},
                        Case{0, true, QStringLiteral("Nothing new to upload")}}) {
    // Declared before the rig, so uploads are allowed for as long as the rig exists.
    const TelemetryOn telemetry;
    DiagnosticsRig rig;
    for (int i = 0; i < c.unsent; ++i) rig.crashRow(QStringLiteral("shanti"), i + 1, QStringLiteral("Crash %1").arg(i), false);
    // The case is captured by value and the rig by reference, because the answer is made from the
    // rows in the store when the request arrives.
    rig.fixture.server.route(QStringLiteral("POST"), QStringLiteral("/api/crash-reports"), [&rig, c](const test::LoopbackHttpRequest &) {
      Json accepted = Json::array();
      // Names all stored ids as accepted. With three unsent records the list has three entries,
      // which is the number the notice reports.
      for (const SqlRow &row : rig.db().query(QStringLiteral("SELECT id FROM crash_logs"))) accepted.push_back(row.at(0).asInt());
      LoopbackHttpResponse answer = c.serverUp ? okData(Json{{"accepted", accepted}}) : errorCode(503, "unavailable");
      // Keeps the request open long enough for the disabled button and the spinner to be seen
      // below.
      answer.delayMs = 150;
      return answer;
    });
    ASSERT_NE(rig.open(), nullptr);
    rig.fixture.click("diagnostics-upload-now");
    auto *button = rig.fixture.shown<QPushButton>("diagnostics-upload-now");
    // With nothing to send, no request is made and there is no busy state to look for.
    if (c.unsent > 0) {
      EXPECT_FALSE(button->isEnabled());  // a second press while one runs does nothing
      EXPECT_NE(rig.fixture.shown("diagnostics-upload-spinner"), nullptr);
    }
    ASSERT_TRUE(rig.fixture.settleUntil([&] { return !rig.fixture.snack().isEmpty(); })) << c.unsent;
    EXPECT_EQ(rig.fixture.snack(), c.snack);
    // The button comes back after a failed upload as well, so the user can try again.
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(rig.fixture.shown("diagnostics-upload-spinner"), nullptr);
    // A request went out exactly when there were unsent records; for the case with none, the list
    // has to be empty.
    EXPECT_EQ(rig.fixture.requestsTo("POST", "/api/crash-reports").isEmpty(), c.unsent == 0);
  }
}

// Takes pictures in both languages and both brightnesses, four rounds in all, with rows chosen to
// strain the layout. Each round has a full page and an empty one.
TEST(DiagnosticsGallery, RowsWithAConflictNoticeAndTheEmptyPage) {
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      SettingsSetup setup;
      setup.vertical = BusinessVertical::gadget;
      setup.bengali = bengali;
      setup.brightness = brightness;
      {
        // The setup is copied into the rig, so the second block can use it again. The braces end
        // this rig before the next one is built, which gives the empty page a database of its own.
        DiagnosticsRig rig(setup);
        // A long product name in mixed scripts shows how the notice wraps.
        const Json details{{"conflict", {{"field", "imei"}, {"value", "356938035643809"}, {"unit_id", "unit_42"},
                                         {"product_name", "Samsung Galaxy A55 5G (৮ জিবি / ২৫৬ জিবি) মিডনাইট ব্লু"}}}};
        rig.outboxRow(QStringLiteral("pending"), encodeOutboxRejectError(QStringLiteral("imei_conflict"), details), 1,
                      QStringLiteral("shanti"), QStringLiteral("unit_receive"));
        // Written out in its stored form: the code, the separator U+001F, then the details as
        // JSON. The code has no text of its own, so the page shows the long raw reason.
        rig.outboxRow(QStringLiteral("failed"), QStringLiteral("rejected:mystery_code\u001f{\"line\":3,\"hint\":\"a very long server reason that keeps going past the width of the row\"}"), 2);
        rig.outboxRow(QStringLiteral("failed"), std::nullopt, 3, QStringLiteral("shanti"), QStringLiteral("customer_create"));
        rig.crashRow(QStringLiteral("shanti"), 4, QStringLiteral("Null check operator used on a null value"), false, QStringLiteral("fatal"), QStringLiteral("#0 main"));
        rig.crashRow(QStringLiteral("other"), 40, QStringLiteral("বিক্রয় সংরক্ষণ করা যায়নি: ডাটাবেস লক করা আছে"), true, QStringLiteral("error"));
        ASSERT_NE(rig.open(), nullptr);
        EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("diagnostics")));
        // Ids start at 1 in a new database, so this is the first crash record inserted above, the
        // one with a stack.
        rig.fixture.click(QStringLiteral("crash-row-1"));
        EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("diagnostics-crash-detail")));
      }
      {
        DiagnosticsRig rig(setup);
        ASSERT_NE(rig.open(), nullptr);
        EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("diagnostics-empty")));
      }
    }
  }
}

}  // namespace
}  // namespace tavro::settings_test
