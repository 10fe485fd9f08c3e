// Asynchronous providers: loading, data and error, awaiting a result, and computations that end too late.
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/tavrolinde_shared/state/state_test_support.h"

namespace tavro::provider_async_test {

using state_test::ManualGate;

// Every computation waits on its own gate, opened by the test.
std::vector<std::shared_ptr<ManualGate>> gates;
// Counts calls of waitForNextGate, whichever provider makes them, and not builds of stockProvider
// alone.
int stockBuilds = 0;

// The gate is stored before the wait begins, so gates[n] belongs to the computation started as
// number n, counting from 0. open(7) makes the co_await give 7, and fail(error) makes it throw.
// The frame and the vector share the gate, so clearing the vector does not destroy one that is
// still in use.
QCoro::Task<int> waitForNextGate() {
  ++stockBuilds;
  auto gate = std::make_shared<ManualGate>();
  gates.push_back(gate);
  const int value = co_await *gate;
  co_return value;
}

inline const FutureProvider<int> stockProvider{"stockProvider", [](Ref) { return waitForNextGate(); }};
inline const FutureProvider<int> autoStockProvider{"autoStockProvider", [](Ref) { return waitForNextGate(); },
                                                   Lifetime::autoDispose};

std::vector<bool> mountedAfterWait;
// The Ref is taken by value, so the coroutine frame has its own after the wait. mounted() is asked
// after resuming, which is when a superseded computation can find out that it is out of date.
inline const FutureProvider<int> carefulProvider{"carefulProvider", [](Ref ref) -> QCoro::Task<int> {
                                                   const int value = co_await waitForNextGate();
                                                   mountedAfterWait.push_back(ref.mounted());
                                                   co_return value;
                                                 }};

inline const FutureProvider<int> immediateProvider{"immediateProvider", [](Ref) -> QCoro::Task<int> { co_return 3; }};
bool rejectBeforeWaiting = true;
inline const FutureProvider<int> rejectingProvider{"rejectingProvider", [](Ref) -> QCoro::Task<int> {
                                                     // The co_return below makes this lambda a coroutine,
                                                     // so the exception is kept in the task and surfaces
                                                     // when the task is awaited, not at the call.
                                                     if (rejectBeforeWaiting) throw std::invalid_argument("no branch");
                                                     co_return 1;
                                                   }};

inline const StateProvider<int> warehouseProvider{"warehouseProvider", [](Ref &) { return 1; }};
inline const FutureProvider<int> warehouseStockProvider{"warehouseStockProvider", [](Ref ref) -> QCoro::Task<int> {
                                                          // Watched before the wait, so a change of warehouse
                                                          // during it restarts the computation. The number
                                                          // read here stays in the frame: a run started for
                                                          // warehouse 1 with stock 5 ends as 1005, even if the
                                                          // warehouse is 2 by then.
                                                          const int warehouse = ref.watch(warehouseProvider);
                                                          const int stock = co_await waitForNextGate();
                                                          co_return warehouse * 1000 + stock;
                                                        }};

int summaryBuilds = 0;
// Waits for the stock; rebuilt only when the stock starts over.
inline const FutureProvider<int> summaryProvider{"summaryProvider", [](Ref ref) -> QCoro::Task<int> {
                                                   ++summaryBuilds;
                                                   // Waiting through ref.future ties this provider to a
                                                   // new start of the stock, not to the arrival of its
                                                   // value. A stock of 2 gives 200.
                                                   const int stock = co_await ref.future(stockProvider);
                                                   co_return stock * 100;
                                                 }};

// Joins name and message into one string, so a test can compare the provider, the error and the
// number of failures at once.
struct FailureObserver final : ProviderObserver {
  std::vector<std::string> failures;
  void providerDidFail(const QString &name, std::exception_ptr error) override {
    failures.push_back(name.toStdString() + ": " + describeException(error).toStdString());
  }
};

using Seen = std::vector<std::string>;

// Loading is tested first, and a value is added in whatever state holds one. A first load reads
// "loading", while a reload after 7 reads "loading 7".
std::string describeAsync(const AsyncValue<int> &value) {
  std::string text = value.isLoading() ? "loading" : value.hasError() ? "error" : "data";
  if (value.hasValue()) text += " " + std::to_string(value.value());
  return text;
}

// The providers live at namespace scope and cannot capture a test's locals, so gates, counters and
// flags are globals that have to be reset before each test.
class AsyncProviders : public ::testing::Test {
 protected:
  void SetUp() override {
    gates.clear();
    stockBuilds = 0;
    summaryBuilds = 0;
    mountedAfterWait.clear();
    rejectBeforeWaiting = true;
  }
  void TearDown() override {
    // Let every suspended computation finish so no frame is left behind.
    for (const auto &gate : gates) {
      // Gates that were already opened have no waiter and are skipped. The test's containers are
      // gone by now, so the 0 reaches no provider state.
      if (gate->hasWaiter()) gate->open(0);
    }
    gates.clear();
  }

