// The buyback history, the intake's page and the payout voucher over a loopback server as the cloud API
// (the buybacks list with its pages and filters, intake details, branches, a second port for media on
// another origin), a receipt printer, print dialog and hardware of the test's, the fake clock and a themed
// window offscreen, for the gadget shop "shop" and its owner.
#pragma once

#include "tavrolinde_mobile/src/screens/trade_in/buyback_voucher_dialog.h"
#include "tavrolinde_mobile/src/screens/trade_in/trade_in_history_screen_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/trade_in_intake_detail_screen_p.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/test_world.h"
#include "tests/tavrolinde_mobile/screens/warranty/warranty_test_support.h"

#include <QUrlQuery>

#include <deque>
#include <functional>

namespace tavro::trade_in_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using warranty_test::SlipHardware;
using warranty_test::SlipPrinter;

// Wraps `data` as `{"ok": true, "data": ...}` with status 200, the form the rig's successful
// answers take. The failures below are built by hand with `ok: false` and an `error` object
// holding a code and a message.
inline LoopbackHttpResponse historyData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// Starts from four default fields and then lays `extra` over them: a key already present is
// overwritten, a new one is appended. Passing `{{"payout_minor", 500}}` keeps the model and the
// method and changes only the amount. A default can be set to null this way but not taken out.
inline Json buybackJson(const std::string &id, Json extra = Json::object()) {
  Json row{{"id", id}, {"payout_minor", 3800000}, {"model_name", "Galaxy S21"}, {"payout_method", "cash"}};
  for (auto it = extra.begin(); it != extra.end(); ++it) row[it.key()] = it.value();
  return row;
}

// The override of `posPrinterProvider` watches this one, so a test can change printers under an
// open dialog with `container->set`. Until then a plain `FakePrinter` stands in.
inline const StateProvider<std::shared_ptr<Printer>> buybackRigPrinterProvider{
    QStringLiteral("buybackRigPrinterProvider"), [](Ref &) -> std::shared_ptr<Printer> { return std::make_shared<FakePrinter>(); }};
// Empty at first, and while it is empty the override of `siteConfigProvider` throws, so a reader
// meets a failed load and not a blank configuration.
inline const StateProvider<std::optional<SiteConfig>> buybackRigSiteProvider{QStringLiteral("buybackRigSiteProvider"),
                                                                            [](Ref &) { return std::optional<SiteConfig>(); }};
inline const StateProvider<bool> buybackRigGadgetProvider{QStringLiteral("buybackRigGadgetProvider"), [](Ref &) { return true; }};

