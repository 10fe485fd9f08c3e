// The compliance audit screen: its tabs and the address, the window and branch filter, the rows' texts, the
// CSV export, and the failure and sample states.
#include "tests/tavrolinde_mobile/screens/compliance/compliance_test_support.h"

#include "tavrolinde_mobile/src/screens/compliance/audit_row.h"
#include "tavrolinde_mobile/src/state/compliance_export.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tests/support/await_task.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QFile>
#include <QTimeZone>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace tavro::compliance_test {
namespace {

// The fixture holds no state: its static helpers work on the rig a test builds itself, so one test
// can use a signed-in rig and then a signed-out one. The routes are served before the screen is
// opened, because opening it starts the reads.
class ComplianceAudit : public ::testing::Test {
 protected:
  // Gives the four audit reads the same answer. A route set later for one of these paths replaces
  // this one, which the export test uses to put a row on a single tab.
  static void serveAudits(ComplianceRig &rig, const LoopbackHttpResponse &answer) {
    for (const char *path : {"/api/compliance/mrp-audit", "/api/compliance/expired-audit", "/api/compliance/license-grade-audit",
                             "/api/compliance/antibiotic-register"}) {
      rig.server.route(QStringLiteral("GET"), QString::fromLatin1(path), answer);
    }
  }
  // Waits until no loading placeholder is on screen. Qt runs a deleteLater only once control is
  // back in a suitable event loop, so the pending deletions are sent by hand on each poll;
  // otherwise a replaced placeholder could still be found. The outcome is not asserted here, so a
  // page that stays loading shows up in the caller's own expectations.
  static void waitSettled(ComplianceRig &rig) {
    rig.settleUntil([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return rig.visible(QStringLiteral("compliance-loading")) == nullptr;
    });
    rig.settle(60);
  }
  // Chooses one day in the open calendar and confirms it. ASSERT_TRUE needs a function returning
  // void and leaves this helper alone, not the test that called it.
  static void pickDay(ComplianceRig &rig, QDate day) {
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<QCalendarWidget>(QStringLiteral("date-filter-calendar")) != nullptr; }));
    rig.visible<QCalendarWidget>(QStringLiteral("date-filter-calendar"))->setSelectedDate(day);
    rig.press(QStringLiteral("date-filter-ok"));
    // A range takes two picks in a row through dialogs with the same object names. Without this
    // wait the second pick could set its day on the calendar that is still closing.
    rig.settleUntil([&] { return rig.visible<QCalendarWidget>(QStringLiteral("date-filter-calendar")) == nullptr; });
    rig.settle(120);
  }
};

TEST_F(ComplianceAudit, TheRouteNamesTheTabAndATabChangeRewritesTheAddress) {
  EXPECT_EQ(complianceAuditTabFrom(QStringLiteral("licenseGrade")), ComplianceAuditTab::licenseGrade);
  // A name that matches no tab falls back to mrp, so an odd address still opens a screen.
  EXPECT_EQ(complianceAuditTabFrom(QStringLiteral("x")), ComplianceAuditTab::mrp);
  ComplianceRig rig;
  serveAudits(rig, items(Json::array()));
  ComplianceAuditScreen *screen = rig.openAudits(ComplianceAuditTab::licenseGrade);
  EXPECT_EQ(screen->currentTab(), ComplianceAuditTab::licenseGrade);
  screen->selectTab(ComplianceAuditTab::expired);
  rig.settle();
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/compliance/audit/expired"));
  ASSERT_EQ(rig.router->stack().size(), 2u) << "the tab replaced the top step: Back still goes home";
  // Had the tab change pushed a step instead of replacing it, this pop would land on the licence
  // grade audit.
  rig.router->pop();
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/compliance"));
}

