// The IMEI checker's screens in a themed window offscreen over the test world: its loopback server as the
// IMEI API, its fake time, a URL launcher that records what it is asked to open, the crash log's entries
// caught, the program's lifecycle notice set by the test, and a router that records where the screens send
// the user.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/imei_checker_client.h"
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_checker_screen_p.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_history_screens_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/app_lifecycle.h"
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
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tavro::imei_checker_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using namespace std::chrono_literals;

inline LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

inline LoopbackHttpResponse refusal(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

inline Json services() {
  return Json{{"services", Json::array({Json{{"service_id", 123}, {"display_name", "#123 [x] Carrier  check"},
                                             {"description", "Carrier and SIM-lock status of the phone."}, {"tenant_price_minor", 15000}},
                                        Json{{"service_id", 5}, {"display_name", "[GSX only]"}, {"tenant_price_minor", 0}},
                                        Json{{"service_id", 9}, {"display_name", "Samsung Knox"}, {"tenant_price_minor", 45000}}})}};
}

inline Json wallet(qint64 balance) {
  return Json{{"balance_minor", balance}, {"min_topup_minor", 10000}, {"max_topup_minor", 500000}};
}

inline Json orderState(const char *payment, const char *check, const Json &result = nullptr) {
  return Json{{"payment_status", payment}, {"check_status", check}, {"result", result}};
}

// Whether the rig's workspace is signed in; a test signs out to play a workspace going away.
inline const StateProvider<bool> imeiRigSignedInProvider{QStringLiteral("imeiRigSignedInProvider"), [](Ref &) { return true; }};

constexpr const char *kValidImei = "490154203237518";
constexpr const char *kServicesPath = "/api/gadget/imei-checker/services";
constexpr const char *kWalletPath = "/api/gadget/imei-checker/wallet";
constexpr const char *kCheckoutPath = "/api/gadget/imei-checker/checkout";

// Signed in by a switch of the rig's own that hands out the client or none: a test signs out while a page
// shows, to play a workspace going away.
class ImeiRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit ImeiRig(bool gadget = true, bool signedIn = true) : ScreenRig(40) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC));
    auto client = makeApiClient(QStringLiteral("demo-gadgets"));
    previousSink_ = setErrorReportSink([this](const ErrorReport &report) { reports.append(report); });
    makeContainer({
        overrideWith(apiClientProvider,
                     [client](Ref &ref) { return ref.watch(imeiRigSignedInProvider) ? client : std::shared_ptr<ApiClient>(); }),
        overrideWithValue(isGadgetProvider, gadget),
        overrideWithValue(urlLauncherProvider, std::static_pointer_cast<UrlLauncher>(launcher)),
        overrideWithValue(landingRouteProvider, QStringLiteral("/home/today")),
    });
    std::vector<Route> routes;
    for (const char *pattern : {"/home/today", "/home/imei-checker", "/home/imei-checker/history", "/home/imei-checker/wallet-history"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    if (!signedIn) container->set(imeiRigSignedInProvider, false);
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    router->go(QStringLiteral("/home/imei-checker"));
  }
  // The container goes before the sink is put back: what it drops may still report.
  ~ImeiRig() {
    closeWindow();
    router.reset();
    container.reset();
    setErrorReportSink(previousSink_);
  }

  void serveBasics(qint64 balance = 20000) {
    server.route(QStringLiteral("GET"), QString::fromLatin1(kServicesPath), okData(services()));
    server.route(QStringLiteral("GET"), QString::fromLatin1(kWalletPath), okData(wallet(balance)));
  }

  ImeiCheckerScreen *openChecker(std::optional<QString> order = std::nullopt, bool bengali = false,
                                 Brightness brightness = Brightness::light, QSize size = {900, 900}) {
    auto *screen = show([&](QWidget *parent) { return new ImeiCheckerScreen(*container, router.get(), order, parent); }, size,
                        bengali, brightness);
    // Until both answers are in and shown, not only asked for: on a busy machine the reply lands well after
    // the request does.
    settleUntil([&] {
      return !container->read(imeiCheckerServicesProvider).isLoading() && !container->read(imeiWalletProvider).isLoading() &&
             !shows(QStringLiteral("imei-loading"));
    });
    settle(60);
    return screen;
  }

  // The page the window shows.
  template <class S>
  S *screen() const {
    return window() ? qobject_cast<S *>(window()->centralWidget()) : nullptr;
  }

  int requests(const char *method, const QString &path) const {
    return int(server.requestsTo(QString::fromLatin1(method), path).size());
  }
  int requests(const char *method, const char *path) const { return requests(method, QString::fromLatin1(path)); }

  // Steps the fake timers by `duration` and lets what it started run.
  void advance(std::chrono::milliseconds duration) {
    timers.advance(duration);
    settle(30);
  }
  // Steps the poll by whole 2-second ticks, waiting after each for the fetch it started. A tick past the
  // poll's end starts none, so the wait is bounded; on a busy two-core machine a fetch took longer than 300 ms
  // to reach the loopback server and the tick was counted as one that fetched nothing.
  void tickPoll(int ticks, const QString &orderPath) {
    for (int i = 0; i < ticks; ++i) {
      const int before = requests("GET", orderPath);
      timers.advance(2s);
      settleUntil([&] { return requests("GET", orderPath) > before; }, 2000);
      settle(20);
    }
  }

  QString textOf(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto *label = visible<QLabel>(name)) return label->text();
    if (auto *button = visible<QAbstractButton>(name)) return button->text();
    return QStringLiteral("<none>");
  }
  bool shows(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible<QWidget>(name) != nullptr;
  }
  QAbstractButton *button(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible<QAbstractButton>(name);
  }
  void typeImei(const QString &digits) {
    auto *field = visible<QLineEdit>(QStringLiteral("imei-input"));
    if (!field) throw std::runtime_error("no IMEI field");
    field->setText(digits);
    settle(20);
  }
  void chooseService(qint64 id) {
    click(QStringLiteral("imei-service-") + QString::number(id));
    settle(30);
  }
  // The program goes to the background and comes back, as it does around the payment page.
  void returnFromBrowser() {
    container->set(appLifecycleProvider, AppLifecycleState::paused);
    container->set(appLifecycleProvider, AppLifecycleState::resumed);
    settle(30);
  }

  std::shared_ptr<FakeUrlLauncher> launcher = std::make_shared<FakeUrlLauncher>();
  QList<ErrorReport> reports;
  std::unique_ptr<Router> router;

 private:
  ErrorReportSink previousSink_;
};

}  // namespace tavro::imei_checker_test
