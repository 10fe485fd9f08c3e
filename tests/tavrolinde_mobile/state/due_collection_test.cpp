// A due collection as the state posts it (one tender or a split, under the collection's own intent key), the
// customer's balance the device takes from the answer, and the statement read page by page.
#include "tavrolinde_mobile/src/state/due_collection.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tests/tavrolinde_mobile/state/customers_test_support.h"

namespace tavro::auth_flow_test {
namespace {

// Drives due collection and the customer statement through a provider container against a loopback
// server. The tests set up routes or overlay entries, run the coroutine to its end, and check the
// typed answer and, where the network is involved, the requests the server recorded. The
// signed-out tests pair the can-do check with a real call, so that both are seen to refuse.
// Amounts are in minor units, and a negative balance is what the customer owes.
Customer owing(const char *id, qint64 balanceMinor) {
  Customer c;
  c.id = QString::fromLatin1(id);
  c.name = QStringLiteral("Karim");
  c.onAccountBalanceMinor = balanceMinor;
  return c;
}

using DueCollectionTest = CustomersStateTest;

TEST_F(DueCollectionTest, SignedOutNothingIsPosted) {
  EXPECT_FALSE(canCollectDue(*container));
  DueCollection collection;
  collection.customerId = QStringLiteral("cus_1");
  collection.amountMinor = 1500;
  collection.method = QStringLiteral("cash");
  // Customer, amount and method are all filled in, so the refusal comes from the missing sign-in
  // and not from an incomplete collection.
  const SettlementResultOf<SettlementResult> answer = run(postDueCollection(*container, collection));
  ASSERT_TRUE(answer.isErr());
  EXPECT_EQ(answer.error().kind(), SettlementErrorKind::noClient);
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DueCollectionTest, OneTenderOrASplitIsPostedUnderItsIntentKey) {
  signIn();
  ASSERT_TRUE(canCollectDue(*container));
  // One fixed answer serves both posts of this test, so the split is judged by its success and by
  // the body it sent, not by the settlement it gets back.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/customers/cus_1/settle"),
               okData(Json{{"settlement_no", "STL-7"}, {"balance_after_minor", -500}, {"amount_minor", 1500}}));

  DueCollection single;
  single.customerId = QStringLiteral("cus_1");
  single.intent = IntentKey::of(QStringLiteral("collect-1"));
  single.amountMinor = 1500;
  single.method = QStringLiteral("bkash");
  single.notes = QStringLiteral("March");
  const SettlementResultOf<SettlementResult> first = run(postDueCollection(*container, single));
  ASSERT_TRUE(first.isOk()) << first.error().message().toStdString();
  // The balance is the one after the collection: 1500 taken with -500 left means that 2000 was
  // owed before.
  EXPECT_EQ(first.value(), (SettlementResult{QStringLiteral("STL-7"), -500, 1500}));

  // A split carries its tenders in the cashier's order, and no amount of its own.
  DueCollection split;
  split.customerId = QStringLiteral("cus_1");
  split.intent = IntentKey::of(QStringLiteral("collect-2"));
  split.tenders = {SettleTender{QStringLiteral("cash"), 1000}, SettleTender{QStringLiteral("nagad"), 500}};
  split.allowAdvance = true;
  ASSERT_TRUE(run(postDueCollection(*container, split)).isOk());

  const QList<test::LoopbackHttpRequest> sent = requestsTo("POST", "/api/customers/cus_1/settle");
  // An assertion and not an expectation, because sent[1] would be out of range if the second post
  // were missing.
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].header("Idempotency-Key"), QByteArray("collect-1"));
  // Comparing the whole body also proves what is absent: allowAdvance was left at its default
  // here, and no allow_advance key is sent for it.
  EXPECT_EQ(*parseJson(sent[0].body.toStdString()), (Json{{"amount_minor", 1500}, {"method", "bkash"}, {"notes", "March"}}));
  EXPECT_EQ(sent[1].header("Idempotency-Key"), QByteArray("collect-2"));
  EXPECT_EQ(*parseJson(sent[1].body.toStdString()),
            (Json{{"tenders", Json::array({Json{{"method", "cash"}, {"amount_minor", 1000}},
                                           Json{{"method", "nagad"}, {"amount_minor", 500}}})},
                  {"allow_advance", true}}));
}

