// The cash drop sheet on a real database file: what a typed amount records (and what it refuses), the outbox
// row of each drop, the approval through the server with a manager's PIN and every way it can end, the
// reversal with its attestation, the totals and what the sheet answers its opener.
#include "tests/tavrolinde_mobile/screens/reports/reports_test_support.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/shift/local_shift_store.h"
#include "tavrolinde_mobile/src/sync/shift_reconciler.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tests/support/await_task.h"
#include "tests/support/full_disk.h"

#include <gtest/gtest.h>

namespace tavro::reports_test {
namespace cash_drop_sheet_test {

// Drives the cash drop sheet by typing and clicking through a rig, then compares three places:
// what the widgets show, what the cash_drops and outbox tables hold, and what the loopback server
// received. A test calls start() first, which makes the rig, then sets its server routes, and only
// then openSheet(), which gives the sheet a fresh place for its answer. A drop is stored and
// queued before the approval prompt comes up, so a cancelled prompt leaves a pending drop to
// examine. Waits pump the rig until a named widget or text appears, and absence checks come after
// such a wait or a finished step.
struct OutboxRow {
  QString localId;
  QString kind;
  Json payload;
};

// The rig is not built in SetUp, so a test can choose its options, and can build several rigs one
// after another in one body.
class CashDropSheetTest : public ::testing::Test {
 protected:
  void start(RigOptions options = {}) {
    // The new rig is built before the assignment destroys the old one. Tests that loop therefore
    // call rig.reset() at the end of a round, so that two rigs never live side by side.
    rig = std::make_unique<ReportsRig>(options);
    slug = options.slug;
  }
  // The sheet over an empty page, as the shift page opens it.
  void openSheet(bool bengali = false, Brightness brightness = Brightness::light, QString shiftId = QStringLiteral("shf_1")) {
    rig->show([](QWidget *parent) { return new QWidget(parent); }, {900, 860}, bengali, brightness);
    // Held by the sheet's own wait too: a sheet left open when its rig goes answers into this, not into a
    // fixture that is gone.
    answer = std::make_shared<std::optional<bool>>();
    // The lambda captures nothing and takes all it needs as parameters. Parameters are copied into
    // the coroutine's frame, while captures would live in the lambda object, which is gone at the
    // end of this statement although the coroutine still waits for the sheet.
    fireAndForget([](ReportsRig *r, std::shared_ptr<std::optional<bool>> out, QString shift) -> QCoro::Task<void> {
      *out = co_await showCashDropSheet(r->window()->centralWidget(), *r->container, QStringLiteral("brn_1"), shift,
                                        QStringLiteral("shop"));
    }(rig.get(), answer, std::move(shiftId)), QStringLiteral("test.sheet"));
    // A failed ASSERT returns from this helper only, and the calling test goes on. The macro also
    // needs a function that returns void, which is why the answer is kept in a field and not
    // returned.
    ASSERT_TRUE(rig->waitFor(QStringLiteral("cash-drop-sheet")));
  }
  // Reads the rows in the order they were queued, so index 0 is the first drop made and index 1
  // the second. A payload that does not parse becomes a null value but its row is still listed, so
  // size checks keep counting it.
  QList<OutboxRow> outbox(const char *kind) const {
    QList<OutboxRow> rows;
    for (const SqlRow &row : rig->database->connection().query(
             QStringLiteral("SELECT local_id, kind, payload_json FROM outbox WHERE kind = ? ORDER BY id"), QString::fromLatin1(kind))) {
      rows.append({row.at(0).asText(), row.at(1).asText(), parseJson(row.at(2).asText().toUtf8()).value_or(Json())});
    }
    return rows;
  }
  // COUNT(*) gives one row even on an empty table, so the result can be read without a check.
  qint64 dropCount() const {
    return rig->database->connection().queryOne(QStringLiteral("SELECT COUNT(*) FROM cash_drops"))->at(0).asInt();
  }
  // Gives the member names in the order the object holds them. The expected lists are not
  // alphabetical, so comparing with them pins the order of the members as well as their names.
  static QStringList keys(const Json &object) {
    QStringList out;
    for (auto it = object.begin(); it != object.end(); ++it) out.append(QString::fromStdString(it.key()));
    return out;
  }
  // Records `amount` and leaves the approval prompt as it comes up (answered or cancelled by the caller).
  void recordDrop(const QString &amount, const QString &reference = QString()) {
    rig->retype(QStringLiteral("cash-drop-amount"), amount);
    // An empty reference leaves the field as it stands; it does not clear it.
    if (!reference.isEmpty()) rig->retype(QStringLiteral("cash-drop-reference"), reference);
    rig->click(QStringLiteral("cash-drop-submit"));
  }
  // Waits for the prompt to come up before cancelling and to be gone afterwards, so that the
  // caller's next click meets the sheet and not the prompt. The drop itself stays recorded and
  // pending.
  void cancelPin() {
    ASSERT_TRUE(rig->waitFor(QStringLiteral("cash-drop-pin")));
    rig->click(QStringLiteral("manager-pin-cancel"));
    ASSERT_TRUE(rig->waitGone(QStringLiteral("cash-drop-pin")));
  }
  // The query has no filter and no order, so use it only while the table holds exactly one drop:
  // with none there is no row to read, and with two the choice is open.
  QString onlyDropId() const {
    return rig->database->connection().queryOne(QStringLiteral("SELECT id FROM cash_drops"))->at(0).asText();
  }
  // Moves the rig's timers by 500 ms a round, up to 200 rounds or 100 simulated seconds, and
  // settles after each step. The condition is tested before the first step, so one that already
  // holds moves no time; the last call reports how things stand at the end.
  bool settleWithTime(const std::function<bool()> &done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      rig->timers.advance(std::chrono::milliseconds(500));
      rig->settle(20);
    }
    return done();
  }

