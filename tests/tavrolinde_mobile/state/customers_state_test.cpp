// The customers list state: overlay merging, and the list read without a workspace.
#include "tavrolinde_mobile/src/state/customers.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

Customer named(const char *id, const char *name, const char *phone, qint64 createdSecs = 100) {
  Customer c;
  c.createdAt = QDateTime::fromSecsSinceEpoch(createdSecs, Qt::UTC);
  c.updatedAt = c.createdAt;
  c.id = QString::fromLatin1(id);
  c.name = QString::fromLatin1(name);
  c.phone = QString::fromLatin1(phone);
  return c;
}

TEST(CustomersState, TheOverlayReplacesInPlaceAndPutsNewOnesFirst) {
  const QList<Customer> list{named("a", "Rahim", "0171"), named("b", "Karim", "0181")};
  Customer editedB = named("b", "Karim Uddin", "0181");
  CustomerOverlay overlay;
  for (const Customer &c : {named("t2", "Jamal", "0161", 300), editedB, named("t1", "Nasrin", "0191", 200)}) {
    overlay.insert(c.id, customerOverlayJson(c));
  }
  const QList<Customer> merged = applyCustomerOverlay(list, overlay, QString());
  ASSERT_EQ(merged.size(), 4);
  EXPECT_EQ(merged[0].id, QStringLiteral("t1"));
  EXPECT_EQ(merged[1].id, QStringLiteral("t2"));
  EXPECT_EQ(merged[3].id, QStringLiteral("b"));
  EXPECT_EQ(merged[3].name, QStringLiteral("Karim Uddin"));
  // With a search only matching overlay entries join.
  const QList<Customer> searched = applyCustomerOverlay(list, overlay, QStringLiteral("nas"));
  ASSERT_EQ(searched.size(), 3);
  EXPECT_EQ(searched[0].id, QStringLiteral("t1"));
}

TEST(CustomersState, ACustomerReadsFromTheServersObject) {
  const Customer c = Customer::fromJson(Json::object({{"id", "c-1"}, {"name", ""}, {"name_bn", "রহিম"}, {"on_account_balance_minor", -1500.9},
                                                      {"status", "inactive"}, {"created_at", 1700000000}, {"updated_at", 1700000000123LL}}));
  EXPECT_EQ(c.phone, QString());
  EXPECT_EQ(c.onAccountBalanceMinor, -1500);
  EXPECT_EQ(c.status, CustomerStatus::inactive);
  EXPECT_EQ(c.createdAt.toSecsSinceEpoch(), 1700000000);
  EXPECT_EQ(c.updatedAt.toMSecsSinceEpoch(), 1700000000123LL);
  EXPECT_EQ(c.displayName(false), QStringLiteral("রহিম"));
  const Customer iso = Customer::fromJson(Json::object({{"phone", "0171"}, {"created_at", "2026-05-20T10:00:00+06:00"}, {"updated_at", "soon"}}));
  EXPECT_EQ(iso.createdAt, QDateTime(QDate(2026, 5, 20), QTime(4, 0), Qt::UTC));
  EXPECT_EQ(iso.updatedAt.toSecsSinceEpoch(), 0);
  EXPECT_EQ(iso.displayName(true), QStringLiteral("0171"));
}

TEST(CustomersState, WithoutAWorkspaceTheListIsASampleOfNobody) {
  ProviderContainer container({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  const CustomersSnapshot snapshot = test::awaitTask(container.future(customersProvider(CustomersQuery{QString(), 50})));
  EXPECT_TRUE(snapshot.isMock);
  EXPECT_TRUE(snapshot.customers.isEmpty());
}

class CustomersListTest : public test::api_client_support::ApiClientFixture {};

TEST_F(CustomersListTest, AnUnfilteredListIsKeptOnTheDeviceForWhenTheServerCannotBeReached) {
  Json items = Json::array();
  items.push_back(Json::object({{"id", "c-1"}, {"phone", "01711111111"}, {"name", "Rahim"}, {"updated_at", 1700000000}}));
  auto online = std::make_shared<bool>(true);
  server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), [online, items](const test::LoopbackHttpRequest &) {
    if (!*online) return test::LoopbackHttpResponse::connectionReset();
    return test::api_client_support::okData(Json::object({{"items", items}}));
  });
  std::shared_ptr<ApiClient> client = makeClient(QStringLiteral("shop"));
  ProviderContainer container({overrideWithValue(apiClientProvider, client),
                               overrideWithValue(appDatabasePathProvider, QDir(folder.path()).filePath(QStringLiteral("c.sqlite3"))),
                               overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
                               overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))});
  (void)test::awaitTask(container.future(appDatabaseProvider));
  const CustomersSnapshot live = run(container.future(customersProvider(CustomersQuery{QString(), 50})));
  ASSERT_EQ(live.customers.size(), 1);
  EXPECT_FALSE(live.isCached);
  *online = false;
  container.invalidate(customersProvider(CustomersQuery{QString(), 50}));
  const CustomersSnapshot offline = run(container.future(customersProvider(CustomersQuery{QString(), 50})));
  EXPECT_TRUE(offline.isCached);
  ASSERT_EQ(offline.customers.size(), 1);
  EXPECT_EQ(offline.customers[0].name, QStringLiteral("Rahim"));
}

}  // namespace
}  // namespace tavro
