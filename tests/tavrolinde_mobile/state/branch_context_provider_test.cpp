#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(BranchContextProvider, StartsAsTheDemoContextOfTheVerticalAndFollowsIt) {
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
  EXPECT_FALSE(pharmacy->headerTitle || pharmacy->footerText || pharmacy->branchName);
  // The placeholder is not a branch stock can be scoped to.
  EXPECT_FALSE(isRealBranch(pharmacy));

  const struct {
    BusinessVertical vertical;
    const char *name;
  } editions[] = {{BusinessVertical::supermarket, "Holvastrine"},
                  {BusinessVertical::gadget, "Brindexa"},
                  {BusinessVertical::motors, "Zephorn"}};
  for (const auto &edition : editions) {
    // A bound branch is replaced by the demo context when the vertical changes.
    BranchContext bound = *pharmacy;
    bound.branchId = QStringLiteral("brn_real");
    container.set(branchContextProvider, bound);
    ASSERT_TRUE(isRealBranch(container.read(branchContextProvider)));
    test::activateVertical(container, edition.vertical);
    const auto context = container.read(branchContextProvider);
    ASSERT_TRUE(context) << edition.name;
    EXPECT_EQ(context->businessName, QString::fromUtf8(edition.name));
    EXPECT_EQ(context->branchId, QStringLiteral("brn_local_dev"));
  }
}

}  // namespace
}  // namespace tavro
