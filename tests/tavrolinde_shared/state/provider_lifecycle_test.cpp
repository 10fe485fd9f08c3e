// Keep-alive versus auto-dispose, dispose callbacks, listeners inside providers and the life of a Ref.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tests/tavrolinde_shared/state/state_test_support.h"

namespace tavro::provider_lifecycle_test {

// Checks when the state of a provider ends and what ends with it. Auto-dispose state goes on an
// event loop turn after its last listener or watcher has left, while other state stays until its
// container is destroyed. Within that life, each evaluation has its own dispose callbacks, inner
// listeners and Ref, and they end as soon as the evaluation is out of date. The providers report
// to counters and logs outside the container, so results can still be checked after it is gone;
// the fixture resets them before each test.
int sessionBuilds = 0;
int sessionDisposals = 0;
inline const Provider<int> sessionProvider{"sessionProvider",
                                           [](Ref &ref) {
                                             ++sessionBuilds;
                                             ref.onDispose([] { ++sessionDisposals; });
                                             // Returns the number of the build, so a later value
                                             // of 2 proves that the state was dropped and built
                                             // again.
                                             return sessionBuilds;
                                           },
                                           Lifetime::autoDispose};
// Holds the session through its watch, so the session can stay alive without any listener of its
// own.
inline const Provider<int> sessionUserProvider{
    "sessionUserProvider", [](Ref &ref) { return ref.watch(sessionProvider) * 10; }, Lifetime::autoDispose};

int keptDisposals = 0;
inline const Provider<int> keptProvider{"keptProvider", [](Ref &ref) {
                                          ref.onDispose([] { ++keptDisposals; });
                                          return 1;
                                        }};

std::vector<std::string> disposeLog;
inline const StateProvider<int> tickProvider{"tickProvider", [](Ref &) { return 0; }};
inline const Provider<int> tickerProvider{
    "tickerProvider", [](Ref &ref) {
      const int tick = ref.watch(tickProvider);
      // Captures the tick by value because the callback runs after this evaluation has ended. The
      // log entry thus names the evaluation that is going away, not the one replacing it.
      ref.onDispose([tick] { disposeLog.push_back("ticker " + std::to_string(tick)); });
      return tick;
    }};
// Top of the chain from tick to ticker to view. It logs in the same manner, which makes the order
// of disposal between the two levels visible.
inline const Provider<int> tickerViewProvider{
    "tickerViewProvider", [](Ref &ref) {
      const int tick = ref.watch(tickerProvider);
      ref.onDispose([tick] { disposeLog.push_back("view " + std::to_string(tick)); });
      return tick;
    }};

std::vector<std::string> auditLog;
inline const StateProvider<int> modeProvider{"modeProvider", [](Ref &) { return 0; }};
inline const StateProvider<int> stockLevelProvider{"stockLevelProvider", [](Ref &) { return 0; }};
// Listens to the stock level with a listener bound to the mode it was built for.
inline const Provider<int> auditorProvider{
    "auditorProvider", [](Ref &ref) {
      const int mode = ref.watch(modeProvider);
      // The listener belongs to this evaluation and keeps its own copy of the mode. If it survived
      // a rebuild, one stock change would be logged twice, once under each mode.
      ref.listen(stockLevelProvider, [mode](const std::optional<int> &previous, const int &next) {
        auditLog.push_back("mode " + std::to_string(mode) + ": " + std::to_string(previous.value_or(-1)) + "->" +
                           std::to_string(next));
      });
      return mode;
    }};

std::optional<Ref> capturedRef;
inline const Provider<int> capturingProvider{"capturingProvider", [](Ref &ref) {
                                               // Keeps a copy of the Ref beyond the builder call so
                                               // that a test can use it after the evaluation has
                                               // ended. Every new build overwrites it.
                                               capturedRef = ref;
                                               return 1;
                                             }};

// What a dispose callback of `handleWatcherProvider` found through the container's handle.
std::vector<bool> handleFoundAtDispose;
inline const Provider<int> handleWatcherProvider{"handleWatcherProvider", [](Ref &ref) {
                                                   // The callback captures a handle and not a reference
                                                   // to the container, because it may run while the
                                                   // container is being destroyed. The handle can be
                                                   // asked whether the container can still be reached.
                                                   const ProviderContainerHandle handle = ref.container().handle();
                                                   ref.onDispose([handle] {
                                                     handleFoundAtDispose.push_back(handle.get() != nullptr);
                                                   });
                                                   return ref.watch(tickProvider);
                                                 }};

class ProviderLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    sessionBuilds = 0;
    sessionDisposals = 0;
    keptDisposals = 0;
    disposeLog.clear();
    auditLog.clear();
    handleFoundAtDispose.clear();
  }
  // Drops the captured copy so that no Ref from one test is left for the next.
  void TearDown() override { capturedRef.reset(); }
};

