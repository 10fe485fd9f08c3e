/*
 * Exercises the cached tenant flags through a rig that holds a provider container and a key-value
 * store. A value enters through updateFromSiteConfig and is then checked in two places: the
 * provider's state and the text stored under the workspace's own key. Activating another slug
 * makes the flags follow that workspace, so the tests activate one before they expect anything to
 * be stored. The currency flag also sets Money's display currency, a global that the rig puts back
 * to BDT when it is built and destroyed. Restart, slow reads and failures are played by giving the
 * rig a different store.
 */
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/state/tenant_flags_test_support.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavro {
namespace {

using tenant_flags_test::TenantFlagsRig;

// Goes through tenantFlagStoreKey, the same function that names the keys elsewhere, so the tests
// hold no copy of the key format. The slug is read as Latin-1 and has to stay ASCII here.
QString flagKey(const char *base, const char *slug) { return tenantFlagStoreKey(base, QString::fromLatin1(slug)); }

TEST(TenantComplianceFlagsTest, StoredTextReadsStrictModesOnlyWhenExactlyTrue) {
  struct Case {
    const char *text;
    std::optional<TenantComplianceFlags> expected;
  };
  // The last member, loose sale, leans the other way from the strict modes: a null reads as true,
  // while the text "true", the number 1 or a missing member reads as false for a strict mode. An
  // empty object still gives a value, the defaults; text that is not a JSON object gives nullopt,
  // so the two outcomes can be told apart.
  const Case cases[] = {
      {R"({"ncd_strict_mode":true,"arc_strict_mode":true,"rx_strict_mode":true,"allow_loose_sale":false})",
       TenantComplianceFlags{true, true, true, false}},
      {R"({"ncd_strict_mode":"true","rx_strict_mode":1,"allow_loose_sale":null})",
       TenantComplianceFlags{false, false, false, true}},
      {"{}", TenantComplianceFlags{}},
      {"", std::nullopt},
      {"[true]", std::nullopt},
      {"not json", std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(TenantComplianceFlags::fromStoredText(QString::fromLatin1(c.text)), c.expected) << c.text;
  }
  // Neighbouring members differ, so a round trip that swapped two neighbours would not compare
  // equal.
  const TenantComplianceFlags flags{true, false, true, false};
  EXPECT_EQ(TenantComplianceFlags::fromStoredText(flags.toStoredText()), flags);
  // The nullopt keeps the third member's true, and the fourth, for which no argument is passed,
  // keeps its false.
  EXPECT_EQ(flags.copyWith(false, true, std::nullopt), (TenantComplianceFlags{false, true, true, false}))
      << "loose sale is carried over";
}

TEST(TenantFlagsTest, EachWorkspaceKeepsItsOwnFlagsAndASwitchAppliesThemAtOnce) {
  TenantFlagsRig rig;
  auto &c = *rig.container;
  // Kept listened to, as the root view does, so they follow the workspace the moment it changes.
  auto s1 = c.listen(requireShiftProvider, [](const auto &, bool) {});
  auto s2 = c.listen(tenantCurrencyProvider, [](const auto &, Currency) {});
  auto s3 = c.listen(tenantComplianceFlagsProvider, [](const auto &, const TenantComplianceFlags &) {});
  auto s4 = c.listen(tradeInKycStrictProvider, [](const auto &, bool) {});

  rig.activate(QStringLiteral("north"));
  c.notifier(requireShiftProvider).updateFromSiteConfig(true);
  c.notifier(tradeInKycStrictProvider).updateFromSiteConfig(true);
  // Lower case is accepted here, and the stored text checked further down is the upper-case "USD".
  c.notifier(tenantCurrencyProvider).updateFromSiteConfig(QStringLiteral("usd"));
  c.notifier(tenantComplianceFlagsProvider).updateFromSiteConfig(true, false, true, false);
  EXPECT_EQ(Money::displayCurrency(), Currency::usd);

  rig.activate(QStringLiteral("south"));
  // No event loop runs between activate and these reads, so the new workspace's values must be in
  // place as soon as the switch returns.
  EXPECT_FALSE(c.read(requireShiftProvider)) << "never the previous workspace's";
  EXPECT_FALSE(c.read(tradeInKycStrictProvider));
  EXPECT_EQ(c.read(tenantCurrencyProvider), Currency::bdt);
  EXPECT_EQ(Money::displayCurrency(), Currency::bdt);
  EXPECT_EQ(c.read(tenantComplianceFlagsProvider), TenantComplianceFlags{});
  // This is the one flag changed for south. It lets the key checks below tell a written flag
  // (south's currency) from one that was merely read (south's shift requirement).
  c.notifier(tenantCurrencyProvider).updateFromSiteConfig(QStringLiteral("EUR"));

  rig.activate(QStringLiteral("north"));
  EXPECT_TRUE(c.read(requireShiftProvider));
  EXPECT_TRUE(c.read(tradeInKycStrictProvider));
  EXPECT_EQ(c.read(tenantCurrencyProvider), Currency::usd);
  EXPECT_EQ(Money::displayCurrency(), Currency::usd);
  EXPECT_EQ(c.read(tenantComplianceFlagsProvider), (TenantComplianceFlags{true, false, true, false}));

  EXPECT_EQ(rig.stored(flagKey(kRequireShiftStoreKey, "north")), QStringLiteral("true"));
  EXPECT_EQ(rig.stored(flagKey(kTenantCurrencyStoreKey, "north")), QStringLiteral("USD"));
  EXPECT_EQ(rig.stored(flagKey(kTenantCurrencyStoreKey, "south")), QStringLiteral("EUR"));
  EXPECT_EQ(rig.stored(flagKey(kRequireShiftStoreKey, "south")), std::nullopt) << "an unchanged flag is not written";
  EXPECT_EQ(rig.stored(QString::fromLatin1(kRequireShiftStoreKey)), std::nullopt) << "the shared key stays unused";

  // Signed out: the defaults, and nothing is stored for nobody.
  rig.signOut();
  EXPECT_FALSE(c.read(requireShiftProvider));
  // With nobody signed in there is no slug to build a key from. The update must then store
  // nothing, rather than fall back to the bare shared key.
  c.notifier(requireShiftProvider).updateFromSiteConfig(true);
  EXPECT_EQ(rig.stored(QString::fromLatin1(kRequireShiftStoreKey)), std::nullopt);
}

TEST(TenantFlagsTest, TheOldSharedValuesMoveToTheActiveWorkspaceOnce) {
  // Declared before both rigs so that the folder outlives the stores that keep their files in it.
  QTemporaryDir folder;
  {
    // The inner scope ends this rig before the second one opens the same folder. The second gets a
    // new store object, so what it finds must come from the folder.
    TenantFlagsRig rig(std::make_shared<SecureStore>(folder.path()));
    // The four values are written under the bare keys before any workspace is active, so they are
    // already there when the flags are first read for a slug.
    rig.storeValue(QString::fromLatin1(kRequireShiftStoreKey), QStringLiteral("true"));
    rig.storeValue(QString::fromLatin1(kTradeInKycStrictStoreKey), QStringLiteral("true"));
    rig.storeValue(QString::fromLatin1(kTenantCurrencyStoreKey), QStringLiteral("INR"));
    rig.storeValue(QString::fromLatin1(kComplianceFlagsStoreKey),
                   TenantComplianceFlags{false, true, true, false}.toStoredText());
    rig.activate(QStringLiteral("dhaka-pharma"));
    auto &c = *rig.container;
    EXPECT_TRUE(c.read(requireShiftProvider));
    EXPECT_TRUE(c.read(tradeInKycStrictProvider));
    EXPECT_EQ(c.read(tenantCurrencyProvider), Currency::inr);
    EXPECT_EQ(Money::displayCurrency(), Currency::inr);
    EXPECT_EQ(c.read(tenantComplianceFlagsProvider), (TenantComplianceFlags{false, true, true, false}));
    for (const char *base : {kRequireShiftStoreKey, kTradeInKycStrictStoreKey, kTenantCurrencyStoreKey,
                             kComplianceFlagsStoreKey}) {
      EXPECT_EQ(rig.stored(QString::fromLatin1(base)), std::nullopt) << base << ": moved, not copied";
      EXPECT_TRUE(rig.stored(flagKey(base, "dhaka-pharma")).has_value()) << base;
    }
  }
  // The next start: another workspace does not inherit them; the first keeps them.
  TenantFlagsRig rig(std::make_shared<SecureStore>(folder.path()));
  auto &c = *rig.container;
  // The other workspace goes first on purpose: shared values left behind by the move would show up
  // here.
  rig.activate(QStringLiteral("chittagong"));
  EXPECT_FALSE(c.read(requireShiftProvider));
  EXPECT_EQ(c.read(tenantCurrencyProvider), Currency::bdt);
  EXPECT_EQ(c.read(tenantComplianceFlagsProvider), TenantComplianceFlags{});
  rig.activate(QStringLiteral("dhaka-pharma"));
  EXPECT_TRUE(c.read(requireShiftProvider));
  EXPECT_EQ(c.read(tenantCurrencyProvider), Currency::inr);
}

TEST(TenantFlagsTest, RefreshingWithTheSameValuesWritesNothing) {
  TenantFlagsRig rig;
  auto &c = *rig.container;
  rig.activate(QStringLiteral("shop"));
  auto &compliance = c.notifier(tenantComplianceFlagsProvider);
  compliance.updateFromSiteConfig(true, true, false, true);
  const QString key = flagKey(kComplianceFlagsStoreKey, "shop");
  ASSERT_TRUE(rig.stored(key).has_value());
  // Removing the text behind the notifier's back makes a needless write visible, because the key
  // would reappear. The equal update that follows must leave it absent; the next one differs in
  // the last member alone and must write all four.
  test::awaitTask(rig.store->remove(key));
  compliance.updateFromSiteConfig(true, true, false, true);
  EXPECT_EQ(rig.stored(key), std::nullopt);
  compliance.updateFromSiteConfig(true, true, false, false);
  EXPECT_EQ(TenantComplianceFlags::fromStoredText(rig.stored(key).value_or(QString())),
            (TenantComplianceFlags{true, true, false, false}));
}

// A store whose reads take a while (so a refresh can come first) or whose every operation fails.
class TenantFlagsOddStore final : public SecureStore {
 public:
  TenantFlagsOddStore(const QString &folder, bool failing) : SecureStore(folder), failing_(failing) {}
  // The throw happens inside the coroutine, so the caller meets it when it awaits the task. The
  // key is held by value and stays valid across the sleep.
  QCoro::Task<std::optional<QString>> read(QString key) override {
    if (failing_) throw std::runtime_error("store locked");
    std::optional<QString> value = co_await SecureStore::read(key);
    // The value is fetched before the pause, so an update made during these 20 ms does not change
    // what this read returns.
    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    ++readsDone;
    co_return value;
  }
  QCoro::Task<void> write(QString key, QString value) override {
    if (failing_) throw std::runtime_error("disk full");
    co_await SecureStore::write(key, value);
  }
  int readsDone = 0;

 private:
  bool failing_;
};

TEST(TenantFlagsTest, ARestoreEndingAfterARefreshKeepsTheServersValue) {
  QTemporaryDir folder;
  auto store = std::make_shared<TenantFlagsOddStore>(folder.path(), false);
  TenantFlagsRig rig(store);
  rig.storeValue(flagKey(kRequireShiftStoreKey, "shop"), QStringLiteral("true"));
  rig.storeValue(flagKey(kTenantCurrencyStoreKey, "shop"), QStringLiteral("USD"));
  rig.activate(QStringLiteral("shop"));
  auto &c = *rig.container;
  auto &shift = c.notifier(requireShiftProvider);
  auto &currency = c.notifier(tenantCurrencyProvider);
  // The slow read is still under way, so the state is the initial false although the store holds
  // "true".
  EXPECT_FALSE(shift.restored());
  shift.updateFromSiteConfig(false);  // the same as the initial value: the server's answer all the same
  // The check on the shift flag means something once the slow reads are over, when the stored
  // "true" has had its chance to replace the server's false.
  ASSERT_TRUE(test::processEventsUntil([&] { return shift.restored() && currency.restored(); }));
  EXPECT_FALSE(c.read(requireShiftProvider));
  EXPECT_EQ(c.read(tenantCurrencyProvider), Currency::usd) << "a flag nobody refreshed is restored";
  EXPECT_EQ(Money::displayCurrency(), Currency::usd);
}

TEST(TenantFlagsTest, StoreFailuresAreReportedUnderTheirContextsAndLeaveTheState) {
  QStringList contexts;
  // The sink captures the local list by reference, so the previous sink has to be put back before
  // this test returns.
  const ErrorReportSink previous = setErrorReportSink([&](const ErrorReport &report) {
    const qsizetype at = report.text.indexOf(QStringLiteral("[context: "));
    // The marker "[context: " is 10 characters long, and chopped(1) drops the closing bracket:
    // "[context: site_config.require_shift_persist]" gives "site_config.require_shift_persist".
    // This relies on the tag ending the report; a report without one is skipped.
    if (at >= 0) contexts << report.text.mid(at + 10).chopped(1);
  });
  {
    // The scope destroys the rig while the test's sink is still set, so reports made during
    // teardown are collected too.
    QTemporaryDir folder;
    TenantFlagsRig rig(std::make_shared<TenantFlagsOddStore>(folder.path(), true));
    rig.activate(QStringLiteral("shop"));
    auto &c = *rig.container;
    EXPECT_EQ(c.read(tenantComplianceFlagsProvider), TenantComplianceFlags{});
    EXPECT_FALSE(c.read(requireShiftProvider));
    EXPECT_FALSE(c.read(tradeInKycStrictProvider));
    EXPECT_EQ(c.read(tenantCurrencyProvider), Currency::bdt);
    c.notifier(tenantComplianceFlagsProvider).updateFromSiteConfig(true, false, false, true);
    c.notifier(requireShiftProvider).updateFromSiteConfig(true);
    c.notifier(tradeInKycStrictProvider).updateFromSiteConfig(true);
    c.notifier(tenantCurrencyProvider).updateFromSiteConfig(QStringLiteral("EUR"));
    EXPECT_TRUE(c.read(requireShiftProvider)) << "the state stays as set";
    EXPECT_EQ(c.read(tenantCurrencyProvider), Currency::eur);
  }
  setErrorReportSink(previous);
  // Sorting takes the order of the reports out of the comparison. Their number still counts: a
  // context reported twice would make the lists differ.
  contexts.sort();
  EXPECT_EQ(contexts, (QStringList{QStringLiteral("site_config.compliance_flags_hydrate"),
                                   QStringLiteral("site_config.compliance_flags_persist"),
                                   QStringLiteral("site_config.require_shift_hydrate"),
                                   QStringLiteral("site_config.require_shift_persist"),
                                   QStringLiteral("site_config.trade_in_kyc_hydrate"),
                                   QStringLiteral("site_config.trade_in_kyc_persist")}))
      << "currency failures are silent";
}

}  // namespace
}  // namespace tavro
