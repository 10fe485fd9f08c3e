// The landing page in a themed window offscreen: signed in to the shop "shop" through the real sign-in
// state against a loopback server (or signed out), with a real database for the device's own figures,
// fake time and timers, and a router that records where the page sends the user.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/catalog_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/today/today_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/today_metrics.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/kpi_card.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/stepping_wait.h"
#include "tests/support/test_world.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tavro::today_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Wraps the payload in the success envelope, ok true with the payload under data, and sends it
// with status 200. The rig's own routes are all answered through it, so a test that replaces one
// of them should keep this shape.
inline LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

// The failure counterpart of okData: the caller picks the status, and code and message sit
// together under error instead of data. Both strings are turned into JSON strings, so neither may
// be null.
inline LoopbackHttpResponse refusal(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

inline Json branchJson(const char *id, const char *name, bool active = true, bool isDefault = false) {
  return Json{{"id", id}, {"name", name}, {"address", "Dhaka"}, {"is_default", isDefault}, {"is_active", active}};
}

// A live day: 10 top sellers, 20 cashiers and 8 methods when `big`, else a small shop's day.
inline Json liveMetrics(bool big = false) {
  Json sellers = Json::array();
  Json cashiers = Json::array();
  // Only the lists and the amounts per method grow with big. The single figures further down, such
  // as received_minor and the counts, are the same for both sizes, so a test can check them
  // without regard to size.
  const int sellerCount = big ? 10 : 3;
  const int cashierCount = big ? 20 : 2;
  for (int i = 0; i < sellerCount; ++i) {
    // The first seller has a long Bengali name to strain the layout. Revenue falls with the index,
    // so the list arrives already ranked: in the big day the last one, i = 9, has 1,250,000 -
    // 450,000 = 800,000 and 120 - 63 = 57 units, still above zero.
    sellers.push_back(Json{{"product_id", "prd_" + std::to_string(i)},
                           {"name", i == 0 ? "নাপা এক্সট্রা ৫০০ মি.গ্রা. ট্যাবলেট (বেক্সিমকো ফার্মাসিউটিক্যালস)" : "Seclo 20 mg #" + std::to_string(i)},
                           {"revenue_minor", 1'250'000 - i * 50'000},
                           {"units_sold", 120 - i * 7}});
  }
  for (int i = 0; i < cashierCount; ++i) {
    // Ranked downwards like the sellers: the twentieth cashier, i = 19, has 985,000,000 - 19,000 =
    // 984,981,000 and 40 - 19 = 21 transactions. Only i = 1 has a void, and since even the small
    // day has two cashiers, both sizes contain one row with a void and rows without.
    cashiers.push_back(Json{{"cashier_user_id", "usr_" + std::to_string(i)},
                            {"cashier_name", i == 0 ? "মোহাম্মদ আব্দুর রহমান চৌধুরী" : "Karim " + std::to_string(i)},
                            {"revenue_minor", 985'000'000 - i * 1000},
                            {"transaction_count", 40 - i},
                            {"void_count", i == 1 ? 1 : 0}});
  }
  // The array fixes the order of the methods and the object holds their amounts. In the small day
  // cash and bkash add up to 1,520,000 + 310,000 = 1,830,000, which is received_minor below;
  // on_account is left out of that sum because credit_methods lists it.
  Json methods = Json::array({"cash", "bkash", "on_account"});
  Json byMethod{{"cash", 1'520'000}, {"bkash", 310'000}, {"on_account", 125'000}};
  if (big) {
    // List and amounts are replaced together so that each listed method has an entry. The last
    // one, upay, is listed with an amount of 0, which is a different case from a method that is
    // absent.
    methods = Json::array({"cash", "bkash", "nagad", "card", "bank", "on_account", "rocket", "upay"});
    byMethod = Json{{"cash", 1'520'000}, {"bkash", 310'000}, {"nagad", 90'000}, {"card", 75'000},
                    {"bank", 500'000},  {"on_account", 125'000}, {"rocket", 1'000}, {"upay", 0}};
  }
  // The separators set the last two digits apart, but the value is the plain integer
  // 9,876,543,210. That is above the 32-bit limit of 2,147,483,647, so code that narrows the
  // figure to an int shows a wrong amount.
  return Json{{"revenue_minor", 98'765'432'10},
              {"transaction_count", 47},
              {"cash_position_minor", 4'225'000},
              {"low_stock_count", 7},
              {"expiring_soon_count", 12},
              {"rx_pending", 2},
              {"shift_open", true},
              {"top_sellers", sellers},
              {"top_cashiers", cashiers},
              {"profit_today_minor", 1'842'500},
              {"money_today", Json{{"methods", methods},
                                   {"credit_methods", Json::array({"on_account"})},
                                   {"by_method", byMethod},
                                   {"received_minor", 1'830'000},
                                   {"khata_collected_minor", 45'000},
                                   {"unclassified_minor", 0},
                                   {"expenses_minor", 85'000},
                                   {"expenses_count", 3},
                                   {"dues_outstanding_minor", 1'250'050},
                                   {"dues_customer_count", 9}}}};
}

// The text is decoded in two ways by the constructor: vertical and role as Latin-1, name and email
// as UTF-8, so only the latter two may hold Bengali. Unset permissions are passed on as unset,
// which is distinct from an empty list. When signedIn is false the other fields are not read.
struct TodayRigOptions {
  bool signedIn = true;
  const char *vertical = "virarozi";  // "supermarket", "gadget", "motors"
  const char *role = "owner";
  const char *name = "Rahima Akter";
  const char *email = "rahima@shanti.test";
  std::optional<QStringList> permissions{};
};

// Construction sets up everything except the page: container, server replies, sign-in and router.
// A test may then change routes or the clock before open() builds the page, and afterwards
// settles, looks widgets up by object name and clicks them. Lookups that go through visible() find
// nothing until the page is open.
class TodayRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit TodayRig(TodayRigOptions options = {}) : ScreenRig(60, {1100, 900}) {
    registerBundledFonts();
    // Given as local time, so the wall clock reads half past ten in whatever time zone the tests
    // run.
    clock.setNow(QDateTime(QDate(2026, 5, 20), QTime(10, 30), Qt::LocalTime));
    launcher = std::make_shared<FakeUrlLauncher>();
    // The overrides go in as the container is made, so no provider is read with its real value
    // first. The launcher is handed over as its interface, while the member keeps the fake type
    // and shares ownership, letting a test inspect what was launched.
    std::vector<Override> overrides{
        overrideWithValue(urlLauncherProvider, std::static_pointer_cast<UrlLauncher>(launcher)),
        overrideWithValue(catalogOriginProvider, server.origin())};
    makeContainer(std::move(overrides));
    // The replies are registered before the sign-in below and before any page exists, so requests
    // set off by either already have an answer.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"),
                 okData(Json{{"business_name", "শান্তি ফার্মেসি অ্যান্ড ডায়াগনস্টিক সেন্টার (ধানমন্ডি)"}, {"vat_pct", 0}}));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                 okData(Json{{"items", Json::array({branchJson("brn_a", "Dhanmondi", true, true)})}, {"has_more", false}}));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), okData(liveMetrics()));
    if (options.signedIn) {
      // The workspace points at the same loopback server as the catalog override, so both kinds of
      // request end up in one place and requests() can find them.
      Workspace workspace{QStringLiteral("shop"), server.origin()};
      workspace.businessType = QString::fromLatin1(options.vertical);
      AuthUser user;
      user.id = QStringLiteral("usr_1");
      user.email = QString::fromUtf8(options.email);
      user.name = QString::fromUtf8(options.name);
      user.role = QString::fromLatin1(options.role);
      user.permissions = options.permissions;
      user.hasPin = true;
      signIn(workspace, user);
    }
    std::vector<Route> routes;
    // These are the places the page can lead to. They carry a pattern and a name but no screen,
    // because tests only look at the resulting location.
    for (const char *pattern : {"/home/today", "/home/pos", "/home/sales", "/home/inventory", "/home/inventory/products/new",
                                "/home/inventory/receive", "/home/inventory/expiring-soon", "/home/rx", "/home/branches",
                                "/home/reports", "/home/reports/shift", "/home/customers/due-book", "/home/expenses", "/pair"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      // These two get a short name, while the other routes are named by their full pattern. A move
      // by name has to use the matching form.
      if (route.pattern == QLatin1String("/home/reports/shift")) route.name = QStringLiteral("shift");
      if (route.pattern == QLatin1String("/home/inventory/expiring-soon")) route.name = QStringLiteral("expiring-soon");
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    router->go(QStringLiteral("/home/today"));
  }
  // The order matters. The page holds a raw pointer to the router and a reference to the
  // container, so the window goes first; the router was built on the container, so it goes before
  // it. Left to the default order, the router member would die before the base classes, with the
  // page still pointing at it.
  ~TodayRig() {
    closeWindow();
    router.reset();
    container.reset();
  }

  TodayScreen *open(QSize size = {}, bool bengali = false, Brightness brightness = Brightness::light) {
    // The page is created as a child of the widget it is given, so Qt's parent owns it and screen
    // is only a borrowed pointer. A second open() overwrites that pointer.
    screen = show([&](QWidget *parent) { return new TodayScreen(*container, router.get(), parent); }, size, bengali, brightness);
    return screen;
  }

  // Settles until `done`, stepping the fake timers over the client's back-off waits.
  bool settleStepping(const std::function<bool()> &done) {
    // Passes on two actions: a wait that runs the event loop for real network replies, and a 500
    // ms step of the fake timers. Waiting alone would never end a back-off, since fake timers move
    // only when advanced.
    return test::settleStepping([this](const std::function<bool()> &until, int ms) { return settleUntil(until, ms); },
                                [this] { timers.advance(std::chrono::milliseconds(500)); }, done);
  }
  // The figures have arrived (or failed) and the page shows them.
  bool settleLoaded() {
    return settleStepping([&] {
      const AsyncValue<TodayMetrics> value = container->read(todayMetricsProvider);
      // Both halves are needed: the provider can finish before the page has rebuilt, and a grid
      // may still be on show while a new load runs. An error panel counts as loaded too, so a test
      // must check which of the two it got.
      return !value.isLoading() && (visible(QStringLiteral("today-kpi-grid")) || visible(QStringLiteral("today-metrics-error")));
    });
  }
  QList<LoopbackHttpRequest> requests(const char *method, const char *path) const {
    return server.requestsTo(QString::fromLatin1(method), QString::fromLatin1(path));
  }
  // The cards of a tile grid in their order.
  QList<KpiCard *> cardsOf(const QString &gridName) const {
    // Widgets dropped with deleteLater() stay in the tree until this event is delivered. Without
    // the flush, cards from before a rebuild could be counted alongside the new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<KpiCard *> cards;
    QWidget *grid = visible(gridName);
    if (!grid) return cards;
    // A tile may wrap its card or be the card itself. findChildren() leaves out the object it is
    // called on, so the tile is tested separately after its descendants.
    for (QWidget *tile : grid->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
      for (QWidget *inside : tile->findChildren<QWidget *>()) {
        if (auto *card = dynamic_cast<KpiCard *>(inside)) cards.append(card);
      }
      if (auto *card = dynamic_cast<KpiCard *>(tile)) cards.append(card);
    }
    return cards;
  }
  QStringList titlesOf(const QString &gridName) const {
    QStringList titles;
    for (KpiCard *card : cardsOf(gridName)) titles << card->setup().label;
    return titles;
  }
  // Titles must match exactly, in the language the page was opened in. With duplicates the first
  // card wins; a hidden grid or an unknown title gives null.
  KpiCard *card(const QString &gridName, const QString &title) const {
    for (KpiCard *card : cardsOf(gridName)) {
      if (card->setup().label == title) return card;
    }
    return nullptr;
  }
  EmptyState *emptyState(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible<EmptyState>(name);
  }
  // The location the router shows once the page's deferred move has run.
  QString locationAfter(const std::function<void()> &act) {
    // The old location is read before acting, as the move may happen at once or later. If nothing
    // moves, the wait runs to its 2000 ms limit and the unchanged location is returned, so
    // checking that a press leads nowhere is slow.
    const QString before = router->location();
    act();
    settleUntil([&] { return router->location() != before; }, 2000);
    return router->location();
  }
  void press(const QString &name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *button = visible<QAbstractButton>(name);
    // Throwing names the missing button and ends the test there, where a silent return would
    // surface later as a puzzling failure.
    if (!button) throw std::runtime_error("no button " + name.toStdString());
    // A real mouse click rather than a call to click(), so the press goes through the widget's own
    // event handling.
    QTest::mouseClick(button, Qt::LeftButton);
  }

  std::shared_ptr<FakeUrlLauncher> launcher;
  std::unique_ptr<Router> router;
  TodayScreen *screen = nullptr;
};

}  // namespace tavro::today_test
