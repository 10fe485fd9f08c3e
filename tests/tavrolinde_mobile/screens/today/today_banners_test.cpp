// The device-binding strip over the counter and the catalogue card on the landing page, driven by their
// providers: what each says, which workspace or vertical it answers to, and what its buttons do.
#include "tests/tavrolinde_mobile/screens/today/today_test_support.h"

#include "tavrolinde_mobile/src/net/catalog_client.h"
#include "tavrolinde_mobile/src/state/catalog_bootstrap.h"
#include "tavrolinde_mobile/src/sync/device_binding.h"
#include "tavrolinde_mobile/src/widgets/catalog_sync_banner.h"
#include "tavrolinde_mobile/src/widgets/device_binding_banner.h"
#include "tavrolinde_mobile/src/widgets/status_banners.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::today_test {
namespace {

// Checks the device-binding strip and the catalogue card by writing the provider values they watch
// into the rig's container, settling, and looking widgets up by object name. BannerRig mounts one
// banner at a time in an otherwise empty page, so what is visible comes from the banner alone. The
// statuses are mostly set by hand; only the retry test lets a real request to the loopback server
// produce one. Each test mounts the banner first and changes the status afterwards, which makes
// every check one of reacting to a change.
class BannerRig : public TodayRig {
 public:
  explicit BannerRig(TodayRigOptions options = {}) : TodayRig(options) {}
  // The stretch below the banner takes the spare height, so the strip isn't blown up to fill the
  // window. The pairing callback captures this rig and counts into pairs, so the rig has to
  // outlive the banner.
  QWidget *openBinding() {
    return show([&](QWidget *parent) -> QWidget * {
      auto *holder = new QWidget(parent);
      auto *column = new QVBoxLayout(holder);
      column->addWidget(new DeviceBindingBanner(*container, [this] { ++pairs; }, holder));
      column->addStretch(1);
      return holder;
    }, {900, 300});
  }
  // show() hands back the holder, so the card itself is found as its child.
  CatalogSyncBanner *openCatalog() {
    QWidget *holder = show([&](QWidget *parent) -> QWidget * {
      auto *made = new QWidget(parent);
      auto *column = new QVBoxLayout(made);
      column->addWidget(new CatalogSyncBanner(*container, made));
      column->addStretch(1);
      return made;
    }, {900, 300});
    return holder->findChild<CatalogSyncBanner *>();
  }
  void setBinding(const char *slug, DeviceBindingStatus status) {
    container->notifier(deviceBindingStatusesProvider).set(QString::fromLatin1(slug), status);
    settle();
  }
  // Builds a new failed status on each call, so two calls with the same message are two failures;
  // the dismissal test depends on that.
  void fail(const char *message) {
    container->set(bootstrapStatusProvider, CatalogBootstrapStatus::failed(QString::fromLatin1(message)));
    settle();
  }
  bool cardShown() { return visible(QStringLiteral("catalog-sync-banner")) != nullptr; }
  // How often the callback given in openBinding() has run; one press must add exactly one.
  int pairs = 0;
};

// One rig goes through all the statuses in turn, so each step also checks that the strip of the
// step before is gone.
TEST(DeviceBindingBannerTest, RevokedAndWaitingBindingsOfThisWorkspaceShow) {
  BannerRig rig;
  rig.openBinding();
  EXPECT_EQ(rig.visible(QStringLiteral("device-binding-banner")), nullptr) << "nothing to say, no space";
  rig.setBinding("another-shop", DeviceBindingStatus::revoked);
  EXPECT_EQ(rig.visible(QStringLiteral("device-binding-revoked")), nullptr) << "another workspace's binding says nothing here";

  rig.setBinding("shop", DeviceBindingStatus::revoked);
  auto *revoked = rig.visible<BannerStrip>(QStringLiteral("device-binding-revoked"));
  ASSERT_NE(revoked, nullptr);
  EXPECT_EQ(revoked->text(), QStringLiteral("This device was revoked from admin — pair again to continue syncing. Queued sales are safe on "
                                            "this device."));
  EXPECT_EQ(revoked->background(), ColorToken::danger);
  rig.press(QStringLiteral("device-binding-pair-again"));
  EXPECT_EQ(rig.pairs, 1);

  // Overwrites the revoked entry of the same slug while its strip is still up.
  rig.setBinding("shop", DeviceBindingStatus::repairPending);
  auto *waiting = rig.visible<BannerStrip>(QStringLiteral("device-binding-repair"));
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->text(), QStringLiteral("This device needs approval in admin — sync resumes automatically once approved."));
  EXPECT_EQ(waiting->background(), ColorToken::warningSubtle);
  EXPECT_EQ(rig.visible(QStringLiteral("device-binding-pair-again")), nullptr) << "no button while it waits";
  EXPECT_EQ(rig.visible(QStringLiteral("device-binding-revoked")), nullptr);

