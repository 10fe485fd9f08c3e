// Creation, caching, reading, state providers, listeners, overrides, failures and the observer.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro::provider_basics_test {

// The providers are shared by every test and container, so these counters add up builds across
// containers until SetUp resets them.
int answerBuilds = 0;
int readerBuilds = 0;
int failingBuilds = 0;
bool failingShouldThrow = true;

inline const Provider<int> answerProvider{"answerProvider", [](Ref &) {
                                            ++answerBuilds;
                                            return 42;
                                          }};
// watch records the dependency, so a replaced or changed answer reaches this value too: 42 gives
// 84, an override of 7 gives 14.
inline const Provider<int> doubledAnswerProvider{"doubledAnswerProvider",
                                                 [](Ref &ref) { return ref.watch(answerProvider) * 2; }};
inline const StateProvider<int> counterProvider{"counterProvider", [](Ref &) { return 0; }};
inline const StateProvider<QString> labelProvider{"labelProvider", [](Ref &) { return QStringLiteral("none"); }};
// Reads the counter without depending on it.
inline const Provider<int> counterSnapshotProvider{"counterSnapshotProvider", [](Ref &ref) {
                                                     ++readerBuilds;
                                                     return ref.read(counterProvider);
                                                   }};
inline const Provider<int> failingProvider{"failingProvider", [](Ref &) -> int {
                                             ++failingBuilds;
                                             // The flag is looked at during a build and is no
                                             // dependency. Changing it has no effect until the
                                             // provider is invalidated.
                                             if (failingShouldThrow) throw std::runtime_error("disk unreadable");
                                             return 5;
                                           }};
inline const Provider<int> afterFailingProvider{"afterFailingProvider",
                                                [](Ref &ref) { return ref.watch(failingProvider) + 1; }};

// A watches B watches A.
extern const Provider<int> cycleBProvider;
// The extern declaration above lets this body name a provider that is defined after it. Neither
// body runs before a read, by which time both objects exist.
inline const Provider<int> cycleAProvider{"cycleAProvider", [](Ref &ref) { return ref.watch(cycleBProvider) + 1; }};
inline const Provider<int> cycleBProvider{"cycleBProvider", [](Ref &ref) { return ref.watch(cycleAProvider) + 1; }};

// Kept outside the container so that it can be read after the container is gone. It stays empty if
// the callback meets no StateError.
std::optional<QString> disposeReadError;
// Its dispose callback tries to read from the container that is going away.
inline const Provider<int> tidyProvider{"tidyProvider", [](Ref &ref) {
                                          // The callback runs long after this build, so it
                                          // captures a pointer to the container and not the Ref,
                                          // which is a reference parameter of the build.
                                          ProviderContainer *owner = &ref.container();
                                          ref.onDispose([owner] {
                                            try {
                                              owner->read(answerProvider);
                                            } catch (const StateError &e) {
                                              disposeReadError = e.message();
                                            }
                                          });
                                          return 1;
                                        }};

// Writes all kinds of event into one list, so that a test can compare their order across kinds.
// The errors are kept apart, in the order in which they were reported.
struct RecordingObserver final : ProviderObserver {
  std::vector<std::string> events;
  std::vector<std::exception_ptr> errors;
  void record(const char *what, const QString &name) { events.push_back(what + name.toStdString()); }
  void didAddProvider(const QString &name) override { record("add ", name); }
  void didUpdateProvider(const QString &name) override { record("update ", name); }
  void didDisposeProvider(const QString &name) override { record("dispose ", name); }
  void providerDidFail(const QString &name, std::exception_ptr error) override {
    record("fail ", name);
    errors.push_back(error);
  }
  std::ptrdiff_t position(const std::string &event) const {
    // An event that is not in the list gives events.size(), one past the last index. With 7 events
    // a missing one gives 7, so a position has to be compared with the size to prove that the
    // event occurred.
    return std::find(events.begin(), events.end(), event) - events.begin();
  }
};

// Rethrowing is the way to look inside an exception_ptr. The pointer must not be null, and an
// error that does not derive from std::exception passes on to the caller.
QString messageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  }
}

class ProviderBasics : public ::testing::Test {
 protected:
  void SetUp() override {
    answerBuilds = 0;
    readerBuilds = 0;
    failingBuilds = 0;
    failingShouldThrow = true;
  }
};

TEST_F(ProviderBasics, CreatesLazilyOncePerContainerAndCaches) {
  ProviderContainer container;
  EXPECT_EQ(answerBuilds, 0);
  EXPECT_FALSE(container.exists(answerProvider));
  EXPECT_EQ(container.read(answerProvider), 42);
  EXPECT_EQ(container.read(answerProvider), 42);
  EXPECT_EQ(container.read(doubledAnswerProvider), 84);
  // Two direct reads and one through the doubled provider were served by a single build.
  EXPECT_EQ(answerBuilds, 1);
  EXPECT_TRUE(container.exists(answerProvider));

  ProviderContainer other;
  EXPECT_EQ(other.read(answerProvider), 42);
  EXPECT_EQ(answerBuilds, 2);  // each container holds its own state
}

