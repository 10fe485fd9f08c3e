// The purchase order, reorder, supplier invoice and payment screens over a real database file in a
// temporary folder (its outbox), a loopback server as the cloud API, the fake clock and timers, and a
// themed window offscreen, for user "usr_1" of workspace "shop" (an owner unless told otherwise). The
// router knows the pages the screens move between without building them.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/state/auth_user.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"

#include "tests/support/await_task.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/stepping_wait.h"
#include "tests/support/test_world.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QLabel>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavro::purchase_paper_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

inline const QString kUser = QStringLiteral("usr_1");

inline LoopbackHttpResponse dataAnswer(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }
inline LoopbackHttpResponse refusedAnswer(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}
inline QString pinHashOf(const QString &userId, const QString &pin) {
  return QString::fromLatin1(QCryptographicHash::hash((userId + QLatin1Char(':') + pin).toUtf8(), QCryptographicHash::Sha256).toHex());
}

struct PaperRigOptions {
  BusinessVertical vertical = BusinessVertical::virarozi;
  // None: nobody signed in.
  std::optional<QString> role = QStringLiteral("owner");
  std::optional<QStringList> permissions;

  static PaperRigOptions shop(BusinessVertical vertical) {
    PaperRigOptions options;
    options.vertical = vertical;
    return options;
  }
  static PaperRigOptions signedInAs(QString role, std::optional<QStringList> permissions) {
    PaperRigOptions options;
    options.role = std::move(role);
    options.permissions = std::move(permissions);
    return options;
  }
  static PaperRigOptions signedOut() {
    PaperRigOptions options;
    options.role.reset();
    return options;
  }
};

class PaperRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit PaperRig(PaperRigOptions options = {}) : ScreenRig(60, {1000, 800}) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC));
    makeContainer();
    Workspace workspace{QStringLiteral("shop"), server.origin()};
    workspace.businessType = businessVerticalWireName(options.vertical);
    std::optional<AuthUser> user;
    if (options.role) {
      user.emplace();
      user->id = kUser;
      user->email = QStringLiteral("rahim@shop.test");
      user->role = *options.role;
      user->permissions = options.permissions;
      user->hasPin = true;
    }
    signInOrActivate(workspace, user);
    std::vector<Route> routes;
    for (const char *pattern : {"/home/purchasing", "/home/purchasing/orders/new", "/home/purchasing/orders/:id",
                                "/home/purchasing/receipts/new", "/home/purchasing/reorder", "/home/purchasing/invoices/new",
                                "/home/purchasing/invoices/:id", "/home/purchasing/payments/new"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
  }
  ~PaperRig() {
    closeWindow();
    router.reset();
    container.reset();
  }

  SqliteDatabase &db() { return database->connection(); }
  // The outbox rows in the order stored: kind and payload.
  QList<std::pair<QString, Json>> outboxRows() {
    QList<std::pair<QString, Json>> rows;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT kind, payload_json FROM outbox ORDER BY id"))) {
      rows.append({row.at(0).asText(), Json::parse(row.at(1).asText().toStdString())});
    }
    return rows;
  }
  void bindBranch(const QString &branchId, const QString &name = QString()) {
    BranchContext branch;
    branch.branchId = branchId;
    if (!name.isEmpty()) branch.branchName = name;
    container->set(branchContextProvider, std::optional<BranchContext>(branch));
  }
  QString textOf(const QString &name) const {
    auto *label = visible<QLabel>(name);
    return label ? label->text() : QString();
  }
  QString location() const { return router->location(); }
  // Waits for `done` while moving the fake clock on: a read the client retries after a transient failure
  // waits out its back-off on these timers.
  bool settleStepping(const std::function<bool()> &done) {
    return test::settleStepping([this](const std::function<bool()> &until, int ms) { return settleUntil(until, ms); },
                                [this] { timers.advance(std::chrono::milliseconds(500)); }, done);
  }

  std::unique_ptr<Router> router;
};

// The keys of a JSON object in their order.
inline std::vector<std::string> keysOf(const Json &object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

}  // namespace tavro::purchase_paper_test
