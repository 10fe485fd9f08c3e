// What each kind of notification says in English and Bengali, how old it reads and where a tap leads.
#include "tavrolinde_mobile/src/screens/notifications/notification_copy.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

using Json = nlohmann::ordered_json;

// Tables of inputs and expected wording pin three functions: notificationCopy turns a kind and its
// JSON payload into a title and body, notificationAge turns two times into words, and
// notificationRoute gives a page or nothing. The rows are plain calls with no server or widget,
// and they share no state, so their order does not matter. Row checks use EXPECT, so one wrong row
// does not hide the ones after it. Malformed JSON in a row makes the parse throw, which fails that
// test instead of passing an empty payload on.
Json parsed(const char *text) { return Json::parse(text); }

// A missing or unusable field does not blank the notice: a count falls back to 0, and a bare
// order_placed keeps its separators around the empty parts. Where a part is optional, the wording
// changes instead: a blank cashier_name drops "Closed by", an offer of 0 becomes "got in touch",
// and a scheduled_at that is 0, negative or absent reads "No time given". A kind the code does not
// know still gets a general title and body.
TEST(NotificationCopyTest, EachKindTellsItsPayload) {
  const struct {
    const char *kind;
    // Counts may come as numbers or as text. "12" reads as 12, but "1.5" and true read as 0, while
    // the number 12345.9 loses its fraction and shows as 12,345.
    const char *payload;
    const char *title;
    // Money arrives in hundredths, under _minor and _paisa names alike: 125050 gives Tk 1,250.50,
    // and a whole amount such as 2500 drops the decimals and gives Tk 25. The sign of drift_minor
    // picks the wording, so -2500 is "short", 1050 is "over" and 0 is "balanced".
    const char *body;
  } cases[] = {
      {"stock_digest", "{}", "Stock digest", "0 low on stock · 0 near expiry"},
      {"stock_digest", R"({"low_stock_count":"12","near_expiry_count":"1.5"})", "Stock digest", "12 low on stock · 0 near expiry"},
      {"stock_digest", R"({"low_stock_count":12345.9,"near_expiry_count":true})", "Stock digest", "12,345 low on stock · 0 near expiry"},
      {"expiry_warning", R"({"item_count":3,"window_days":30})", "Expiry warning", "3 batches entered the 30-day window"},
      {"order_placed", "{}", "New order", " · Tk 0 · 0 items · "},
      {"order_placed", R"({"order_no":"WEB-1042","total_minor":125050,"item_count":3,"payment_method":"bkash"})", "New order",
       "WEB-1042 · Tk 1,250.50 · 3 items · bkash"},
      {"shift_closed", R"({"drift_minor":-2500})", "Shift closed", "Drawer short Tk 25"},
      {"shift_closed", R"({"drift_minor":0,"cashier_name":"  Rahim  "})", "Shift closed", "Closed by Rahim · drawer balanced"},
      {"shift_closed", R"({"drift_minor":1050,"cashier_name":"   "})", "Shift closed", "Drawer over Tk 10.50"},
      {"sms_credits_low", R"({"balance":40,"threshold":50})", "SMS credits low", "40 credits left — alerts start at 50"},
      {"payment_received", R"({"amount_minor":50000,"provider":"nagad"})", "Payment received", "Tk 500 via nagad"},
      {"rx_uploaded", "{}", "Prescription uploaded", "A prescription is waiting for review"},
      {"void_refund", R"({"amount_minor":99900})", "Sale voided", "Tk 999"},
      {"void_refund", R"({"action":"refund","amount_minor":100,"sale_no":"S-7","actor_name":"Karim"})", "Sale refunded",
       "Tk 1 · S-7 · Karim"},
      {"device_offline", R"({"device_id":"dev_1","hours_offline":"6"})", "Device offline", "dev_1 has not synced for 6 hours"},
      {"device_offline", R"({"device_label":"Front till","device_id":"dev_1","hours_offline":6})", "Device offline",
       "Front till has not synced for 6 hours"},
      {"vehicle_lead_new", R"({"offer_paisa":0})", "New buyer lead", "A buyer got in touch"},
      {"vehicle_lead_new", R"({"offer_paisa":150000000})", "New buyer lead", "A buyer offered Tk 1,500,000"},
      {"vehicle_booking_new", R"({"deposit_paisa":5000000,"agreed_price_paisa":250000000})", "New booking",
       "Deposit Tk 50,000 against Tk 2,500,000"},
      {"test_drive_new", R"({"scheduled_at":0})", "Test drive requested", "No time given"},
      {"test_drive_new", R"({"scheduled_at":-5})", "Test drive requested", "No time given"},
      {"test_drive_new", "{}", "Test drive requested", "No time given"},
      // 2025-01-15 08:30 UTC is 14:30 in Dhaka.
      {"test_drive_new", R"({"scheduled_at":1736929800000})", "Test drive requested", "Requested for 15 Jan, 2:30 PM"},
      {"vehicle_lead_assigned", "{}", "A lead was assigned to you", "Follow up with the buyer"},
      {"vehicle_doc_expiring", R"({"expired_count":2,"within_30_count":5})", "Vehicle papers expiring", "2 expired · 5 within 30 days"},
      {"domain_expiring", R"({"hostnames":["shop.example.com","www.shop.example.com"],"days_left":7})", "Custom domain expiring",
       "shop.example.com is released in 7 days"},
      {"domain_expiring", R"({"hostnames":["shop.example.com"],"days_left":0})", "Custom domain expiring",
       "shop.example.com can be released today"},
      {"domain_expiring", R"({"hostnames":"shop.example.com"})", "Custom domain expiring", " can be released today"},
      {"domain_displaced", R"({"hostname":"shop.example.com"})", "Custom domain taken", "shop.example.com was claimed by another business"},
      {"platform_announcement", R"({"title":"Maintenance","body":"Tonight 2–3 AM"})", "Maintenance", "Tonight 2–3 AM"},
      {"platform_announcement", "{}", "Announcement", "An announcement for your business"},
      {"something_new", R"({"x":1})", "Notification", "Something happened at your shop"},
  };
  for (const auto &c : cases) {
    // Several rows share a kind, so the payload is needed in the trace to tell which one failed.
    SCOPED_TRACE(std::string(c.kind) + " " + c.payload);
    const NotificationCopy copy = notificationCopy(QString::fromLatin1(c.kind), parsed(c.payload), false);
    // The expected text holds "·" and "—", which take several bytes each, so it must be read as
    // UTF-8; the kinds are plain ASCII and can go through Latin-1.
    EXPECT_EQ(copy.title, QString::fromUtf8(c.title));
    EXPECT_EQ(copy.body, QString::fromUtf8(c.body));
  }
}