TEST_F(ProviderBasics, ReadInsideACreateDoesNotSubscribe) {
  ProviderContainer container;
  // Sets the counter before anything has read it, so the snapshot below is built from 3 and not
  // from the initial 0.
  container.set(counterProvider, 3);
  EXPECT_EQ(container.read(counterSnapshotProvider), 3);
  container.set(counterProvider, 4);
  // The cached 3 remains although the counter is 4, because ref.read left no dependency that could
  // cause a rebuild.
  EXPECT_EQ(container.read(counterSnapshotProvider), 3);
  EXPECT_EQ(readerBuilds, 1);
}

TEST_F(ProviderBasics, StateProviderIsSetAndUpdatedFromOutside) {
  ProviderContainer container;
  EXPECT_EQ(container.read(counterProvider), 0);
  container.set(counterProvider, 5);
  // The function receives the current value: 5 becomes 15.
  container.update(counterProvider, [](int value) { return value * 3; });
  EXPECT_EQ(container.read(counterProvider), 15);
  container.set(labelProvider, "ready");
  EXPECT_EQ(container.read(labelProvider), QStringLiteral("ready"));
}

TEST_F(ProviderBasics, ListenGivesPreviousAndNextUntilTheSubscriptionIsDestroyed) {
  ProviderContainer container;
  std::vector<std::pair<std::optional<int>, int>> seen;
  {
    auto subscription = container.listen(
        counterProvider,
        [&](const std::optional<int> &previous, const int &next) { seen.emplace_back(previous, next); }, true);
    container.set(counterProvider, 1);
    container.set(counterProvider, 1);  // equal: nobody is told
    container.update(counterProvider, [](int value) { return value + 1; });
    EXPECT_TRUE(subscription.isActive());
  }
  container.set(counterProvider, 9);
  // The immediate call gives (none, 0), the set to 1 gives (0, 1), and the update gives (1, 2).
  // The equal set adds nothing, and the 9 comes after the subscription has ended.
  const std::vector<std::pair<std::optional<int>, int>> expected{{std::nullopt, 0}, {0, 1}, {1, 2}};
  EXPECT_EQ(seen, expected);
}

TEST_F(ProviderBasics, AListenerClosedBeforeDeliveryIsNotCalled) {
  ProviderContainer container;
  int secondCalls = 0;
  // Declared before the first listener, whose callback closes it, and filled in afterwards. The
  // first listener is registered earlier and hears the change earlier, so the second is closed
  // while the same change is still being delivered.
  ProviderSubscription second;
  auto first = container.listen(counterProvider, [&](const std::optional<int> &, const int &) { second.close(); });
  second = container.listen(counterProvider, [&](const std::optional<int> &, const int &) { ++secondCalls; });
  container.set(counterProvider, 1);
  EXPECT_EQ(secondCalls, 0);
  EXPECT_FALSE(second.isActive());
}

TEST_F(ProviderBasics, OverridesAreLocalToTheirContainer) {
  ProviderContainer overridden({overrideWithValue(answerProvider, 7)});
  EXPECT_EQ(overridden.read(answerProvider), 7);
  EXPECT_EQ(overridden.read(doubledAnswerProvider), 14);  // dependents see the replacement
  // The replacement stands in for the create function, so the original one did not run.
  EXPECT_EQ(answerBuilds, 0);

  // A replacing function can watch providers of its own. With the counter at 0 the doubled value
  // is (0 + 100) * 2 = 200, and at 1 it is 202, so the new dependency reaches the dependents.
  ProviderContainer replaced({overrideWith(answerProvider, [](Ref &ref) { return ref.watch(counterProvider) + 100; })});
  EXPECT_EQ(replaced.read(doubledAnswerProvider), 200);
  replaced.set(counterProvider, 1);
  EXPECT_EQ(replaced.read(doubledAnswerProvider), 202);

  ProviderContainer plain;
  EXPECT_EQ(plain.read(doubledAnswerProvider), 84);
}

TEST_F(ProviderBasics, AStateProviderOverrideSetsTheStartingValue) {
  // The override gives the starting value and does not lock it: the set below still works.
  ProviderContainer container({overrideWithValue(labelProvider, "seeded")});
  EXPECT_EQ(container.read(labelProvider), QStringLiteral("seeded"));
  container.set(labelProvider, "changed");
  EXPECT_EQ(container.read(labelProvider), QStringLiteral("changed"));
}