  std::unique_ptr<ReportsRig> rig;
  QString slug;
  // Empty while a sheet is open and set once it has answered. Each openSheet() puts a new holder
  // here, so a late answer of an earlier sheet cannot be taken for the current one.
  std::shared_ptr<std::optional<bool>> answer = std::make_shared<std::optional<bool>>();
};

TEST_F(CashDropSheetTest, OnlyAPlainAmountAboveZeroIsRecorded) {
  start();
  openSheet();
  // "1,000" must not be read as 1, and "1e30", which a general number parser would take, must be
  // refused too. All seven entries go through the same open sheet, so a refusal must also leave it
  // ready for the next try.
  for (const char *typed : {"0", "-5", ".", "1,000", "Tk 50", "", "1e30"}) {
    recordDrop(QString::fromLatin1(typed));
    EXPECT_EQ(rig->textOf(QStringLiteral("cash-drop-error")), QStringLiteral("Enter an amount greater than zero.")) << typed;
    EXPECT_EQ(dropCount(), 0) << typed;
  }
  // After seven refusals the list must still show its empty state, which agrees with the count of
  // zero in the table.
  EXPECT_TRUE(rig->shows(QStringLiteral("cash-drop-empty")));
  rig->click(QStringLiteral("cash-drop-dest-bank"));
  recordDrop(QStringLiteral("250.5"), QStringLiteral("Slip 44"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("cash-drop-pin")));
  EXPECT_EQ(rig->textOf(QStringLiteral("manager-pin-title")), QStringLiteral("Confirm cash out"));
  EXPECT_FALSE(rig->shows(QStringLiteral("cash-drop-error")));
  const QList<OutboxRow> rows = outbox("cash_drop.create");
  ASSERT_EQ(rows.size(), 1);
  const QString id = onlyDropId();
  EXPECT_TRUE(id.startsWith(QLatin1String("cdr_")));
  // The queued row's id is made from the drop's own id, so the creation of a given drop can be
  // recognised in the outbox.
  EXPECT_EQ(rows[0].localId, QStringLiteral("cdr-create-") + id);
  EXPECT_EQ(keys(rows[0].payload),
            (QStringList{"id", "amount_minor", "destination", "reference", "dropped_at", "shift_id", "branch_id", "created_at"}));
  // Amounts are kept in hundredths: 250.5 is read as 250.50 and becomes 25050, which the pending
  // line below prints as Tk 250.50.
  EXPECT_EQ(rows[0].payload["amount_minor"], 25050);
  EXPECT_EQ(rows[0].payload["destination"], "bank");
  // The exact match works because the drop takes its time from the rig's clock, which this test
  // does not move, and writes it in whole seconds.
  EXPECT_EQ(rows[0].payload["dropped_at"], rig->clock.nowUtc().toSecsSinceEpoch());
  cancelPin();
  // Left pending: it says so, offers both actions, and the pending line carries its amount.
  EXPECT_EQ(rig->visible<QWidget>(QStringLiteral("cash-drop-row-") + id)
                ->findChild<QLabel *>(QStringLiteral("cash-drop-row-subtitle"))
                ->text(),
            QStringLiteral("Bank · Slip 44 · needs approval"));
  EXPECT_TRUE(rig->shows(QStringLiteral("cash-drop-approve-") + id));
  EXPECT_TRUE(rig->shows(QStringLiteral("cash-drop-reverse-") + id));
  EXPECT_TRUE(rig->textOf(QStringLiteral("cash-drop-pending-total")).startsWith(QStringLiteral("Tk 250.50 waiting for approval")));
  // The 250.50 counts only in the pending line; the main total stays at zero until a manager
  // approves.
  EXPECT_EQ(rig->textOf(QStringLiteral("cash-drop-total")), QStringLiteral("Tk 0.00"));
  // The amount and reference are emptied; the destination stays for the next drop.
  EXPECT_TRUE(rig->visible<QLineEdit>(QStringLiteral("cash-drop-amount"))->text().isEmpty());
  // No destination is clicked here, so "bank" in the second outbox row can only come from the
  // choice made for the first drop.
  recordDrop(QStringLiteral("10"));
  cancelPin();
  EXPECT_EQ(outbox("cash_drop.create").size(), 2);
  EXPECT_EQ(outbox("cash_drop.create")[1].payload["destination"], "bank");
}

// With no room left on the disk the cash out is not recorded: the sheet says so, keeps what was typed and
// queues nothing; with room again the same entry goes through.
TEST_F(CashDropSheetTest, OnAFullDiskTheCashOutIsNotRecordedAndTheTypedAmountStays) {
  start();
  openSheet();
  {
    // The disk is full only while this object lives. The closing brace gives the room back, so the
    // counts and the second try below run on a working disk.
    test::FullDisk full;
    recordDrop(QStringLiteral("250.5"), QStringLiteral("Slip 44"));
    EXPECT_EQ(rig->textOf(QStringLiteral("cash-drop-error")), QStringLiteral("Could not record the cash out"));
    EXPECT_EQ(rig->visible<QLineEdit>(QStringLiteral("cash-drop-amount"))->text(), QStringLiteral("250.5"));
    EXPECT_EQ(rig->visible<QLineEdit>(QStringLiteral("cash-drop-reference"))->text(), QStringLiteral("Slip 44"));
    // The prompt must stay away: without a stored drop there is nothing to approve.
    EXPECT_FALSE(rig->shows(QStringLiteral("cash-drop-pin")));
  }
  EXPECT_EQ(dropCount(), 0);
  EXPECT_TRUE(outbox("cash_drop.create").isEmpty());
  // Submits without typing again, which works only if the failed try left the amount in its field.
  rig->click(QStringLiteral("cash-drop-submit"));
  cancelPin();
  // One drop and one outbox row after two submits show that the failed try left nothing behind in
  // either table.
  EXPECT_EQ(dropCount(), 1);
  EXPECT_EQ(outbox("cash_drop.create").size(), 1);
}

TEST_F(CashDropSheetTest, EachAttestationAnswerEndsAsTheShopExpects) {
  // Each row pairs a server answer with what the sheet must show. The 422 message is shown as the
  // server wrote it, while a success whose drop has no approved_at still counts as not approved. A
  // 500 gives a notice and not an error, because the drop is recorded and can be approved later.
  const struct {
    LoopbackHttpResponse response;
    const char *error;
    const char *notice;
    bool approved;
  } cases[] = {
      {okData(Json{{"drop", {{"approved_at", 1700000000}, {"approved_by_user_id", "usr_mgr"}}}}), nullptr, nullptr, true},
      {refusal(422, "invalid_manager_pin", "Manager PIN did not match"), "Manager PIN did not match", nullptr, false},
      {refusal(401, "unauthenticated", "expired"), "Session expired", nullptr, false},
      {okData(Json{{"drop", Json::object()}}), "This shop is not set up to approve cash drops yet", nullptr, false},
      {refusal(500, "internal", "boom"), nullptr,
       "Recorded, but not approved yet — press Approve when you are back online, or it will not be subtracted at close.", false},
  };
  for (const auto &c : cases) {
    start();
    rig->server.route(QStringLiteral("POST"), QStringLiteral("/api/cash-drops"), c.response);
    // The refresh is refused as well, so the 401 case cannot recover with a new session and has to
    // end in "Session expired".
    rig->server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/refresh"), refusal(401, "unauthenticated", "no"));
    openSheet();
    recordDrop(QStringLiteral("75"));
    rig->answerPin(QStringLiteral("cash-drop-pin"), QStringLiteral("cash-drop-pin-submit"), QStringLiteral("1234"));
    const QString id = onlyDropId();
    // Waits for whichever ending comes, not for the expected one, so a wrong ending is reported by
    // the comparisons below and not as a timeout.
    ASSERT_TRUE(settleWithTime([&] {
      return rig->shows(QStringLiteral("cash-drop-error")) || rig->shows(QStringLiteral("cash-drop-notice")) ||
             rig->shows(QStringLiteral("cash-drop-approved-") + id);
    }));
    // The reloaded rows show once their layout has run.
    rig->settleUntil([&] {
      return rig->shows(QStringLiteral("cash-drop-approved-") + id) == c.approved &&
             rig->shows(QStringLiteral("cash-drop-approve-") + id) == !c.approved;
    });
    // The result of the wait above is not asserted; these comparisons report which of the two
    // widgets is wrong. A drop shows either its approved mark or its Approve button, never both.
    EXPECT_EQ(rig->shows(QStringLiteral("cash-drop-approved-") + id), c.approved);
    EXPECT_EQ(rig->shows(QStringLiteral("cash-drop-approve-") + id), !c.approved);
    EXPECT_EQ(rig->textOf(QStringLiteral("cash-drop-error")), c.error ? QString::fromUtf8(c.error) : QStringLiteral("<none>"));
    EXPECT_EQ(rig->textOf(QStringLiteral("cash-drop-notice")), c.notice ? QString::fromUtf8(c.notice) : QStringLiteral("<none>"));
    const QList<LoopbackHttpRequest> sent = rig->requests("POST", "/api/cash-drops");
    // Only the first request is examined, and how many were sent is left open here.
    ASSERT_FALSE(sent.isEmpty());
    const Json body = sent[0].bodyJson();
    EXPECT_EQ(keys(body), (QStringList{"id", "shift_id", "amount_minor", "destination", "dropped_at", "branch_id", "manager_user_id",
                                       "manager_pin_hash"}));
    EXPECT_EQ(body["id"], id.toStdString());
    // The approval is the other manager's, whom the dialog offers first: the recorder never approves their own.
    EXPECT_EQ(body["manager_user_id"], "usr_2");
    // The PIN goes out as the SHA-256 of user id, colon and PIN, here "usr_2:1234", so the same
    // PIN gives another hash for another manager. The list of keys above has no member for the PIN
    // itself.
    EXPECT_EQ(body["manager_pin_hash"], sha256Hex(QStringLiteral("usr_2:1234")).toStdString());
    if (c.approved) {
      // The approval time is the server's 1700000000 seconds, stored as UTC text with
      // milliseconds, and not the time of the rig's clock.
      EXPECT_EQ(rig->database->connection().queryOne(QStringLiteral("SELECT approved_at FROM cash_drops"))->at(0).asText(),
                QStringLiteral("2023-11-14T22:13:20.000Z"));
      // Approval moves the 75 from the pending line into the total, and the pending line goes away
      // because nothing else waits.
      EXPECT_EQ(rig->textOf(QStringLiteral("cash-drop-total")), QStringLiteral("Tk 75.00"));
      EXPECT_FALSE(rig->shows(QStringLiteral("cash-drop-pending-total")));
    }
    rig->click(QStringLiteral("cash-drop-done"));
    ASSERT_TRUE(rig->settleUntil([&] { return answer->has_value(); }));
    // Done answers true in all five cases, the unapproved ones included, because a drop was
    // recorded in each.
    EXPECT_EQ(*answer, std::optional<bool>(true));
    rig.reset();
  }
}

// Who took the cash out does not approve it: picked as the approver they are refused in both languages and
// nothing is sent; with nobody else to approve, the dialog says so and cannot be submitted.
TEST_F(CashDropSheetTest, TheRecorderIsNeverTheApprover) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali);
    start();
    rig->server.route(QStringLiteral("POST"), QStringLiteral("/api/cash-drops"),
                      okData(Json{{"drop", {{"approved_at", 1767589200}, {"approved_by_user_id", "usr_2"}}}}));
    openSheet(bengali);
    recordDrop(QStringLiteral("75"));
    ASSERT_TRUE(rig->waitFor(QStringLiteral("cash-drop-pin")));
    // The signed-in user is usr_1, yet the dialog starts on usr_2, so the usual path needs no
    // change of approver.
    EXPECT_EQ(rig->visible<QComboBox>(QStringLiteral("manager-pin-approver"))->currentData().toString(), QStringLiteral("usr_2"));
    // Each approver is named with their role as staff read it, never the role's code.
    EXPECT_EQ(rig->visible<QComboBox>(QStringLiteral("manager-pin-approver"))->itemText(0),
              bengali ? QStringLiteral("Rahim Uddin · মালিক") : QStringLiteral("Rahim Uddin · Owner"));
    // Picks the recorder by hand, since the refusal can only be reached by moving away from the
    // offered manager.
    rig->pickApprover(QStringLiteral("usr_1"));
    rig->type(QStringLiteral("cash-drop-pin"), QStringLiteral("1234"));
    rig->click(QStringLiteral("cash-drop-pin-submit"));
    // This text has the same name as the helper that builds refused server answers and hides it
    // until the end of the loop body.
    const QString refusal =
        bengali ? QStringLiteral("এটি আপনি চেয়েছেন, তাই আপনার নিজের পিনে এটি অনুমোদন করা যাবে না। অন্য একজন ম্যানেজারকে তাঁর পিন দিতে হবে।")
                : QStringLiteral("You asked for this, so your own PIN cannot approve it. Another manager must enter their PIN.");
    rig->settleUntil([&] { return rig->textOf(QStringLiteral("manager-pin-setup-error")) == refusal; });
    EXPECT_EQ(rig->textOf(QStringLiteral("manager-pin-setup-error")), refusal);
    EXPECT_TRUE(rig->shows(QStringLiteral("cash-drop-pin")));
    // The refusal is made on the device: the prompt stays open and no request has left.
    EXPECT_TRUE(rig->requests("POST", "/api/cash-drops").isEmpty());
    rig->pickApprover(QStringLiteral("usr_2"));
    // The PIN is not typed again, so the text entered before the refusal must still serve after
    // the approver has changed.
    rig->click(QStringLiteral("cash-drop-pin-submit"));
    const QString id = onlyDropId();
    ASSERT_TRUE(settleWithTime([&] { return rig->shows(QStringLiteral("cash-drop-approved-") + id); }));
    // Exactly one request shows that the refused try sent nothing, not even late.
    ASSERT_EQ(rig->requests("POST", "/api/cash-drops").size(), 1);
    EXPECT_EQ(rig->requests("POST", "/api/cash-drops")[0].bodyJson()["manager_user_id"], "usr_2");
    rig.reset();
  }

  // The signed-in owner is the only manager listed: nobody may approve their drop here.
  start();
  // Replaces the list of managers with one that holds only the recorder. The route is set before
  // the sheet opens, so the prompt cannot have read another list.
  rig->server.route(QStringLiteral("GET"), QStringLiteral("/api/users/override-managers"),
                    okData(Json{{"managers", Json::array({Json{{"id", "usr_1"}, {"name", "Rahim Uddin"}, {"role", "owner"}}})}}));
  openSheet();
  recordDrop(QStringLiteral("75"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("cash-drop-pin")));
  // A PIN is typed so that an empty field cannot be the reason why the submit button is disabled.
  rig->type(QStringLiteral("cash-drop-pin"), QStringLiteral("1234"));
  EXPECT_EQ(rig->textOf(QStringLiteral("manager-pin-setup-error")),
            QStringLiteral("No other manager is listed to approve this. Ask an owner or manager to approve it with their PIN."));
  EXPECT_FALSE(rig->enabled(QStringLiteral("cash-drop-pin-submit")));
  cancelPin();
}

