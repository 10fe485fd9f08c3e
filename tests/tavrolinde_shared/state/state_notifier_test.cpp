// State notifiers: notifying on change, being rebuilt with their provider, and async methods that resume
// after their notifier was disposed.
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tests/tavrolinde_shared/state/state_test_support.h"

namespace tavro::state_notifier_test {

using state_test::ManualGate;

struct Cart {
  QList<QString> lines;
  int discount = 0;
  bool operator==(const Cart &) const = default;
};

// Kept outside the notifier because the test reads it after that notifier has been replaced.
// loadDiscount raises it when it finds itself unmounted.
int skippedAfterDispose = 0;

class CartNotifier final : public StateNotifier<Cart> {
 public:
  explicit CartNotifier(Ref ref) : StateNotifier(Cart{}), ref_(std::move(ref)) {}

  // Changes a copy and hands it over whole, so setState can compare the new cart with the old one.
  void add(const QString &line) {
    Cart next = state();
    next.lines.append(line);
    setState(std::move(next));
  }
  void setDiscount(int discount) {
    Cart next = state();
    next.discount = discount;
    setState(std::move(next));
  }

  // Checks that it is still mounted after the wait.
  QCoro::Task<void> loadDiscount(ManualGate &gate) {
    // The shared pointer lives in the coroutine frame and keeps this object allocated across the
    // wait. Without it, the mounted() call below could run on a freed notifier.
    const auto alive = keepAlive();
    const int discount = co_await gate;
    if (!mounted()) {
      ++skippedAfterDispose;
      co_return;
    }
    setDiscount(discount);
  }
  // Forgets to check.
  QCoro::Task<void> loadDiscountCarelessly(ManualGate &gate) {
    // Needed here too: setState has to find a living object in order to report that it is
    // disposed.
    const auto alive = keepAlive();
    const int discount = co_await gate;
    setDiscount(discount);
  }

  // Gives a test the same owning pointer, so it can look at a notifier that its provider has
  // already dropped.
  std::shared_ptr<const StateNotifierBase> share() const { return keepAlive(); }