// The first two checks look at the number alone, by prefix or by containment, so the Bengali
// wording around it can change without failing here. 1234 must come out grouped and in Bengali
// digits, and money carries the ৳ sign in place of Tk.
TEST(NotificationCopyTest, BengaliUsesBengaliDigitsAndTheAnnouncementsOwnWords) {
  const NotificationCopy digest = notificationCopy(QStringLiteral("stock_digest"), parsed(R"({"low_stock_count":1234})"), true);
  EXPECT_TRUE(digest.body.startsWith(QString::fromUtf8("১,২৩৪"))) << digest.body.toStdString();
  const NotificationCopy shift = notificationCopy(QStringLiteral("shift_closed"), parsed(R"({"drift_minor":-2500})"), true);
  EXPECT_TRUE(shift.body.contains(QString::fromUtf8("৳২৫"))) << shift.body.toStdString();

  // Title and body fall back separately: a title_bn of two spaces counts as absent and gives way
  // to title, and a missing body_bn gives way to body.
  const struct {
    const char *payload;
    const char *title;
    const char *body;
  } announcements[] = {
      {R"({"title":"Maintenance","title_bn":"রক্ষণাবেক্ষণ","body":"Tonight","body_bn":"আজ রাতে"})", "রক্ষণাবেক্ষণ", "আজ রাতে"},
      {R"({"title":"Maintenance","title_bn":"  ","body":"Tonight"})", "Maintenance", "Tonight"},
  };
  for (const auto &a : announcements) {
    const NotificationCopy copy = notificationCopy(QStringLiteral("platform_announcement"), parsed(a.payload), true);
    EXPECT_EQ(copy.title, QString::fromUtf8(a.title));
    EXPECT_EQ(copy.body, QString::fromUtf8(a.body));
  }
  // A title without a body is still used, not replaced by the general "Announcement".
  EXPECT_EQ(notificationCopy(QStringLiteral("platform_announcement"), parsed(R"({"title":"Maintenance"})"), false).title,
            QStringLiteral("Maintenance"));
}

