// The whole program on a shop's everyday road, in one process: a fresh device signs in to the demo pharmacy
// served by the local API stand-in, binds its branch, fills its catalogue and opens the counter.
#include "tavrolinde_mobile/src/app/router_view.h"
#include "tavrolinde_mobile/src/app/tavrolinde_app.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/platform_status.h"
#include "tavrolinde_mobile/src/net/version_policy.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/pos/open_shift_prompt.h"
#include "tavrolinde_mobile/src/state/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::road_test {
namespace {

// A fresh device: no saved workspace, an empty data folder, the API origin at the stand-in.
class RoadTest : public ::testing::Test {
 protected:
  RoadTest()
      : standin(test::ApiStandin::Options{folder.filePath(QStringLiteral("standin"))}),
        originSet((qputenv("TAVRO_API_ORIGIN", standin.origin().toUtf8()), true)),
        container(overrides()) {}
  ~RoadTest() override {
    delete app;
    qunsetenv("TAVRO_API_ORIGIN");
  }

  std::vector<Override> overrides() {
    return {secrets.override(),
            overrideWithValue(appDatabasePathProvider, folder.filePath(QStringLiteral("pos.sqlite3"))),
            overrideWithValue(versionPolicyProvider, VersionPolicy{}),
            overrideWithValue(platformStatusProvider, std::optional<PlatformStatus>())};
  }
  void start() {
    applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    app = new TavrolindeApp(container, &window, QString(), &window);
    window.setCentralWidget(app);
    window.resize(1280, 800);
    window.show();
    settle();
  }
  static void settle() { test::processEventsUntil([] { return false; }, 20); }
  template <class T = QWidget>
  T *find(const char *name) {
    return window.findChild<T *>(QString::fromLatin1(name));
  }
  bool waitFor(const std::function<bool()> &done, int timeoutMs = 15000) {
    return test::processEventsUntil(done, timeoutMs);
  }
  Router &router() { return app->router(); }
  qint64 count(const char *sql) {
    const auto database = readyAppDatabase(container.read(appDatabaseProvider));
    if (!database) return -1;
    return database->connection().queryOne(QString::fromLatin1(sql))->at(0).asInt();
  }

  // Types as a keyboard-wedge scanner does: a quick burst of keys ending in Enter.
  void wedgeScan(QWidget *field, const QString &code) {
    for (const QChar c : code) QTest::keyClick(field, c.toLatin1());
    QTest::keyClick(field, Qt::Key_Return);
    settle();
  }
  Cart cart() { return container.read(posCartProvider); }

  QTemporaryDir folder;
  test::ApiStandin standin;
  bool originSet;
  test::TempSecureStore secrets;
  ProviderContainer container;
  QMainWindow window;
  TavrolindeApp *app = nullptr;
};

TEST_F(RoadTest, AFreshDeviceSignsInAsTheCashierBindsItsBranchAndFillsItsCatalogue) {
  start();
  // Nothing saved: the launcher hands over to the landing page, and from there to the sign-in.
  EXPECT_FALSE(router().location().startsWith(QLatin1String("/home")));
  router().go(QStringLiteral("/login"));
  settle();
  auto *email = find<QLineEdit>("login-email-field");
  auto *password = find<QLineEdit>("login-password-field");
  auto *submit = find<QAbstractButton>("login-submit");
  ASSERT_NE(email, nullptr);
  ASSERT_NE(password, nullptr);
  ASSERT_NE(submit, nullptr);
  email->setText(QStringLiteral("cashier@demo-pharmacy.test"));
  password->setText(QStringLiteral("cashier-pass-1"));
  submit->click();

  ASSERT_TRUE(waitFor([&] { return router().location().startsWith(QLatin1String("/home")); }))
      << router().location().toStdString();
  ASSERT_NE(app->routerView()->shell(), nullptr) << "the home shell shows";
  const std::optional<Workspace> active = container.notifier(workspacesProvider).active();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->slug, QString::fromLatin1(test::ApiStandin::kPharmacy));
  EXPECT_EQ(active->workerUrl, standin.origin()) << "the workspace talks to the stand-in";
  const AuthState state = container.read(authNotifierProvider);
  const auto *auth = std::get_if<Authenticated>(&state);
  ASSERT_NE(auth, nullptr);
  EXPECT_EQ(auth->user.role, QStringLiteral("cashier"));