TEST_F(ProviderLifecycle, AnAutoDisposeValueIsDroppedAfterItsLastListenerLeaves) {
  ProviderContainer container;
  auto first = container.listen(sessionProvider, [](const std::optional<int> &, const int &) {});
  auto second = container.listen(sessionProvider, [](const std::optional<int> &, const int &) {});
  // One of two listeners leaves, so the turn that follows must not remove anything.
  first.close();
  state_test::turnEventLoop();
  EXPECT_TRUE(container.exists(sessionProvider));  // one listener is left
  second.close();
  EXPECT_TRUE(container.exists(sessionProvider));  // dropped on the next turn, not at once
  EXPECT_EQ(sessionDisposals, 0);
  state_test::turnEventLoop();
  EXPECT_FALSE(container.exists(sessionProvider));
  EXPECT_EQ(sessionDisposals, 1);
  // The read cannot find the old state and runs the builder again, which returns 2 as the second
  // build.
  EXPECT_EQ(container.read(sessionProvider), 2);  // built anew
}

TEST_F(ProviderLifecycle, AListenerThatComesBackInTheSameTurnKeepsTheState) {
  ProviderContainer container;
  auto subscription = container.listen(sessionProvider, [](const std::optional<int> &, const int &) {});
  subscription.close();
  // Subscribes again before the event loop has turned. The pending removal must then notice that
  // the provider is in use, so the first build is kept and the count stays at 1.
  subscription = container.listen(sessionProvider, [](const std::optional<int> &, const int &) {});
  state_test::turnEventLoop();
  EXPECT_TRUE(container.exists(sessionProvider));
  EXPECT_EQ(sessionBuilds, 1);
}

TEST_F(ProviderLifecycle, AReadAloneDoesNotKeepAnAutoDisposeProvider) {
  ProviderContainer container;
  // A read builds the value but does not count as a listener, so the state is dropped on the next
  // turn as if its last listener had left.
  EXPECT_EQ(container.read(sessionProvider), 1);
  state_test::turnEventLoop();
  EXPECT_FALSE(container.exists(sessionProvider));
  EXPECT_EQ(sessionDisposals, 1);
}

TEST_F(ProviderLifecycle, AKeepAliveProviderOutlivesItsListeners) {
  ProviderContainer container;
  auto subscription = container.listen(keptProvider, [](const std::optional<int> &, const int &) {});
  subscription.close();
  state_test::turnEventLoop();
  // No lifetime was given for this provider, and that means keep-alive: losing the last listener
  // neither removes the state nor runs its dispose callback.
  EXPECT_TRUE(container.exists(keptProvider));
  EXPECT_EQ(keptDisposals, 0);
}

TEST_F(ProviderLifecycle, AWatchingProviderKeepsItsAutoDisposeDependencyAndBothGoTogether) {
  ProviderContainer container;
  auto subscription = container.listen(sessionUserProvider, [](const std::optional<int> &, const int &) {});
  state_test::turnEventLoop();
  // Nobody listens to the session directly; the watch inside sessionUserProvider alone has carried
  // it through the turn.
  EXPECT_TRUE(container.exists(sessionProvider));
  subscription.close();
  // One turn is enough for both: removing the user provider releases the session, which must not
  // need a second turn to follow.
  state_test::turnEventLoop();
  EXPECT_FALSE(container.exists(sessionUserProvider));
  EXPECT_FALSE(container.exists(sessionProvider));
  EXPECT_EQ(sessionDisposals, 1);
}

