// Replaying the device's queued shift operations: the real `shift_ops` table in a temporary database, the
// real shifts client, and a loopback server that keeps the server's shifts per branch.
#include "tavrolinde_mobile/src/sync/shift_reconciler.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tests/support/event_loop.h"
#include "tests/support/temp_database.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace tavro::test::api_client_support {
namespace shift_reconciler_test {

using Response = LoopbackHttpResponse;

// The server's side of shifts: at most one open shift per branch, and closes refused for a drifted count
// without a manager's attestation.
struct ShiftServerModel {
  QMap<QString, QString> openByBranch;  // branch -> open shift id
  QSet<QString> closed;
  QSet<QString> driftWithoutAttestation;  // shift ids whose count differs from the expected cash
  QMap<QString, qint64> expectedCash;     // shift ids whose count must be this much without an attestation
  int nextId = 1;

  Json shiftJson(const QString &id, const QString &branch, const char *status) const {
    Json shift = Json::object();
    shift["id"] = utf8FromQString(id);
    shift["branch_id"] = utf8FromQString(branch);
    shift["opened_at"] = 1735689600;
    shift["status"] = status;
    return shift;
  }

  QString openShift(const QString &branch) {
    const QString id = QStringLiteral("shf_%1").arg(nextId++);
    openByBranch.insert(branch, id);
    return id;
  }

  Response answer(const LoopbackHttpRequest &request) {
    static const QRegularExpression closePath(
        QRegularExpression::anchoredPattern(QStringLiteral("/api/shifts/([^/]+)/close")));
    if (request.method == QLatin1String("POST") && request.path == QLatin1String("/api/shifts/open")) {
      const QString branch = qStringFromUtf8(request.bodyJson().value("branch_id", std::string()));
      if (openByBranch.contains(branch)) return errorCode(409, "shift_already_open", "A shift is already open");
      return okData(shiftJson(openShift(branch), branch, "open"));
    }
    if (request.method == QLatin1String("GET") && request.path == QLatin1String("/api/shifts/current")) {
      const QString branch = request.query.queryItemValue(QStringLiteral("branch_id"), QUrl::FullyDecoded);
      Json data = Json::object();
      data["shift"] = openByBranch.contains(branch) ? shiftJson(openByBranch.value(branch), branch, "open") : Json();
      return okData(data);
    }
    const QRegularExpressionMatch match = closePath.match(request.path);
    if (request.method == QLatin1String("POST") && match.hasMatch()) {
      const QString id = QUrl::fromPercentEncoding(match.captured(1).toUtf8());
      const QString branch = openByBranch.key(id);
      if (branch.isEmpty()) return errorCode(409, "shift_already_closed", "Shift is already closed");
      const qint64 counted = request.bodyJson().value("closing_counted_minor", qint64(0));
      const bool drifted = driftWithoutAttestation.contains(id) ||
                           (expectedCash.contains(id) && expectedCash.value(id) != counted);
      if (drifted && !request.bodyJson().contains("manager_pin_hash")) {
        return errorCode(422, "cash_drift_unattested", "The count differs from the expected cash");
      }
      openByBranch.remove(branch);
      closed.insert(id);
      Json data = shiftJson(id, branch, "closed");
      data["counted_cash_minor"] = request.bodyJson().value("closing_counted_minor", qint64(0));
      return okData(data);
    }
    return errorCode(404, "not_found", "No route");
  }
};

class ShiftReconcilerTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    database = databaseFile.open(clock);
    shiftStore = std::make_shared<LocalShiftStore>(database, clock);
    client = std::make_shared<ShiftsClient>(makeClient());
    server.setDefaultHandler([this](const LoopbackHttpRequest &request) { return model.answer(request); });
    previousSink = setErrorReportSink([this](const ErrorReport &report) { reports.append(report); });
  }
  void TearDown() override { setErrorReportSink(previousSink); }

  ShiftReconciler reconciler() { return ShiftReconciler(shiftStore, client, QStringLiteral("shop")); }
  int drain(ShiftReconciler &r) { return run(r.drainOnce()); }
  int drain() {
    ShiftReconciler r = reconciler();
    return drain(r);
  }

  QString openOffline(const QString &branch, qint64 openingFloat = 5000) {
    return shiftStore->openLocal(branch, QStringLiteral("usr_1"), openingFloat, QStringLiteral("shop")).localId;
  }
  void closeOffline(const QString &branch, const QString &localId, qint64 counted) {
    shiftStore->closeLocal(branch, counted, localId, std::nullopt, std::nullopt, std::nullopt, QStringLiteral("shop"));
  }

  SqliteDatabase &db() { return database->connection(); }
  qint64 rowCount() { return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM shift_ops"))->at(0).asInt(); }
  // attempt_count and last_error of the queued rows, oldest first.
  QList<std::pair<qint64, std::optional<QString>>> rowStates() {
    QList<std::pair<qint64, std::optional<QString>>> states;
    for (const SqlRow &row :
         db().query(QStringLiteral("SELECT attempt_count, last_error FROM shift_ops ORDER BY id"))) {
      states.append({row.at(0).asInt(), row.at(1).asOptionalText()});
    }
    return states;
  }
  using States = QList<std::pair<qint64, std::optional<QString>>>;
  static std::pair<qint64, std::optional<QString>> state(qint64 attempts, const char *error = nullptr) {
    return {attempts, error ? std::optional<QString>(QString::fromUtf8(error)) : std::nullopt};
  }

  // Rows given up, kept for the user.
  qint64 failedRows() {
    return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM shift_ops WHERE status = 'failed'"))->at(0).asInt();
  }

  int requestsTo(const QString &method, const QString &path) { return server.requestCount(method, path); }
  int closeRequests() {
    int n = 0;
    for (const LoopbackHttpRequest &r : server.requests()) n += r.path.endsWith(QLatin1String("/close")) ? 1 : 0;
    return n;
  }

  ShiftServerModel model;
  test::TempAppDatabase databaseFile;
  std::shared_ptr<AppDatabase> database;
  std::shared_ptr<LocalShiftStore> shiftStore;
  std::shared_ptr<ShiftsClient> client;
  ErrorReportSink previousSink;
  QList<ErrorReport> reports;
};

