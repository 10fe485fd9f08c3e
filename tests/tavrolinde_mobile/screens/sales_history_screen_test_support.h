// The sales screens over the test world: its loopback server answering "/api/sales" and one sale, its fake
// clock and timers, in a themed window offscreen; with the outbox, its database whose writer the sale actions
// queue into, for a signed-in manager of workspace "shop".
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/sales/sales_history_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/sale_actions.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"

#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

namespace tavro::sales_history_screen_test {

using Json = nlohmann::ordered_json;

// Noon, local time, so that "today" and "yesterday" never straddle a midnight.
inline QDateTime rigNoon() { return QDateTime(QDate(2025, 1, 15), QTime(12, 0)); }

inline Json saleJson(const QString &id, qint64 total, const char *status = "completed", qint64 hoursAgo = 1) {
  Json sale = Json::object();
  sale["id"] = id.toStdString();
  sale["sale_no"] = ("S-" + id.mid(4)).toStdString();
  sale["total_minor"] = total;
  sale["status"] = status;
  sale["created_at"] = rigNoon().addSecs(-hoursAgo * 3600).toSecsSinceEpoch();
  sale["primary_payment_method"] = "cash";
  return sale;
}

inline Json pageJson(const std::vector<Json> &sales, std::optional<const char *> cursor = std::nullopt) {
  Json data = Json::object();
  Json items = Json::array();
  for (const Json &sale : sales) items.push_back(sale);
  data["items"] = items;
  if (cursor) data["next_cursor"] = *cursor;
  data["has_more"] = cursor.has_value();
  return data;
}

inline const QString kRigManager = QStringLiteral("usr_mgr");

struct RigOptions {
  BusinessVertical vertical = BusinessVertical::virarozi;
  bool signedIn = true;
  // The signed-in user's role; an owner may do everything.
  QString role = QStringLiteral("owner");
  std::optional<QStringList> permissions{};
};

class SalesHistoryRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit SalesHistoryRig(RigOptions options = {}) {
    registerBundledFonts();
    clock.setNow(rigNoon());
    auto client = makeApiClient(QStringLiteral("shop"));
    database = databaseFile.open(clock);
    writer = std::make_shared<OutboxWriter>(database, OutboxWriter::AfterEnqueue{}, clock);
    auto actions = std::make_shared<SaleActionsController>(writer, database, QStringLiteral("shop"),
                                                           std::make_shared<SaleActionEventSink>(), clock);
    std::optional<AuthUser> user;
    if (options.signedIn) {
      user.emplace();
      user->id = kRigManager;
      user->role = options.role;
      user->permissions = options.permissions;
    }
    makeContainer({
        overrideWithValue(apiClientProvider, client),
        overrideWithValue(saleActionsControllerProvider, actions),
        overrideWithValue(currentUserProvider, user),
        overrideWithValue(businessTypeProvider, options.vertical),
        overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>(Workspace{QStringLiteral("shop"), server.origin()})),
    });
    router = std::make_unique<Router>(*container, rigRoutes(), RouteRedirect{});
  }

  // The pages the sales screens move between; no page is built for them.
  static std::vector<Route> rigRoutes() {
    std::vector<Route> routes;
    for (const char *pattern : {"/home/sales", "/home/today", "/home/pos", "/home/sales/:saleNo/refund", "/home/sales/:saleNo/void"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    return routes;
  }

  // One sale's detail answered once.
  void answerDetail(const Json &sale) {
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales/") + QString::fromStdString(sale["id"].get<std::string>()),
                   test::LoopbackHttpResponse::json(200, sale));
  }
  // The rows queued in the outbox, by kind, in order.
  QStringList outboxPayloads(const QString &kind) const {
    QStringList payloads;
    for (const SqlRow &row : database->connection().query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = ? ORDER BY id"), kind)) {
      payloads.append(row.at(0).asText());
    }
    return payloads;
  }

  // The window and the router go before the world: both hold its container.
  ~SalesHistoryRig() {
    closeWindow();
    router.reset();
  }

  void answer(const Json &page) { server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales"), test::LoopbackHttpResponse::json(200, page)); }

  SalesHistoryScreen *open(QSize size = {900, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    screen = show([this](QWidget *parent) { return new SalesHistoryScreen(*container, router.get(), parent); }, size, bengali, brightness);
    return screen;
  }

  // The requests to the sales list so far.
  QList<test::LoopbackHttpRequest> listRequests() const {
    QList<test::LoopbackHttpRequest> found;
    for (const auto &request : server.requests()) {
      if (request.path == QLatin1String("/api/sales")) found.append(request);
    }
    return found;
  }

  std::shared_ptr<OutboxWriter> writer;
  std::unique_ptr<Router> router;
  SalesHistoryScreen *screen = nullptr;
};

}  // namespace tavro::sales_history_screen_test
