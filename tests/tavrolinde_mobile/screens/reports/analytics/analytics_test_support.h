// The analytics pages in a themed window offscreen: a loopback server for the shop (or signed out), fake
// time, a business vertical the test can switch, a share bridge that records what it was handed (or one
// that throws), and a router over the shell's real route table, guards included.
#pragma once

#include "tests/support/event_loop.h"
#include "tavrolinde_mobile/src/app/route_tables.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/report_controls_p.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"
#include "tests/tavrolinde_mobile/screens/reports/reports_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>
#include <stdexcept>

namespace tavro::analytics_test {

using reports_test::okData;
using test::findNamed;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

struct AnalyticsOptions {
  bool signedIn = true;
  BusinessVertical vertical = BusinessVertical::virarozi;
  // 20:00 UTC on 11 March 2026 is 02:00 on 12 March in Dhaka.
  QDateTime now = QDateTime(QDate(2026, 3, 11), QTime(20, 0), QTimeZone::utc());
  bool throwingShare = false;
};

class AnalyticsRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit AnalyticsRig(AnalyticsOptions options = {}) : ScreenRig(60), signedIn_(options.signedIn) {
    registerBundledFonts();
    clock.setNow(options.now);
    dialogs = std::make_shared<test::FakeMediaDialogs>();
    dialogs->saveFolder = folder.path();
    // A share bridge that fails by throwing, as a broken platform layer might.
    if (options.throwingShare) dialogs->whileSaving = [] { throw std::runtime_error("share bridge exploded"); };
    std::shared_ptr<MediaDialogs> bridge = dialogs;
    std::vector<Override> overrides{overrideWithValue(mediaDialogsProvider, bridge)};
    // Signed out there is no workspace to carry the vertical: the rig's own state does.
    if (!signedIn_) overrides.push_back(overrideWith(businessTypeProvider, [](Ref &ref) { return ref.watch(verticalState); }));
    makeContainer(std::move(overrides));
    if (signedIn_) {
      // The shop's workspace is active, nobody is authenticated in it: its client talks to the loopback server.
      Workspace shop{QStringLiteral("shop"), server.origin()};
      shop.businessType = businessVerticalWireName(options.vertical);
      test::activateWorkspace(*container, shop);
      api = container->read(apiClientProvider);
    } else {
      container->set(verticalState, options.vertical);
    }
    router = std::make_unique<Router>(*container, buildShellRoutes(), RouteRedirect{});
    router->go(QStringLiteral("/home/reports/analytics"));
  }
  ~AnalyticsRig() {
    closeWindow();
    router.reset();
    container.reset();
  }

  template <class Screen>
  Screen *open(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {900, 900}) {
    return show([&](QWidget *parent) { return new Screen(*container, router.get(), parent); }, size, bengali, brightness);
  }
  template <class Make>
  auto openWith(Make make, bool bengali = false, Brightness brightness = Brightness::light, QSize size = {900, 900}) {
    return show(make, size, bengali, brightness);
  }

  void setVertical(BusinessVertical vertical) {
    if (signedIn_) {
      test::activateVertical(*container, vertical);
    } else {
      container->set(verticalState, vertical);
    }
  }

  QList<LoopbackHttpRequest> requests(const char *path) const { return server.requestsTo(QStringLiteral("GET"), QString::fromLatin1(path)); }
  void flushDeletes() const { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  bool shows(const QString &name) const {
    flushDeletes();
    return visible(name) != nullptr;
  }
  bool waitFor(const QString &name, int ms = test::waitDeadlineMs()) {
    return settleUntil([&] { return shows(name); }, ms);
  }
  QString textOf(const QString &name) const {
    flushDeletes();
    if (auto *label = visible<QLabel>(name)) return label->text();
    return QStringLiteral("<none>");
  }
  // The list rows, tiles and the like that show, by object name prefix.
  template <class W = QWidget>
  QList<W *> shown(const QString &prefix) const {
    flushDeletes();
    return visibleNamed<W>(prefix);
  }
  ReportListRow *row(const QString &name) const {
    flushDeletes();
    return visible<ReportListRow>(name);
  }
  // The tile whose label reads `label`.
  ReportSummaryTile *tile(const QString &label) const {
    flushDeletes();
    if (!window()) return nullptr;
    for (ReportSummaryTile *tile : window()->findChildren<ReportSummaryTile *>()) {
      if (tile->isVisibleTo(window()) && tile->label() == label) return tile;
    }
    return nullptr;
  }
  QString snack() const { return snackText(); }

  inline static const StateProvider<BusinessVertical> verticalState{QStringLiteral("analyticsVertical"),
                                                                     [](Ref &) { return BusinessVertical::virarozi; }};

  QTemporaryDir folder;
  // The active workspace's client (none signed out), for a second container of a test's own.
  std::shared_ptr<ApiClient> api;
  std::shared_ptr<test::FakeMediaDialogs> dialogs;
  std::unique_ptr<Router> router;

 private:
  bool signedIn_;
};

}  // namespace tavro::analytics_test
