// Device credentials for pushes: which token goes, renewal before expiry, and what the server's refusals do
// to the binding. Real encrypted store, renewals and pushes over a loopback server.
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"

#include "tavrolinde_mobile/src/net/auth_interceptor.h"
#include "tavrolinde_mobile/src/services/report_error.h"

namespace tavro::outbox_test {
namespace {

using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Decides which credentials a drain uses from a stored token and a stored binding status, and
// follows that decision through to the pushes. Tests put both entries into the store, then ask
// DeviceBindingManager for its resolution or let an OutboxSync drain with it; the server's answers
// change the entries again, and announcements collect in statuses_. Tokens are built here in the
// three-part JWT form, base64url without padding, with fixed outer parts, so a test controls
// expiry and kind through the claims. A test that needs another store must set it before its first
// use of manager().
QString tokenWith(const Json &claims) {
  const QByteArray payload = QByteArray::fromStdString(claims.dump()).toBase64(QByteArray::Base64UrlEncoding |
                                                                                 QByteArray::OmitTrailingEquals);
  return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") + QString::fromLatin1(payload) + QStringLiteral(".c2ln");
}

// The real store over the same folder whose writes and removals fail once told to (a full or read-only disk).
class ReadOnlyBindingStore final : public SecureStore {
 public:
  using SecureStore::SecureStore;
  // Both parameters come by value and so live in the coroutine's frame across the wait. The
  // exception reaches the caller when it awaits the task. Reads are not overridden and go on
  // working with readOnly set.
  QCoro::Task<void> write(QString key, QString value) override {
    if (readOnly) throw SecureStoreError(QStringLiteral("disk full"));
    co_await SecureStore::write(std::move(key), std::move(value));
  }
  QCoro::Task<void> remove(QString key) override {
    if (readOnly) throw SecureStoreError(QStringLiteral("disk full"));
    co_await SecureStore::remove(std::move(key));
  }
  // Off at first; turning it on affects this object alone, and store_ over the same folder stays
  // writable.
  bool readOnly = false;
};

class DeviceBindingTest : public OutboxSyncFixture {
 protected:
  // Built on the first call and then shared, so setting bindingStore_ has no effect once a test
  // has called this, directly or through resolve() or stored(). The manager also outlives a
  // sync_.reset(), which lets a test replace the OutboxSync and keep the binding.
  std::shared_ptr<DeviceBindingManager> manager() {
    if (!manager_) {
      DeviceBindingManager::Config config;
      config.store = bindingStore_ ? bindingStore_ : store_;
      config.fingerprint = []() -> QCoro::Task<QString> { co_return QStringLiteral("fp-123456"); };
      config.osFamily = [] { return QStringLiteral("windows"); };
      config.appVersion = []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("1.2.3"); };
      // Keeps the announcements in order, apart from what is stored. The two can differ: an
      // accepted push after repair-pending is announced as active but read back as none.
      config.onStatus = [this](const QString &slug, DeviceBindingStatus status) { statuses_.append({slug, status}); };
      config.clock = &clock_;
      manager_ = std::make_shared<DeviceBindingManager>(config);
    }
    return manager_;
  }
  // Writes a token and a device id but leaves the stored status alone, so a status from an earlier
  // step still counts after pairing again. exp is in whole seconds, hence the division of the
  // clock's microseconds; a negative secondsLeft gives a token that has already expired.
  void pair(qint64 secondsLeft, const char *kind = nullptr) {
    Json claims{{"exp", clock_.nowMicros() / 1000000 + secondsLeft}};
    if (kind) claims["kind"] = kind;
    test::awaitTask(store_->write(deviceJwtStorageKey(kShop), tokenWith(claims)));
    test::awaitTask(store_->write(deviceIdStorageKey(kShop), QStringLiteral("dev_1")));
  }
  DeviceRunResolution resolve() { return test::awaitTask(manager()->resolveForRun(server_.origin(), kShop)); }
  // Goes through the manager, which turns a missing or unknown entry into none. A test that needs
  // the raw text reads the store instead.
  DeviceBindingStatus stored() { return test::awaitTask(manager()->readStatus(kShop)); }
  int renewals() { return server_.server().requestCount(QStringLiteral("POST"), QStringLiteral("/api/devices/renew")); }
  void answerRenewal(const LoopbackHttpResponse &response) {
    server_.server().enqueue(QStringLiteral("POST"), QStringLiteral("/api/devices/renew"), response);
  }

