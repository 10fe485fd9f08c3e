// A counter for the sell screen's tests over the test world: its database (or a file the test names, to open
// again as a restart would) filled through the catalog mirror's own writes, the catalog server on loopback
// HTTP (also answering "/api/health" and the grocery look-up), its store, fake clock and timers, and the real
// screen in the screen rig's themed window offscreen.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/promotions_client.h"
#include "tavrolinde_mobile/src/screens/pos/pos_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include "tests/support/catalog_server.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tavro::pos_sell_test {

using Json = nlohmann::ordered_json;

inline const StateProvider<std::optional<Workspace>> rigWorkspaceProvider{
    QStringLiteral("rigWorkspaceProvider"), [](Ref &) -> std::optional<Workspace> { return std::nullopt; }};
inline const StateProvider<BusinessVertical> rigVerticalProvider{QStringLiteral("rigVerticalProvider"),
                                                                 [](Ref &) { return BusinessVertical::virarozi; }};
inline const StateProvider<SiteConfig> rigSiteConfigProvider{QStringLiteral("rigSiteConfigProvider"),
                                                             [](Ref &) { return fallbackSiteConfig(); }};

// A product item as the catalog server sends it.
inline Json productItem(const QString &id, const QString &name, qint64 sellingMinor, qint64 packSize = 1) {
  Json item = Json::object();
  item["id"] = id.toStdString();
  item["sku"] = (QStringLiteral("SKU-") + id).toStdString();
  item["name"] = name.toStdString();
  item["mrp_minor"] = sellingMinor;
  item["selling_price_minor"] = sellingMinor;
  item["pack_size"] = packSize;
  item["base_uom"] = "piece";
  item["status"] = "active";
  item["inventory_mode"] = "pooled";
  item["updated_at"] = 1'700'000'000;
  return item;
}

inline Json batchItem(const QString &id, const QString &productId, qint64 stock, const char *expiry = "2027-06-30") {
  Json item = Json::object();
  item["id"] = id.toStdString();
  item["product_id"] = productId.toStdString();
  item["batch_no"] = (QStringLiteral("B-") + id).toStdString();
  item["expiry_date"] = expiry;
  item["stock_qty"] = stock;
  item["cost_minor"] = 100;
  return item;
}

inline Json unitItem(const QString &id, const QString &productId, const QString &serial, const QString &imei,
                     const char *status = "in_stock") {
  Json item = Json::object();
  item["id"] = id.toStdString();
  item["product_id"] = productId.toStdString();
  item["status"] = status;
  if (!serial.isEmpty()) item["serial_no"] = serial.toStdString();
  if (!imei.isEmpty()) item["imei"] = imei.toStdString();
  item["selling_price_minor"] = 2'500'000;
  return item;
}

// The workspace, the vertical and the site configuration are values of the rig's own that the tests switch
// while the counter shows (to a port nobody listens on, to none), rather than a saved workspace.
class PosSellRig : public test::ScreenRig, public test::TestWorld {
 public:
  static constexpr const char *kSlug = "city-shop";

  // `extra` joins the container's overrides; `dbFile`, when given, is the database in place of the world's
  // own, left on disk for a later rig.
  explicit PosSellRig(BusinessVertical vertical = BusinessVertical::virarozi, QString dbFile = {},
                      std::vector<Override> extra = {})
      : test::ScreenRig(80, {1200, 760}), extraOverrides(std::move(extra)), vertical_(vertical), dbFile_(std::move(dbFile)) {
    registerBundledFonts();
    if (!dbFile_.isEmpty()) TestWorld::database = databaseFile.openFile(dbFile_, clock);
    setHealthOffset(0);
    makeContainer();
  }

  ~PosSellRig() {
    closeScreen();
    container.reset();
    // A file of the test's own is closed here: the world closes only the one it opened itself.
    if (!dbFile_.isEmpty()) TestWorld::database->close();
  }

