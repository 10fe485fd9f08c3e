// The shift, cash drop, shift history and Z report pages in a themed window offscreen: a loopback server
// for the pharmacy "shop" (or signed out), a real database file, fake time, a share bridge that records
// what it was handed, and a router that records where the pages send the user.
#pragma once

#include "tests/support/event_loop.h"
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/reports/cash_drop_sheet_p.h"
#include "tavrolinde_mobile/src/screens/reports/shift_history_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/shift_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/z_report_screen_p.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tavro::reports_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

inline LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

inline LoopbackHttpResponse refusal(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

struct RigOptions {
  bool signedIn = true;
  QString slug = QStringLiteral("shop");
  QString branchId = QStringLiteral("brn_1");
};

class ReportsRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit ReportsRig(RigOptions options = {}) : ScreenRig(60) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(4, 0), Qt::UTC));
    dialogs = std::make_shared<test::FakeMediaDialogs>();
    dialogs->saveFolder = folder.path();
    BranchContext branch;
    branch.branchId = options.branchId;
    branch.businessName = QStringLiteral("Shapla Pharmacy");
    AuthUser user;
    user.id = QStringLiteral("usr_1");
    user.name = QStringLiteral("Rahim Uddin");
    user.role = QStringLiteral("owner");
    user.hasPin = true;
    const Workspace shop{options.slug, server.origin()};
    std::vector<Override> overrides{
        overrideWithValue(branchContextProvider, std::optional<BranchContext>(branch)),
        overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs)),
    };
    // A workspace without a slug ("no shop selected") is none the program saves or signs in to: it is put in
    // as it stands, with a client on the empty slug and the owner beside it.
    const bool withoutSlug = options.signedIn && options.slug.isEmpty();
    if (withoutSlug) {
      overrides.push_back(overrideWithValue(apiClientProvider, makeApiClient(QString())));
      overrides.push_back(overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>(shop)));
      overrides.push_back(overrideWithValue(currentUserProvider, std::optional<AuthUser>(user)));
    }
    makeContainer(std::move(overrides));
    // Signed in as the shop's owner; signed out there is no workspace, so no client and no user.
    if (options.signedIn && !withoutSlug) signIn(shop, user);
    std::vector<Route> routes;
    for (const char *pattern : {"/home/reports", "/home/today", "/home/reports/shift", "/home/reports/shift/history", "/home/reports/z-report"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern == QLatin1String("/home/reports/shift/history") ? QStringLiteral("shift-history") : route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    router->go(QStringLiteral("/home/reports"));
    // Who may approve a drop or a drift: the signed-in owner and one manager beside them.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/users/override-managers"),
                 okData(Json{{"managers", Json::array({Json{{"id", "usr_1"}, {"name", "Rahim Uddin"}, {"role", "owner"}},
                                                       Json{{"id", "usr_2"}, {"name", "Nasima Akter"}, {"role", "manager"}}})}}));
  }
  // Picks the approver named `userId` in the open manager PIN dialog.
  void pickApprover(const QString &userId) {
    auto *box = visible<QComboBox>(QStringLiteral("manager-pin-approver"));
    if (!box) throw std::runtime_error("no approver picker");
    box->setCurrentIndex(box->findData(userId));
  }
  ~ReportsRig() {
    closeWindow();
    router.reset();
    container.reset();
  }

  ShiftScreen *openShift(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {900, 760}) {
    return show([&](QWidget *parent) { return new ShiftScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }
  ShiftHistoryScreen *openHistory(bool bengali = false, Brightness brightness = Brightness::light) {
    return show([&](QWidget *parent) { return new ShiftHistoryScreen(*container, router.get(), parent); }, {900, 760}, bengali,
                brightness);
  }
  ZReportScreen *openZReport(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {900, 900}) {
    return show([&](QWidget *parent) { return new ZReportScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }

  QList<LoopbackHttpRequest> requests(const char *method, const char *path) const {
    return server.requestsTo(QString::fromLatin1(method), QString::fromLatin1(path));
  }
  QString textOf(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto *label = visible<QLabel>(name)) return label->text();
    return QStringLiteral("<none>");
  }
  int toneOf(const QString &name) const {
    auto *label = visible<QLabel>(name);
    return label ? label->property("tone").toInt() : -1;
  }
  bool shows(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible(name) != nullptr;
  }
  bool waitFor(const QString &name, int ms = test::waitDeadlineMs()) {
    return settleUntil([&] { return shows(name); }, ms);
  }
  bool waitGone(const QString &name, int ms = test::waitDeadlineMs()) {
    return settleUntil([&] { return !shows(name); }, ms);
  }
  EmptyState *emptyState(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible<EmptyState>(name);
  }
  bool enabled(const QString &name) const {
    auto *button = visible<QWidget>(name);
    return button && button->isEnabled();
  }
  // Types into the field named `name` after clearing it.
  void retype(const QString &name, const QString &text) {
    auto *field = visible<QLineEdit>(name);
    if (!field) throw std::runtime_error("no field " + name.toStdString());
    field->clear();
    type(name, text);
  }
  // Answers the manager PIN dialog with `pin` (and a reason when given) through the given keys.
  void answerPin(const QString &pinKey, const QString &submitKey, const QString &pin, const QString &reason = QString()) {
    if (!waitFor(pinKey)) throw std::runtime_error("no PIN dialog " + pinKey.toStdString());
    type(pinKey, pin);
    if (!reason.isEmpty()) {
      for (QLineEdit *field : visibleNamed<QLineEdit>(QString())) {
        if (field->objectName().contains(QLatin1String("reason"))) {
          field->setFocus();
          QTest::keyClicks(field, reason);
          break;
        }
      }
    }
    click(submitKey);
  }

  QTemporaryDir folder;
  // The world's store, under the name the tests reach it by.
  std::shared_ptr<SecureStore> &store = secrets.store;
  std::shared_ptr<test::FakeMediaDialogs> dialogs;
  std::unique_ptr<Router> router;
};

}  // namespace tavro::reports_test