  std::shared_ptr<DeviceBindingManager> manager_;
  std::shared_ptr<SecureStore> bindingStore_;  // none: the fixture's store
  QList<std::pair<QString, DeviceBindingStatus>> statuses_;
};

TEST_F(DeviceBindingTest, ResolutionFollowsTheTokenAndTheStoredStatus) {
  EXPECT_EQ(resolve(), DeviceRunResolution(DeviceRunNone{}));
  pair(5 * 86400);
  EXPECT_EQ(resolve(), DeviceRunResolution(DeviceRunDevice{test::awaitTask(store_->read(deviceJwtStorageKey(kShop))).value(),
                                                           QStringLiteral("dev_1"), QStringLiteral("fp-123456")}));
  EXPECT_EQ(renewals(), 0) << "five days left: no renewal";
  // A mobile_owner token is not used as a device credential even with five days left, though the
  // device id still comes along in the fallback. Up to this point nothing has been announced.
  pair(5 * 86400, "mobile_owner");
  EXPECT_EQ(resolve(), DeviceRunResolution(DeviceRunOperatorFallback{QStringLiteral("dev_1")}));
  EXPECT_TRUE(statuses_.isEmpty());
  // Expiry hands the run to the operator and also leaves a stale status in the store, so the
  // outcome lasts beyond this call.
  pair(-10);
  EXPECT_EQ(resolve(), DeviceRunResolution(DeviceRunOperatorFallback{QStringLiteral("dev_1")}));
  EXPECT_EQ(stored(), DeviceBindingStatus::stale);
  EXPECT_EQ(renewals(), 0) << "an expired token is never renewed";
  test::awaitTask(store_->write(deviceBindingStatusStorageKey(kShop), QStringLiteral("weird")));
  EXPECT_EQ(stored(), DeviceBindingStatus::none);
}

// Two days is under the three-day mark, so resolveForRun() asks the server before it answers, and
// the run gets the new token instead of the one it started with. The new token must be stored as
// well, or the next run would find the old one and renew again.
TEST_F(DeviceBindingTest, TokenBelowThreeDaysIsRenewedFirst) {
  pair(2 * 86400);
  const QString renewed = tokenWith({{"exp", clock_.nowMicros() / 1000000 + 30 * 86400}});
  answerRenewal(LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"token", renewed.toStdString()}}}}));
  const DeviceRunResolution resolution = resolve();
  ASSERT_TRUE(std::holds_alternative<DeviceRunDevice>(resolution));
  EXPECT_EQ(std::get<DeviceRunDevice>(resolution).token, renewed);
  EXPECT_EQ(test::awaitTask(store_->read(deviceJwtStorageKey(kShop))), std::optional<QString>(renewed));
  const test::LoopbackHttpRequest request = server_.server().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/devices/renew"))[0];
  EXPECT_EQ(request.header("X-Device-Fingerprint"), QByteArray("fp-123456"));
  // Compares the whole body, so an extra field fails as well.
  EXPECT_EQ(request.bodyJson(), Json({{"os", "windows"}, {"app_version", "1.2.3"}}));
  ASSERT_FALSE(statuses_.isEmpty());
  EXPECT_EQ(statuses_.last().second, DeviceBindingStatus::active);
}

