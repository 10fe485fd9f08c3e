// The compliance home driven as a pharmacist would: the tabs and their app-bar actions, inspector mode, the
// sample-data pill, the summary's figures and cards, the registers with their sheets and error panels.
#include "tests/tavrolinde_mobile/screens/compliance/compliance_test_support.h"

#include "tavrolinde_mobile/src/screens/compliance/dispense_register_tabs.h"
#include "tavrolinde_mobile/src/screens/compliance/register_sheet_widgets_p.h"
#include "tavrolinde_mobile/src/screens/compliance/summary_tab.h"
#include "tavrolinde_shared/src/widgets/kpi_card.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tests/support/await_task.h"
#include "tests/support/live_language_check.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::compliance_test {
namespace {

// The tabs are numbered 0 summary, 1 NCD, 2 antibiotic and 3 Rx. The action lists are compared
// whole, so the order of the buttons counts as well as their presence.
TEST(ComplianceHome, TheNcdTabAloneCarriesExportAndPrintAndInspectorModeTakesThemAway) {
  ComplianceRig rig;
  ComplianceScreen *screen = rig.openHome();
  rig.waitLoaded();
  const QStringList plain{"help-action-compliance", "compliance-inspector-toggle", "compliance-audit-link", "compliance-licenses-link"};
  EXPECT_EQ(rig.shownActions(), plain) << "Summary has neither export nor print";
  screen->selectTab(1);
  rig.settle();
  // Export and print are slotted in after the inspector toggle, not added at the end.
  EXPECT_EQ(rig.shownActions(), (QStringList{"help-action-compliance", "compliance-inspector-toggle", "ncd-export-csv", "ncd-print",
                                             "compliance-audit-link", "compliance-licenses-link"}));
  screen->selectTab(3);
  rig.settle();
  EXPECT_EQ(rig.shownActions(), plain);

  // Back to the NCD tab first: it is the tab that has export and print, so only here can the mode
  // be seen to remove them.
  screen->selectTab(1);
  rig.press(QStringLiteral("compliance-inspector-toggle"));
  rig.settle();
  EXPECT_TRUE(screen->inspectorMode()) << "entering asks nothing";
  EXPECT_EQ(rig.shownActions(), plain);
  EXPECT_EQ(rig.find<QToolButton>(QStringLiteral("compliance-inspector-toggle"))->toolTip(), QStringLiteral("Exit inspector mode"));
  QWidget *banner = rig.visible(QStringLiteral("compliance-inspector-banner"));
  ASSERT_NE(banner, nullptr);
  // geometry() is relative to a widget's parent, so these comparisons hold as long as the tab bar,
  // the banner and the pages share one parent.
  const int tabBottom = rig.find<QTabBar>(QStringLiteral("compliance-tabs"))->geometry().bottom();
  const int pagesTop = rig.find(QStringLiteral("compliance-pages"))->geometry().top();
  EXPECT_GT(banner->geometry().top(), tabBottom);
  EXPECT_LT(banner->geometry().bottom(), pagesTop) << "the banner stands between the tab bar and the content";
  EXPECT_NE(rig.visible(QStringLiteral("ncd-register-row")), nullptr) << "the register stays readable";

  // The same rig opens a second page. The mode belongs to the screen and not to state that
  // outlives it, so the new page starts without it. The old screen pointer is not used past this
  // point.
  rig.closeWindow();
  ComplianceScreen *again = rig.openHome();
  EXPECT_FALSE(again->inspectorMode()) << "a new visit starts with the mode off";
  EXPECT_EQ(rig.visible(QStringLiteral("compliance-inspector-banner")), nullptr);
}

// The signed-in pharmacist, whose account password the loopback server checks as the sign-in does.
AuthUser inspectorTestUser() {
  AuthUser user;
  user.id = QStringLiteral("usr_pharm");
  user.email = QStringLiteral("sabina@shop.test");
  user.role = QStringLiteral("cashier");
  // Without a PIN the exit dialog offers the password alone.
  user.hasPin = false;
  return user;
}

// One dialog is first cancelled; a second is then kept open through four refusals and one accepted
// password. After each refusal both the mode and the dialog must still be there.
TEST(ComplianceHome, OnlyAPasswordTheServerConfirmsEndsInspectorMode) {
  ComplianceRig rig(true, inspectorTestUser());
  // What the server answers the sign-in check; the test changes it between attempts.
  std::function<LoopbackHttpResponse(const Json &)> answer;
  QList<Json> checks;
  // The handler calls answer through a reference, so assigning a new function changes the server
  // without setting the route again. answer starts empty, and calling an empty std::function
  // throws, so it has to be assigned before the first submit. Each body is recorded before the
  // reply is made, so even a connection that is then cut counts as a check.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), [&](const LoopbackHttpRequest &request) {
    checks.append(request.bodyJson());
    return answer(request.bodyJson());
  });
  // Stands for the real sign-in: both the address and the password must match, otherwise the
  // answer is 401.
  const auto asServer = [](const Json &body) {
    if (body.value("email", "") != "sabina@shop.test" || body.value("password", "") != "right-pass-1") return failure(401, "invalid_credentials");
    return okData(Json{{"token", "fresh-token"}, {"user", {{"id", "usr_pharm"}, {"email", "sabina@shop.test"}}}});
  };
  ComplianceScreen *screen = rig.openHome();
  rig.waitLoaded();
  // On the NCD tab, the return of the export button later serves as a sign that the mode is really
  // off.
  screen->selectTab(1);
  rig.press(QStringLiteral("compliance-inspector-toggle"));
  rig.settle();
  ASSERT_TRUE(screen->inspectorMode());

  rig.press(QStringLiteral("compliance-inspector-toggle"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<QLineEdit>(QStringLiteral("inspector-exit-password")) != nullptr; }));
  EXPECT_TRUE(rig.visible<QLineEdit>(QStringLiteral("inspector-exit-password"))->hasFocus());
  EXPECT_EQ(rig.visible(QStringLiteral("inspector-exit-pin")), nullptr) << "no PIN the device cannot check is asked";
  // Cancelling must not reach the server, which the empty list of checks shows.
  rig.press(QStringLiteral("inspector-exit-cancel"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("inspector-exit-dialog")) == nullptr; });
  EXPECT_TRUE(screen->inspectorMode()) << "a dismissed exit leaves the mode on";
  EXPECT_TRUE(checks.isEmpty());

  // Each refusal keeps the dialog and the mode, and says why; the password is what the person typed.
  struct Refusal {
    const char *label;
    std::function<LoopbackHttpResponse(const Json &)> server;
    const char *password;
    QString said;
  };
  // Three of the four cases send the right password, so it is the server's answer, or the lack of
  // one, that keeps the mode on. The texts tell a wrong password, a missing network and a failed
  // check apart.
  const Refusal refusals[] = {
      {"wrong password", asServer, "guess-1234", QStringLiteral("That password is not right. Inspector mode stays on.")},
      {"offline", [](const Json &) { return LoopbackHttpResponse::connectionReset(); }, "right-pass-1",
       QStringLiteral("Checking your password needs the network. Connect and try again. Inspector mode stays on.")},
      {"server fault", [](const Json &) { return failure(500, "internal"); }, "right-pass-1",
       QStringLiteral("Your password could not be checked. Try again. Inspector mode stays on.")},
      // A yes for another account (the same address at another shop) is no yes for this user.
      {"another user's answer",
       [](const Json &) { return okData(Json{{"token", "t"}, {"user", {{"id", "usr_someone_else"}}}}); }, "right-pass-1",
       QStringLiteral("Your password could not be checked. Try again. Inspector mode stays on.")},
  };
  // The dialog is opened once, before the loop; if a refusal closed it, the next round would find
  // no field.
  rig.press(QStringLiteral("compliance-inspector-toggle"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<QLineEdit>(QStringLiteral("inspector-exit-password")) != nullptr; }));
  for (const Refusal &refusal : refusals) {
    SCOPED_TRACE(refusal.label);
    answer = refusal.server;
    // Taken before the submit, so the wait below can tell this attempt's check from earlier ones.
    const qsizetype before = checks.size();
    auto *field = rig.visible<QLineEdit>(QStringLiteral("inspector-exit-password"));
    ASSERT_NE(field, nullptr);
    // keyClicks inserts at the cursor and replaces nothing, so the previous attempt's text has to
    // go first.
    field->clear();
    QTest::keyClicks(field, QString::fromLatin1(refusal.password));
    rig.press(QStringLiteral("inspector-exit-submit"));
    // The client's retries after a cut connection wait on the rig's timers: time moves while the test waits.
    // Two refusals say the same: the answer to this attempt is awaited, not the words of the last.
    EXPECT_TRUE(rig.settleUntil([&] {
      rig.timers.advance(std::chrono::milliseconds(50));
      // The field is disabled while a check runs. Its being enabled again, together with a new
      // check and the expected text, marks the end of this attempt; the text alone would already
      // match in the last round, left over from the one before.
      return checks.size() > before && rig.visible<QLineEdit>(QStringLiteral("inspector-exit-password"))->isEnabled() &&
             rig.textOf(QStringLiteral("inspector-exit-error")) == refusal.said;
    }))
        << rig.textOf(QStringLiteral("inspector-exit-error")).toStdString();
    EXPECT_TRUE(screen->inspectorMode());
    EXPECT_NE(rig.visible(QStringLiteral("inspector-exit-dialog")), nullptr);
    EXPECT_EQ(rig.visible(QStringLiteral("ncd-export-csv")), nullptr);
    // More than before, not exactly one more: after a cut connection the client may send the same
    // check again.
    EXPECT_GT(checks.size(), before);
  }

  // From here the server judges the password again; the last refusal had left it answering for
  // another user.
  answer = asServer;
  auto *field = rig.visible<QLineEdit>(QStringLiteral("inspector-exit-password"));
  field->clear();
  QTest::keyClicks(field, QStringLiteral("right-pass-1"));
  // Return in the field submits just as the button does in the rounds above.
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_TRUE(rig.settleUntil([&] { return !screen->inspectorMode(); }));
  // The mode going off and the dialog leaving the screen are separate events, so the dialog and
  // the returning buttons get a wait of their own.
  EXPECT_TRUE(rig.settleUntil([&] {
    return rig.visible(QStringLiteral("inspector-exit-dialog")) == nullptr && rig.visible(QStringLiteral("ncd-export-csv")) != nullptr;
  }));
  EXPECT_EQ(rig.visible(QStringLiteral("inspector-exit-dialog")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("compliance-inspector-banner")), nullptr);
  EXPECT_NE(rig.visible(QStringLiteral("ncd-export-csv")), nullptr) << "export and print come back";
  // The check is the sign-in's, for this user, and asks for no session of its own.
  const Json &sent = checks.last();
  EXPECT_EQ(sent.value("email", ""), "sabina@shop.test");
  // The fallback is true, so a body without this key would fail too: the check must send false
  // explicitly.
  EXPECT_EQ(sent.value("issue_refresh_token", true), false);
  EXPECT_EQ(test::awaitTask(rig.container->read(apiClientProvider)->readJwt()), std::nullopt)
      << "the answer's token is not kept";
}

