// The activity log screen against real parts: a database file in a temporary folder, a loopback server
// answering "/api/activity" (requests recorded, answers held on demand), fake time (9 June 2026, 06:00 UTC
// unless a test moves it), a signed-in user of the shop "shop" in a role (or nobody, and no API client), and
// a temporary folder standing for the system's.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/activity/activity_log_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/activity_log.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavro::activity_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

inline LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// An entry as the server lists it; extra members merged in.
inline Json entryJson(const std::string &id, const char *action, qint64 createdAt, Json extra = Json::object()) {
  Json entry{{"id", id}, {"action", action}, {"actor_user_id", "usr_cashier"}, {"actor_name", "Rahim Uddin"},
             {"actor_role", "cashier"}, {"target_table", "sales"}, {"target_id", "sal_" + id}, {"created_at", createdAt}};
  for (auto it = extra.begin(); it != extra.end(); ++it) entry[it.key()] = it.value();
  return entry;
}

inline Json pageJson(const std::vector<Json> &entries, const char *cursor = nullptr, std::optional<bool> hasMore = std::nullopt) {
  Json items = Json::array();
  for (const Json &entry : entries) items.push_back(entry);
  Json data{{"items", items}, {"next_cursor", cursor ? Json(cursor) : Json()}};
  if (hasMore) data["has_more"] = *hasMore;
  return data;
}

// Seconds since the epoch of a Dhaka wall-clock time, the time the log shows.
inline qint64 dhakaSeconds(QDate day, QTime time) { return QDateTime(day, time, Qt::UTC).toSecsSinceEpoch() - 6 * 3600; }

struct RigOptions {
  std::optional<QString> role = QStringLiteral("owner");  // none: nobody signed in, no API client
};

class ActivityRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit ActivityRig(RigOptions options = {}) : ScreenRig(60) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2026, 6, 9), QTime(6, 0), Qt::UTC));
    savedTmp_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", systemTemp.path().toUtf8());
    // Exports are saved in the documents folder of this home.
    savedHome_ = qgetenv("HOME");
    qputenv("HOME", systemTemp.path().toUtf8());
    std::vector<Override> overrides;;
    if (!options.role) overrides.push_back(overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()));
    makeContainer(std::move(overrides));
    if (options.role) {
      Workspace shop{QStringLiteral("shop"), server.origin()};
      shop.name = QStringLiteral("Shapla Pharmacy");
      AuthUser user;
      user.id = QStringLiteral("usr_1");
      user.email = QStringLiteral("owner@example.com");
      user.role = *options.role;
      signIn(shop, user);
    }
    server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), okData(pageJson({})));
    Route route;
    route.pattern = QStringLiteral("/home/activity");
    route.name = route.pattern;
    router = std::make_unique<Router>(*container, std::vector<Route>{route}, RouteRedirect{});
    router->go(route.pattern);
  }
  ~ActivityRig() {
    closeWindow();
    router.reset();
    container.reset();
    qputenv("TMPDIR", savedTmp_);
    qputenv("HOME", savedHome_);
  }

  ActivityLogScreen *openScreen(QSize size = {900, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    return show([&](QWidget *parent) { return new ActivityLogScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }

  ActivityLogState state() const { return container->read(activityLogControllerProvider); }
  ActivityLogFilter filter() const { return container->read(activityLogFilterProvider); }
  QList<LoopbackHttpRequest> activityRequests() const {
    QList<LoopbackHttpRequest> found;
    for (const LoopbackHttpRequest &request : server.requests()) {
      if (request.path == QLatin1String("/api/activity")) found.append(request);
    }
    return found;
  }

  void flush() const { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  bool shows(const QString &name) const {
    flush();
    return visible(name) != nullptr;
  }
  void press(const QString &name) {
    flush();
    auto *button = visible<QAbstractButton>(name);
    if (!button) throw std::runtime_error("no button " + name.toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
    settle(30);
  }
  QString textOf(const QString &name) const {
    flush();
    if (auto *label = visible<QLabel>(name)) return label->text();
    if (auto *button = visible<QAbstractButton>(name)) return button->text();
    if (auto *edit = visible<QLineEdit>(name)) return edit->text();
    return QStringLiteral("<none>");
  }
  // The ids of the entry rows that show, in order.
  QStringList rowIds() const {
    flush();
    QStringList ids;
    for (QWidget *row : visibleNamed<QWidget>(QStringLiteral("activity-row-"))) {
      const QString name = row->objectName();
      if (name.startsWith(QLatin1String("activity-row-")) && row->inherits("tavro::ActivityRow")) {
        ids.append(name.mid(QStringLiteral("activity-row-").size()));
      }
    }
    return ids;
  }
  // Waits until the first page has come and gone from the controller.
  bool waitLoaded() {
    const bool done = settleUntil([&] { return state().hasLoaded && !state().isLoading; });
    settle(30);
    return done;
  }

  QTemporaryDir systemTemp;
  std::unique_ptr<Router> router;

 private:
  QByteArray savedTmp_;
  QByteArray savedHome_;
};

}  // namespace tavro::activity_test