 private:
  Ref ref_;
};

inline const StateProvider<QString> branchProvider{"branchProvider", [](Ref &) { return QStringLiteral("brn_1"); }};
// A new cart for every branch.
inline const StateNotifierProvider<CartNotifier> cartProvider{"cartProvider", [](Ref &ref) {
                                                                // The value is not used. Watching it makes a branch
                                                                // change rebuild this provider, and with it a new,
                                                                // empty cart.
                                                                ref.watch(branchProvider);
                                                                return std::make_shared<CartNotifier>(ref);
                                                              }};
inline const StateNotifierProvider<CartNotifier> scratchCartProvider{
    "scratchCartProvider", [](Ref &ref) { return std::make_shared<CartNotifier>(ref); }, Lifetime::autoDispose};

int lineCountBuilds = 0;
inline const Provider<int> lineCountProvider{"lineCountProvider", [](Ref &ref) {
                                               ++lineCountBuilds;
                                               return static_cast<int>(ref.watch(cartProvider).lines.size());
                                             }};

class StateNotifiers : public ::testing::Test {
 protected:
  // Both counters are globals that outlive a test, so they start from zero each time.
  void SetUp() override {
    skippedAfterDispose = 0;
    lineCountBuilds = 0;
  }
};

TEST_F(StateNotifiers, SettingStateTellsWatchersOnlyWhenItChanges) {
  ProviderContainer container;
  std::vector<Cart> carts;
  std::vector<int> counts;
  // Listening does not report the cart as it stands, so `carts` gets entries for the two real
  // changes only.
  auto cartWatch =
      container.listen(cartProvider, [&](const std::optional<Cart> &, const Cart &next) { carts.push_back(next); });
  auto countWatch =
      container.listen(lineCountProvider, [&](const std::optional<int> &, const int &next) { counts.push_back(next); });
  auto &cart = container.notifier(cartProvider);
  cart.add(QStringLiteral("Napa 500"));
  cart.setDiscount(0);  // same state
  cart.setDiscount(5);  // the line count stays 1
  ASSERT_EQ(carts.size(), 2u);
  EXPECT_EQ(carts.back().discount, 5);
  EXPECT_EQ(counts, std::vector<int>{1});
  // One build when listening starts (0 lines), one after add (1 line) and one after the discount
  // of 5 (still 1 line). The third result equals the second, so `counts` holds a single 1. Setting
  // the discount to 0 builds nothing.
  EXPECT_EQ(lineCountBuilds, 3);
  EXPECT_EQ(container.read(cartProvider).lines, QList<QString>{QStringLiteral("Napa 500")});
}

TEST_F(StateNotifiers, TheNotifierStaysTheSameUntilItsProviderRebuilds) {
  ProviderContainer container;
  auto &cart = container.notifier(cartProvider);
  cart.add(QStringLiteral("Ace"));
  EXPECT_EQ(&container.notifier(cartProvider), &cart);

  // Holding the old notifier keeps its memory in use, so the new one cannot get the same address
  // and the pointer comparison below means something.
  const auto old = cart.share();
  container.set(branchProvider, QStringLiteral("brn_2"));
  EXPECT_FALSE(old->mounted());
  auto &fresh = container.notifier(cartProvider);
  EXPECT_NE(&fresh, old.get());
  EXPECT_TRUE(fresh.mounted());
  EXPECT_TRUE(container.read(cartProvider).lines.isEmpty());
}

TEST_F(StateNotifiers, AnAsyncMethodResumingAfterDisposalLeavesTheStateAlone) {
  ProviderContainer container;
  ManualGate gate;
  // Runs up to the wait on the gate and returns there, with the coroutine parked in the gate.
  auto loading = container.notifier(cartProvider).loadDiscount(gate);
  container.set(branchProvider, QStringLiteral("brn_2"));  // the notifier is replaced meanwhile
  // Stores 30 and resumes the coroutine inside this call, so the task has already finished on the
  // next line without turning the event loop.
  gate.open(30);
  EXPECT_TRUE(loading.isReady());
  EXPECT_EQ(skippedAfterDispose, 1);
  EXPECT_EQ(container.read(cartProvider).discount, 0);
}

TEST_F(StateNotifiers, SettingStateOnADisposedNotifierIsAStateError) {
  ProviderContainer container;
  ManualGate gate;
  auto loading = container.notifier(cartProvider).loadDiscountCarelessly(gate);
  container.set(branchProvider, QStringLiteral("brn_2"));
  // The StateError is raised inside the resumed coroutine and kept in its task, so open() returns
  // normally. The error comes out when the task is awaited.
  gate.open(30);
  EXPECT_THROW(state_test::awaitCompletion(loading), StateError);
  EXPECT_EQ(container.read(cartProvider).discount, 0);
}

TEST_F(StateNotifiers, AnAutoDisposeNotifierIsUnmountedWhenItsLastListenerLeaves) {
  ProviderContainer container;
  auto subscription = container.listen(scratchCartProvider, [](const std::optional<Cart> &, const Cart &) {});
  // Taken while the provider still exists, so the notifier can be asked for its mounted state
  // after the container has let it go.
  const auto notifier = container.notifier(scratchCartProvider).share();
  subscription.close();
  // Closing the last subscription does not dispose at once; the provider goes when the event loop
  // turns.
  state_test::turnEventLoop();
  EXPECT_FALSE(container.exists(scratchCartProvider));
  EXPECT_FALSE(notifier->mounted());
}

TEST_F(StateNotifiers, AListenerThatRebuildsTheNotifierDuringItsSetStateDoesNotPullItAway) {
  ProviderContainer container;
  bool rebuilt = false;
  auto subscription = container.listen(cartProvider, [&](const std::optional<Cart> &, const Cart &next) {
    // The rebuild empties the cart and may call this listener again. The flag and the check for
    // lines limit it to one invalidation.
    if (!rebuilt && !next.lines.isEmpty()) {
      rebuilt = true;
      container.invalidate(cartProvider);
    }
  });
  auto &old = container.notifier(cartProvider);
  old.add(QStringLiteral("Seclo"));  // returns into a notifier that is no longer mounted, but still there
  EXPECT_TRUE(rebuilt);
  EXPECT_FALSE(old.mounted());
  EXPECT_THROW(old.add(QStringLiteral("Napa")), StateError);
  // Compared before the event loop turns: while the old notifier is still allocated, the new one
  // must have another address.
  EXPECT_NE(&container.notifier(cartProvider), &old);
  EXPECT_TRUE(container.read(cartProvider).lines.isEmpty());
  state_test::turnEventLoop();  // the old notifier is freed now
}

}  // namespace tavro::state_notifier_test
