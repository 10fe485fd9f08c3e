// The add-product screen on a device over the test world: its migrated database, the catalogue and product
// routes on a loopback catalogue server, its fake clock and timers, a router whose stack holds the inventory
// home under the add page, and the screen in a themed window offscreen for workspace "city-pharma" of the
// chosen vertical.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_screen_p.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/sync/catalog_sync_test_support.h"
#include "tests/support/find_named.h"
#include "tests/support/focus_for_picture.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

namespace tavro::product_add_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpResponse;
using test::processEventsUntil;
using test::api_client_support::errorCode;
using test::api_client_support::okData;
using test::api_client_support::refusingLoopbackOrigin;

inline const StateProvider<BusinessVertical> productAddTestVerticalProvider{
    QStringLiteral("productAddTestVerticalProvider"), [](Ref &) { return BusinessVertical::virarozi; }};

inline Json drugHit(const char *id, const char *brand, std::optional<qint64> mrp = 250) {
  Json hit = {{"id", id}, {"brand_name", brand}, {"generic_name", "Paracetamol"}, {"strength", "500 mg"},
              {"dosage_form", "tablet"}, {"manufacturer_company", "Beximco"}};
  if (mrp) hit["mrp_minor"] = *mrp;
  return hit;
}

class ProductAddFixture : public ::testing::Test, public test::ScreenRig, public test::TestWorld {
 protected:
  ProductAddFixture() : ScreenRig(30, {960, 900}) {}

  void SetUp() override {
    ASSERT_TRUE(server.http().isListening());
    registerBundledFonts();
    previousSink_ = setErrorReportSink([this](const ErrorReport &report) { reports.push_back(report); });
    // The active workspace follows a value the tests switch (to a port nobody listens on, to none).
    makeContainer(
        {
            overrideWith(activeWorkspaceProvider,
                         [](Ref &ref) -> std::optional<Workspace> { return ref.watch(test::catalogTestWorkspaceProvider); }),
            overrideWith(businessTypeProvider, [](Ref &ref) { return ref.watch(productAddTestVerticalProvider); }),
        },
        server.origin());
    container->set(test::catalogTestWorkspaceProvider, Workspace{QStringLiteral("city-pharma"), server.origin()});
    http().route(QStringLiteral("GET"), QStringLiteral("/api/products/facets"), okData(Json::object()));
    http().route(QStringLiteral("GET"), QStringLiteral("/api/products"), okData(Json{{"items", Json::array()}}));
    std::vector<Route> routes;
    for (const char *pattern : {"/home/inventory", "/home/inventory/products/new", "/home/inventory/products/:productId",
                                "/home/inventory/products/:productId/edit", "/home/inventory/serialized-intake"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, std::move(routes), RouteRedirect{});
    router->go(QStringLiteral("/home/inventory"));
    router->push(QStringLiteral("/home/inventory/products/new"));
  }

  void TearDown() override {
    // A catalogue pull started by a save runs on after the page closed: let it end before the device goes.
    runUntil([&] { return !std::holds_alternative<TenantCatalogSyncRunning>(status()); });
    closeWindow();
    // Sheets and dialogs closed with the window resume their waiting saves on the next turn: let them end
    // while the device they read is still there.
    settle(30);
    router.reset();
    // The container goes before the catalogue server it talks to, and before the sink is put back.
    container.reset();
    setErrorReportSink(previousSink_);
  }

  test::LoopbackHttpServer &http() { return server.http(); }
  SqliteDatabase &db() { return database->connection(); }
  TenantCatalogSyncStatus status() { return container->read(tenantCatalogSyncStatusProvider); }

  void setVertical(BusinessVertical vertical) { container->set(productAddTestVerticalProvider, vertical); }
  void goOffline() {
    container->set(test::catalogTestWorkspaceProvider,
                   Workspace{QStringLiteral("city-pharma"), refusingLoopbackOrigin()});
  }

  ProductAddScreen *open(ProductAddScreen::Params params = {}, QSize size = {960, 900}, bool bengali = false,
                         Brightness brightness = Brightness::light) {
    screen = show(
        [&](QWidget *parent) {
          auto *made = new ProductAddScreen(*container, router.get(), std::move(params), parent);
          made->setOnClosed([this](const QString &id) { closedWith.append(id); });
          return made;
        },
        size, bengali, brightness);
    return screen;
  }

  // Opens the screen once per language and brightness, runs `fill`, and saves the window.
  void shoot(const QString &name, const std::function<void()> &fill, QSize size = {960, 2300},
             ProductAddScreen::Params params = {}) {
    for (const bool bengali : {false, true}) {
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        open(params, size, bengali, brightness);
        fill();
        settle(120);
        test::clearFocusForPicture(window());
        ASSERT_TRUE(ScreenRig::shoot(name, bengali, brightness, 20)) << name.toStdString();
        closeWindow();
      }
    }
  }
  // Moves the fake clock on, firing the debounce timers that fall due.
  void advance(int ms) {
    timers.advance(std::chrono::milliseconds(ms));
    settle(10);
  }
  // Runs until `done`, stepping the fake timers over the API client's short waits, and over its time-outs
  // too once `requestsBeforeTimeouts` requests have arrived (never when negative).
  bool runUntil(const std::function<bool()> &done, int requestsBeforeTimeouts = -1) {
    for (int step = 0; step < 60; ++step) {
      const auto stepDue = [&] {
        const std::optional<qint64> due = timers.nextDueMicros();
        if (!due) return false;
        if (*due - clock.nowMicros() <= 1000 * 1000) return true;
        return requestsBeforeTimeouts >= 0 && http().requestCount() >= requestsBeforeTimeouts;
      };
      if (!processEventsUntil([&] { return done() || stepDue(); })) return done();
      if (done()) return true;
      timers.advance(std::chrono::microseconds(*timers.nextDueMicros() - clock.nowMicros()));
    }
    return done();
  }

