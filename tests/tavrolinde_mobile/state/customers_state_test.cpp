// The customer list state: where a list comes from (samples, the server, the device copy), how the overlay
// stands over it and when its entries leave, and the customer record read from the server.
#include "tests/tavrolinde_mobile/state/customers_test_support.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"

namespace tavro::auth_flow_test {
namespace {

// Builds a customer directly, without JSON, and leaves the other fields at their defaults. The
// name is taken as UTF-8 so that it may be Bengali; id and phone are plain Latin-1.
Customer named(const char *id, const char *name, const char *phone) {
  Customer c;
  c.id = QString::fromLatin1(id);
  c.name = QString::fromUtf8(name);
  c.phone = QString::fromLatin1(phone);
  return c;
}

TEST_F(CustomersStateTest, SignedOutTheListIsTheThreeSamplesSearchedByNameBengaliNameOrPhone) {
  const CustomersSnapshot all = list();
  EXPECT_TRUE(all.isMock);
  EXPECT_FALSE(all.isCached);
  ASSERT_EQ(idsOf(all.customers), (QStringList{"cus_mock_1", "cus_mock_2", "cus_mock_3"}));
  // A negative balance is what the customer owes, in hundredths of a taka: -1250000 is a debt of
  // 12,500 taka.
  EXPECT_EQ(all.customers[0].onAccountBalanceMinor, -1250000);
  EXPECT_EQ(all.customers[1].onAccountBalanceMinor, 0);
  EXPECT_EQ(all.customers[2].onAccountBalanceMinor, -350000);
  EXPECT_EQ(all.customers[2].status, CustomerStatus::inactive);
  EXPECT_EQ(all.customers[2].nameBn, std::nullopt);
  for (const Customer &c : all.customers) {
    EXPECT_EQ(c.email, std::nullopt);
    EXPECT_TRUE(c.phone.startsWith(QStringLiteral("+8801"))) << c.phone.toStdString();
    EXPECT_EQ(c.createdAt.time(), QTime(0, 0));
  }
  // Each query is meant to hit a different field, and the last one shows that no match gives an
  // empty list, not all three samples.
  const struct {
    const char *q;
    QStringList ids;
  } searches[] = {
      {"rAhIm", {"cus_mock_1"}},         // the name in any case
      {"নাসরিন", {"cus_mock_2"}},         // the Bengali name as typed
      {"01913", {"cus_mock_3"}},         // the phone
      {"nobody", {}},
  };
  for (const auto &s : searches) {
    EXPECT_EQ(idsOf(list(QString::fromUtf8(s.q)).customers), s.ids) << s.q;
  }
}

TEST_F(CustomersStateTest, OnlineOnlyTheUnfilteredListIsWrittenToTheDevice) {
  signIn();
  answerList(Json::array({customerJson("c-1", "Rahim", "01711111111"), customerJson("c-2", "Karim", "01811111111")}));
  // The route answers with both customers whatever is asked, so this part checks what is sent and
  // stored, not how the server filters.
  const CustomersSnapshot searched = list(QStringLiteral("Ra"));
  EXPECT_FALSE(searched.isMock || searched.isCached);
  // Writing a search through would leave a partial list on the device, which a later offline load
  // would show as if it were the whole.
  EXPECT_EQ(database->connection().queryOne(QStringLiteral("SELECT COUNT(*) FROM customers"))->at(0).asInt(), 0)
      << "a search is not written through";
  const QList<test::LoopbackHttpRequest> asked = requestsTo("GET", "/api/customers");
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("q")), QStringLiteral("Ra"));
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("limit")), QStringLiteral("50"));

  const CustomersSnapshot all = list();
  EXPECT_EQ(idsOf(all.customers), (QStringList{"c-1", "c-2"}));
  // Without a search the parameter is absent altogether, not sent empty.
  EXPECT_FALSE(requestsTo("GET", "/api/customers").back().query.hasQueryItem(QStringLiteral("q")));
  // The rows are stored under the active workspace's id, which is what the WHERE clause checks.
  EXPECT_EQ(database->connection().queryOne(QStringLiteral("SELECT COUNT(*) FROM customers WHERE workspace_id = 'shop'"))->at(0).asInt(), 2);
}