const QString kBranchA = QStringLiteral("br-a");
const QString kBranchB = QStringLiteral("br-b");
const QString kShopSlug = QStringLiteral("shop");

TEST_F(ShiftReconcilerTest, OfflineOpenAndCloseReachTheServerInOrder) {
  const QString local = openOffline(kBranchA, 5000);
  closeOffline(kBranchA, local, 5200);

  EXPECT_EQ(drain(), 2);
  EXPECT_EQ(rowCount(), 0);
  ASSERT_EQ(server.requestCount(), 2);
  EXPECT_EQ(server.request(0).path, QStringLiteral("/api/shifts/open"));
  EXPECT_EQ(server.request(0).bodyJson(),
            *parseJson(std::string_view(R"({"branch_id":"br-a","opening_float_minor":5000,)"
                                        R"("opened_at_device":1735689600})")));
  // The close goes to the shift the open created, without asking which shift the branch has open.
  EXPECT_EQ(server.request(1).path, QStringLiteral("/api/shifts/shf_1/close"));
  EXPECT_EQ(server.request(1).bodyJson(), *parseJson(std::string_view(R"({"closing_counted_minor":5200})")));
  EXPECT_TRUE(model.closed.contains(QStringLiteral("shf_1")));
  EXPECT_FALSE(shiftStore->serverShiftIdFor(local, kShopSlug).has_value());  // nothing left behind

  EXPECT_EQ(drain(), 0);  // nothing queued: no request
  EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(ShiftReconcilerTest, AServerOpenedShiftClosedOfflineIsFoundThroughTheBranch) {
  model.openShift(kBranchA);  // shf_1, opened online before the connection went
  closeOffline(kBranchA, QStringLiteral("never-replayed"), 900);
  EXPECT_EQ(drain(), 1);
  EXPECT_EQ(requestsTo("GET", "/api/shifts/current"), 1);
  EXPECT_EQ(requestsTo("POST", "/api/shifts/shf_1/close"), 1);
  EXPECT_TRUE(model.closed.contains(QStringLiteral("shf_1")));
}

TEST_F(ShiftReconcilerTest, AnswersThatTheStateAlreadyMatchesReconcileTheRow) {
  // An open meets a shift the server already has: that shift's id is stamped into the local record.
  model.openShift(kBranchA);  // shf_1
  const QString local = openOffline(kBranchA);
  // A close of a branch without an open shift: nothing to close.
  closeOffline(kBranchB, QStringLiteral("gone"), 100);
  // A close of a shift the server closed already.
  const QString closedLocal = QStringLiteral("closed-elsewhere");
  shiftStore->rememberServerShiftId(QStringLiteral("br-c"), closedLocal, QStringLiteral("shf_old"), kShopSlug);
  closeOffline(QStringLiteral("br-c"), closedLocal, 100);

  EXPECT_EQ(drain(), 3);
  EXPECT_EQ(rowCount(), 0);
  EXPECT_EQ(shiftStore->currentLocal(kBranchA, kShopSlug)->serverShiftId, QStringLiteral("shf_1"));
  EXPECT_EQ(shiftStore->serverShiftIdFor(local, kShopSlug), QStringLiteral("shf_1"));
  EXPECT_EQ(requestsTo("POST", "/api/shifts/shf_old/close"), 1);
  EXPECT_EQ(closeRequests(), 1);  // no close was sent for branch b
  EXPECT_FALSE(shiftStore->serverShiftIdFor(closedLocal, kShopSlug).has_value());
}

TEST_F(ShiftReconcilerTest, OfflineStopsTheDrainUntilTheNextOne) {
  const QString local = openOffline(kBranchA);
  openOffline(kBranchB);
  server.enqueue("POST", "/api/shifts/open", QList<Response>{Response::text(503, "down"), Response::text(503, "down"),
                                                             Response::text(503, "down")});
  EXPECT_EQ(drain(), 0);
  EXPECT_EQ(rowStates(), (States{state(1, "offline"), state(0)}));
  EXPECT_EQ(requestsTo("POST", "/api/shifts/open"), 3);  // the client's own retries, for the first row only

  EXPECT_EQ(drain(), 2);
  EXPECT_EQ(rowCount(), 0);
  EXPECT_EQ(shiftStore->currentLocal(kBranchA, kShopSlug)->serverShiftId, QStringLiteral("shf_1"));
  EXPECT_EQ(shiftStore->serverShiftIdFor(local, kShopSlug), QStringLiteral("shf_1"));
}

TEST_F(ShiftReconcilerTest, AnExpiredSignInWaitsInsteadOfBurningTheRows) {
  openOffline(kBranchA);
  openOffline(kBranchB);
  server.enqueue("POST", "/api/shifts/open", Response::text(401, "expired"));
  EXPECT_EQ(drain(), 0);
  EXPECT_EQ(rowStates(), (States{state(1, "unauthenticated"), state(0)}));
  EXPECT_EQ(requestsTo("POST", "/api/shifts/open"), 1);
}

TEST_F(ShiftReconcilerTest, AnUnattestedDriftIsPermanentAndTheNextRowGoesOn) {
  const QString local = openOffline(kBranchA);
  closeOffline(kBranchA, local, 4000);
  openOffline(kBranchB);
  model.driftWithoutAttestation.insert(QStringLiteral("shf_1"));

  EXPECT_EQ(drain(), 2);  // the open of a and the open of b
  EXPECT_EQ(rowStates(), (States{state(1, "permanent:cash_drift_unattested")}));
  EXPECT_EQ(model.openByBranch.value(kBranchB), QStringLiteral("shf_2"));

  // The refused row stays and is tried again by every later drain.
  EXPECT_EQ(drain(), 0);
  EXPECT_EQ(rowStates(), (States{state(2, "permanent:cash_drift_unattested")}));
  EXPECT_EQ(requestsTo("POST", "/api/shifts/shf_1/close"), 2);
}

TEST_F(ShiftReconcilerTest, ARefusedOpenHoldsBackItsBranch) {
  // Another till has a shift open on branch a; this device's open of branch a is refused outright.
  model.openShift(kBranchA);  // shf_1
  const QString local = openOffline(kBranchA);
  closeOffline(kBranchA, local, 100);
  openOffline(kBranchB);
  server.enqueue("POST", "/api/shifts/open", errorCode(400, "branch_inactive", "Branch is inactive"));

  EXPECT_EQ(drain(), 1);  // branch b only
  EXPECT_EQ(rowStates(), (States{state(1, "permanent:branch_inactive"), state(0)}));
  // The close of the refused shift neither asked for nor closed the other till's shift.
  EXPECT_EQ(requestsTo("GET", "/api/shifts/current"), 0);
  EXPECT_EQ(closeRequests(), 0);
  EXPECT_EQ(model.openByBranch.value(kBranchA), QStringLiteral("shf_1"));
  EXPECT_EQ(model.openByBranch.value(kBranchB), QStringLiteral("shf_2"));

  // Refused twice more, the open fails; its close then fails at once, still without touching shf_1.
  server.enqueue("POST", "/api/shifts/open", QList<Response>{errorCode(400, "branch_inactive", "Branch is inactive"),
                                                             errorCode(400, "branch_inactive", "Branch is inactive")});
  EXPECT_EQ(drain(), 0);
  EXPECT_EQ(drain(), 0);
  EXPECT_EQ(rowStates(), (States{state(3, "permanent:branch_inactive"), state(1, "permanent:open_refused")}));
  EXPECT_EQ(failedRows(), 2);
  EXPECT_EQ(requestsTo("GET", "/api/shifts/current"), 0);
  EXPECT_EQ(closeRequests(), 0);
  EXPECT_EQ(model.openByBranch.value(kBranchA), QStringLiteral("shf_1"));
}

TEST_F(ShiftReconcilerTest, EachCloseReachesTheShiftOfItsOwnOpen) {
  // Two shifts of one branch opened and closed offline, the second still open on the device.
  const QString first = openOffline(kBranchA, 1000);
  closeOffline(kBranchA, first, 1100);
  const QString second = openOffline(kBranchA, 2000);

  EXPECT_EQ(drain(), 3);
  EXPECT_EQ(requestsTo("POST", "/api/shifts/shf_1/close"), 1);
  EXPECT_EQ(requestsTo("GET", "/api/shifts/current"), 0);
  // The first shift's server id did not land in the second shift's record.
  EXPECT_EQ(shiftStore->currentLocal(kBranchA, kShopSlug)->localId, second);
  EXPECT_EQ(shiftStore->currentLocal(kBranchA, kShopSlug)->serverShiftId, QStringLiteral("shf_2"));

  // Another till closes the second shift and opens a third: the device's close must not take that one.
  model.openByBranch.remove(kBranchA);
  model.closed.insert(QStringLiteral("shf_2"));
  model.openShift(kBranchA);  // shf_3
  closeOffline(kBranchA, second, 2100);
  EXPECT_EQ(drain(), 1);  // the server says shf_2 is closed already: done
  EXPECT_EQ(requestsTo("POST", "/api/shifts/shf_2/close"), 1);
  EXPECT_EQ(requestsTo("POST", "/api/shifts/shf_3/close"), 0);
  EXPECT_EQ(model.openByBranch.value(kBranchA), QStringLiteral("shf_3"));
}

// The server reckons a drawer at its close from what it has booked to the shift, so a close waits while the
// outbox still has a sale or a drop of its shift to send, or a refund or a void given before the close (the
// server books a refund to the shift open when it was given, and takes a voided sale out of its shift):
// untouched (no attempt spent) and with the branch's next open behind it, until those rows went. Rows that
// are not the drain's to send (sent, failed, refused and left for the user), rows of another shift and a
// refund given after the close hold nothing back.
TEST_F(ShiftReconcilerTest, ACloseWaitsUntilTheOutboxSentItsShiftsSalesDropsRefundsAndVoids) {
  struct Case {
    const char *name;
    const char *kind;
    const char *status;
    const char *lastError;  // nullptr: none
    bool ofThisShift;       // a refund or a void: given before the close
    bool waits;
  };
  const Case cases[] = {
      {"a sale to send", "sales", "pending", nullptr, true, true},
      {"a drop to send", "cash_drop.create", "pending", nullptr, true, true},
      {"a cash refund to send", "sale.refund", "pending", nullptr, true, true},
      {"a void to send", "sale.void", "pending", nullptr, true, true},
      {"a sale sent", "sales", "sent", nullptr, true, false},
      {"a refund sent", "sale.refund", "sent", nullptr, true, false},
      {"a sale given up", "sales", "failed", "rejected:invalid", true, false},
      {"a sale refused and left for the user", "sales", "pending", "rejected:forbidden", true, false},
      {"a refund refused and left for the user", "sale.refund", "pending", "rejected:forbidden", true, false},
      {"a sale of another shift", "sales", "pending", nullptr, false, false},
      {"a refund given after the close", "sale.refund", "pending", nullptr, false, false},
  };
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QString branch = QStringLiteral("br-%1").arg(++n);
    const QString first = openOffline(branch, 1000);
    clock.advance(std::chrono::minutes(5));
    const QDateTime closedAt = clock.nowUtc();
    closeOffline(branch, first, 3000);
    const QString second = openOffline(branch, 2000);
    Json payload = Json::object();
    payload["shift_id"] = utf8FromQString(c.ofThisShift ? first : QStringLiteral("shf_elsewhere"));
    payload["branch_id"] = utf8FromQString(branch);
    payload["sale_id"] = "sal_1";
    const QString given = isoUtcTimestamp(closedAt.addSecs(c.ofThisShift ? -60 : 3600));
    const QString rowId = QStringLiteral("row-%1").arg(n);
    db().execute(QStringLiteral("INSERT INTO outbox (workspace_id, local_id, kind, payload_json, status, last_error, created_at,"
                                " updated_at) VALUES (?, ?, ?, ?, ?, NULLIF(?, ''), ?, ?)"),
                 kShopSlug, rowId, QString::fromLatin1(c.kind), qStringFromUtf8(payload.dump()), QString::fromLatin1(c.status),
                 QString::fromLatin1(c.lastError ? c.lastError : ""), given, given);
    const int opensBefore = requestsTo(QStringLiteral("POST"), QStringLiteral("/api/shifts/open"));
    const QString serverId = QStringLiteral("shf_%1").arg(model.nextId);
    const QString closePath = QStringLiteral("/api/shifts/") + serverId + QStringLiteral("/close");

    EXPECT_EQ(drain(), c.waits ? 1 : 3);
    EXPECT_EQ(requestsTo(QStringLiteral("POST"), closePath), c.waits ? 0 : 1);
    EXPECT_EQ(requestsTo(QStringLiteral("POST"), QStringLiteral("/api/shifts/open")), opensBefore + (c.waits ? 1 : 2));
    if (!c.waits) {
      db().execute(QStringLiteral("DELETE FROM outbox WHERE local_id = ?"), rowId);
      continue;
    }
    // The close and the next open wait as they were; the row now names the server's shift.
    EXPECT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM shift_ops WHERE branch_id = ? AND attempt_count = 0 AND "
                                           "last_error IS NULL"),
                            branch)->at(0).asInt(),
              2);
    EXPECT_EQ(drain(), 0);
    db().execute(QStringLiteral("UPDATE outbox SET status = 'sent' WHERE local_id = ?"), rowId);
    EXPECT_EQ(drain(), 2);
    EXPECT_EQ(requestsTo(QStringLiteral("POST"), closePath), 1);
    EXPECT_EQ(shiftStore->currentLocal(branch, kShopSlug)->localId, second);
    db().execute(QStringLiteral("DELETE FROM outbox WHERE local_id = ?"), rowId);
  }
  EXPECT_EQ(rowCount(), 0);
}

