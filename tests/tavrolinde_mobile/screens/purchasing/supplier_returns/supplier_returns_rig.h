// The purchasing hub and the supplier return screens over a loopback server as the cloud API, the program's
// database in a temporary folder, the fake clock and timers, fake file dialogs and a themed window offscreen,
// for user "usr_1" (PIN set) of workspace "shop". The router knows the routes the screens name.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth_user.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace tavro::supplier_returns_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

inline const QString kUser = QStringLiteral("usr_1");
inline const QString kShop = QStringLiteral("shop");

// Wraps a payload the way the API answers a success, with "ok" and "data", so tests write only the
// inner part.
inline LoopbackHttpResponse dataAnswer(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }
// Builds the matching refusal. Details are added beside "error", not inside it, and only when
// given: the default Json is null and leaves the key out.
inline LoopbackHttpResponse refusedAnswer(int status, const char *code, const char *message, Json details = Json()) {
  Json body{{"ok", false}, {"error", {{"code", code}, {"message", message}}}};
  if (!details.is_null()) body["details"] = std::move(details);
  return LoopbackHttpResponse::json(status, body);
}

// The defaults give a signed-in owner with a working API client; a test changes only what it is
// about. Entries in extra are appended after the rig's own overrides.
struct ReturnsRigOptions {
  bool signedIn = true;
  bool withApi = true;
  BusinessVertical vertical = BusinessVertical::virarozi;
  std::vector<Override> extra;
};

// Joins the offscreen window of ScreenRig with the server, clock, secrets and container of
// TestWorld. Construction order matters: overrides are collected, the container is made from them,
// the user is signed in, and the router is built on that container last.
class ReturnsRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit ReturnsRig(ReturnsRigOptions options = ReturnsRigOptions()) : ScreenRig(60, {1000, 860}) {
    registerBundledFonts();
    // A fixed time, 14 December 2026 at 06:00 UTC, keeps ages and dates the same on each run.
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC));
    // The token is stored under "jwt_shop", the workspace's own key, before the container exists,
    // so whatever reads it later finds it there.
    test::awaitTask(secrets.store->write(QStringLiteral("jwt_") + kShop, QStringLiteral("operator-token")));
    dialogs = std::make_shared<test::FakeMediaDialogs>();
    // Saved files go to a folder of their own, apart from anything the screen keeps.
    dialogs->saveFolder = QDir(saves_.path()).filePath(QStringLiteral("saved"));
    QDir().mkpath(*dialogs->saveFolder);
    std::vector<Override> overrides{overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs))};
    // The API client is replaced by a null pointer here, which is how a screen without an API is
    // set up.
    if (!options.withApi) overrides.push_back(overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()));
    for (Override &item : options.extra) overrides.push_back(std::move(item));
    makeContainer(std::move(overrides));
    // The workspace's address is the loopback server's origin, which sends the screens' requests
    // to the routes a test registers.
    Workspace workspace{kShop, server.origin()};
    workspace.businessType = businessVerticalWireName(options.vertical);
    std::optional<AuthUser> user;
    // Without signedIn the user stays empty and only the workspace is handed on.
    if (options.signedIn) {
      user.emplace();
      user->id = kUser;
      user->role = QStringLiteral("owner");
      user->hasPin = true;
    }
    signInOrActivate(workspace, user);
    std::vector<Route> routes;
    const std::pair<const char *, const char *> named[] = {
        {"/home/purchasing", "purchasing"},
        {"/home/purchasing/supplier-returns", "supplier-returns"},
        {"/home/purchasing/supplier-returns/new", "supplier-return-new"},
        {"/home/purchasing/supplier-returns/:id", "supplier-return-detail"},
        {"/home/purchasing/reorder", "reorder-suggestions"},
        {"/home/purchasing/suppliers/new", "supplier-new"},
        {"/home/purchasing/orders/new", "po-new"},
        {"/home/purchasing/receipts/new", "grn-new"},
        {"/home/purchasing/invoice-scans", "invoice-scans"},
        {"/home/purchasing/invoice-scans/new", "invoice-scan-new"},
        {"/home/purchasing/invoices/new", "invoice-new"},
        {"/home/purchasing/payments/new", "payment-new"},
        {"/home/inventory/receive/new", "batch-receive-new"},
        {"/home/more/:listId", "more-list"},
    };
    for (const auto &[pattern, name] : named) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = QString::fromLatin1(name);
      routes.push_back(route);
    }
    // The empty redirect means no location is sent elsewhere, so tests see exactly the location a
    // screen asked for.
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
  }
  // Teardown runs from user to used: the window's screens hold pointers to the router and the
  // container, and the router was built on the container, so each goes before what it depends on.
  ~ReturnsRig() {
    closeWindow();
    router.reset();
    container.reset();
  }

  // Joins the text of all labels in the current notice with spaces. With no window or no notice it
  // returns an empty string, so it can be polled in a wait until the message appears.
  QString snack() const {
    QWidget *notice = window() ? AppSnackBarMessenger::of(window()).currentNotice() : nullptr;
    if (!notice) return QString();
    QStringList texts;
    for (QLabel *label : notice->findChildren<QLabel *>()) texts.append(label->text());
    return texts.join(QChar(u' '));
  }
  // A label that is hidden or missing gives an empty string, so a comparison fails with a readable
  // message instead of a crash.
  QString textOf(const QString &name) const {
    auto *label = visible<QLabel>(name);
    return label ? label->text() : QString();
  }

  std::shared_ptr<test::FakeMediaDialogs> dialogs;
  std::unique_ptr<Router> router;

 private:
  // The folder and the files saved into it are removed when the rig is destroyed.
  QTemporaryDir saves_;
};

}  // namespace tavro::supplier_returns_test
