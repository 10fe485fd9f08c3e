// The reorder, trend and velocity client against a loopback server: the queries and the draft order as the
// server reads them, the lenient number readers, the readers' defaults and the answers of the wrong kind.
#include "tavrolinde_mobile/src/net/reorder_client.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tests/tavrolinde_mobile/net/purchasing_test_support.h"

namespace tavro::reorder_client_test {

using namespace test::purchasing_support;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using Q = QList<std::pair<QString, QString>>;

// The tests cover two sides of the client: what it sends, checked on the requests the server
// recorded, and how its report types read JSON, checked by calling their fromJson directly. The
// two meet in the error tests, where a reader's refusal of a wrongly typed field has to come out
// of the client as an error value and a crash log entry, not as an exception. Each server test
// gets its own client, built after the base fixture is ready.
class ReorderClientTest : public PurchasingWireFixture {
 protected:
  void SetUp() override {
    PurchasingWireFixture::SetUp();
    client = std::make_shared<ReorderClient>(makeClient());
  }
  std::shared_ptr<ReorderClient> client;
};

TEST_F(ReorderClientTest, QueriesAndTheDraftOrderCarryWhatTheServerReads) {
  // One answer serves all six calls. The five reads discard their results because only their
  // requests are compared, while the draft order takes its id and number from it.
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json{{"id", "po_9"}, {"po_no", "PO-9"}}); });
  (void)run(client->fetchSuggestions(std::nullopt, 30));
  (void)run(client->fetchSuggestions(QString(), 60));
  (void)run(client->fetchSuggestions(QStringLiteral("brn_1"), 90));
  (void)run(client->fetchVelocity(14, QStringLiteral("slow")));
  (void)run(client->fetchTrends(QStringLiteral("units"), QStringLiteral("week"), 1'747'000'000, 1'749'592'000));
  // The products are given as c, a, b on purpose: any sorting on the way out would show in the
  // expected body.
  const auto draft = run(client->createDraftPo(
      QStringLiteral("sup_1"), QStringLiteral("brn_1"),
      {DraftPoLine{QStringLiteral("prd_c"), 30}, DraftPoLine{QStringLiteral("prd_a"), 10},
       DraftPoLine{QStringLiteral("prd_b"), 5}}));
  EXPECT_EQ(server.request(0).query.queryItems(), (Q{{"days", "30"}, {"page", "1"}, {"limit", "50"}}));
  // An empty branch text is treated like a missing one, so no blank branch_id goes out.
  EXPECT_EQ(server.request(1).query.queryItems(), (Q{{"days", "60"}, {"page", "1"}, {"limit", "50"}}));
  EXPECT_EQ(server.request(2).query.queryItems(), (Q{{"branch_id", "brn_1"}, {"days", "90"}, {"page", "1"}, {"limit", "50"}}));
  EXPECT_EQ(server.request(3).path, QStringLiteral("/api/reports/velocity"));
  // Velocity asks for pages of 20 where suggestions ask for 50.
  EXPECT_EQ(server.request(3).query.queryItems(), (Q{{"days", "14"}, {"order", "slow"}, {"page", "1"}, {"limit", "20"}}));
  EXPECT_EQ(server.request(4).path, QStringLiteral("/api/reports/trends"));
  // The period bounds go out as whole numbers of seconds in plain digits.
  EXPECT_EQ(server.request(4).query.queryItems(),
            (Q{{"metric", "units"}, {"granularity", "week"}, {"from", "1747000000"}, {"to", "1749592000"}}));
  EXPECT_EQ(server.request(5).path, QStringLiteral("/api/reorder-suggestions/draft-po"));
  const Json body = server.request(5).bodyJson();
  EXPECT_EQ(body, (Json{{"supplier_id", "sup_1"},
                        {"branch_id", "brn_1"},
                        {"lines", Json::array({Json{{"product_id", "prd_c"}, {"qty", 30}},
                                               Json{{"product_id", "prd_a"}, {"qty", 10}},
                                               Json{{"product_id", "prd_b"}, {"qty", 5}}})}}))
      << body.dump();
  EXPECT_EQ(draft.value(), (DraftPoResult{QStringLiteral("po_9"), QStringLiteral("PO-9")}));
}

