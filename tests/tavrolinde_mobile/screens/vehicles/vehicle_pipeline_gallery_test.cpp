// Renders the leads inbox and the test drives in English and Bengali, light and dark, to PNG files under
// <build>/gallery: the inbox with its cards (an offer below the floor, a backup lead, an assigned lead, long
// Bengali names), the filter open, the assign dialog, the lead sheet with its offer and with an error; the
// test-drive tabs with rows and their buttons, and the propose sheet.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_pipeline_rig.h"
#include "tests/support/hold_still.h"

#include <QComboBox>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace vehicle_pipeline_gallery_test {

// Passed as the Bengali flag of the rig's open calls and of the picture names: false is English,
// true is Bengali.
const bool kLanguages[] = {false, true};
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};
// The same instant that serverLead() counts back from. The drives below are placed before and
// after it, which makes them past or upcoming.
const QDateTime kNow(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC);

// Builds on pipelineUser(), so the user is still "usr_1"; the role and the permissions are set on
// top of that.
VehicleRigOptions supervisor() {
  VehicleRigOptions options = pipelineUser();
  options.role = QStringLiteral("supervisor");
  options.permissions = QStringList{QStringLiteral("customers.manage"), QStringLiteral("inventory.manage"), QStringLiteral("staff.view")};
  return options;
}

// Puts the unit straight into the mirror and leaves the staff and the leads to the loopback
// server. It has to run before the inbox is opened, because the page asks for its leads when it
// opens.
void seedInbox(PipelineRig &rig) {
  // The floor is 125000000 paisa and the offer served below is 120000000 for this same unit, so
  // that card shows an offer 5000000 paisa under the floor.
  rig.storeUnit(QStringLiteral("veh_floor"), Json{{"floor_price_paisa", 125000000}, {"vin_chassis", "NZT260-7012211"}});
  // The second user has an empty name, so the pictures also cover a member of staff for whom the
  // server gives no name but an email.
  rig.server.route(QStringLiteral("GET"), kUsersPath,
                   dataAnswer(Json{{"items", Json::array({staffUser("usr_7", "রফিকুল ইসলাম চৌধুরী", "rafiq@motors.test"),
                                                          staffUser("usr_8", "", "karim.uddin@motors.test")})},
                                   {"page", 1}, {"limit", 100}, {"has_more", false}}));
  // The leads are one, two and three hours old, newest first. The cursor tells the page that the
  // list goes on after them.
  rig.server.route(QStringLiteral("GET"), kLeadsPath,
                   dataAnswer(Json{{"items", Json::array({
                                                 serverLead(QStringLiteral("l-offer"), "new", 1,
                                                            Json{{"lead_type", "offer"}, {"offer_paisa", 120000000}, {"vehicle_unit_id", "veh_floor"},
                                                                 {"name", "মোহাম্মদ আব্দুল্লাহ আল মামুন চৌধুরী"},
                                                                 {"message", "I can pay in cash this week if the price comes down a little; please call after 6 pm."}}),
                                                 serverLead(QStringLiteral("l-backup"), "new", 2,
                                                            Json{{"is_backup", true}, {"vehicle_unit_id", "veh_floor"}, {"source", "phone"}}),
                                                 serverLead(QStringLiteral("l-assigned"), "new", 3,
                                                            Json{{"assigned_user_id", "usr_7"}, {"lead_type", "test_drive"}, {"source", "walk_in"}}),
                                             })},
                                   {"next_cursor", "3"}}));
}

TEST(VehiclePipelineGallery, RendersTheLeadsInbox) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      PipelineRig rig(supervisor());
      seedInbox(rig);
      rig.openInbox(bn, brightness);
      ASSERT_TRUE(rig.inboxIdle());
      // The assign button of the last lead served is the sign that the cards are drawn. An idle
      // list alone doesn't prove that, and the picture would be taken too early.
      ASSERT_TRUE(rig.settleAdvancing([&] { return rig.visible(QStringLiteral("vehicle-lead-assign-to-l-assigned")) != nullptr; }));
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-leads-inbox"), bn, brightness));
      // The filter open: the menu is a window of its own, painted where it opened.
      auto *button = rig.visible<QPushButton>(QStringLiteral("vehicle-leads-assignee-filter"));
      ASSERT_TRUE(button);
      QMenu *menu = rig.inbox->filterMenu();
      // popup() returns at once, where exec() would run its own event loop and hold the test until
      // the menu closed.
      menu->popup(button->mapToGlobal(QPoint(0, button->height())));
      rig.settle(200);
      test::holdStill(rig.window());
      // Grabbing the window renders the window and its child widgets. The menu isn't one of them,
      // so it is grabbed separately and painted on top.
      QImage shot = rig.window()->grab().toImage();
      {
        // The painter lives in a block of its own, so it has finished with the image before the
        // image is saved.
        QPainter painter(&shot);
        // For a top-level menu pos() is in screen coordinates; mapping it into the window puts the
        // menu at the same spot in the picture as on the screen.
        painter.drawPixmap(rig.window()->mapFromGlobal(menu->pos()), menu->grab());
      }
      EXPECT_TRUE(shot.save(test::galleryPath(QStringLiteral("vehicle-leads-filter"), bn, brightness)));
      // An open popup takes the mouse input, so it is hidden before the card's button is clicked.
      menu->hide();
      rig.click(QStringLiteral("vehicle-lead-assign-to-l-offer"));
      // The staff come from the server, so the dialog can be open before its options are there.
      // Waiting for usr_7 keeps an empty dialog out of the picture.
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-lead-assign-option-usr_7")) != nullptr; }));
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-leads-assign"), bn, brightness));
    }
  }
}