TEST_F(ComplianceAudit, TheWindowOfPickedDaysCoversTheLastDay) {
  // The window runs from the first day's midnight to the midnight after the last day. For 10 May
  // alone, since is 10 May 00:00 at UTC+6, which is 9 May 18:00 UTC, and until is 86,400 seconds
  // later.
  const auto [since, until] = auditWindowOfDays(QDate(2026, 5, 10), QDate(2026, 5, 10));
  EXPECT_EQ(until - since, 86'400) << "one picked day searches that whole day";
  EXPECT_EQ(since, QDateTime(QDate(2026, 5, 10), QTime(0, 0), QTimeZone(6 * 3600)).toSecsSinceEpoch());

  ComplianceRig rig;
  serveAudits(rig, items(Json::array()));
  rig.openAudits(ComplianceAuditTab::mrp);
  waitSettled(rig);
  rig.press(QStringLiteral("audit-date-chip"));
  // One press of the chip asks for two days, the first of the range and then the last.
  pickDay(rig, QDate(2026, 5, 1));
  pickDay(rig, QDate(2026, 5, 10));
  waitSettled(rig);
  const ComplianceAuditFilter filter = rig.container->read(complianceAuditFilterProvider);
  EXPECT_EQ(filter.since, auditWindowOfDays(QDate(2026, 5, 1), QDate(2026, 5, 10)).first);
  EXPECT_EQ(filter.until, auditWindowOfDays(QDate(2026, 5, 1), QDate(2026, 5, 10)).second);
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("audit-date-chip"))->text(), QStringLiteral("May 1, 2026 — May 10, 2026"));
  // Opening the screen has already read this path once with the earlier window, so the newest
  // request is the one that carries the picked days.
  const QUrlQuery asked = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/compliance/mrp-audit")).back().query;
  EXPECT_EQ(asked.queryItemValue(QStringLiteral("to")).toLongLong(), filter.until);
}

// The chip's text, the reset button and the provider's branchId are three views of one filter, so
// they are checked together after a change.
TEST_F(ComplianceAudit, TheBranchDialogSetsAndClearsTheBranch) {
  ComplianceRig rig;
  serveAudits(rig, items(Json::array()));
  rig.openAudits(ComplianceAuditTab::mrp);
  waitSettled(rig);
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("audit-branch-chip"))->text(), QStringLiteral("All branches"));
  EXPECT_EQ(rig.visible(QStringLiteral("audit-filter-reset")), nullptr) << "no branch, no reset";
  // Opens the branch dialog, replaces the field's text and presses the named button. The null
  // check keeps a dialog that did not open from being dereferenced; the failed expectation has
  // already reported it.
  const auto answer = [&](const QString &typed, const char *button) {
    rig.press(QStringLiteral("audit-branch-chip"));
    EXPECT_TRUE(rig.settleUntil([&] { return rig.visible<QLineEdit>(QStringLiteral("audit-branch-field")) != nullptr; }));
    auto *field = rig.visible<QLineEdit>(QStringLiteral("audit-branch-field"));
    if (!field) return;
    field->setText(typed);
    rig.press(QString::fromLatin1(button));
    rig.settle(150);
  };
  // Spaces around the typed branch are trimmed, so " brn_a " becomes brn_a. Text of spaces alone
  // trims to nothing and counts as no branch.
  answer(QStringLiteral(" brn_a "), "audit-branch-apply");
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("audit-branch-chip"))->text(), QStringLiteral("brn_a"));
  EXPECT_NE(rig.visible(QStringLiteral("audit-filter-reset")), nullptr);
  answer(QStringLiteral("   "), "audit-branch-apply");
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("audit-branch-chip"))->text(), QStringLiteral("All branches")) << "a blank Apply clears";
  // This sets a branch so that the next call has something to clear. There the field holds brn_b
  // again, and the All button ignores it.
  answer(QStringLiteral("brn_b"), "audit-branch-apply");
  answer(QStringLiteral("brn_b"), "audit-branch-all");
  EXPECT_EQ(rig.container->read(complianceAuditFilterProvider).branchId, std::nullopt);
  EXPECT_EQ(rig.visible(QStringLiteral("audit-filter-reset")), nullptr);
}

