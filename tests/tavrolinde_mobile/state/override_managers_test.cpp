// The approving managers' list: fetched on refresh, kept in the encrypted store per workspace, offered again
// offline.
#include "tavrolinde_mobile/src/state/override_managers.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using namespace api_client_support;

// Both settings are providers rather than captured values, because the overrides in makeContainer
// watch them. Setting one on a container therefore decides what that container's workspace and
// client resolve to.
inline const StateProvider<QString> overrideTestSlug{QStringLiteral("overrideTestSlug"),
                                                     [](Ref &) { return QStringLiteral("shop"); }};
inline const StateProvider<bool> overrideTestOnline{QStringLiteral("overrideTestOnline"), [](Ref &) { return true; }};

class OverrideManagersTest : public ApiClientFixture {
 protected:
  // Every container made here is given the fixture's one store. A second container thus stands for
  // a restart of the app: its memory is new, but the records written before are still there.
  std::unique_ptr<ProviderContainer> makeContainer(const QString &slug, bool online) {
    std::shared_ptr<ApiClient> client = makeClient(slug);
    std::vector<Override> overrides{
        overrideWithValue(secureStoreProvider, store),
        overrideWith(activeWorkspaceProvider,
                     [](Ref &ref) -> std::optional<Workspace> {
                       Workspace workspace;
                       workspace.slug = ref.watch(overrideTestSlug);
                       return workspace;
                     }),
        overrideWith(apiClientProvider, [client](Ref &ref) -> std::shared_ptr<ApiClient> {
          // Offline is modelled as a null client, not as a failing request, so an offline refresh
          // has nothing to send.
          return ref.watch(overrideTestOnline) ? client : nullptr;
        }),
    };
    auto container = std::make_unique<ProviderContainer>(std::move(overrides));
    container->set(overrideTestSlug, slug);
    container->set(overrideTestOnline, online);
    return container;
  }

  // The people keep the order they are passed in, which matters because the first test compares
  // the stored record as an exact string.
  static Json managersAnswer(const QList<std::pair<const char *, const char *>> &people) {
    Json list = Json::array();
    for (const auto &[id, name] : people) {
      Json manager = Json::object();
      manager["id"] = id;
      manager["name"] = name;
      manager["role"] = "manager";
      list.push_back(manager);
    }
    Json data = Json::object();
    data["managers"] = list;
    return data;
  }

  // The first read starts the provider, and the predicate that is never true lets the event loop
  // run for the full 50 so that a load from the store can finish. Only the second read is the
  // settled list.
  QList<OverrideManager> settle(ProviderContainer &container) {
    container.read(overrideManagersProvider);
    processEventsUntil([] { return false; }, 50);
    return container.read(overrideManagersProvider);
  }

  void refresh(ProviderContainer &container) {
    // The notifier goes in as a parameter, not a capture: a coroutine keeps its parameters in its
    // own frame, while captures stay in the lambda object.
    run([](OverrideManagersNotifier &notifier) -> QCoro::Task<bool> {
      co_await notifier.refresh();
      co_return true;
    }(container.notifier(overrideManagersProvider)));
  }
};

TEST_F(OverrideManagersTest, RefreshStoresTheListUnderTheWorkspaceAndARestartOfflineOffersIt) {
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/users/override-managers"),
                 okData(managersAnswer({{"u-2", "Karim"}, {"u-1", "Shirin Akter"}})));
  {
    auto container = makeContainer(QStringLiteral("shop"), true);
    // The client is online and an answer is queued, yet the list is still empty, so building the
    // provider does not fetch. Only refresh does.
    EXPECT_TRUE(settle(*container).isEmpty());
    refresh(*container);
    const QList<OverrideManager> managers = container->read(overrideManagersProvider);
    ASSERT_EQ(managers.size(), 2);
    EXPECT_EQ(managers[0], (OverrideManager{QStringLiteral("u-2"), QStringLiteral("Karim"), QStringLiteral("manager")}));
    // The list is written in the background, so the loop runs once more before the container is
    // destroyed at the end of this scope.
    processEventsUntil([] { return false; }, 50);
  }
  // u-2 stays ahead of u-1: the record keeps the server's order and is not sorted by id or name.
  EXPECT_EQ(stored(QStringLiteral("override_managers_v1")),
            QStringLiteral(R"({"workspace":"shop","managers":[{"id":"u-2","name":"Karim","role":"manager"},)"
                           R"({"id":"u-1","name":"Shirin Akter","role":"manager"}]})"));

  auto offline = makeContainer(QStringLiteral("shop"), false);
  const QList<OverrideManager> again = settle(*offline);
  ASSERT_EQ(again.size(), 2);
  EXPECT_EQ(again[1].name, QStringLiteral("Shirin Akter"));
  refresh(*offline);  // no client: the stored list stays
  EXPECT_EQ(offline->read(overrideManagersProvider).size(), 2);

  // The record names its workspace, so for another slug it is not offered. It is also not deleted,
  // which the last check proves by finding "shop" still in it.
  auto elsewhere = makeContainer(QStringLiteral("other-shop"), false);
  EXPECT_TRUE(settle(*elsewhere).isEmpty());
  EXPECT_TRUE(stored(QStringLiteral("override_managers_v1"))->contains(QStringLiteral("\"shop\"")));
}

TEST_F(OverrideManagersTest, AFailedRefreshKeepsTheListAndAnEmptyAnswerEmptiesIt) {
  // The three answers are used up in order, one by each refresh below: one manager, then a 500,
  // then an empty list.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/users/override-managers"),
                 {okData(managersAnswer({{"u-1", "Karim"}})), errorCode(500, "boom"),
                  okData(managersAnswer({}))});
  auto container = makeContainer(QStringLiteral("shop"), true);
  settle(*container);
  refresh(*container);
  refresh(*container);
  EXPECT_EQ(container->read(overrideManagersProvider).size(), 1);
  // An empty list is a valid answer and replaces the old one, unlike the error before it, which
  // left the one manager in place.
  refresh(*container);
  EXPECT_TRUE(container->read(overrideManagersProvider).isEmpty());
  // The list reaches the store by a write in the background.
  const QString emptied = QStringLiteral(R"({"workspace":"shop","managers":[]})");
  processEventsUntil([&] { return stored(QStringLiteral("override_managers_v1")) == emptied; });
  EXPECT_EQ(stored(QStringLiteral("override_managers_v1")), emptied);
}

TEST_F(OverrideManagersTest, AnUnreadableRecordLeavesTheListEmpty) {
  // The records fail at different depths: text that does not parse, an object whose managers is
  // not an array although the workspace matches, and a top level that is not an object.
  for (const QString &record : {QStringLiteral("{not json"), QStringLiteral(R"({"workspace":"shop","managers":{}})"),
                                QStringLiteral(R"(["shop"])")}) {
    awaitTask(store->write(QStringLiteral("override_managers_v1"), record));
    auto container = makeContainer(QStringLiteral("shop"), false);
    EXPECT_TRUE(settle(*container).isEmpty()) << record.toStdString();
  }
}

}  // namespace
}  // namespace tavro::test
