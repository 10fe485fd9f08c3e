// The reports home, the VAT export pages, the sales export and velocity in a themed window offscreen: a
// loopback server for the shop (or signed out), the export folder in a temporary folder of the test's own,
// fake time, the business vertical, a share bridge that records what it was handed, and a router with the
// area's named routes that records where the pages send the user.
#pragma once

#include "tests/support/event_loop.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/state/exports.h"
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

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>

namespace tavro::reports_test {

using test::findAllNamed;
using test::findNamed;
using test::LoopbackHttpGate;

inline std::string base64Of(const QByteArray &bytes) { return bytes.toBase64().toStdString(); }

struct AreaOptions {
  bool signedIn = true;
  BusinessVertical vertical = BusinessVertical::virarozi;
  QDateTime now = QDateTime(QDate(2026, 3, 11), QTime(20, 0), QTimeZone::utc());
};

class ReportsAreaRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit ReportsAreaRig(AreaOptions options = {}) : ScreenRig(60) {
    registerBundledFonts();
    clock.setNow(options.now);
    exportFolder = QDir(folder.path()).filePath(QStringLiteral("exports"));
    QDir().mkpath(exportFolder);
    dialogs = std::make_shared<test::FakeMediaDialogs>();
    dialogs->saveFolder = folder.path();
    std::vector<Override> overrides{
        overrideWith(exportFolderProvider, [this](Ref &) { return exportFolder; }),
        overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs)),
    };
    // Signed out there is no workspace to carry the vertical.
    if (!options.signedIn) overrides.push_back(overrideWithValue(businessTypeProvider, options.vertical));
    makeContainer(std::move(overrides));
    // The shop's workspace is active, nobody is authenticated in it: its client talks to the loopback server.
    if (options.signedIn) {
      Workspace shop{QStringLiteral("shop"), server.origin()};
      shop.businessType = businessVerticalWireName(options.vertical);
      test::activateWorkspace(*container, shop);
    }
    std::vector<Route> routes;
    const char *const named[][2] = {{"/home/reports", "reports"},
                                    {"/home/today", "today"},
                                    {"/home/more", "more"},
                                    {"/home/reports/analytics", "analytics-hub"},
                                    {"/home/vehicles/reports", "vehicle-reports"},
                                    {"/home/purchasing/supplier-returns/new", "supplier-return-new"},
                                    {"/home/reports/shift", "shift"},
                                    {"/home/reports/shift/history", "shift-history"},
                                    {"/home/reports/z-report", "z-report"},
                                    {"/home/reports/mushak", "mushak-export"},
                                    {"/home/reports/nbr", "nbr-export"},
                                    {"/home/reports/velocity", "velocity-reports"}};
    for (const auto &entry : named) {
      Route route;
      route.pattern = QString::fromLatin1(entry[0]);
      route.name = QString::fromLatin1(entry[1]);
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    router->go(QStringLiteral("/home/reports"));
  }
  ~ReportsAreaRig() {
    closeWindow();
    router.reset();
    container.reset();
  }

  template <class Screen>
  Screen *open(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {900, 900}) {
    return show([&](QWidget *parent) { return new Screen(*container, router.get(), parent); }, size, bengali, brightness);
  }

  QList<LoopbackHttpRequest> requests(const char *method, const char *path) const {
    return server.requestsTo(QString::fromLatin1(method), QString::fromLatin1(path));
  }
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
  bool enabled(const QString &name) const {
    auto *widget = visible<QWidget>(name);
    return widget && widget->isEnabled();
  }
  // Chooses the entry at `index` of the dropdown named `name`, as the user's pick does.
  void chooseIndex(const QString &name, int index) {
    auto *box = visible<QComboBox>(name);
    if (!box) throw std::runtime_error("no dropdown " + name.toStdString());
    box->setCurrentIndex(index);
    emit box->activated(index);
    settle();
  }
  int snackMs() const {
    QWidget *notice = window() ? AppSnackBarMessenger::of(window()).currentNotice() : nullptr;
    return notice ? notice->property("displayMs").toInt() : -1;
  }

  QTemporaryDir folder;
  QString exportFolder;
  std::shared_ptr<test::FakeMediaDialogs> dialogs;
  std::unique_ptr<Router> router;
};

}  // namespace tavro::reports_test
