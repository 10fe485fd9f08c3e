// Renders the shift page (open panel, open shift, reconciliation, error), the cash drop sheet with a pending,
// an approved and a reversed drop and with none yet, the shift history (list, empty, error) and the Z report
// page (idle, ready with every block, failed) in English and Bengali, light and dark, to PNG files under
// <build>/gallery.
#include "tests/tavrolinde_mobile/screens/reports/reports_test_support.h"
#include "tests/tavrolinde_mobile/screens/reports/z_report_fixtures.h"

#include "tavrolinde_mobile/src/db/cash_drops_repository.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include "tests/support/focus_for_picture.h"

#include <gtest/gtest.h>

namespace tavro::reports_test {
namespace reports_gallery_test {

// Puts each page in a chosen state and photographs it in four looks. A scene builds its own rig,
// prepares the server's answers or the local database, opens the page, waits for a named widget
// and only then shoots. Answers must be routed before the page opens, because opening is what
// starts the read, and the wait keeps a half-loaded page out of the picture. Scenes sit in their
// own blocks, so one rig is gone before the next is built and no state passes between pictures.
Json openShiftJson() {
  return Json{{"id", "shf_1"}, {"branch_id", "brn_1"}, {"opened_at", 1767582300}, {"opening_float_minor", 1250050}, {"status", "open"}};
}

// Runs the scene in English light, English dark, Bengali light and Bengali dark, in that order.
// The ASSERT macros inside a scene return from its lambda only, so a failure skips the rest of
// that look while the other looks still run. For the same reason the lambda has to return void.
template <class F>
void eachLook(F shoot) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) shoot(bn, brightness);
  }
}

TEST(ReportsGallery, ShiftPageInItsStates) {
  eachLook([](bool bn, Brightness brightness) {
    {
      ReportsRig rig;
      // A null shift inside a successful answer means that no shift is open, which is a state of
      // its own and not an error.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/shifts/current"), okData(Json{{"shift", nullptr}}));
      rig.openShift(bn, brightness);
      ASSERT_TRUE(rig.waitFor(QStringLiteral("shift-open-panel")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("shift-open"), bn, brightness));
    }
    {
      ReportsRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/shifts/current"), okData(Json{{"shift", openShiftJson()}}));
      rig.openShift(bn, brightness);
      ASSERT_TRUE(rig.waitFor(QStringLiteral("shift-open-status")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("shift-status"), bn, brightness));
      // Needed only once the count is submitted, so it may be routed after the page is open. The
      // figures add up in minor units: 1250050 + 98765400 - 120000 + 1500000 + 640000 - 2000000 -
      // 50000 = 99985450 expected, and 99985200 counted leaves a variance of -250. Change one of
      // them and the others must follow, or the card shows a sum that does not balance.
      rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/shifts/shf_1/close"),
                       okData(Json{{"opening_float_minor", 1250050}, {"cash_sales_minor", 98765400}, {"cash_refunds_minor", 120000},
                                   {"cash_dues_minor", 1500000}, {"cash_receipts_minor", 640000}, {"expected_cash_minor", 99985450}, {"cash_drop_minor", 2000000},
                                   {"drawer_expense_minor", 50000}, {"counted_cash_minor", 99985200}, {"variance_minor", -250}}));
      rig.click(QStringLiteral("shift-close-cta"));
      ASSERT_TRUE(rig.waitFor(QStringLiteral("shift-close-counted-field")));
      rig.type(QStringLiteral("shift-close-counted-field"), QStringLiteral("999652"));
      ASSERT_TRUE(rig.shoot(QStringLiteral("shift-count-dialog"), bn, brightness));
      rig.click(QStringLiteral("shift-close-counted-submit"));
      ASSERT_TRUE(rig.waitFor(QStringLiteral("shift-recon-card")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("shift-reconciliation"), bn, brightness));
    }
    {
      // Signed out, the page reaches its error state with no answer routed at all.
      RigOptions signedOut;
      signedOut.signedIn = false;
      ReportsRig rig(signedOut);
      rig.openShift(bn, brightness, {390, 760});
      ASSERT_TRUE(rig.waitFor(QStringLiteral("shift-error")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("shift-error-compact"), bn, brightness));
    }
  });
}