TEST_F(ShiftReconcilerTest, ARefusedCloseIsGivenUpAfterThreeRefusalsAndTheNextShiftCloses) {
  const QString first = openOffline(kBranchA);
  closeOffline(kBranchA, first, 4000);
  const QString second = openOffline(kBranchA);
  closeOffline(kBranchA, second, 7000);
  model.expectedCash.insert(QStringLiteral("shf_1"), 7000);  // the drawer as it stands at the second close

  EXPECT_EQ(drain(), 1);  // only the first open
  // While the refused close may still go, the second shift waits behind it: its open must not take shf_1
  // over, and its close must not close shf_1 with the second shift's count.
  EXPECT_EQ(rowStates(), (States{state(1, "permanent:cash_drift_unattested"), state(0), state(0)}));
  EXPECT_EQ(drain(), 0);
  EXPECT_EQ(rowStates(), (States{state(2, "permanent:cash_drift_unattested"), state(0), state(0)}));
  EXPECT_FALSE(shiftStore->serverShiftIdFor(second, kShopSlug).has_value());
  EXPECT_EQ(requestsTo("POST", "/api/shifts/open"), 1);

  // The third refusal gives the first close up. shf_1 stays open on the server with nobody to close it:
  // the second shift takes it over and closes it with the drawer as then counted.
  EXPECT_EQ(drain(), 2);
  EXPECT_EQ(rowStates(), (States{state(3, "permanent:cash_drift_unattested")}));
  ASSERT_GE(server.requestCount(), 1);
  EXPECT_EQ(server.request(server.requestCount() - 1).path, QStringLiteral("/api/shifts/shf_1/close"));
  EXPECT_EQ(server.request(server.requestCount() - 1).bodyJson(),
            *parseJson(std::string_view(R"({"closing_counted_minor":7000})")));
  EXPECT_TRUE(model.closed.contains(QStringLiteral("shf_1")));
  EXPECT_EQ(failedRows(), 1);

  // A failed row is not posted again.
  const int before = server.requestCount();
  EXPECT_EQ(drain(), 0);
  EXPECT_EQ(server.requestCount(), before);
}