// A test fills `rows`, `details` and `failList` and then shows a page. The handlers read those
// members at the time of a request, so a change made in between takes effect from the next request
// without registering anything again.
class BuybackRig : public test::ScreenRig, public test::TestWorld {
 public:
  BuybackRig() : ScreenRig(40, {900, 800}) {
    registerBundledFonts();
    // A fixed start, so that what is worked out from the fake clock does not depend on the day the
    // test is run.
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC));
    // Doubles that stay the same for the whole test go in by value, while the gadget flag, the
    // printer and the site configuration watch a provider a test can set. The casts turn the
    // pointers to the interface type and share ownership, so a test can still set up or inspect
    // the same object through `hardware`, `dialogs` or `launcher`.
    makeContainer({
        overrideWith(isGadgetProvider, [](Ref &ref) { return ref.watch(buybackRigGadgetProvider); }),
        overrideWithValue(brandNameProvider, QStringLiteral("Brindexa")),
        overrideWith(posPrinterProvider, [](Ref &ref) { return ref.watch(buybackRigPrinterProvider); }),
        overrideWithValue(posHardwareProvider, std::static_pointer_cast<PosHardware>(hardware)),
        overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs)),
        overrideWithValue(appSettingsPageProvider, std::static_pointer_cast<AppSettingsPage>(settingsPage)),
        overrideWith(siteConfigProvider, [](Ref ref) -> QCoro::Task<SiteConfig> {
          // The watch comes ahead of the throw, so the dependency is recorded even for a load that
          // fails, and setting the site later runs this again. `ref` is taken by value because the
          // coroutine's frame has to keep its own copy.
          const std::optional<SiteConfig> site = ref.watch(buybackRigSiteProvider);
          if (!site) throw std::runtime_error("site configuration not loaded");
          co_return *site;
        }),
        overrideWithValue(landingRouteProvider, QStringLiteral("/home/today")),
        overrideWithValue(urlLauncherProvider, std::static_pointer_cast<UrlLauncher>(launcher)),
    });
    AuthUser owner;
    owner.id = QStringLiteral("usr_1");
    owner.role = QStringLiteral("owner");
    signIn(Workspace{QStringLiteral("shop"), server.origin()}, owner);
    // Read after the sign-in, which is where the workspace gets the loopback server's origin.
    api = container->read(apiClientProvider);
    std::vector<Route> routes;
    // The routes carry a pattern and a name but no page: the pages are built directly by
    // `showHistory` and `showDetail`, and the router only needs places to go to.
    for (const char *pattern : {"/home/today", "/home/inventory", "/home/trade-in/intakes", "/home/trade-in/intakes/:id"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    router->go(QStringLiteral("/home/today"));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                 historyData(Json{{"items", Json::array({Json{{"id", "brn_1"}, {"name", "Bashundhara City"}, {"is_active", true}},
                                                        Json{{"id", "brn_2"}, {"name", "Jamuna Future Park"}, {"is_active", true}}})},
                                  {"has_more", false}}));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/trade-ins"), [this](const LoopbackHttpRequest &request) { return listAnswer(request); });
    // A detail path such as `/api/trade-ins/tin_1` has no route of its own and lands here, as does
    // any other request without one.
    server.setDefaultHandler([this](const LoopbackHttpRequest &request) { return detailAnswer(request); });
  }
  // The window goes first because its pages were given references to the router and the container,
  // then the router because it was built on the container. Another order would leave the later
  // ones holding dead references.
  ~BuybackRig() {
    closeWindow();
    router.reset();
    container.reset();
  }

  // The list's answers from here on wait for `gate` to open.
  void holdListBy(std::shared_ptr<test::LoopbackHttpGate> gate) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/trade-ins"), [this, gate](const LoopbackHttpRequest &request) {
      // The answer is made when the request arrives and only its delivery waits. Rows changed
      // while the gate is closed are therefore missing from an answer already held.
      auto answer = listAnswer(request);
      answer.gate = gate;
      return answer;
    });
  }

  // Pages of `rows` by an offset cursor of `pageSize`; `failList` answers 500 instead.
  LoopbackHttpResponse listAnswer(const LoopbackHttpRequest &request) {
    // Recorded ahead of the failure branch, so a refused request leaves its query too. Filters are
    // only recorded here for a test to check; they do not narrow `rows`.
    queries.append(request.query);
    if (failList) return LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "server_error"}, {"message", "Server is down"}}}});
    // A missing or unreadable number becomes 0: without a cursor the page starts at the first row,
    // and without a limit the `max` below still gives one row, so paging moves on.
    const int limit = request.query.queryItemValue(QStringLiteral("limit")).toInt();
    const int offset = request.query.queryItemValue(QStringLiteral("cursor")).toInt();
    Json items = Json::array();
    for (int i = offset; i < int(rows.size()) && int(items.size()) < std::max(limit, 1); ++i) items.push_back(rows[size_t(i)]);
    // With five rows and a limit of 2, the first page ends with cursor "2", the second with "4",
    // and the third holds one row with `has_more` false and no `next_cursor`. A cursor past the
    // end gives an empty last page.
    const int next = offset + int(items.size());
    Json data{{"items", items}, {"has_more", next < int(rows.size())}};
    if (next < int(rows.size())) data["next_cursor"] = std::to_string(next);
    return historyData(data);
  }
  LoopbackHttpResponse detailAnswer(const LoopbackHttpRequest &request) {
    const QString path = request.decodedPath();
    const QString prefix = QStringLiteral("/api/trade-ins/");
    if (request.method == QLatin1String("GET") && path.startsWith(prefix)) {
      const std::string id = path.mid(prefix.size()).toStdString();
      // Looked up with `contains` first, because `[]` on the map would add a null entry for an
      // unknown id.
      if (details.contains(id)) return historyData(details[id]);
      return LoopbackHttpResponse::json(404, Json{{"ok", false}, {"error", {{"code", "not_found"}, {"message", "No such intake"}}}});
    }
    return LoopbackHttpResponse::json(404, Json{{"ok", false}, {"error", {{"code", "not_found"}, {"message", "Not found"}}}});
  }

  TradeInHistoryScreen *showHistory(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {}) {
    auto *page = show([this](QWidget *parent) { return new TradeInHistoryScreen(*container, router.get(), parent); }, size, bengali, brightness);
    // The result of the wait is dropped: the page is returned even if it did not become visible in
    // time, and it is left to the test's own checks to notice.
    settleUntil([page] { return page->isVisible(); });
    return page;
  }
  TradeInIntakeDetailScreen *showDetail(const QString &id, bool bengali = false, Brightness brightness = Brightness::light, QSize size = {}) {
    auto *page = show([this, id](QWidget *parent) { return new TradeInIntakeDetailScreen(*container, router.get(), id, parent); }, size, bengali,
                      brightness);
    settleUntil([page] { return page->isVisible(); });
    return page;
  }
  // Opens the voucher dialog over an empty window; the dialog stays until closed.
  void showVoucher(BuybackVoucherData data, BuybackVoucherShop shop, bool bengali = false, Brightness brightness = Brightness::light) {
    auto *page = show([](QWidget *parent) { return new QWidget(parent); }, QSize(900, 800), bengali, brightness);
    // Started without awaiting, because the task lasts as long as the dialog and waiting for it
    // here would block the test. The wait below is for the preview instead.
    fireAndForget(showBuybackVoucherDialog(page, *container, std::move(data), std::move(shop)), QStringLiteral("test.voucher"));
    settleUntil([this] { return visible(QStringLiteral("buyback-voucher-preview")) != nullptr; });
  }
  // Tries a label, then a text box, then a button of that name. An empty result can mean an empty
  // text or that nothing of the name is visible, so a test that cares must check visibility too.
  QString textOf(const QString &name) const {
    if (auto *label = visible<QLabel>(name)) return label->text();
    if (auto *edit = visible<QPlainTextEdit>(name)) return edit->toPlainText();
    if (auto *button = visible<QAbstractButton>(name)) return button->text();
    return QString();
  }
  // The voucher's rule runs the full paper width, so its length is the width the preview was laid out at.
  int previewColumns() const {
    for (const QString &line : textOf(QStringLiteral("buyback-voucher-preview")).split(QLatin1Char('\n'))) {
      // The line must consist wholly of one of the two characters. The minimum length keeps out
      // short dashes and also blank lines, where a count of 0 would equal the size of 0. A rule of
      // 32 dashes gives 32; with no rule the result is 0.
      if (line.size() > 8 && (line.count(QLatin1Char('-')) == line.size() || line.count(QLatin1Char('=')) == line.size())) return int(line.size());
    }
    return 0;
  }
  QAbstractButton *button(const QString &name) const { return find<QAbstractButton>(name); }
  QLineEdit *edit(const QString &name) const { return find<QLineEdit>(name); }
  int listRequests() const { return server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/trade-ins")); }

  QTemporaryDir folder;
  test::LoopbackHttpServer otherOrigin;
  // The shop's client, as the screens read it.
  std::shared_ptr<ApiClient> api;
  std::unique_ptr<Router> router;
  std::shared_ptr<SlipHardware> hardware = std::make_shared<SlipHardware>();
  std::shared_ptr<test::FakeMediaDialogs> dialogs = std::make_shared<test::FakeMediaDialogs>();
  std::shared_ptr<FakeAppSettingsPage> settingsPage = std::make_shared<FakeAppSettingsPage>();
  std::shared_ptr<FakeUrlLauncher> launcher = std::make_shared<FakeUrlLauncher>();
  std::deque<Json> rows;
  std::map<std::string, Json> details;
  // One entry for each list request in order of arrival, those answered with a failure included.
  QList<QUrlQuery> queries;
  bool failList = false;
};

}  // namespace tavro::trade_in_test