TEST_F(CustomersStateTest, UnreachableTheDeviceCopyGivesTheNewestFiftyWithoutEmail) {
  signIn();
  Json items = Json::array();
  // Each customer is a second newer than the one before, from c-0 to c-54, so the expected order
  // is known. The newest fifty run from c-54 down to c-5, and c-0 to c-4 fall away.
  for (int i = 0; i < 55; ++i) {
    const std::string id = "c-" + std::to_string(i);
    items.push_back(customerJson(id.c_str(), "Rahim", "01711111111", 1700000000 + i));
  }
  answerList(items);
  // This load also fills the device copy that the offline part depends on. All 55 are shown: the
  // limit of fifty is sent to the server, but its answer is not cut afterwards.
  ASSERT_EQ(list().customers.size(), 55);
  // A reset connection stands for a server that cannot be reached, the case in which the device
  // copy is used. An error status is handled differently, as a later test shows.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), LoopbackHttpResponse::connectionReset());
  const CustomersSnapshot cached = list();
  EXPECT_TRUE(cached.isCached);
  EXPECT_FALSE(cached.isMock) << "never both";
  ASSERT_EQ(cached.customers.size(), 50);
  EXPECT_EQ(cached.customers.front().id, QStringLiteral("c-54")) << "newest change first";
  EXPECT_EQ(cached.customers.back().id, QStringLiteral("c-5"));
  for (const Customer &c : cached.customers) EXPECT_EQ(c.email, std::nullopt);
}

TEST_F(CustomersStateTest, UnreachableWithAnEmptyCopyTheListIsEmptyNotTheSamples) {
  signIn();
  server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), LoopbackHttpResponse::connectionReset());
  const CustomersSnapshot offline = list();
  EXPECT_TRUE(offline.isCached);
  // Samples belong to the signed-out state. A signed-in device with nothing stored shows an empty
  // list marked as cached.
  EXPECT_FALSE(offline.isMock);
  EXPECT_TRUE(offline.customers.isEmpty()) << "a sample customer owing 12,500 taka could be sold to on account";
  EXPECT_THROW((void)detail(QStringLiteral("cus_mock_1")), StateError) << "nor is a sample's detail served";
}

TEST_F(CustomersStateTest, ARefusalOrAServerFaultFailsTheList) {
  signIn();
  // Any status is an answer, so the server was reached and the device copy must not step in: a 403
  // hidden behind old rows would look like a working list.
  for (int status : {403, 500}) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"),
                 errorCode(status, status == 403 ? "forbidden" : "internal", "No"));
    try {
      (void)list();
      // Reached only if list() returned. It records the failure without leaving the loop, so the
      // second status is still tried.
      ADD_FAILURE() << status << " gave a list";
    } catch (const ErrorValue &error) {
      EXPECT_FALSE(error.isNone()) << status;
    }
  }
}

TEST_F(CustomersStateTest, TheOverlayPutsQueuedCreatesFirstAndKeepsReplacedOnesInPlace) {
  signIn();
  answerList(Json::array({customerJson("c-1", "Rahim", "01711111111"), customerJson("c-2", "Karim", "01811111111")}));
  CustomerInput first{QStringLiteral("Nasrin"), QStringLiteral("01911111111"), {}, {}, 0, {}};
  CustomerInput second{QStringLiteral("Jamal"), QStringLiteral("01611111111"), {}, {}, 0, {}};
  // Each create queues its change and adds an overlay entry under a temporary id; no answer from
  // the server is needed for it to show in the list.
  ASSERT_TRUE(actions().create(first).isOk());
  ASSERT_TRUE(actions().create(second).isOk());
  // An edit of c-2 renames it to something a search for "Ra" would not find.
  const Customer c2 = Customer::fromJson(customerJson("c-2", "Karim", "01811111111"));
  CustomerInput renamed{QStringLiteral("Zahid"), QStringLiteral("01811111111"), {}, {}, 0, {}};
  // The customer as last read goes in with the edit, since the input carries only the editable
  // fields.
  ASSERT_TRUE(actions().update(QStringLiteral("c-2"), renamed, std::nullopt, c2).isOk());

  // The ids are expected to be numbered in the order of the creates: 1 for Nasrin, 2 for Jamal.
  const QString t1 = QStringLiteral("cus_tmp_00000000-0000-4000-8000-000000000001");
  const QString t2 = QStringLiteral("cus_tmp_00000000-0000-4000-8000-000000000002");
  const CustomersSnapshot all = list();
  // Queued creates come before the server's rows, in the order they were made, while the edited
  // c-2 stays at index 3 where the server put it.
  EXPECT_EQ(idsOf(all.customers), (QStringList{t1, t2, "c-1", "c-2"}));
  EXPECT_EQ(all.customers[3].name, QStringLiteral("Zahid"));
  EXPECT_EQ(all.customers[0].onAccountBalanceMinor, 0);
  // The server still lists c-2 for "Ra"; its overlay copy stands in its place, not tested again.
  answerList(Json::array({customerJson("c-2", "Karim", "01811111111")}));
  // Queued creates are matched against the search on the device, and neither Nasrin nor Jamal
  // contains "Ra". The renamed c-2 does not match either, but it stays because the server returned
  // it.
  EXPECT_EQ(idsOf(list(QStringLiteral("Ra")).customers), (QStringList{"c-2"}));
  // Now Nasrin matches and Jamal does not, so one create joins the server's row.
  EXPECT_EQ(idsOf(list(QStringLiteral("Nas")).customers), (QStringList{t1, "c-2"}));

  // A new entry goes to the end, a replaced one keeps its place.
  mutateCache(*container, [&](CustomerOverlay &o) { o.put(named("c-2", "Again", "0")); });
  EXPECT_EQ(idsOf(overlay().entries()), (QStringList{t1, t2, "c-2"}));
}