// Signed out, the sheet does not ask for a PIN at all: the drop is stored on the device and a
// notice tells that its approval has to wait.
TEST_F(CashDropSheetTest, WithoutAClientApprovalWaitsForTheConnection) {
  RigOptions signedOut;
  signedOut.signedIn = false;
  start(signedOut);
  openSheet();
  recordDrop(QStringLiteral("20"));
  // The notice marks the end of the attempt, so checking for the missing prompt after it means
  // something; checked earlier, the prompt might just not have come up yet.
  ASSERT_TRUE(rig->waitFor(QStringLiteral("cash-drop-notice")));
  EXPECT_EQ(rig->textOf(QStringLiteral("cash-drop-notice")), QStringLiteral("Could not approve — try again when you are back online."));
  EXPECT_FALSE(rig->shows(QStringLiteral("cash-drop-pin")));
  EXPECT_EQ(dropCount(), 1);
}

TEST_F(CashDropSheetTest, AReversalNeedsAReasonAndQueuesTheAttestation) {
  start();
  openSheet();
  recordDrop(QStringLiteral("40"));
  cancelPin();
  const QString id = onlyDropId();
  rig->click(QStringLiteral("cash-drop-reverse-") + id);
  // No reason is given, so the dialog goes through and the sheet itself refuses the reversal.
  // Nothing is queued and the drop can still be approved.
  rig->answerPin(QStringLiteral("cash-drop-reverse-pin"), QStringLiteral("cash-drop-reverse-submit"), QStringLiteral("4321"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("cash-drop-error")));
  EXPECT_EQ(rig->textOf(QStringLiteral("cash-drop-error")), QStringLiteral("Enter a reason for the reversal."));
  EXPECT_TRUE(outbox("cash_drop.reverse").isEmpty());
  EXPECT_TRUE(rig->shows(QStringLiteral("cash-drop-approve-") + id));

  rig->click(QStringLiteral("cash-drop-reverse-") + id);
  rig->answerPin(QStringLiteral("cash-drop-reverse-pin"), QStringLiteral("cash-drop-reverse-submit"), QStringLiteral("4321"),
                 QStringLiteral("Counted twice"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("cash-drop-reversed-") + id));
  const QList<OutboxRow> rows = outbox("cash_drop.reverse");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].localId, QStringLiteral("cdr-reverse-") + id);
  EXPECT_EQ(rows[0].payload["reason"], "Counted twice");
  // The hash is kept in the queued row, so the manager's confirmation travels with the reversal
  // whenever that is sent.
  EXPECT_EQ(rows[0].payload["manager_pin_hash"], sha256Hex(QStringLiteral("usr_1:4321")).toStdString());
  // The manager here is usr_1, who also recorded the drop. The rule that keeps recorders from
  // approving their own drop does not apply to reversing it.
  EXPECT_EQ(rows[0].payload["manager_user_id"], "usr_1");
  EXPECT_FALSE(rig->shows(QStringLiteral("cash-drop-approve-") + id));
  // A reversed drop counts neither as approved nor as waiting, so with this single drop the
  // pending line disappears.
  EXPECT_FALSE(rig->shows(QStringLiteral("cash-drop-pending-total")));
}