TEST_F(DeviceBindingTest, FailedRenewalKeepsTheTokenUnlessTheBindingWasStale) {
  pair(2 * 86400);
  const QString current = test::awaitTask(store_->read(deviceJwtStorageKey(kShop))).value();
  // A 503 and a 200 without a token count as the same failure. The old token still has two days
  // left, so the run goes out with it, and nothing is stored against the binding.
  for (const LoopbackHttpResponse &failure : {LoopbackHttpResponse::json(503, R"({"ok":false})"),
                                              LoopbackHttpResponse::json(200, R"({"ok":true,"data":{}})")}) {
    answerRenewal(failure);
    const DeviceRunResolution resolution = resolve();
    ASSERT_TRUE(std::holds_alternative<DeviceRunDevice>(resolution));
    EXPECT_EQ(std::get<DeviceRunDevice>(resolution).token, current);
    EXPECT_EQ(stored(), DeviceBindingStatus::none);
  }
  // Stale with ten days left: every drain tries a renewal, and falls back to the operator until one works.
  pair(10 * 86400);
  // Ten days is well above the renewal mark, so the stale status alone prompts this attempt. The
  // total of three below is the two failures above plus this one.
  test::awaitTask(store_->write(deviceBindingStatusStorageKey(kShop), QStringLiteral("stale")));
  answerRenewal(LoopbackHttpResponse::json(503, R"({"ok":false})"));
  EXPECT_EQ(resolve(), DeviceRunResolution(DeviceRunOperatorFallback{QStringLiteral("dev_1")}));
  EXPECT_EQ(renewals(), 3);
}

TEST_F(DeviceBindingTest, RevocationOnRenewalDeletesTheKeysAndBlocksFromThenOn) {
  pair(2 * 86400);
  answerRenewal(LoopbackHttpResponse::json(403, R"({"ok":false,"error":{"code":"device_revoked"}})"));
  EXPECT_EQ(resolve(), DeviceRunResolution(DeviceRunBlocked{DeviceBindingStatus::revoked}));
  EXPECT_FALSE(test::awaitTask(store_->containsKey(deviceJwtStorageKey(kShop))));
  EXPECT_FALSE(test::awaitTask(store_->containsKey(deviceIdStorageKey(kShop))));
  // The token is gone by now, which by itself would give DeviceRunNone as for an unpaired shop.
  // The status outlives the deleted keys and has to be looked at first.
  EXPECT_EQ(resolve(), DeviceRunResolution(DeviceRunBlocked{DeviceBindingStatus::revoked}));
  EXPECT_EQ(statuses_.last(), std::make_pair(kShop, DeviceBindingStatus::revoked)) << "announced again";
  // A drain sends nothing and touches no row.
  const QString id = enqueue(QStringLiteral("sales"));
  EXPECT_EQ(test::awaitTask(sync(manager()).drainOnce()), 0);
  EXPECT_EQ(server_.pushCount(), 0);
  // The row carries no error because it was not tried; a push that the server refuses does leave
  // one.
  EXPECT_EQ(row(id).lastError, std::nullopt);
}

// The expense is the oldest row, yet the four sales go first: here a drain makes one push with one
// kind of credentials, device rows ahead of operator rows. The second drain finds no sales left
// and takes the expense.
TEST_F(DeviceBindingTest, DeviceAndOperatorRowsEachGoWithTheirOwnCredentials) {
  pair(10 * 86400);
  const QString expense = enqueue(QStringLiteral("expense.create"));
  QStringList sales;
  for (int i = 0; i < 4; ++i) sales.append(enqueue(QStringLiteral("sales"), {{"i", i}}));
  OutboxSync &s = sync(manager());
  EXPECT_EQ(test::awaitTask(s.drainOnce()), 4);
  EXPECT_EQ(test::awaitTask(s.drainOnce()), 1);
  const QList<test::LoopbackHttpRequest> pushes = server_.server().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/sync/push"));
  ASSERT_EQ(pushes.size(), 2);
  EXPECT_EQ(server_.pushedLocalIds()[0], sales);
  // The prefix is the start of tokenWith()'s fixed first part, which tells the device token from
  // the operator's.
  EXPECT_TRUE(pushes[0].header("Authorization").startsWith("Bearer eyJ"));
  EXPECT_EQ(pushes[0].header("X-Device-Fingerprint"), QByteArray("fp-123456"));
  EXPECT_EQ(pushes[0].bodyJson()["device_id"], "dev_1");
  EXPECT_EQ(server_.pushedLocalIds()[1], QStringList{expense});
  EXPECT_EQ(pushes[1].header("Authorization"), QByteArray("Bearer operator-token"));
  EXPECT_FALSE(pushes[1].headers.contains("X-Device-Fingerprint"));
}