TEST_F(DueCollectionTest, OnlyTheCollectedCustomersOverlayEntryTakesTheServersBalance) {
  mutateCache(*container, [](CustomerOverlay &overlay) {
    overlay.put(owing("cus_1", -125050));
    overlay.put(owing("cus_2", -9000));
  });
  // Read after the overlay is filled, so that a raise caused by the filling cannot pass for the
  // one expected from the collection.
  const int bump = container->read(customersCacheBumpProvider);
  // Moves time on after the fill, so that an updatedAt equal to the present moment must have been
  // stamped by the call below.
  clock.advance(std::chrono::seconds(90));

  // The figures agree with the entry above: -125050 plus the 125000 collected is the -50 the
  // server reports.
  takeCollectedBalance(*container, QStringLiteral("cus_1"), SettlementResult{QStringLiteral("STL-42"), -50, 125000});
  const CustomerOverlay after = overlay();
  // find gives a null pointer for an unknown customer, so the test has to stop here before the
  // lines below dereference it.
  ASSERT_NE(after.find(QStringLiteral("cus_1")), nullptr);
  EXPECT_EQ(after.find(QStringLiteral("cus_1"))->onAccountBalanceMinor, -50);
  EXPECT_EQ(after.find(QStringLiteral("cus_1"))->updatedAt, clock.nowUtc());
  EXPECT_EQ(after.find(QStringLiteral("cus_2"))->onAccountBalanceMinor, -9000) << "another customer is untouched";
  EXPECT_GT(container->read(customersCacheBumpProvider), bump) << "the lists reload to show the new due";

  // A customer the overlay does not hold is left to the next load: no entry appears for it.
  takeCollectedBalance(*container, QStringLiteral("cus_9"), SettlementResult{QStringLiteral("STL-43"), 0, 100});
  EXPECT_EQ(overlay().find(QStringLiteral("cus_9")), nullptr);
  EXPECT_EQ(overlay().size(), 2);
}

// Builds statement rows that each lower the running balance by 300, so two ids get -300 and -600.
// The count starts again at zero on every call, so the balances of two pages do not continue one
// another.
Json statementItems(std::initializer_list<const char *> ids) {
  Json items = Json::array();
  qint64 running = 0;
  for (const char *id : ids) {
    running -= 300;
    items.push_back(Json{{"id", id}, {"type", "sale"}, {"ref", ""}, {"delta_minor", -300}, {"running_balance_minor", running},
                         {"at", 1735689600}});
  }
  return items;
}

QStringList entryIds(const StatementPage &page) {
  QStringList ids;
  for (const StatementEntry &entry : page.entries) ids.append(entry.id);
  return ids;
}

TEST_F(DueCollectionTest, SignedOutTheStatementIsNotAskedFor) {
  EXPECT_FALSE(canReadStatement(*container));
  QString failure;
  // The first page comes from a provider, which reports failure by throwing, while the older page
  // below returns a result. If nothing were thrown, failure would stay empty and the comparison
  // would fail.
  try {
    (void)run(readFuture(*container, customerStatementProvider(QStringLiteral("cus_1"))));
  } catch (const ErrorValue &error) {
    failure = error.typeName();
  }
  EXPECT_EQ(failure, QStringLiteral("SettlementNoClient"));
  // Having a cursor at hand makes no difference: the older page is also refused before a request
  // goes out.
  const SettlementResultOf<StatementPage> older = run(readOlderStatementPage(*container, QStringLiteral("cus_1"), QStringLiteral("c2")));
  ASSERT_TRUE(older.isErr());
  EXPECT_EQ(older.error().kind(), SettlementErrorKind::noClient);
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DueCollectionTest, TheStatementsFirstPageAndAnOlderOneByItsCursor) {
  signIn();
  ASSERT_TRUE(canReadStatement(*container));
  // The handler chooses the page by the cursor. A cursor it does not know gets a 500, so a wrongly
  // passed one fails the test instead of quietly returning some page.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/cus_1/statement"), [](const test::LoopbackHttpRequest &request) {
    const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"));
    if (cursor.isEmpty()) return okData(Json{{"items", statementItems({"e3"})}, {"next_cursor", "c2"}});
    if (cursor == QLatin1String("c2")) return okData(Json{{"items", statementItems({"e1", "e2"})}, {"next_cursor", nullptr}});
    return test::api_client_support::errorCode(500, "internal", "No such page");
  });
  const StatementPage first = run(readFuture(*container, customerStatementProvider(QStringLiteral("cus_1"))));
  EXPECT_EQ(entryIds(first), QStringList{QStringLiteral("e3")});
  // Must hold before the next step, which dereferences the cursor to ask for the older page.
  ASSERT_EQ(first.nextCursor, std::optional<QString>(QStringLiteral("c2")));

  const SettlementResultOf<StatementPage> older = run(readOlderStatementPage(*container, QStringLiteral("cus_1"), *first.nextCursor));
  ASSERT_TRUE(older.isOk()) << older.error().message().toStdString();
  EXPECT_EQ(entryIds(older.value()), (QStringList{QStringLiteral("e1"), QStringLiteral("e2")}));
  EXPECT_EQ(older.value().nextCursor, std::nullopt) << "the last page";

  const QList<test::LoopbackHttpRequest> asked = requestsTo("GET", "/api/customers/cus_1/statement");
  ASSERT_EQ(asked.size(), 2);
  // The first request must leave the parameter out. The handler cannot tell that from an empty
  // cursor, since queryItemValue returns an empty string for both.
  EXPECT_FALSE(asked[0].query.hasQueryItem(QStringLiteral("cursor")));
  EXPECT_EQ(asked[1].query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("c2"));
}

}  // namespace
}  // namespace tavro::auth_flow_test