TEST_F(CashDropSheetTest, TheTotalsCountEachDropByItsStateAndTheAnswerFollowsDone) {
  start();
  rig->server.route(QStringLiteral("POST"), QStringLiteral("/api/cash-drops"),
                    okData(Json{{"drop", {{"approved_at", 1767585600}, {"approved_by_user_id", "usr_1"}}}}));
  openSheet();
  // Nothing changed: Done answers false.
  rig->click(QStringLiteral("cash-drop-done"));
  ASSERT_TRUE(rig->settleUntil([&] { return answer->has_value(); }));
  EXPECT_EQ(*answer, std::optional<bool>(false));
  // The first sheet must be gone before the next one opens, or the wait in openSheet() would be
  // met by the old one.
  ASSERT_TRUE(rig->waitGone(QStringLiteral("cash-drop-sheet")));

  openSheet();
  recordDrop(QStringLiteral("100"));
  rig->answerPin(QStringLiteral("cash-drop-pin"), QStringLiteral("cash-drop-pin-submit"), QStringLiteral("1234"));
  ASSERT_TRUE(rig->settleUntil([&] { return rig->textOf(QStringLiteral("cash-drop-total")) == QStringLiteral("Tk 100.00"); }));
  // Five seconds between drops give each its own time, so the newest-first order below does not
  // hang on a tie.
  rig->clock.advance(std::chrono::seconds(5));
  recordDrop(QStringLiteral("30"));
  cancelPin();
  rig->clock.advance(std::chrono::seconds(5));
  recordDrop(QStringLiteral("7.25"));
  cancelPin();
  const QList<CashDrop> drops = rig->visible<CashDropSheet>(QStringLiteral("cash-drop-sheet"))->drops();
  ASSERT_EQ(drops.size(), 3);
  // With 100, 30 and 7.25 recorded in that order, index 0 is the 7.25 as 725 hundredths, index 1
  // the 30 and index 2 the approved 100.
  EXPECT_EQ(drops[0].amountMinor, 725);  // newest first
  // Reverses the 30, which is still pending, so that the list holds one approved, one reversed and
  // one waiting drop.
  rig->click(QStringLiteral("cash-drop-reverse-") + drops[1].id);
  rig->answerPin(QStringLiteral("cash-drop-reverse-pin"), QStringLiteral("cash-drop-reverse-submit"), QStringLiteral("1234"),
                 QStringLiteral("Wrong till"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("cash-drop-reversed-") + drops[1].id));
  EXPECT_EQ(rig->textOf(QStringLiteral("cash-drop-total")), QStringLiteral("Tk 100.00"));
  // The 100 alone makes the total, the reversed 30 counts nowhere and 7.25 waits. The space after
  // the figure keeps a longer number such as 7.255 from matching.
  EXPECT_TRUE(rig->textOf(QStringLiteral("cash-drop-pending-total")).startsWith(QStringLiteral("Tk 7.25 ")));
  // Dismissing the sheet answers false even after drops were recorded.
  // A tap outside the panel, on the barrier.
  QWidget *barrier = rig->visible(QStringLiteral("app-modal-barrier"));
  ASSERT_TRUE(barrier);
  // The point lies close to the barrier's corner, away from the panel, so the click lands on the
  // barrier itself.
  QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(4, 4));
  ASSERT_TRUE(rig->settleUntil([&] { return answer->has_value(); }));
  EXPECT_EQ(*answer, std::optional<bool>(false));
}