TEST_F(CustomersStateTest, AChangeQueuedWhileTheRequestIsOutIsMerged) {
  signIn();
  // The handler runs while the request is out, which places the change between the start of the
  // load and its answer. An overlay read before sending would miss it and the list would hold c-1
  // alone.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), [this](const test::LoopbackHttpRequest &) {
    // Queued (row and overlay entry) without a bump: only a read after the answer sees it.
    container->read(outboxWriterProvider)->enqueue(QStringLiteral("customer.create"), Json{{"client_temp_id", "cus_tmp_late"}},
                                                   QStringLiteral("shop"));
    // The outbox row and this entry belong together: an entry with no unsent row behind it counts
    // as settled and would be dropped by the load.
    CustomerOverlay late;
    late.put(named("cus_tmp_late", "Late", "017"));
    container->set(customersOptimisticCacheProvider, late);
    return okData(Json{{"items", Json::array({customerJson("c-1", "Rahim", "01711111111")})}});
  });
  EXPECT_EQ(idsOf(list().customers), (QStringList{"cus_tmp_late", "c-1"}));
}

TEST_F(CustomersStateTest, OnceItsRowsAreSentTheNextLoadShowsTheServersCopy) {
  signIn();
  answerList(Json::array({customerJson("c-1", "Rahim", "01711111111", 1700000000, -50000)}));
  const Customer c1 = Customer::fromJson(customerJson("c-1", "Rahim", "01711111111", 1700000000, -50000));
  ASSERT_TRUE(actions().update(QStringLiteral("c-1"), CustomerInput{QStringLiteral("Rahim Uddin"), QStringLiteral("01711111111"), {}, {}, 0, {}},
                               std::nullopt, c1).isOk());
  ASSERT_TRUE(actions().create(CustomerInput{QStringLiteral("Nasrin"), QStringLiteral("01911111111"), {}, {}, 0, {}}).isOk());
  // One row from the server, c-1 with its edit on top, and one queued create.
  EXPECT_EQ(list().customers.size(), 2) << "unsent: the overlay stands";

  // Another till took a payment and the server has the created customer under its own id.
  answerList(Json::array({customerJson("srv-9", "Nasrin", "01911111111"),
                          customerJson("c-1", "Rahim Uddin", "01711111111", 1700000100, -20000)}));
  // Taken before the entries leave, to be compared at the end of the test.
  const int bump = container->read(customersCacheBumpProvider);
  // From here nothing is unsent, so the next load may let both entries go: the edit of c-1 and the
  // create under its temporary id.
  markAllSent();
  const CustomersSnapshot settled = list();
  EXPECT_EQ(idsOf(settled.customers), (QStringList{"srv-9", "c-1"})) << "no temporary twin beside the server's";
  // The balance moved from -50000 to -20000, a payment of 30000 taken elsewhere. An overlay copy
  // kept after sending would go on hiding it.
  EXPECT_EQ(settled.customers[1].onAccountBalanceMinor, -20000);
  EXPECT_TRUE(overlay().isEmpty());
  // The bump is what makes lists load again, so raising it while a load clears the overlay would
  // set off another load for nothing.
  EXPECT_EQ(container->read(customersCacheBumpProvider), bump) << "leaving the overlay reloads nothing";
}