TEST_F(DeviceBindingTest, WithoutAnOperatorTokenOperatorRowsWaitAndDeviceRowsGo) {
  pair(10 * 86400);
  // The operator's token sits under a key of its own, so removing it leaves the pairing whole.
  test::awaitTask(store_->remove(QStringLiteral("jwt_") + kShop));
  // More operator rows than a batch holds, oldest first: they must not keep the sale back.
  QStringList expenses;
  // The batch has to be filled from rows that have credentials. Taking the oldest rows and
  // filtering afterwards would leave nothing to send here, and the sale would wait as long as the
  // operator has no token.
  for (int i = 0; i < 6; ++i) expenses.append(enqueue(QStringLiteral("expense.create"), {{"i", i}}));
  const QString sale = enqueue(QStringLiteral("sales"));
  EXPECT_EQ(test::awaitTask(sync(manager()).drainOnce()), 1);
  EXPECT_EQ(server_.pushedLocalIds(), QList<QStringList>{QStringList{sale}});
  EXPECT_EQ(row(expenses[0]).status, QStringLiteral("pending"));
}

TEST_F(DeviceBindingTest, RefusedDevicePushHoldsRowsAndMovesTheBinding) {
  struct Case {
    const char *code;
    DeviceBindingStatus status;
    bool keysKept;
  } cases[] = {{"device_revoked", DeviceBindingStatus::revoked, false},
               {"device_repair_required", DeviceBindingStatus::repairPending, true},
               {"token_expired", DeviceBindingStatus::stale, true}};
  for (const Case &c : cases) {
    // Undoes the previous case: a revoked status left in the store would block the next drain
    // before it pushed. pair() then brings back the keys that revocation deleted.
    test::awaitTask(store_->remove(deviceBindingStatusStorageKey(kShop)));
    pair(10 * 86400);
    // The refused sale of the previous case is still in the outbox and would otherwise go out with
    // the next push.
    db().execute(QStringLiteral("DELETE FROM outbox"));
    const QString id = enqueue(QStringLiteral("sales"));
    // The code comes as a plain string here, while the revoked renewal nests it in an error
    // object.
    server_.server().enqueue(QStringLiteral("POST"), QStringLiteral("/api/sync/push"),
                             LoopbackHttpResponse::json(401, Json{{"ok", false}, {"error", c.code}}));
    // Makes way for a new OutboxSync, so nothing the old one remembers plays into this drain.
    sync_.reset();
    EXPECT_EQ(test::awaitTask(sync(manager()).drainOnce()), 0) << c.code;
    // The row is held with the server's code in its error, for example device_auth_token_expired.
    // Its attempts stay at 0, since the credentials were refused and not the sale.
    EXPECT_EQ(row(id).lastError, std::optional<QString>(QStringLiteral("device_auth_") + QString::fromUtf8(c.code)));
    EXPECT_EQ(row(id).attempts, 0);
    EXPECT_EQ(stored(), c.status) << c.code;
    // Of the three codes, revocation alone deletes the token. The other two keep it for a later
    // renewal or another try.
    EXPECT_EQ(test::awaitTask(store_->containsKey(deviceJwtStorageKey(kShop))), c.keysKept) << c.code;
  }
  // After repair-pending the device token is tried again, and an accepted push makes the binding active.
  test::awaitTask(store_->write(deviceBindingStatusStorageKey(kShop), QStringLiteral("repair_pending")));
  pair(10 * 86400);
  sync_.reset();
  // No row was added since the loop: the one that goes is the sale held by the token_expired case,
  // so a held row is sent once the credentials are accepted again.
  EXPECT_EQ(test::awaitTask(sync(manager()).drainOnce()), 1);
  EXPECT_EQ(stored(), DeviceBindingStatus::none);
  EXPECT_EQ(statuses_.last().second, DeviceBindingStatus::active);
}