TEST(ReportsGallery, CashDropSheetWithEachState) {
  eachLook([](bool bn, Brightness brightness) {
    ReportsRig rig;
    CashDropsRepository repo(rig.database, rig.clock);
    // Records a drop and returns its id, which the later steps and the row's widget name need.
    // Branch, shift and shop match those the sheet is opened with. A null reference leaves the
    // field unset, and the text is read as UTF-8 because one reference is in Bengali.
    const auto add = [&](qint64 amount, const char *destination, const char *reference, qint64 at) {
      CashDropInput input;
      input.amountMinor = amount;
      input.branchId = QStringLiteral("brn_1");
      input.destination = QString::fromLatin1(destination);
      input.droppedAt = at;
      input.id = CashDropsRepository::newDropId();
      if (reference) input.reference = QString::fromUtf8(reference);
      input.shiftId = QStringLiteral("shf_1");
      return repo.record(input, QStringLiteral("shop"));
    };
    const QString approved = add(5000000, "bank", "Slip DBBL-0045521", 1767582000);
    // The drop's id is the third argument here but the first in reverse below. The user and shop
    // beside it are strings too, so the compiler would not notice a swap.
    repo.markApproved(1767582100, QStringLiteral("usr_1"), approved, QStringLiteral("shop"));
    const QString reversed = add(120000, "owner", "মালিক রফিক সাহেব নিয়েছেন", 1767582500);
    repo.reverse(reversed, QStringLiteral("Typed twice"), QStringLiteral("usr_1"), QStringLiteral("shop"));
    // Neither approved nor reversed, so this one stays pending, and it also shows a row without a
    // reference.
    add(2550050, "head_office", nullptr, 1767583000);
    rig.show([](QWidget *parent) { return new QWidget(parent); }, {900, 900}, bn, brightness);
    // The sheet is started without awaiting it, so the test can go on to photograph it. The rig
    // comes in as a parameter and not as a capture: a coroutine keeps its parameters in its own
    // frame, while captures live in the lambda object, a temporary that is gone after this
    // statement.
    fireAndForget([](ReportsRig *r) -> QCoro::Task<void> {
      (void)co_await showCashDropSheet(r->window()->centralWidget(), *r->container, QStringLiteral("brn_1"), QStringLiteral("shf_1"),
                                       QStringLiteral("shop"));
    }(&rig), QStringLiteral("gallery.sheet"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("cash-drop-row-") + approved));
    ASSERT_TRUE(rig.shoot(QStringLiteral("cash-drop-sheet"), bn, brightness));
  });
}

TEST(ReportsGallery, CashDropSheetOfAShiftWithNoDropYet) {
  eachLook([](bool bn, Brightness brightness) {
    ReportsRig rig;
    rig.show([](QWidget *parent) { return new QWidget(parent); }, {900, 900}, bn, brightness);
    fireAndForget([](ReportsRig *r) -> QCoro::Task<void> {
      (void)co_await showCashDropSheet(r->window()->centralWidget(), *r->container, QStringLiteral("brn_1"), QStringLiteral("shf_1"),
                                       QStringLiteral("shop"));
    }(&rig), QStringLiteral("gallery.sheet"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("cash-drop-empty")));
    ASSERT_TRUE(rig.shoot(QStringLiteral("cash-drop-sheet-empty"), bn, brightness));
  });
}

TEST(ReportsGallery, ShiftHistoryListEmptyAndError) {
  eachLook([](bool bn, Brightness brightness) {
    {
      ReportsRig rig;
      Json items = Json::array();
      // Three shapes of row: an open shift with no closing fields, then a closed one with its
      // counted cash, then a closed one with no count, a zero float and a zero opening time.
      items.push_back(Json{{"id", "shf_3"}, {"branch_id", "brn_1"}, {"opened_at", 1772701620}, {"opening_float_minor", 1250050}, {"status", "open"}});
      items.push_back(Json{{"id", "shf_2"}, {"branch_id", "brn_1"}, {"opened_at", 1772615220}, {"closed_at", 1772650000},
                           {"opening_float_minor", 500000}, {"closing_counted_minor", 98765432}, {"status", "closed"}});
      items.push_back(Json{{"id", "shf_1"}, {"branch_id", "brn_1"}, {"opened_at", 0}, {"closed_at", 1772560000},
                           {"opening_float_minor", 0}, {"status", "closed"}});
      // The next cursor is what brings up the load-more button that the scene waits for.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/shifts"), okData(Json{{"items", items}, {"next_cursor", "c2"}}));
      rig.openHistory(bn, brightness);
      ASSERT_TRUE(rig.waitFor(QStringLiteral("shift-history-load-more")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("shift-history"), bn, brightness));
    }
    {
      ReportsRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/shifts"), okData(Json{{"items", Json::array()}}));
      rig.openHistory(bn, brightness);
      ASSERT_TRUE(rig.waitFor(QStringLiteral("shift-history-empty")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("shift-history-empty"), bn, brightness));
    }
    {
      ReportsRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/shifts"), refusal(403, "forbidden", "Only managers may see past shifts"));
      rig.openHistory(bn, brightness);
      ASSERT_TRUE(rig.waitFor(QStringLiteral("shift-history-error")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("shift-history-error"), bn, brightness));
    }
  });
}