  // The first pass starts with the approval strip showing, so it proves the removal; the later
  // passes go from one quiet status to another.
  for (DeviceBindingStatus quiet : {DeviceBindingStatus::active, DeviceBindingStatus::stale, DeviceBindingStatus::none}) {
    rig.setBinding("shop", quiet);
    EXPECT_EQ(rig.visible(QStringLiteral("device-binding-banner")), nullptr) << toString(quiet).toStdString();
  }
}

TEST(CatalogSyncBannerTest, APharmacySeesAFailureUntilDismissedAndEveryNewFailureAgain) {
  BannerRig rig;
  rig.openCatalog();
  EXPECT_FALSE(rig.cardShown()) << "idle";
  rig.fail("health check failed: HTTP 503");
  ASSERT_TRUE(rig.cardShown());
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("catalog-sync-banner-title"))->text(), QStringLiteral("Drug catalog sync failed"));
  rig.press(QStringLiteral("catalog-sync-banner-dismiss"));
  rig.settle();
  EXPECT_FALSE(rig.cardShown());
  // Writes the very status that was dismissed back into the provider, unlike fail(), which would
  // make a new one. A card that reappeared on every write would show here.
  rig.container->set(bootstrapStatusProvider, rig.container->read(bootstrapStatusProvider));
  rig.settle();
  EXPECT_FALSE(rig.cardShown()) << "the same failure stays dismissed";
  rig.fail("health check failed: HTTP 503");
  EXPECT_TRUE(rig.cardShown()) << "a new failure with the same message shows again";
  // The card is up at this point, so its disappearance is due to the running status and not to the
  // earlier dismissal.
  rig.container->set(bootstrapStatusProvider, CatalogBootstrapStatus::running(40));
  rig.settle();
  EXPECT_FALSE(rig.cardShown()) << "not while a download runs";
}

TEST(CatalogSyncBannerTest, OtherBusinessTypesNeverSeeIt) {
  for (const char *vertical : {"supermarket", "gadget", "motors"}) {
    // A fresh rig for each vertical; the failure is the one that does bring up the card for a
    // pharmacy, so only the vertical can keep it hidden.
    BannerRig rig(TodayRigOptions{.vertical = vertical});
    rig.openCatalog();
    rig.fail("health check failed: HTTP 503");
    EXPECT_FALSE(rig.cardShown()) << vertical;
  }
}

TEST(CatalogSyncBannerTest, RetryStartsOneDownloadAndHidesTheCardWhileItRuns) {
  BannerRig rig;
  auto gate = test::LoopbackHttpGate::create();
  LoopbackHttpResponse refused = LoopbackHttpResponse::json(503, Json{{"ok", false}});
  // The 503 is held back until release(), which keeps the download under way while the hidden card
  // is checked; without it the answer could arrive first.
  refused.gate = gate;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/health"), refused);
  rig.openCatalog();
  rig.fail("health check failed: HTTP 503");
  ASSERT_TRUE(rig.cardShown());
  rig.press(QStringLiteral("catalog-sync-banner-retry"));
  rig.settle();
  EXPECT_FALSE(rig.cardShown()) << "hidden while the download runs";
  // No status is written by hand after the press, so the card can only return through the retried
  // download's own failure.
  gate->release();
  ASSERT_TRUE(rig.settleStepping([&] { return rig.cardShown(); })) << "a new failure brings it back";
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/health")), 1) << "one download";
}

TEST(CatalogSyncBannerTest, RetryWithoutADatabaseDoesNothing) {
  test::TempSecureStore secrets;
  // Builds its own container instead of using BannerRig, so that the service can be overridden
  // with an empty pointer. The rig is declared after the container and is therefore destroyed
  // before it.
  ProviderContainer container({secrets.override(),
                               overrideWithValue(catalogBootstrapServiceProvider, std::shared_ptr<CatalogBootstrapService>())});
  test::ScreenRig rig;
  rig.show([&](QWidget *parent) { return new CatalogSyncBanner(container, parent); }, {900, 200});
  container.set(bootstrapStatusProvider, CatalogBootstrapStatus::failed(QStringLiteral("no database yet")));
  rig.settle();
  ASSERT_NE(rig.visible(QStringLiteral("catalog-sync-banner")), nullptr);
  rig.click(QStringLiteral("catalog-sync-banner-retry"));
  // Had the press moved the status to running without a service behind it, the card would have
  // vanished for good.
  EXPECT_NE(rig.visible(QStringLiteral("catalog-sync-banner")), nullptr) << "no service: the tap does nothing";
  rig.closeWindow();
}

}  // namespace
}  // namespace tavro::today_test
