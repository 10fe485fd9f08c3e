// One-shot reads of asynchronously computed providers: the provider stays alive while the caller waits.
#include "tavrolinde_mobile/src/state/read_future.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace tavro::read_future_test {

int slowStarts = 0;
int slowFinishes = 0;
int failingStarts = 0;
int keptStarts = 0;

// Disposed as soon as nobody listens, and slow enough that event-loop turns pass while it runs.
const FutureProvider<int> slowProvider{QStringLiteral("readFutureSlowProvider"),
                                       [](Ref) -> QCoro::Task<int> {
                                         const int run = ++slowStarts;
                                         co_await QCoro::sleepFor(std::chrono::milliseconds(40));
                                         ++slowFinishes;
                                         co_return run * 10;
                                       },
                                       Lifetime::autoDispose};

const FutureProvider<int> failingProvider{QStringLiteral("readFutureFailingProvider"),
                                          [](Ref) -> QCoro::Task<int> {
                                            ++failingStarts;
                                            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
                                            throw std::runtime_error("server said no");
                                          },
                                          Lifetime::autoDispose};

const FutureProvider<int> keptProvider{QStringLiteral("readFutureKeptProvider"), [](Ref) -> QCoro::Task<int> {
                                         ++keptStarts;
                                         co_await QCoro::sleepFor(std::chrono::milliseconds(5));
                                         co_return 7;
                                       }};

// Reads the slow provider once through its own Ref, without depending on it.
const FutureProvider<int> readerProvider{QStringLiteral("readFutureReaderProvider"), [](Ref ref) -> QCoro::Task<int> {
                                           const int value = co_await readFuture(ref, slowProvider);
                                           co_return value + 1;
                                         }};

class ReadFutureTest : public ::testing::Test {
 protected:
  void SetUp() override { slowStarts = slowFinishes = failingStarts = keptStarts = 0; }
  // Lets the container drop whatever nobody holds any more.
  static void settle() { test::processEventsUntil([] { return false; }, 20); }
};

TEST_F(ReadFutureTest, KeepsAnUnwatchedProviderAliveUntilItsValueArrivesThenLetsItGo) {
  ProviderContainer container;
  QCoro::Task<int> pending = readFuture(container, slowProvider);
  // Several event-loop turns pass while it waits: it is not disposed, nor started twice.
  EXPECT_FALSE(test::processEventsUntil([&] { return !container.exists(slowProvider) || slowStarts > 1; }, 15)) << "disposed or started twice while it waits";
  EXPECT_TRUE(container.exists(slowProvider));
  EXPECT_EQ(slowStarts, 1);

  EXPECT_EQ(test::awaitTask(std::move(pending)), 10);
  EXPECT_EQ(slowFinishes, 1);
  EXPECT_TRUE(test::processEventsUntil([&] { return !container.exists(slowProvider); }));

  // Read again: a new computation.
  EXPECT_EQ(test::awaitTask(readFuture(container, slowProvider)), 20);
  EXPECT_EQ(slowStarts, 2);
}

TEST_F(ReadFutureTest, AFailureReachesTheCallerAndLeavesNothingSubscribed) {
  ProviderContainer container;
  try {
    (void)test::awaitTask(readFuture(container, failingProvider));
    FAIL() << "no error";
  } catch (const std::runtime_error &error) {
    EXPECT_STREQ(error.what(), "server said no");
  }
  EXPECT_EQ(failingStarts, 1);
  EXPECT_TRUE(test::processEventsUntil([&] { return !container.exists(failingProvider); }));
}

TEST_F(ReadFutureTest, AProviderThatHoldsAValueAnswersWithoutANewComputation) {
  ProviderContainer container;
  EXPECT_EQ(test::awaitTask(container.future(keptProvider)), 7);
  EXPECT_EQ(keptStarts, 1);
  QCoro::Task<int> answer = readFuture(container, keptProvider);
  EXPECT_EQ(test::awaitTask(std::move(answer)), 7);
  EXPECT_EQ(keptStarts, 1);

  // Another listener keeps an auto-dispose provider as it is after the read.
  const auto watching = container.listen(slowProvider, [](const auto &, const AsyncValue<int> &) {});
  EXPECT_EQ(test::awaitTask(readFuture(container, slowProvider)), 10);
  settle();
  EXPECT_TRUE(container.exists(slowProvider));
  EXPECT_EQ(test::awaitTask(readFuture(container, slowProvider)), 10);
  EXPECT_EQ(slowStarts, 1);
}

TEST_F(ReadFutureTest, ThroughARefTheReaderDoesNotDependOnWhatItRead) {
  ProviderContainer container;
  EXPECT_EQ(test::awaitTask(container.future(readerProvider)), 11);
  EXPECT_TRUE(test::processEventsUntil([&] { return !container.exists(slowProvider); }));
  // The slow provider went away; the reader kept its value and was not rebuilt.
  EXPECT_EQ(container.read(readerProvider).value(), 11);
  EXPECT_EQ(slowStarts, 1);
}

}  // namespace tavro::read_future_test
