// The roles and branch screens in a themed window offscreen: signed in to the shop "shop" as user "usr_1"
// with a role and permissions of the test's choosing, against a loopback server, with a real database for
// the outbox, fake time and UUIDs, and a router that records where the screens send the user; or signed
// out, with the sample branches.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/branches/branch_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/branches/branch_form_fields_p.h"
#include "tavrolinde_mobile/src/screens/branches/branch_form_screens_p.h"
#include "tavrolinde_mobile/src/screens/branches/branches_screen_p.h"
#include "tavrolinde_mobile/src/screens/roles/role_editor_screen_p.h"
#include "tavrolinde_mobile/src/screens/roles/roles_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/uuid_source.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/stepping_wait.h"
#include "tests/support/test_world.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tavro::team_screens_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Builds the success envelope: okData({"items":[]}) answers 200 with
// {"ok":true,"data":{"items":[]}}. Callers pass the inner data alone, never the envelope.
inline LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

// The error twin of okData. Status and code are set separately, so refusal(409, "x", "y") gives
// HTTP 409 with {"ok":false,"error":{"code":"x","message":"y"}}.
inline LoopbackHttpResponse refusal(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// One item for answerRoles. The id, name and base must not be null, since they become JSON strings
// as they are; only the description may be.
inline Json roleJson(const char *id, const char *name, const char *base, bool system, Json permissions = Json::array(),
                     int members = 0, const char *description = nullptr) {
  Json role{{"id", id},           {"name", name},     {"base_role", base},
            {"permissions", std::move(permissions)}, {"is_system", system}, {"member_count", members}};
  // A null description leaves the key out altogether; it is not sent as a JSON null.
  if (description) role["description"] = description;
  return role;
}

// Predictable ids: the counter is raised before it is formatted, so the first one ends in
// 000000000001 and the next in 000000000002. The count starts at 0 for each rig and is public, so
// a test can read how many ids were drawn.
class FixedUuids final : public UuidSource {
 public:
  QString nextV4() override { return QStringLiteral("00000000-0000-4000-8000-%1").arg(++count, 12, 10, QLatin1Char('0')); }
  int count = 0;
};

// Who the rig signs in as. With signedIn false the constructor reads none of the other fields.
struct TeamSignIn {
  bool signedIn = true;
  const char *role = "owner";
  // No list and an empty list are different values here: signIn hands either one to the user
  // unchanged.
  std::optional<QStringList> permissions = std::nullopt;
  BusinessVertical vertical = BusinessVertical::virarozi;
};

// The container, server, clock, timers and database come from the base classes; this class adds
// the id source, the router and one opener for each screen. Screens get the container by reference
// and the router as a bare pointer, so both must outlive the window.
class TeamRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit TeamRig(TeamSignIn who = {}) : ScreenRig(60) {
    registerBundledFonts();
    // The clock is set before the container is made, so nothing built from the container sees
    // another time.
    clock.setNow(QDateTime(QDate(2026, 5, 20), QTime(6, 0), Qt::UTC));
    // The container gets a bare pointer to the member, cast to the interface type. The member must
    // therefore outlive the container, which the destructor ensures by resetting the container in
    // its body.
    std::vector<Override> overrides{
        overrideWithValue(uuidSourceProvider, static_cast<UuidSource *>(&uuids))};
    makeContainer(std::move(overrides));
    // Must come after makeContainer, because signIn works on the container.
    if (who.signedIn) signIn(who, server.origin());
    std::vector<Route> routes;
    // The routes carry a pattern and a name but no page, so the router only tracks the location
    // while the open methods build the widgets. The "new" patterns stand ahead of the ":id" ones,
    // which would fit the same paths.
    for (const char *pattern : {"/home/roles", "/home/roles/new", "/home/roles/:id", "/home/branches", "/home/branches/new",
                                "/home/branches/:id", "/home/branches/:id/edit"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    // openRoles does not navigate and openEditor only pushes, so both build on this starting
    // location.
    router->go(QStringLiteral("/home/roles"));
  }
  // Tears down users before what they use: first the window with its screens, then the router that
  // was given the container, then the container.
  ~TeamRig() {
    closeWindow();
    router.reset();
    container.reset();
  }

  // Signs in to a workspace on `origin` (a refused port for "offline").
  void signIn(const TeamSignIn &who, const QString &origin) {
    // The id "shop" is also written into the query of outboxRows; change both together.
    Workspace workspace{QStringLiteral("shop"), origin};
    workspace.businessType = businessVerticalWireName(who.vertical);
    AuthUser user;
    user.id = QStringLiteral("usr_1");
    user.email = QStringLiteral("owner@example.com");
    user.role = QString::fromLatin1(who.role);
    user.permissions = who.permissions;
    user.hasPin = true;
    user.businessType = businessVerticalWireName(who.vertical);
    test::signIn(*container, workspace, user);
  }
  // Sets the state directly. The window, router and container stay as they are, so a screen that
  // is already open can be watched through the change.
  void signOut() { container->notifier(authNotifierProvider).setAuthState(Unauthenticated{}); }

  void answerRoles(const Json &items) { server.route(QStringLiteral("GET"), QStringLiteral("/api/roles"), okData(Json{{"items", items}})); }
  void answerBranches(const Json &items) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), okData(Json{{"items", items}}));
  }

  RolesScreen *openRoles(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {900, 760}) {
    return show([&](QWidget *parent) { return new RolesScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }
  // Without an id the path is /home/roles/new; with "r1" it is /home/roles/r1, and the screen gets
  // the same id, so router and screen agree.
  RoleEditorScreen *openEditor(std::optional<QString> id, bool bengali = false, Brightness brightness = Brightness::light,
                               QSize size = {900, 1000}) {
    router->push(id ? QStringLiteral("/home/roles/") + *id : QStringLiteral("/home/roles/new"));
    return show([&](QWidget *parent) { return new RoleEditorScreen(*container, router.get(), id, parent); }, size, bengali,
                brightness);
  }
  BranchesScreen *openBranches(bool bengali = false, Brightness brightness = Brightness::light) {
    router->go(QStringLiteral("/home/branches"));
    return show([&](QWidget *parent) { return new BranchesScreen(*container, router.get(), parent); }, {900, 760}, bengali,
                brightness);
  }
  // With fromList the form is pushed over the branch list; without it the form is reached by go
  // alone, as when it is opened directly by its path.
  BranchNewScreen *openNewBranch(bool fromList = true, bool bengali = false, Brightness brightness = Brightness::light) {
    if (fromList) {
      router->go(QStringLiteral("/home/branches"));
      router->push(QStringLiteral("/home/branches/new"));
    } else {
      router->go(QStringLiteral("/home/branches/new"));
    }
    return show([&](QWidget *parent) { return new BranchNewScreen(*container, router.get(), parent); }, {900, 1100}, bengali,
                brightness);
  }
  // The form is pushed over the detail page of the same branch, not over the list: for "b1",
  // /home/branches/b1 and then /home/branches/b1/edit. The id goes into the path without escaping.
  BranchEditScreen *openEditBranch(const QString &id, bool bengali = false, Brightness brightness = Brightness::light) {
    router->go(QStringLiteral("/home/branches/") + id);
    router->push(QStringLiteral("/home/branches/") + id + QStringLiteral("/edit"));
    return show([&](QWidget *parent) { return new BranchEditScreen(*container, router.get(), id, parent); }, {900, 1100},
                bengali, brightness);
  }
  BranchDetailScreen *openBranchDetail(const QString &id, bool bengali = false, Brightness brightness = Brightness::light) {
    router->go(QStringLiteral("/home/branches"));
    router->push(QStringLiteral("/home/branches/") + id);
    return show([&](QWidget *parent) { return new BranchDetailScreen(*container, router.get(), id, parent); }, {900, 900},
                bengali, brightness);
  }

  QList<LoopbackHttpRequest> requests(const char *method, const char *path) const {
    return server.requestsTo(QString::fromLatin1(method), QString::fromLatin1(path));
  }
  // Settles until `done`, stepping the fake timers over the client's back-off waits.
  bool settleStepping(const std::function<bool()> &done) {
    // Two kinds of waiting alternate: loopback answers need real time, while the client's waits
    // move only when the fake timers are advanced, here by 500 ms a step.
    return test::settleStepping([this](const std::function<bool()> &until, int ms) { return settleUntil(until, ms); },
                                [this] { timers.advance(std::chrono::milliseconds(500)); }, done);
  }
  QString textOf(const QString &name) const {
    // A widget given to deleteLater can still be found until its delete event is delivered.
    // Sending those events first keeps a replaced widget from being read in place of its successor
    // with the same name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto *label = visible<QLabel>(name)) return label->text();
    if (auto *button = visible<QAbstractButton>(name)) return button->text();
    // A marker rather than an empty string, so a missing widget is not mistaken for one with no
    // text.
    return QStringLiteral("<none>");
  }
  EmptyState *emptyState(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible<EmptyState>(name);
  }
  // Presses a button at once, without settling after it.
  void press(const QString &name) {
    // The same flush as in textOf, so the click cannot land on a widget that is about to go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *button = visible<QAbstractButton>(name);
    if (!button) throw std::runtime_error("no button " + name.toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The outbox rows of the shop: kind and payload, oldest first.
  QList<std::pair<QString, Json>> outboxRows() {
    // Payloads are parsed into ordered JSON, so a dump lists the keys in the order they were
    // stored.
    QList<std::pair<QString, Json>> rows;
    for (const SqlRow &row : database->connection().query(
             QStringLiteral("SELECT kind, payload_json FROM outbox WHERE workspace_id = 'shop' ORDER BY id"))) {
      rows.push_back({row.value(QStringLiteral("kind")).asText(),
                      parseJson(row.value(QStringLiteral("payload_json")).asText()).value()});
    }
    return rows;
  }
  // Answers the manager PIN dialog whose field is `pinKey`: a PIN (and a reason) and submit, or cancel.
  void answerPin(const QString &pinKey, const QString &submitKey, std::optional<QString> pin, const QString &reasonKey = QString(),
                 const QString &reason = QString()) {
    // The dialog may open some time after the press that asks for it, so this waits and throws if
    // it never shows.
    if (!settleUntil([&] { return visible(pinKey) != nullptr; })) throw std::runtime_error("no PIN dialog");
    // No PIN means cancel, and the submit key and reason are then ignored. Otherwise the fields
    // are filled before the submit click, and the reason field is touched only when a reason is
    // given, so dialogs without one can leave reasonKey out.
    if (!pin) {
      click(QStringLiteral("manager-pin-cancel"));
      return;
    }
    type(pinKey, *pin);
    if (!reason.isEmpty()) type(reasonKey, reason);
    click(submitKey);
  }

  FixedUuids uuids;
  std::unique_ptr<Router> router;
};

}  // namespace tavro::team_screens_test