  // The final true delivers the current state at once, which is why the recorded lists begin with
  // "loading". The caller must keep the returned subscription, since listening ends with it, and
  // seen must outlive it because the callback holds a reference.
  static ProviderSubscription record(ProviderContainer &container, const FutureProvider<int> &provider, Seen &seen) {
    return container.listen(
        provider,
        [&seen](const std::optional<AsyncValue<int>> &, const AsyncValue<int> &next) {
          seen.push_back(describeAsync(next));
        },
        true);
  }
};

TEST_F(AsyncProviders, LoadsAndThenHoldsTheData) {
  ProviderContainer container;
  Seen seen;
  auto subscription = record(container, stockProvider, seen);
  EXPECT_TRUE(container.read(stockProvider).isLoading());
  EXPECT_FALSE(container.read(stockProvider).hasValue());
  ASSERT_EQ(gates.size(), 1u);
  // Opening the gate resumes the computation right here: the data can be read on the next line
  // without turning the event loop.
  gates[0]->open(7);
  const AsyncValue<int> now = container.read(stockProvider);
  EXPECT_FALSE(now.isLoading());
  EXPECT_EQ(now.value(), 7);
  EXPECT_EQ(seen, (Seen{"loading", "data 7"}));
}

TEST_F(AsyncProviders, AnErrorBecomesTheErrorStateAndReachesTheObserver) {
  FailureObserver observer;
  ProviderContainer container({}, {&observer});
  // The read is made for its effect: it starts the computation and so creates gates[0].
  container.read(stockProvider);
  gates[0]->fail(std::make_exception_ptr(std::runtime_error("offline")));
  const AsyncValue<int> now = container.read(stockProvider);
  EXPECT_TRUE(now.hasError());
  EXPECT_FALSE(now.hasValue());
  EXPECT_EQ(describeException(now.error()), QStringLiteral("offline"));
  // With no value held, value() throws the stored error in its original type.
  EXPECT_THROW(now.value(), std::runtime_error);
  EXPECT_EQ(observer.failures, Seen{"stockProvider: offline"});
}

TEST_F(AsyncProviders, ReloadingKeepsThePreviousValue) {
  ProviderContainer container;
  Seen seen;
  auto subscription = record(container, stockProvider, seen);
  gates[0]->open(7);
  container.invalidate(stockProvider);
  const AsyncValue<int> reloading = container.read(stockProvider);
  EXPECT_TRUE(reloading.isLoading());
  EXPECT_TRUE(reloading.hasValue());
  EXPECT_EQ(reloading.value(), 7);
  gates[1]->open(8);
  EXPECT_EQ(seen, (Seen{"loading", "data 7", "loading 7", "data 8"}));
}

TEST_F(AsyncProviders, ALateResultNeverOverwritesANewerOne) {
  ProviderContainer container;
  Seen seen;
  auto subscription = record(container, stockProvider, seen);
  container.invalidate(stockProvider);  // while the first computation still waits
  // The listener makes the second computation start at once, with no read in between.
  ASSERT_EQ(gates.size(), 2u);
  gates[1]->open(2);
  gates[0]->open(1);  // the first computation ends last
  EXPECT_EQ(container.read(stockProvider).value(), 2);
  // Going from one first load to another is not reported, so "loading" appears once, and the late
  // 1 leaves no trace.
  EXPECT_EQ(seen, (Seen{"loading", "data 2"}));
}

TEST_F(AsyncProviders, AComputationWhoseDependencyChangedMeanwhileIsDropped) {
  ProviderContainer container;
  Seen seen;
  auto subscription = record(container, warehouseStockProvider, seen);
  container.set(warehouseProvider, 2);
  ASSERT_EQ(gates.size(), 2u);
  // This would give 1 * 1000 + 5 = 1005. The run started for warehouse 2 gives 2 * 1000 + 6 =
  // 2006, the one result listeners see.
  gates[0]->open(5);  // computed for warehouse 1: out of date
  EXPECT_TRUE(container.read(warehouseStockProvider).isLoading());
  gates[1]->open(6);
  EXPECT_EQ(seen, (Seen{"loading", "data 2006"}));
}

TEST_F(AsyncProviders, AResultOfASupersededComputationIsIgnoredWhileTheNewOneLoads) {
  ProviderContainer container;
  Seen seen;
  auto subscription = record(container, carefulProvider, seen);
  container.invalidate(carefulProvider);
  gates[0]->open(1);
  EXPECT_EQ(mountedAfterWait, std::vector<bool>{false});  // it can tell it is out of date
  EXPECT_TRUE(container.read(carefulProvider).isLoading());
  gates[1]->open(2);
  EXPECT_EQ(seen, (Seen{"loading", "data 2"}));
}

TEST_F(AsyncProviders, AResultArrivingAfterDisposalIsDropped) {
  FailureObserver observer;
  ProviderContainer container({}, {&observer});
  {
    auto subscription =
        container.listen(autoStockProvider, [](const std::optional<AsyncValue<int>> &, const AsyncValue<int> &) {});
  }
  // The last subscription has ended, and disposal follows on a turn of the event loop, so the loop
  // must run before the provider is gone.
  state_test::turnEventLoop();
  ASSERT_FALSE(container.exists(autoStockProvider));
  gates[0]->fail(std::make_exception_ptr(std::runtime_error("too late")));
  EXPECT_FALSE(container.exists(autoStockProvider));
  // A failure that comes after disposal is not reported to the observer either.
  EXPECT_TRUE(observer.failures.empty());
  EXPECT_TRUE(container.read(autoStockProvider).isLoading());  // a fresh computation
  EXPECT_EQ(stockBuilds, 2);
}

TEST_F(AsyncProviders, FutureGivesTheValueOrRethrowsTheOriginalError) {
  ProviderContainer container;
  auto pending = container.future(stockProvider);
  EXPECT_FALSE(pending.isReady());
  gates[0]->open(5);
  EXPECT_EQ(state_test::awaitResult(pending), 5);
  EXPECT_EQ(state_test::awaitResult(container.future(stockProvider)), 5);  // settled: at once

  container.invalidate(stockProvider);
  auto failing = container.future(stockProvider);
  gates[1]->fail(std::make_exception_ptr(std::runtime_error("offline")));
  EXPECT_THROW(state_test::awaitResult(failing), std::runtime_error);
}

TEST_F(AsyncProviders, FutureKeepsAnAutoDisposeProviderAliveWhileItWaits) {
  ProviderContainer container;
  auto pending = container.future(autoStockProvider);
  state_test::turnEventLoop();
  // There is no subscription here; the pending future alone keeps the provider from being
  // disposed.
  EXPECT_TRUE(container.exists(autoStockProvider));
  gates[0]->open(4);
  EXPECT_EQ(state_test::awaitResult(pending), 4);
  EXPECT_EQ(stockBuilds, 1);
  // Once the future has settled nothing holds the provider, so the next turn disposes of it.
  state_test::turnEventLoop();
  EXPECT_FALSE(container.exists(autoStockProvider));
}

TEST_F(AsyncProviders, FutureFollowsAnInvalidationToTheNewComputation) {
  ProviderContainer container;
  auto pending = container.future(stockProvider);
  container.invalidate(stockProvider);
  gates[0]->open(1);
  // The future was taken during the first computation, yet the outdated 1 does not settle it. It
  // waits on for the 9 of the second.
  EXPECT_FALSE(pending.isReady());
  gates[1]->open(9);
  EXPECT_EQ(state_test::awaitResult(pending), 9);
}

TEST_F(AsyncProviders, AComputationThatNeverWaitsIsDataAtOnce) {
  ProviderContainer container;
  const AsyncValue<int> now = container.read(immediateProvider);
  EXPECT_FALSE(now.isLoading());
  EXPECT_EQ(now.value(), 3);
}

TEST_F(AsyncProviders, AThrowBeforeTheFirstWaitIsTheErrorState) {
  FailureObserver observer;
  ProviderContainer container({}, {&observer});
  const AsyncValue<int> now = container.read(rejectingProvider);
  EXPECT_FALSE(now.isLoading());
  EXPECT_THROW(now.value(), std::invalid_argument);
  EXPECT_EQ(observer.failures, Seen{"rejectingProvider: no branch"});
  rejectBeforeWaiting = false;
  EXPECT_TRUE(container.read(rejectingProvider).hasError());  // cached until invalidated
  // refresh drops the cached error and computes again, now with the flag off, and returns the new
  // state directly.
  EXPECT_EQ(container.refresh(rejectingProvider).value(), 1);
}

TEST_F(AsyncProviders, AProviderAwaitingAnotherRestartsOnlyWhenThatOneStartsOver) {
  ProviderContainer container;
  Seen seen;
  auto subscription = record(container, summaryProvider, seen);
  gates[0]->open(2);
  EXPECT_EQ(summaryBuilds, 1);  // the stock's arrival alone does not rebuild it
  container.invalidate(stockProvider);
  // The restart happens through the listener, without a read. gates[1] belongs to the stock's
  // second computation, as the summary has no gate of its own.
  EXPECT_EQ(summaryBuilds, 2);
  gates[1]->open(3);
  EXPECT_EQ(seen, (Seen{"loading", "data 200", "loading 200", "data 300"}));
}

TEST_F(AsyncProviders, DestroyingTheContainerFailsAPendingFuture) {
  auto container = std::make_unique<ProviderContainer>();
  auto pending = container->future(stockProvider);
  container.reset();
  // The pending future is settled by the destruction itself, so it does not hang without a
  // container and no event loop turn is needed.
  ASSERT_TRUE(pending.isReady());
  EXPECT_THROW(state_test::awaitResult(pending), StateError);
  gates[0]->open(1);  // the abandoned computation ends harmlessly
}

}  // namespace tavro::provider_async_test
