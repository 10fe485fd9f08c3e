// The reorder suggestions and the distribution list against a workspace on a loopback server: the lenient
// reading of the suggestions, the query sent, shared members, faults, and the missing workspace; a new
// distribution draft sent and the list read again once it is made, and a draft cancelled under the hashed PIN.
#include "tavrolinde_mobile/src/state/reorder_and_distribution.h"

#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/state/branches_test_support.h"

#include <gtest/gtest.h>

namespace tavro::reorder_and_distribution_test {

using branches_test::BranchesServer;
using test::LoopbackHttpResponse;
using test::awaitTask;

// Wraps a payload in a 200 answer with "ok" true and the payload under "data", so a route below
// states just its data. Refusals are written out in full instead, with "ok" false and an "error"
// object holding a code and a message.
LoopbackHttpResponse answer(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

TEST(ReorderSuggestionsTest, GroupsAndLinesAreReadLeniently) {
  BranchesServer f;
  // Several fields arrive in an awkward form, and the checks below fix how they are read: 12.9 is
  // cut to 12, a pack size of 0 is raised to 1, the strings "3.5" and "40" become numbers, true
  // becomes 0, and a label of blanks becomes no label.
  const Json line = {{"product_id", "p1"},    {"name", "Napa"},        {"variant_label", "   "},
                     {"on_hand", 12.9},       {"pack_size", 0},        {"days_of_stock", "3.5"},
                     {"suggested_qty", "40"}, {"in_transit_qty", true}};
  // The first group states a line_count of "7" beside a single line. The second states none and
  // mixes a number in among three objects. The trailing string is no group and is passed over,
  // which leaves two groups.
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"),
                 answer(Json{{"groups", Json::array({Json{{"supplier_id", "sup_1"}, {"line_count", "7"}, {"lines", Json::array({line})}},
                                                     Json{{"lines", Json::array({Json::object(), Json::object(), 3, Json{{"days_of_stock", "soon"}}})}},
                                                     "not a group"})}}));
  f.signIn();
  const ReorderSuggestions suggestions = awaitTask(f.container.future(reorderSuggestionsProvider(ReorderQuery{QString(), 30})));
  // The size is asserted, not just expected, because the list is indexed right after; a short list
  // must end the test here.
  ASSERT_EQ(suggestions.groups.size(), 2);
  const ReorderGroup &first = suggestions.groups[0];
  // A stated count wins over the number of lines that came with it: 7 is kept although one line
  // was read.
  EXPECT_EQ(first.lineCount, 7);
  ASSERT_EQ(first.lines.size(), 1);
  const ReorderLine &napa = first.lines[0];
  EXPECT_EQ(napa.onHand, 12);
  EXPECT_EQ(napa.packSize, 1);
  EXPECT_EQ(napa.daysOfStock, 3.5);
  EXPECT_EQ(napa.suggestedQty, 40);
  EXPECT_EQ(napa.inTransit, 0);
  EXPECT_EQ(napa.variantLabel, std::nullopt);
  const ReorderGroup &noSupplier = suggestions.groups[1];
  EXPECT_EQ(noSupplier.supplierId, std::nullopt);
  EXPECT_EQ(noSupplier.lineCount, 4) << "every element of the lines counts";
  // The bare 3 is dropped from the lines although it was counted above, so lineCount and
  // lines.size() may differ. Index 2 is therefore the object whose days_of_stock is "soon".
  EXPECT_EQ(noSupplier.lines.size(), 3);
  // Text that is no number gives no value, not 0, and does not fail the rest of the group.
  EXPECT_EQ(noSupplier.lines[2].daysOfStock, std::nullopt);
  EXPECT_EQ(noSupplier.lines[0].packSize, 1);
  using Q = QList<std::pair<QString, QString>>;
  // The list compares order as well as content. An empty branch id adds no branch_id item to the
  // query, unlike the "brn_1" of the next test.
  EXPECT_EQ(f.server.request(0).query.queryItems(), (Q{{"days", "30"}, {"page", "1"}, {"limit", "50"}}));
}

TEST(ReorderSuggestionsTest, EqualQueriesShareAMemberAndAnotherWindowLoadsAgain) {
  BranchesServer f;
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"), answer(Json{{"groups", Json::array()}}));
  f.signIn();
  const ReorderQuery month{QStringLiteral("brn_1"), 30};
  // The listener holds this member for the whole test, so a request count of 1 further down comes
  // from equal keys and not from the timing of the reads.
  auto keep = f.container.listen(reorderSuggestionsProvider(month), [](const auto &...) {});
  awaitTask(f.container.future(reorderSuggestionsProvider(month)));
  // The key is built afresh from the same values, so the member can be shared only if queries are
  // compared by value.
  awaitTask(f.container.future(reorderSuggestionsProvider(ReorderQuery{QStringLiteral("brn_1"), 30})));
  EXPECT_EQ(f.server.requestCount(), 1);
  // The branch is the same and the window is 60 in place of 30, which is enough to make another
  // member with a request of its own.
  awaitTask(f.container.future(reorderSuggestionsProvider(ReorderQuery{QStringLiteral("brn_1"), 60})));
  ASSERT_EQ(f.server.requestCount(), 2);
  EXPECT_EQ(f.server.request(1).query.queryItemValue(QStringLiteral("days")), QStringLiteral("60"));
  EXPECT_EQ(f.server.request(1).query.queryItemValue(QStringLiteral("branch_id")), QStringLiteral("brn_1"));
}

TEST(ReorderSuggestionsTest, GroupsOfTheWrongKindAndRefusalsAreTheProvidersError) {
  BranchesServer f;
  // The two answers are handed out in order: the first read gets a 200 whose groups are an object
  // instead of an array, the second gets the 422. Swapping the reads below would swap the failures
  // they see.
  f.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"),
                   {answer(Json{{"groups", Json::object()}}),
                    LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", Json{{"code", "not_found"}, {"message", "No"}}}})});
  f.signIn();
  try {
    awaitTask(f.container.future(reorderSuggestionsProvider(ReorderQuery{})));
    // ADD_FAILURE records the missing exception and carries on, whereas FAIL would return from the
    // test and skip the second read.
    ADD_FAILURE() << "expected a failure";
  } catch (const ReorderFailure &failure) {
    EXPECT_EQ(failure.error().typeName(), QStringLiteral("ReorderNetworkError")) << "an answer the client cannot read";
    EXPECT_TRUE(failure.error().message().startsWith(QStringLiteral("Unexpected answer: ")));
  }
  try {
    // A window of 90 selects another member, which sends its own request and so takes the second
    // queued answer.
    awaitTask(f.container.future(reorderSuggestionsProvider(ReorderQuery{std::nullopt, 90})));
    ADD_FAILURE() << "expected a failure";
  } catch (const ReorderFailure &failure) {
    EXPECT_EQ(failure.error().typeName(), QStringLiteral("ReorderValidationError")) << "not_found stays a refusal";
    EXPECT_EQ(failure.error().code(), QStringLiteral("not_found"));
  }
}

TEST(DistributionListTest, WithoutAWorkspaceTheListIsFlaggedAndSuggestionsFail) {
  BranchesServer f;
  // Signed out, the list still yields a value: no orders and a raised flag. The suggestions, tried
  // next in the same state, throw instead, so callers have to treat the two providers differently.
  const DistributionSnapshot empty = awaitTask(f.container.future(distributionListProvider));
  EXPECT_TRUE(empty.needsConnection);
  EXPECT_TRUE(empty.orders.isEmpty());
  try {
    awaitTask(f.container.future(reorderSuggestionsProvider(ReorderQuery{})));
    ADD_FAILURE() << "expected a failure";
  } catch (const ReorderFailure &failure) {
    EXPECT_EQ(failure.error().typeName(), QStringLiteral("ReorderMissingWorkspaceError"));
    EXPECT_EQ(failure.error().message(), QStringLiteral("No active workspace"));
  }
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/distribution-orders"),
                 answer(Json{{"items", Json::array({Json{{"id", "do_1"}, {"distribution_no", "DO-1"}}})}}));
  // Nothing is invalidated by hand here. Signing in has to be enough for the list provider,
  // already read once in this container, to drop its flagged value and ask the server.
  f.signIn();
  const DistributionSnapshot listed = awaitTask(f.container.future(distributionListProvider));
  EXPECT_FALSE(listed.needsConnection);
  ASSERT_EQ(listed.orders.size(), 1);
  // The answer carries no status, so this is the fallback the reader fills in.
  EXPECT_EQ(listed.orders[0].status, QStringLiteral("draft"));
  // The single request is the list read after signing in; the two signed-out reads sent nothing.
  EXPECT_EQ(f.server.requestCount(), 1);
}

TEST(DistributionDraftTest, ADraftIsSentSignedInOnlyAndAMadeOneReadsTheListAgain) {
  BranchesServer f;
  DistributionLineInput line;
  line.batchId = QStringLiteral("bat_1");
  line.toBranchId = QStringLiteral("brn_2");
  line.qty = 12;
  EXPECT_FALSE(canCreateDistributionDraft(f.container));
  const auto signedOut = awaitTask(createDistributionDraft(f.container, QStringLiteral("brn_wh"), {line}, std::nullopt));
  ASSERT_TRUE(signedOut.isErr());
  EXPECT_TRUE(signedOut.error().isUnauthorized());
  // The draft was turned down before anything went over the wire, so the unauthorized error is the
  // client's own.
  EXPECT_EQ(f.server.requestCount(), 0);

  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/distribution-orders"), answer(Json{{"items", Json::array()}}));
  f.signIn();
  ASSERT_TRUE(canCreateDistributionDraft(f.container));
  // With a listener the list stays in the container between reads, so a further GET means that the
  // list was made stale, not that it had been disposed.
  auto keep = f.container.listen(distributionListProvider, [](const auto &...) {});
  awaitTask(f.container.future(distributionListProvider));
  // Counts the GETs received up to the moment of the call; the comparison adds 1 or 0 per request,
  // which leaves the draft POSTs out.
  const auto listsBefore = [&f] {
    int n = 0;
    for (int i = 0; i < f.server.requestCount(); ++i) n += f.server.request(i).method == QStringLiteral("GET");
    return n;
  };
  ASSERT_EQ(listsBefore(), 1);

  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/distribution-orders"),
                 test::LoopbackHttpResponse::json(400, Json{{"ok", false}, {"error", Json{{"code", "insufficient_stock"}, {"message", "Not enough"}}}}));
  const auto refused = awaitTask(createDistributionDraft(f.container, QStringLiteral("brn_wh"), {line}, QStringLiteral("Weekly")));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().code(), std::optional<QString>(QStringLiteral("insufficient_stock")));
  // The list is awaited before counting: had the refusal made it stale, this read would have
  // waited for a second GET.
  awaitTask(f.container.future(distributionListProvider));
  EXPECT_EQ(listsBefore(), 1) << "a refused draft leaves the list as it is";

  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/distribution-orders"), answer(Json{{"id", "do_9"}, {"distribution_no", "DO-9"}}));
  const auto made = awaitTask(createDistributionDraft(f.container, QStringLiteral("brn_wh"), {line}, QStringLiteral("Weekly")));
  // The streamed text is evaluated only when the assertion fails, so made.error() is not called on
  // a good result.
  ASSERT_TRUE(made.isOk()) << made.error().message().toStdString();
  EXPECT_EQ(made.value(), (DistributionCreateResult{QStringLiteral("do_9"), QStringLiteral("DO-9")}));
  // Taken before the list is awaited again, because that read puts a GET after the POST.
  const test::LoopbackHttpRequest &sent = f.server.request(f.server.requestCount() - 1);
  EXPECT_EQ(sent.bodyJson()["from_branch_id"], "brn_wh");
  EXPECT_EQ(sent.bodyJson()["notes"], "Weekly");
  EXPECT_EQ(sent.bodyJson()["lines"][0]["batch_id"], "bat_1");
  awaitTask(f.container.future(distributionListProvider));
  EXPECT_EQ(listsBefore(), 2);
}