TEST_F(ComplianceAudit, TheRowsSubtitlesAndPills) {
  QWidget context;
  // The row holds its time in milliseconds, while the server's JSON gives created_at in seconds.
  const qint64 at = QDateTime(QDate(2026, 5, 3), QTime(6, 0), Qt::UTC).toMSecsSinceEpoch();
  MrpAuditRow mrp;
  mrp.saleNo = QStringLiteral("S-1");
  mrp.createdAt = at;
  mrp.qty = 2;
  mrp.overageMinor = 12'345;
  // Amounts are counted in hundredths: 12'345 is shown as ৳123.45. With an overage of 0 the whole
  // part is left out rather than shown as zero.
  EXPECT_EQ(auditRowView(mrp, &context).subtitle, QStringLiteral("#S-1 • May 3, 2026 • qty 2 • +৳123.45"));
  mrp.overageMinor = 0;
  EXPECT_EQ(auditRowView(mrp, &context), (AuditRowView{QStringLiteral("—"), QStringLiteral("#S-1 • May 3, 2026 • qty 2"),
                                                       QStringLiteral("Above MRP"), ColorToken::danger}));
  // The sign stands before the currency mark and must survive a whole part of 0; the remainder is
  // padded to two digits, so 5 becomes 05.
  EXPECT_EQ(auditPaisa(-5), QStringLiteral("-৳0.05"));

  ExpiredAuditRow expired;
  expired.brandName = QStringLiteral("Ceevit");
  expired.batchNo = QStringLiteral("CV-1");
  // The pill follows a precedence: sample wins over recalled, and recalled over expired. The first
  // lot has both flags set to prove the first step.
  const struct {
    bool sample;
    bool recalled;
    const char *pill;
  } lots[] = {{true, true, "Sample"}, {false, true, "Recalled"}, {false, false, "Expired"}};
  for (const auto &lot : lots) {
    expired.isSample = lot.sample;
    expired.isRecalled = lot.recalled;
    EXPECT_EQ(auditRowView(expired, &context).pill, QString::fromLatin1(lot.pill));
  }
  // With neither sale number nor date set, the lead of the line shrinks to one dash, while a
  // quantity of 0 is still written out.
  EXPECT_EQ(auditRowView(expired, &context).subtitle, QStringLiteral("— • qty 0 • batch CV-1 • exp —"));

  LicenseGradeAuditRow grade;
  grade.branchLicenseGrade = QStringLiteral("B");
  EXPECT_EQ(auditRowView(grade, &context).subtitle, QStringLiteral("— • qty 0 • branch B • min —"));

  AntibioticAuditRow abx;
  abx.saleNo = QString();
  EXPECT_EQ(auditRowView(abx, &context), (AuditRowView{QStringLiteral("—"), QStringLiteral("— • qty 0"), QStringLiteral("No Rx"), ColorToken::warning}));
  // The flag alone picks the pill and its tone. The prescriber and the override reason are added
  // to the subtitle when they are set, in that order.
  abx.hasRx = true;
  abx.prescriberName = QStringLiteral("Dr. Karim");
  abx.overrideReason = QStringLiteral("Phone");
  EXPECT_EQ(auditRowView(abx, &context), (AuditRowView{QStringLiteral("—"), QStringLiteral("— • qty 0 • Dr. Karim • Phone"), QStringLiteral("With Rx"),
                                                       ColorToken::success}));
}