TEST(ReorderReadingTest, NumbersAreReadLenientlyAndTextsStrictly) {
  // One row per kind of value, with the integer it should give, or nothing where it has none.
  struct Case {
    const char *name;
    Json value;
    std::optional<qint64> asInt;
  };
  // A real is cut towards zero, so 12.9 gives 12, yet the text "1.5" gives nothing because a text
  // has to be a whole number. A boolean does not count as 0 or 1, and 1e30 does not fit into 64
  // bits.
  const QList<Case> cases = {
      {"an integer", 12, 12},     {"a real", 12.9, 12},     {"a text", "12", 12},
      {"a fraction", "1.5", std::nullopt}, {"no number", "x", std::nullopt}, {"a boolean", true, std::nullopt},
      {"past the range", 1e30, std::nullopt},
  };
  for (const Case &c : cases) {
    // The same value goes through two readers: the line field turns an unreadable number into 0,
    // while looseWireInteger keeps "no number" apart from a true zero.
    EXPECT_EQ(ReorderLine::fromJson(Json{{"on_hand", c.value}}).onHand, c.asInt.value_or(0)) << c.name;
    EXPECT_EQ(looseWireInteger(&c.value), c.asInt) << c.name;
  }
  // This field is a real, so the text "1.5", refused as an integer above, is accepted here. An
  // unreadable text leaves it empty and not 0, which would look like stock that has run out.
  EXPECT_EQ(ReorderLine::fromJson(Json{{"days_of_stock", "1.5"}}).daysOfStock, 1.5);
  EXPECT_EQ(ReorderLine::fromJson(Json{{"days_of_stock", "soon"}}).daysOfStock, std::nullopt);
  EXPECT_EQ(ReorderLine::fromJson(Json{{"velocity_per_day", 2.25}}).velocityPerDay, 2.25);
  // A pack size of 0 is raised to 1, so code that divides by it or rounds to it has a usable
  // value.
  EXPECT_EQ(ReorderLine::fromJson(Json{{"pack_size", 0}}).packSize, 1);
  // Text fields are strict where numbers are lenient: a number in a label throws.
  EXPECT_THROW(ReorderLine::fromJson(Json{{"variant_label", 128}}), WireFieldTypeError);

  // There is no summary here, so the totals read as 0 and the change stays empty. The text "true"
  // does not count as truncated, and the bare 3 in the series is dropped while the point with "15"
  // is kept.
  const TrendReport bare = TrendReport::fromJson(Json{{"truncated", "true"},
                                                      {"series", Json::array({Json{{"value", "15"}}, 3})}});
  EXPECT_EQ(bare.metric, QStringLiteral("revenue"));
  EXPECT_EQ(bare.currentPeriodTotal, 0);
  EXPECT_EQ(bare.previousPeriodTotal, 0);
  EXPECT_EQ(bare.changePct, std::nullopt);
  EXPECT_FALSE(bare.truncated);
  EXPECT_EQ(bare.series, (QList<TrendPoint>{TrendPoint{15}}));
  // The change is read from the summary as sent. It agrees with the totals here: 120000 against
  // 100000 is 20 percent more.
  const TrendReport full = TrendReport::fromJson(
      Json{{"summary", Json{{"current_period_total", 120000}, {"previous_period_total", "100000"}, {"change_pct", 20.0}}},
           {"truncated", true}});
  EXPECT_EQ(full.previousPeriodTotal, 100000);
  EXPECT_EQ(full.changePct, 20.0);
  EXPECT_TRUE(full.truncated);
  // A missing summary means defaults, but one that is present and not an object throws.
  EXPECT_THROW(TrendReport::fromJson(Json{{"summary", "none"}}), WireFieldTypeError);

  // A label of spaces counts as no label, and an absent days_of_stock stays empty while the absent
  // rate reads as 0.
  const VelocityRow row = VelocityRow::fromJson(Json{{"product_id", "p"}, {"variant_label", "  "}});
  EXPECT_EQ(row.unitsPerDay, 0.0);
  EXPECT_EQ(row.daysOfStock, std::nullopt);
  EXPECT_EQ(row.variantLabel, std::nullopt);
  EXPECT_THROW(VelocityRow::fromJson(Json{{"manufacturer", 7}}), WireFieldTypeError);
}

TEST(ReorderReadingTest, ALinesNameIsItsBengaliNameWhenAskedForThenItsVariant) {
  struct Case {
    const char *name;
    Json line;
    bool bn;
    QString shown;
  };
  // A Bengali name made of spaces falls back to the plain name. A variant label is trimmed before
  // it is joined on with a middle dot, so " 128 GB " leaves no double spaces.
  const QList<Case> cases = {
      {"Bengali asked, a Bengali name", Json{{"name", "Napa"}, {"name_bn", "নাপা"}}, true, QStringLiteral("নাপা")},
      {"Bengali asked, a blank one", Json{{"name", "Napa"}, {"name_bn", "   "}}, true, QStringLiteral("Napa")},
      {"English asked", Json{{"name", "Napa"}, {"name_bn", "নাপা"}}, false, QStringLiteral("Napa")},
      {"a variant", Json{{"name", "Galaxy A15"}, {"variant_label", " 128 GB "}}, false,
       QStringLiteral("Galaxy A15 \u00b7 128 GB")},
  };
  for (const Case &c : cases) EXPECT_EQ(ReorderLine::fromJson(c.line).displayName(c.bn), c.shown) << c.name;
}

