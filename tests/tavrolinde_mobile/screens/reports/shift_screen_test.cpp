// The shift page driven by its keys against a loopback server that keeps one shift per branch: opening
// with a float, closing with a counted amount and an attested drift, the offline fallbacks, the error texts
// and the reconciliation card.
#include "tests/tavrolinde_mobile/screens/reports/reports_test_support.h"

#include "tavrolinde_mobile/src/shift/local_shift_store.h"
#include "tavrolinde_mobile/src/sync/shift_reconciler.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tests/support/await_task.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tavro::reports_test {
namespace {

// One open shift per branch; close answers what `closeAnswers` holds, in order, then a plain reconciliation.
struct ShiftModel {
  std::optional<Json> open;
  QList<LoopbackHttpResponse> closeAnswers;
  bool down = false;

  static Json shiftJson(const char *id, qint64 openedAt = 1767585900, qint64 floatMinor = 150000) {
    return Json{{"id", id}, {"branch_id", "brn_1"}, {"opened_at", openedAt}, {"opening_float_minor", floatMinor}, {"status", "open"}};
  }

  LoopbackHttpResponse answer(const LoopbackHttpRequest &request) {
    if (down) return LoopbackHttpResponse::connectionReset();
    static const QRegularExpression closePath(QRegularExpression::anchoredPattern(QStringLiteral("/api/shifts/([^/]+)/close")));
    if (request.path == QLatin1String("/api/shifts/current")) return okData(Json{{"shift", open ? *open : Json()}});
    if (request.path == QLatin1String("/api/shifts/open")) {
      Json made = shiftJson("shf_9", 1767585900, request.bodyJson().value("opening_float_minor", 0));
      open = made;
      return okData(made);
    }
    if (const QRegularExpressionMatch close = closePath.match(request.path); close.hasMatch()) {
      // Only the shift the server issued can be closed: a device's own id names no shift here.
      if (!open || close.captured(1).toStdString() != (*open)["id"].get<std::string>()) {
        return refusal(404, "not_found", "Shift not found");
      }
      if (!closeAnswers.isEmpty()) return closeAnswers.takeFirst();
      open.reset();
      return okData(Json{{"opening_float_minor", 150000}, {"cash_sales_minor", 80000}, {"expected_cash_minor", 230000},
                         {"cash_drop_minor", 0}, {"drawer_expense_minor", 0}, {"counted_cash_minor", 100000},
                         {"variance_minor", -130000}});
    }
    return refusal(404, "not_found", "Not found");
  }
};

class ShiftScreenTest : public ::testing::Test {
 protected:
  void start(RigOptions options = {}) {
    rig = std::make_unique<ReportsRig>(options);
    rig->server.setDefaultHandler([this](const LoopbackHttpRequest &request) { return model.answer(request); });
  }
  QList<LoopbackHttpRequest> closes() const {
    QList<LoopbackHttpRequest> found;
    for (const LoopbackHttpRequest &request : rig->server.requests()) {
      if (request.path.endsWith(QLatin1String("/close"))) found.append(request);
    }
    return found;
  }
  // Opens the page on an open shift and submits `counted` in the count dialog.
  void closeWith(const QString &counted) {
    rig->click(QStringLiteral("shift-close-cta"));
    ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-counted-field")));
    if (!counted.isEmpty()) rig->type(QStringLiteral("shift-close-counted-field"), counted);
    rig->click(QStringLiteral("shift-close-counted-submit"));
  }
  // Runs the event loop, moving fake time on, until `done`.
  bool settleWithTime(const std::function<bool()> &done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      rig->timers.advance(std::chrono::milliseconds(500));
      rig->settle(20);
    }
    return done();
  }

  ShiftModel model;
  std::unique_ptr<ReportsRig> rig;
};

