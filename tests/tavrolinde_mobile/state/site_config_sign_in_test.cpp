// The shop's name on every paper, across people at one counter, against the api stand-in: the shop is opened
// from the launcher (its configuration asked before anyone signed in, and refused), then the manager, the
// cashier and the owner sign in and out in turn while a screen keeps watching the configuration. Each sign-in
// reads the configuration with its own token before the counter's branch is bound, so the receipts' business
// name, header and footer, the Z card's name and the slips' shop name are the shop's every time; while nobody
// is signed in, and with the server away, the copy kept from the last good answer stands in.
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/widgets/slip_shop.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

#include <QTemporaryDir>

namespace tavro::auth_flow_test {
namespace {

const QString kShopName = QStringLiteral("Shanti Pharmacy");

class ShopNameAcrossSignInsTest : public AuthFlowTest {
 protected:
  void SetUp() override {
    scriptOAuth = false;
    standin = std::make_unique<test::ApiStandin>(test::ApiStandin::Options{standinDir.path()});
    ASSERT_TRUE(standin->isListening());
    AuthFlowTest::SetUp();
  }
  void TearDown() override {
    watching.reset();
    AuthFlowTest::TearDown();
    standin.reset();
  }

  // The launcher's "open the shop": the workspace active, nobody signed in yet.
  void openShop() {
    test::activateWorkspace(*container, Workspace{QString::fromLatin1(test::ApiStandin::kPharmacy), standin->origin(), kShopName});
  }
  // The configuration as a screen that watches it holds it once its load has ended (the client's back-off
  // waits stepped over on the fake timers).
  SiteConfig settledConfig() { return run(container->future(siteConfigProvider)); }
  void signInAs(const char *email, const char *password, const char *totp = nullptr) {
    ASSERT_TRUE(run(auth().signIn(QString::fromLatin1(email), QString::fromLatin1(password),
                                  totp ? std::optional<QString>(QString::fromLatin1(totp)) : std::nullopt)))
        << email;
  }
  // What the papers print the shop as: the bound branch (sale receipts, reprints, the Z card and its CSV) and
  // the slips' shop (vouchers, claim slips, statements).
  void expectPapersNameTheShop(const char *when) {
    SCOPED_TRACE(when);
    const std::optional<BranchContext> branch = container->read(branchContextProvider);
    ASSERT_TRUE(isRealBranch(branch));
    EXPECT_EQ(branch->businessName, kShopName);
    EXPECT_EQ(branch->headerTitle, QStringLiteral("Genuine medicines, fair prices"));
    EXPECT_EQ(branch->footerText, QStringLiteral("Thank you / ধন্যবাদ"));
    EXPECT_EQ(slipShopOf(*container).name, kShopName);
  }

  QTemporaryDir standinDir;
  std::unique_ptr<test::ApiStandin> standin;
  std::optional<ProviderSubscription> watching;
};

TEST_F(ShopNameAcrossSignInsTest, EverySignInNamesTheShopAndTheKeptCopyStandsInWhileNobodyIsSignedIn) {
  openShop();
  // The launcher and the today page watch the configuration the whole time.
  watching.emplace(container->listen(siteConfigProvider, [](const auto &, const auto &) {}));
  const SiteConfig beforeAnyone = settledConfig();
  EXPECT_TRUE(beforeAnyone.isFallback) << "refused without a session, and nothing kept yet on this device";

  signInAs("manager@demo-pharmacy.test", "manager-pass-1");
  expectPapersNameTheShop("the manager");
  runVoid(auth().signOut());

  openShop();
  const SiteConfig signedOut = settledConfig();
  EXPECT_FALSE(signedOut.isFallback);
  EXPECT_TRUE(signedOut.isKeptCopy);
  EXPECT_EQ(signedOut.businessName, kShopName) << "the last good answer, not the built-in blank";
  EXPECT_EQ(slipShopOf(*container).name, kShopName);

  signInAs("cashier@demo-pharmacy.test", "cashier-pass-1");
  expectPapersNameTheShop("the cashier, after a sign-out");
  EXPECT_FALSE(settledConfig().isKeptCopy) << "read again with the cashier's own token";
  runVoid(auth().signOut());

  openShop();
  signInAs("owner@demo-pharmacy.test", "owner-pass-1", "246810");
  expectPapersNameTheShop("the owner, after another sign-out");
  runVoid(auth().signOut());

  openShop();
  signInAs("manager@demo-pharmacy.test", "manager-pass-1");
  expectPapersNameTheShop("the manager again: the fourth sign-in of the day");

  // The server goes away: a new read fails and the kept copy answers for the shop.
  standin->setAway(true);
  container->invalidate(siteConfigProvider);
  const SiteConfig away = settledConfig();
  EXPECT_TRUE(away.isKeptCopy);
  EXPECT_EQ(away.businessName, kShopName);
  EXPECT_EQ(away.receiptFooter, QStringLiteral("Thank you / ধন্যবাদ"));
  standin->setAway(false);
}

}  // namespace
}  // namespace tavro::auth_flow_test
