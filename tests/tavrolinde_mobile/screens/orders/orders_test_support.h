// The online order screens in a themed window offscreen: a loopback server for the shop (or nobody signed
// in), fake time, a fake link launcher, a print job that records what it was handed, a chosen business
// type, and a router that records where the screens send the user.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/orders/emi_invoice_print_button_p.h"
#include "tavrolinde_mobile/src/screens/orders/order_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/orders/orders_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <qcoro/qcorosignal.h>

#include <memory>
#include <stdexcept>

namespace tavro::orders_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

inline LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

inline LoopbackHttpResponse refusal(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// What the print job was handed, and what it answers.
struct PrintRecord {
  int jobs = 0;
  QString jobName;
  QByteArray pdf;
  bool answer = true;
  bool throws = false;
  std::shared_ptr<test::LoopbackHttpGate> hold;  // the job waits until this is released
};

class OrdersRig : public test::ScreenRig, public test::TestWorld {
 public:
  struct Options {
    bool signedIn = true;
    BusinessVertical vertical = BusinessVertical::virarozi;
    // The workspace's API client (one signed in to the API stand-in, say); none: one on the loopback server.
    std::shared_ptr<ApiClient> api{};
  };

  OrdersRig() : OrdersRig(Options{}) {}
  explicit OrdersRig(Options options) : ScreenRig(60) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2025, 1, 15), QTime(6, 0), Qt::UTC));
    launcher = std::make_shared<FakeUrlLauncher>();
    std::shared_ptr<PrintRecord> record = printed;
    PdfPrintJob job = [record](QByteArray pdf, QString name) -> QCoro::Task<bool> {
      ++record->jobs;
      record->jobName = name;
      record->pdf = pdf;
      if (record->hold && !record->hold->isReleased()) co_await qCoro(record->hold.get(), &test::LoopbackHttpGate::opened);
      if (record->throws) throw std::runtime_error("printer gone");
      co_return record->answer;
    };
    std::vector<Override> overrides{
        overrideWithValue(urlLauncherProvider, std::static_pointer_cast<UrlLauncher>(launcher)),
        overrideWithValue(emiInvoicePrintProvider, job),
    };
    // Signed out there is no workspace to carry the business type.
    if (!options.signedIn) overrides.push_back(overrideWithValue(businessTypeProvider, options.vertical));
    if (options.api) overrides.push_back(overrideWithValue(apiClientProvider, options.api));
    makeContainer(std::move(overrides));
    // The shop's workspace is active, nobody is authenticated in it: its client talks to the loopback server.
    if (options.signedIn) {
      Workspace shop{QStringLiteral("shop"), server.origin()};
      shop.businessType = businessVerticalWireName(options.vertical);
      test::activateWorkspace(*container, shop);
      client = container->read(apiClientProvider);
    }
    std::vector<Route> routes;
    for (const char *pattern : {"/home/more", "/home/orders", "/home/orders/:id", "/home/settings/domains", "/home/rx/server/:id"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    router->go(QStringLiteral("/home/orders"));
  }
  ~OrdersRig() {
    closeWindow();
    router.reset();
    container.reset();
  }

  OrdersScreen *openList(QSize size = {900, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    return show([&](QWidget *parent) { return new OrdersScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }
  OrderDetailScreen *openDetail(const QString &id, QSize size = {900, 1000}, bool bengali = false,
                                Brightness brightness = Brightness::light) {
    router->push(QStringLiteral("/home/orders/") + id);
    return show([&](QWidget *parent) { return new OrderDetailScreen(*container, router.get(), id, parent); }, size, bengali, brightness);
  }

  QList<LoopbackHttpRequest> requests(const char *method, const char *path) const {
    return server.requestsTo(QString::fromLatin1(method), QString::fromLatin1(path));
  }
  QString location() const { return router->location(); }
  QString textOf(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto *label = visible<QLabel>(name)) return label->text();
    return QStringLiteral("<none>");
  }
  bool shows(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible(name) != nullptr;
  }
  EmptyState *emptyState(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible<EmptyState>(name);
  }
  void press(const QString &name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *button = visible<QAbstractButton>(name);
    if (!button) throw std::runtime_error("no button " + name.toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  void clickWhenShown(const QString &name) {
    if (!settleUntil([&] { return shows(name); })) throw std::runtime_error("never shown: " + name.toStdString());
    click(name);
  }

  std::shared_ptr<ApiClient> client;  // the active workspace's (none signed out)
  std::shared_ptr<FakeUrlLauncher> launcher;
  std::shared_ptr<PrintRecord> printed = std::make_shared<PrintRecord>();
  std::unique_ptr<Router> router;
};

}  // namespace tavro::orders_test