// The dialog learns from the server's refusal that a code is needed, so the first submit carries
// the password alone and the code field appears afterwards.
TEST(ComplianceHome, AnAccountWithTwoFactorLeavesInspectorModeWithItsCodeToo) {
  ComplianceRig rig(true, inspectorTestUser());
  QList<Json> checks;
  // The order of the tests matters: a wrong password is refused before the code is looked at, a
  // missing code gives 2fa_required, and a wrong one invalid_2fa. The dialog gives the last two
  // different texts.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), [&](const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    checks.append(body);
    if (body.value("password", "") != "right-pass-1") return failure(401, "invalid_credentials");
    if (!body.contains("totp")) return failure(400, "2fa_required");
    if (body.value("totp", "") != "246810") return failure(400, "invalid_2fa");
    return okData(Json{{"token", "fresh-token"}, {"user", {{"id", "usr_pharm"}}}});
  });
  ComplianceScreen *screen = rig.openHome();
  rig.press(QStringLiteral("compliance-inspector-toggle"));
  rig.settle();
  rig.press(QStringLiteral("compliance-inspector-toggle"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<QLineEdit>(QStringLiteral("inspector-exit-password")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("inspector-exit-code")), nullptr) << "the code is asked only when the account needs it";
  QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("inspector-exit-password")), QStringLiteral("right-pass-1"));
  rig.press(QStringLiteral("inspector-exit-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<QLineEdit>(QStringLiteral("inspector-exit-code")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("inspector-exit-error")),
            QStringLiteral("Enter the code from your authenticator app too. Inspector mode stays on."));
  EXPECT_TRUE(screen->inspectorMode());
  // The same field is used for both codes, so the dialog must keep this widget after a refused
  // code and not build a new one.
  auto *code = rig.visible<QLineEdit>(QStringLiteral("inspector-exit-code"));
  QTest::keyClicks(code, QStringLiteral("111111"));
  rig.press(QStringLiteral("inspector-exit-submit"));
  EXPECT_TRUE(rig.settleUntil([&] {
    return rig.textOf(QStringLiteral("inspector-exit-error")) == QStringLiteral("That authenticator code is not right. Inspector mode stays on.");
  }));
  EXPECT_TRUE(screen->inspectorMode());
  // Nothing clears the field in the test, yet the last check below carries exactly 246810. The
  // dialog must therefore drop or select the refused code; otherwise the typing would give
  // 111111246810.
  QTest::keyClicks(code, QStringLiteral("246810"));
  rig.press(QStringLiteral("inspector-exit-submit"));
  EXPECT_TRUE(rig.settleUntil([&] { return !screen->inspectorMode(); }));
  // Three submits make three checks: the password alone, the wrong code and the right one.
  ASSERT_EQ(checks.size(), 3);
  EXPECT_EQ(checks.last().value("totp", ""), "246810");
}

