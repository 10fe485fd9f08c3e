// The dealer's report page over a loopback server as the cloud API, the fake clock (Dhaka noon,
// 14 December 2026) and timers, the one fake of the system dialogs and a themed window offscreen: a motors
// workspace signed in as its owner unless told otherwise.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/report_controls_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/report_bits.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports_screen_p.h"
#include "tavrolinde_mobile/src/state/auth_user.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"

#include "tests/support/fake_clock.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <memory>

namespace tavro::vehicle_reports_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpResponse;

inline LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

inline const QString kSummary = QStringLiteral("/api/vehicles/reports/summary");
inline const QString kStockAging = QStringLiteral("/api/vehicles/reports/stock-aging");
inline const QString kDeposits = QStringLiteral("/api/vehicles/reports/deposits-held");
inline const QString kLeads = QStringLiteral("/api/vehicles/reports/lead-conversion");
inline const QString kDocuments = QStringLiteral("/api/vehicles/reports/documents-expiring");

// 12:00 in Dhaka on 14 December 2026.
inline QDateTime rigNow() { return QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC); }
inline qint64 rigNowSeconds() { return rigNow().toSecsSinceEpoch(); }

struct ReportsRigOptions {
  BusinessVertical vertical = BusinessVertical::motors;
  // No API client: signed out, or no workspace.
  bool signedOut = false;
};

class ReportsRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit ReportsRig(ReportsRigOptions options = {}) : ScreenRig(60, {1100, 900}) {
    registerBundledFonts();
    clock.setNow(rigNow());
    std::vector<Override> overrides{overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs))};
    // Signed out there is no workspace to carry the vertical.
    if (options.signedOut) overrides.push_back(overrideWithValue(businessTypeProvider, options.vertical));
    makeContainer(std::move(overrides));
    if (!options.signedOut) {
      Workspace workspace{QStringLiteral("motors-a"), server.origin()};
      workspace.businessType = businessVerticalWireName(options.vertical);
      AuthUser user;
      user.id = QStringLiteral("usr_owner");
      user.email = QStringLiteral("owner@motors.test");
      user.role = QStringLiteral("owner");
      signIn(workspace, user);
    }
    std::vector<Route> routes;
    for (const char *pattern : {"/home/vehicles", "/home/vehicles/reports", "/home/vehicles/:id"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    router->go(QStringLiteral("/home/vehicles"));
  }
  ~ReportsRig() {
    closeWindow();
    router.reset();
    container.reset();
  }

  VehicleReportsScreen *showReports(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {}) {
    screen = show([this](QWidget *parent) { return new VehicleReportsScreen(*container, router.get(), parent); }, size, bengali, brightness);
    return screen;
  }
  // Waits for `done`, moving the fake timers on meanwhile (the API client's retry waits on them).
  bool settleAdvancing(const std::function<bool()> &done, int rounds = 60) {
    for (int i = 0; i < rounds; ++i) {
      if (settleUntil(done, 100)) return true;
      timers.advance(std::chrono::milliseconds(500));
    }
    return done();
  }
  // Opens a tab by its key, as a click on the tab bar does.
  template <class Tab>
  Tab *openTab(const QString &key) {
    click(key);
    Tab *tab = nullptr;
    settleUntil([&] {
      tab = qobject_cast<Tab *>(screen ? screen->currentTab() : nullptr);
      return tab != nullptr && tab->isVisible();
    });
    return tab;
  }
  QUrlQuery lastQuery(const QString &path) const {
    const auto requests = server.requestsTo(QStringLiteral("GET"), path);
    return requests.isEmpty() ? QUrlQuery() : requests.constLast().query;
  }
  int requestsTo(const QString &path) const { return server.requestCount(QStringLiteral("GET"), path); }
  template <class W = QWidget>
  W *shown(const QString &name) const {
    return visible<W>(name);
  }
  // The CSV the fake dialogs saved under `fileName`.
  QByteArray savedFile(const QString &fileName) const {
    QFile file(QDir(shareFolder.path()).filePath(fileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void answerShares() { dialogs->saveFolder = shareFolder.path(); }
  // Scrolls the list of a paged tab to its end.
  void scrollToEnd(const QString &listName) {
    auto *list = visible<QScrollArea>(listName);
    if (list) list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  }

  void scrollToTop(const QString &listName) {
    auto *list = visible<QScrollArea>(listName);
    if (list) list->verticalScrollBar()->setValue(0);
    settle();
  }

  std::shared_ptr<test::FakeMediaDialogs> dialogs = std::make_shared<test::FakeMediaDialogs>();
  std::unique_ptr<Router> router;
  VehicleReportsScreen *screen = nullptr;
  QTemporaryDir shareFolder;
};

}  // namespace tavro::vehicle_reports_test