TEST(ReportsGallery, ShiftHistoryAndZReportWhileTheirReadIsUnanswered) {
  eachLook([](bool bn, Brightness brightness) {
    {
      ReportsRig rig;
      // A stalled answer holds the page in its loading state. With an ordinary one the page could
      // move on before the picture is taken.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/shifts/current"), LoopbackHttpResponse::stalled());
      rig.openShift(bn, brightness);
      ASSERT_TRUE(rig.waitFor(QStringLiteral("shift-loading")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("shift-loading"), bn, brightness));
    }
    {
      ReportsRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/shifts"), LoopbackHttpResponse::stalled());
      rig.openHistory(bn, brightness);
      ASSERT_TRUE(rig.waitFor(QStringLiteral("shift-history-loading")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("shift-history-loading"), bn, brightness));
    }
    {
      ReportsRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/sales/z-report"), LoopbackHttpResponse::stalled());
      rig.openZReport(bn, brightness, {900, 760});
      ASSERT_TRUE(rig.waitFor(QStringLiteral("z-report-loading")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("z-report-loading"), bn, brightness));
    }
    // A day with no payment taken: the card's payments block says so.
    ReportsRig rig;
    auto report = fullZReportJson();
    // Only the payments are emptied; the rest of the full report stays, so the card itself is
    // still drawn.
    report["payment_breakdown"] = nlohmann::ordered_json::array();
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/sales/z-report"), okData(report));
    rig.openZReport(bn, brightness, {900, 3000});
    ASSERT_TRUE(rig.waitFor(QStringLiteral("z-card-payments-empty")));
    ASSERT_TRUE(rig.shoot(QStringLiteral("z-report-no-payments"), bn, brightness));
  });
}

TEST(ReportsGallery, ZReportIdleReadyAndFailed) {
  eachLook([](bool bn, Brightness brightness) {
    {
      RigOptions signedOut;
      signedOut.signedIn = false;
      ReportsRig rig(signedOut);
      rig.openZReport(bn, brightness, {900, 760});
      ASSERT_TRUE(rig.waitFor(QStringLiteral("z-report-idle")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("z-report-idle"), bn, brightness));
    }
    {
      // Three of the day's sales still on this device, on a narrow window.
      ReportsRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/sales/z-report"), okData(fullZReportJson()));
      // The sales go straight into the outbox under the shop's id, with empty bodies because only
      // their number matters here. The counter is then refreshed before the page opens, so that it
      // knows of all three.
      for (int i = 0; i < 3; ++i) rig.container->read(outboxWriterProvider)->enqueue(QStringLiteral("sales"), Json::object(), QStringLiteral("shop"));
      rig.container->notifier(outboxCounterProvider).refresh();
      rig.openZReport(bn, brightness, {390, 900});
      // The unsent notice comes from the local outbox and the card from the server, so either may
      // appear first and both are waited for.
      ASSERT_TRUE(rig.waitFor(QStringLiteral("z-report-unsent")));
      ASSERT_TRUE(rig.waitFor(QStringLiteral("z-report-card")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("z-report-unsent-compact"), bn, brightness));
    }
    {
      ReportsRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/sales/z-report"), okData(fullZReportJson()));
      rig.openZReport(bn, brightness, {900, 3000});
      ASSERT_TRUE(rig.waitFor(QStringLiteral("z-report-card")));
      rig.type(QStringLiteral("z-report-counted-field"), QStringLiteral("80950.5"));
      rig.click(QStringLiteral("z-report-save-count"));
      rig.settle(400);
      // The saved count is the picture; the Save it hands the keys back to once saved is its own test's, and a
      // focused button would draw in its focus colour where the page opened fresh draws none.
      test::clearFocusForPicture(rig.window());
      ASSERT_TRUE(rig.shoot(QStringLiteral("z-report-ready"), bn, brightness));
    }
    {
      ReportsRig rig;
      // The request itself succeeds, but a word stands where the sales figures belong, so the
      // failure comes from reading the report.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/sales/z-report"), okData(Json{{"sales", "lots"}}));
      rig.openZReport(bn, brightness, {390, 760});
      ASSERT_TRUE(rig.waitFor(QStringLiteral("z-report-failed")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("z-report-failed-compact"), bn, brightness));
    }
  });
}

}  // namespace reports_gallery_test
}  // namespace tavro::reports_test
