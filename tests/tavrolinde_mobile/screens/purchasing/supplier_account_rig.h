// The supplier forms, the supplier page, its sections, statement and send row, the reversal sheet and the
// voucher over a real database file in a temporary folder (its outbox), a loopback server as the cloud API,
// the fake clock and timers, a fake URL launcher, fake print and save dialogs, the crash log caught, and a
// themed window offscreen, for user "usr_1" of workspace "shop" (an owner unless told otherwise).
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/auth_user.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavro::supplier_account_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Builds one workspace per AccountRig and supplies small makers for the JSON the loopback server
// answers with. A test puts answers on `server`, shows a widget built on `container`, presses it,
// then reads labels, recorded requests, outbox rows or caught error reports. Retry waits lie on
// fake timers, so they pass only when a test fires them. Construction runs in a fixed order
// (overrides, container, sign-in, router, error sink), and the destructor takes those parts down
// from the other end.
inline const QString kUser = QStringLiteral("usr_1");

inline LoopbackHttpResponse dataAnswer(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }
// `status` and `code` are set independently, so the caller has to pass a pair that belongs
// together, such as 409 with "already_reversed". The body carries no `data` key at all.
inline LoopbackHttpResponse refusedAnswer(int status, const char *code, const char *message = "Refused") {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}
inline LoopbackHttpResponse stalledAnswer() {
  LoopbackHttpResponse answer;
  answer.stall = true;
  return answer;
}

struct AccountRigOptions {
  BusinessVertical vertical = BusinessVertical::virarozi;
  std::optional<QString> role = QStringLiteral("owner");  // none: nobody signed in
  // Unset is passed on as unset, which is a different value from an empty list. It is read only
  // when `role` is set.
  std::optional<QStringList> permissions;
  bool online = true;  // false: no API client at all
};

