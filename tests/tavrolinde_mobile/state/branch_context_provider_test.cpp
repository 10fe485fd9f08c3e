// The till's branch context and pharmacist on duty as workspaces and verticals change.
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

// Builds on the demo context and replaces three fields, the id being the one that makes it a real
// branch. Two calls with the same id give equal contexts, so tests can compare against a newly
// built one.
BranchContext realBranch(const char *id) {
  BranchContext context = demoBranchContext(BusinessVertical::virarozi);
  context.branchId = QString::fromLatin1(id);
  context.businessName = QStringLiteral("Shanti Pharmacy");
  context.bin = QStringLiteral("000123456-0101");
  return context;
}

TEST(BranchContextProvider, StartsAsTheDemoContextOfTheVertical) {
  // Declared before the container and so destroyed after it. The container is built with this
  // store's override.
  test::TempSecureStore secrets;
  ProviderContainer container({secrets.override()});
  const std::optional<BranchContext> pharmacy = container.read(branchContextProvider);
  ASSERT_TRUE(pharmacy);
  EXPECT_EQ(pharmacy->branchId, QStringLiteral("brn_local_dev"));
  EXPECT_EQ(pharmacy->businessName, QStringLiteral("Tavrolinde"));
  EXPECT_EQ(pharmacy->address, QStringLiteral("Demo Branch \u00B7 Dhaka"));
  EXPECT_TRUE(pharmacy->bin.isEmpty());
  EXPECT_TRUE(pharmacy->tin.isEmpty());
  EXPECT_EQ(pharmacy->licenseGrade, LicenseGrade::a);
  // These three must be absent, not just empty: an optional holding an empty string would count as
  // set and fail here. The BIN and TIN above are plain texts and are checked for emptiness
  // instead.
  EXPECT_FALSE(pharmacy->headerTitle || pharmacy->footerText || pharmacy->branchName);
  // The placeholder is not a branch stock can be scoped to.
  EXPECT_FALSE(isRealBranch(pharmacy));
}

TEST(BranchContextProvider, OnlyTheDemoContextFollowsTheVertical) {
  test::TempSecureStore secrets;
  ProviderContainer container({secrets.override()});
  test::activateWorkspace(container, Workspace{QStringLiteral("shop"), QStringLiteral("https://shop.example")});
  // The subscription lives until the end of the test, so the context is being watched through each
  // change of vertical.
  const auto watching = container.listen(branchContextProvider, [](const auto &, const auto &) {});

  const struct {
    BusinessVertical vertical;
    const char *name;
  } editions[] = {{BusinessVertical::supermarket, "Holvastrine"},
                  {BusinessVertical::gadget, "Brindexa"},
                  {BusinessVertical::motors, "Zephorn"}};
  // The context is still a demo one on each pass, so the business name follows the edition while
  // the branch id stays the placeholder.
  for (const auto &edition : editions) {
    test::activateVertical(container, edition.vertical);
    const auto context = container.read(branchContextProvider);
    ASSERT_TRUE(context) << edition.name;
    EXPECT_EQ(context->businessName, QString::fromUtf8(edition.name));
    EXPECT_EQ(context->branchId, QStringLiteral("brn_local_dev"));
  }

  // The sign-in flows record the business type without waiting, after the branch is bound: the bound
  // branch must survive it.
  container.set(branchContextProvider, realBranch("brn_real"));
  // The loop ended on motors, so this is a real change of vertical and would rename a demo
  // context. The comparison covers the whole context, so a partly overwritten branch fails too.
  test::activateVertical(container, BusinessVertical::virarozi);
  EXPECT_EQ(container.read(branchContextProvider), realBranch("brn_real"));
}

TEST(BranchContextProvider, AnotherWorkspaceStartsFromTheDemoContextAndNoPharmacist) {
  test::TempSecureStore secrets;
  ProviderContainer container({secrets.override()});
  const Workspace first{QStringLiteral("first"), QStringLiteral("https://first.example")};
  const Workspace second{QStringLiteral("second"), QStringLiteral("https://second.example")};
  test::activateWorkspace(container, first);
  // Leaves the second workspace active, which the first case below needs in order to be a real
  // switch.
  test::activateWorkspace(container, second);
  const PharmacistSession pharmacist{QStringLiteral("usr_1"), QStringLiteral("Rahima"), QStringLiteral("pharmacist"),
                                     LicenseGrade::b};

  // The cases build on one another and cannot be reordered freely: second to first, first to
  // second, then second to none. Moving the "second" case to the front would select the workspace
  // that is already active, which resets nothing.
  const struct {
    const char *name;
    std::optional<Workspace> next;
    // The reset must happen whether or not something listens to the context, so one switch is made
    // with no subscription to it.
    bool watched;
  } cases[] = {
      {"switch, watched", first, true},
      {"switch, not watched", second, false},
      {"deactivate", std::nullopt, true},
  };
  for (const auto &c : cases) {
    // Declared outside the if so that the subscription lasts through the whole pass. It ends with
    // the pass, which leaves the next case unwatched unless it subscribes itself.
    ProviderSubscription watching;
    if (c.watched) watching = container.listen(branchContextProvider, [](const auto &, const auto &) {});
    // Set anew on each pass, because the previous one cleared both values and the checks would
    // otherwise pass without a reset.
    container.set(branchContextProvider, realBranch("brn_of_previous_shop"));
    container.set(pharmacistSessionProvider, pharmacist);
    test::activateWorkspace(container, c.next);
    EXPECT_FALSE(isRealBranch(container.read(branchContextProvider))) << c.name;
    EXPECT_EQ(container.read(pharmacistSessionProvider), std::nullopt) << c.name;
  }

  // Re-selecting the active workspace changes neither.
  test::activateWorkspace(container, first);
  container.set(branchContextProvider, realBranch("brn_kept"));
  container.set(pharmacistSessionProvider, pharmacist);
  // Waits for the switch to finish before checking, so a reset made during it would be caught.
  test::awaitTask(container.notifier(workspacesProvider).switchWorkspace(QStringLiteral("first")));
  EXPECT_EQ(container.read(branchContextProvider), realBranch("brn_kept"));
  EXPECT_EQ(container.read(pharmacistSessionProvider), pharmacist);
}

}  // namespace
}  // namespace tavro