// Sample data belongs to the signed-out state alone. Signed in, a failed read must show an error,
// because sample rows could be taken for the shop's own register.
TEST(ComplianceHome, TheSamplePillShowsSignedOutAndNeverForFailedReads) {
  {
    ComplianceRig rig(false);
    rig.openHome();
    rig.waitLoaded();
    EXPECT_NE(dynamic_cast<StatusPill *>(rig.visible(QStringLiteral("compliance-mock-pill"))), nullptr);
  }
  ComplianceRig rig;
  // All the reads this test looks at fail, so no tab has real data to hide a wrong fallback.
  for (const char *path : {"/api/compliance/summary", "/api/compliance", "/api/compliance/ncd-register", "/api/compliance/rx-register",
                           "/api/compliance/antibiotic-register"}) {
    rig.server.route(QStringLiteral("GET"), QString::fromLatin1(path), failure(500));
  }
  ComplianceScreen *screen = rig.openHome();
  rig.waitLoaded();
  EXPECT_EQ(dynamic_cast<StatusPill *>(rig.visible(QStringLiteral("compliance-mock-pill"))), nullptr);
  EXPECT_NE(rig.visible(QStringLiteral("compliance-error")), nullptr) << "the summary's error panel";
  screen->selectTab(2);
  rig.settle();
  EXPECT_NE(rig.visible(QStringLiteral("compliance-error")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("antibiotic-register-row")), nullptr) << "no sample rows for a failed read";
  // The count is taken before the route is changed and the retry pressed, so the difference is
  // what the retry asked for.
  const int before = rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/compliance/antibiotic-register"));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/antibiotic-register"), items(Json::array()));
  rig.press(QStringLiteral("compliance-retry"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("compliance-empty")) != nullptr; });
  // One press makes one request; a second read of the same register would fail here.
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/compliance/antibiotic-register")), before + 1);
}

