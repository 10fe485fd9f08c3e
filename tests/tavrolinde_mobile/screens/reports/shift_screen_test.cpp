// The shift page driven by its keys against a loopback server that keeps one shift per branch: opening
// with a float, closing with a counted amount and an attested drift, the offline fallbacks, the error texts
// and the reconciliation card; and the shift's road from an offline morning to the Z report against a server
// that keeps the shift's books.
#include "tests/tavrolinde_mobile/screens/reports/reports_test_support.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/shift/local_shift_store.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/sync/shift_reconciler.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/await_task.h"
#include "tests/support/full_disk.h"
#include "tests/support/rfc4180_reader.h"
#include "tests/tavrolinde_mobile/screens/reports/z_report_fixtures.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>

namespace tavro::reports_test {
namespace shift_screen_test {

// One open shift per branch; close answers what `closeAnswers` holds, in order, then a plain reconciliation.
struct ShiftModel {
  // Empty while the branch has no open shift. An open request fills it and a plain close empties
  // it; tests also set it directly to begin with an open shift.
  std::optional<Json> open;
  // Taken from the front, one per close. A close answered from here leaves `open` as it is, so the
  // page can try the same shift again.
  QList<LoopbackHttpResponse> closeAnswers;
  // Looked at before anything else in answer(), so while it is set no request changes the model.
  // Tests switch it while the page is showing.
  bool down = false;

  // The default opening time is 10:05 in Dhaka on 5 January 2026 and the default float is Tk
  // 1,500.00; the language test relies on that time.
  static Json shiftJson(const char *id, qint64 openedAt = 1767585900, qint64 floatMinor = 150000) {
    return Json{{"id", id}, {"branch_id", "brn_1"}, {"opened_at", openedAt}, {"opening_float_minor", floatMinor}, {"status", "open"}};
  }

  LoopbackHttpResponse answer(const LoopbackHttpRequest &request) {
    if (down) return LoopbackHttpResponse::connectionReset();
    // Compiled once. The anchored pattern has to match the whole path, and its one capture is the
    // shift id.
    static const QRegularExpression closePath(QRegularExpression::anchoredPattern(QStringLiteral("/api/shifts/([^/]+)/close")));
    // With no open shift the answer still succeeds and carries a null shift; it isn't a 404.
    if (request.path == QLatin1String("/api/shifts/current")) return okData(Json{{"shift", open ? *open : Json()}});
    if (request.path == QLatin1String("/api/shifts/open")) {
      // The id is fixed at shf_9, which lets a test tell the shift the server made from the id the
      // device gave it. A request without a float opens at 0.
      Json made = shiftJson("shf_9", 1767585900, request.bodyJson().value("opening_float_minor", 0));
      open = made;
      return okData(made);
    }
    if (const QRegularExpressionMatch close = closePath.match(request.path); close.hasMatch()) {
      // Only the shift the server issued can be closed: a device's own id names no shift here.
      if (!open || close.captured(1).toStdString() != (*open)["id"].get<std::string>()) {
        return refusal(404, "not_found", "Shift not found");
      }
      // Comes after the id check, so a close under a wrong id gets its 404 and uses up no scripted
      // answer.
      if (!closeAnswers.isEmpty()) return closeAnswers.takeFirst();
      open.reset();
      // The figures are fixed whatever was counted: 150000 + 80000 = 230000 expected, and 100000 -
      // 230000 = -130000. A test that types another amount still sees Tk 1,000.00 as counted.
      return okData(Json{{"opening_float_minor", 150000}, {"cash_sales_minor", 80000}, {"expected_cash_minor", 230000},
                         {"cash_drop_minor", 0}, {"drawer_expense_minor", 0}, {"counted_cash_minor", 100000},
                         {"variance_minor", -130000}});
    }
    return refusal(404, "not_found", "Not found");
  }
};

class ShiftScreenTest : public ::testing::Test {
 protected:
  // Builds a fresh rig whose server answers from `model`. The handler reads the model on each
  // request, so changes made after start() take effect at once.
  void start(RigOptions options = {}) {
    rig = std::make_unique<ReportsRig>(options);
    rig->server.setDefaultHandler([this](const LoopbackHttpRequest &request) { return model.answer(request); });
  }
  // Every close that was sent, whatever its shift id and however it ended, including those whose
  // connection was reset.
  QList<LoopbackHttpRequest> closes() const {
    QList<LoopbackHttpRequest> found;
    for (const LoopbackHttpRequest &request : rig->server.requests()) {
      if (request.path.endsWith(QLatin1String("/close"))) found.append(request);
    }
    return found;
  }
  // Opens the page on an open shift and submits `counted` in the count dialog.
  void closeWith(const QString &counted) {
    // The page must already show an open shift. A failed ASSERT in here ends only this helper, and
    // the calling test goes on.
    rig->click(QStringLiteral("shift-close-cta"));
    ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-counted-field")));
    // An empty string leaves the field untouched, which is how a test submits the dialog with no
    // count.
    if (!counted.isEmpty()) rig->type(QStringLiteral("shift-close-counted-field"), counted);
    rig->click(QStringLiteral("shift-close-counted-submit"));
  }
  // Runs the event loop, moving fake time on, until `done`.
  bool settleWithTime(const std::function<bool()> &done) {
    // At most 200 turns of 500 ms, which is 100 seconds of fake time, so waits on the rig's timers
    // pass quickly and a condition that never comes true still ends the loop.
    for (int i = 0; i < 200 && !done(); ++i) {
      rig->timers.advance(std::chrono::milliseconds(500));
      rig->settle(20);
    }
    // Asked once more, because the condition may have come true during the last turn.
    return done();
  }