  void makeContainer() {
    std::vector<Override> overrides{
        overrideWith(activeWorkspaceProvider, [](Ref &ref) { return ref.watch(rigWorkspaceProvider); }),
        overrideWith(businessTypeProvider, [](Ref &ref) { return ref.watch(rigVerticalProvider); }),
        overrideWith(siteConfigProvider, [](Ref ref) -> QCoro::Task<SiteConfig> { co_return ref.watch(rigSiteConfigProvider); }),
        overrideWith(activePromotionsProvider, [](Ref) -> QCoro::Task<QList<PromotionRule>> { co_return QList<PromotionRule>{}; }),
    };
    overrides.insert(overrides.end(), extraOverrides.begin(), extraOverrides.end());
    TestWorld::makeContainer(std::move(overrides), server.origin());
    container->set(rigVerticalProvider, vertical_);
    activate(server.origin());
  }

  void activate(const QString &origin) {
    Workspace workspace{QString::fromLatin1(kSlug), origin};
    container->set(rigWorkspaceProvider, workspace);
  }

  void signIn() {
    AuthUser user;
    user.id = QStringLiteral("u1");
    user.role = QStringLiteral("owner");
    container->notifier(authNotifierProvider)
        .setAuthState(Authenticated{*container->read(rigWorkspaceProvider), user, false});
  }

  // The server's clock stands `seconds` from the device's (negative: the device is ahead).
  void setHealthOffset(qint64 seconds) {
    server.http().route(QStringLiteral("GET"), QStringLiteral("/api/health"), [this, seconds](const auto &) {
      Json body = Json::object();
      body["time"] = QDateTime::fromMSecsSinceEpoch(clock.nowMillis() + seconds * 1000, Qt::UTC)
                         .toString(Qt::ISODateWithMs)
                         .toStdString();
      return test::LoopbackHttpResponse::json(200, body);
    });
  }

  SqliteDatabase &db() { return TestWorld::database->connection(); }
  std::shared_ptr<AppDatabase> database() { return TestWorld::database; }

  void addProducts(const std::vector<Json> &items) {
    std::vector<const Json *> pointers;
    for (const Json &item : items) pointers.push_back(&item);
    writeProductsChunk(db(), pointers.data(), qsizetype(pointers.size()), {});
  }
  void addProduct(const Json &item) { addProducts({item}); }
  void addBatches(const std::vector<Json> &items) {
    Json array = Json::array();
    for (const Json &item : items) array.push_back(item);
    writeBatchesPage(db(), array, QString::fromLatin1(kSlug));
  }
  void addUnits(const std::vector<Json> &items) {
    Json array = Json::array();
    for (const Json &item : items) array.push_back(item);
    writeProductUnitsPage(db(), array, QString::fromLatin1(kSlug));
  }

  PosScreen *openScreen(QSize size = {1200, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    closeScreen();
    QMainWindow *shown = openWindow(size, bengali, brightness);
    shown->setMinimumSize(0, 0);
    screen = new PosScreen(*container, nullptr, shown);
    shown->setCentralWidget(screen);
    shown->show();
    shown->activateWindow();
    settle();
    return screen;
  }

  void closeScreen() {
    screen = nullptr;
    closeWindow();
  }

  const std::shared_ptr<SecureStore> &store() const { return secrets.store; }

  QLineEdit *search() const { return find<QLineEdit>(QStringLiteral("pos-search")); }

  // Types into the focused search box as a keyboard would, `msPerKey` apart on the fake clock.
  void typeKeys(const QString &text, int msPerKey) {
    QLineEdit *field = search();
    for (const QChar c : text) {
      timers.advance(std::chrono::milliseconds(msPerKey));  // moves the clock too
      QTest::keyClick(field, c.toLatin1());
    }
  }
  void pressEnter(QWidget *target = nullptr) {
    QTest::keyClick(target ? target : search(), Qt::Key_Return);
    settle();
  }
  void scan(const QString &code, int msPerKey = 20) {
    typeKeys(code, msPerKey);
    pressEnter();
  }

  Cart cart() { return container->read(posCartProvider); }

  // The object name of the notice showing now (its text is snackText()).
  QString noticeKey() const {
    QWidget *notice = window() ? AppSnackBarMessenger::of(window()).currentNotice() : nullptr;
    return notice ? notice->objectName() : QString();
  }

  // The catalog server stands for the cloud here, in place of the world's plain one.
  test::CatalogServer server;
  // Added to the container's overrides by makeContainer().
  std::vector<Override> extraOverrides;
  PosScreen *screen = nullptr;

 private:
  BusinessVertical vertical_;
  QString dbFile_;
};

}  // namespace tavro::pos_sell_test
