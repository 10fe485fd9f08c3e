// Renders the activity log in English and Bengali, light and dark, to PNG files under <build>/gallery: the
// list with its filters set (rows of every severity, long Bengali names, notes, day headers), loading, empty,
// failed, the sample strip while signed out, and the detail sheet closed and with its raw record open.
#include "tests/tavrolinde_mobile/screens/activity/activity_test_support.h"

#include <gtest/gtest.h>

namespace tavro::activity_test {
namespace {

// Six entries listed newest first, from 9 June 2026 back to 2 June, so the log has three days to
// head. The dates are fixed, and 9 June is the day the rig's clock counts as today, so the
// pictures do not change with the day they are made on.
std::vector<Json> galleryEntries() {
  const QDate today(2026, 6, 9);
  // Takes the hour and minute as Dhaka wall time, so an entry stays under the day written here
  // whatever zone the machine is in.
  const auto at = [](QDate day, int hour, int minute) { return dhakaSeconds(day, QTime(hour, minute)); };
  return {
      entryJson("g1", "sale.voided", at(today, 11, 42),
                Json{{"actor_name", "মোছাম্মৎ ফারজানা আক্তার চৌধুরী"}, {"actor_role", "pharmacist"}, {"target_id", "sal_0b3c5d7e-91aa-4f3e"},
                     {"ip", "203.0.113.24"}, {"device_id", "dev_pos_counter_2"},
                     {"diff_json", R"({"prior_status":"completed","new_status":"voided","reason":"গ্রাহক ভুল ওষুধ নিয়েছেন, ফেরত দিয়েছেন","total_paisa":128405050,"manager_pin":"4321"})"}}),
      entryJson("g2", "compliance.violation_detected", at(today, 10, 5),
                Json{{"actor_name", nullptr}, {"actor_role", "system"}, {"target_table", "batches"}, {"target_id", "bat_expired_9913"},
                     {"diff_json", R"({"batch_no":"BX-2291","expiry_date":"2026-05-31T00:00:00Z"})"}}),
      entryJson("g3", "product.batch_updated", at(today, 9, 15),
                Json{{"actor_name", "Owner"}, {"actor_role", "owner"}, {"target_table", "products"}, {"target_id", "prd_napa_extend_665"},
                     {"diff_json", R"({"old_price":1050,"new_price":1200,"qty":{"from":20,"to":35}})"}}),
      entryJson("g4", "passkey.login", at(today.addDays(-1), 21, 3),
                Json{{"actor_name", "Rahim Uddin"}, {"target_table", "users"}, {"target_id", "usr_cashier"}}),
      entryJson("g5", "device.revoked", at(today.addDays(-1), 8, 30),
                Json{{"actor_name", "Owner"}, {"target_table", "devices"}, {"target_id", "dev_pos_old_laptop"}}),
      entryJson("g6", "supplier_return.attachment_added", at(QDate(2026, 6, 2), 14, 0),
                Json{{"actor_name", "Nusrat Jahan"}, {"actor_role", "admin"}, {"target_table", "supplier_returns"}, {"target_id", "srt_2026_0042"}}),
  };
}

TEST(ActivityGallery, RendersTheLogInItsStates) {
  // Each pass makes six pictures, 24 over the four passes. Language and brightness go to shoot
  // along with the name, since the names alone repeat from pass to pass.
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        // Each state gets a rig of its own in its own block, so a route, a filter or loaded rows
        // from one picture cannot reach the next.
        ActivityRig rig;
        // The kind filtered as the server does.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), [](const LoopbackHttpRequest &request) {
          // With no kind in the query this is an empty string, and an empty prefix matches all the
          // actions, so the first, unfiltered load gets all six entries.
          const std::string kind = request.query.queryItemValue(QStringLiteral("kind")).toStdString();
          std::vector<Json> kept;
          for (const Json &entry : galleryEntries()) {
            // rfind with position 0 tests the start of the action only: for "sale" it keeps g1
            // ("sale.voided") and drops "supplier_return.attachment_added" and the rest.
            if (entry["action"].get<std::string>().rfind(kind, 0) == 0) kept.push_back(entry);
          }
          // No cursor and no further page, so scrolling or a tall window brings no second request.
          return okData(pageJson(kept, nullptr, false));
        });
        // The route has to be set before the screen opens, because opening it starts the first
        // load.
        rig.openScreen({900, 900}, bn, brightness);
        ASSERT_TRUE(rig.waitLoaded());
        ASSERT_TRUE(rig.shoot(QStringLiteral("activity-log"), bn, brightness));
        rig.press(QStringLiteral("activity-filter-chip-sale"));
        // The copy starts from the filter as it stands after the chip press, and kind is not among
        // the fields given, so the chip's choice is drawn together with the severity and the
        // start. The route above reads kind alone: severity and since change how the filters look
        // here, not which rows come back.
        rig.container->set(activityLogFilterProvider, rig.filter().copyWith({.severity = AuditSeverity::warning, .actionType = {}, .userId = {}, .since = 1780272000, .until = {}}));
        ASSERT_TRUE(rig.waitLoaded());
        rig.settle(80);
        ASSERT_TRUE(rig.shoot(QStringLiteral("activity-log-filtered"), bn, brightness));
      }
      {
        // No route is set in this block. The empty state rests on what the rig's server answers by
        // default, so a change to that default shows up here.
        ActivityRig rig;
        rig.openScreen({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.waitLoaded());
        ASSERT_TRUE(rig.shows(QStringLiteral("activity-empty")));
        ASSERT_TRUE(rig.shoot(QStringLiteral("activity-log-empty"), bn, brightness));
      }
      {
        ActivityRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"),
                         LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "server_error"}, {"message", "Server error"}}}}));
        rig.openScreen({900, 760}, bn, brightness);
        // waitLoaded would not do here, as a first page that failed does not count as loaded; the
        // error itself is the sign that the answer has arrived.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("activity-error")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("activity-log-error"), bn, brightness));
      }
      {
        ActivityRig rig;
        // The answer never comes, which holds the placeholders on screen for as long as the
        // picture takes. Waiting for the load to end would therefore fail.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), LoopbackHttpResponse::stalled());
        rig.openScreen({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("activity-skeleton")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("activity-log-loading"), bn, brightness));
      }
      {
        // An empty role opens the rig signed out. The samples come from the device, so no route is
        // needed.
        ActivityRig rig(RigOptions{std::nullopt});
        rig.openScreen({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.waitLoaded());
        ASSERT_TRUE(rig.shoot(QStringLiteral("activity-log-samples"), bn, brightness));
      }
    }
  }
}

