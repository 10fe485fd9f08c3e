// Renders the bell with its badge and the notification panel (a list of every kind, loading, empty, failed) in
// English and Bengali, light and dark, to PNG files under <build>/gallery.
#include "tests/tavrolinde_mobile/screens/notifications/notifications_test_support.h"

#include <gtest/gtest.h>

namespace tavro::notifications_test {
namespace {

// Drives the bell and panel through their states for both languages and both brightnesses and
// saves five pictures for each pairing, twenty in all. Every state gets its own block and its own
// rig, so routes and widgets from one picture cannot leak into the next. Routes are set first,
// then the bell and panel are opened, and the picture is taken once the widget that marks the
// state is showing. The checks are that the state appears and that the shot succeeds; no picture
// is compared with a stored one here.
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};

// Eight rows from 30 seconds to nine days old, the first three unread and the rest read, with a
// long Bengali name and long announcement texts among them.
Json everyKind() {
  Json items = Json::array();
  // ago counts seconds back from kNow, so 3600 * 3 is three hours. Rows are listed in the order
  // they are added, newest first.
  const auto add = [&](const char *id, const char *kind, const Json &payload, qint64 ago, bool read, const char *severity) {
    items.push_back(Json{{"id", id}, {"kind", kind}, {"payload", payload}, {"severity", severity}, {"created_at", kNow - ago}, {"read", read}});
  };
  add("n1", "order_placed", Json{{"order_no", "WEB-2001"}, {"total_minor", 125050}, {"item_count", 3}, {"payment_method", "cod"}}, 30, false, "info");
  // 90 seconds is 1.5 minutes, which the age wording rounds to 2m; the count of 1234 is long
  // enough to need a thousands separator.
  add("n2", "expiry_warning", Json{{"item_count", 1234}, {"window_days", 30}}, 90, false, "critical");
  add("n3", "stock_digest", Json{{"low_stock_count", 7}, {"near_expiry_count", 12}}, 3600 * 3, false, "warning");
  add("n4", "shift_closed", Json{{"drift_minor", -2500}, {"cashier_name", "মোহাম্মদ আবদুল্লাহ আল মামুন"}}, 3600 * 5, true, "info");
  add("n5", "platform_announcement",
      Json{{"title", "Scheduled maintenance tonight for every shop on the platform"}, {"title_bn", "আজ রাতে সব দোকানের জন্য নির্ধারিত রক্ষণাবেক্ষণ"},
           {"body", "Sync pauses from 2 to 3 AM. Sales made meanwhile are kept on this device and sent when the service returns."},
           {"body_bn", "রাত ২টা থেকে ৩টা পর্যন্ত সিঙ্ক বন্ধ থাকবে। এ সময়ের বিক্রি এই ডিভাইসে থাকবে এবং সেবা ফিরলে পাঠানো হবে।"}},
      86400, true, "info");
  add("n6", "void_refund", Json{{"action", "refund"}, {"amount_minor", 4500000}, {"sale_no", "S-1042"}, {"actor_name", "Karim"}}, 86400 * 2, true, "warning");
  add("n7", "device_offline", Json{{"device_label", "Front counter (till 2)"}, {"hours_offline", 6}}, 86400 * 3, true, "warning");
  // An unknown kind with an empty payload puts the general fallback wording in the picture.
  add("n8", "something_new", Json::object(), 86400 * 9, true, "info");
  return Json{{"items", items}, {"has_more", false}};
}

// ASSERT leaves the whole test, so the first state that fails to appear also leaves the later
// languages and brightnesses undrawn.
TEST(NotificationsGallery, RendersTheBellAndThePanel) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      {
        BellRig rig;
        // capped decides the badge text, so this shows the "99+" form and not 150.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications/unread-count"), okData(Json{{"count", 150}, {"capped", true}}));
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications"), okData(everyKind()));
        NotificationBell *bell = rig.openBell({600, 760}, bn, brightness);
        // The badge depends on the server's answer, so the shot has to wait for it. isVisibleTo
        // asks about the badge relative to the bell, whether or not the window itself is on
        // screen.
        ASSERT_TRUE(rig.settleUntil([&] { return bell->findChild<QLabel *>(QStringLiteral("notification-bell-badge"))->isVisibleTo(bell); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("notification-bell"), bn, brightness));
        rig.openPanel();
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("notifications-row-n1")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("notifications-panel"), bn, brightness, 400));
      }
      {
        BellRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications"), okData(Json{{"items", Json::array()}}));
        rig.openBell({1000, 760}, bn, brightness);
        rig.openPanel();
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("notifications-empty")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("notifications-panel-empty"), bn, brightness, 400));
      }
      {
        BellRig rig;
        // The stalled answer keeps the first load pending, so the loading state lasts while the
        // picture is taken.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications"), LoopbackHttpResponse::stalled());
        rig.openBell({1000, 760}, bn, brightness);
        rig.openPanel();
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("notifications-loading")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("notifications-panel-loading"), bn, brightness, 400));
      }
      {
        BellRig rig;
        // A refused first load has no rows to fall back on, which brings up the error state.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications"), refusal(400, "bad_request", "Bad request"));
        rig.openBell({1000, 760}, bn, brightness);
        rig.openPanel();
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("notifications-error")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("notifications-panel-error"), bn, brightness, 400));
      }
    }
  }
}

}  // namespace
}  // namespace tavro::notifications_test