// These two functions are checked without a page. A summary with no usage still lists the three
// classes with 0, and the second argument turns both the words and the digits into Bengali.
TEST(ComplianceSummary, FiguresTonesAndTheCaption) {
  ComplianceSummary summary;
  EXPECT_EQ(ncdUsageCaption(summary, false), QStringLiteral("Class A: 0 • Class B: 0 • Class C: 0"));
  summary.ncdQuarterUsage = {{NcdClassValue::a, 3}, {NcdClassValue::b, 7}, {NcdClassValue::c, 21}};
  EXPECT_EQ(ncdUsageCaption(summary, false), QStringLiteral("Class A: 3 • Class B: 7 • Class C: 21"));
  EXPECT_EQ(ncdUsageCaption(summary, true), QStringLiteral("ক্লাস এ: ৩ • ক্লাস বি: ৭ • ক্লাস সি: ২১"));
  // An unknown number of blocks has the same tone as none; a count above zero is what turns it to
  // danger. In a failure message the unknown case prints as -1.
  const struct {
    std::optional<qint64> blocks;
    ColorToken tone;
  } blocks[] = {{std::nullopt, ColorToken::success}, {0, ColorToken::success}, {2, ColorToken::danger}};
  for (const auto &row : blocks) EXPECT_EQ(hardBlocksTone(row.blocks), row.tone) << row.blocks.value_or(-1);
}

