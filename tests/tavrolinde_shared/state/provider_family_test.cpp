// Families: one provider per distinct argument.
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QHashFunctions>
#include <QString>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tests/tavrolinde_shared/state/state_test_support.h"

namespace tavro::provider_family_test {

// Checks that a provider family gives each distinct argument a provider of its own, with separate
// cache, state, lifetime, override and error name. Calling a family with an argument yields
// something the container accepts wherever it accepts a single provider, so the tests read, set,
// listen to and invalidate members directly. Two of the builders log their argument to this
// vector, which shows which members were really built and in what order. The fixture clears it,
// and a new container per test means that no member starts out cached.
std::vector<std::string> builds;

struct StockQuery {
  QString branch;
  bool includeInactive = false;
  // Makes two separately created queries the same key when both fields match. A field added to the
  // struct joins this comparison automatically.
  bool operator==(const StockQuery &) const = default;
};
// Declared in the namespace of StockQuery so that argument-dependent lookup can find it. Equal
// queries must hash equally, so it may use only fields that the equality compares; one left out of
// the hash costs collisions, but one hashed and not compared would break lookups.
std::size_t qHash(const StockQuery &query, std::size_t seed = 0) {
  return qHashMulti(seed, query.branch, query.includeInactive);
}

inline const ProviderFamily<QString, qint64> productNameProvider{"productNameProvider", [](Ref &, const qint64 &id) {
                                                                   builds.push_back("name " + std::to_string(id));
                                                                   return QStringLiteral("product %1").arg(id);
                                                                 }};
// The result encodes both fields: the length of the branch plus 100 if inactive items are
// included. For brn_1 that is 5 or 105, so mixing up the two members would show in the value.
inline const ProviderFamily<int, StockQuery> stockCountProvider{
    "stockCountProvider",
    [](Ref &, const StockQuery &query) {
      builds.push_back("stock " + query.branch.toStdString() + (query.includeInactive ? " all" : " active"));
      return static_cast<int>(query.branch.size()) + (query.includeInactive ? 100 : 0);
    },
    Lifetime::autoDispose};
inline const StateProviderFamily<int, QString> draftQuantityProvider{"draftQuantityProvider",
                                                                     [](Ref &, const QString &) { return 1; }};
// The coroutine takes its Ref and its argument by value, unlike the synchronous builders. Its
// frame then owns copies, whereas references could dangle once a coroutine has been suspended.
inline const FutureProviderFamily<QString, QString> branchNameProvider{
    "branchNameProvider", [](Ref, QString id) -> QCoro::Task<QString> { co_return id.toUpper(); }};
// The return type is spelled out because the body only throws, and a lambda without a return
// statement would be deduced as void.
inline const ProviderFamily<int, qint64> brokenLookupProvider{
    "brokenLookupProvider", [](Ref &, const qint64 &) -> int { throw std::runtime_error("no such product"); }};

class ProviderFamilies : public ::testing::Test {
 protected:
  void SetUp() override { builds.clear(); }
};

TEST_F(ProviderFamilies, EachDistinctArgumentHasItsOwnCachedState) {
  ProviderContainer container;
  EXPECT_EQ(container.read(productNameProvider(1)), QStringLiteral("product 1"));
  // The second read with the same argument has to come from the cache, which is why the log holds
  // a single entry for 1.
  EXPECT_EQ(container.read(productNameProvider(1)), QStringLiteral("product 1"));
  EXPECT_EQ(container.read(productNameProvider(2)), QStringLiteral("product 2"));
  EXPECT_EQ(builds, (std::vector<std::string>{"name 1", "name 2"}));
}

TEST_F(ProviderFamilies, StructArgumentsAreComparedByValue) {
  ProviderContainer container;
  EXPECT_EQ(container.read(stockCountProvider(StockQuery{QStringLiteral("brn_1"), false})), 5);
  // A new object with equal fields finds the member built one line earlier. Flipping only the flag
  // then creates a second member with its own build.
  EXPECT_EQ(container.read(stockCountProvider(StockQuery{QStringLiteral("brn_1"), false})), 5);
  EXPECT_EQ(container.read(stockCountProvider(StockQuery{QStringLiteral("brn_1"), true})), 105);
  EXPECT_EQ(builds, (std::vector<std::string>{"stock brn_1 active", "stock brn_1 all"}));
}

TEST_F(ProviderFamilies, StateMembersAreSetIndependently) {
  ProviderContainer container;
  // Sets a member that has never been read. Only the cart-a member gets 5, and cart-b still starts
  // from the builder's 1.
  container.set(draftQuantityProvider(QStringLiteral("cart-a")), 5);
  EXPECT_EQ(container.read(draftQuantityProvider(QStringLiteral("cart-a"))), 5);
  EXPECT_EQ(container.read(draftQuantityProvider(QStringLiteral("cart-b"))), 1);
}

TEST_F(ProviderFamilies, AnAutoDisposeMemberGoesAloneWhenItsListenerLeaves) {
  ProviderContainer container;
  const StockQuery active{QStringLiteral("brn_1"), false};
  const StockQuery all{QStringLiteral("brn_1"), true};
  auto activeWatch = container.listen(stockCountProvider(active), [](const std::optional<int> &, const int &) {});
  auto allWatch = container.listen(stockCountProvider(all), [](const std::optional<int> &, const int &) {});
  // Ends the only listener of one member while its sibling, which differs in a single flag, stays
  // watched. After the turn only the abandoned member is gone.
  activeWatch.close();
  state_test::turnEventLoop();
  EXPECT_FALSE(container.exists(stockCountProvider(active)));
  EXPECT_TRUE(container.exists(stockCountProvider(all)));
}

TEST_F(ProviderFamilies, InvalidatingAMemberOrTheWholeFamily) {
  ProviderContainer container;
  container.read(productNameProvider(1));
  container.read(productNameProvider(2));
  builds.clear();
  // Drops the cached value of one member only. The two reads that follow therefore log one build,
  // for 1, while 2 is answered from the cache.
  container.invalidate(productNameProvider(1));
  container.read(productNameProvider(1));
  container.read(productNameProvider(2));
  EXPECT_EQ(builds, std::vector<std::string>{"name 1"});

  builds.clear();
  // Given the family itself, the call drops every member. Nobody listens to them, so they are
  // rebuilt as they are read, and the log follows the order of the reads: 2 and then 1.
  container.invalidate(productNameProvider);
  container.read(productNameProvider(2));
  container.read(productNameProvider(1));
  EXPECT_EQ(builds, (std::vector<std::string>{"name 2", "name 1"}));
}

TEST_F(ProviderFamilies, AsyncMembersAndTheirResults) {
  ProviderContainer container;
  EXPECT_EQ(state_test::awaitResult(container.future(branchNameProvider(QStringLiteral("dhk")))),
            QStringLiteral("DHK"));
  // No event loop turn is needed here: the coroutine starts as soon as it is called and has
  // nothing to wait for, so the result is present on the first read.
  EXPECT_EQ(container.read(branchNameProvider(QStringLiteral("ctg"))).value(), QStringLiteral("CTG"));
}

TEST_F(ProviderFamilies, AMemberCanBeOverriddenAlone) {
  // The override is tied to the argument 7. Member 8 still goes through the family's own builder.
  ProviderContainer container({overrideWithValue(productNameProvider(7), QStringLiteral("Napa"))});
  EXPECT_EQ(container.read(productNameProvider(7)), QStringLiteral("Napa"));
  EXPECT_EQ(container.read(productNameProvider(8)), QStringLiteral("product 8"));
}

TEST_F(ProviderFamilies, AFailingMemberIsNamedWithItsArgument) {
  ProviderContainer container;
  try {
    container.read(brokenLookupProvider(3));
    // Reached only if the read returned normally. It records a failure and leaves the test, so a
    // missing exception cannot pass unnoticed.
    FAIL() << "the member must fail";
  } catch (const ProviderException &e) {
    // The builder's runtime_error arrives wrapped in a ProviderException, and the name in it
    // combines the family with the argument to tell which member failed.
    EXPECT_EQ(e.providerName(), QStringLiteral("brokenLookupProvider(3)"));
  }
}

}  // namespace tavro::provider_family_test