  // Declared before the rig and so destroyed after it: the server's handler points into this
  // fixture and must not outlive the model.
  ShiftModel model;
  std::unique_ptr<ReportsRig> rig;
};

TEST_F(ShiftScreenTest, TheFloatGoesOnlyWhenItReadsAboveZero) {
  // 12.5 is sent as 1250 paisa. Zero, a lone point and an untouched field all send no float.
  const struct {
    const char *typed;
    std::optional<qint64> sent;
  } cases[] = {{"12.5", 1250}, {"0", std::nullopt}, {"0.00", std::nullopt}, {".", std::nullopt}, {"", std::nullopt}};
  for (const auto &c : cases) {
    // The previous round left its shift open in the model; without a fresh one the page would show
    // that shift and no float field.
    model = ShiftModel{};
    start();
    rig->openShift();
    ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-open-float-field"))) << c.typed;
    if (*c.typed) rig->type(QStringLiteral("shift-open-float-field"), QString::fromLatin1(c.typed));
    rig->click(QStringLiteral("shift-open-submit"));
    ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-open-status"))) << c.typed;
    const QList<LoopbackHttpRequest> opens = rig->requests("POST", "/api/shifts/open");
    ASSERT_EQ(opens.size(), 1) << c.typed;
    const Json body = opens[0].bodyJson();
    EXPECT_EQ(body.value("branch_id", std::string()), "brn_1") << c.typed;
    // Asks whether the key is there at all, since a float sent as 0 is a different request from
    // one with no float.
    EXPECT_EQ(body.contains("opening_float_minor"), c.sent.has_value()) << c.typed;
    if (c.sent) { EXPECT_EQ(body["opening_float_minor"].get<qint64>(), *c.sent) << c.typed; }
  }
}

// The one closing the drawer is not its drift's approver: the PIN box offers another manager first, refuses
// the closer picked as their own approver (and sends nothing), and attests with the approver's id and PIN.
TEST_F(ShiftScreenTest, ADriftIsAttestedWithAnotherManagersPinNeverTheClosersOwn) {
  model.open = ShiftModel::shiftJson("shf_1");
  // One scripted refusal asks for the attestation. The list is then empty, so the second close
  // gets the plain reconciliation.
  model.closeAnswers = {refusal(409, "cash_drift_unattested", "Drift needs a manager")};
  start();
  rig->openShift();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-cta")));
  closeWith(QStringLiteral("1000"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-drift-pin")));
  // usr_1 is the one closing the drawer, so this choice has to be turned down.
  rig->pickApprover(QStringLiteral("usr_1"));
  rig->type(QStringLiteral("shift-close-drift-pin"), QStringLiteral("1234"));
  rig->click(QStringLiteral("shift-close-drift-submit"));
  // This local hides the refusal() helper for the rest of the test, which is why the scripted
  // answer is made above it.
  const QString refusal = QStringLiteral("You asked for this, so your own PIN cannot approve it. Another manager must enter their PIN.");
  // The result is left unchecked on purpose: the comparison that follows fails with the actual
  // text, which says more than a timeout.
  rig->settleUntil([&] { return rig->textOf(QStringLiteral("manager-pin-setup-error")) == refusal; });
  EXPECT_EQ(rig->textOf(QStringLiteral("manager-pin-setup-error")), refusal);
  EXPECT_TRUE(rig->shows(QStringLiteral("shift-close-drift-pin")));
  // Still only the first close, so the device stopped the self-approval before anything went to
  // the server.
  EXPECT_EQ(closes().size(), 1);
  // Only the approver changes. The PIN typed before stays in its field, as the hash of usr_2 with
  // 1234 further down shows.
  rig->pickApprover(QStringLiteral("usr_2"));
  EXPECT_FALSE(rig->shows(QStringLiteral("manager-pin-setup-error")));
  rig->click(QStringLiteral("shift-close-drift-submit"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-recon-card")));
  const QList<LoopbackHttpRequest> sent = closes();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].path, QStringLiteral("/api/shifts/shf_1/close"));
  // Compares the whole body: the first attempt carries the count and no manager fields.
  EXPECT_EQ(sent[0].bodyJson(), (Json{{"closing_counted_minor", 100000}}));
  const Json second = sent[1].bodyJson();
  EXPECT_EQ(second["closing_counted_minor"], 100000);
  // The hash covers the manager's id as well as the PIN, so the same four digits give another hash
  // under another manager.
  EXPECT_EQ(second["manager_pin_hash"], sha256Hex(QStringLiteral("usr_2:1234")).toStdString());
  EXPECT_EQ(second["manager_user_id"], "usr_2");
  EXPECT_FALSE(second.contains("reason"));
  // Amounts below zero use the minus sign U+2212, not the hyphen, so expected texts have to spell
  // it that way.
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-variance")), QStringLiteral("\u2212Tk 1,300.00"));
}

// The PIN box of a drift says what the manager approves: how far the count is off, in the page's language
// and digits, as the server's refusal told it.
TEST_F(ShiftScreenTest, TheDriftPinBoxShowsTheDrift) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali);
    model = ShiftModel{};
    model.open = ShiftModel::shiftJson("shf_1");
    // Written out in full because the box takes its sentence from the details block: 100000
    // counted against 230000 expected is 130000 short, or Tk 1,300.00.
    model.closeAnswers = {LoopbackHttpResponse::json(
        409, Json{{"ok", false},
                  {"error", {{"code", "cash_drift_unattested"}, {"message", "Drift needs a manager"}}},
                  {"details", {{"expected_cash_minor", 230000}, {"counted_cash_minor", 100000}, {"variance_minor", -130000}}}})};
    start();
    rig->openShift(bengali);
    ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-cta")));
    closeWith(QStringLiteral("1000"));
    ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-drift-pin")));
    const QString said = bengali ? QStringLiteral("গণনাকৃত নগদ প্রত্যাশিত নগদের চেয়ে ৳১,৩০০.০০ কম।")
                                 : QStringLiteral("The counted cash is Tk 1,300.00 short of the expected cash.");
    // The sentence is looked for by its text among all visible labels.
    const QList<QLabel *> labels = rig->visibleNamed<QLabel>(QString());
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel *label) { return label->text() == said; }))
        << said.toStdString();
    // The PIN box is dismissed while its page still exists, and the rig goes before the next round
    // builds another.
    rig->click(QStringLiteral("manager-pin-cancel"));
    rig.reset();
  }
}