TEST_F(ProviderBasics, AFailedCreateIsWrappedCachedAndRetriedOnlyAfterInvalidation) {
  RecordingObserver observer;
  ProviderContainer container({}, {&observer});
  // Both reads throw, but the second gets the cached failure: the checks after the loop find one
  // build and one error reported.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      container.read(failingProvider);
      FAIL() << "a failed provider must throw";
    } catch (const ProviderException &e) {
      EXPECT_EQ(e.providerName(), QStringLiteral("failingProvider"));
      EXPECT_EQ(messageOf(e.original()), QStringLiteral("disk unreadable"));
      // original() carries the exception as it was thrown, with its type, and not the wrapper that
      // read() throws.
      EXPECT_THROW(std::rethrow_exception(e.original()), std::runtime_error);
      EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("failingProvider")), -1);
    }
  }
  EXPECT_EQ(failingBuilds, 1);
  ASSERT_EQ(observer.errors.size(), 1u);
  EXPECT_EQ(messageOf(observer.errors.front()), QStringLiteral("disk unreadable"));

  failingShouldThrow = false;
  EXPECT_THROW(container.read(failingProvider), ProviderException);  // still cached
  container.invalidate(failingProvider);
  EXPECT_EQ(container.read(failingProvider), 5);
  EXPECT_EQ(failingBuilds, 2);
}

TEST_F(ProviderBasics, ADependentOfAFailedProviderFailsWithTheRootCauseAndRecoversWithIt) {
  RecordingObserver observer;
  ProviderContainer container({}, {&observer});
  try {
    container.read(afterFailingProvider);
    FAIL() << "the dependent must fail";
  } catch (const ProviderException &e) {
    EXPECT_EQ(e.providerName(), QStringLiteral("afterFailingProvider"));
    // The wrapper names the provider that was read, while original() goes straight to the root
    // cause and not to the wrapper of the provider in between.
    EXPECT_EQ(messageOf(e.original()), QStringLiteral("disk unreadable"));
  }
  std::vector<std::string> failures;
  for (const auto &event : observer.events) {
    // rfind with position 0 matches at the start of the text only, which makes it a test for the
    // prefix.
    if (event.rfind("fail ", 0) == 0) failures.push_back(event);
  }
  // The failing provider is built inside the dependent's build, so its failure is reported first.
  const std::vector<std::string> expected{"fail failingProvider", "fail afterFailingProvider"};
  EXPECT_EQ(failures, expected);

  failingShouldThrow = false;
  // Invalidating the source is enough: the dependent's cached failure goes with it, and the next
  // read gives 5 + 1 = 6.
  container.invalidate(failingProvider);
  EXPECT_EQ(container.read(afterFailingProvider), 6);
}

TEST_F(ProviderBasics, ACircularDependencyIsReportedAsAnError) {
  RecordingObserver observer;
  ProviderContainer container({}, {&observer});
  try {
    container.read(cycleAProvider);
    FAIL() << "a cycle must fail";
  } catch (const ProviderException &e) {
    EXPECT_EQ(e.providerName(), QStringLiteral("cycleAProvider"));
    try {
      // An original error of another type would not be caught here and would leave the test as an
      // unexpected exception, so the type is checked as well as the message.
      std::rethrow_exception(e.original());
    } catch (const CircularDependencyError &cycle) {
      EXPECT_EQ(cycle.message(),
                QStringLiteral("circular dependency: cycleAProvider -> cycleBProvider -> cycleAProvider"));
    }
  }
  EXPECT_FALSE(observer.errors.empty());
  // The cycle can be entered from either provider, and reading the other one fails too.
  EXPECT_THROW(container.read(cycleBProvider), ProviderException);
}

TEST_F(ProviderBasics, TheObserverHearsOfAddUpdateAndDispose) {
  RecordingObserver observer;
  {
    ProviderContainer container({}, {&observer});
    // answerProvider comes first in the events because it is finished while the doubled provider
    // is still being built.
    container.read(doubledAnswerProvider);
    // The first use of the counter creates it and then changes it, which gives an add followed by
    // an update.
    container.set(counterProvider, 2);
  }
  const std::vector<std::string> created{"add answerProvider", "add doubledAnswerProvider", "add counterProvider",
                                         "update counterProvider"};
  // Four events from creating and setting, and three disposals when the container is destroyed at
  // the end of the block.
  ASSERT_EQ(observer.events.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(observer.events.begin(), observer.events.begin() + 4), created);
  // Dependents go before what they watch.
  EXPECT_LT(observer.position("dispose doubledAnswerProvider"), observer.position("dispose answerProvider"));
  // A missing event would have position 7, so a smaller number proves that the counter was
  // disposed of as well.
  EXPECT_LT(observer.position("dispose counterProvider"), 7);
}

TEST_F(ProviderBasics, ADisposeCallbackCannotUseTheContainerBeingDestroyed) {
  // The fixture's SetUp does not reset this variable, so a message from an earlier run must be
  // cleared here.
  disposeReadError.reset();
  {
    ProviderContainer container;
    // The read registers the dispose callback; the end of this block destroys the container and
    // runs it.
    container.read(tidyProvider);
  }
  ASSERT_TRUE(disposeReadError.has_value());
  EXPECT_EQ(*disposeReadError, QStringLiteral("ProviderContainer used while it is being destroyed"));
}

}  // namespace tavro::provider_basics_test
