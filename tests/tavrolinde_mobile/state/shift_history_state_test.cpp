// The shift history as the state reads it against a loopback server: nothing without a workspace; signed in,
// the first page and then the page after its cursor, and a refusal handed back as the client's error.
#include "tavrolinde_mobile/src/state/shift_history.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

using ShiftHistoryStateTest = AuthFlowTest;

TEST_F(ShiftHistoryStateTest, WithoutAWorkspaceNothingIsSent) {
  EXPECT_FALSE(canReadShiftHistory(*container));
  // An empty optional means that no request was made, which is different from a result holding an
  // error. Passing a cursor does not change this.
  EXPECT_FALSE(run(readShiftHistoryPage(*container)).has_value());
  EXPECT_FALSE(run(readShiftHistoryPage(*container, QStringLiteral("c2"))).has_value());
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(ShiftHistoryStateTest, PagesFollowTheCursorAndARefusalIsTheClientsError) {
  activate("shop");
  ASSERT_TRUE(canReadShiftHistory(*container));
  // The three answers share one path and are handed out in the order they are queued, so this
  // order has to match the reads below.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/shifts"),
                 okData(parsed(R"({"items": [{"id": "shf_3", "status": "closed"}], "next_cursor": "c2"})")));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/shifts"), okData(parsed(R"({"items": [{"id": "shf_2"}]})")));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/shifts"), errorCode(403, "forbidden", "Not allowed"));

  // Two layers: the optional says whether the history could be asked for at all, the result inside
  // it whether the server agreed.
  const std::optional<ShiftResult<ShiftHistoryPage>> first = run(readShiftHistoryPage(*container));
  ASSERT_TRUE(first && first->isOk());
  ASSERT_EQ(first->value().items.size(), 1);
  EXPECT_EQ(first->value().items[0].id, QStringLiteral("shf_3"));
  ASSERT_EQ(first->value().nextCursor, std::optional<QString>(QStringLiteral("c2")));

  // The cursor goes back as it was received. The second body has no next_cursor, and that absence
  // is what marks the last page.
  const std::optional<ShiftResult<ShiftHistoryPage>> second = run(readShiftHistoryPage(*container, first->value().nextCursor));
  ASSERT_TRUE(second && second->isOk());
  ASSERT_EQ(second->value().items.size(), 1);
  EXPECT_EQ(second->value().items[0].id, QStringLiteral("shf_2"));
  EXPECT_FALSE(second->value().nextCursor.has_value()) << "the last page";

  // The 403 arrives as an error inside a filled optional, so a refusal cannot be mistaken for a
  // missing workspace.
  const std::optional<ShiftResult<ShiftHistoryPage>> refused = run(readShiftHistoryPage(*container));
  ASSERT_TRUE(refused && refused->isErr());

  const QList<test::LoopbackHttpRequest> sent = requestsTo("GET", "/api/shifts");
  ASSERT_EQ(sent.size(), 3);
  // The first page is asked for without any cursor parameter, not with an empty one.
  EXPECT_FALSE(sent[0].query.hasQueryItem(QStringLiteral("cursor")));
  EXPECT_EQ(sent[1].query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("c2"));
}

}  // namespace
}  // namespace tavro::auth_flow_test