TEST(VehiclePipelineGallery, RendersTheEmptyAndFailedInboxAndTheLeadSheet) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        // Each state has a rig in a block of its own, so the first window and its sheet are gone
        // before the failing inbox is built.
        PipelineRig rig;
        // No items and no cursor: whichever tab is asked for comes back empty, so the negotiating
        // tab below is drawn without cards.
        rig.server.route(QStringLiteral("GET"), kLeadsPath, dataAnswer(Json{{"items", Json::array()}}));
        rig.openInbox(bn, brightness);
        ASSERT_TRUE(rig.inboxIdle());
        rig.click(QStringLiteral("vehicle-leads-tab-negotiating"));
        ASSERT_TRUE(rig.inboxIdle());
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-leads-empty"), bn, brightness));
        // Stored before the sheet is opened, so that the sheet finds the unit when it fills its
        // list. It is booked, which leads to the error picture further down.
        rig.storeUnit(QStringLiteral("veh_1"), Json{{"vin_chassis", "NZT260-7012211"}, {"status", "booked"}});
        rig.click(QStringLiteral("vehicle-lead-fab-new"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-lead-create-submit")) != nullptr; }));
        auto *type = rig.visible<QComboBox>(QStringLiteral("vehicle-lead-create-type"));
        // The offer type is chosen first because the offer field is hidden for other types, and
        // the rig types into visible fields.
        type->setCurrentIndex(type->findData(QStringLiteral("offer")));
        rig.settle();
        rig.type(QStringLiteral("vehicle-lead-create-name"), QStringLiteral("Nusrat Jahan"));
        rig.type(QStringLiteral("vehicle-lead-create-phone"), QStringLiteral("01911000333"));
        rig.type(QStringLiteral("vehicle-lead-create-offer"), QStringLiteral("1,250,000"));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-lead-sheet-offer"), bn, brightness));
        auto *unit = rig.visible<QComboBox>(QStringLiteral("vehicle-lead-create-unit"));
        // An offer on a booked unit is refused, so after the submit the sheet is still open with
        // its error line and the typed values, which is the state to picture.
        unit->setCurrentIndex(unit->findData(QStringLiteral("veh_1")));
        rig.click(QStringLiteral("vehicle-lead-create-submit"));
        rig.settle();
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-lead-sheet-error"), bn, brightness));
      }
      {
        VehicleRigOptions options = pipelineUser();
        // The provider hands out a null repository, so the inbox has no mirror to load its leads
        // from and ends in its failed state.
        options.extraOverrides.push_back(overrideWithValue(vehicleLeadsRepositoryProvider, std::shared_ptr<VehicleLeadsRepository>()));
        PipelineRig rig(options);
        rig.openInbox(bn, brightness);
        // Waits for the retry button and not for inboxIdle(), since the button itself is what
        // marks the failed state.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-leads-retry")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-leads-failed"), bn, brightness));
      }
    }
  }
}

TEST(VehiclePipelineGallery, RendersTheTestDrives) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      // The inner lambda sets one option and pipelineUser() then adds the user id. No drives route
      // is set in this test, so the rows pictured are the ones stored in the mirror below.
      PipelineRig rig(pipelineUser([] {
        VehicleRigOptions options;
        options.refusedPort = true;
        return options;
      }()));
      // serverDrive() points to veh_1 and vld_1 unless told otherwise, so this unit and the lead
      // after it give the rows their chassis number and their long Bengali name.
      rig.storeUnit(QStringLiteral("veh_1"), Json{{"vin_chassis", "NZT260-7012211"}});
      rig.storeLead(serverLead(QStringLiteral("vld_1"), "test_drive", 1, Json{{"name", "মোহাম্মদ আব্দুল্লাহ আল মামুন চৌধুরী"}}));
      rig.storeDrive(serverDrive(QStringLiteral("tdb_req"), "requested", kNow.addDays(1), Json{{"note", "Wants to try it on the highway, bring the papers"}}));
      rig.storeDrive(serverDrive(QStringLiteral("tdb_conf"), "confirmed", kNow.addDays(2)));
      // Requested but already a day past, with a unit and a lead that aren't in the mirror. The
      // row has to be drawn from its bare ids.
      rig.storeDrive(serverDrive(QStringLiteral("tdb_gone"), "requested", kNow.addDays(-1), Json{{"vehicle_unit_id", "veh_unknown_0042"}, {"vehicle_lead_id", "vld_x"}}));
      rig.storeDrive(serverDrive(QStringLiteral("tdb_done"), "done", kNow.addDays(-3)));
      rig.openDrives(bn, brightness);
      ASSERT_TRUE(rig.drivesIdle());
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-test-drives-upcoming"), bn, brightness));
      rig.click(QStringLiteral("vehicle-test-drive-tab-done"));
      ASSERT_TRUE(rig.drivesIdle());
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-test-drives-done"), bn, brightness));
      // None of the stored drives is a no-show, so this tab gives the empty state.
      rig.click(QStringLiteral("vehicle-test-drive-tab-no_show"));
      ASSERT_TRUE(rig.drivesIdle());
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-test-drives-empty"), bn, brightness));
      rig.click(QStringLiteral("vehicle-test-drive-fab-new"));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-test-drive-submit")) != nullptr; }));
      // Submitted with nothing filled in, so the picture shows how the sheet answers an untouched
      // form.
      rig.click(QStringLiteral("vehicle-test-drive-submit"));
      rig.settle();
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-test-drive-propose"), bn, brightness));
    }
  }
}

}  // namespace vehicle_pipeline_gallery_test
}  // namespace tavro::vehicles_test