TEST_F(ShiftReconcilerTest, RowsWaitingBehindAHeldRowTakeNoRoomInTheWindow) {
  openOffline(kBranchA);
  for (int i = 0; i < 55; ++i) closeOffline(kBranchA, QStringLiteral("later-%1").arg(i), 10);
  openOffline(kBranchB);
  server.enqueue("POST", "/api/shifts/open", errorCode(400, "branch_inactive", "Branch is inactive"));

  EXPECT_EQ(drain(), 1);  // the open of b, behind the 55 rows waiting on a's refused open
  EXPECT_EQ(model.openByBranch.value(kBranchB), QStringLiteral("shf_1"));
  EXPECT_EQ(rowCount(), 56);
}

TEST_F(ShiftReconcilerTest, RowsRefusedAtTheHeadFailAndLetTheRestThrough) {
  for (int i = 0; i < 50; ++i) openOffline(QStringLiteral("closed-%1").arg(i));
  openOffline(kBranchB);
  server.route("POST", "/api/shifts/open", [this](const LoopbackHttpRequest &request) {
    const QString branch = qStringFromUtf8(request.bodyJson().value("branch_id", std::string()));
    if (branch.startsWith(QLatin1String("closed-"))) return errorCode(400, "branch_inactive", "Branch is inactive");
    return model.answer(request);
  });

  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(drain(), 0);  // each drain replays its window of 50 refused opens
    EXPECT_FALSE(model.openByBranch.contains(kBranchB));
  }
  EXPECT_EQ(failedRows(), 50);
  EXPECT_EQ(drain(), 1);
  EXPECT_EQ(model.openByBranch.value(kBranchB), QStringLiteral("shf_1"));
  EXPECT_EQ(requestsTo("POST", "/api/shifts/open"), 151);  // failed rows are not posted again
}