  ASSERT_TRUE(waitFor([&] {
    const std::optional<BranchContext> branch = container.read(branchContextProvider);
    return branch && branch->branchId == QLatin1String("brn_dhanmondi");
  })) << "the default branch is bound";

  const int products = standin.productCount(QString::fromLatin1(test::ApiStandin::kPharmacy));
  ASSERT_TRUE(waitFor([&] { return count("SELECT COUNT(*) FROM products WHERE id LIKE 'prd_%'") == products; }))
      << count("SELECT COUNT(*) FROM products WHERE id LIKE 'prd_%'") << " of " << products;
  const int batches = standin.batchCount(QString::fromLatin1(test::ApiStandin::kPharmacy));
  EXPECT_GT(batches, 0);
  EXPECT_TRUE(waitFor([&] { return count("SELECT COUNT(*) FROM batches") == batches; }))
      << count("SELECT COUNT(*) FROM batches") << " of " << batches;

  // The counter: search part of a name, pick the product; scan another one twice, which counts it up.
  router().go(QStringLiteral("/home/pos"));
  QLineEdit *search = nullptr;
  ASSERT_TRUE(waitFor([&] { return (search = find<QLineEdit>("pos-search")) != nullptr && search->isVisible(); }));
  search->setFocus();
  QTest::keyClicks(search, QStringLiteral("seclo"), Qt::NoModifier, 60);
  const QString secloTile = QStringLiteral("pos-product-tile-prd_000002");
  ASSERT_TRUE(waitFor([&] { return window.findChild<QWidget *>(secloTile) != nullptr &&
                                   window.findChild<QWidget *>(QStringLiteral("pos-product-tile-prd_000001")) == nullptr; }))
      << "the search narrows the list to the product typed";
  QTest::mouseClick(window.findChild<QWidget *>(secloTile), Qt::LeftButton);
  settle();
  ASSERT_EQ(cart().lineCount(), 1);
  EXPECT_EQ(cart().lines.first().product.id, QStringLiteral("prd_000002"));

  search->clear();
  wedgeScan(search, QStringLiteral("8941000000001"));
  ASSERT_TRUE(waitFor([&] { return cart().lineCount() == 2; })) << "the scan added its product";
  wedgeScan(search, QStringLiteral("8941000000001"));
  ASSERT_TRUE(waitFor([&] {
    for (const auto &line : cart().lines) {
      if (line.product.id == QLatin1String("prd_000001")) return line.qty == 2;
    }
    return false;
  })) << "a second scan counts the line up";
  EXPECT_EQ(cart().lineCount(), 2);

  // A shift with an opening float, through the counter's own prompt; the stand-in holds it.
  QCoro::Task<bool> prompt = showOpenShiftPrompt(search, container);
  QLineEdit *floatField = nullptr;
  ASSERT_TRUE(waitFor([&] { return (floatField = find<QLineEdit>("pos-open-shift-float-field")) != nullptr; }));
  floatField->setText(QStringLiteral("1000"));
  find<QAbstractButton>("pos-open-shift-submit")->click();
  const QString pharmacy = QString::fromLatin1(test::ApiStandin::kPharmacy);
  ASSERT_TRUE(waitFor([&] { return standin.shifts(pharmacy).size() == 1; }));
  const test::ApiStandin::Json shift = standin.shifts(pharmacy).first();
  EXPECT_EQ(shift["branch_id"], "brn_dhanmondi");
  EXPECT_EQ(shift["opening_float_minor"], 100000);
  EXPECT_TRUE(waitFor([&] { return find<QWidget>("pos-open-shift-prompt") == nullptr; })) << "the prompt closes";
}

}  // namespace
}  // namespace tavro::road_test