// A drop made while the shift is open only on the device belongs to that drawer session once the server has
// named it: the sheet lists and totals it whichever id the page holds, the queued creation names the server's
// shift, and the approval is attested against it.
TEST_F(CashDropSheetTest, ADropOfAShiftOpenedOnTheDeviceFollowsItOnceItSyncs) {
  start();
  rig->server.route(QStringLiteral("POST"), QStringLiteral("/api/shifts/open"),
                    okData(Json{{"id", "shf_9"}, {"branch_id", "brn_1"}, {"opened_at", 1767585600}, {"status", "open"}}));
  rig->server.route(QStringLiteral("POST"), QStringLiteral("/api/cash-drops"),
                    okData(Json{{"drop", {{"approved_at", 1767589200}, {"approved_by_user_id", "usr_1"}}}}));
  // Uses the rig's own database and clock, so the shift opened here is the one that the sheet and
  // the reconciler find.
  LocalShiftStore store(rig->database, rig->clock);
  const LocalShift local = store.openLocal(QStringLiteral("brn_1"), QStringLiteral("usr_1"), 5000, QStringLiteral("shop"));
  openSheet(false, Brightness::light, local.localId);
  recordDrop(QStringLiteral("250"));
  cancelPin();
  const QString first = onlyDropId();
  rig->click(QStringLiteral("cash-drop-done"));
  ASSERT_TRUE(rig->settleUntil([&] { return answer->has_value(); }));

  // Must run after the first drop was queued: the point is that a row already in the outbox is
  // changed. The result 1 stands for the one local shift that was waiting.
  ASSERT_EQ(test::awaitTask(rig->container->read(shiftReconcilerProvider)->drainOnce()), 1);
  ASSERT_EQ(store.serverShiftIdFor(local.localId, QStringLiteral("shop")), std::optional<QString>(QStringLiteral("shf_9")));
  EXPECT_EQ(rig->database->connection().queryOne(QStringLiteral("SELECT shift_id FROM cash_drops WHERE id = ?"), first)->at(0).asText(),
            QStringLiteral("shf_9"));
  // Still one row: the queued creation is rewritten to name shf_9 and no second one is added.
  ASSERT_EQ(outbox("cash_drop.create").size(), 1);
  EXPECT_EQ(outbox("cash_drop.create")[0].payload["shift_id"], "shf_9");

  // The same drop must be found through the device's id and through the server's, with the same
  // pending figure both times.
  for (const QString &held : {local.localId, QStringLiteral("shf_9")}) {
    SCOPED_TRACE(held.toStdString());
    openSheet(false, Brightness::light, held);
    ASSERT_TRUE(rig->waitFor(QStringLiteral("cash-drop-row-") + first));
    EXPECT_FALSE(rig->shows(QStringLiteral("cash-drop-empty")));
    EXPECT_TRUE(rig->textOf(QStringLiteral("cash-drop-pending-total")).startsWith(QStringLiteral("Tk 250.00 waiting for approval")));
    rig->click(QStringLiteral("cash-drop-done"));
    ASSERT_TRUE(rig->settleUntil([&] { return answer->has_value(); }));
    ASSERT_TRUE(rig->waitGone(QStringLiteral("cash-drop-sheet")));
  }

  // A page that still holds the device's id records the next drop under the server's shift, and the approval
  // names that shift.
  openSheet(false, Brightness::light, local.localId);
  recordDrop(QStringLiteral("100"));
  rig->answerPin(QStringLiteral("cash-drop-pin"), QStringLiteral("cash-drop-pin-submit"), QStringLiteral("1234"));
  ASSERT_TRUE(rig->settleUntil([&] { return rig->textOf(QStringLiteral("cash-drop-total")) == QStringLiteral("Tk 100.00"); }));
  EXPECT_TRUE(rig->textOf(QStringLiteral("cash-drop-pending-total")).startsWith(QStringLiteral("Tk 250.00 ")));
  EXPECT_EQ(rig->visible<CashDropSheet>(QStringLiteral("cash-drop-sheet"))->drops().size(), 2);
  const QList<LoopbackHttpRequest> attests = rig->requests("POST", "/api/cash-drops");
  // One request only: the first drop's prompt was cancelled, so the approval of the 100 is the
  // only one sent.
  ASSERT_EQ(attests.size(), 1);
  EXPECT_EQ(attests[0].bodyJson()["shift_id"], "shf_9");
  // Covers both creations, the one rewritten by the sync and the one recorded later from a page
  // with the old id.
  for (const OutboxRow &row : outbox("cash_drop.create")) EXPECT_EQ(row.payload["shift_id"], "shf_9");
  EXPECT_EQ(rig->database->connection().queryOne(QStringLiteral("SELECT COUNT(*) FROM cash_drops WHERE shift_id <> 'shf_9'"))->at(0).asInt(), 0);
}

TEST(CashDropTexts, DestinationsHaveTheirLabels) {
  EXPECT_EQ(cashDropDestinationLabel(QStringLiteral("head_office"), false), QStringLiteral("Head office"));
  EXPECT_EQ(cashDropDestinationLabel(QStringLiteral("safe"), true), QStringLiteral("সিন্দুক"));
  // A code without a label of its own, such as "courier", falls back to "Other".
  EXPECT_EQ(cashDropDestinationLabel(QStringLiteral("courier"), false), QStringLiteral("Other"));
}

}  // namespace cash_drop_sheet_test
}  // namespace tavro::reports_test
