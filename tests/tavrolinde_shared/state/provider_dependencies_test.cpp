// How changes travel: transitive and dynamic dependencies, equality cut-off, select, invalidation and
// listeners that change providers while being notified.
#include <gtest/gtest.h>

#include <QString>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tests/tavrolinde_shared/state/state_test_support.h"

namespace tavro::provider_dependencies_test {

// Drives a ProviderContainer through small provider graphs and checks which providers rebuild, in
// what order, and which listeners hear of it. Builders that matter to a test leave a tag in
// buildLog or bump a counter, so a rebuild can be told from a cached value. Provider state lives
// in the container each test creates, but the log and the counters are shared globals that SetUp
// has to reset. Listening already runs the first build without calling the listener, so tests that
// look at later rebuilds clear the log after they have subscribed.
std::vector<std::string> buildLog;

inline const StateProvider<int> sourceProvider{"sourceProvider", [](Ref &) { return 1; }};
// Folds many source values into two results, which makes an equal rebuild possible: 1 and 3 both
// give 1, while 2 gives 0.
inline const Provider<int> parityProvider{"parityProvider", [](Ref &ref) {
                                            buildLog.push_back("parity");
                                            return ref.watch(sourceProvider) % 2;
                                          }};
// Second level of the chain. It watches the parity and not the source, so it has a reason to run
// again only when the parity itself differs.
inline const Provider<QString> parityLabelProvider{"parityLabelProvider", [](Ref &ref) {
                                                     buildLog.push_back("label");
                                                     return ref.watch(parityProvider) == 0 ? QStringLiteral("even")
                                                                                           : QStringLiteral("odd");
                                                   }};

// Reads the left or the right value depending on a switch.
inline const StateProvider<bool> useLeftProvider{"useLeftProvider", [](Ref &) { return true; }};
// The two sides start with different values, so the result alone shows which one was read.
inline const StateProvider<int> leftProvider{"leftProvider", [](Ref &) { return 10; }};
inline const StateProvider<int> rightProvider{"rightProvider", [](Ref &) { return 20; }};
// Only one branch of the conditional runs, so the dependencies depend on the switch: with true
// they are the switch and the left value, with false the switch and the right value. Each build
// has to replace the set left by the previous one.
inline const Provider<int> chosenProvider{"chosenProvider", [](Ref &ref) {
                                            buildLog.push_back("chosen");
                                            return ref.watch(useLeftProvider) ? ref.watch(leftProvider)
                                                                              : ref.watch(rightProvider);
                                          }};

// Lives outside the container so that it can still be checked after the provider's state is gone.
int autoLeftDisposals = 0;
inline const Provider<int> autoLeftProvider{"autoLeftProvider",
                                            [](Ref &ref) {
                                              ref.onDispose([] { ++autoLeftDisposals; });
                                              return 1;
                                            },
                                            Lifetime::autoDispose};
inline const Provider<int> autoRightProvider{"autoRightProvider", [](Ref &) { return 2; }, Lifetime::autoDispose};
// Declared without a lifetime, so it is kept alive itself while both of its possible dependencies
// are auto-dispose. Its watch is the only thing that holds the chosen one, and flipping the switch
// releases the other.
inline const Provider<int> switchingProvider{
    "switchingProvider",
    [](Ref &ref) { return ref.watch(useLeftProvider) ? ref.watch(autoLeftProvider) : ref.watch(autoRightProvider); }};

struct Profile {
  QString name;
  int visits = 0;
  // Compares both fields, so a profile that differs only in visits counts as a changed value.
  // Watchers of the whole profile would rebuild for it; a selection of one field does not.
  bool operator==(const Profile &) const = default;
};
inline const StateProvider<Profile> profileProvider{"profileProvider", [](Ref &) {
                                                      return Profile{QStringLiteral("Rahim"), 0};
                                                    }};
// Watches the name through a selection, so the selected value and not the whole Profile decides
// whether this builder runs again.
inline const Provider<QString> greetingProvider{"greetingProvider", [](Ref &ref) {
                                                  buildLog.push_back("greeting");
                                                  return QStringLiteral("Hello ") +
                                                         ref.watch(profileProvider.select(&Profile::name));
                                                }};

int stampBuilds = 0;
// A plain variable that no provider can watch. Changing it has no effect on a cached stamp until
// the provider is invalidated or refreshed.
int stampValue = 1;
inline const Provider<int> stampProvider{"stampProvider", [](Ref &) {
                                           ++stampBuilds;
                                           return stampValue;
                                         }};
inline const Provider<int> stampPlusOneProvider{"stampPlusOneProvider",
                                                [](Ref &ref) { return ref.watch(stampProvider) + 1; }};

// Starts at 0 and is written from inside a listener in one test and from inside a builder in
// another, to check that nested changes are delivered.
inline const StateProvider<int> mirrorProvider{"mirrorProvider", [](Ref &) { return 0; }};
// True only while the body of announcingProvider runs. A listener copies it to record whether it
// was called in the middle of that build.
bool insideAnnouncingBuild = false;
// Sets another provider while it is being built.
inline const Provider<int> announcingProvider{"announcingProvider", [](Ref &ref) {
                                                insideAnnouncingBuild = true;
                                                // Must stay between the two flag assignments: a
                                                // delivery made directly from this call would then
                                                // see the flag as true and fail the test.
                                                ref.container().set(mirrorProvider, 77);
                                                insideAnnouncingBuild = false;
                                                return 1;
                                              }};

class ProviderDependencies : public ::testing::Test {
 protected:
  // Resets what the builders share across tests. insideAnnouncingBuild is not listed because the
  // builder that raises it also lowers it.
  void SetUp() override {
    buildLog.clear();
    autoLeftDisposals = 0;
    stampBuilds = 0;
    stampValue = 1;
  }
};

TEST_F(ProviderDependencies, AChangeTravelsThroughEveryLevelInOrder) {
  ProviderContainer container;
  std::vector<QString> labels;
  auto subscription = container.listen(
      parityLabelProvider, [&](const std::optional<QString> &, const QString &next) { labels.push_back(next); });
  buildLog.clear();
  // 2 % 2 is 0 where the cached parity was 1, so the change passes the first level and turns the
  // label from odd to even. Parity has to be logged first, since the label is built from its new
  // value.
  container.set(sourceProvider, 2);
  EXPECT_EQ(buildLog, (std::vector<std::string>{"parity", "label"}));
  EXPECT_EQ(labels, std::vector<QString>{QStringLiteral("even")});
}

TEST_F(ProviderDependencies, AnUnequalRebuiltValueIsDeliveredToWatchersAndReaders) {
  ProviderContainer container;
  std::vector<std::pair<std::optional<int>, int>> parities;
  auto subscription = container.listen(parityProvider, [&](const std::optional<int> &previous, const int &next) {
    parities.emplace_back(previous, next);
  });
  // Builds the label once and leaves it cached with no listener of its own. It must still not
  // return the old text after the parity has changed.
  EXPECT_EQ(container.read(parityLabelProvider), QStringLiteral("odd"));  // read only, not watched
  container.set(sourceProvider, 2);
  // One entry only: subscribing did not call the listener, and the change hands over the old value
  // 1 together with the new value 0.
  EXPECT_EQ(parities, (std::vector<std::pair<std::optional<int>, int>>{{1, 0}}));
  EXPECT_EQ(container.read(parityProvider), 0);
  // A cached value whose dependency changed is brought up to date by the read itself, so this
  // gives even although nobody listens to the label.
  EXPECT_EQ(container.read(parityLabelProvider), QStringLiteral("even"));
}

TEST_F(ProviderDependencies, AnEqualRebuildNotifiesNobodyAndStopsThere) {
  ProviderContainer container;
  int parityCalls = 0;
  int labelCalls = 0;
  auto parityWatch = container.listen(parityProvider, [&](const std::optional<int> &, const int &) { ++parityCalls; });
  auto labelWatch =
      container.listen(parityLabelProvider, [&](const std::optional<QString> &, const QString &) { ++labelCalls; });
  buildLog.clear();
  container.set(sourceProvider, 3);  // 1 -> 3: still odd
  // Parity has to run to find out that its result is still 1. Since that equals the cached value,
  // the change ends there: the label builder does not run and neither listener is called.
  EXPECT_EQ(buildLog, std::vector<std::string>{"parity"});
  EXPECT_EQ(parityCalls, 0);
  EXPECT_EQ(labelCalls, 0);
}

TEST_F(ProviderDependencies, ADependencyNoLongerReadNoLongerRebuilds) {
  ProviderContainer container;
  std::vector<int> seen;
  auto subscription =
      container.listen(chosenProvider, [&](const std::optional<int> &, const int &next) { seen.push_back(next); });
  // Rebuilds the chosen value at once, from 10 to 20, and swaps the left dependency for the right
  // one. The log is cleared only afterwards so that this rebuild is not counted below.
  container.set(useLeftProvider, false);
  buildLog.clear();
  // The left value is no longer a dependency, so even a real change from 10 to 11 must not wake
  // the builder.
  container.set(leftProvider, 11);
  EXPECT_TRUE(buildLog.empty());
  container.set(rightProvider, 21);
  EXPECT_EQ(buildLog, std::vector<std::string>{"chosen"});
  // 20 comes from flipping the switch and 21 from the right value. The 11 set in between never
  // shows up.
  EXPECT_EQ(seen, (std::vector<int>{20, 21}));
}

TEST_F(ProviderDependencies, AnAutoDisposeDependencyNoLongerReadIsDisposed) {
  ProviderContainer container;
  auto subscription = container.listen(switchingProvider, [](const std::optional<int> &, const int &) {});
  ASSERT_TRUE(container.exists(autoLeftProvider));
  // The rebuild now watches the right provider, which leaves the left one without a watcher. Its
  // state becomes due for disposal but is not removed inside this call.
  container.set(useLeftProvider, false);
  EXPECT_EQ(container.read(switchingProvider), 2);
  EXPECT_TRUE(container.exists(autoLeftProvider));  // dropped on the next turn of the event loop
  // Lets the deferred removal run. Without this turn the left state would still exist and its
  // dispose callback would not have been counted.
  state_test::turnEventLoop();
  EXPECT_FALSE(container.exists(autoLeftProvider));
  EXPECT_EQ(autoLeftDisposals, 1);
  // Still watched by switchingProvider, so the turn that removes the left state leaves this one
  // alone.
  EXPECT_TRUE(container.exists(autoRightProvider));
}

TEST_F(ProviderDependencies, WatchingASelectionRebuildsOnlyWhenTheFieldChanges) {
  ProviderContainer container;
  std::vector<QString> greetings;
  auto subscription = container.listen(
      greetingProvider, [&](const std::optional<QString> &, const QString &next) { greetings.push_back(next); });
  buildLog.clear();
  // The callback gets the current profile by value and returns the new one. Visits goes from 0 to
  // 1, so the profile as a whole changes, but the selected name stays equal and the greeting is
  // not rebuilt.
  container.update(profileProvider, [](Profile p) {
    ++p.visits;
    return p;
  });
  EXPECT_TRUE(buildLog.empty());
  // Now the selected field differs, which gives exactly one build and one notification.
  container.update(profileProvider, [](Profile p) {
    p.name = QStringLiteral("Karim");
    return p;
  });
  EXPECT_EQ(buildLog, std::vector<std::string>{"greeting"});
  EXPECT_EQ(greetings, std::vector<QString>{QStringLiteral("Hello Karim")});
}

TEST_F(ProviderDependencies, ListeningToASelectionFiresOnlyForItsField) {
  ProviderContainer container;
  std::vector<std::pair<std::optional<int>, int>> visits;
  // The final argument asks for a call right away with the current value. That explains the first
  // expected pair, which has no previous value.
  auto subscription = container.listen(
      profileProvider.select(&Profile::visits),
      [&](const std::optional<int> &previous, const int &next) { visits.emplace_back(previous, next); }, true);
  container.update(profileProvider, [](Profile p) {
    p.name = QStringLiteral("Karim");
    return p;
  });
  // The listener gets the previous and next value of the selected field, here 0 and 4. The rename
  // just before it left visits at 0 and so added no entry.
  container.update(profileProvider, [](Profile p) {
    p.visits = 4;
    return p;
  });
  EXPECT_EQ(visits, (std::vector<std::pair<std::optional<int>, int>>{{std::nullopt, 0}, {0, 4}}));
  // A selection can be read as well as watched. The name set by the first update is still there
  // because the second update started from the current profile and changed only visits.
  EXPECT_EQ(container.read(profileProvider.select(&Profile::name)), QStringLiteral("Karim"));
}

TEST_F(ProviderDependencies, InvalidatingAnUnwatchedProviderRebuildsItOnTheNextRead) {
  ProviderContainer container;
  EXPECT_EQ(container.read(stampProvider), 1);
  stampValue = 2;
  // With no listener, invalidating only drops the cached value. The build count stays at 1 until
  // the next read asks for the stamp, which then picks up 2.
  container.invalidate(stampProvider);
  EXPECT_EQ(stampBuilds, 1);
  EXPECT_EQ(container.read(stampProvider), 2);
  EXPECT_EQ(stampBuilds, 2);
  stampValue = 3;
  // Refreshing builds again and returns the new value in one call. Without it a read would still
  // give the cached 2, because the change of stampValue is invisible to the container.
  EXPECT_EQ(container.refresh(stampProvider), 3);
}

TEST_F(ProviderDependencies, InvalidatingAWatchedProviderRebuildsItAtOnceAndTellsOnlyOfChanges) {
  ProviderContainer container;
  std::vector<int> stamps;
  std::vector<int> plusOnes;
  auto stampWatch =
      container.listen(stampProvider, [&](const std::optional<int> &, const int &next) { stamps.push_back(next); });
  auto plusOneWatch = container.listen(stampPlusOneProvider,
                                       [&](const std::optional<int> &, const int &next) { plusOnes.push_back(next); });
  // A watched provider is rebuilt inside this call, without waiting for a read. The result is 1
  // again, so the build count rises to 2 while the listeners stay silent.
  container.invalidate(stampProvider);
  EXPECT_EQ(stampBuilds, 2);
  EXPECT_TRUE(stamps.empty());  // same value: nobody told
  stampValue = 5;
  // This rebuild gives 5 instead of 1, so the stamp listener gets 5 and the dependent provider is
  // rebuilt to 6 for its own listener. No read is needed for either.
  container.invalidate(stampProvider);
  EXPECT_EQ(stampBuilds, 3);
  EXPECT_EQ(stamps, std::vector<int>{5});
  EXPECT_EQ(plusOnes, std::vector<int>{6});
}

TEST_F(ProviderDependencies, ListenersMayReadSetAndInvalidateWhileBeingNotified) {
  ProviderContainer container;
  std::vector<int> paritiesReadInListener;
  std::vector<int> mirrors;
  std::vector<int> stamps;
  // Changes two other providers and reads a third while the notification for the source is still
  // going on. Each nested change must reach its own listener, and the outer notification must
  // finish undisturbed.
  auto sourceWatch = container.listen(sourceProvider, [&](const std::optional<int> &, const int &next) {
    container.set(mirrorProvider, next * 10);
    // The parity depends on the source that is being announced, so this read must already see the
    // new value: 0 for a source of 2 and 1 for 3.
    paritiesReadInListener.push_back(container.read(parityProvider));
    // Assigned before the invalidation so that the rebuilt stamp picks up the new number whenever
    // the container runs that build.
    stampValue = next;
    container.invalidate(stampProvider);
  });
  auto mirrorWatch =
      container.listen(mirrorProvider, [&](const std::optional<int> &, const int &next) { mirrors.push_back(next); });
  auto stampWatch =
      container.listen(stampProvider, [&](const std::optional<int> &, const int &next) { stamps.push_back(next); });
  // With 2 the mirror becomes 20, the parity 0 and the stamp 2; with 3 they become 30, 1 and 3.
  // Every step is a real change, so the mirror and stamp listeners are each called once per set.
  container.set(sourceProvider, 2);
  container.set(sourceProvider, 3);
  EXPECT_EQ(paritiesReadInListener, (std::vector<int>{0, 1}));
  EXPECT_EQ(mirrors, (std::vector<int>{20, 30}));
  EXPECT_EQ(stamps, (std::vector<int>{2, 3}));
  EXPECT_EQ(container.read(mirrorProvider), 30);
}

TEST_F(ProviderDependencies, AChangeMadeDuringABuildIsDeliveredAfterTheBuild) {
  ProviderContainer container;
  std::vector<bool> deliveredInsideBuild;
  // Subscribed before the build starts, so the change from 0 to 77 has a listener waiting for it.
  auto mirrorWatch = container.listen(mirrorProvider, [&](const std::optional<int> &, const int &next) {
    EXPECT_EQ(next, 77);
    deliveredInsideBuild.push_back(insideAnnouncingBuild);
  });
  // Nothing has built this provider yet, so the read runs the builder and with it the nested set.
  // The read still returns the builder's own result, 1.
  EXPECT_EQ(container.read(announcingProvider), 1);
  // A single false proves two things: the change was delivered exactly once, and only after the
  // builder had lowered the flag.
  EXPECT_EQ(deliveredInsideBuild, std::vector<bool>{false});
}

}  // namespace tavro::provider_dependencies_test
