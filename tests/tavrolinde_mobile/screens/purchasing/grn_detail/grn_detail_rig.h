// The stock receipt detail over a real database file in a temporary folder (its outbox and batches), a
// loopback server as the cloud API, the fake clock and timers, fake file and print dialogs, and a themed
// window offscreen, for user "usr_1" of workspace "shop". A second loopback server stands in for the sync
// push, so a queued finalize is refused as in life: drained by the real outbox sync.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth_user.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/sync_server_fixture.h"
#include "tests/support/test_world.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro::grn_detail_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Both ids matter beyond the sign-in: the shop id also forms the secure-store key of the token,
// and the user id is hashed together with the PIN in expectedHash().
inline const QString kUser = QStringLiteral("usr_1");
inline const QString kShop = QStringLiteral("shop");

// The success envelope around a payload, so a test gives just what belongs under "data".
inline LoopbackHttpResponse dataAnswer(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }
// The failure envelope. The code, not the message, decides what the user reads:
// ARefusedCancelKeepsTheDraft answers "Supplier gone" and the screen shows its own sentence for
// supplier_not_found.
inline LoopbackHttpResponse refusedAnswer(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// Filled by position in places: GrnRigOptions{false} means signed out, so signedIn has to stay the
// first field.
struct GrnRigOptions {
  bool signedIn = true;
  bool withApi = true;
  BusinessVertical vertical = BusinessVertical::virarozi;
  std::vector<Override> extra{};
};

// The clock, timers, secrets, database, container and first server are inherited; this class adds
// the push server, the router, the dialogs and a sync that is made on demand.
class GrnDetailRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit GrnDetailRig(GrnRigOptions options = {}) : ScreenRig(60, {1000, 900}) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC));
    // The token is stored, and the write awaited, before the container is built and the workspace
    // activated, so what they create finds it in place.
    test::awaitTask(secrets.store->write(QStringLiteral("jwt_") + kShop, QStringLiteral("operator-token")));
    dialogs = std::make_shared<test::FakeMediaDialogs>();
    // Saved files go to a folder of their own, apart from anything the screen keeps.
    dialogs->saveFolder = QDir(saves_.path()).filePath(QStringLiteral("saved"));
    // QTemporaryDir creates its own root folder and nothing below it, so the subfolder has to be
    // made here.
    QDir().mkpath(*dialogs->saveFolder);
    // The cast makes the override carry a pointer to the MediaDialogs interface, while the rig
    // keeps the fake's own type for tests to inspect.
    std::vector<Override> overrides{overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs))};
    // A typed null pointer: the provider then yields no client at all, rather than one that fails.
    if (!options.withApi) overrides.push_back(overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()));
    for (Override &item : options.extra) overrides.push_back(std::move(item));
    makeContainer(std::move(overrides));
    Workspace workspace{kShop, server.origin()};
    workspace.businessType = businessVerticalWireName(options.vertical);
    std::optional<AuthUser> user;
    if (options.signedIn) {
      user.emplace();
      user->id = kUser;
      user->role = QStringLiteral("owner");
      user->hasPin = true;
    }
    signInOrActivate(workspace, user);
    // The routes are bare patterns without pages: the router just keeps track of the location, and
    // the tests build the screens themselves. The literal receipts/new stands ahead of
    // receipts/:id, whose parameter could also take the word "new".
    std::vector<Route> routes;
    for (const char *pattern : {"/home/purchasing", "/home/purchasing/receipts/new", "/home/purchasing/receipts/:id",
                                "/home/purchasing/invoices/new"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
  }
  // The order matters. The screens were given the container by reference and the router as a raw
  // pointer, so the window closes first; the sync is disposed before it is freed, and the router
  // goes before the container it was built on.
  ~GrnDetailRig() {
    closeWindow();
    if (sync_) sync_->dispose();
    sync_.reset();
    router.reset();
    container.reset();
  }

  SqliteDatabase &db() { return database->connection(); }
  std::shared_ptr<OutboxWriter> writer() { return container->read(outboxWriterProvider); }
  // Rows of one kind, oldest first and whatever their status, so a refused finalize is counted
  // too. A payload that is not JSON throws.
  QList<Json> outbox(const QString &kind) {
    QList<Json> rows;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = ? ORDER BY id"), kind)) {
      rows.append(Json::parse(row.at(0).asText().toStdString()));
    }
    return rows;
  }
  qint64 outboxCount() { return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox"))->at(0).asInt(); }
  void addBatch(const QString &id, const QString &productId, const QString &batchNo, const std::optional<QString> &branch) {
    // OR IGNORE lets several batches share one product. The product goes in first because the
    // batch names it; an absent branch is bound as NULL.
    db().execute(QStringLiteral("INSERT OR IGNORE INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size, updated_at)"
                                " VALUES (?, ?, ?, 10000, 9000, 1, '2026-01-01T00:00:00.000Z')"),
                 productId, productId, productId);
    db().execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, branch_id, updated_at)"
                                " VALUES (?, ?, ?, '2027-06-30', 10, ?, '2026-01-01T00:00:00.000Z')"),
                 id, productId, batchNo, branch);
  }

  // Drains the outbox once to the push stand-in.
  int drain() {
    // Made on the first call and kept, so later drains go on with the same sync state.
    if (!sync_) {
      OutboxSync::Config config;
      config.writer = writer();
      // The client points at the push server, apart from the one the screen reads from, and runs
      // on system timers because loopback traffic takes real time; the sync itself uses the fake
      // ones.
      config.client = makeApiClient(kShop, &systemTimerFactory(), pushServer.origin());
      config.store = secrets.store;
      config.events = std::make_shared<RejectedEventsController>();
      config.timers = &timers;
      config.clock = &clock;
      config.transport = std::make_shared<HttpTransport>();
      config.jitterSeed = 7u;
      sync_ = std::make_unique<OutboxSync>(std::move(config));
    }
    return test::awaitTask(sync_->drainOnce());
  }

  QString snack() const {
    // No window or no notice gives an empty string, which tests use to wait for a message to
    // appear.
    QWidget *notice = window() ? AppSnackBarMessenger::of(window()).currentNotice() : nullptr;
    if (!notice) return QString();
    QStringList texts;
    for (QLabel *label : notice->findChildren<QLabel *>()) texts.append(label->text());
    return texts.join(QChar(u' '));
  }
  QString textOf(const QString &name) const {
    // A missing or hidden label also reads as empty, so an absent row has to be checked with
    // visible().
    auto *label = visible<QLabel>(name);
    return label ? label->text() : QString();
  }

  test::SyncServerFixture pushServer;
  std::shared_ptr<test::FakeMediaDialogs> dialogs;
  std::unique_ptr<Router> router;

 private:
  QTemporaryDir saves_;
  std::unique_ptr<OutboxSync> sync_;
};

// A receipt as the server answers it; lines and keys added by the test.
inline Json receiptJson(const char *status = "draft") {
  // The figures agree with each other: 10 units at 10000 minor make the total of 100000, shown as
  // Tk 1,000.00. Read as Unix seconds, the receipt came in on 11 December 2026, three days before
  // the rig's clock, and expires in December 2027.
  return Json{{"id", "grn_1"}, {"grn_no", "GRN-000123"}, {"supplier_id", "sup_acme"}, {"supplier_name", "Acme Pharma"},
              {"branch_id", "brn_gulshan"}, {"status", status}, {"total_minor", 100000}, {"received_at", 1'797'000'000},
              {"lines", Json::array({Json{{"id", "grl_1"}, {"product_id", "p1"}, {"product_name", "Napa 500"}, {"batch_no", "B1"},
                                          {"expiry_date", 1'830'000'000}, {"qty_received", 10}, {"unit_cost_minor", 10000}}})}};
}

}  // namespace tavro::grn_detail_test