// Two rigs may live at once if they nest: each keeps the error sink it found and puts it back, so
// a rig made inside a test must end before the fixture's own. Meanwhile reports land in the inner
// rig's `reports`.
class AccountRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit AccountRig(AccountRigOptions options = {}) : ScreenRig(60, {1000, 900}) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC));
    dialogs = std::make_shared<test::FakeMediaDialogs>();
    dialogs->saveFolder = saves_.path();
    launcher = std::make_shared<FakeUrlLauncher>();
    std::vector<Override> overrides{
        overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs)),
        overrideWithValue(urlLauncherProvider, std::static_pointer_cast<UrlLauncher>(launcher)),
    };
    // The list is moved into makeContainer next, so the null client has to join it here.
    if (!options.online) overrides.push_back(overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()));
    makeContainer(std::move(overrides));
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
    for (const char *pattern : {"/home/purchasing", "/home/purchasing/suppliers/new", "/home/purchasing/suppliers/:id", "/home/purchasing/suppliers/:id/edit",
                                "/home/purchasing/receipts/new", "/home/purchasing/receipts/:id", "/home/purchasing/invoices/new", "/home/purchasing/invoices/:id",
                                "/home/purchasing/payments/new", "/home/purchasing/payments/:id", "/home/purchasing/supplier-returns/new",
                                "/home/purchasing/supplier-returns/:id"}) {
      // Only the pattern and name are filled in. The router keeps track of the location, while the
      // widget under test is put on screen by show().
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    // Comes last, so a report made while the rig is being built goes to the earlier sink and not
    // into `reports`.
    previousSink_ = setErrorReportSink([this](const ErrorReport &report) { reports.append(report); });
  }
  ~AccountRig() {
    // The sink's lambda holds `this`, so it must be gone before `reports` is. The window closes
    // next, because its widgets were built on references to the container and router, and the
    // router in turn refers to the container.
    setErrorReportSink(previousSink_);
    closeWindow();
    router.reset();
    container.reset();
  }

  SqliteDatabase &db() { return database->connection(); }
  QList<std::pair<QString, Json>> outboxRows() {
    QList<std::pair<QString, Json>> rows;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT kind, payload_json FROM outbox ORDER BY id"))) {
      // Json::parse throws on text that is not JSON, so a malformed payload ends the test instead
      // of reading as an empty row.
      rows.append({row.at(0).asText(), Json::parse(row.at(1).asText().toStdString())});
    }
    return rows;
  }
  QString textOf(const QString &name) const {
    auto *label = visible<QLabel>(name);
    // A label that is not found reads the same as a blank one, so comparing with an empty string
    // does not prove that the label is there.
    return label ? label->text() : QString();
  }
  // The crash-log entries whose text names `context`.
  int reportsNaming(const QString &context) const {
    int count = 0;
    // The closing bracket makes the match whole: asking for "supplier" does not count "[context:
    // supplier.statement_load_failed]".
    for (const ErrorReport &report : reports) count += report.text.contains(QStringLiteral("[context: ") + context + QLatin1Char(']')) ? 1 : 0;
    return count;
  }
  // Settles until `done`, firing the API client's short retry waits on the fake timers as they fall due
  // (never a request's own time-out, which lies seconds ahead).
  bool settleRetrying(const std::function<bool()> &done, int ms = 15000) {
    QElapsedTimer waited;
    waited.start();
    // The limit is real time, since the fake clock would not run out by itself.
    while (waited.elapsed() < ms) {
      if (settleUntil(done, 20)) return true;
      const std::optional<qint64> due = timers.nextDueMicros();
      const qint64 now = clock.nowMicros();
      // A timer due 400,000 µs ahead is fired by advancing exactly that far; one due in 5 s is
      // beyond the 1,000,000 µs limit and left alone. An overdue timer gives a negative
      // difference, which is raised to 0.
      if (due && *due - now <= 1'000'000) timers.advance(std::chrono::microseconds(std::max<qint64>(0, *due - now)));
    }
    return done();
  }
  // Whether the label's text is painted in the colour of `token`.
  bool paintedIn(const QString &name, ColorToken token) const {
    auto *label = visible<QLabel>(name);
    return label && label->palette().color(QPalette::WindowText) == ViraroziColors::of(label).get(token);
  }
  // The requests the server saw for `path` (without the query).
  QList<LoopbackHttpRequest> requestsTo(const QString &path) const {
    QList<LoopbackHttpRequest> found;
    for (const LoopbackHttpRequest &request : server.requests()) {
      // The whole path must match, so asking for /api/supplier-payments/sp_1 does not pick up its
      // /reverse requests.
      if (request.decodedPath() == path) found.append(request);
    }
    return found;
  }

  std::shared_ptr<test::FakeMediaDialogs> dialogs;
  std::shared_ptr<FakeUrlLauncher> launcher;
  std::unique_ptr<Router> router;
  QList<ErrorReport> reports;

 private:
  QTemporaryDir saves_;
  ErrorReportSink previousSink_;
};

// Json is the ordered variant, so the keys come back in the order they were written, not sorted.
inline std::vector<std::string> keysOf(const Json &object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// A supplier as the server sends it, with a ledger unless told otherwise.
inline Json supplierJson(const char *id, const char *name, qint64 balanceDue = 1'250'000, bool withLedger = true) {
  Json supplier{{"id", id},
                {"name", name},
                {"contact_name", "Rafiqul Islam"},
                {"phone", "01711000001"},
                {"email", "orders@square.test"},
                {"address", "48 Mohakhali C/A, Dhaka"},
                {"payment_terms_days", 30},
                {"credit_limit_minor", 150000},
                {"opening_balance_minor", -2500},
                {"status", "active"},
                {"notes", "Call before noon"},
                {"created_at", 1'790'000'000}};
  if (withLedger) {
    // `balanceDue` goes in as given and is not worked out from the sums beside it.
    supplier["ledger"] = Json{{"opening_balance_minor", -2500}, {"invoiced_minor", 2'000'000}, {"paid_minor", 500'000}, {"balance_due_minor", balanceDue},
                              {"credited_minor", 100'000},     {"credit_note_count", 2},      {"invoice_count", 12},    {"payment_count", 3},
                              {"returned_value_minor", 150'000}, {"return_count", 1}};
  }
  return supplier;
}

inline Json pageOf(const Json &items, bool hasMore = false) {
  Json page{{"items", items}};
  // The key is left out when false, so a reader has to take its absence as the last page.
  if (hasMore) page["has_more"] = true;
  return page;
}

}  // namespace tavro::supplier_account_test
