// Renders of the Data & privacy pages in both languages and both themes: the export list loading, listed,
// failed and empty, and the deletion form with a refusal and its scheduled notice.
#include "tavrolinde_mobile/src/screens/settings/data_export_screen.h"
#include "tavrolinde_mobile/src/screens/settings/delete_account_screen.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tests/tavrolinde_mobile/screens/settings/data_privacy_fixture.h"

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// Drives the real pages into one state after another and takes a picture of each, with assertions
// mostly limited to the state being reached and the shot succeeding. Gated replies freeze the
// passing states, such as loading and downloading, for as long as the picture needs. A fresh rig
// is built for each starting condition, so no queued reply or notice carries over. The manifest
// built here feeds the loading and list pictures; its mix of large, small and zero counts shows
// enabled and disabled tiles together.
Json galleryEntities() {
  const auto entity = [](const char *key, qint64 rows) {
    return Json{{"entity", key}, {"row_count", rows}, {"download_url", std::string("/dl/") + key + ".csv"}};
  };
  return Json::array({entity("products", 12480), entity("batches", 3105), entity("customers", 842), entity("customer_settlements", 97),
                      entity("sales", 152021), entity("sale_items", 410388), entity("goods_receipts", 0), entity("stock_movements", 88120)});
}

TEST(DataPrivacyGallery, TheExportListLoadingListedFailedAndEmpty) {
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      SettingsSetup setup;
      setup.bengali = bengali;
      setup.brightness = brightness;
      setup.size = QSize(1100, 760);
      {
        DataPrivacyRig rig(setup);
        // Two separate gates are needed: the manifest is let through for the list picture while
        // the download stays held for the one after it.
        auto gate = test::LoopbackHttpGate::create();
        LoopbackHttpResponse held = okData(Json{{"entities", galleryEntities()}});
        held.gate = gate;
        rig.fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/exports/data/manifest"), held);
        auto downloadGate = test::LoopbackHttpGate::create();
        LoopbackHttpResponse slow = LoopbackHttpResponse::text(200, "id\n", "text/csv");
        slow.gate = downloadGate;
        // Queued before the page opens, although the request comes only with the click on the
        // tile.
        rig.fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/dl/sales.csv"), slow);
        rig.open("/home/settings/data-export");
        // Taken while the manifest is still held, so the placeholders cannot have given way to the
        // list.
        EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("data-export-loading")));
        gate->release();
        ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.shown("data-export-list") != nullptr; }));
        EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("data-export-list")));
        rig.fixture.click("export-entity-sales");
        EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("data-export-downloading")));
        // Chosen while the download is held, so it is in force when the file reaches the dialog. A
        // cancel brings up a snack bar, which gives the next wait something to see; a successful
        // save shows none.
        rig.answerSaves(SaveAnswer::cancel);
        downloadGate->release();
        ASSERT_TRUE(rig.fixture.settleUntil([&] { return !rig.fixture.snack().isEmpty(); }));
        // The window is switched as it closes, to be read as the render showed it: the notice that came after
        // would lie over the sidebar's rows.
        AppSnackBarMessenger::of(&rig.fixture.window).hideCurrent();
      }
      {
        DataPrivacyRig rig(setup);
        // A route rather than a queued reply, so that a repeated request gets the same 403 and the
        // page settles on its error.
        rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/exports/data/manifest"), errorCode(403, "forbidden"));
        rig.open("/home/settings/data-export");
        ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.shown("data-export-error") != nullptr; }));
        EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("data-export-error")));
      }
      {
        DataPrivacyRig rig(setup);
        rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/exports/data/manifest"), okData(Json{{"entities", Json::array()}}));
        rig.open("/home/settings/data-export");
        ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.shown("data-export-empty") != nullptr; }));
        EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("data-export-empty")));
      }
    }
  }
}

TEST(DataPrivacyGallery, TheDeletionFormWithARefusalAndTheScheduledNotice) {
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      SettingsSetup setup;
      setup.bengali = bengali;
      setup.brightness = brightness;
      setup.size = QSize(1100, 860);
      DataPrivacyRig rig(setup);
      // The first confirmation is refused with a 422 and the second is accepted, so the order of
      // these replies sets the order of the pictures.
      rig.fixture.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/tenants/me/self-delete"),
                                 {errorCode(422, "invalid_password"), okData(Json{{"scheduled", true}})});
      rig.open("/home/settings/delete-account");
      ASSERT_NE(rig.fixture.shown("delete-account-screen"), nullptr);
      rig.fixture.type("delete-account-slug", QStringLiteral("shanti"));
      rig.fixture.type("delete-account-password", QStringLiteral("wrong-pass"));
      // Submitting just opens the confirmation; the click on its confirm button is what leads to
      // the server's answer.
      rig.fixture.click("delete-account-submit");
      EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("delete-account-confirm")));
      rig.fixture.click("delete-account-confirm");
      ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.shown("delete-account-password-error") != nullptr; }));
      EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("delete-account-error")));
      // Sent again without retyping. The form still holds "wrong-pass", and it is the queued
      // second reply, not the password, that makes this attempt succeed.
      rig.fixture.click("delete-account-submit");
      rig.fixture.click("delete-account-confirm");
      ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.shown("delete-account-scheduled") != nullptr; }));
      EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("delete-account-scheduled")));
    }
  }
}

TEST(DataPrivacyGallery, ThePagesAStaffMemberSees) {
  for (const bool bengali : {false, true}) {
    SettingsSetup setup;
    setup.bengali = bengali;
    SettingsUser user;
    // An admin may open the export list but still gets the owner-only view on the deletion page.
    user.role = QStringLiteral("admin");
    setup.user = user;
    DataPrivacyRig rig(setup);
    rig.open("/home/settings/delete-account");
    EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("delete-account-owner-only")));
    SettingsUser cashier;
    cashier.role = QStringLiteral("cashier");
    // The user changes inside the running program, so the same window serves both pictures. A
    // cashier is needed for the second one, since an admin would be shown the list.
    rig.fixture.signIn(cashier);
    // Goes straight to the route instead of pushing it above the deletion page, then lets the
    // window settle before the picture.
    rig.fixture.router().go(QStringLiteral("/home/settings/data-export"));
    SettingsFixture::settle(80);
    EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("data-export-not-allowed")));
  }
}

}  // namespace
}  // namespace tavro::settings_test