TEST(ComplianceSummary, TheTabShowsFiguresPharmacistAlertsLicencesAndRecalls) {
  ComplianceRig rig;
  Json summary = summaryJson();
  // An empty name and a null figure are answers the page has to tell from real values: the name
  // counts as nobody signed in, the figure as unknown.
  summary["pharmacist_on_duty"] = "";
  summary["hard_blocks_today"] = nullptr;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/summary"), okData(summary));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/expiring"),
                   okData(Json{{"items", Json::array({Json{{"id", "d1"}}, Json{{"id", "d2"}}})}, {"expired_count", 2}, {"expiring_count", 3}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance"),
                   okData(Json{{"recalls", Json::array({Json{{"id", "r1"}, {"brand_name", "Ceevit 250"}, {"batch_no", "CV-1"}, {"affected_qty", 96}}})}}));
  rig.openHome();
  rig.waitLoaded();
  auto *ncd = dynamic_cast<KpiCard *>(rig.visible(QStringLiteral("compliance-kpi-ncd")));
  ASSERT_NE(ncd, nullptr);
  // The figure is the sum of the classes in its caption: 3 + 7 + 21 = 31.
  EXPECT_EQ(ncd->setup().value, QStringLiteral("31"));
  EXPECT_EQ(ncd->setup().caption.value_or(QString()), QStringLiteral("Class A: 3 • Class B: 7 • Class C: 21"));
  auto *blocks = dynamic_cast<KpiCard *>(rig.visible(QStringLiteral("compliance-kpi-blocks")));
  ASSERT_NE(blocks, nullptr);
  // A null count shows a dash and not 0, since zero would claim that nothing was blocked.
  EXPECT_EQ(blocks->setup().value, QStringLiteral("—"));
  EXPECT_EQ(blocks->toneToken(), ColorToken::success);
  // The figures stand two to a row, their surfaces equal and 12 apart across and down, lined up with the cards
  // below (the shadow room around each card is not a gap).
  {
    QWidget *list = rig.visible(QStringLiteral("compliance-summary-list"));
    ASSERT_NE(list, nullptr);
    // Gives the card's painted surface in the list's coordinates, so cards with different parents
    // can be compared. A missing card gives an empty rectangle, which makes the expectations fail
    // instead of crashing the test.
    const auto surface = [&](const char *key) {
      auto *card = dynamic_cast<KpiCard *>(rig.visible(QString::fromLatin1(key)));
      return card ? QRect(card->mapTo(list, card->surfaceRect().topLeft()), card->surfaceRect().size()) : QRect();
    };
    const QRect a = surface("compliance-kpi-ncd"), b = surface("compliance-kpi-blocks");
    const QRect c = surface("compliance-kpi-recalled"), d = surface("compliance-kpi-branches");
    // An odd width cannot be split evenly between two cards, so a difference of one pixel is
    // allowed.
    EXPECT_LE(std::abs(a.width() - b.width()), 1);
    // QRect::right() is the last pixel inside, left + width - 1, so a gap needs one more taken
    // off. With a right edge at 111 and the next card at 124, the gap is 124 - 111 - 1 = 12.
    // bottom() works the same way.
    EXPECT_EQ(b.left() - a.right() - 1, 12);
    EXPECT_EQ(c.top() - a.bottom() - 1, 12);
    EXPECT_EQ(c.left(), a.left());
    EXPECT_EQ(d.right(), b.right());
    QWidget *pharmacist = rig.visible(QStringLiteral("compliance-pharmacist-card"));
    ASSERT_NE(pharmacist, nullptr);
    // The pharmacist card is measured by its whole widget, unlike the figures: its outer edges
    // line up with their painted surfaces.
    EXPECT_EQ(pharmacist->mapTo(list, QPoint(0, 0)).x(), a.left());
    EXPECT_EQ(pharmacist->mapTo(list, QPoint(pharmacist->width() - 1, 0)).x(), b.right());
    // The list's margins are 16 and the pharmacist card stands 12 below the figures' surfaces.
    EXPECT_EQ(a.left(), 16);
    // The last pixel of the list is width - 1. In a list 400 wide with the card's right edge at
    // 383, the margin is 399 - 383 = 16.
    EXPECT_EQ(list->width() - 1 - b.right(), 16);
    EXPECT_EQ(a.top(), 16);
    EXPECT_EQ(pharmacist->mapTo(list, QPoint(0, 0)).y() - c.bottom() - 1, 12);
  }
  EXPECT_EQ(rig.textOf(QStringLiteral("compliance-pharmacist-name")), QStringLiteral("No pharmacist signed in")) << "an empty name is missing";
  EXPECT_EQ(rig.textOf(QStringLiteral("compliance-pharmacist-blocked")),
            QStringLiteral("Class A/B dispensing is blocked until a Grade-A pharmacist signs in."));
  EXPECT_EQ(rig.visible(QStringLiteral("compliance-license-alerts")), nullptr) << "no alerts, no card";
  // The recall's answer has no issuer, so the line holds the quantity alone, without an empty
  // label or a separator.
  EXPECT_EQ(rig.textOf(QStringLiteral("compliance-recall-facts")), QStringLiteral("Affected qty: 96")) << "no issuer, no issuer part";
  EXPECT_EQ(rig.textOf(QStringLiteral("compliance-recall-batch")), QStringLiteral("(CV-1)"));

  // A pull (F5) reloads the summary alone.
  const int recalls = rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/compliance"));
  // Both counts are taken before the key press. The recall path is a prefix of the summary's, so
  // the counts must match whole paths for the comparison below to mean anything.
  const int summaries = rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/compliance/summary"));
  QTest::keyClick(rig.visible(QStringLiteral("compliance-summary-body")), Qt::Key_F5);
  // The new answer equals the old one and changes nothing on screen, so the request count is the
  // sign that the reload has started.
  rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/compliance/summary")) > summaries; });
  rig.waitLoaded();
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/compliance")), recalls);
  // The recalls read earlier stay on the page while the summary is replaced.
  EXPECT_EQ(rig.textOf(QStringLiteral("compliance-recall-facts")), QStringLiteral("Affected qty: 96"));
}