TEST_F(ShiftReconcilerTest, ACloseWithoutACountedAmountIsHeld) {
  const QString local = openOffline(kBranchA);
  db().execute(QStringLiteral("INSERT INTO shift_ops (workspace_id, branch_id, local_id, kind, created_at)"
                              " VALUES ('shop', ?, ?, 'close', '2025-01-01T01:00:00.000Z')"),
               kBranchA, local);
  openOffline(kBranchA);  // after the held close: waits behind it
  openOffline(kBranchB);

  EXPECT_EQ(drain(), 2);  // the first open of a and the open of b
  EXPECT_EQ(rowStates(), (States{state(1, "held:closing_counted_missing"), state(0)}));
  EXPECT_EQ(closeRequests(), 0);
  EXPECT_EQ(model.openByBranch.value(kBranchA), QStringLiteral("shf_1"));  // not closed as an empty drawer
}

TEST_F(ShiftReconcilerTest, OneDrainLooksAtTheFirstFiftyRows) {
  for (int i = 0; i < 60; ++i) closeOffline(QStringLiteral("br-%1").arg(i), QStringLiteral("l-%1").arg(i), 10);
  EXPECT_EQ(drain(), 50);  // no branch has an open shift: each close is done without a request to close
  EXPECT_EQ(rowCount(), 10);
  EXPECT_EQ(requestsTo("GET", "/api/shifts/current"), 50);
  EXPECT_EQ(shiftStore->pending(kShopSlug).first().branchId, QStringLiteral("br-50"));
}