  // Whether a widget of that name shows (an earlier one may linger hidden until deleted).
  bool shown(const QString &name) const {
    if (!window()) return false;
    for (QWidget *widget : window()->findChildren<QWidget *>(name)) {
      if (widget->isVisibleTo(window())) return true;
    }
    return false;
  }
  // The showing widget of that name, else the first one.
  template <class W = QWidget>
  W *findShown(const QString &name) const {
    if (!window()) return nullptr;
    const QList<W *> all = test::findAllNamed<W>(window(), name);
    for (W *widget : all) {
      if (widget->isVisibleTo(window())) return widget;
    }
    return all.isEmpty() ? nullptr : all.first();
  }
  // The first showing widget of a class without its own meta-object (findChild cannot tell those apart),
  // else the first one.
  template <class W>
  W *firstOfType() const {
    W *first = nullptr;
    for (QWidget *widget : window()->findChildren<QWidget *>()) {
      auto *typed = dynamic_cast<W *>(widget);
      if (!typed) continue;
      if (widget->isVisibleTo(window())) return typed;
      if (!first) first = typed;
    }
    return first;
  }
  QLineEdit *field(const QString &key) const { return find<QLineEdit>(key); }
  void type(const QString &key, const QString &text) {
    QLineEdit *edit = field(key);
    if (!edit) throw std::runtime_error(("no field " + key).toStdString());
    edit->setFocus();
    QTest::keyClicks(edit, text);
  }
  // Bengali text through the input method, as QTest::keyClicks cannot send it.
  void typeBengali(const QString &key, const QString &text) {
    QLineEdit *edit = field(key);
    edit->setFocus();
    for (const QChar ch : text) QTest::sendKeyEvent(QTest::KeyAction::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  void click(const QString &name) {
    QWidget *widget = findShown(name);
    if (!widget) throw std::runtime_error(("no widget " + name).toStdString());
    // A check box takes clicks on its box and text only, at its start.
    const QPoint at = qobject_cast<QCheckBox *>(widget) ? QPoint(10, widget->height() / 2) : widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    settle(10);
  }
  QPushButton *saveButton() const {
    return find<QPushButton>(QStringLiteral("product-add-save"));
  }
  QString errorText() const {
    auto *label = find<QLabel>(QStringLiteral("product-add-inline-error-text"));
    return label && label->isVisibleTo(window()) ? label->text() : QString();
  }
  QList<test::LoopbackHttpRequest> posts() { return server.http().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/products")); }
  qint64 localProducts(const QString &name) {
    return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM products WHERE name = ?"), name)->at(0).asInt();
  }
  QList<Json> createRows() {
    QList<Json> out;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'product.create'"))) {
      out.append(*parseJson(row.at(0).asText()));
    }
    return out;
  }
  // The router's stack as locations.
  QStringList stack() const {
    QStringList out;
    for (const RouteMatch &match : router->stack()) out.append(match.state.location());
    return out;
  }

  // The catalogue's server stands for the cloud here, in place of the world's plain one.
  test::CatalogServer server;
  std::vector<ErrorReport> reports;
  std::unique_ptr<Router> router;
  ProductAddScreen *screen = nullptr;
  QStringList closedWith;

 private:
  ErrorReportSink previousSink_;
};

}  // namespace tavro::product_add_test