TEST_F(ProviderLifecycle, DisposeCallbacksRunOnInvalidationRebuildAndContainerDestruction) {
  {
    ProviderContainer container;
    EXPECT_EQ(container.read(tickerViewProvider), 0);
    container.invalidate(tickerProvider);
    EXPECT_EQ(disposeLog, std::vector<std::string>{"ticker 0"});  // at once, before any rebuild

    disposeLog.clear();
    // Rebuilding the ticker gives 0 again, so the view keeps its evaluation and logs nothing. The
    // old ticker callback ran at the invalidation and must not run twice.
    EXPECT_EQ(container.read(tickerViewProvider), 0);  // the ticker is rebuilt equal: the view stays
    EXPECT_TRUE(disposeLog.empty());

    container.set(tickProvider, 1);
    EXPECT_EQ(disposeLog, std::vector<std::string>{"ticker 0"});  // its evaluation is stale from now on
    EXPECT_EQ(container.read(tickerViewProvider), 1);
    // The view could not know that it was outdated until the ticker had been rebuilt from 0 to 1.
    // Its callback therefore runs during the read, after the ticker's, which had already run at
    // the set.
    EXPECT_EQ(disposeLog, (std::vector<std::string>{"ticker 0", "view 0"}));

    // Emptied just before the scope closes, so what is checked afterwards comes from the
    // destruction of the container alone.
    disposeLog.clear();
  }
  EXPECT_EQ(disposeLog, (std::vector<std::string>{"view 1", "ticker 1"}));  // dependents first
}

TEST_F(ProviderLifecycle, AListenerInsideAProviderEndsWithItsEvaluation) {
  ProviderContainer container;
  auto keepWatched = container.listen(auditorProvider, [](const std::optional<int> &, const int &) {});
  container.set(stockLevelProvider, 1);
  container.set(modeProvider, 1);  // rebuilt at once: the mode-0 listener goes, a mode-1 one comes
  container.set(stockLevelProvider, 2);
  // One entry per stock change: the first was heard by the listener built for mode 0, the second
  // only by its successor. The previous value is 1 in the second entry because the stock level
  // itself was not reset.
  EXPECT_EQ(auditLog, (std::vector<std::string>{"mode 0: 0->1", "mode 1: 1->2"}));

  keepWatched.close();
  // With no listener left, this ends the evaluation without starting a new one. The inner listener
  // goes with it, so the change to 3 is not logged and the count stays at 2.
  container.invalidate(auditorProvider);
  container.set(stockLevelProvider, 3);
  EXPECT_EQ(auditLog.size(), 2u);
}

TEST_F(ProviderLifecycle, ARefIsUnmountedOnceItsEvaluationEnds) {
  // Held by pointer so that the test can destroy the container while a Ref to it is still around.
  auto container = std::make_unique<ProviderContainer>();
  container->read(capturingProvider);
  ASSERT_TRUE(capturedRef.has_value());
  // Copied out because the next build replaces capturedRef, and the test needs the Ref of the
  // first evaluation after that.
  Ref first = *capturedRef;
  EXPECT_TRUE(first.mounted());
  EXPECT_EQ(first.read(keptProvider), 1);

  container->invalidate(capturingProvider);
  EXPECT_FALSE(first.mounted());
  // An unmounted Ref refuses to work even though the container is still alive. Its evaluation is
  // over, so a callback registered now would belong to nothing.
  EXPECT_THROW(first.read(keptProvider), StateError);
  EXPECT_THROW(first.onDispose([] {}), StateError);

  container->read(capturingProvider);
  Ref second = *capturedRef;
  EXPECT_TRUE(second.mounted());
  // Destroying the container ends the second evaluation as well. The Ref can still be asked
  // whether it is mounted, but asking it for the container throws.
  container.reset();
  EXPECT_FALSE(second.mounted());
  EXPECT_THROW(second.container(), StateError);
}

// Work that outlives a container holds its handle: it finds the container while it lives, through an
// ordinary rebuild too, and nothing from the moment its destruction begins (its own dispose callbacks
// already see it gone).
TEST_F(ProviderLifecycle, AHandleFindsItsContainerUntilTheContainerStartsToGo) {
  // A handle made without a container answers null, just like one whose container has gone.
  EXPECT_EQ(ProviderContainerHandle().get(), nullptr);
  auto container = std::make_unique<ProviderContainer>();
  const ProviderContainerHandle handle = container->handle();
  EXPECT_EQ(handle.get(), container.get());
  EXPECT_EQ(container->read(handleWatcherProvider), 0);
  container->set(tickProvider, 1);
  EXPECT_EQ(container->read(handleWatcherProvider), 1);
  // The change of tick from 0 to 1 ended the first evaluation, and its callback still found the
  // container. The callback of the second evaluation has not run yet.
  EXPECT_EQ(handleFoundAtDispose, std::vector<bool>{true});

  container.reset();
  EXPECT_EQ(handle.get(), nullptr);
  // The added false comes from the second evaluation's callback, run by the container's own
  // destruction. The handle was already empty by then, so such a callback has to check for null
  // before using it.
  EXPECT_EQ(handleFoundAtDispose, (std::vector<bool>{true, false}));
}

}  // namespace tavro::provider_lifecycle_test