TEST_F(CustomersStateTest, AnUnsentSaleOnTheAccountOrAnUnreadableOutboxKeepsTheEntry) {
  signIn();
  answerList(Json::array({customerJson("c-1", "Rahim", "01711111111", 1700000000, -50000)}));
  // The entry carries the balance with the unsent sale already in it: -50000 from the server less
  // 20000 gives -70000.
  mutateCache(*container, [](CustomerOverlay &o) {
    Customer c = named("c-1", "Rahim", "01711111111");
    c.onAccountBalanceMinor = -70000;
    o.put(c);
  });
  // This row is not a customer change and names c-1 only in its customer_id, yet it has to hold
  // the entry. Otherwise the list would show a debt 20000 too small until the sale is sent.
  container->read(outboxWriterProvider)->enqueue(QStringLiteral("sale.create"),
                                                 Json{{"customer_id", "c-1"}, {"total_minor", 20000}}, QStringLiteral("shop"));
  EXPECT_EQ(list().customers[0].onAccountBalanceMinor, -70000) << "the sale on account is not sent yet";
  markAllSent();
  // With the table renamed, the question of what is unsent fails although every row is sent. A
  // failed query must not be taken as "nothing unsent", or a pending change could vanish from the
  // list.
  database->connection().execute(QStringLiteral("ALTER TABLE outbox RENAME TO outbox_away"));
  EXPECT_EQ(list().customers[0].onAccountBalanceMinor, -70000) << "an outbox that cannot be read keeps it";
  database->connection().execute(QStringLiteral("ALTER TABLE outbox_away RENAME TO outbox"));
  // Once the table can be read again the entry leaves on the next load, and the server's -50000
  // shows.
  EXPECT_EQ(list().customers[0].onAccountBalanceMinor, -50000);
}

TEST(CustomerRecord, TimesAndTheNameShown) {
  // The fallback for a time that cannot be read. Text that is no date and a value of the wrong
  // type both end here, without an exception.
  const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
  const struct {
    Json value;
    QDateTime expected;
  } times[] = {
      {Json(1700000000), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)},            // ten digits: seconds
      {Json(1700000000123LL), QDateTime::fromMSecsSinceEpoch(1700000000123LL, Qt::UTC)},  // thirteen: milliseconds
      {Json(99999999999LL), QDateTime::fromSecsSinceEpoch(99999999999LL, Qt::UTC)},      // just below 1e11
      {Json(1700000000.9), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)},          // truncated
      {Json("2026-05-20T10:00:00+06:00"), QDateTime(QDate(2026, 5, 20), QTime(4, 0), Qt::UTC)},
      {Json("soon"), epoch},
      {Json(true), epoch},
  };
  // The size of a number decides its unit: 99999999999 is still read as seconds, 1700000000123 as
  // milliseconds. In the ISO row the offset is applied, so 10:00 at +06:00 becomes 04:00 UTC.
  for (const auto &t : times) {
    EXPECT_EQ(parseEpoch(&t.value), t.expected) << t.value.dump();
  }
  // A null pointer is accepted and gives the same fallback.
  EXPECT_EQ(parseEpoch(nullptr), epoch);

  // The preferred language comes first, then the other name, then the phone. An empty string
  // counts as missing just as nullopt does, so the list never shows a blank row while a phone is
  // known.
  const struct {
    std::optional<const char *> name, nameBn;
    bool preferBengali;
    const char *shown;
  } names[] = {
      {"Rahim", "রহিম", true, "রহিম"},
      {"Rahim", "রহিম", false, "Rahim"},
      {"Rahim", "", true, "Rahim"},
      {"", "রহিম", false, "রহিম"},
      {std::nullopt, std::nullopt, true, "01711"},
      {"", "", false, "01711"},
  };
  for (const auto &n : names) {
    Customer c;
    c.phone = QStringLiteral("01711");
    // Set only when the row gives a value, so nullopt leaves the field as a new Customer has it,
    // apart from the rows that set an empty string.
    if (n.name) c.name = QString::fromUtf8(*n.name);
    if (n.nameBn) c.nameBn = QString::fromUtf8(*n.nameBn);
    EXPECT_EQ(c.displayName(n.preferBengali), QString::fromUtf8(n.shown));
  }

  // Leaves out id and phone, which must read as empty strings and not make the whole record fail.
  const Customer read = Customer::fromJson(Json{{"on_account_balance_minor", -1500.9}, {"status", "inactive"}});
  EXPECT_EQ(read.id, QString());
  EXPECT_EQ(read.phone, QString());
  // A fraction is cut towards zero: -1500.9 becomes -1500, not -1501.
  EXPECT_EQ(read.onAccountBalanceMinor, -1500);
  EXPECT_EQ(read.status, CustomerStatus::inactive);
  // A status word the reader does not know is taken as active, so such a customer stays usable and
  // the record still loads.
  EXPECT_EQ(Customer::fromJson(Json{{"status", "suspended"}}).status, CustomerStatus::active);
}

}  // namespace
}  // namespace tavro::auth_flow_test
