// The warranty screens in a themed window offscreen over the test world: its loopback server as the warranty
// API with a small claim store that judges nothing (so what the tests see of the status graph is the screen's
// own), its fake time and store, a signed-in user, the current branch, a receipt printer and hardware the
// test sets, a print dialog that writes the PDF to a file or is cancelled, and a router over the three
// warranty routes.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/hardware/printer/fake_printer.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/app_settings_page_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/pos_printer.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_app_settings_page.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tavro::warranty_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using namespace std::chrono_literals;

// Lets a test open a warranty screen with everything around it under the test's control.
// Constructing WarrantyRig overrides the providers the screens read, sets up the router and points
// the loopback server at answer(). An open call then shows a screen, whose requests travel through
// the API client to answer(), which reads and changes the public claims, events and lookup values.
// Tests steer a run by changing those values, the warrantyRig providers or the shared fakes, and
// check it through the widget helpers or the recorded requests. Data that a screen loads on
// opening must be in place before the open call.
inline LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// Builds the failure envelope: the HTTP status travels outside the body, while the body holds ok =
// false and an error object with the code and message.
inline LoopbackHttpResponse refusal(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// A receipt printer that keeps its jobs and answers or throws as the test says.
class SlipPrinter final : public Printer {
 public:
  // The result of a job that was taken; false stands for a printer that reports failure without
  // throwing.
  bool answer = true;
  bool throws = false;
  // A job is kept even when the answer is false, but not when the printer throws, so the size
  // counts the attempts that got past the fault.
  QList<QByteArray> jobs;
  // Being a coroutine, it does not throw at the call: the exception is stored in the task and
  // comes out where the task is awaited.
  QCoro::Task<bool> printBytes(QByteArray job) override {
    if (throws) throw std::logic_error("printer driver fault");
    jobs.append(job);
    co_return answer;
  }
};

// Hardware whose printer connection reports the error the test sets.
class SlipHardware final : public PosHardware {
 public:
  // Empty means that connecting succeeds. One value drives both connectPrinter() and
  // lastConnectError(), so the result and the reported reason cannot disagree.
  std::optional<PosHardwareError> error;
  // Counts failed attempts too, since it goes up before the result is decided.
  int connects = 0;
  QCoro::Task<void> init() override { co_return; }
  PosHardwareCapabilities capabilities() const override { return {}; }
  ScanCodeStream &scanStream() override { return stream_; }
  // Answers at once with no code, as if nothing had been scanned.
  QCoro::Task<std::optional<QString>> scanOnce(QWidget *) override { co_return std::nullopt; }
  QCoro::Task<bool> connectPrinter() override {
    ++connects;
    co_return !error;
  }
  QCoro::Task<bool> openCashDrawer() override { co_return false; }
  std::optional<PosHardwareError> lastConnectError() const override { return error; }
  void dispose() override {}

 private:
  // scanStream() hands out a reference to this member, so the hardware object must outlive whoever
  // listens to it.
  ScanCodeStream stream_;
};

// Starts with nobody signed in; the rig's constructor puts the owner here, and a test may set
// another user or none while a screen is open.
inline const StateProvider<std::optional<AuthUser>> warrantyRigUserProvider{QStringLiteral("warrantyRigUserProvider"),
                                                                           [](Ref &) { return std::optional<AuthUser>(); }};
// Gives a FakePrinter until a test sets its own, such as a SlipPrinter whose jobs it wants to
// inspect.
inline const StateProvider<std::shared_ptr<Printer>> warrantyRigPrinterProvider{
    QStringLiteral("warrantyRigPrinterProvider"), [](Ref &) -> std::shared_ptr<Printer> { return std::make_shared<FakePrinter>(); }};
// siteConfigProvider watches this value, so setting a changed SiteConfig reaches screens that are
// already open.
inline const StateProvider<SiteConfig> warrantyRigSiteProvider{QStringLiteral("warrantyRigSiteProvider"), [](Ref &) {
                                                                 SiteConfig site;
                                                                 site.businessName = QStringLiteral("Shapla Mobile Gallery");
                                                                 site.address = QStringLiteral("Shop 14, Bashundhara City, Dhaka");
                                                                 site.bin = QStringLiteral("000123456-0101");
                                                                 site.tin = QStringLiteral("123456789012");
                                                                 site.vatPct = 5;
                                                                 site.statutoryIdentityConfirmedAt = QStringLiteral("2026-01-01T00:00:00Z");
                                                                 return site;
                                                               }};

// Role and business type are set together here; a test that needs a cashier can take this user and
// change the role.
inline AuthUser warrantyOwner() {
  AuthUser user;
  user.id = QStringLiteral("u1");
  user.name = QStringLiteral("Owner");
  user.role = QStringLiteral("owner");
  user.businessType = QStringLiteral("gadget");
  return user;
}

// Only the branch id varies. The business name matches the one in warrantyRigSiteProvider.
inline BranchContext warrantyBranch(const QString &id) {
  BranchContext branch;
  branch.branchId = id;
  branch.businessName = QStringLiteral("Shapla Mobile Gallery");
  return branch;
}

// A claim object as the server sends it.
inline Json claimJson(const char *id, const char *status, Json extra = Json::object()) {
  Json claim{{"id", id}, {"claim_no", std::string("WC-") + id}, {"status", status}};
  for (auto it = extra.begin(); it != extra.end(); ++it) claim[it.key()] = it.value();
  return claim;
}

// The signed-in user is a value the tests change (a cashier, nobody) while the screens show, so it stays a
// provider of the rig's own rather than a saved workspace.
class WarrantyRig : public test::ScreenRig, public test::TestWorld {
 public:
  // `origin`: another API than the rig's own loopback store (the stand-in).
  explicit WarrantyRig(bool signedIn = true, QString origin = QString()) : ScreenRig(40) {
    registerBundledFonts();
    // Time is fixed before the container exists, so nothing built from it can see another moment.
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC));
    api_ = makeApiClient(QStringLiteral("demo-gadgets"), nullptr, origin);
    // `signedIn` decides only whether the screens get a client. With false the provider holds
    // null, while the user set further down is still the owner; a test that wants nobody signed in
    // sets warrantyRigUserProvider as well.
    std::shared_ptr<ApiClient> client = signedIn ? api_ : nullptr;
    // Entries made with overrideWithValue stay fixed for the rig's life. Those that watch a
    // warrantyRig provider follow it, which is how a test changes the user, printer or site in
    // mid-run.
    std::vector<Override> overrides{
        overrideWithValue(apiClientProvider, client),
        overrideWithValue(isGadgetProvider, true),
        overrideWithValue(brandNameProvider, QStringLiteral("Brindexa")),
        overrideWith(currentUserProvider, [](Ref &ref) { return ref.watch(warrantyRigUserProvider); }),
        overrideWith(posPrinterProvider, [](Ref &ref) { return ref.watch(warrantyRigPrinterProvider); }),
        overrideWithValue(posHardwareProvider, std::static_pointer_cast<PosHardware>(hardware)),
        overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs)),
        overrideWithValue(appSettingsPageProvider, std::static_pointer_cast<AppSettingsPage>(settingsPage)),
        overrideWith(siteConfigProvider, [](Ref ref) -> QCoro::Task<SiteConfig> { co_return ref.watch(warrantyRigSiteProvider); }),
        overrideWithValue(landingRouteProvider, QStringLiteral("/home/today")),
    };
    makeContainer(std::move(overrides), origin);
    // These two values need the container, so they can be set only after makeContainer().
    container->set(warrantyRigUserProvider, std::optional<AuthUser>(warrantyOwner()));
    container->set(branchContextProvider, std::optional<BranchContext>(warrantyBranch(QStringLiteral("A"))));
    std::vector<Route> routes;
    // "/home/warranty/new" would also fit the ":id" pattern, and it stands ahead of it in the
    // list.
    for (const char *pattern : {"/home/today", "/home/warranty", "/home/warranty/new", "/home/warranty/:id"}) {
      // A route here carries just a pattern and a name. The router keeps track of locations, while
      // the open helpers build the screens themselves.
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    // Leaves the list as the starting location, so the routes pushed by openNew() and openDetail()
    // lie on top of it.
    router->go(QStringLiteral("/home/warranty"));
    // The site configuration stays loaded, as the program's shell keeps it.
    siteHold_ = container->listen(siteConfigProvider, [](const auto &, const auto &) {});
    // Installed even when `origin` names another API; the client then talks to that one and this
    // store stays idle.
    serveStore();
  }
  std::shared_ptr<SecureStore> secureStore() const { return secrets.store; }
  // The window, the site hold and the router go before the world: all hold its container.
  ~WarrantyRig() {
    // Screens hold the router as a raw pointer, so the window has to close before the router is
    // reset.
    closeWindow();
    siteHold_.close();
    router.reset();
  }

  // The claim store: every claim of `claims`, a summary counted from them, details with their events, and
  // PATCHes that set the status (and the sent fields) without judging them.
  void serveStore() {
    // The handler captures this rig, and answer() reads the store afresh for each request, so
    // changes a test makes to `claims` show in the next answer.
    server.setDefaultHandler([this](const LoopbackHttpRequest &request) { return answer(request); });
  }

  // The fixed paths are tested first because "/api/warranty/summary" and "/api/warranty/lookup"
  // have the shape of a claim's path and would otherwise be taken for claims with those ids.
  LoopbackHttpResponse answer(const LoopbackHttpRequest &request) {
    const QString path = request.decodedPath();
    if (request.method == QLatin1String("GET") && path == QLatin1String("/api/warranty")) {
      const QString status = request.query.queryItemValue(QStringLiteral("status"));
      Json items = Json::array();
      for (const Json &claim : claims) {
        // A request without a status parameter gives an empty string here and gets the whole list.
        if (status.isEmpty() || claim.value("status", std::string()) == status.toStdString()) items.push_back(claim);
      }
      return okData(Json{{"items", items}});
    }
    if (request.method == QLatin1String("GET") && path == QLatin1String("/api/warranty/summary")) {
      Json counts = Json::object();
      for (const Json &claim : claims) {
        // A claim without a status is counted as requested.
        const std::string status = claim.value("status", std::string("requested"));
        // Two requested claims and one ready give {"requested": 2, "ready": 1} with a total of 3.
        // A status that no claim has is left out rather than sent as 0.
        counts[status] = counts.value(status, 0) + 1;
      }
      return okData(Json{{"counts", counts}, {"total", claims.size()}});
    }
    if (request.method == QLatin1String("GET") && path == QLatin1String("/api/warranty/lookup")) return okData(lookup);
    if (request.method == QLatin1String("POST") && path == QLatin1String("/api/warranty")) {
      // The sent body itself becomes the stored claim, so whatever fields the screen posted can be
      // read back from `claims`. The id is fixed, so a second POST in one test adds another "new1"
      // and starts its events over.
      Json claim = request.bodyJson();
      claim["id"] = "new1";
      claim["claim_no"] = "WC-NEW1";
      claim["status"] = "requested";
      claims.push_back(claim);
      events["new1"] = Json::array({Json{{"id", "e0"}, {"to_status", "requested"}}});
      return okData(Json{{"id", "new1"}, {"claim_no", "WC-NEW1"}, {"status", "requested"}});
    }
    // "/api/warranty/c1" splits into "", "api", "warranty" and "c1", because the leading slash
    // yields an empty first part. That puts the id at index 3 and makes 4 the smallest size.
    const QStringList segments = path.split(QLatin1Char('/'));
    if (segments.size() >= 4 && segments.at(2) == QLatin1String("warranty")) {
      // Points into `claims` so that the changes below land in the store itself. It holds only
      // while nothing is added to the array. Where ids repeat, the last claim wins.
      Json *claim = nullptr;
      for (Json &known : claims) {
        if (known.value("id", std::string()) == segments.at(3).toStdString()) claim = &known;
      }
      if (!claim) return refusal(404, "not_found", "Claim not found");
      const std::string id = segments.at(3).toStdString();
      // A claim that a test added without events is answered with an empty list.
      if (request.method == QLatin1String("GET")) return okData(Json{{"claim", *claim}, {"events", events.value(id, Json::array())}});
      const Json body = request.bodyJson();
      // A fifth part, whatever its word, means a status move; without one the request is an edit
      // of the claim's fields.
      if (segments.size() == 5) {
        // Events are numbered by how many came before: the first is "e0", the next "e1". The old
        // status is copied here because the claim's own is overwritten a few lines down.
        Json event{{"id", "e" + std::to_string(events[id].size())}, {"from_status", (*claim)["status"]}, {"to_status", body["to_status"]}};
        if (body.contains("note")) event["note"] = body["note"];
        events[id].push_back(event);
        (*claim)["status"] = body["to_status"];
        // The estimate is kept on the claim, whereas a note stays with its event.
        if (body.contains("estimate_minor")) (*claim)["estimate_minor"] = body["estimate_minor"];
      } else {
        // Only these three fields can be edited; others in the body are ignored, and those not
        // sent keep their value.
        for (const char *key : {"imei", "serial_no", "problem_description"}) {
          if (body.contains(key)) (*claim)[key] = body[key];
        }
      }
      // The answer confirms the change but carries no claim, so the new state is to be had from
      // another GET.
      return LoopbackHttpResponse::json(200, R"({"ok":true})");
    }
    return refusal(404, "not_found", "Not found");
  }

  // S appears only in the return type and cannot be deduced, so the caller names it, as in
  // rig.open<SomeWidget>(make). Neither the route nor loading is handled here.
  template <class S, class Make>
  S *open(Make make, bool bengali = false, Brightness brightness = Brightness::light, QSize size = {900, 900}) {
    return show([&](QWidget *parent) { return make(parent); }, size, bengali, brightness);
  }
  // Needs no push, since the constructor left the router at the list. The wait's result is not
  // checked: a screen that never finishes loading is returned all the same, and the test's own
  // checks must catch it.
  WarrantyScreen *openList(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {900, 900}) {
    auto *screen = show([&](QWidget *parent) { return new WarrantyScreen(*container, router.get(), parent); }, size, bengali, brightness);
    settleUntil([&] { return !screen->isLoading(); });
    settle(30);
    return screen;
  }
  // The route is pushed before the screen is built, so the screen finds itself at its own
  // location. Unlike the other two it returns at once, without waiting for a load.
  WarrantyNewScreen *openNew(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {900, 900}) {
    router->push(QStringLiteral("/home/warranty/new"));
    return show([&](QWidget *parent) { return new WarrantyNewScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }
  // The id goes both into the route and straight to the screen, so the two always name the same
  // claim. Returns after the first load has ended and the page has had a little longer to lay
  // itself out.
  WarrantyDetailScreen *openDetail(const QString &id, bool bengali = false, Brightness brightness = Brightness::light,
                                   QSize size = {900, 1000}) {
    router->push(QStringLiteral("/home/warranty/") + id);
    auto *screen = show([&](QWidget *parent) { return new WarrantyDetailScreen(*container, router.get(), id, parent); }, size, bengali,
                        brightness);
    settleUntil([&] { return !screen->isLoading(); });
    settle(30);
    return screen;
  }

  // Counts what reached the rig's own loopback server; requests sent to another `origin` do not
  // appear.
  int requests(const char *method, const QString &path) const { return int(server.requestsTo(QString::fromLatin1(method), path).size()); }
  QList<LoopbackHttpRequest> sent(const char *method, const QString &path) const {
    return server.requestsTo(QString::fromLatin1(method), path);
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
  // Gives null when no such button is visible, so check it before use.
  QAbstractButton *button(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible<QAbstractButton>(name);
  }
  // The names of the action bar's buttons that show, in order.
  QStringList actionKeys() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList keys;
    // "warranty-action-bar" fits this prefix too; asking for QAbstractButton limits the match to
    // buttons.
    for (QAbstractButton *button : visibleNamed<QAbstractButton>(QStringLiteral("warranty-action-"))) keys << button->objectName();
    return keys;
  }
  // Replaces what the field holds, in one step rather than key by key, and works for single-line
  // and multi-line fields alike.
  void setText(const QString &name, const QString &text) {
    if (auto *edit = visible<QLineEdit>(name)) {
      edit->setFocus();
      edit->selectAll();
      QTest::keyClick(edit, Qt::Key_Backspace);
      // insert() respects the field's validator and maximum length, so text the field would refuse
      // does not get in.
      edit->insert(text);
      QTest::keyClick(edit, Qt::Key_End);
      settle(20);
      return;
    }
    if (auto *area = visible<QPlainTextEdit>(name)) {
      area->setPlainText(text);
      settle(20);
      return;
    }
    // A wrong or hidden name ends the test here instead of letting it go on with nothing entered.
    throw std::runtime_error("no field " + name.toStdString());
  }
  // Types into the PIN dialog (and its reason when given) and confirms with `submit`.
  void enterPin(const QString &pinKey, const QString &pin, const QString &submitKey, const QString &reasonKey = QString(),
                const QString &reason = QString()) {
    // The dialog opens some time after the press that asks for it, so wait for its field before
    // typing.
    if (!settleUntil([&] { return shows(pinKey); })) throw std::runtime_error("no PIN dialog");
    type(pinKey, pin);
    if (!reasonKey.isEmpty()) type(reasonKey, reason);
    click(submitKey);
  }

  // These fakes are created before the constructor's body runs, which lets the overrides share
  // them with the screens. A test can therefore change or inspect them at any time.
  std::shared_ptr<test::FakeMediaDialogs> dialogs = std::make_shared<test::FakeMediaDialogs>();
  std::shared_ptr<SlipHardware> hardware = std::make_shared<SlipHardware>();
  std::shared_ptr<FakeAppSettingsPage> settingsPage = std::make_shared<FakeAppSettingsPage>();
  std::unique_ptr<Router> router;
  // Stored claims in the order they are listed; claimJson() builds entries for it.
  Json claims = Json::array();
  // Event lists keyed by claim id, oldest first.
  Json events = Json::object();
  // Sent unchanged for whatever device is looked up; replace it before the lookup to have a sale
  // found.
  Json lookup = Json{{"found", false}};

 private:
  ProviderSubscription siteHold_;
  // Keeps the client alive for the rig's whole life, even when the screens were given none.
  std::shared_ptr<ApiClient> api_;
};

}  // namespace tavro::warranty_test
