// The staff pages in a themed window offscreen: signed in to the shop "shop" as "usr_1" (an owner unless the
// test says otherwise) against a loopback server, with a real database for the outbox, fake time and timers,
// fixed UUIDs, a fake link launcher and a router that records where the pages send the user; or signed out,
// with the sample staff.
#pragma once

#include "tests/support/event_loop.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/users/staff_form_fields_p.h"
#include "tavrolinde_mobile/src/screens/users/user_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/users/user_edit_screen_p.h"
#include "tavrolinde_mobile/src/screens/users/user_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/users/users_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/uuid_source.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tavro::staff_screens_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Builds server answers and a StaffRig that shows one staff page at a time. The rig joins the
// window driver of ScreenRig with the container, server, clock and database of TestWorld. Its
// constructor sets the fakes, signs in if asked and leaves the router at the staff list; an opener
// then moves the router and shows the page. Routes that a page reads on opening must be set before
// its opener is called. The queries by name work on what is visible at that moment, so anything
// that arrives later has to be waited for.
inline LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

// The details sit beside "error" at the top of the body, not inside it, and a null leaves the key
// out altogether. For example, refusal(404, "not_found", "No such user") gives ok, the code and
// the message, and nothing else.
inline LoopbackHttpResponse refusal(int status, const char *code, const char *message, const Json &details = Json()) {
  Json body{{"ok", false}, {"error", {{"code", code}, {"message", message}}}};
  if (!details.is_null()) body["details"] = details;
  return LoopbackHttpResponse::json(status, body);
}

// The smallest user the tests start from. Those that need more, such as a phone or an invitation,
// add keys to the returned object.
inline Json staffJson(const char *id, const char *name, const char *email, const char *role = "cashier",
                      const char *status = "active") {
  return Json{{"id", id}, {"name", name}, {"email", email}, {"role", role}, {"status", status}, {"updated_at", 1767225600}};
}

inline LoopbackHttpResponse listOf(const Json &items) { return okData(Json{{"items", items}}); }

class StaffUuids final : public UuidSource {
 public:
  // Counts up before formatting, in decimal padded to 12 digits, so the first value ends in
  // 000000000001 and the second in 000000000002. Ids are therefore the same in each run and differ
  // within one rig.
  QString nextV4() override { return QStringLiteral("00000000-0000-4000-8000-%1").arg(++count, 12, 10, QLatin1Char('0')); }
  int count = 0;
};

struct StaffRigOptions {
  bool signedIn = true;
  // Becomes the business type of the workspace, on which the choice of roles depends.
  const char *vertical = "virarozi";  // "supermarket", "gadget", "motors"
  const char *role = "owner";
  const char *userId = "usr_1";
  // Left unset, the user has no explicit list of rights. That is not the same as an empty list,
  // which is passed on as a list with nothing in it.
  std::optional<QStringList> permissions;
  // Without: signed in to the workspace, but with no client to reach the server.
  bool apiClient = true;
};

class StaffRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit StaffRig(StaffRigOptions options = {}) : ScreenRig(60, {900, 760}) {
    registerBundledFonts();
    // 2026-06-01 06:00 UTC: noon in Dhaka.
    clock.setNow(QDateTime(QDate(2026, 6, 1), QTime(6, 0), Qt::UTC));
    launcher = std::make_shared<FakeUrlLauncher>();
    // The container takes its overrides when it is made, so the fakes must exist before that. The
    // UUID source is handed over as a plain pointer, and the rig keeps ownership of it.
    std::vector<Override> overrides{
        overrideWithValue(uuidSourceProvider, static_cast<UuidSource *>(&uuids)),
        overrideWithValue(urlLauncherProvider, std::static_pointer_cast<UrlLauncher>(launcher))};
    if (!options.apiClient) overrides.push_back(overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()));
    makeContainer(std::move(overrides));
    // Set for every rig, as pages may look up custom roles. The name has spaces around it, so a
    // page that shows it untrimmed can be told from one that trims.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/roles"),
                 okData(Json{{"items", Json::array({Json{{"id", "role_lead"}, {"name", " Store lead "}, {"base_role", "supervisor"},
                                                         {"permissions", Json::array({"staff.view"})}, {"is_system", false}}})}}));
    if (options.signedIn) {
      // The workspace points at the loopback server, which is how the pages' requests end up at
      // the routes a test has set.
      Workspace workspace{QStringLiteral("shop"), server.origin()};
      workspace.businessType = QString::fromLatin1(options.vertical);
      AuthUser user;
      user.id = QString::fromLatin1(options.userId);
      user.email = QStringLiteral("owner@shop.bd");
      user.role = QString::fromLatin1(options.role);
      user.permissions = options.permissions;
      user.hasPin = true;
      signIn(workspace, user);
    }
    std::vector<Route> routes;
    // The routes carry a pattern and a name but no page, because the openers build the screens
    // themselves and the router only keeps track of where the user is. "/home/users/new" comes
    // before "/home/users/:id", whose pattern it would fit as well.
    for (const char *pattern : {"/home", "/home/users", "/home/users/new", "/home/users/:id", "/home/users/:id/edit"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    // Every test starts at the list, so a page that is pushed has somewhere to go back to.
    router->go(QStringLiteral("/home/users"));
  }
  ~StaffRig() {
    // The order matters. The screens hold references to the router and the container, so the
    // window goes first; the router was built on the container and goes before it. The container
    // must go while `uuids` is still alive, since it holds a pointer to it.
    closeWindow();
    router.reset();
    container.reset();
  }

  UsersScreen *openList(QSize size = {900, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    return show([&](QWidget *parent) { return new UsersScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }
  // The invite form, opened from the list unless `direct`.
  UserNewScreen *openNew(bool direct = false, bool bengali = false, Brightness brightness = Brightness::light) {
    if (direct) {
      // Replaces the location, so nothing lies beneath the form, as when its address is opened
      // directly.
      router->go(QStringLiteral("/home/users/new"));
    } else {
      router->push(QStringLiteral("/home/users/new"));
    }
    return show([&](QWidget *parent) { return new UserNewScreen(*container, router.get(), parent); }, {900, 900}, bengali,
                brightness);
  }
  UserEditScreen *openEdit(const QString &id, bool bengali = false, Brightness brightness = Brightness::light) {
    // Pushes the profile first and the form on top, so that leaving the form leads to the profile
    // and not to the list.
    router->push(QStringLiteral("/home/users/") + id);
    router->push(QStringLiteral("/home/users/") + id + QStringLiteral("/edit"));
    return show([&](QWidget *parent) { return new UserEditScreen(*container, router.get(), id, parent); }, {900, 900}, bengali,
                brightness);
  }
  UserDetailScreen *openDetail(const QString &id, bool bengali = false, Brightness brightness = Brightness::light,
                               QSize size = {900, 900}) {
    // Only moves the router and then shows the page itself. A test may call it again after another
    // page, and the new page is built afresh from the same container.
    router->push(QStringLiteral("/home/users/") + id);
    return show([&](QWidget *parent) { return new UserDetailScreen(*container, router.get(), id, parent); }, size, bengali,
                brightness);
  }

  QList<LoopbackHttpRequest> requests(const char *method, const char *path) const {
    return server.requestsTo(QString::fromLatin1(method), QString::fromLatin1(path));
  }
  // Settles until `done`, stepping the fake timers over the client's back-off waits.
  bool settleStepping(const std::function<bool()> &done) {
    // Alternates between running the event loop and moving the fake timers on by 500 ms until
    // `done` holds. Use it where an answer lies behind a retry or a timeout, which settleUntil
    // alone would not bring about.
    return test::settleStepping([this](const std::function<bool()> &until, int ms) { return settleUntil(until, ms); },
                                [this] { timers.advance(std::chrono::milliseconds(500)); }, done);
  }
  QString textOf(const QString &name) const {
    // Widgets dropped with deleteLater() stay findable until this event is delivered. Flushing it
    // first keeps an old widget from being taken for the new one of the same name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto *label = visible<QLabel>(name)) return label->text();
    if (auto *capped = visible<LineCappedLabel>(name)) return capped->text();
    if (auto *pill = visible<TokenPill>(name)) return pill->text();
    // Stands for a widget that is not visible. A comparison then fails with a readable text
    // instead of a crash on a null pointer.
    return QStringLiteral("<none>");
  }
  EmptyState *emptyState(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible<EmptyState>(name);
  }
  bool shows(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible(name) != nullptr;
  }
  bool waitFor(const QString &name, int ms = test::waitDeadlineMs()) {
    // Runs the event loop without moving the fake timers, so it suits states that need no retry to
    // come about.
    return settleUntil([&] { return shows(name); }, ms);
  }
  bool waitGone(const QString &name, int ms = test::waitDeadlineMs()) {
    return settleUntil([&] { return !shows(name); }, ms);
  }
  bool enabled(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *button = visible<QAbstractButton>(name);
    // False for a missing button as well as for a disabled one. A test that cares about the
    // difference asks shows() too.
    return button && button->isEnabled();
  }
  // Presses a button at once, without settling after it.
  void press(const QString &name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *button = visible<QAbstractButton>(name);
    // An exception ends the test with the name of the missing button, where a null pointer would
    // crash the whole run.
    if (!button) throw std::runtime_error("no button " + name.toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Replaces the text of a field as typing would, key by key.
  void retype(const QString &name, const QString &text) {
    auto *field = visible<QLineEdit>(name);
    if (!field) throw std::runtime_error("no field " + name.toStdString());
    // Goes through key events because setText() would not emit textEdited, and a form that listens
    // for it would miss the change. An empty `text` stops after the Backspace and leaves the field
    // cleared.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty()) type(name, text);
  }
  // Fills the manager PIN dialog and confirms it.
  void answerPin(const QString &pin, const QString &reason) {
    if (!waitFor(QStringLiteral("user-pin-dialog-pin"))) throw std::runtime_error("no PIN dialog");
    type(QStringLiteral("user-pin-dialog-pin"), pin);
    // With no reason given the field is left untouched, so a test can see how the dialog takes a
    // missing one.
    if (!reason.isEmpty()) type(QStringLiteral("user-pin-dialog-reason"), reason);
    click(QStringLiteral("user-pin-dialog-confirm"));
  }
  // The shop's outbox rows: kind and payload, oldest first.
  QList<std::pair<QString, Json>> outboxRows() const {
    QList<std::pair<QString, Json>> rows;
    // Ordering by id gives the order in which the rows were added, so last() on the result is the
    // newest. The payload is parsed into the ordered Json, which keeps the keys as they were
    // stored.
    for (const SqlRow &row : database->connection().query(QStringLiteral("SELECT kind, payload_json FROM outbox ORDER BY id"))) {
      rows.push_back({row.value(QStringLiteral("kind")).asText(),
                      Json::parse(row.value(QStringLiteral("payload_json")).asText().toStdString())});
    }
    return rows;
  }

  // Owned here but used by the container through a plain pointer, which is why the destructor
  // resets the container itself.
  StaffUuids uuids;
  std::shared_ptr<FakeUrlLauncher> launcher;
  std::unique_ptr<Router> router;
};

}  // namespace tavro::staff_screens_test