TEST_F(ShiftReconcilerTest, ZeroFloatAndUnreadableTimeAreLeftOut) {
  openOffline(kBranchA, 0);
  db().execute(QStringLiteral("UPDATE shift_ops SET created_at = 'not a time'"));
  EXPECT_EQ(drain(), 1);
  EXPECT_EQ(server.request(0).bodyJson(), *parseJson(std::string_view(R"({"branch_id":"br-a"})")));
}

TEST_F(ShiftReconcilerTest, DoesNothingWithoutClientStoreOrWorkspace) {
  openOffline(kBranchA);
  ShiftReconciler noClient(shiftStore, nullptr, kShopSlug);
  ShiftReconciler noStore(nullptr, client, kShopSlug);
  ShiftReconciler noSlug(shiftStore, client, QString());
  ShiftReconciler otherSlug(shiftStore, client, QStringLiteral("other"));
  EXPECT_EQ(drain(noClient), 0);
  EXPECT_EQ(drain(noStore), 0);
  EXPECT_EQ(drain(noSlug), 0);
  EXPECT_EQ(drain(otherSlug), 0);
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_EQ(rowCount(), 1);
}

TEST_F(ShiftReconcilerTest, AnOverlappingCallReturnsAtOnce) {
  openOffline(kBranchA);
  server.route("POST", "/api/shifts/open", [this](const LoopbackHttpRequest &request) {
    Response answer = model.answer(request);
    answer.withDelay(150);
    return answer;
  });
  ShiftReconciler r = reconciler();
  Running<int> first = startTask(r.drainOnce());
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_TRUE(r.isRunning());
  EXPECT_EQ(awaitTask(r.drainOnce()), 0);
  finish(first);
  EXPECT_EQ(first.value(), 1);
  EXPECT_FALSE(r.isRunning());
  EXPECT_EQ(requestsTo("POST", "/api/shifts/open"), 1);
}