// The server has already applied the push when the note about the binding fails. If that error
// escaped before the rows were marked, the sales would stay in the outbox and be pushed a second
// time, so it goes to the error report sink instead.
TEST_F(DeviceBindingTest, AppliedPushStaysSentWhenTheBindingCannotNoteItAndTheFailureIsLogged) {
  QStringList reports;
  // The sink installed here refers to the local reports, so the previous one has to be back in
  // place before this function returns.
  const ErrorReportSink previous = setErrorReportSink([&reports](const ErrorReport &report) { reports.append(report.text); });
  // Opened over store_'s folder, so the manager reads what pair() and the status write below put
  // there through store_.
  const auto readOnlyStore = std::make_shared<ReadOnlyBindingStore>(store_->folder());
  bindingStore_ = readOnlyStore;
  pair(10 * 86400);
  // Not "none": an accepted push writes the binding's status back to active.
  test::awaitTask(store_->write(deviceBindingStatusStorageKey(kShop), QStringLiteral("repair_pending")));
  const QStringList sales{enqueue(QStringLiteral("sales"), {{"i", 1}}), enqueue(QStringLiteral("sales"), {{"i", 2}})};
  readOnlyStore->readOnly = true;

  EXPECT_EQ(test::awaitTask(sync(manager()).drainOnce()), 2);
  for (const QString &id : sales) {
    EXPECT_EQ(row(id).status, QStringLiteral("sent")) << id.toStdString();
    EXPECT_EQ(row(id).attempts, 0) << id.toStdString();
    EXPECT_EQ(row(id).lastError, std::nullopt) << id.toStdString();
    EXPECT_EQ(server_.applyCount(id), 1) << id.toStdString();
  }
  EXPECT_EQ(test::awaitTask(sync(manager()).drainOnce()), 0);
  EXPECT_EQ(server_.pushCount(), 1) << "nothing the server holds is pushed again";
  // The old status is still there: the write did fail, and the sales were marked as sent in spite
  // of it.
  EXPECT_EQ(test::awaitTask(store_->read(deviceBindingStatusStorageKey(kShop))),
            std::optional<QString>(QStringLiteral("repair_pending")));
  // Comes ahead of the ASSERT, which would leave the function early on a failure.
  setErrorReportSink(previous);
  // Two sales went out in one push and gave one report, so the binding is noted per push and not
  // per row.
  ASSERT_EQ(reports.size(), 1) << reports.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(reports[0].contains(QStringLiteral("disk full")));
  EXPECT_TRUE(reports[0].contains(QStringLiteral("[context: sync.bookkeeping]")));
}

TEST(DeviceErrorCode, ReadsTheCodeFromEitherShape) {
  EXPECT_EQ(deviceErrorCodeOf(Json({{"error", "device_revoked"}})), QStringLiteral("device_revoked"));
  EXPECT_EQ(deviceErrorCodeOf(Json({{"error", {{"code", "device_repair_required"}}}})),
            QStringLiteral("device_repair_required"));
  // Neither a null nor an array has an error entry to look up, and an empty string or a numeric
  // code is no usable code. These end as unknown, so a caller gets a code to work with instead of
  // an exception.
  for (const Json &body : {Json(nullptr), Json::array(), Json({{"error", ""}}), Json({{"error", {{"code", 3}}}})}) {
    EXPECT_EQ(deviceErrorCodeOf(body), QStringLiteral("unknown")) << body.dump();
  }
  // A missing body, as opposed to the JSON null above, ends the same way.
  EXPECT_EQ(deviceErrorCodeOf(std::nullopt), QStringLiteral("unknown"));
}

}  // namespace
}  // namespace tavro::outbox_test