TEST_F(ShiftScreenTest, TheFloatGoesOnlyWhenItReadsAboveZero) {
  const struct {
    const char *typed;
    std::optional<qint64> sent;
  } cases[] = {{"12.5", 1250}, {"0", std::nullopt}, {"0.00", std::nullopt}, {".", std::nullopt}, {"", std::nullopt}};
  for (const auto &c : cases) {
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
    EXPECT_EQ(body.contains("opening_float_minor"), c.sent.has_value()) << c.typed;
    if (c.sent) EXPECT_EQ(body["opening_float_minor"].get<qint64>(), *c.sent) << c.typed;
  }
}

TEST_F(ShiftScreenTest, ADriftIsAttestedWithTheSignedInUsersPinHash) {
  model.open = ShiftModel::shiftJson("shf_1");
  model.closeAnswers = {refusal(409, "cash_drift_unattested", "Drift needs a manager")};
  start();
  rig->openShift();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-cta")));
  closeWith(QStringLiteral("1000"));
  rig->answerPin(QStringLiteral("shift-close-drift-pin"), QStringLiteral("shift-close-drift-submit"), QStringLiteral("1234"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-recon-card")));
  const QList<LoopbackHttpRequest> sent = closes();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].path, QStringLiteral("/api/shifts/shf_1/close"));
  EXPECT_EQ(sent[0].bodyJson(), (Json{{"closing_counted_minor", 100000}}));
  const Json second = sent[1].bodyJson();
  EXPECT_EQ(second["closing_counted_minor"], 100000);
  EXPECT_EQ(second["manager_pin_hash"], sha256Hex(QStringLiteral("usr_1:1234")).toStdString());
  EXPECT_EQ(second["manager_user_id"], "usr_1");
  EXPECT_FALSE(second.contains("reason"));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-variance")), QStringLiteral("\u2212Tk 1,300.00"));
}

TEST_F(ShiftScreenTest, ASecondRefusalSaysTheDriftWasNotApproved) {
  model.open = ShiftModel::shiftJson("shf_1");
  model.closeAnswers = {refusal(409, "cash_drift_unattested", "x"), refusal(409, "cash_drift_unattested", "x")};
  start();
  rig->openShift();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-cta")));
  closeWith(QStringLiteral("1000"));
  rig->answerPin(QStringLiteral("shift-close-drift-pin"), QStringLiteral("shift-close-drift-submit"), QStringLiteral("1234"));
  ASSERT_TRUE(rig->settleUntil([&] { return !rig->snackText().isEmpty(); }));
  EXPECT_EQ(rig->snackText(), QStringLiteral("Cash drift was not approved"));
  EXPECT_TRUE(rig->shows(QStringLiteral("shift-open-status")));
  EXPECT_TRUE(rig->enabled(QStringLiteral("shift-close-cta")));
}

