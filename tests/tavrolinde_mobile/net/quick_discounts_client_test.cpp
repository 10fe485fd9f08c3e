// The quick discounts settings over the site configuration: the presets read as the counter reads them,
// the save's answer when the server does not echo the list, and a reset that fetches afterwards.
#include "tavrolinde_mobile/src/net/quick_discounts_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

using K = QuickDiscountPreset::Kind;

// These tests queue answers on a scripted server, drive the client's save and reset, then compare
// both the returned settings and the exact bytes that were sent. Queued answers for one method and
// path are used up in order, so the order of the enqueue calls has to match the order of the
// client's requests. The two small builders leave the amount of the other kind at zero, and the
// expected presets rely on that when whole values are compared.
QuickDiscountPreset flat(qint64 paisa) { return {K::flat, paisa, 0}; }
QuickDiscountPreset percent(qint64 bps) { return {K::percent, 0, bps}; }

TEST(QuickDiscountsReadTest, InvalidPresetsAreSkippedAndAtMostSixKept) {
  // Of the eleven entries, the zero bps, the capitalised kind and the 10000001 paisa are skipped,
  // and 1250.9 is cut to 1250. The limit of six counts valid presets: if it were applied to the
  // raw list first, only 1250, 500 and 1000 would remain. The last two entries are valid but come
  // after the sixth kept one.
  const QuickDiscountsSettings read = QuickDiscountsSettings::fromSiteConfigJson(Json::parse(R"({
    "pos_quick_discounts": [
      {"kind": "percent", "bps": 0}, {"kind": "Percent", "bps": 500}, {"kind": "flat", "amount_paisa": 10000001},
      {"kind": "flat", "amount_paisa": 1250.9}, {"kind": "percent", "bps": 500}, {"kind": "percent", "bps": 1000},
      {"kind": "flat", "amount_paisa": 5000}, {"kind": "percent", "bps": 10000}, {"kind": "flat", "amount_paisa": 1},
      {"kind": "flat", "amount_paisa": 2000}, {"kind": "percent", "bps": 250}
    ],
    "pos_quick_discounts_is_custom": "true"
  })"));
  EXPECT_EQ(read.presets, (QList<QuickDiscountPreset>{flat(1250), percent(500), percent(1000), flat(5000),
                                                      percent(10000), flat(1)}));
  EXPECT_FALSE(read.isCustom) << "only the boolean true marks the shop's own presets";
  EXPECT_TRUE(QuickDiscountsSettings::fromSiteConfigJson(Json::parse(R"({"pos_quick_discounts_is_custom": true})")).isCustom);
}

class QuickDiscountsClientTest : public ApiClientFixture {};

TEST_F(QuickDiscountsClientTest, ASaveIsCustomWithTheStoredListOrTheOneSent) {
  // The first answer has no preset list, so the save falls back on the list it sent. The second
  // holds another list, which wins, and a false custom flag, which the save overrides with true.
  server.enqueue(QStringLiteral("POST"), siteConfigPath(), okData(Json::parse(R"({"vat_pct": 5})")));
  server.enqueue(QStringLiteral("POST"), siteConfigPath(),
                 okData(Json::parse(R"({"pos_quick_discounts": [{"kind": "flat", "amount_paisa": 900}],
                                        "pos_quick_discounts_is_custom": false})")));
  QuickDiscountsClient client(makeClient());
  const QList<QuickDiscountPreset> sent{percent(750), flat(2500)};
  const auto unechoed = run(client.save(sent));
  const auto echoed = run(client.save(sent));
  ASSERT_TRUE(unechoed.isOk() && echoed.isOk());
  EXPECT_EQ(unechoed.value(), (QuickDiscountsSettings{sent, true}));
  EXPECT_EQ(echoed.value(), (QuickDiscountsSettings{{flat(900)}, true}));
  // Each preset carries only the amount of its own kind, and the comparison is by bytes, so the
  // key order counts too.
  EXPECT_EQ(server.request(0).body,
            QByteArray(R"({"pos_quick_discounts":[{"kind":"percent","bps":750},{"kind":"flat","amount_paisa":2500}]})"));
}

TEST_F(QuickDiscountsClientTest, AResetDropsTheShopsPresetsThenFetchesAndAFailingFetchIsItsFailure) {
  // Three resets share these queues: POST and GET succeed, then POST succeeds and GET gives 404,
  // then POST gives 403.
  server.enqueue(QStringLiteral("POST"), siteConfigPath(), {okData(Json::object()), okData(Json::object()),
                                                            errorCode(403, "forbidden")});
  server.enqueue(QStringLiteral("GET"), siteConfigPath(),
                 {okData(Json::parse(R"({"pos_quick_discounts": [{"kind": "percent", "bps": 500}]})")),
                  errorCode(404, "not_found", "No configuration")});
  QuickDiscountsClient client(makeClient());
  const auto reset = run(client.reset());
  ASSERT_TRUE(reset.isOk());
  EXPECT_EQ(reset.value(), (QuickDiscountsSettings{{percent(500)}, false}));
  // The reset sends an explicit null for the key, not an empty list.
  EXPECT_EQ(server.request(0).body, QByteArray(R"({"pos_quick_discounts":null})"));
  EXPECT_EQ(server.request(1).method, QStringLiteral("GET"));

  const auto fetchFailed = run(client.reset());
  ASSERT_TRUE(fetchFailed.isErr());
  EXPECT_EQ(fetchFailed.error().code(), QStringLiteral("not_found"));

  const auto refused = run(client.reset());
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().code(), QStringLiteral("forbidden"));
  // Both GETs belong to the first two resets, so a third would mean the refused one went on to
  // fetch.
  EXPECT_EQ(server.requestCount(QStringLiteral("GET"), siteConfigPath()), 2) << "a refused reset fetches nothing";
}

}  // namespace
}  // namespace tavro::test::api_client_support