TEST_F(ComplianceAudit, ExportingATabSavesItsRowsUnderItsStem) {
  ComplianceRig rig;
  serveAudits(rig, items(Json::array()));
  // Replaces the empty answer for this one audit; the other three tabs stay empty. The brand
  // starts with an equals sign to exercise the CSV's text guard.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/mrp-audit"),
                   items(Json::array({Json{{"sale_item_id", "si-1"}, {"sale_no", "S-9"}, {"brand_name", "=Napa"}, {"qty", 2},
                                           {"unit_price_minor", 300}, {"mrp_minor", 250}, {"created_at", 1'700'000'000}}})));
  rig.openAudits(ComplianceAuditTab::mrp);
  waitSettled(rig);
  EXPECT_EQ(rig.window()->findChildren<QWidget *>(QStringLiteral("audit-row")).size(), 1);
  rig.press(QStringLiteral("audit-export-mrp-audit"));
  rig.settle();
  // The stamp comes from the rig's clock, so the test can work out the same file name as the
  // export.
  const QString name = QStringLiteral("mrp-audit-") + exportStamp(rig.clock.nowMicros()) + QStringLiteral(".csv");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), rig.systemTemp.filePath(QStringLiteral("Documents/Tavrolinde/")) + name);
  EXPECT_EQ(rig.snackText(), QStringLiteral("Saved to ") + QGuiApplication::clipboard()->text() + QStringLiteral(" — path copied"));
  // The file is opened through the copied path, which proves that the path leads to the saved
  // rows.
  QFile saved(QGuiApplication::clipboard()->text());
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The overage is not in the answer but derived per unit: 300 - 250 = 50, not multiplied by the
  // quantity of 2. Missing ids become empty cells, and a leading apostrophe makes a spreadsheet
  // read =Napa as text, not as a formula. The time 1'700'000'000 is read as seconds and written in
  // UTC.
  EXPECT_EQ(saved.readAll(), QByteArray("sale_no,branch_id,product_id,brand_name,qty,unit_price_minor,mrp_minor,overage_minor,created_at\n"
                                        "S-9,,,'=Napa,2,300,250,50,2023-11-14T22:13:20.000Z\n"));
  rig.find<QTabBar>(QStringLiteral("audit-tabs"))->setCurrentIndex(1);
  rig.settle();
  EXPECT_EQ(rig.visible(QStringLiteral("audit-export-expired-audit")), nullptr) << "an empty tab has no export";
}

TEST_F(ComplianceAudit, FailuresShowTheirPanelAndSignedOutShowsTheSamplePill) {
  {
    ComplianceRig rig;
    // The brand is a number where text is expected, so the request succeeds and the reading of the
    // row is what fails.
    serveAudits(rig, items(Json::array({Json{{"brand_name", 5}}})));
    rig.openAudits(ComplianceAuditTab::mrp);
    waitSettled(rig);
    int failed = 0;
    // findChildren also returns the panels on tabs that are not showing, which a search for
    // visible widgets would miss. That is how one open tab can account for four failures.
    for (QWidget *panel : rig.window()->findChildren<QWidget *>(QStringLiteral("audit-error"))) {
      auto *state = qobject_cast<EmptyState *>(panel);
      if (state && state->setup().title == QStringLiteral("Couldn't load audit")) ++failed;
    }
    EXPECT_EQ(failed, 4) << "a wrong-typed row fails each audit, never the app";
    EXPECT_EQ(dynamic_cast<StatusPill *>(rig.visible(QStringLiteral("audit-mock-pill"))), nullptr);
  }
  // Signed out, with no route served, the page falls back to sample data marked by the pill. The
  // sample for this tab has no rows, hence the empty state below.
  ComplianceRig rig(false);
  rig.openAudits(ComplianceAuditTab::mrp);
  waitSettled(rig);
  EXPECT_NE(dynamic_cast<StatusPill *>(rig.visible(QStringLiteral("audit-mock-pill"))), nullptr);
  auto *empty = qobject_cast<EmptyState *>(rig.visible(QStringLiteral("compliance-empty")));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->setup().title, QStringLiteral("No MRP-breach sales"));
}

}  // namespace
}  // namespace tavro::compliance_test
