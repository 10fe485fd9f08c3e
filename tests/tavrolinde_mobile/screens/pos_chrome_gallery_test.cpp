// Renders the sell screen's chrome (app bar, banners, held carts) and its sheets and dialogs in English and
// Bengali, light and dark, to PNG files under <build>/gallery, so that a person can look at them.
#include "tests/tavrolinde_mobile/screens/pos_chrome_test_support.h"

#include "tavrolinde_mobile/src/screens/pos/pharmacist_sign_in_dialog.h"
#include "tavrolinde_mobile/src/screens/pos/pos_held_carts.h"
#include "tavrolinde_mobile/src/screens/pos/pos_outbox.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/override_managers.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::pos_chrome_test {

namespace {

// ASSERT_TRUE in a void helper returns from the helper alone, so a shot that fails marks the test
// as failed and the caller still goes on to the next picture. The path in the message tells which
// of them it was.
void shoot(ChromeRig &rig, const QString &name, bool bengali, Brightness brightness) {
  ASSERT_TRUE(rig.shoot(name, bengali, brightness)) << test::galleryPath(name, bengali, brightness).toStdString();
}

// Escape goes to the widget that has the focus, or to the window when nothing has it, since
// keyClick needs a target. One call closes one layer, so a dialog opened over another takes two
// calls. The settle lets the close run before the next step looks for widgets.
void dismiss(ChromeRig &rig) {
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : rig.window(), Qt::Key_Escape);
  rig.settle(150);
}

// The names mix long Bengali text, Latin text with a dash and an ampersand, and empty addresses,
// to show how the switcher copes with each. The id br-1 has to stay the one the test binds as its
// current branch.
void serveGalleryBranches(ChromeRig &rig) {
  Json items = Json::array();
  items.push_back(Json{{"id", "br-1"}, {"name", "ধানমন্ডি শাখা (প্রধান কার্যালয়)"}, {"address", "Road 1"}});
  items.push_back(Json{{"id", "br-2"}, {"name", "Uttara Sector 7 Branch — Pharmacy & Surgical"}, {"address", ""}});
  items.push_back(Json{{"id", "br-3"}, {"name", "মিরপুর ১০ শাখা"}, {"address", ""}});
  rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                          test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", items}}}}));
  // One Grade A and one Grade B pharmacist for the PIN dialog. The test later answers this same
  // route with an empty list, which is one reason each pass needs a rig of its own.
  rig.server.http().route(
      QStringLiteral("GET"), QStringLiteral("/api/users/pharmacists"),
      test::LoopbackHttpResponse::json(
          200, Json{{"ok", true},
                    {"data", Json{{"pharmacists",
                                   Json::array({Json{{"id", "m1"}, {"name", "ফারজানা হক"}, {"role", "pharmacist"}, {"pharmacist_grade", "A"}},
                                                Json{{"id", "m2"}, {"name", "Abdul Karim Chowdhury"}, {"role", "pharmacist"},
                                                     {"pharmacist_grade", "B"}}})}}}}));
}

// Fills the outbox with 12 rows of six kinds: two that carry a rejection, three without one, and
// seven equal payments. The second argument falls from 4320 (3 * 24 * 60) to 0, so the sheet has a
// wide spread to show.
void queueGalleryRows(ChromeRig &rig) {
  rig.queueRow(QStringLiteral("sales"), 3 * 24 * 60, 4, encodeOutboxRejectError(QStringLiteral("insufficient_stock")));
  // This error is written out by hand: the code, the separator \x1f, then JSON details. A hex
  // escape in C++ takes in as many hex digits as follow, and it ends here because the brace is not
  // one. Details that began with a digit or a letter from a to f would be swallowed by it.
  rig.queueRow(QStringLiteral("customer.create"), 5 * 60, 3, QStringLiteral("rejected:zz_phone_conflict\x1f{\"phone\":\"017\"}"));
  rig.queueRow(QStringLiteral("audit_log"), 45, 1);
  rig.queueRow(QStringLiteral("product_unit.receive"), 12, 0);
  rig.queueRow(QStringLiteral("stock_movements"), 0, 0);
  for (int i = 0; i < 7; ++i) rig.queueRow(QStringLiteral("payments"), 1, 0);
}

}  // namespace