TEST_F(ShiftScreenTest, CancellingEitherDialogSendsNothingFurtherAndSaysNothing) {
  model.open = ShiftModel::shiftJson("shf_1");
  model.closeAnswers = {refusal(409, "cash_drift_unattested", "x")};
  start();
  rig->openShift();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-cta")));
  rig->click(QStringLiteral("shift-close-cta"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-counted-cancel")));
  rig->click(QStringLiteral("shift-close-counted-cancel"));
  rig->settle(100);
  EXPECT_TRUE(closes().isEmpty());
  EXPECT_TRUE(rig->snackText().isEmpty());

  closeWith(QStringLiteral("500"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-drift-pin")));
  rig->click(QStringLiteral("manager-pin-cancel"));
  rig->settle(100);
  EXPECT_EQ(closes().size(), 1);
  EXPECT_TRUE(rig->snackText().isEmpty());
  EXPECT_TRUE(rig->shows(QStringLiteral("shift-open-status")));
}

TEST_F(ShiftScreenTest, ATypoInTheCountKeepsTheDialogOpenAndAnEmptyCountClosesWithZero) {
  model.open = ShiftModel::shiftJson("shf_1");
  start();
  rig->openShift();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-cta")));
  for (const char *typo : {"1.2.3", "."}) {
    rig->click(QStringLiteral("shift-close-cta"));
    ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-counted-field")));
    rig->type(QStringLiteral("shift-close-counted-field"), QString::fromLatin1(typo));
    rig->click(QStringLiteral("shift-close-counted-submit"));
    EXPECT_EQ(rig->textOf(QStringLiteral("shift-close-counted-error")), QStringLiteral("Invalid cash amount")) << typo;
    EXPECT_TRUE(rig->shows(QStringLiteral("shift-close-counted-field"))) << typo;
    rig->click(QStringLiteral("shift-close-counted-cancel"));
    ASSERT_TRUE(rig->waitGone(QStringLiteral("shift-close-counted-field")));
  }
  EXPECT_TRUE(closes().isEmpty());
  closeWith(QString());
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-recon-card")));
  ASSERT_EQ(closes().size(), 1);
  EXPECT_EQ(closes()[0].bodyJson(), (Json{{"closing_counted_minor", 0}}));
}

TEST_F(ShiftScreenTest, WithTheServerGoneTheShiftOpensAndClosesOnTheDevice) {
  start();
  rig->openShift();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-open-float-field")));
  model.down = true;
  rig->type(QStringLiteral("shift-open-float-field"), QStringLiteral("200"));
  rig->click(QStringLiteral("shift-open-submit"));
  ASSERT_TRUE(settleWithTime([&] { return rig->shows(QStringLiteral("shift-open-status")); }));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-open-float")), QStringLiteral("Tk 200.00"));
  closeWith(QStringLiteral("150"));
  ASSERT_TRUE(settleWithTime([&] { return rig->shows(QStringLiteral("shift-recon-card")); }));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-opening-float")), QStringLiteral("Tk 200.00"));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-counted")), QStringLiteral("Tk 150.00"));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-expected")), QStringLiteral("Tk 0.00"));
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-variance")), QStringLiteral("—"));
  EXPECT_EQ(rig->toneOf(QStringLiteral("shift-recon-variance")), int(ColorToken::fgMuted));
}

TEST_F(ShiftScreenTest, TheReconciliationShowsOutflowsOnlyWhenThereAreAnyAndColoursTheVariance) {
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
    Json answer{{"opening_float_minor", 100000}, {"cash_sales_minor", 50000}, {"expected_cash_minor", 149200},
                {"cash_drop_minor", c.cashOut}, {"drawer_expense_minor", c.expense}, {"counted_cash_minor", 148950}};
    if (c.variance) answer["variance_minor"] = *c.variance;
    model.closeAnswers = {okData(answer)};
    start();
    rig->openShift();
    ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-cta")));
    closeWith(QStringLiteral("1489.5"));
    ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-recon-card"))) << c.text;
    EXPECT_EQ(rig->shows(QStringLiteral("shift-recon-cash-drop")), c.cashOut > 0) << c.text;
    EXPECT_EQ(rig->shows(QStringLiteral("shift-recon-drawer-expense")), c.expense > 0) << c.text;
    if (c.cashOut > 0) EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-cash-drop")), QStringLiteral("\u2212 Tk 5.00"));
    if (c.expense > 0) EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-drawer-expense")), QStringLiteral("\u2212 Tk 3.00"));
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
  EXPECT_EQ(shiftDhakaTimeOfDay(QDateTime(QDate(2026, 1, 5), QTime(3, 5), Qt::UTC).toSecsSinceEpoch(), false), QStringLiteral("09:05"));
  EXPECT_EQ(shiftDhakaTimeOfDay(QDateTime(QDate(2026, 1, 5), QTime(3, 5), Qt::UTC).toSecsSinceEpoch(), true), QStringLiteral("০৯:০৫"));
  EXPECT_EQ(shiftDhakaTimeOfDay(0, false), QString());
  for (const bool bn : {false, true}) {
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

TEST_F(ShiftScreenTest, CashOutNeedsAShopAndWhileBusyNothingCanBePressed) {
  model.open = ShiftModel::shiftJson("shf_1");
  RigOptions noShop;
  noShop.slug = QString();
  start(noShop);
  rig->openShift();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-cash-out-cta")));
  rig->click(QStringLiteral("shift-cash-out-cta"));
  EXPECT_EQ(rig->snackText(), QStringLiteral("No shop selected"));
  EXPECT_FALSE(rig->shows(QStringLiteral("cash-drop-sheet")));

  // A close the server holds: both buttons stay unusable until it answers.
  auto gate = test::LoopbackHttpGate::create();
  model.closeAnswers = {okData(Json{{"opening_float_minor", 0}}).heldBy(gate)};
  closeWith(QStringLiteral("10"));
  ASSERT_TRUE(rig->settleUntil([&] { return !rig->enabled(QStringLiteral("shift-close-cta")); }));
  EXPECT_FALSE(rig->enabled(QStringLiteral("shift-cash-out-cta")));
  EXPECT_EQ(rig->visible<QAbstractButton>(QStringLiteral("shift-close-cta"))->text(), QStringLiteral("Closing…"));
  gate->release();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-recon-card")));
}

TEST_F(ShiftScreenTest, AQueuedOpenIsReplayedOnceWhenThePageOpens) {
  start();
  LocalShiftStore store(rig->database, rig->clock);
  store.openLocal(QStringLiteral("brn_1"), QStringLiteral("usr_1"), 5000, QStringLiteral("shop"));
  rig->openShift();
  ASSERT_TRUE(rig->server.waitForRequests(2));
  rig->settle(200);
  const QList<LoopbackHttpRequest> opens = rig->requests("POST", "/api/shifts/open");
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
    LocalShiftStore store(rig->database, rig->clock);
    if (replayedByThePage) {
      store.openLocal(QStringLiteral("brn_1"), QStringLiteral("usr_1"), 5000, QStringLiteral("shop"));
      rig->openShift();
    } else {
      model.down = true;
      rig->openShift();
      ASSERT_TRUE(settleWithTime([&] { return rig->shows(QStringLiteral("shift-open-float-field")); }));
      rig->type(QStringLiteral("shift-open-float-field"), QStringLiteral("50"));
      rig->click(QStringLiteral("shift-open-submit"));
      ASSERT_TRUE(settleWithTime([&] { return rig->shows(QStringLiteral("shift-open-status")); }));
      model.down = false;
      const int replayed = test::awaitTask(rig->container->read(shiftReconcilerProvider)->drainOnce());
      ASSERT_EQ(replayed, 1);
    }
    ASSERT_TRUE(settleWithTime([&] {
      return store.currentLocal(QStringLiteral("brn_1"), QStringLiteral("shop")).value_or(LocalShift{}).serverShiftId ==
             std::optional<QString>(QStringLiteral("shf_9"));
    }));
    ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-close-cta")));
    rig->settle(100);
    closeWith(QStringLiteral("50"));
    ASSERT_TRUE(settleWithTime([&] { return rig->shows(QStringLiteral("shift-recon-card")) || !rig->snackText().isEmpty(); }));
    EXPECT_EQ(rig->snackText(), QString());
    ASSERT_EQ(closes().size(), 1);
    EXPECT_EQ(closes()[0].path, QStringLiteral("/api/shifts/shf_9/close"));
    EXPECT_FALSE(model.open.has_value()) << "the server's shift is closed";
    EXPECT_EQ(rig->textOf(QStringLiteral("shift-recon-counted")), QStringLiteral("Tk 1,000.00"));
  }
}

TEST(ShiftTexts, EveryErrorHasItsTextInBothLanguages) {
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
  };
  for (const auto &c : cases) {
    EXPECT_EQ(shiftErrorText(c.error, false), QString::fromUtf8(c.en));
    EXPECT_EQ(shiftErrorText(c.error, true), QString::fromUtf8(c.bn));
  }
  EXPECT_EQ(shiftVarianceText(-250, true), QStringLiteral("\u2212৳২.৫০"));
}

}  // namespace
}  // namespace tavro::reports_test
