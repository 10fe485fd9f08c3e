// The counter options over the site configuration: which "features" values turn a tender on or off, the
// unknown flags that survive a save, and the save body's keys in their order.
#include "tavrolinde_mobile/src/net/counter_options_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// Turns a site configuration text into options for the reading tests, which need no server. The
// client tests further down go the whole way: fetch reads the options, copyWith changes some, save
// posts them, and the reply is read by the same rules. What a document leaves out therefore falls
// back to a default on both the fetch and the save.
CounterOptions optionsOf(const char *document) { return CounterOptions::fromSiteConfigJson(Json::parse(document)); }

TEST(CounterOptionsReadTest, OnlyBooleansCountAndUnknownBooleanFlagsAreKept) {
  struct Case {
    const char *document;
    bool cash;
    bool bkash;
    bool onAccount;
    bool requireShift;
    QList<std::pair<QString, bool>> other;
  };
  // A value that is not a boolean counts as absent, so the defaults show through: cash and
  // on_account on, bkash and require_shift off. In the third row sms is 1 and is dropped, while
  // loyalty is kept. In the last row require_shift inside "features" is just an unknown flag; the
  // real one is read from the top level, where the text "true" does not count.
  const Case cases[] = {
      {R"({"features": {"cash": "no"}})", true, false, true, false, {}},
      {R"({"features": {"bkash": "true"}})", true, false, true, false, {}},
      {R"({"features": {"loyalty": true, "sms": 1, "cash": false}})", false, false, true, false, {{"loyalty", true}}},
      {R"({"features": {"bkash": true, "on_account": false, "zeta": false, "alpha": true}})", true, true, false, false,
       {{"zeta", false}, {"alpha", true}}},
      {R"({"features": [true], "require_shift": true})", true, false, true, true, {}},
      {R"({"features": {"require_shift": true}, "require_shift": "true"})", true, false, true, false,
       {{"require_shift", true}}},
  };
  for (const Case &c : cases) {
    const CounterOptions options = optionsOf(c.document);
    EXPECT_EQ(options.cash, c.cash) << c.document;
    EXPECT_EQ(options.bkash, c.bkash) << c.document;
    EXPECT_EQ(options.onAccount, c.onAccount) << c.document;
    EXPECT_EQ(options.requireShift, c.requireShift) << c.document;
    // The list comparison minds order: zeta stays before alpha, as in the document, not sorted.
    EXPECT_EQ(options.otherFeatures, c.other) << c.document;
  }
}

TEST(CounterOptionsReadTest, ChangingATenderKeepsEverythingElse) {
  const CounterOptions read = optionsOf(R"({"features": {"loyalty": true, "card": true}, "require_shift": true})");
  // Fields not named in the braces keep the value read. onAccount is true below only by its
  // default, as the document never mentions it.
  const CounterOptions changed = read.copyWith({.cash = false, .nagad = true});
  EXPECT_FALSE(changed.cash);
  EXPECT_TRUE(changed.nagad && changed.card && changed.requireShift && changed.onAccount);
  EXPECT_EQ(changed.otherFeatures, read.otherFeatures);
}

class CounterOptionsClientTest : public ApiClientFixture {};

TEST_F(CounterOptionsClientTest, ASaveSendsTheWholeFeaturesObjectWithUnknownFlagsFirstAndReadsTheReplyBack) {
  server.enqueue(QStringLiteral("GET"), siteConfigPath(),
                 okData(Json::parse(R"({"features": {"loyalty": true, "sms": 1, "cash": false}, "vat_pct": 5})")));
  server.enqueue(QStringLiteral("POST"), siteConfigPath(),
                 okData(Json::parse(R"({"features": {"loyalty": true, "card": true}, "require_shift": true, "vat_pct": 5})")));
  CounterOptionsClient client(makeClient());
  const auto read = run(client.fetch());
  ASSERT_TRUE(read.isOk());
  // cash was read as false and is not named here, so it must go out as false.
  const auto saved = run(client.save(read.value().copyWith({.card = true, .requireShift = true})));
  ASSERT_TRUE(saved.isOk());
  // Compared as raw bytes because key order matters. Neither sms nor vat_pct is sent, and
  // require_shift stands outside "features".
  EXPECT_EQ(server.requestsTo(QStringLiteral("POST"), siteConfigPath())[0].body,
            QByteArray(R"({"features":{"loyalty":true,"cash":false,"bkash":false,"nagad":false,"card":true,)"
                       R"("on_account":true},"require_shift":true})"));
  // The reply has no cash flag, so cash returns to its default true although false was sent.
  EXPECT_TRUE(saved.value().cash) << "the reply is read back, not the options sent";
  EXPECT_TRUE(saved.value().card && saved.value().requireShift);
}

TEST_F(CounterOptionsClientTest, AFailedSaveIsTheApiClientsErrorAsItCame) {
  server.route(QStringLiteral("POST"), siteConfigPath(), LoopbackHttpResponse::json(500, "<html>"));
  CounterOptionsClient client(makeClient());
  const auto saved = run(client.save(CounterOptions{}));
  ASSERT_TRUE(saved.isErr());
  // The body is not JSON, so no code is found and the message is built from the status.
  EXPECT_EQ(saved.error(), AuthApiError::server(500, std::nullopt, QStringLiteral("HTTP 500")));
}

}  // namespace
}  // namespace tavro::test::api_client_support