// Takes 12 pictures in each of four passes, 48 in all. No picture is compared with a reference;
// the test checks that each state is reached and that each shot succeeds. The steps build on one
// another within a pass, so moving one changes what the later pictures show.
TEST(PosChromeGallery, RendersTheAppBarBannersHeldCartsSheetsAndDialogs) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      ChromeRig rig;
      // The clock is fixed before anything is queued or held, so that times in the pictures don't
      // depend on when the test runs.
      rig.clock.setNow(QDateTime(QDate(2026, 3, 11), QTime(8, 40), Qt::UTC));
      serveGalleryBranches(rig);
      // An owner without a grade: once nobody is on duty, this user gets the dialog's no-grade
      // body.
      rig.signInAs(QStringLiteral("owner"), std::nullopt, QStringLiteral("মোছাম্মৎ রহিমা আক্তার"));
      rig.bindBranch(QStringLiteral("br-1"), QStringLiteral("ধানমন্ডি শাখা (প্রধান কার্যালয়)"));
      queueGalleryRows(rig);
      rig.openScreen({1280, 800}, bn, brightness);

      // Held carts, a restore with stale stock and a line that could not come back, and a rejection.
      rig.addCartLine(QStringLiteral("p-0"), 10);
      rig.addCartLine(QStringLiteral("p-1"), 2);
      // The id is kept because this cart, with 10 of p-0 and 2 of p-1, is the one restored after
      // its stock has changed.
      const qint64 stale = rig.holdTill(QStringLiteral("Mr. Karim — পরে আসবেন"));
      rig.addCartLine(QStringLiteral("p-2"), 1);
      rig.holdTill();
      rig.addCartLine(QStringLiteral("p-3"), 3);
      rig.addCartLine(QStringLiteral("p-4"), 1);
      rig.addCartLine(QStringLiteral("p-0"), 1);
      rig.holdTill();
      // The stock changes after the holds and before the restore: 4 are left where the cart holds
      // 10, and the other batch is gone. Changed any earlier, the cart would not be stale when it
      // comes back.
      rig.setBatchStock(QStringLiteral("b-0"), 4);
      rig.db().execute(QStringLiteral("DELETE FROM batches WHERE id = 'b-1'"));
      rig.container->read(heldCartsControllerProvider)->restore(stale);
      rig.reject(RejectedRecord{QStringLiteral("sale.refund"), encodeOutboxRejectError(QStringLiteral("insufficient_stock")),
                                std::nullopt});
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shown("pos-rejected-banner") && rig.shown("pos-stale-stock-banner"); }));
      // Puts a pharmacist on duty through the state, without the dialog, so that the dialog opened
      // further down starts in its on-duty body.
      ASSERT_TRUE(rig.container->read(posStateProvider)->setPharmacist(QStringLiteral("ডা. নাসরিন সুলতানা"), QStringLiteral("A"),
                                                                       QStringLiteral("pharmacist"), QStringLiteral("u9")));
      shoot(rig, QStringLiteral("pos-chrome-sell"), bn, brightness);

      // The task is not awaited, because the shot and the Escape that closes the sheet come later
      // in this same function.
      fireAndForget(showOutboxPendingSheet(rig.screen, *rig.container), QStringLiteral("gallery"));
      shoot(rig, QStringLiteral("pos-outbox-sheet"), bn, brightness);
      dismiss(rig);

      rig.clickWidget(rig.find(QStringLiteral("pos-held-carts-chip")));
      shoot(rig, QStringLiteral("pos-held-carts-sheet"), bn, brightness);
      dismiss(rig);

      // Empties the cart that the restore filled, so the branch switcher is opened with no sale in
      // progress.
      rig.container->notifier(posCartProvider).clear();
      rig.settle();
      rig.clickWidget(rig.find(QStringLiteral("pos-branch-name-chip")));
      shoot(rig, QStringLiteral("pos-branch-switcher"), bn, brightness);
      dismiss(rig);

      fireAndForget(showPharmacistSignInDialog(rig.screen, *rig.container), QStringLiteral("gallery"));
      shoot(rig, QStringLiteral("pharmacist-signin-on-duty"), bn, brightness);
      dismiss(rig);
      rig.container->read(posStateProvider)->clearPharmacist();
      fireAndForget(showPharmacistSignInDialog(rig.screen, *rig.container), QStringLiteral("gallery"));
      shoot(rig, QStringLiteral("pharmacist-signin-no-grade"), bn, brightness);
      rig.clickWidget(rig.find(QStringLiteral("pharmacist-signin-other")));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shown("other-pharmacist-picker"); }));
      shoot(rig, QStringLiteral("other-pharmacist-pin"), bn, brightness);
      // The first Escape closes the PIN dialog, the second the sign-in dialog beneath it.
      dismiss(rig);
      dismiss(rig);
      // The workspace has no other pharmacist.
      rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/users/pharmacists"),
                              test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"pharmacists", Json::array()}}}}));
      rig.window()->resize(1280, 720);
      fireAndForget(showPharmacistSignInDialog(rig.screen, *rig.container), QStringLiteral("gallery"));
      // The earlier dialogs were settled or shot before a click; here no shot comes between, so
      // the dialog needs this settle before its button is looked up.
      rig.settle();
      rig.clickWidget(rig.find(QStringLiteral("pharmacist-signin-other")));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shown("other-pharmacist-empty"); }));
      shoot(rig, QStringLiteral("other-pharmacist-empty"), bn, brightness);
      dismiss(rig);
      dismiss(rig);
      rig.window()->resize(1280, 800);
      // The same name signs in again, now as a Grade B pharmacist, which brings up the dialog's
      // third body, where the user can go on duty.
      rig.signInAs(QStringLiteral("pharmacist"), QStringLiteral("B"), QStringLiteral("মোছাম্মৎ রহিমা আক্তার"));
      fireAndForget(showPharmacistSignInDialog(rig.screen, *rig.container), QStringLiteral("gallery"));
      shoot(rig, QStringLiteral("pharmacist-signin-eligible"), bn, brightness);
      dismiss(rig);

      // Empty states on a narrow window: nothing pending, no held carts, the no-shift rejection.
      rig.db().execute(QStringLiteral("DELETE FROM outbox"));
      rig.db().execute(QStringLiteral("DELETE FROM held_carts"));
      // The rows were deleted by SQL, behind the providers' backs, so both are told to read again;
      // otherwise the chrome could go on showing the old counts.
      rig.container->notifier(heldCartsProvider).refresh();
      rig.container->notifier(outboxCounterProvider).refresh();
      // The warnings and the shortfall of the earlier restore are set in providers, so deleting
      // the table rows does not remove them. Left in place, their banners would show up in the
      // narrow picture.
      rig.container->set(posStaleStockWarningsProvider, QList<StaleStockWarning>{});
      rig.container->set(posRestoreShortfallProvider, RestoreShortfall{});
      rig.reject(RejectedRecord{QStringLiteral("sales"), QStringLiteral("rejected:no_open_shift"), std::nullopt});
      rig.window()->resize(420, 760);
      rig.settle(300);
      shoot(rig, QStringLiteral("pos-chrome-narrow"), bn, brightness);
      fireAndForget(showOutboxPendingSheet(rig.screen, *rig.container), QStringLiteral("gallery"));
      shoot(rig, QStringLiteral("pos-outbox-sheet-empty"), bn, brightness);
      dismiss(rig);
      fireAndForget(showHeldCartsSheet(rig.screen, *rig.container), QStringLiteral("gallery"));
      shoot(rig, QStringLiteral("pos-held-carts-sheet-empty"), bn, brightness);
      dismiss(rig);
    }
  }
}

}  // namespace tavro::pos_chrome_test