TEST(ActivityGallery, RendersTheDetailSheet) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      ActivityRig rig;
      // One fixed answer is enough, as no filter is touched in this test.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), okData(pageJson(galleryEntries(), nullptr, false)));
      rig.openScreen({900, 900}, bn, brightness);
      ASSERT_TRUE(rig.waitLoaded());
      // g1 is the entry with the fullest record: a reason in Bengali, a large amount and several
      // fields, so the sheet and its raw view are drawn with long content.
      QTest::mouseClick(rig.visible(QStringLiteral("activity-row-g1")), Qt::LeftButton);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("activity-detail-sheet")); }));
      // The closed sheet is taken first, since the press below opens the raw record on the same
      // sheet.
      ASSERT_TRUE(rig.shoot(QStringLiteral("activity-detail"), bn, brightness, 300));
      rig.press(QStringLiteral("activity-detail-toggle-diff"));
      ASSERT_TRUE(rig.shoot(QStringLiteral("activity-detail-raw"), bn, brightness, 200));
    }
  }
}

// Entries the server sent with the acting user's id only (work queued at the till and pushed later): the log and
// the sheet name each person from the staff the device knows.
TEST(ActivityGallery, RendersTheLogAndTheSheetNamingThePeopleTheServerLeftUnnamed) {
  const QDate today(2026, 6, 9);
  // The name and role are given as null on purpose: entryJson puts in a name of its own when none
  // is passed, and the row would then have nothing to look up. The hour is the only part of the
  // time that varies, which keeps the list newest first.
  const auto by = [&](const std::string &id, const char *action, const char *user, int hour, const char *table, const char *target) {
    return entryJson(id, action, dhakaSeconds(today, QTime(hour, 10)),
                     Json{{"actor_user_id", user}, {"actor_name", nullptr}, {"actor_role", nullptr}, {"target_table", table},
                          {"target_id", target}, {"device_id", "dev_pos_counter_2"}});
  };
  // Three ways to a name: usr_farzana is on the staff list routed below, usr_1 is the signed-in
  // user and is not on it, and n4 has no user at all, so it stays automatic work.
  const std::vector<Json> entries{
      by("n1", "sale.completed", "usr_farzana", 11, "sales", "sal_0b3c5d7e-91aa-4f3e"),
      by("n2", "sale.refunded", "usr_farzana", 10, "sales", "sal_77aa01c2-5d1e-4b0a"),
      by("n3", "expense.create", "usr_1", 9, "expenses", "exp_9f1e2d3c"),
      entryJson("n4", "compliance.violation_detected", dhakaSeconds(today, QTime(8, 0)),
                Json{{"actor_user_id", nullptr}, {"actor_name", nullptr}, {"actor_role", "system"}, {"target_table", "batches"},
                     {"target_id", "bat_expired_9913"}}),
  };
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      ActivityRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), okData(pageJson(entries, nullptr, false)));
      // The list holds one person only, with a long Bengali name that has to fit both the row and
      // the sheet, also on the English pages.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"),
                       okData(Json{{"items", Json::array({{{"id", "usr_farzana"}, {"email", "farzana@example.com"},
                                                           {"name", "মোছাম্মৎ ফারজানা আক্তার চৌধুরী"}, {"role", "cashier"}}})}}));
      rig.openScreen({1280, 720}, bn, brightness);
      ASSERT_TRUE(rig.waitLoaded());
      ASSERT_TRUE(rig.shoot(QStringLiteral("activity-log-named"), bn, brightness));
      QTest::mouseClick(rig.visible(QStringLiteral("activity-row-n1")), Qt::LeftButton);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("activity-detail-sheet")); }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("activity-detail-named"), bn, brightness, 300));
    }
  }
}

}  // namespace
}  // namespace tavro::activity_test