// A close whose answer was lost is pressed again under its first key and answered from the server's record:
// one close booked. Another count is another intent, under a key of its own.
TEST_F(ShiftScreenTest, ACloseWhoseAnswerWasLostIsPressedAgainUnderItsKey) {
  model.open = ShiftModel::shiftJson("shf_1");
  // The server's memory of closes: the first answer given under each idempotency key.
  std::map<std::string, LoopbackHttpResponse> answered;
  int booked = 0;
  start();
  // Replaces the handler that start() installed, and passes everything except closes on to the
  // model.
  rig->server.setDefaultHandler([&](const LoopbackHttpRequest &request) {
    if (!request.path.endsWith(QLatin1String("/close"))) return model.answer(request);
    const std::string key = request.header("Idempotency-Key").toStdString();
    // A known key gets its recorded answer back without reaching the model, so nothing is booked
    // twice.
    if (const auto known = answered.find(key); known != answered.end()) return known->second;
    const LoopbackHttpResponse answer = model.answer(request);
    if (answer.status == 200) ++booked;
    // Recorded before the connection is dropped; the retry can find the answer only because of
    // this.
    answered.emplace(key, answer);
    // The first close is booked, and its answer never reaches the counter.
    return booked == 1 && answered.size() == 1 ? LoopbackHttpResponse::connectionReset() : answer;
  });
  rig->openShift();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-cta")));
  closeWith(QStringLiteral("1000"));
  // The lost answer shows as a message on the page, although the server has already booked the
  // close.
  ASSERT_TRUE(rig->settleUntil([&] { return !rig->snackText().isEmpty(); }));
  EXPECT_EQ(booked, 1);
  // The model has no open shift any more, so a retry under a new key would get a 404. Only the
  // first key can bring up the reconciliation card.
  closeWith(QStringLiteral("1000"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-recon-card")));
  const QList<LoopbackHttpRequest> sent = closes();
  ASSERT_EQ(sent.size(), 2);
  // Checked first, because two missing headers would also compare equal.
  EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
  EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
  EXPECT_EQ(booked, 1);

  // A new shift closed at another count goes under a new key.
  model.open = ShiftModel::shiftJson("shf_1");
  // Done asks for the branch's current shift, so the model has to hold one before the press. It
  // has the same id as before, so a new key can't be put down to a different shift.
  rig->click(QStringLiteral("shift-recon-done"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-cta")));
  closeWith(QStringLiteral("900"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-recon-card")));
  ASSERT_EQ(closes().size(), 3);
  EXPECT_NE(closes()[2].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
  EXPECT_EQ(booked, 2);
}

TEST_F(ShiftScreenTest, ASecondRefusalSaysTheDriftWasNotApproved) {
  model.open = ShiftModel::shiftJson("shf_1");
  // The first refusal opens the PIN box, and the second one answers the close sent with the PIN.
  model.closeAnswers = {refusal(409, "cash_drift_unattested", "x"), refusal(409, "cash_drift_unattested", "x")};
  start();
  rig->openShift();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-cta")));
  closeWith(QStringLiteral("1000"));
  rig->answerPin(QStringLiteral("shift-close-drift-pin"), QStringLiteral("shift-close-drift-submit"), QStringLiteral("1234"));
  ASSERT_TRUE(rig->settleUntil([&] { return !rig->snackText().isEmpty(); }));
  EXPECT_EQ(rig->snackText(), QStringLiteral("Cash drift was not approved"));
  // Nothing was closed, so the page goes back to the open shift and the button can be pressed
  // again.
  EXPECT_TRUE(rig->shows(QStringLiteral("shift-open-status")));
  EXPECT_TRUE(rig->enabled(QStringLiteral("shift-close-cta")));
}

TEST_F(ShiftScreenTest, CancellingEitherDialogSendsNothingFurtherAndSaysNothing) {
  model.open = ShiftModel::shiftJson("shf_1");
  model.closeAnswers = {refusal(409, "cash_drift_unattested", "x")};
  start();
  rig->openShift();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-cta")));
  // Pressed by hand here, since closeWith() would go on to submit the count.
  rig->click(QStringLiteral("shift-close-cta"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-counted-cancel")));
  rig->click(QStringLiteral("shift-close-counted-cancel"));
  ASSERT_TRUE(rig->waitGone(QStringLiteral("shift-close-counted-cancel")));
  // Expected to run out: it leaves time for a close or a message that should not come.
  EXPECT_FALSE(rig->settleUntil([&] { return !closes().isEmpty() || !rig->snackText().isEmpty(); }, 100))
      << "the cancelled count closed the shift or said something";
  EXPECT_TRUE(closes().isEmpty());
  EXPECT_TRUE(rig->snackText().isEmpty());

  // This count does reach the server, which refuses it, and that brings up the second dialog to
  // cancel.
  closeWith(QStringLiteral("500"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-drift-pin")));
  rig->click(QStringLiteral("manager-pin-cancel"));
  ASSERT_TRUE(rig->waitGone(QStringLiteral("shift-close-drift-pin")));
  EXPECT_FALSE(rig->settleUntil([&] { return closes().size() > 1 || !rig->snackText().isEmpty(); }, 100))
      << "the cancelled PIN sent the close again or said something";
  EXPECT_EQ(closes().size(), 1);
  EXPECT_TRUE(rig->snackText().isEmpty());
  EXPECT_TRUE(rig->shows(QStringLiteral("shift-open-status")));
}

TEST_F(ShiftScreenTest, ATypoInTheCountKeepsTheDialogOpenAndAnEmptyCountClosesWithZero) {
  model.open = ShiftModel::shiftJson("shf_1");
  start();
  rig->openShift();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-cta")));
  // A lone point is an error here, while the opening float takes the same text as no float at all.
  for (const char *typo : {"1.2.3", "."}) {
    rig->click(QStringLiteral("shift-close-cta"));
    ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-counted-field")));
    rig->type(QStringLiteral("shift-close-counted-field"), QString::fromLatin1(typo));
    rig->click(QStringLiteral("shift-close-counted-submit"));
    // Read straight after the press with no waiting, so the dialog has to check the amount before
    // it sends anything.
    EXPECT_EQ(rig->textOf(QStringLiteral("shift-close-counted-error")), QStringLiteral("Invalid cash amount")) << typo;
    EXPECT_TRUE(rig->shows(QStringLiteral("shift-close-counted-field"))) << typo;
    rig->click(QStringLiteral("shift-close-counted-cancel"));
    // The old dialog must be gone before the next round, or its field could be taken for the new
    // one.
    ASSERT_TRUE(rig->waitGone(QStringLiteral("shift-close-counted-field")));
  }
  EXPECT_TRUE(closes().isEmpty());
  closeWith(QString());
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-recon-card")));
  ASSERT_EQ(closes().size(), 1);
  // No count is sent as an explicit 0, unlike an empty opening float, which is left out of the
  // request.
  EXPECT_EQ(closes()[0].bodyJson(), (Json{{"closing_counted_minor", 0}}));
}

TEST_F(ShiftScreenTest, WithTheServerGoneTheShiftOpensAndClosesOnTheDevice) {
  // The server is up at first, so the page learns that no shift is open and shows the float field.
  // The connection goes only after that.
  start();
  rig->openShift();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-open-float-field")));
  model.down = true;
  rig->type(QStringLiteral("shift-open-float-field"), QStringLiteral("200"));
  rig->click(QStringLiteral("shift-open-submit"));
  // Plain waiting isn't used here; the helper also moves the rig's timers on until the device's
  // own shift shows.
  ASSERT_TRUE(settleWithTime([&] { return rig->shows(QStringLiteral("shift-open-status")); }));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-open-float")), QStringLiteral("Tk 200.00"));
  closeWith(QStringLiteral("150"));
  ASSERT_TRUE(settleWithTime([&] { return rig->shows(QStringLiteral("shift-recon-card")); }));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-opening-float")), QStringLiteral("Tk 200.00"));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-counted")), QStringLiteral("Tk 150.00"));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-expected")), QStringLiteral("Tk 0.00"));
  // With no reconciliation from the server there is nothing to compare with. The card shows a
  // muted dash and not the Tk 150.00 that 150 less 0 would give.
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-variance")), QStringLiteral("—"));
  EXPECT_EQ(rig->toneOf(QStringLiteral("shift-recon-variance")), int(ColorToken::fgMuted));
}

// Opening and closing on the device with no room left on its disk: each says the shift change was not
// saved, the page stays as it was (the typed float included), and with room again the same press goes.
TEST_F(ShiftScreenTest, WithTheServerGoneAndTheDiskFullOpeningAndClosingSayTheyWereNotSaved) {
  start();
  rig->openShift();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-open-float-field")));
  model.down = true;
  rig->type(QStringLiteral("shift-open-float-field"), QStringLiteral("200"));
  {
    // The disk counts as full only until this block ends, so the next press has room again.
    test::FullDisk full;
    rig->click(QStringLiteral("shift-open-submit"));
    ASSERT_TRUE(settleWithTime([&] { return !rig->snackText().isEmpty(); }));
    // Only the beginning is compared, because the text in the brackets is the reason for the
    // failure and can vary.
    EXPECT_TRUE(rig->snackText().startsWith(QStringLiteral("Not saved — this device could not store the shift change ("))) << rig->snackText().toStdString();
    EXPECT_FALSE(rig->shows(QStringLiteral("shift-open-status")));
    EXPECT_EQ(rig->visible<QLineEdit>(QStringLiteral("shift-open-float-field"))->text(), QStringLiteral("200"));
  }
  // Pressed without typing again: the Tk 200.00 shown next comes from the text that survived the
  // failure.
  rig->click(QStringLiteral("shift-open-submit"));
  ASSERT_TRUE(settleWithTime([&] { return rig->shows(QStringLiteral("shift-open-status")); }));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-open-float")), QStringLiteral("Tk 200.00"));
  {
    test::FullDisk full;
    closeWith(QStringLiteral("150"));
    ASSERT_TRUE(settleWithTime([&] { return rig->snackText().startsWith(QStringLiteral("Not saved")); })) << rig->snackText().toStdString();
    EXPECT_FALSE(rig->shows(QStringLiteral("shift-recon-card")));
    EXPECT_TRUE(rig->shows(QStringLiteral("shift-open-status"))) << "the shift is still open";
  }
  // The failed attempt closed its dialog, so the count is entered again from the start.
  closeWith(QStringLiteral("150"));
  ASSERT_TRUE(settleWithTime([&] { return rig->shows(QStringLiteral("shift-recon-card")); }));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-counted")), QStringLiteral("Tk 150.00"));
}

TEST_F(ShiftScreenTest, TheReconciliationShowsOutflowsOnlyWhenThereAreAnyAndColoursTheVariance) {
  // The variance is shown as the server states it. The fixed figures give 148950 - 149200 = -250
  // only in the first row; the others would fail if the page worked it out itself.
  const struct {
    qint64 cashOut;
    qint64 expense;
    std::optional<qint64> variance;
    const char *text;
    ColorToken tone;
  } cases[] = {{500, 300, -250, "\u2212Tk 2.50", ColorToken::danger},
               {0, 0, 0, "Tk 0.00", ColorToken::fgMuted},
               {0, 300, 100, "+Tk 1.00", ColorToken::success},
               {500, 0, std::nullopt, "—", ColorToken::fgMuted}};
  for (const auto &c : cases) {
    model = ShiftModel{};
    model.open = ShiftModel::shiftJson("shf_1");
    // Taken in beside the sales: a due paid in cash and a cash receipt, less a cash refund.
    Json answer{{"opening_float_minor", 100000}, {"cash_sales_minor", 50000}, {"cash_refunds_minor", 700},
                {"cash_dues_minor", 20000}, {"cash_receipts_minor", 525}, {"expected_cash_minor", 149200},
                {"cash_drop_minor", c.cashOut}, {"drawer_expense_minor", c.expense}, {"counted_cash_minor", 148950}};
    // With no variance the key is left out altogether, and the card has to show a dash.
    if (c.variance) answer["variance_minor"] = *c.variance;
    // A scripted answer leaves the model's shift open, which is why the model is emptied by hand
    // before Done is pressed at the end.
    model.closeAnswers = {okData(answer)};
    start();
    rig->openShift();
    ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-cta")));
    closeWith(QStringLiteral("1489.5"));
    ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-recon-card"))) << c.text;
    // An outflow of zero hides its row, so each of the two rows depends only on its own figure.
    EXPECT_EQ(rig->shows(QStringLiteral("shift-recon-cash-drop")), c.cashOut > 0) << c.text;
    EXPECT_EQ(rig->shows(QStringLiteral("shift-recon-drawer-expense")), c.expense > 0) << c.text;
    // Outflow rows put a space after the minus sign, while the variance has none.
    if (c.cashOut > 0) { EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-cash-drop")), QStringLiteral("\u2212 Tk 5.00")); }
    if (c.expense > 0) { EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-drawer-expense")), QStringLiteral("\u2212 Tk 3.00")); }
    // Dues and receipts share one row: 20000 + 525 = 20525, shown as Tk 205.25.
    EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-cash-in")), QStringLiteral("+ Tk 205.25")) << c.text;
    EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-cash-refund")), QStringLiteral("\u2212 Tk 7.00")) << c.text;
    EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-variance")), QString::fromUtf8(c.text));
    EXPECT_EQ(rig->toneOf(QStringLiteral("shift-recon-variance")), int(c.tone)) << c.text;
    EXPECT_EQ(closes()[0].bodyJson()["closing_counted_minor"], 148950);
  }
  // Done goes back to the branch's current state.
  model.open.reset();
  rig->click(QStringLiteral("shift-recon-done"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-open-panel")));
}

TEST_F(ShiftScreenTest, TheOpeningTimeIsShownAtDhakaTime) {
  // 03:05 UTC plus six hours is 09:05.
  EXPECT_EQ(shiftDhakaTimeOfDay(QDateTime(QDate(2026, 1, 5), QTime(3, 5), Qt::UTC).toSecsSinceEpoch(), false), QStringLiteral("09:05"));
  EXPECT_EQ(shiftDhakaTimeOfDay(QDateTime(QDate(2026, 1, 5), QTime(3, 5), Qt::UTC).toSecsSinceEpoch(), true), QStringLiteral("০৯:০৫"));
  // A missing time gives an empty text, and the page then says only that the shift was opened
  // today.
  EXPECT_EQ(shiftDhakaTimeOfDay(0, false), QString());
  for (const bool bn : {false, true}) {
    // The first value is the same moment as above, 03:05 UTC on 5 January 2026; the second takes
    // the path without a time.
    for (const qint64 openedAt : {qint64(1767582300), qint64(0)}) {
      model = ShiftModel{};
      model.open = ShiftModel::shiftJson("shf_1", openedAt);
      start();
      rig->openShift(bn);
      ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-open-since")));
      const QString expected = openedAt == 0 ? (bn ? QStringLiteral("আজ খোলা হয়েছে") : QStringLiteral("Opened today"))
                                             : (bn ? QStringLiteral("০৯:০৫ থেকে খোলা") : QStringLiteral("Open since 09:05"));
      EXPECT_EQ(rig->textOf(QStringLiteral("shift-open-since")), expected);
    }
  }
}

// The language switched while the page is open: the page follows at once in each of its states, a float
// already typed stays and is the one sent, and the page follows the switch back.
TEST_F(ShiftScreenTest, ALiveLanguageSwitchTurnsThePageInEachOfItsStates) {
  // Puts the locale back even when an ASSERT leaves the test early, so later tests don't start in
  // Bengali.
  struct Restore {
    QLocale saved = QLocale();
    ~Restore() { setAppLocale(saved); }
  } restore;
  // A missing button gives a text that matches no label, so the comparison fails instead of
  // crashing on a null pointer.
  const auto buttonText = [this](const char *name) {
    auto *button = rig->visible<QPushButton>(QString::fromLatin1(name));
    return button ? button->text() : QStringLiteral("<none>");
  };
  const auto switchTo = [this](AppLanguage language) {
    setAppLocale(localeOf(language));
    // Lets the event loop run, so that the widgets have redrawn before their texts are read.
    rig->settle(30);
  };
  start();
  rig->openShift();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-open-float-field")));
  ASSERT_EQ(rig->textOf(QStringLiteral("business-page-header-title")), QStringLiteral("Shift"));
  rig->type(QStringLiteral("shift-open-float-field"), QStringLiteral("250"));

  switchTo(AppLanguage::bn);
  EXPECT_EQ(rig->textOf(QStringLiteral("business-page-header-title")), QStringLiteral("শিফট"));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-rule-text")), QStringLiteral("শিফট ঐচ্ছিক — ক্যাশ ড্রয়ার সেশন ট্র্যাক করতে খুলুন।"));
  EXPECT_EQ(buttonText("shift-open-submit"), QStringLiteral("শিফট খুলুন"));
  auto *history = rig->visible<QToolButton>(QStringLiteral("shift-history-action"));
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->toolTip(), QStringLiteral("শিফট ইতিহাস"));
  // Looked up again after the switch, so this holds whether the page keeps its field or builds a
  // new one.
  auto *typed = rig->visible<QLineEdit>(QStringLiteral("shift-open-float-field"));
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->text(), QStringLiteral("250"));

  rig->click(QStringLiteral("shift-open-submit"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-open-status")));
  ASSERT_EQ(rig->requests("POST", "/api/shifts/open").size(), 1);
  // 250 typed before the switch arrives as 25000 paisa, so the amount was neither lost nor read
  // differently in the other language.
  EXPECT_EQ(rig->requests("POST", "/api/shifts/open")[0].bodyJson()["opening_float_minor"], 25000);
  // The model opens each shift at 10:05 Dhaka time, written here in Bengali digits.
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-open-since")), QStringLiteral("১০:০৫ থেকে খোলা"));
  EXPECT_EQ(buttonText("shift-close-cta"), QStringLiteral("শিফট বন্ধ করুন"));
  EXPECT_EQ(buttonText("shift-cash-out-cta"), QStringLiteral("ক্যাশ আউট"));

  switchTo(AppLanguage::en);
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-open-since")), QStringLiteral("Open since 10:05"));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-open-float")), QStringLiteral("Tk 250.00"));
  closeWith(QStringLiteral("1000"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-recon-card")));
  ASSERT_EQ(rig->textOf(QStringLiteral("shift-recon-variance")), QStringLiteral("\u2212Tk 1,300.00"));

  // From here the card has to redraw from the answer it already holds, since asking again would
  // mean another close.
  switchTo(AppLanguage::bn);
  EXPECT_EQ(rig->textOf(QStringLiteral("business-page-header-title")), QStringLiteral("শিফট"));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-variance")), QStringLiteral("\u2212৳১,৩০০.০০"));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-expected")), QStringLiteral("৳২,৩০০.০০"));
  EXPECT_EQ(buttonText("shift-recon-done"), QStringLiteral("সম্পন্ন"));
  EXPECT_EQ(closes().size(), 1) << "a switch sends nothing";
}

TEST_F(ShiftScreenTest, CashOutNeedsAShopAndWhileBusyNothingCanBePressed) {
  model.open = ShiftModel::shiftJson("shf_1");
  RigOptions noShop;
  noShop.slug = QString();
  start(noShop);
  rig->openShift();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-cash-out-cta")));
  rig->click(QStringLiteral("shift-cash-out-cta"));
  // The message comes at once and the sheet stays shut, as a cash-out can't be recorded without a
  // shop.
  EXPECT_EQ(rig->snackText(), QStringLiteral("No shop selected"));
  EXPECT_FALSE(rig->shows(QStringLiteral("cash-drop-sheet")));

  // A close the server holds: both buttons stay unusable until it answers.
  auto gate = test::LoopbackHttpGate::create();
  // The answer is held back until the gate opens, which keeps the page in its busy state for as
  // long as the checks need. It carries just one figure, and the card still has to appear.
  model.closeAnswers = {okData(Json{{"opening_float_minor", 0}}).heldBy(gate)};
  closeWith(QStringLiteral("10"));
  ASSERT_TRUE(rig->settleUntil([&] { return !rig->enabled(QStringLiteral("shift-close-cta")); }));
  EXPECT_FALSE(rig->enabled(QStringLiteral("shift-cash-out-cta")));
  EXPECT_EQ(rig->visible<QAbstractButton>(QStringLiteral("shift-close-cta"))->text(), QStringLiteral("Closing…"));
  // Without the release the close would never be answered and the card below would not come.
  gate->release();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-recon-card")));
}

TEST_F(ShiftScreenTest, AQueuedOpenIsReplayedOnceWhenThePageOpens) {
  start();
  // Works on the rig's own database, so what it queues is what the page finds when it opens.
  LocalShiftStore store(rig->database, rig->clock);
  store.openLocal(QStringLiteral("brn_1"), QStringLiteral("usr_1"), 5000, QStringLiteral("shop"));
  rig->openShift();
  ASSERT_TRUE(rig->server.waitForRequests(2));
  // A second replay would come shortly after the first, so the count is taken only after a pause.
  rig->settle(200);
  const QList<LoopbackHttpRequest> opens = rig->requests("POST", "/api/shifts/open");
  // Exactly one: replaying the queued open twice would ask the server for a second shift.
  ASSERT_EQ(opens.size(), 1);
  EXPECT_EQ(opens[0].bodyJson()["opening_float_minor"], 5000);
}

// A morning offline: the shift opened on the device, then the connection came back. The page that opens
// replays the queued open and then shows the shift by the server's id, and "Close shift" reaches that shift,
// also from a page that still showed the device's own id when the open was replayed elsewhere.
TEST_F(ShiftScreenTest, AfterAnOfflineMorningCloseReachesTheShiftTheServerMade) {
  for (const bool replayedByThePage : {true, false}) {
    SCOPED_TRACE(replayedByThePage ? "the page replays the open" : "the open is replayed while the page shows");
    model = ShiftModel{};
    start();
    // A second view of the rig's database, used to queue the open in one case and to watch for the
    // server's id in both.
    LocalShiftStore store(rig->database, rig->clock);
    if (replayedByThePage) {
      store.openLocal(QStringLiteral("brn_1"), QStringLiteral("usr_1"), 5000, QStringLiteral("shop"));
      rig->openShift();
    } else {
      rig->openShift();
      ASSERT_TRUE(settleWithTime([&] { return rig->shows(QStringLiteral("shift-open-float-field")); }));
      // Set only once the form shows, so the open falls back to the device while the page stays in
      // view.
      model.down = true;
      rig->type(QStringLiteral("shift-open-float-field"), QStringLiteral("50"));
      rig->click(QStringLiteral("shift-open-submit"));
      ASSERT_TRUE(settleWithTime([&] { return rig->shows(QStringLiteral("shift-open-status")); }));
      model.down = false;
      // Runs the replay outside the page, which goes on showing the device's id until it learns of
      // the change. The 1 is the single queued open.
      const int replayed = test::awaitTask(rig->container->read(shiftReconcilerProvider)->drainOnce());
      ASSERT_EQ(replayed, 1);
    }
    ASSERT_TRUE(settleWithTime([&] {
      // With no local shift the empty LocalShift stands in, and its id can't equal shf_9, so the
      // wait goes on.
      return store.currentLocal(QStringLiteral("brn_1"), QStringLiteral("shop")).value_or(LocalShift{}).serverShiftId ==
             std::optional<QString>(QStringLiteral("shf_9"));
    }));
    ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-cta")));
    rig->settle(100);
    closeWith(QStringLiteral("50"));
    // Stops at a message as well as at the card, so a refused close ends the wait early and the
    // next check shows its text.
    ASSERT_TRUE(settleWithTime([&] { return rig->shows(QStringLiteral("shift-recon-card")) || !rig->snackText().isEmpty(); }));
    EXPECT_EQ(rig->snackText(), QString());
    ASSERT_EQ(closes().size(), 1);
    // The model answers 404 to any other id, so a close under the device's own id could not get
    // this far.
    EXPECT_EQ(closes()[0].path, QStringLiteral("/api/shifts/shf_9/close"));
    EXPECT_FALSE(model.open.has_value()) << "the server's shift is closed";
    // 50 was typed, but the model's fixed answer says 100000. Seeing Tk 1,000.00 proves the card
    // shows the server's close and not one made on the device.
    EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-counted")), QStringLiteral("Tk 1,000.00"));
  }
}

TEST(ShiftTexts, EveryErrorHasItsTextInBothLanguages) {
  // A rejection keeps the server's message in both languages, except under the code self_approval,
  // which has its own text. The other kinds ignore the message, so "x" must not appear.
  const struct {
    ShiftError error;
    const char *en;
    const char *bn;
  } cases[] = {
      {ShiftError::rejected(QStringLiteral("Branch is closed"), QStringLiteral("branch_closed")), "Branch is closed", "Branch is closed"},
      {ShiftError::closeDriftUnattested(QStringLiteral("x")), "Cash drift was not approved", "ক্যাশ ড্রিফট অনুমোদিত হয়নি"},
      {ShiftError::alreadyClosed(QStringLiteral("x")), "Shift is already closed", "শিফটটি ইতিমধ্যে বন্ধ"},
      {ShiftError::alreadyOpen(QStringLiteral("x")), "A shift is already open", "ইতিমধ্যে একটি শিফট খোলা আছে"},
      {ShiftError::offline(QStringLiteral("x")), "Offline — opening/closing a shift needs a connection",
       "অফলাইন — শিফট খোলা/বন্ধ করতে সংযোগ প্রয়োজন"},
      {ShiftError::noClient(), "No active workspace", "কোনো সক্রিয় কর্মক্ষেত্র নেই"},
      {ShiftError::rejected(QStringLiteral("The one who asked cannot approve it"), QStringLiteral("self_approval")),
       "The one closing the drawer cannot approve its drift. Another manager must enter their PIN.",
       "যিনি ড্রয়ার বন্ধ করছেন তিনি নিজে ড্রিফট অনুমোদন করতে পারবেন না। অন্য একজন ম্যানেজারকে তাঁর পিন দিতে হবে।"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(shiftErrorText(c.error, false), QString::fromUtf8(c.en));
    EXPECT_EQ(shiftErrorText(c.error, true), QString::fromUtf8(c.bn));
  }
  EXPECT_EQ(shiftVarianceText(-250, true), QStringLiteral("\u2212৳২.৫০"));
  // 75050 paisa is Tk 750.50. A drift above zero is worded as over, with no sign in front of the
  // amount.
  EXPECT_EQ(shiftDriftText(75050, false), QStringLiteral("The counted cash is Tk 750.50 over the expected cash."));
  EXPECT_EQ(shiftDriftText(75050, true), QStringLiteral("গণনাকৃত নগদ প্রত্যাশিত নগদের চেয়ে ৳৭৫০.৫০ বেশি।"));
  // Without a known drift the sentence names no amount.
  EXPECT_EQ(shiftDriftText(std::nullopt, false), QStringLiteral("The counted cash differs from the expected cash."));
  EXPECT_EQ(shiftDriftText(std::nullopt, true), QStringLiteral("গণনাকৃত নগদ প্রত্যাশিত নগদের সাথে মিলছে না।"));
}

// ---- The shift's road: an offline morning to the Z report, against a server that keeps a shift's books ----

// Keeps the books of shifts as the server does: a shift opened and closed by its id; a sale booked to the
// shift open at its branch when the sale arrives; a drop booked under the shift it names (one the server
// never issued is refused) and approved with a manager's PIN. The close's expected cash is the opening float
// plus the cash sales less the approved drops; the Z report sums the day's closed shifts.
struct ShiftBooks {
  // One for each shift ever opened. Books stay after the close, because the Z report reads them.
  struct Book {
    Json shift;
    qint64 cashSalesMinor = 0;
    qint64 otherSalesMinor = 0;
    qint64 salesCount = 0;
    // Kept by drop id, so pushing the same drop again sets its amount and doesn't add it twice.
    QMap<QString, qint64> drops;  // drop id → amount, as pushed
    // Holds the answer given to the close. Being set is what brings the shift into the
    // reconciliation of the Z report.
    std::optional<Json> closed;
  };
  bool down = false;
  // byId() and openAt() return pointers into this vector, so such a pointer must not be used after
  // another book is added.
  std::vector<Book> books;
  // Kept apart from the books, so an approval may arrive before its drop. The drop counts once
  // both are known.
  QSet<QString> approved;
  // The local ids already booked. A record sent again is acknowledged but changes nothing.
  std::set<std::string> applied;
  // Every record that arrives is noted here, also a repeated or rejected one.
  QList<QString> pushedKinds;

  Book *byId(const std::string &id) {
    for (Book &book : books) {
      if (book.shift["id"] == id) return &book;
    }
    return nullptr;
  }
  // Null when the branch has no open shift. Opening checks this first, so a branch gets only one
  // open shift at a time through the server.
  Book *openAt(const std::string &branch) {
    for (Book &book : books) {
      if (book.shift["status"] == "open" && book.shift["branch_id"] == branch) return &book;
    }
    return nullptr;
  }
  // Only approved drops lower the expected cash: with 25050 approved and 12000 still waiting, the
  // sum is 25050.
  qint64 approvedDrops(const Book &book) const {
    qint64 sum = 0;
    for (auto it = book.drops.begin(); it != book.drops.end(); ++it) sum += approved.contains(it.key()) ? it.value() : 0;
    return sum;
  }

  // Each record is judged by itself: a rejected one goes into its own list and the rest are still
  // booked, so the answer is a 200 either way.
  LoopbackHttpResponse push(const Json &body) {
    Json records = Json::array();
    Json rejected = Json::array();
    for (const Json &record : body.value("records", Json::array())) {
      const std::string localId = record.value("local_id", std::string());
      const std::string kind = record.value("kind", std::string());
      const Json payload = record.value("payload", Json::object());
      pushedKinds.append(QString::fromStdString(kind));
      if (applied.count(localId) == 0) {
        if (kind == "cash_drop.create") {
          Book *book = byId(payload.value("shift_id", std::string()));
          if (!book) {
            rejected.push_back(Json{{"local_id", localId}, {"kind", kind}, {"reason", "shift_not_found"}, {"message", "No such shift"}});
            // Skips the marking as applied, so the same record can be booked later, once it names
            // a shift the server knows.
            continue;
          }
          book->drops[QString::fromStdString(payload.value("id", std::string()))] = payload.value("amount_minor", qint64(0));
        } else if (kind == "sales") {
          // A sale that arrives while no shift is open is accepted but belongs to no book, and so
          // is missing from every expected cash. The order of open and sales therefore matters.
          if (Book *book = openAt(payload.value("branch_id", std::string()))) {
            ++book->salesCount;
            // Each tender is added to its own side. A sale paid with 2575 in cash and 500 by bkash
            // raises the expected cash by 2575 only.
            for (const Json &tender : payload.value("tenders", Json::array())) {
              (tender.value("kind", std::string()) == "cash" ? book->cashSalesMinor : book->otherSalesMinor) +=
                  tender.value("amount_minor", qint64(0));
            }
          }
        }
        applied.insert(localId);
      }
      // Reached by new and repeated records alike, so a device whose answer was lost still learns
      // that its record is in.
      records.push_back(Json{{"local_id", localId}, {"kind", kind}, {"server_id", "srv_" + localId}});
    }
    return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"records", records}, {"rejected_records", rejected}}}});
  }

  // Fills a minimal report with figures from the books. The date only labels it: every book is
  // summed whatever day it was opened.
  Json zReport(const std::string &date) const {
    Json report = minimalZReportJson(date.c_str());
    qint64 count = 0, cash = 0, other = 0, sales = 0, floats = 0, expected = 0, counted = 0;
    for (const Book &book : books) {
      sales += book.salesCount;
      cash += book.cashSalesMinor;
      other += book.otherSalesMinor;
      // Sales count from open shifts too, but the float, expected and counted sums take closed
      // shifts only. Before the first close the shift count is therefore 0.
      if (!book.closed) continue;
      ++count;
      floats += (*book.closed)["opening_float_minor"].get<qint64>();
      expected += (*book.closed)["expected_cash_minor"].get<qint64>();
      counted += (*book.closed)["counted_cash_minor"].get<qint64>();
    }
    report["sales"] = Json{{"count", sales}, {"total_minor", cash + other}};
    report["payment_breakdown"] = Json::array({Json{{"provider", "cash"}, {"count", sales}, {"total_minor", cash}},
                                               Json{{"provider", "bkash"}, {"count", 1}, {"total_minor", other}}});
    report["drawer_cash_minor"] = expected;
    report["shift_reconciliation"] = Json{{"shift_count", count},         {"total_float_opened_minor", floats},
                                          {"total_expected_cash_minor", expected}, {"total_counted_cash_minor", counted},
                                          {"total_variance_minor", counted - expected}, {"drift_override_count", 0}};
    return report;
  }

  LoopbackHttpResponse answer(const LoopbackHttpRequest &request) {
    if (down) return LoopbackHttpResponse::connectionReset();
    static const QRegularExpression closePath(QRegularExpression::anchoredPattern(QStringLiteral("/api/shifts/([^/]+)/close")));
    const Json body = request.bodyJson();
    if (request.path == QLatin1String("/api/shifts/current")) {
      Book *open = openAt(request.query.queryItemValue(QStringLiteral("branch_id")).toStdString());
      return okData(Json{{"shift", open ? open->shift : Json()}});
    }
    if (request.path == QLatin1String("/api/shifts/open")) {
      const std::string branch = body.value("branch_id", std::string());
      // Refused before a book is made, so a second open leaves the first shift untouched.
      if (openAt(branch)) return refusal(409, "shift_already_open", "A shift is already open");
      Book book;
      // Books are never removed, so numbering by their count gives unique ids, beginning with
      // shf_1.
      book.shift = Json{{"id", "shf_" + std::to_string(books.size() + 1)}, {"branch_id", branch},
                        {"opened_at", body.value("opened_at_device", qint64(1767585600))},
                        {"opening_float_minor", body.value("opening_float_minor", qint64(0))}, {"status", "open"}};
      books.push_back(book);
      return okData(book.shift);
    }
    if (const QRegularExpressionMatch close = closePath.match(request.path); close.hasMatch()) {
      Book *book = byId(close.captured(1).toStdString());
      if (!book) return refusal(404, "not_found", "Shift not found");
      // A second close is refused before any sum is made, and the figures of the first one stand.
      if (book->shift["status"] != "open") return refusal(409, "shift_already_closed", "This shift is already closed");
      const qint64 opening = book->shift["opening_float_minor"].get<qint64>();
      // Taken at the moment of the close; a drop approved afterwards no longer changes this
      // shift's expected cash.
      const qint64 drops = approvedDrops(*book);
      const qint64 expected = opening + book->cashSalesMinor - drops;
      const qint64 counted = body.value("closing_counted_minor", qint64(0));
      // From here openAt() passes this book over, so later sales are not added to it.
      book->shift["status"] = "closed";
      book->closed = Json{{"opening_float_minor", opening}, {"cash_sales_minor", book->cashSalesMinor}, {"cash_drop_minor", drops},
                          {"drawer_expense_minor", 0},      {"expected_cash_minor", expected},        {"counted_cash_minor", counted},
                          {"variance_minor", counted - expected}};
      return okData(*book->closed);
    }
    if (request.path == QLatin1String("/api/cash-drops")) {
      // Only manager usr_2 with PIN 1234 is accepted, compared by the same hash the device sends.
      if (body.value("manager_pin_hash", std::string()) != sha256Hex(QStringLiteral("usr_2:1234")).toStdString()) {
        return refusal(422, "invalid_manager_pin", "The manager PIN is not right");
      }
      if (!byId(body.value("shift_id", std::string()))) return refusal(404, "shift_not_found", "No such shift");
      // Stores the drop's id alone; the amount comes from the pushed record.
      approved.insert(QString::fromStdString(body.value("id", std::string())));
      return okData(Json{{"drop", {{"approved_at", 1767589200}, {"approved_by_user_id", "usr_2"}}}});
    }
    if (request.path == QLatin1String("/api/sync/push")) return push(body);
    if (request.path == QLatin1String("/api/sales/z-report")) {
      return okData(zReport(request.query.queryItemValue(QStringLiteral("date")).toStdString()));
    }
    return refusal(404, "not_found", "Not found");
  }
};

// The value cell of the first record whose leading cells are `section` and `metric`, as a number.
std::optional<qint64> csvNumber(const QList<QStringList> &records, const QString &section, const QString &metric) {
  for (const QStringList &record : records) {
    // The size is tested first, because titles and blank lines can have fewer than three cells.
    if (record.size() < 3 || record[0] != section || record[1] != metric) continue;
    bool ok = false;
    const qint64 value = record[2].toLongLong(&ok);
    // The first matching record decides. A cell that isn't a plain whole number gives no value, so
    // a test expecting 0 fails on a missing or badly written figure.
    return ok ? std::optional<qint64>(value) : std::nullopt;
  }
  return std::nullopt;
}

// The tenders are taken as given, so the caller has to make them add up to quantity times price: 3
// x 1025 = 3075 = 2575 + 500.
SaleInput cashSale(const QString &productId, qint64 qty, qint64 unitMinor, qint64 cashMinor, qint64 bkashMinor) {
  SaleInput sale;
  sale.workspaceId = QStringLiteral("shop");
  BranchContext branch;
  branch.branchId = QStringLiteral("brn_1");
  sale.branch = branch;
  // Derived from the product, so two sales of different products get different numbers.
  sale.localSaleNo = QStringLiteral("L-") + productId;
  CartLine line;
  line.product.id = productId;
  line.product.sku = productId;
  line.product.name = productId;
  line.product.packSize = 1;
  line.product.uom = QStringLiteral("pcs");
  line.product.sellingPriceMinor = Money(unitMinor);
  // Follows the id pattern of the batches the test inserts; the sale has to name a batch that
  // exists.
  line.batch.id = productId + QStringLiteral("-b");
  line.batch.productId = productId;
  line.qty = qty;
  line.unitPrice = Money(unitMinor);
  sale.cart.lines = {line};
  Payment cash;
  cash.amount = Money(cashMinor);
  sale.tenders = {cash};
  // An amount of 0 leaves the sale with its cash tender alone.
  if (bkashMinor > 0) {
    Payment bkash;
    bkash.kind = PaymentKind::bkash;
    bkash.amount = Money(bkashMinor);
    bkash.txnRef = QStringLiteral("TX1");
    sale.tenders.append(bkash);
  }
  return sale;
}

TEST(ShiftRoad, AnOfflineMorningClosesWithBothDropsBookedAndTheExpectedCashToThePaisa) {
  // Declared before the rig, so it is still there when the server, whose handler refers to it, is
  // destroyed.
  ShiftBooks books;
  ReportsRig rig;
  rig.server.setDefaultHandler([&books](const LoopbackHttpRequest &request) { return books.answer(request); });
  test::awaitTask(rig.store->write(QStringLiteral("jwt_shop"), QStringLiteral("operator-token")));
  // The same loop as the fixture's helper, needed again because this test has no fixture.
  const auto settleWithTime = [&rig](const std::function<bool()> &done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      rig.timers.advance(std::chrono::milliseconds(500));
      rig.settle(20);
    }
    return done();
  };
  SqliteDatabase &db = rig.database->connection();
  // Each product gets one batch of 100, more than the 2 and 3 sold below.
  for (const char *product : {"p-napa", "p-seclo"}) {
    db.execute(QStringLiteral("INSERT INTO products(id, sku, name, mrp_minor, selling_price_minor, updated_at) VALUES (?, ?, ?, 1025, 1025,"
                              " '2025-01-01T00:00:00.000Z')"),
               QString::fromLatin1(product), QString::fromLatin1(product), QString::fromLatin1(product));
    db.execute(QStringLiteral("INSERT INTO batches(id, product_id, batch_no, expiry_date, stock_qty, updated_at) VALUES (?, ?, 'B1',"
                              " '2030-01-01', 100, '2025-01-01T00:00:00.000Z')"),
               QString::fromLatin1(product) + QStringLiteral("-b"), QString::fromLatin1(product));
  }
  const std::shared_ptr<OutboxSync> sync = rig.container->read(outboxSyncProvider);
  ASSERT_TRUE(sync);

  // The morning: the page opened, then the connection dropped; the shift opens on the device with Tk 1,000.
  rig.openShift();
  ASSERT_TRUE(settleWithTime([&] { return rig.shows(QStringLiteral("shift-open-float-field")); }));
  books.down = true;
  rig.type(QStringLiteral("shift-open-float-field"), QStringLiteral("1000"));
  rig.click(QStringLiteral("shift-open-submit"));
  ASSERT_TRUE(settleWithTime([&] { return rig.shows(QStringLiteral("shift-open-status")); }));
  // The shift exists only on the device so far: the server has no book for it.
  ASSERT_TRUE(books.books.empty());

  // Two sales, as the counter books them: Tk 20.50 in cash, then Tk 30.75 of which Tk 25.75 in cash.
  const std::shared_ptr<OutboxWriter> writer = rig.container->read(outboxWriterProvider);
  writer->enqueueSale(cashSale(QStringLiteral("p-napa"), 2, 1025, 2050, 0));
  writer->enqueueSale(cashSale(QStringLiteral("p-seclo"), 3, 1025, 2575, 500));
  // 2050 + 2575 = 4625. The 500 paid by bkash never enters the drawer.
  const qint64 cashSales = 2050 + 2575;

  // Two drops through the sheet, recorded while offline; their approval waits for the connection.
  for (const char *amount : {"250.50", "120"}) {
    rig.click(QStringLiteral("shift-cash-out-cta"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("cash-drop-amount")));
    rig.retype(QStringLiteral("cash-drop-amount"), QString::fromLatin1(amount));
    rig.click(QStringLiteral("cash-drop-submit"));
    rig.answerPin(QStringLiteral("cash-drop-pin"), QStringLiteral("cash-drop-pin-submit"), QStringLiteral("1234"));
    ASSERT_TRUE(settleWithTime([&] { return rig.shows(QStringLiteral("cash-drop-notice")); }));
    rig.click(QStringLiteral("cash-drop-done"));
    // The next round opens the sheet again, and its fields must not be mistaken for those of the
    // old one.
    ASSERT_TRUE(rig.waitGone(QStringLiteral("cash-drop-sheet")));
  }
  // Tk 250.50 and Tk 120.00, together 37050 paisa.
  const qint64 drops = 25050 + 12000;

  // Back online. The outbox drains first, as the connection's return sets it off: the sales and drops of a
  // shift whose open is still queued wait for it, so the drain replays the open and then sends the sales
  // (the drops follow once they carry the server's shift id).
  books.down = false;
  (void)test::awaitTask(sync->drainOnce());
  // Looks at what the server received and not at the drain's own count, which is dropped above.
  EXPECT_TRUE(books.pushedKinds.contains(QStringLiteral("sales")));

  // The cashier opens the shift page to close: the shift the replay opened shows with what went with it.
  rig.closeWindow();
  rig.openShift();
  // Waits for the drops as well as the sales, since the drops can go only after they have been
  // given the server's shift id.
  ASSERT_TRUE(settleWithTime([&] {
    return books.books.size() == 1 && books.books[0].salesCount == 2 && books.books[0].drops.size() == 2;
  }));
  EXPECT_EQ(books.books[0].shift["opening_float_minor"], 100000);
  // Sales are booked only to a shift that is already open, so the full amount shows that the open
  // arrived before both of them.
  EXPECT_EQ(books.books[0].cashSalesMinor, cashSales);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("shift-close-cta")));

  // Both drops are listed under the shift and approved now, against the server's shift.
  rig.click(QStringLiteral("shift-cash-out-cta"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("cash-drop-amount")));
  rig.settle(60);
  // A copy of the list, so the loop isn't disturbed when an approval changes the sheet.
  const QList<CashDrop> listed = rig.visible<CashDropSheet>(QStringLiteral("cash-drop-sheet"))->drops();
  ASSERT_EQ(listed.size(), 2);
  for (const CashDrop &drop : listed) {
    // The drops were recorded under the device's id; by now they carry the id the server issued.
    EXPECT_EQ(drop.shiftId, QStringLiteral("shf_1"));
    rig.click(QStringLiteral("cash-drop-approve-") + drop.id);
    rig.answerPin(QStringLiteral("cash-drop-pin"), QStringLiteral("cash-drop-pin-submit"), QStringLiteral("1234"));
    // Each approval must be finished before the next begins, as all of them use the same PIN box.
    ASSERT_TRUE(settleWithTime([&] { return rig.shows(QStringLiteral("cash-drop-approved-") + drop.id); }));
  }
  EXPECT_EQ(rig.textOf(QStringLiteral("cash-drop-total")), QStringLiteral("Tk 370.50"));
  EXPECT_EQ(books.approved.size(), 2);
  rig.click(QStringLiteral("cash-drop-done"));
  ASSERT_TRUE(rig.waitGone(QStringLiteral("cash-drop-sheet")));

  // The close with the drawer counted exact: opening + cash sales − drops, to the paisa, on both sides.
  const qint64 expected = 100000 + cashSales - drops;
  // Pins the sum to a plain number, 100000 + 4625 - 37050 = 67575, so a slip in the parts above
  // can't carry through unseen.
  ASSERT_EQ(expected, 67575);
  rig.click(QStringLiteral("shift-close-cta"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("shift-close-counted-field")));
  // Exactly the expected amount, so the variance has to come out as zero on the server and on the
  // card.
  rig.type(QStringLiteral("shift-close-counted-field"), QStringLiteral("675.75"));
  rig.click(QStringLiteral("shift-close-counted-submit"));
  ASSERT_TRUE(settleWithTime([&] { return rig.shows(QStringLiteral("shift-recon-card")); }));
  ASSERT_TRUE(books.books[0].closed.has_value());
  EXPECT_EQ((*books.books[0].closed)["expected_cash_minor"], expected);
  EXPECT_EQ((*books.books[0].closed)["cash_drop_minor"], drops);
  EXPECT_EQ((*books.books[0].closed)["variance_minor"], 0);
  EXPECT_EQ(rig.textOf(QStringLiteral("shift-recon-expected")), QStringLiteral("Tk 675.75"));
  EXPECT_EQ(rig.textOf(QStringLiteral("shift-recon-cash-sales")), QStringLiteral("Tk 46.25"));
  EXPECT_EQ(rig.textOf(QStringLiteral("shift-recon-cash-drop")), QStringLiteral("\u2212 Tk 370.50"));
  EXPECT_EQ(rig.textOf(QStringLiteral("shift-recon-variance")), QStringLiteral("Tk 0.00"));
  // Waits until no outbox row is left unsent, so the Z report is asked for only after the day's
  // records have gone up.
  EXPECT_TRUE(settleWithTime([&] {
    return db.queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE status <> 'sent'"))->at(0).asInt() == 0;
  })) << "every row of the day reached the server";

  // The Z report of the day, exported and read back by a plain CSV reader: its drawer and reconciliation
  // figures and its payments add up to what the shift showed.
  rig.closeWindow();
  rig.openZReport();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("z-report-card")); }));
  rig.click(QStringLiteral("z-report-export-csv"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.dialogs->offeredNames.size() == 1; }));
  // The name is offered before the bytes are known to be written, so the loop runs a little longer
  // before they are read.
  rig.settle(50);
  const QList<QStringList> csv = test::readRfc4180(QString::fromUtf8(rig.dialogs->savedBytes()));
  // The same amount has to appear in three sections, so a section filled from another source would
  // show up here.
  EXPECT_EQ(csvNumber(csv, QStringLiteral("Drawer"), QStringLiteral("Expected cash (paisa)")), expected);
  EXPECT_EQ(csvNumber(csv, QStringLiteral("Totals"), QStringLiteral("Cash to count (paisa)")), expected);
  EXPECT_EQ(csvNumber(csv, QStringLiteral("Reconciliation"), QStringLiteral("Expected cash (paisa)")), expected);
  EXPECT_EQ(csvNumber(csv, QStringLiteral("Reconciliation"), QStringLiteral("Counted cash (paisa)")), expected);
  EXPECT_EQ(csvNumber(csv, QStringLiteral("Reconciliation"), QStringLiteral("Over/short (paisa)")), 0);
  qint64 payments = 0;
  for (const QStringList &record : csv) {
    // Payment lines have four cells. The heading line has the same first cell and is told apart by
    // its second.
    if (record.size() == 4 && record[0] == QLatin1String("Payment") && record[1] != QLatin1String("Provider")) {
      bool ok = false;
      payments += record[3].toLongLong(&ok);
      EXPECT_TRUE(ok) << record.join(u',').toStdString();
    }
  }
  // 4625 in cash and 500 by bkash make 5125, the worth of both sales: 2050 + 3075.
  EXPECT_EQ(payments, cashSales + 500);
  EXPECT_EQ(csvNumber(csv, QStringLiteral("Totals"), QStringLiteral("Gross revenue (paisa)")), payments);
}