TEST_F(ShiftReconcilerTest, ALocalFailureEndsTheDrainWithZeroAndIsLogged) {
  openOffline(kBranchA);
  ShiftReconciler r = reconciler();
  db().exec(QStringLiteral(
      "CREATE TRIGGER shift_ops_locked BEFORE DELETE ON shift_ops BEGIN SELECT RAISE(ABORT, 'locked'); END;"));
  EXPECT_EQ(drain(r), 0);
  EXPECT_FALSE(r.isRunning());
  ASSERT_FALSE(reports.isEmpty());
  EXPECT_TRUE(reports.last().text.contains(QStringLiteral("locked")));
  EXPECT_EQ(rowCount(), 1);

  db().exec(QStringLiteral("DROP TRIGGER shift_ops_locked"));
  EXPECT_EQ(drain(r), 1);  // the flag was cleared; the server's "already open" answer finishes the row
}

TEST_F(ShiftReconcilerTest, AFailedRowIsCountedAmongFailedChangesAndAnnounced) {
  ProviderContainer container(
      {overrideWithValue(appDatabasePathProvider, QDir(folder.path()).filePath(QStringLiteral("provider.sqlite3"))),
       overrideWithValue(secureStoreProvider, store),
       overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
       overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))});
  awaitTask(container.future(appDatabaseProvider));
  Workspace shop;
  shop.slug = kShopSlug;
  shop.workerUrl = server.origin();
  activateWorkspace(container, shop);
  model.openShift(kBranchA);  // shf_1, opened online
  const std::shared_ptr<LocalShiftStore> local = container.read(localShiftStoreProvider);
  local->rememberServerShiftId(kBranchA, QStringLiteral("online-shift"), QStringLiteral("shf_1"), kShopSlug);
  local->closeLocal(kBranchA, 4000, QStringLiteral("online-shift"), std::nullopt, std::nullopt, std::nullopt, kShopSlug);
  model.driftWithoutAttestation.insert(QStringLiteral("shf_1"));
  EXPECT_FALSE(container.read(lastRejectionProvider).has_value());

  for (int round = 0; round < 3; ++round) EXPECT_EQ(run(container.read(shiftReconcilerProvider)->drainOnce()), 0);
  EXPECT_EQ(container.read(failedOutboxCountProvider), 1);
  EXPECT_TRUE(container.read(syncHealthBannerVisibleProvider));
  ASSERT_TRUE(processEventsUntil([&] { return container.read(lastRejectionProvider).has_value(); }));
  EXPECT_EQ(*container.read(lastRejectionProvider),
            (RejectedRecord{QStringLiteral("shift.close"), QStringLiteral("cash_drift_unattested"), std::nullopt}));
}

TEST_F(ShiftReconcilerTest, ProviderFollowsTheDatabaseAndTheWorkspace) {
  ProviderContainer container(
      {overrideWithValue(appDatabasePathProvider, QDir(folder.path()).filePath(QStringLiteral("provider.sqlite3"))),
       overrideWithValue(secureStoreProvider, store),
       overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
       overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))});
  const std::shared_ptr<ShiftReconciler> before = container.read(shiftReconcilerProvider);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(awaitTask(before->drainOnce()), 0);  // no database, no workspace

  awaitTask(container.future(appDatabaseProvider));
  Workspace shop;
  shop.slug = kShopSlug;
  shop.workerUrl = server.origin();
  activateWorkspace(container, shop);
  const std::shared_ptr<ShiftReconciler> ready = container.read(shiftReconcilerProvider);
  ASSERT_NE(ready, before);
  container.read(localShiftStoreProvider)->openLocal(kBranchA, QString(), 300, kShopSlug);
  EXPECT_EQ(run(ready->drainOnce()), 1);
  EXPECT_EQ(model.openByBranch.value(kBranchA), QStringLiteral("shf_1"));
}

}  // namespace shift_reconciler_test
}  // namespace tavro::test::api_client_support
