// The sales defaults over the site configuration: percentages clamped into 0 to 100, times taken only in
// their exact form, and the save body with its numbers as the server expects them.
#include "tavrolinde_mobile/src/net/sales_defaults_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <limits>

namespace tavro::test::api_client_support {
namespace {

// Two tests read site configuration documents through this helper and compare each field with its
// clamped or default value. A third saves through the client and checks the exact bytes sent as
// well as what is read back from the reply. The defaults that show through are 0, 5 and 15 percent
// and the hours 08:00 to 22:00.
SalesDefaults defaultsOf(const char *document) { return SalesDefaults::fromSiteConfigJson(Json::parse(document)); }

TEST(SalesDefaultsReadTest, PercentagesAreClampedAndTextsTakeTheDefault) {
  struct Case {
    const char *document;
    double vat;
    double cashier;
    double manager;
  };
  // Out-of-range numbers move to the nearer bound, so 150 gives 100 and -3 gives 0. A text is not
  // converted: "10" for the cashier leaves the default 5, just as null or a missing key does.
  const Case cases[] = {
      {R"({"vat_pct": 150})", 100.0, 5.0, 15.0},
      {R"({"vat_pct": -3})", 0.0, 5.0, 15.0},
      {R"({"vat_pct": "7.5"})", 0.0, 5.0, 15.0},
      {R"({"vat_pct": 7.5, "cashier_max_discount_pct": null, "manager_max_discount_pct": 40})", 7.5, 5.0, 40.0},
      {R"({"cashier_max_discount_pct": "10", "manager_max_discount_pct": 1e308})", 0.0, 5.0, 100.0},
  };
  for (const Case &c : cases) {
    const SalesDefaults read = defaultsOf(c.document);
    EXPECT_EQ(read.vatPct(), c.vat) << c.document;
    EXPECT_EQ(read.cashierMaxDiscountPct(), c.cashier) << c.document;
    EXPECT_EQ(read.managerMaxDiscountPct(), c.manager) << c.document;
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The constructor clamps too, so values that never came from JSON keep the same range. NaN needs
  // its own handling, as it compares false with both bounds and would slip through a plain
  // comparison; it ends as 0.
  const SalesDefaults built(nan, -std::numeric_limits<double>::infinity(), 250.0, "08:00", "22:00");
  EXPECT_EQ(built.vatPct(), 0.0);
  EXPECT_EQ(built.cashierMaxDiscountPct(), 0.0);
  EXPECT_EQ(built.managerMaxDiscountPct(), 100.0);
}

TEST(SalesDefaultsReadTest, WorkingHoursAreTakenOnlyInTheirTwoDigitForm) {
  struct Case {
    const char *document;
    const char *opens;
    const char *closes;
  };
  // Hours need two digits and stop at 23, minutes at 59, so "8:00", "24:00" and "09:60" give the
  // defaults. The trailing newline and the leading space show that the whole text has to match,
  // and a number or a bare text instead of the object is refused as well.
  const Case cases[] = {
      {R"({"working_hours": {"open": "8:00", "close": "24:00"}})", "08:00", "22:00"},
      {R"({"working_hours": {"open": "00:00", "close": "23:59"}})", "00:00", "23:59"},
      {R"({"working_hours": {"open": "09:60", "close": "23:59\n"}})", "08:00", "22:00"},
      {R"({"working_hours": {"open": 900, "close": " 21:00"}})", "08:00", "22:00"},
      {R"({"working_hours": "09:00-21:00"})", "08:00", "22:00"},
  };
  for (const Case &c : cases) {
    const SalesDefaults read = defaultsOf(c.document);
    EXPECT_EQ(read.opensAt(), QString::fromLatin1(c.opens)) << c.document;
    EXPECT_EQ(read.closesAt(), QString::fromLatin1(c.closes)) << c.document;
  }
}

class SalesDefaultsClientTest : public ApiClientFixture {};

TEST_F(SalesDefaultsClientTest, ASaveSendsWholePercentagesAsIntegersAndTheAcknowledgementOnlyWhenGiven) {
  // Both saves get this same reply, which leaves out the two discount limits.
  server.route(QStringLiteral("POST"), siteConfigPath(),
               okData(Json::parse(R"({"vat_pct": 7.5, "working_hours": {"open": "09:00", "close": "21:30"}})")));
  SalesDefaultsClient client(makeClient());
  const SalesDefaults defaults(7.5, 5.0, 12.25, "09:00", "21:30");
  const auto plain = run(client.save(defaults, false));
  const auto acknowledged = run(client.save(defaults, true));
  ASSERT_TRUE(plain.isOk() && acknowledged.isOk());
  const QList<LoopbackHttpRequest> posts = server.requestsTo(QStringLiteral("POST"), siteConfigPath());
  // 5.0 goes out as 5 while 7.5 and 12.25 keep their fractions. Without the acknowledgement its
  // key is left out altogether, not sent as false.
  EXPECT_EQ(posts[0].body, QByteArray(R"({"vat_pct":7.5,"cashier_max_discount_pct":5,"manager_max_discount_pct":12.25,)"
                                      R"("working_hours":{"open":"09:00","close":"21:30"}})"));
  EXPECT_EQ(posts[1].body, QByteArray(R"({"vat_pct":7.5,"cashier_max_discount_pct":5,"manager_max_discount_pct":12.25,)"
                                      R"("working_hours":{"open":"09:00","close":"21:30"},"vat_pct_ack":true})"));
  // The manager limit was sent as 12.25 but comes back as 15, so the result is built from the
  // reply alone and not merged with what was sent.
  EXPECT_EQ(plain.value(), SalesDefaults(7.5, 5.0, 15.0, "09:00", "21:30")) << "keys the reply lacks read as defaults";
}

}  // namespace
}  // namespace tavro::test::api_client_support