// A Z report asked for before a shift closed here shows the closed shift as soon as it shows again, whether
// it waited under the shift page on the page stack or is opened anew, with Refresh never pressed; its
// figures are the ones the server keeps for the day after the close.
TEST(ShiftZReport, AReportAskedBeforeACloseShowsTheClosedShiftWhenItShowsAgain) {
  for (const bool openedAnew : {false, true}) {
    SCOPED_TRACE(openedAnew ? "the Z page opened anew" : "the Z page under the shift page");
    ShiftBooks books;
    ShiftBooks::Book open;
    // Already open on the server with a float of Tk 1,000.00 and no sales, so the expected cash at
    // the close is the float itself.
    open.shift = Json{{"id", "shf_1"}, {"branch_id", "brn_1"}, {"opened_at", 1767585600}, {"opening_float_minor", 100000}, {"status", "open"}};
    books.books.push_back(open);
    ReportsRig rig;
    rig.server.setDefaultHandler([&books](const LoopbackHttpRequest &request) { return books.answer(request); });
    const auto asked = [&rig] { return rig.requests("GET", "/api/sales/z-report").size(); };
    // The shell's page stack: the Z page stays beneath the page opened over it.
    auto *stack = rig.show(
        [&rig](QWidget *parent) {
          auto *pages = new QStackedWidget(parent);
          // The first page added is the one the stack shows, so the Z page asks for its report at
          // once and the shift page waits at index 1.
          pages->addWidget(new ZReportScreen(*rig.container, rig.router.get(), pages));
          pages->addWidget(new ShiftScreen(*rig.container, rig.router.get(), pages));
          return pages;
        },
        {900, 900});
    ASSERT_TRUE(rig.waitFor(QStringLiteral("z-card-not-counted")));
    // One request so far; the counts further down build on this number.
    ASSERT_EQ(asked(), 1);

    stack->setCurrentIndex(1);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("shift-close-cta")));
    rig.click(QStringLiteral("shift-close-cta"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("shift-close-counted-field")));
    // The same as the float, so the drawer comes out even.
    rig.type(QStringLiteral("shift-close-counted-field"), QStringLiteral("1000"));
    rig.click(QStringLiteral("shift-close-counted-submit"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("shift-recon-card")));
    ASSERT_TRUE(books.books[0].closed.has_value());
    EXPECT_EQ(asked(), 1) << "nothing is asked while the report does not show";

    if (openedAnew) {
      // Drops the window with both pages, so the report then shown belongs to a newly built page.
      // The other case only brings the old page back to the front.
      rig.closeWindow();
      rig.openZReport();
    } else {
      stack->setCurrentIndex(0);
    }
    ASSERT_TRUE(rig.waitFor(QStringLiteral("z-card-counted")));
    EXPECT_FALSE(rig.shows(QStringLiteral("z-card-not-counted")));
    // Asks the model directly for what it now holds, so the card is compared with the server's own
    // figures; the date only labels this report.
    const Json server = books.zReport("2026-01-05");
    EXPECT_EQ(rig.textOf(QStringLiteral("z-card-expected")),
              reportsMoney(server["shift_reconciliation"]["total_expected_cash_minor"].get<qint64>(), false, false));
    EXPECT_EQ(rig.textOf(QStringLiteral("z-card-counted")),
              reportsMoney(server["shift_reconciliation"]["total_counted_cash_minor"].get<qint64>(), false, false));
    // Also pinned as text: both figures above pass through reportsMoney(), so a fault in it would
    // otherwise go unseen. Whole amounts appear here without decimals.
    EXPECT_EQ(rig.textOf(QStringLiteral("z-card-counted")), QStringLiteral("Tk 1,000"));
    EXPECT_TRUE(rig.shows(QStringLiteral("z-card-recon")));
    // Allows time for a third request before the exact count is checked: one report from before
    // the close and one after it.
    EXPECT_FALSE(rig.settleUntil([&] { return asked() > 2; }, 100)) << "asked over and over";
    EXPECT_EQ(asked(), 2) << "asked once again, not over and over";
  }
}

}  // namespace shift_screen_test
}  // namespace tavro::reports_test
