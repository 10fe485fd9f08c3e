// Watching from an object (a screen): the watch ends when the object is destroyed.
#include "tavrolinde_shared/src/state/provider_watch.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "tests/tavrolinde_shared/state/state_test_support.h"

namespace tavro::provider_watch_test {

// The starting value 0 is what a fresh watch reports first, so the lists and call counters below
// begin with it.
inline const StateProvider<int> badgeCountProvider{"badgeCountProvider", [](Ref &) { return 0; }};
struct Badge {
  int count = 0;
  QString colour;
  bool operator==(const Badge &) const = default;
};
inline const StateProvider<Badge> badgeProvider{"badgeProvider", [](Ref &) {
                                                  return Badge{0, QStringLiteral("grey")};
                                                }};
// Builds its text from badgeCountProvider and has the autoDispose lifetime, so a watch is what
// keeps it in the container.
inline const Provider<QString> screenTitleProvider{
    "screenTitleProvider", [](Ref &ref) { return QString::number(ref.watch(badgeCountProvider)); },
    Lifetime::autoDispose};

TEST(ProviderWatch, FiresNowAndOnEveryChangeUntilItsOwnerIsDestroyed) {
  ProviderContainer container;
  std::vector<int> seen;
  auto *owner = new QObject;
  // The callback runs inside this call with the current value 0, which gives the first entry of
  // `seen`.
  watch(owner, container, badgeCountProvider, [&seen](int count) { seen.push_back(count); });
  container.set(badgeCountProvider, 1);
  delete owner;
  // Set after the owner is gone, so 2 must not reach `seen`, whose vector is still alive to show
  // it.
  container.set(badgeCountProvider, 2);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST(ProviderWatch, AWatchOfOneFieldFiresOnlyWhenThatFieldChanges) {
  ProviderContainer container;
  QObject owner;
  std::vector<QString> colours;
  watch(&owner, container, badgeProvider.select(&Badge::colour),
        [&colours](const QString &colour) { colours.push_back(colour); });
  // Only the count moves, from 0 to 3. The selected colour is still grey, so the callback must
  // stay silent here.
  container.update(badgeProvider, [](Badge badge) {
    badge.count = 3;
    return badge;
  });
  container.update(badgeProvider, [](Badge badge) {
    badge.colour = QStringLiteral("red");
    return badge;
  });
  EXPECT_EQ(colours, (std::vector<QString>{QStringLiteral("grey"), QStringLiteral("red")}));
}

TEST(ProviderWatch, DestroyingTheOwnerLetsAnAutoDisposeProviderGo) {
  ProviderContainer container;
  auto owner = std::make_unique<QObject>();
  watch(owner.get(), container, screenTitleProvider, [](const QString &) {});
  // Disposal waits for the event loop, so turning it here proves that the watch holds the
  // provider, not that the clean-up was still pending.
  state_test::turnEventLoop();
  EXPECT_TRUE(container.exists(screenTitleProvider));
  owner.reset();
  state_test::turnEventLoop();
  EXPECT_FALSE(container.exists(screenTitleProvider));
}

TEST(ProviderWatch, DeletingTheWatchEndsItEarly) {
  ProviderContainer container;
  QObject owner;
  int calls = 0;
  // QPointer turns null by itself when the watch is deleted, so no dangling pointer is left when
  // the owner is destroyed at the end of the test.
  QPointer<ProviderWatch> handle = watch(&owner, container, badgeCountProvider, [&calls](int) { ++calls; });
  delete handle.data();
  container.set(badgeCountProvider, 5);
  EXPECT_EQ(calls, 1);  // only the immediate call
}

TEST(ProviderWatch, AnOwnerMayOutliveTheContainer) {
  auto container = std::make_unique<ProviderContainer>();
  auto owner = std::make_unique<QObject>();
  int calls = 0;
  watch(owner.get(), *container, badgeCountProvider, [&calls](int) { ++calls; });
  // The container goes first on purpose, the reverse of the usual order of destruction.
  container.reset();
  owner.reset();  // its watch ends against a container that is gone
  EXPECT_EQ(calls, 1);
}

}  // namespace tavro::provider_watch_test
