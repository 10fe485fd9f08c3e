// Renders the branch screens in English and Bengali, light and dark, to PNG files under <build>/gallery: both
// tabs with their badges and the sample pill, the form in a pharmacy and in a phone shop, the detail page
// with expired and due licences, and the set-default and archive dialogs.
#include "tests/tavrolinde_mobile/screens/roles/team_screens_rig.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace tavro::team_screens_test {
namespace {

// Midnight UTC of the day that lies the given number of days from 20 May 2026. In Dhaka that is
// 06:00 of the same date, so both zones agree on the calendar day: -3 gives 17 May and 12 gives 1
// June.
qint64 daysAhead(int days) { return QDateTime(QDate(2026, 5, 20).addDays(days), QTime(0, 0), Qt::UTC).toSecsSinceEpoch(); }

// The order counts: the first test also serves items 0 and 1 as the single-branch answers for
// brn_main and brn_mirpur, so a branch put in front of them would change the detail and edit
// pictures.
Json galleryBranches() {
  // One branch shows each expiry look: a licence 3 days past, one 12 days ahead and so inside the
  // 30-day warning, and one 200 days ahead (6 December) with no warning. Grade A keeps the NCD
  // permit fields enabled in the edit form.
  Json main{{"id", "brn_main"}, {"name", "Dhanmondi main branch — Shanti Pharmacy & Diagnostic Counter"},
            {"address", "House 12, Road 7, Dhanmondi R/A, Dhaka 1205, beside Popular Diagnostic Centre"},
            {"license_grade", "A"}, {"is_default", true}, {"is_active", true}, {"phone", "+880 1711-000100"},
            {"dgda_drug_license_no", "DL-DHK-2019-04512"}, {"dgda_license_expiry", daysAhead(-3)},
            {"trade_license_no", "TRAD/DNCC/051234/2019"}, {"trade_license_expiry", daysAhead(12)},
            {"ncd_permit_no", "NCD-DHK-0781"}, {"ncd_permit_expiry", daysAhead(200)}};
  Json mirpur{{"id", "brn_mirpur"}, {"name", "মিরপুর শাখা (সেকশন ১০)"}, {"address", "প্লট ৪, সেকশন ১০, মিরপুর, ঢাকা ১২১৬"},
              {"license_grade", "B"}, {"is_default", false}, {"is_active", true}};
  // An address of "TBD" counts as none, so this card shows the placeholder text instead of the
  // address.
  Json warehouse{{"id", "brn_store"}, {"name", "Tejgaon warehouse"}, {"address", "TBD"}, {"license_grade", "C"},
                 {"branch_kind", "warehouse"}, {"is_default", false}, {"is_active", true}};
  // The inactive branch appears on the Archived tab alone, which makes its card the sign that the
  // tab has changed.
  Json closed{{"id", "brn_closed"}, {"name", "Uttara branch (closed)"}, {"address", "Sector 7, Uttara, Dhaka 1230"},
              {"license_grade", "C"}, {"is_default", false}, {"is_active", false}};
  return Json::array({main, mirpur, warehouse, closed});
}

TEST(BranchesGallery, RendersTheListsFormsDetailAndDialogs) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // A fresh rig for each language and brightness keeps pages, routes and cached reads of one
      // combination out of the next one's pictures.
      TeamRig rig;
      rig.answerBranches(galleryBranches());
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/brn_main"), okData(Json{{"branch", galleryBranches()[0]}}));
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/brn_mirpur"), okData(Json{{"branch", galleryBranches()[1]}}));
      auto *screen = rig.openBranches(bn, brightness);
      ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branch-card-brn_store")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("branches-active"), bn, brightness));
      screen->selectTab(1);
      // Archived lists the active branches too, so waiting for one of their cards could succeed
      // before the tab has switched.
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("branch-card-brn_closed")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("branches-archived"), bn, brightness));

      rig.openNewBranch(true, bn, brightness);
      // The address stays empty on purpose of the picture: the form is caught with its save hint
      // showing and Save disabled. Grade B, chosen next, also shows the NCD fields disabled.
      rig.type(QStringLiteral("branch-field-name"), QStringLiteral("Gulshan 2"));
      rig.click(QStringLiteral("branch-grade-b"));
      ASSERT_TRUE(rig.shoot(QStringLiteral("branches-form-pharmacy"), bn, brightness));

      rig.openEditBranch(QStringLiteral("brn_main"), bn, brightness);
      // The fields exist only once the branch has been read; until then the edit page shows its
      // loading cards.
      ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branch-field-name")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("branches-form-edit"), bn, brightness));

      auto *detail = rig.openBranchDetail(QStringLiteral("brn_main"), bn, brightness);
      ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branch-edit-button")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("branches-detail"), bn, brightness));
      (void)detail;

      // The dialogs are taken on brn_mirpur because the default branch offers neither action: its
      // set-default and archive buttons are disabled.
      auto *second = rig.openBranchDetail(QStringLiteral("brn_mirpur"), bn, brightness);
      ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branch-edit-button")) != nullptr; }));
      // The call is not waited for, since it cannot finish until its dialog is answered, and the
      // dialog must first be photographed.
      fireAndForget(second->confirmSetDefault(), QStringLiteral("gallery"));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("branch-set-default-confirm")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("branches-set-default-dialog"), bn, brightness));
      // Cancelling here ends the set-default flow before its PIN step and clears the screen for
      // the archive dialog.
      rig.click(QStringLiteral("branch-set-default-dialog-cancel"));
      fireAndForget(second->confirmArchive(), QStringLiteral("gallery"));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("branch-archive-pin")) != nullptr; }));
      rig.type(QStringLiteral("branch-archive-pin"), QStringLiteral("1234"));
      ASSERT_TRUE(rig.shoot(QStringLiteral("branches-archive-dialog"), bn, brightness));
      rig.click(QStringLiteral("manager-pin-cancel"));
      // Gives the cancelled archive time to wind up while the rig it works on is still alive.
      rig.settle(40);
    }
  }
}

