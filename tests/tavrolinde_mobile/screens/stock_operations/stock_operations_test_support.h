// The stock take and transfer screens over a real database file (products, batches, devices, takes,
// transfers, outbox), the fake clock and timers and a loopback server for the branch list, for a signed-in
// owner "usr_1" of workspace "shop" with a manager PIN. The router knows the pages the screens move between.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/stock_operation_parts.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>

namespace tavro::stock_operations_test {

using receiving_test::RigOptions;
using Json = nlohmann::ordered_json;

// Default id of the signed-in user. Expected PIN hashes in the tests are built from it, as in
// "usr_1:1234", so changing it changes those hashes too.
inline const QString kUser = QStringLiteral("usr_1");

// Adds the signed-in user to the rig's options. The override is pushed for an empty `userId` as
// well, so a rig asked for no user reads an empty one instead of whatever the provider would find
// by itself.
inline RigOptions withUser(RigOptions options, std::optional<QString> userId = kUser) {
  std::optional<AuthUser> user;
  if (userId) {
    user.emplace();
    user->id = *userId;
    user->role = QStringLiteral("owner");
    user->hasPin = true;
  }
  options.extra.push_back(overrideWithValue(currentUserProvider, user));
  return options;
}

// SHA-256 of the text as lower-case hex, computed here rather than by the program.
inline QString hashOf(const QString &text) {
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// A ReceivingRig with a user, a router and an error sink added. The base seeds nothing for these
// screens beyond what a test asks for, so batches, branches and takes are added by each test
// before its screen is shown.
class StockOpsRig : public receiving_test::ReceivingRig {
 public:
  // The user goes into the options before the base is constructed, because the container is ready
  // for use once the base constructor ends.
  explicit StockOpsRig(RigOptions options = {}, std::optional<QString> userId = kUser)
      : ReceivingRig(withUser(std::move(options), userId)) {
    std::vector<Route> routes;
    for (const char *pattern : {"/home/inventory", "/home/inventory/stock-takes", "/home/inventory/stock-takes/new",
                                "/home/inventory/stock-takes/:localId", "/home/inventory/transfers",
                                "/home/inventory/transfers/new", "/home/inventory/transfers/:localId", "/home/branches/new"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    // Built in the body because it needs the base's container. The redirect is empty, so a
    // location asked for is never swapped for another.
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    // The sink captures `this`, so it must not outlive the rig; the old one is kept for the
    // destructor to put back.
    previousSink_ = setErrorReportSink([this](const ErrorReport &report) { reports.append(report); });
    addProduct(QStringLiteral("p1"), QStringLiteral("Napa 500"));
    addProduct(QStringLiteral("p2"), QStringLiteral("Seclo 20"));
  }
  // Rigs may be nested: a test with its own rig inside a fixture's takes over the sink and hands
  // it back when it ends. This works because they are destroyed in reverse order.
  ~StockOpsRig() { setErrorReportSink(previousSink_); }

  // Branches the server lists, active unless named in `inactive`.
  void serveBranches(const QList<std::pair<QString, QString>> &branches, const QString &address = QString()) {
    Json items = Json::array();
    for (const auto &[id, name] : branches) {
      // Each branch is sent as active, and all of them share the one `address`.
      items.push_back(Json{{"id", id.toStdString()}, {"name", name.toStdString()}, {"address", address.toStdString()}, {"is_active", true}});
    }
    server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                 test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", items}}}}));
  }
  void failBranches() {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                 test::LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", Json{{"code", "internal"}, {"message", "down"}}}}));
  }
  // Sets the till's own branch only. The list from the server is separate, so a test that needs
  // both calls serveBranches too.
  void bindNamedBranch(const QString &branchId, const QString &name, const QString &address = QString()) {
    BranchContext branch;
    branch.branchId = branchId;
    branch.branchName = name;
    branch.businessName = QStringLiteral("Lazz Pharma");
    branch.address = address;
    container->set(branchContextProvider, std::optional<BranchContext>(branch));
  }
  // Batch `id` of `productId` at `branch` (none: no branch).
  void addBranchBatch(const QString &id, const QString &productId, qint64 stock, const std::optional<QString> &branch,
                      const QString &expiry = QStringLiteral("2027-06-30")) {
    addBatch(id, productId, stock, 0, expiry);
    if (branch) db().execute(QStringLiteral("UPDATE batches SET branch_id = ? WHERE id = ?"), *branch, id);
  }
  void addDevice(const QString &id, const QString &productId, const QString &imei, const QString &branch = QStringLiteral("brn_a")) {
    db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, imei, branch_id, updated_at)"
                                " VALUES ('shop', ?, ?, 'in_stock', ?, ?, '2026-01-01T00:00:00.000Z')"),
                 id, productId, imei, branch);
  }
  StockTake newTake(const std::optional<QString> &branch = std::nullopt) {
    // Goes through the real controller, so stock must be seeded first: a take with no batch to
    // count is refused and this throws, which ends the test at its setup.
    const auto made = test::awaitTask(container->read(stockTakeActionsControllerProvider)->create(branch));
    if (!made.isOk()) throw std::runtime_error("no take");
    return made.value();
  }
  StockTransfer newTransfer(const QList<StockTransferDraftItem> &items, const QList<StockTransferDraftUnit> &units = {},
                            const QString &from = QStringLiteral("brn_a"), const QString &to = QStringLiteral("brn_b")) {
    const auto made = test::awaitTask(container->read(stockTransferActionsControllerProvider)->create(from, items, std::nullopt, to, units));
    if (!made.isOk()) throw std::runtime_error("no transfer");
    return made.value();
  }
  qint64 stockOf(const QString &batchId) {
    // The batch must exist, since the row is dereferenced without a check.
    return db().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = ?"), batchId)->at(0).asInt();
  }
  // Outbox rows of `kind` with their row ids, in order.
  QList<std::pair<qint64, Json>> outboxRows(const QString &kind) {
    QList<std::pair<qint64, Json>> rows;
    // Row ids grow with each insert, so ids from two kinds can be compared to tell which was
    // queued first.
    for (const SqlRow &row : db().query(QStringLiteral("SELECT id, payload_json FROM outbox WHERE kind = ? ORDER BY id"), kind)) {
      rows.append(std::make_pair(row.at(0).asInt(), Json::parse(row.at(1).asText().toStdString())));
    }
    return rows;
  }
  // Types into the field named `name` as a keyboard would, replacing what it held.
  void retype(const QString &name, const QString &text) {
    auto *field = visible<QLineEdit>(name);
    if (!field) throw std::runtime_error("no field " + name.toStdString());
    // Keys go through the field's own validator and edit signals, which setText would pass by in
    // part. An empty `text` leaves the field cleared.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
  }
  void advance(int ms) {
    // Fires the fake timers that fall due within `ms`, then lets the event loop run so that what
    // they started can reach the screen.
    timers.advance(std::chrono::milliseconds(ms));
    settle(20);
  }
  bool waitFor(const QString &name) {
    return settleUntil([&] { return visible(name) != nullptr; });
  }
  bool isEnabled(const QString &name) {
    // A button that is absent answers false just like a disabled one.
    auto *button = visible<QWidget>(name);
    return button && button->isEnabled();
  }

  // Reports caught since the rig was built, oldest first.
  QList<ErrorReport> reports;

 private:
  ErrorReportSink previousSink_;
};

}  // namespace tavro::stock_operations_test