// A licence expires at a Dhaka midnight, the day before at UTC: the alert shows the Dhaka day, and one
// past it is marked expired, as the branch page marks it. Today is 14 May in Dhaka.
TEST(ComplianceSummary, LicenceAlertsShowTheDhakaDayAndMarkAnExpiredOne) {
  ComplianceRig rig;
  Json summary = summaryJson();
  // Dhaka is six hours ahead of UTC, so 18:00 UTC is the next day's midnight there: 30 June
  // becomes 1 July, 9 May becomes 10 May, and 13 May becomes 14 May, which is today.
  summary["license_alerts"] = Json::array({Json{{"id", "l1"}, {"doc_type", "Drug licence"}, {"doc_no", "DL-1"},
                                                {"expires_on", "2026-06-30T18:00:00.000Z"}},
                                           Json{{"id", "l2"}, {"doc_type", "Trade licence"}, {"doc_no", "TL-9"},
                                                {"expires_on", "2026-05-09T18:00:00.000Z"}},
                                           Json{{"id", "l3"}, {"doc_type", "Fire licence"}, {"doc_no", "FL-2"},
                                                {"expires_on", "2026-05-13T18:00:00.000Z"}}});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/summary"), okData(summary));
  rig.openHome();
  rig.waitLoaded();
  // Each alert's label has its index in its object name, in the order of the server's list. The
  // label is looked up again on each call.
  const auto expiry = [&](int i) { return rig.visible<QLabel>(QStringLiteral("compliance-license-alert-expiry-%1").arg(i)); };
  ASSERT_NE(expiry(0), nullptr);
  EXPECT_EQ(expiry(0)->text(), QStringLiteral("Jul 1, 2026"));
  EXPECT_FALSE(expiry(0)->property("expired").toBool());
  EXPECT_EQ(expiry(1)->text(), QStringLiteral("Expired May 10, 2026"));
  EXPECT_TRUE(expiry(1)->property("expired").toBool());
  EXPECT_EQ(expiry(2)->text(), QStringLiteral("May 14, 2026")) << "valid to the end of its own Dhaka day";
  // This licence's moment, 00:00 on 14 May, is where today begins. Comparing moments would mark it
  // expired for the rest of the day, so the comparison has to be by day.
  EXPECT_FALSE(expiry(2)->property("expired").toBool());
}

// The tone follows the worst state: one or more expired gives danger, only expiring gives warning,
// and neither gives a muted card with a general text. A count of 0 drops its part of the subtitle.
TEST(ComplianceSummary, TheLicenceCardFollowsTheExpiringFeed) {
  const struct {
    int expired;
    int expiring;
    int listed;
    const char *subtitle;
    ColorToken tone;
  } cases[] = {{2, 3, 5, "2 expired • 3 expiring soon", ColorToken::danger},
               {0, 3, 3, "3 expiring soon", ColorToken::warning},
               {0, 0, 0, "Drug/trade license, BIN/TIN, NCD permit", ColorToken::fgMuted}};
  for (const auto &row : cases) {
    ComplianceRig rig;
    Json docs = Json::array();
    // The documents carry nothing but an id, so the two figures on the card can come only from the
    // counts in the answer.
    for (int i = 0; i < row.listed; ++i) docs.push_back(Json{{"id", "d" + std::to_string(i)}});
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/expiring"),
                     okData(Json{{"items", docs}, {"expired_count", row.expired}, {"expiring_count", row.expiring}}));
    rig.openHome();
    rig.waitLoaded();
    rig.settle(100);
    auto *subtitle = rig.visible<QLabel>(QStringLiteral("compliance-license-vault-subtitle"));
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->text(), QString::fromUtf8(row.subtitle));
    // The tone is read from a property on the label, where it is kept as the token's integer
    // value.
    EXPECT_EQ(subtitle->property("tone").toInt(), int(row.tone)) << row.subtitle;
  }
}