TEST(DistributionDraftTest, ADraftIsCancelledSignedInOnlyUnderThePinHashedWithTheManagersId) {
  BranchesServer f;
  DistributionOrder order;
  order.id = QStringLiteral("do_1");
  EXPECT_FALSE(canSettleDistributionDraft(f.container));
  // The false argument selects cancelling, as the /cancel path below shows. The PIN goes in as
  // typed, and the hashing is left to the call.
  const auto signedOut = awaitTask(settleDistributionDraft(f.container, order, false, QStringLiteral("usr_7"), QStringLiteral("2468")));
  ASSERT_TRUE(signedOut.isErr());
  EXPECT_TRUE(signedOut.error().isUnauthorized());
  EXPECT_EQ(f.server.requestCount(), 0);

  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/distribution-orders"), answer(Json{{"items", Json::array()}}));
  f.signIn();
  ASSERT_TRUE(canSettleDistributionDraft(f.container));
  auto keep = f.container.listen(distributionListProvider, [](const auto &...) {});
  awaitTask(f.container.future(distributionListProvider));
  const QString cancel = QStringLiteral("/api/distribution-orders/do_1/cancel");
  f.server.route(QStringLiteral("POST"), cancel,
                 test::LoopbackHttpResponse::json(409, Json{{"ok", false}, {"error", Json{{"code", "not_draft"}, {"message", "Not a draft"}}}}));
  const auto refused = awaitTask(settleDistributionDraft(f.container, order, false, QStringLiteral("usr_7"), QStringLiteral("2468")));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().code(), std::optional<QString>(QStringLiteral("not_draft")));
  awaitTask(f.container.future(distributionListProvider));
  // Filtering by method and path keeps the refused cancel POST out of the count.
  EXPECT_EQ(f.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/distribution-orders")).size(), 1) << "a refusal keeps the list";

  f.server.route(QStringLiteral("POST"), cancel, answer(Json{{"ok", true}}));
  const auto cancelled = awaitTask(settleDistributionDraft(f.container, order, false, QStringLiteral("usr_7"), QStringLiteral("2468")));
  ASSERT_TRUE(cancelled.isOk()) << cancelled.error().message().toStdString();
  const auto sent = f.server.requestsTo(QStringLiteral("POST"), cancel);
  // Both signed-in attempts reached the server, the refused one and the accepted one, so last() is
  // the accepted one.
  ASSERT_EQ(sent.size(), 2);
  // The hash covers the manager's id, a colon and the PIN, here "usr_7:2468". The whole body is
  // compared, so a plain PIN or an additional field beside the hash would fail the test.
  EXPECT_EQ(sent.last().bodyJson(), (Json{{"manager_pin_hash", sha256Hex(QStringLiteral("usr_7:2468")).toStdString()}}));
  awaitTask(f.container.future(distributionListProvider));
  // The accepted cancel made the list stale, which brings the GETs from one to two.
  EXPECT_EQ(f.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/distribution-orders")).size(), 2);
}

}  // namespace tavro::reorder_and_distribution_test
