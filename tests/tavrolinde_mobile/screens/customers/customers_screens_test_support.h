// The customer screens in a themed window offscreen: signed in to the shop "shop" (user "usr_1") against a
// loopback server, with a real database for the outbox, fake time and UUIDs, and a router that records
// where the screens send the user; or signed out, with the sample customers.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/customers/customer_directory_widgets_p.h"
#include "tavrolinde_mobile/src/screens/customers/customer_edit_screen_p.h"
#include "tavrolinde_mobile/src/widgets/customer_form_fields_p.h"
#include "tavrolinde_mobile/src/screens/customers/customer_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/customers/customers_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/uuid_source.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/stepping_wait.h"
#include "tests/support/test_world.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tavro::customers_screens_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Wraps a payload in the success envelope with status 200. listOf and the due report in the rig go
// through it, so the envelope's shape is kept in one place.
inline LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

// The failing counterpart of okData: `ok` is false and the code and message sit under `error`. The
// HTTP status is the caller's choice and is not derived from the code.
inline LoopbackHttpResponse refusal(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// Balance and limit are in minor units and default to zero, so a test names them just when they
// matter. Both timestamps are 1735689600, midnight UTC on 1 January 2025, which lies well before
// the rig's clock of 20 May 2026.
inline Json customerJson(const char *id, const char *name, const char *phone, qint64 balance = 0, qint64 limit = 0) {
  return Json{{"id", id},
              {"name", name},
              {"phone", phone},
              {"on_account_balance_minor", balance},
              {"on_account_limit_minor", limit},
              {"status", "active"},
              {"created_at", 1735689600},
              {"updated_at", 1735689600}};
}

inline LoopbackHttpResponse listOf(const Json &items) { return okData(Json{{"items", items}}); }

// The counter is raised before use and written in decimal, padded to twelve digits: the first id
// ends in 000000000001, the tenth in 000000000010. A test can therefore predict each id, and
// `count` tells how many were handed out.
class FixedUuids final : public UuidSource {
 public:
  QString nextV4() override { return QStringLiteral("00000000-0000-4000-8000-%1").arg(++count, 12, 10, QLatin1Char('0')); }
  int count = 0;
};

class CustomersRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit CustomersRig(bool signedIn = true) : ScreenRig(60) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2026, 5, 20), QTime(6, 0), Qt::UTC));
    // The override holds a bare pointer to the member `uuids`, so the container has to be gone
    // before that member is destroyed; the destructor sees to it.
    std::vector<Override> overrides{
        overrideWithValue(uuidSourceProvider, static_cast<UuidSource *>(&uuids))};
    makeContainer(std::move(overrides));
    if (signedIn) {
      AuthUser user;
      user.id = QStringLiteral("usr_1");
      user.email = QStringLiteral("owner@example.com");
      user.hasPin = true;
      signIn(Workspace{QStringLiteral("shop"), server.origin()}, user);
    }
    // The due report every directory shows.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/due-aging"),
                 okData(Json{{"total_due_minor", 1250050}, {"customer_count", 2}, {"items", Json::array()}}));
    std::vector<Route> routes;
    // The name repeats the pattern and no page is attached: the open methods build the screens by
    // hand, and the router just keeps track of the location.
    for (const char *pattern : {"/home/customers", "/home/customers/new", "/home/customers/due-book", "/home/customers/:id",
                                "/home/customers/:id/edit"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    // The directory is the bottom of the stack. openDirectory relies on it and does not navigate,
    // while openNew and openEdit push on top of it.
    router->go(QStringLiteral("/home/customers"));
  }
  // The order matters: the screens hold the container and a bare router pointer, so the window
  // goes first, then the router, which was built on the container, and last the container, while
  // `uuids` still exists.
  ~CustomersRig() {
    closeWindow();
    router.reset();
    container.reset();
  }

  CustomersScreen *openDirectory(QSize size = {900, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    return show([&](QWidget *parent) { return new CustomersScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }
  CustomerNewScreen *openNew(bool bengali = false, Brightness brightness = Brightness::light) {
    router->push(QStringLiteral("/home/customers/new"));
    return show([&](QWidget *parent) { return new CustomerNewScreen(*container, router.get(), parent); }, {900, 760}, bengali,
                brightness);
  }
  // Pushes the customer's page before the edit page, as a user would get there. For "cus_1" the
  // stack is /home/customers, /home/customers/cus_1, /home/customers/cus_1/edit, so leaving the
  // editor has the customer's page beneath it.
  CustomerEditScreen *openEdit(const QString &id, bool bengali = false, Brightness brightness = Brightness::light) {
    router->push(QStringLiteral("/home/customers/") + id);
    router->push(QStringLiteral("/home/customers/") + id + QStringLiteral("/edit"));
    return show([&](QWidget *parent) { return new CustomerEditScreen(*container, router.get(), id, parent); }, {900, 900}, bengali,
                brightness);
  }

  QList<LoopbackHttpRequest> requests(const char *method, const char *path) const {
    return server.requestsTo(QString::fromLatin1(method), QString::fromLatin1(path));
  }
  // Settles until `done`, stepping the fake timers over the client's back-off waits.
  bool settleStepping(const std::function<bool()> &done) {
    // Each step moves the fake timers by 500 ms, so a back-off of two seconds takes four steps and
    // no such real wait.
    return test::settleStepping([this](const std::function<bool()> &until, int ms) { return settleUntil(until, ms); },
                                [this] { timers.advance(std::chrono::milliseconds(500)); }, done);
  }
  QString textOf(const QString &name) const {
    // Widgets dropped with deleteLater linger until this event is delivered. Without it a replaced
    // label could be found in place of its successor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto *label = visible<QLabel>(name)) return label->text();
    if (auto *capped = visible<LineCappedLabel>(name)) return capped->text();
    return QStringLiteral("<none>");
  }
  EmptyState *emptyState(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible<EmptyState>(name);
  }
  void press(const QString &name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *button = visible<QAbstractButton>(name);
    // Throwing stops the test at the missing button, where a silent return would let it fail later
    // for an unclear reason.
    if (!button) throw std::runtime_error("no button " + name.toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  bool enabled(const QString &name) const {
    // A missing button and a disabled one both give false, so a test that means "there but
    // disabled" has to check separately that the button is there.
    auto *button = visible<QAbstractButton>(name);
    return button && button->isEnabled();
  }
  // The shop's outbox rows: kind and payload text, oldest first.
  QList<std::pair<QString, QString>> outboxRows() const {
    QList<std::pair<QString, QString>> rows;
    for (const SqlRow &row : database->connection().query(QStringLiteral("SELECT kind, payload_json FROM outbox ORDER BY id"))) {
      rows.push_back({row.value(QStringLiteral("kind")).asText(), row.value(QStringLiteral("payload_json")).asText()});
    }
    return rows;
  }

  FixedUuids uuids;
  std::unique_ptr<Router> router;
};

}  // namespace tavro::customers_screens_test