// The unit is chosen from the exact elapsed time and the number is rounded afterwards. So 59 min
// 40 s is still in minutes and rounds up to "60m", and 23 h 40 min gives "24h". A half rounds up:
// 90 s is 1.5 minutes, shown as 2m. Below a full minute nothing is rounded, so 59,999 ms stays
// "just now", as does a creation time in the future.
TEST(NotificationCopyTest, AgesRoundToTheNearestWholeUnit) {
  // The creation time is in seconds and the current time in milliseconds; the factor 1000 puts
  // both at the same instant. The product no longer fits 32 bits, hence qint64.
  const qint64 created = 1'700'000'000;
  const qint64 now = created * 1000;
  const struct {
    qint64 elapsedMs;
    const char *en;
    const char *bn;
  } cases[] = {
      {-3'600'000, "just now", "এইমাত্র"},
      {59'999, "just now", "এইমাত্র"},
      {60'000, "1m ago", "১ মিনিট আগে"},
      {90'000, "2m ago", "২ মিনিট আগে"},
      {(59 * 60 + 40) * 1000, "60m ago", "৬০ মিনিট আগে"},
      {3'600'000, "1h ago", "১ ঘণ্টা আগে"},
      {(23 * 60 + 40) * 60'000, "24h ago", "২৪ ঘণ্টা আগে"},
      {86'400'000, "1d ago", "১ দিন আগে"},
      {36 * 3'600'000, "2d ago", "২ দিন আগে"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.elapsedMs);
    EXPECT_EQ(notificationAge(created, now + c.elapsedMs, false), QString::fromUtf8(c.en));
    EXPECT_EQ(notificationAge(created, now + c.elapsedMs, true), QString::fromUtf8(c.bn));
  }
}

// Having wording does not imply having a page: shift_closed and domain_expiring have copy but no
// route, the same answer an unknown kind gets.
TEST(NotificationCopyTest, OnlySomeKindsLeadToAPage) {
  const struct {
    const char *kind;
    const char *route;
  } cases[] = {
      {"stock_digest", "/home/inventory"}, {"expiry_warning", "/home/inventory"}, {"order_placed", "/home/orders"},
      {"payment_received", "/home/orders"}, {"rx_uploaded", "/home/rx"},         {"void_refund", "/home/sales"},
      {"shift_closed", nullptr},           {"domain_expiring", nullptr},         {"unknown", nullptr},
  };
  for (const auto &c : cases) {
    const std::optional<QString> route = notificationRoute(QString::fromLatin1(c.kind));
    // A null route has to become an empty optional. Passed through fromLatin1 it would be a null
    // string inside a filled optional, which does not equal nullopt.
    EXPECT_EQ(route, c.route ? std::optional<QString>(QString::fromLatin1(c.route)) : std::nullopt) << c.kind;
  }
}

}  // namespace
}  // namespace tavro