TEST_F(ReorderClientTest, SuggestionsReadTheirGroupsAndErrorsMapByKind) {
  // Five answers wait on one path and the five fetches below take one each. This also shows that a
  // fetch does not retry: a second attempt after the 500 would take the 401 and report the wrong
  // kind of error.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"),
                 {okData(Json{{"total_groups", "x"},
                              {"groups", Json::array({Json{{"supplier_id", "sup_1"},
                                                           {"lines", Json::array({Json{{"product_id", "p1"}}, 2})}},
                                                      "stray"})}}),
                  okData(Json::object()), errorCode(404, "not_found", "No branch"), errorCode(500, "internal", "Broken"),
                  LoopbackHttpResponse::text(401, "no")});
  const auto suggestions = run(client->fetchSuggestions(std::nullopt, 30));
  ASSERT_TRUE(suggestions.isOk());
  // The text "stray" among the groups is dropped, and the unreadable total_groups does not fail
  // the reading.
  ASSERT_EQ(suggestions.value().groups.size(), 1);
  EXPECT_EQ(suggestions.value().groups[0].lineCount, 2) << "counted from the lines, members that are no object too";
  // The bare 2 is left out of the lines themselves, so the count and the size of the list can
  // differ.
  EXPECT_EQ(suggestions.value().groups[0].lines.size(), 1);
  EXPECT_TRUE(run(client->fetchSuggestions(std::nullopt, 30)).value().groups.isEmpty());
  const auto notFound = run(client->fetchSuggestions(std::nullopt, 30));
  // The 404 becomes a validation error that still carries the server's code, so a caller can tell
  // it from other refusals.
  EXPECT_EQ(notFound.error().typeName(), QStringLiteral("ReorderValidationError"));
  EXPECT_EQ(notFound.error().code(), QStringLiteral("not_found"));
  EXPECT_EQ(run(client->fetchSuggestions(std::nullopt, 30)).error().typeName(), QStringLiteral("ReorderServerError"));
  // The body of the 401 is plain text, so the status alone has to decide the kind.
  EXPECT_EQ(run(client->fetchSuggestions(std::nullopt, 30)).error().typeName(),
            QStringLiteral("ReorderUnauthorizedError"));
}

TEST_F(ReorderClientTest, AnAnswerOfTheWrongKindIsTheCatchAllWithOneCrashLogEntry) {
  // The capture has to exist before the calls, because it is there to collect what they log.
  CrashLogCapture crashes(clock);
  // An object where the groups list belongs, and below a text where the velocity items belong,
  // make the readers fail although the status is a success.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"),
               okData(Json{{"groups", Json{{"sup_1", Json::array()}}}}));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/velocity"), okData(Json{{"items", "none"}}));
  const auto suggestions = run(client->fetchSuggestions(std::nullopt, 30));
  const auto velocity = run(client->fetchVelocity(7, QStringLiteral("fast")));
  // The pointers refer to errors held inside the two results, which outlive the loop.
  for (const ReorderError *error : {&suggestions.error(), &velocity.error()}) {
    EXPECT_EQ(error->typeName(), QStringLiteral("ReorderNetworkError"));
    EXPECT_TRUE(error->message().startsWith(QStringLiteral("Unexpected answer: ")));
  }
  // Two failed calls, one entry each.
  EXPECT_EQ(crashes.messages().size(), 2);
}

TEST_F(ReorderClientTest, ADraftOrderAnsweredAfterTheReceiveTimeOutIsSentOnce) {
  // The server has received the order but never answers. Sending it again could create a second
  // order, since the client cannot tell whether the first was stored.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/reorder-suggestions/draft-po"), LoopbackHttpResponse::stalled());
  const auto draft = runPastTimeouts(client->createDraftPo(QStringLiteral("sup_1"), QStringLiteral("brn_1"),
                                                           QList<DraftPoLine>{DraftPoLine{QStringLiteral("p"), 1}}));
  ASSERT_TRUE(draft.isErr());
  EXPECT_EQ(draft.error().typeName(), QStringLiteral("ReorderNetworkError"));
  // The wait is meant to run out. It gives a delayed second attempt time to arrive before the
  // count is checked.
  processEventsUntil([&] { return server.requestCount() > 1; }, 50);
  EXPECT_EQ(server.requestCount(), 1);
}

}  // namespace tavro::reorder_client_test