// An empty recall list and a failed read must not look alike: showing that there are no recalls
// after a failure could leave a recalled batch on the shelf.
TEST(ComplianceSummary, AFailedRecallReadIsNeverNoRecallsAndRetryReadsThemAgain) {
  ComplianceRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance"), failure(500));
  rig.openHome();
  rig.waitLoaded();
  // The recall list is read apart from the summary, so its error is awaited by its own text.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("compliance-recalls-error")) == QStringLiteral("Couldn't load compliance"); }));
  EXPECT_EQ(rig.visible(QStringLiteral("compliance-recalls-none")), nullptr);
  EXPECT_EQ(rig.textOf(QStringLiteral("compliance-recalls-error")), QStringLiteral("Couldn't load compliance"));
  // The route must be changed before the press, or the retry would meet the old failure again.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance"), okData(Json{{"recalls", Json::array()}}));
  rig.press(QStringLiteral("compliance-recalls-retry"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("compliance-recalls-none")) == QStringLiteral("No active recalls."); }));
}

TEST(ComplianceRegisters, RowsAndSheetsShowWhatTheEntryHas) {
  // An entry with nothing but a pharmacist shows which rows of the sheet are fixed. The
  // prescription, quantity and date stay, with a dash for the missing date; the customer,
  // prescriber and similar rows are left out.
  RxRegisterEntry bare;
  bare.pharmacistOnDuty = QStringLiteral("Sabina Yasmin");
  QWidget context;
  const QList<DetailRow> rows = dispenseSheetRows(bare, &context);
  QStringList labels;
  for (const DetailRow &row : rows) labels.append(row.label);
  EXPECT_EQ(labels, (QStringList{"Rx", "Qty", "Date", "Pharmacist on duty"})) << "rows keep their order with gaps";
  EXPECT_EQ(rows[0].value, QStringLiteral("No Rx"));
  EXPECT_EQ(rows[2].value, QStringLiteral("—"));

  ComplianceRig rig;
  const qint64 at = QDateTime(QDate(2026, 5, 3), QTime(4, 30), Qt::UTC).toSecsSinceEpoch();
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/rx-register"),
                   items(Json::array({Json{{"id", "r1"}, {"qty", 5}, {"has_rx", false}, {"dispensed_at", 0}, {"override_reason", "Known patient"}},
                                      Json{{"id", "r2"}, {"qty", 20}, {"uom", "tablet"}, {"has_rx", true}, {"dispensed_at", at}, {"drug_brand", "Napa"},
                                           {"prescriber_name", "Dr. Karim"}}})));
  ComplianceScreen *screen = rig.openHome({700, 760});
  rig.waitLoaded();
  screen->selectTab(3);
  rig.settle();
  const QList<RegisterRowCard *> shown = rig.rows(QStringLiteral("rx-register-row"));
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0]->title(), QStringLiteral("—"));
  EXPECT_EQ(shown[1]->title(), QStringLiteral("Napa"));
  EXPECT_EQ(shown[0]->people(), QString()) << "neither customer nor prescriber: two lines";
  EXPECT_EQ(shown[1]->people(), QStringLiteral("Dr. Karim")) << "only a prescriber: no stray separator";
  // The row with a prescriber has a third line, so it must be the taller one.
  EXPECT_GT(shown[1]->height(), shown[0]->height());
  EXPECT_EQ(shown[0]->facts(), QStringLiteral("— • Qty 5")) << "no unit named, none shown";
  // Only the end of the line is compared, so the check does not depend on how the date is written.
  // The unit takes its plural from the quantity: tablet becomes 20 tablets.
  EXPECT_TRUE(shown[1]->facts().endsWith(QStringLiteral(" • Qty 20 tablets"))) << "2 strips of 10, in the unit counted: "
                                                                                << shown[1]->facts().toStdString();
  const QList<Pill *> pills = rig.visibleNamed<Pill>(QStringLiteral("register-rx-pill"));
  ASSERT_EQ(pills.size(), 2);
  EXPECT_EQ(pills[0]->text(), QStringLiteral("No Rx"));
  EXPECT_EQ(pills[0]->tone(), ColorToken::warning);

  // Both rows share this object name. The sheet that opens is the first row's, as its override
  // reason shows.
  rig.click(QStringLiteral("rx-register-row"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<DetailSheet>(QStringLiteral("compliance-detail-sheet")) != nullptr; }));
  auto *sheet = rig.visible<DetailSheet>(QStringLiteral("compliance-detail-sheet"));
  EXPECT_EQ(sheet->rows().back(), (DetailRow{QStringLiteral("Override"), QStringLiteral("Known patient")}));
  ModalOverlay *overlay = rig.window()->findChild<ModalOverlay *>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->presentation(), ModalPresentation::draggableSheet);
  ASSERT_NE(overlay->sheetController(), nullptr);
  // The fractions are shares of the available height: the sheet opens at 0.55 and can be dragged
  // between 0.35 and 0.8.
  EXPECT_DOUBLE_EQ(overlay->sheetController()->fraction(), 0.55);
  EXPECT_DOUBLE_EQ(overlay->sheetController()->minChildSize(), 0.35);
  EXPECT_DOUBLE_EQ(overlay->sheetController()->maxChildSize(), 0.8);
  rig.click(QStringLiteral("compliance-detail-close"));
  rig.settle(200);

  rig.closeWindow();
  // The same row at 1200 wide instead of 700. The window is closed and opened again, so the screen
  // pointer has to be taken anew.
  screen = rig.openHome({1200, 800});
  rig.waitLoaded();
  screen->selectTab(3);
  rig.settle();
  rig.click(QStringLiteral("rx-register-row"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<DetailSheet>(QStringLiteral("compliance-detail-sheet")) != nullptr; }));
  EXPECT_EQ(rig.window()->findChild<ModalOverlay *>()->presentation(), ModalPresentation::dialog) << "wide: a dialog";
}