// Each page while its read is held unanswered: the list's still cards, the detail's and the edit form's.
TEST(BranchesGallery, RendersThePagesWhileTheirReadIsUnanswered) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      TeamRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), LoopbackHttpResponse::stalled());
      // The detail page and the edit form read the same address, so this one stalled route holds
      // both of them in their loading state.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/brn_main"), LoopbackHttpResponse::stalled());
      rig.openBranches(bn, brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("branches-loading")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("branches-loading"), bn, brightness));
      rig.openBranchDetail(QStringLiteral("brn_main"), bn, brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("branch-detail-loading")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("branches-detail-loading"), bn, brightness));
      rig.openEditBranch(QStringLiteral("brn_main"), bn, brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("branch-edit-loading")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("branches-form-edit-loading"), bn, brightness));
    }
  }
}

TEST(BranchesGallery, RendersAPhoneShopAndTheSamples) {
  for (const bool bn : {false, true}) {
    // A signed-in owner of a gadget shop; the null permission list leaves the rights to the role.
    TeamRig gadget({true, "owner", std::nullopt, BusinessVertical::gadget});
    gadget.answerBranches(galleryBranches());
    gadget.openBranches(bn, Brightness::light);
    ASSERT_TRUE(gadget.settleStepping([&] { return gadget.visible(QStringLiteral("branch-card-brn_main")) != nullptr; }));
    ASSERT_TRUE(gadget.shoot(QStringLiteral("branches-active-gadget"), bn, Brightness::light));
    gadget.openNewBranch(true, bn, Brightness::light);
    ASSERT_TRUE(gadget.shoot(QStringLiteral("branches-form-gadget"), bn, Brightness::light));

    // Signed out there is no client, so no route is set: the list fills itself with its samples
    // and shows the pill waited for below.
    TeamRig out({false});
    out.openBranches(bn, Brightness::dark);
    ASSERT_TRUE(out.settleStepping([&] { return out.visible(QStringLiteral("branches-active-mock-pill")) != nullptr; }));
    ASSERT_TRUE(out.shoot(QStringLiteral("branches-samples"), bn, Brightness::dark));
  }
}

}  // namespace
}  // namespace tavro::team_screens_test