// A language switched while the compliance page is open, on each tab and in inspector mode: no English text is
// left where the page has a Bengali one, the tab and the mode stay, and nothing is asked of the server again.
TEST(ComplianceHome, ALanguageSwitchTurnsTheOpenPageBengaliOnItsTabAndMode) {
  // The locale is process-wide, so a Bengali one left behind would change the texts in later
  // tests. The destructor puts it back even when the test stops early.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *state;
    int tab;
    bool inspector;
  } cases[] = {{"summary", 0, false}, {"NCD register", 1, false}, {"NCD register, inspector mode", 1, true},
               {"antibiotic register", 2, false}, {"Rx register", 3, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    // Opens the page in one language, brings it to the case's tab and mode, and returns its texts
    // once they have settled. The same steps serve for both references and for the page that is
    // switched.
    const auto opened = [&](ComplianceRig &rig, bool bengali) {
      ComplianceScreen *screen = rig.openHome({900, 760}, bengali);
      rig.waitLoaded();
      screen->selectTab(c.tab);
      if (c.inspector) rig.press(QStringLiteral("compliance-inspector-toggle"));
      return test::settledTextsIn(rig.window());
    };
    // Three pages are built in turn: one opened in English, one opened in Bengali, and one opened
    // in English and then switched. The first two tell which texts differ between the languages,
    // so names and codes that read the same in both are not taken for leftovers.
    ComplianceRig english;
    const QSet<QString> englishTexts = opened(english, false);
    ComplianceRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    ComplianceRig rig;
    opened(rig, false);
    // Counted after the page has settled, so the requests of opening it are not charged to the
    // language switch.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(switched, bengaliTexts) << "the page reads as it does opened in Bengali";
    // A check on the helper itself: given the English texts as if they were the switched ones, it
    // must find leftovers. Otherwise the empty result above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    auto *screen = rig.find<ComplianceScreen>(QStringLiteral("compliance-screen"));
    EXPECT_EQ(rig.find<QTabBar>(QStringLiteral("compliance-tabs"))->currentIndex(), c.tab);
    EXPECT_EQ(screen->inspectorMode(), c.inspector);
    if (c.inspector) {
      // The toggle's tooltip depends on the mode as well as the language, so it must be rebuilt
      // for the mode that is on, here the one that offers to leave.
      EXPECT_EQ(rig.find<QToolButton>(QStringLiteral("compliance-inspector-toggle"))->toolTip(), QStringLiteral("পরিদর্শক মোড বন্ধ"));
    }
    // The next case starts in English again; RestoreLocale acts only when the whole test ends.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace
}  // namespace tavro::compliance_test
