// The drain against a loopback push server and a real outbox table: batching, per-row verdicts, whole-batch
// failures, back-off, idempotent re-pushes and rows that must not block the queue.
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"

#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/services/report_error.h"

#include <QCoreApplication>

namespace tavro::outbox_test {
namespace {

using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Drives the outbox drain from queued rows through a loopback push server and back to the rows'
// status, attempts and last error. A test queues rows, tells the server how to answer, drains, and
// then reads the table, the recorded pushes and the reports and rejection events collected here.
// The drain's result is the number of rows that were sent. The error sink is swapped for the
// length of a test and has to be put back. Timer tests move a manual clock by hand, while the HTTP
// exchange needs the real event loop to turn.
class OutboxDrain : public OutboxSyncFixture {
 protected:
  // The base set-up runs first, since the listener is added to its events_ object.
  void SetUp() override {
    OutboxSyncFixture::SetUp();
    previousSink_ = setErrorReportSink([this](const ErrorReport &report) { reports_.append(report.text); });
    listenId_ = events_->listen([this](const RejectedRecord &record) { events_seen_.append(record); });
  }
  // The sink's lambda holds this fixture, so the previous sink returns before the rest is torn
  // down; a later report would otherwise reach a dead object.
  void TearDown() override {
    setErrorReportSink(previousSink_);
    OutboxSyncFixture::TearDown();
  }
  // The closing bracket is part of the searched text, so a context that merely begins with the
  // same words is not counted.
  int reportsWith(const QString &context) const {
    int n = 0;
    for (const QString &text : reports_) n += text.contains(QStringLiteral("[context: ") + context + QLatin1Char(']'));
    return n;
  }
  // Rejection events are looked at only after the event loop has turned, so that a listener call
  // that was posted rather than made directly has run.
  void settleEvents() { QCoreApplication::processEvents(); QCoreApplication::processEvents(); }

  ErrorReportSink previousSink_;
  QStringList reports_;
  QList<RejectedRecord> events_seen_;
  int listenId_ = 0;
};

TEST_F(OutboxDrain, SevenRowsGoAsFiveThenTwoAboutASecondApartOnTheTimer) {
  QStringList ids;
  for (int i = 0; i < 7; ++i) ids.append(enqueue(QStringLiteral("customer.create"), {{"n", i}}));
  // This only arms a timer: nothing is pushed until the manual clock is moved to the due time.
  sync().scheduleDrain(0);
  const auto firstDue = timers_.nextDueMicros();
  ASSERT_TRUE(firstDue);
  const qint64 start = clock_.nowMicros();
  timers_.advance(std::chrono::microseconds(*firstDue - start));
  // The push runs over a real socket, so the event loop has to turn until the drain has finished
  // and armed its next timer.
  ASSERT_TRUE(test::processEventsUntil([&] { return timers_.pendingTimerCount() > 0; }));
  ASSERT_EQ(server_.pushedLocalIds().size(), 1);
  EXPECT_EQ(server_.pushedLocalIds()[0], ids.mid(0, 5));
  // Rows got through, so the next try is attempt 0 again: about one second later.
  const qint64 gap = *timers_.nextDueMicros() - clock_.nowMicros();
  // The bounds are in microseconds: a base of one second with 20 percent of jitter either way
  // gives 800000 to 1200000.
  EXPECT_GE(gap, 800000);
  EXPECT_LE(gap, 1200000);
  timers_.advance(std::chrono::microseconds(gap));
  ASSERT_TRUE(test::processEventsUntil([&] { return row(ids[6]).status == QLatin1String("sent"); }));
  ASSERT_EQ(server_.pushedLocalIds().size(), 2);
  EXPECT_EQ(server_.pushedLocalIds()[1], ids.mid(5, 2));
  // The last row is marked sent before the drain is over, so wait for its end before counting
  // timers.
  test::processEventsUntil([&] { return !sync().isDraining(); });
  EXPECT_EQ(timers_.pendingTimerCount(), 0) << "nothing left: the chain stops";
  // The push itself: operator token, the installation's device id, the row's own fields.
  const test::LoopbackHttpRequest request = server_.server().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/sync/push"))[0];
  EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer operator-token"));
  EXPECT_FALSE(request.headers.contains("X-Device-Fingerprint"));
  const Json body = request.bodyJson();
  // The device id in the body has to be the one kept in the store, not one made up for the push.
  EXPECT_EQ(QString::fromStdString(body["device_id"].get<std::string>()),
            test::awaitTask(store_->read(QStringLiteral("device_id"))).value_or(QString()));
  EXPECT_EQ(body["records"][0]["payload"], Json({{"n", 0}}));
  EXPECT_EQ(body["records"][0]["created_at_device"], "2025-01-01T00:00:00.000Z");
}

TEST_F(OutboxDrain, EachRejectionIsMarkedByItsVerdict) {
  struct Case {
    const char *what;
    Json rejection;   // null: accepted
    QString status;
    qint64 attempts;
    QString lastError;
    bool eventNow;
  };
  // The expected values are those after two drains. The row in progress is sent again without
  // being counted, so it stays at 0, while stock_locked is counted each time and reaches 2. The
  // forbidden row is held after the first refusal. In the parked row's error, U+001F separates the
  // reason from its details, which are kept as compact JSON.
  const Case cases[] = {
      {"accepted", nullptr, "sent", 0, QString(), false},
      {"sale in progress", {{"reason", "sale_in_progress"}, {"retriable", true}}, "pending", 0, "sale_in_progress", false},
      {"forbidden", {{"reason", "forbidden"}, {"message", "no"}}, "pending", 0, "rejected:forbidden", true},
      // Retried on its own in the second drain as well: counted twice.
      {"other retriable", {{"reason", "stock_locked"}, {"retriable", true}}, "pending", 2, "rejected:stock_locked", false},
      {"parked", {{"reason", "already_voided"}, {"details", {{"sale", "s1"}}}}, "failed", 1,
       QStringLiteral("rejected:already_voided\u001F{\"sale\":\"s1\"}"), true},
      {"final", {{"reason", "bad_total"}}, "pending", 1, "rejected:bad_total", true},
  };
  QStringList ids;
  for (const Case &c : cases) {
    ids.append(enqueue(QStringLiteral("customer.create"), {{"what", c.what}}));
    // A null rejection sets nothing, so the server accepts that row as it does by default.
    if (!c.rejection.is_null()) server_.reject(ids.last(), c.rejection);
  }
  // The sixth goes in a second batch: each batch holds at most 5.
  EXPECT_EQ(drain(), 1);
  // Nothing new is sent: the one acceptable row went in the first drain, and the others are
  // refused again or no longer pushed.
  EXPECT_EQ(drain(), 0);
  settleEvents();
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const RowState state = row(ids[i]);
    EXPECT_EQ(state.status, cases[i].status) << cases[i].what;
    EXPECT_EQ(state.attempts, cases[i].attempts) << cases[i].what;
    EXPECT_EQ(state.lastError.value_or(QString()), cases[i].lastError) << cases[i].what;
  }
  QStringList reasons;
  for (const RejectedRecord &event : events_seen_) reasons.append(event.reason);
  // The first two events come from the first batch, the third from the batch with the sixth row.
  // The two retriable refusals raise none, and the forbidden row raises one, not two, as it is not
  // pushed again.
  EXPECT_EQ(reasons, (QStringList{"forbidden", "already_voided", "bad_total"}));
  EXPECT_EQ(events_seen_[0].message, std::optional<QString>(QStringLiteral("no")));
  EXPECT_EQ(events_seen_[0].kind, QStringLiteral("customer.create"));
}

TEST_F(OutboxDrain, RetriableRejectionRaisesItsEventOnlyWhenTheRowTurnsFailed) {
  const QString id = enqueue(QStringLiteral("customer.create"));
  // Without a count the refusal stands for every push, so the row gains one attempt per drain.
  server_.reject(id, {{"reason", "stock_locked"}, {"retriable", true}});
  for (int i = 0; i < 9; ++i) drain();
  settleEvents();
  EXPECT_TRUE(events_seen_.isEmpty());
  EXPECT_EQ(row(id).status, QStringLiteral("pending"));
  // The tenth attempt is the limit: this drain turns the row failed and brings both the single
  // event and the single report.
  drain();
  settleEvents();
  EXPECT_EQ(row(id).status, QStringLiteral("failed"));
  EXPECT_EQ(row(id).attempts, 10);
  ASSERT_EQ(events_seen_.size(), 1);
  EXPECT_EQ(reportsWith(QStringLiteral("sync.terminal_failed")), 1);
}

TEST_F(OutboxDrain, UnknownKindInTheAcceptedListIsARejection) {
  const QString id = enqueue(QStringLiteral("theme.apply"));
  // The record is in the accepted list, but its kind comes back as unknown. The drain has to look
  // at the kind and not take the listing alone as success.
  server_.acceptWith(id, {{"kind", "unknown"}});
  EXPECT_EQ(drain(), 0);
  settleEvents();
  EXPECT_EQ(row(id).lastError, std::optional<QString>(QStringLiteral("rejected:kind_unknown")));
  EXPECT_EQ(row(id).attempts, 1);
  ASSERT_EQ(events_seen_.size(), 1);
  // The event carries the kind from the server's answer, not the theme.apply the row was queued
  // with.
  EXPECT_EQ(events_seen_[0].kind, QStringLiteral("unknown"));
}

TEST_F(OutboxDrain, RowLeftOutOfTheAnswerIsHeldThenCounted) {
  const QString id = enqueue(QStringLiteral("customer.create"));
  // The server still applies the row and only leaves it out of the answer, as the single apply at
  // the end confirms.
  server_.omitFromAnswer(id);
  drain();
  drain();
  EXPECT_EQ(row(id).status, QStringLiteral("pending"));
  // Two answers in a row without the row cost it no attempt; the third and the fourth count one
  // each, which gives 2 below.
  EXPECT_EQ(row(id).attempts, 0);
  EXPECT_EQ(row(id).lastError, std::optional<QString>(QStringLiteral("missing_in_answer")));
  drain();
  drain();
  EXPECT_EQ(row(id).attempts, 2) << "from the third drain in a row on it counts";
  // Once the server answers for it again, it is sent (the server re-acknowledges the applied id).
  server_.omitFromAnswer(id, 0);
  EXPECT_EQ(drain(), 1);
  EXPECT_EQ(row(id).status, QStringLiteral("sent"));
  EXPECT_EQ(server_.applyCount(id), 1);
}

// Answers that say nothing about the row itself (an HTML page, 503, 429, 408) leave attempts at 0.
// An envelope that is not ok and a 422 count one. In both groups the row stays pending with the
// cause in its last error.
TEST_F(OutboxDrain, WholeRequestFailuresMarkEveryRowAlike) {
  struct Case {
    const char *what;
    LoopbackHttpResponse response;
    qint64 attempts;
    QString lastError;
    const char *context;  // a report expected under it, or null
  };
  const Case cases[] = {
      {"HTML page", LoopbackHttpResponse::text(200, "<html>blocked</html>", "text/html"), 0, "non_json_body",
       "sync.non_json_body"},
      {"outage", LoopbackHttpResponse::json(503, R"({"ok":false})"), 0, "http_503", nullptr},
      {"rate limit", LoopbackHttpResponse::json(429, R"({"ok":false})"), 0, "http_429", nullptr},
      {"request timeout", LoopbackHttpResponse::json(408, R"({"ok":false})"), 0, "http_408", nullptr},
      {"envelope not ok", LoopbackHttpResponse::json(200, R"({"ok":false})"), 1, "envelope_not_ok",
       "sync.envelope_not_ok"},
      {"one-row refusal", LoopbackHttpResponse::json(422, R"({"ok":false})"), 1, "http_422", "sync.http_4xx"},
  };
  for (const Case &c : cases) {
    // The table is emptied for each case, so the push holds one row. With a single row there is
    // nothing to split, and the 422 is charged to it at once.
    db().execute(QStringLiteral("DELETE FROM outbox"));
    reports_.clear();
    const QString id = enqueue(QStringLiteral("customer.create"));
    // The queued answer serves one request only, so it has to be set before the drain and does not
    // leak into the next case.
    server_.server().enqueue(QStringLiteral("POST"), QStringLiteral("/api/sync/push"), c.response);
    const int bumpsBefore = bumps_;
    EXPECT_EQ(drain(), 0) << c.what;
    EXPECT_EQ(row(id).status, QStringLiteral("pending")) << c.what;
    EXPECT_EQ(row(id).attempts, c.attempts) << c.what;
    EXPECT_EQ(row(id).lastError.value_or(QString()), c.lastError) << c.what;
    // A drain that sends nothing still signals the change exactly once.
    EXPECT_EQ(bumps_, bumpsBefore + 1) << c.what;
    if (c.context) {
      EXPECT_EQ(reportsWith(QString::fromUtf8(c.context)), 1) << c.what;
    }
  }
}

TEST_F(OutboxDrain, TenthRefusedDrainTurnsTheRowFailedAndReportsIt) {
  const QString id = enqueue(QStringLiteral("customer.create"));
  // A one-row batch uses up one of these answers per drain, so ten of them cover the ten drains
  // below.
  for (int i = 0; i < 10; ++i) {
    server_.server().enqueue(QStringLiteral("POST"), QStringLiteral("/api/sync/push"),
                             LoopbackHttpResponse::json(422, R"({"ok":false})"));
  }
  for (int i = 0; i < 9; ++i) drain();
  EXPECT_EQ(row(id).status, QStringLiteral("pending"));
  EXPECT_EQ(reportsWith(QStringLiteral("sync.terminal_failed")), 0);
  drain();
  EXPECT_EQ(row(id).status, QStringLiteral("failed"));
  EXPECT_EQ(row(id).attempts, 10);
  EXPECT_EQ(reportsWith(QStringLiteral("sync.terminal_failed")), 1);
  // The report sums up the rows that turned failed by their number and kinds.
  EXPECT_TRUE(reports_.last().contains(QStringLiteral("n=1 kinds=customer.create")));
}

TEST_F(OutboxDrain, RefusedBatchIsRetriedRowByRowSoOnlyTheBadRowCounts) {
  const QString good1 = enqueue(QStringLiteral("customer.create"));
  const QString bad = enqueue(QStringLiteral("customer.create"), {{"bad", true}});
  const QString good2 = enqueue(QStringLiteral("customer.create"));
  // The whole request is refused as soon as the bad row is in it, whatever else it holds. The name
  // is captured by value for use while the drain runs.
  server_.server().route(QStringLiteral("POST"), QStringLiteral("/api/sync/push"),
                         [bad](const test::LoopbackHttpRequest &request) {
                           const Json body = request.bodyJson();
                           for (const Json &record : body["records"]) {
                             if (record["local_id"] == bad.toStdString()) {
                               return LoopbackHttpResponse::json(400, R"({"ok":false,"error":"bad"})");
                             }
                           }
                           // Everything else goes to the applying server.
                           Json records = Json::array();
                           // The records are accepted by echoing their local id and kind. The kind
                           // matters, because an accepted record whose kind is unknown counts as
                           // rejected.
                           for (const Json &record : body["records"]) {
                             records.push_back({{"local_id", record["local_id"]}, {"kind", record["kind"]}});
                           }
                           return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"records", records}}}});
                         });
  EXPECT_EQ(drain(), 2);
  EXPECT_EQ(row(good1).status, QStringLiteral("sent"));
  EXPECT_EQ(row(good2).status, QStringLiteral("sent"));
  EXPECT_EQ(row(bad).status, QStringLiteral("pending"));
  // The bad row was in two refused pushes, the batch and its own, yet counts once: the refusal of
  // the batch is charged to no row.
  EXPECT_EQ(row(bad).attempts, 1);
  EXPECT_EQ(row(bad).lastError, std::optional<QString>(QStringLiteral("http_400")));
  EXPECT_EQ(server_.pushCount(), 4) << "the batch, then each of its three rows";
}

TEST_F(OutboxDrain, OperatorRefusalHoldsRowsAndReportsOnceUntilAPushSucceeds) {
  const QString id = enqueue(QStringLiteral("customer.create"));
  for (int i = 0; i < 3; ++i) {
    server_.server().enqueue(QStringLiteral("POST"), QStringLiteral("/api/sync/push"),
                             LoopbackHttpResponse::json(401, R"({"ok":false,"error":"unauthorized"})"));
  }
  // Three refusals leave the row at 0 attempts, since the fault lies with the operator's sign-in
  // and not with the row. The report is made once, whereas the callback is told true on each
  // drain.
  for (int i = 0; i < 3; ++i) drain();
  EXPECT_EQ(row(id).attempts, 0);
  EXPECT_EQ(row(id).lastError, std::optional<QString>(QStringLiteral("operator_auth_401")));
  EXPECT_EQ(reportsWith(QStringLiteral("sync.auth_broken")), 1);
  EXPECT_EQ(authBrokenCalls_, (QList<bool>{true, true, true}));
  // The three queued answers are used up, so this push reaches the normal handler, succeeds and
  // tells the callback false.
  EXPECT_EQ(drain(), 1);
  EXPECT_EQ(authBrokenCalls_.last(), false);
}

TEST_F(OutboxDrain, DroppedConnectionAfterApplyingResendsSameIdsAndAppliesOnce) {
  const SaleInput sale = threeLineSale();
  for (const CartLine &line : sale.cart.lines) insertStockedBatch(db(), line.product.id, line.batch.id, 100);
  writer_->enqueueSale(sale);
  const QList<OutboxRecord> rows = writer_->pending(100, kShop);
  // One sale spreads over nine rows, more than a batch of five, so it needs at least two pushes.
  ASSERT_EQ(rows.size(), 9);
  // The server applies the first batch and then cuts the connection, so the device cannot tell
  // that the rows arrived.
  server_.dropConnectionAfterNextApply();
  EXPECT_EQ(drain(), 0);
  for (const OutboxRecord &record : writer_->pending(100, kShop)) {
    EXPECT_EQ(row(record.localId).attempts, 0) << "a dropped connection is transient";
  }
  // Drain until one sends nothing: five rows, then the other four, then none.
  while (drain() > 0) {
  }
  for (const OutboxRecord &record : rows) {
    // The first five rows were pushed twice but applied once, because the server recognises their
    // local ids. New ids on a second push would book them again.
    EXPECT_EQ(server_.applyCount(record.localId), 1) << record.kind.toStdString();
    EXPECT_EQ(row(record.localId).status, QStringLiteral("sent"));
  }
  const QList<QStringList> pushes = server_.pushedLocalIds();
  ASSERT_GE(pushes.size(), 2);
  EXPECT_EQ(pushes[0], pushes[1]) << "re-pushed with the same local ids";
}

TEST_F(OutboxDrain, RowWaitingForTheUserNeitherBlocksTheQueueNorLetsItsRecordGoAhead) {
  // Five unrelated rows held for the user must not take the batch's place.
  QStringList held;
  for (int i = 0; i < 5; ++i) {
    held.append(enqueue(QStringLiteral("customer.create")));
    server_.reject(held.last(), {{"reason", "forbidden"}});
  }
  // The five rows would fill a whole batch. From here on they are held, and the drains below have
  // to look past them.
  EXPECT_EQ(drain(), 0);
  const SaleInput sale = threeLineSale();
  for (const CartLine &line : sale.cart.lines) insertStockedBatch(db(), line.product.id, line.batch.id, 100);
  const QString saleId = writer_->enqueueSale(sale);
  // The count of 1 refuses the header just once, so that it gets through after the user's retry.
  server_.reject(saleId, {{"reason", "forbidden"}}, 1);
  const QString later = enqueue(QStringLiteral("customer.create"));

  // The first batch is the sale's header and its next four rows; the header is held for the user.
  EXPECT_EQ(drain(), 4);
  EXPECT_EQ(row(saleId).lastError, std::optional<QString>(QStringLiteral("rejected:forbidden")));
  // Now the sale's remaining rows wait behind their header, and the unrelated later row goes.
  EXPECT_EQ(drain(), 1);
  EXPECT_EQ(server_.pushedLocalIds().last(), QStringList{later});
  QStringList waiting;
  for (const OutboxRecord &record : writer_->pending(100, kShop)) {
    if (!held.contains(record.localId) && record.localId != saleId) waiting.append(record.localId);
  }
  // Of the sale's nine rows, four were sent beside the header and the header is held, which leaves
  // 9 - 4 - 1 = 4 waiting.
  EXPECT_EQ(waiting.size(), 4);
  EXPECT_EQ(drain(), 0) << "nothing else can go";

  // The user retries the header: it goes first, its remaining rows after it in their order.
  const qint64 headerRow = db().queryOne(QStringLiteral("SELECT id FROM outbox WHERE local_id = ?"), saleId)->at(0).asInt();
  // The retry takes the table's own row id, not the local id, and works on a held row although its
  // status is still pending.
  ASSERT_TRUE(writer_->requeueFailed(headerRow, kShop));
  // Freeing the header frees its four followers in the same batch: 1 + 4 = 5.
  EXPECT_EQ(drain(), 5);
  EXPECT_EQ(server_.pushedLocalIds().last(), QStringList{saleId} + waiting);
}

TEST_F(OutboxDrain, LaterRowsOfHeldSalesNeverCrowdOutARowThatCanGo) {
  // Three sales of 40 lines and one tender each (82 rows apiece) whose headers the server holds for the user:
  // their remaining rows wait, and there are more of them than one drain looks through.
  QStringList headers;
  for (int s = 0; s < 3; ++s) {
    SaleInput sale = threeLineSale();
    sale.localSaleNo = QStringLiteral("L-%1").arg(s + 1);
    sale.cart.lines.clear();
    for (int i = 0; i < 40; ++i) {
      // Product and batch names include the sale's number, so the three sales share no stock.
      const QString product = QStringLiteral("p%1-%2").arg(s).arg(i);
      const QString batch = QStringLiteral("b%1-%2").arg(s).arg(i);
      insertStockedBatch(db(), product, batch, 10);
      sale.cart.lines.append(stockLine(product, batch, 1));
    }
    sale.tenders.resize(1);
    // The lines were replaced, so the one remaining tender is set anew: 40 * 1000 = 40000.
    sale.tenders[0].amount = Money(40 * 1000);
    headers.append(writer_->enqueueSale(sale));
    server_.reject(headers.last(), {{"reason", "forbidden"}});
  }
  const QString customer = enqueue(QStringLiteral("customer.create"));

  // Up to 3 * 82 = 246 rows stand ahead of the customer's. The limit of 30 drains makes the test
  // fail instead of running forever if that row is never reached.
  for (int i = 0; i < 30 && row(customer).status == QLatin1String("pending"); ++i) drain();
  EXPECT_EQ(row(customer).status, QStringLiteral("sent"));
  EXPECT_EQ(server_.applyCount(customer), 1);
  for (const QString &header : headers) {
    EXPECT_EQ(row(header).lastError, std::optional<QString>(QStringLiteral("rejected:forbidden")));
    EXPECT_EQ(server_.applyCount(header), 0);
  }
}

TEST_F(OutboxDrain, SecondDrainDuringARunningOneJoinsIt) {
  const QString id = enqueue(QStringLiteral("customer.create"));
  const std::string accepted = R"({"ok":true,"data":{"records":[{"local_id":")" + id.toStdString() +
                               R"(","kind":"customer.create","server_id":"srv_1"}],"rejected_records":[]}})";
  // The delay of 200 ms keeps the first push under way while the second drain is asked for.
  server_.server().enqueue(QStringLiteral("POST"), QStringLiteral("/api/sync/push"),
                           LoopbackHttpResponse::json(200, accepted.c_str()).withDelay(200));
  // A QCoro task starts running when it is called, so the drain is already in progress on the next
  // line, before anything awaits it.
  QCoro::Task<int> first = sync().drainOnce();
  EXPECT_TRUE(sync().isDraining());
  // The joiner waits for the running push and learns its outcome; no second push goes out.
  EXPECT_EQ(test::awaitTask(sync().drainOnce()), 1);
  EXPECT_EQ(test::awaitTask(std::move(first)), 1);
  EXPECT_EQ(server_.pushCount(), 1);
  EXPECT_EQ(sync().serverIdFor(id), std::optional<QString>(QStringLiteral("srv_1")));
  EXPECT_FALSE(sync().isDraining());
  EXPECT_EQ(afterDrains_, 1) << "the media queue is kicked once the drain that ran is over";
}

TEST_F(OutboxDrain, AcceptedSaleTeachesServerIdsAndNumbers) {
  const QString id = enqueue(QStringLiteral("sales"));
  // These fields are added to the server's usual answer, whose server id is srv_ followed by the
  // local id.
  server_.acceptWith(id, {{"sale_no", "S-0042"}, {"on_account_balance_after_minor", 1250.6}, {"balance_as_of", "t1"}});
  EXPECT_EQ(drain(), 1);
  EXPECT_EQ(sync().serverIdFor(id), std::optional<QString>(QStringLiteral("srv_") + id));
  EXPECT_EQ(sync().saleNoFor(id), std::optional<QString>(QStringLiteral("S-0042")));
  // The balance arrives as a fraction and is rounded to whole minor units: 1250.6 becomes 1251. It
  // is kept together with its balance_as_of mark.
  EXPECT_EQ(sync().khataBalanceFor(id), std::optional<KhataBalance>(KhataBalance{QStringLiteral("t1"), 1251}));
  EXPECT_EQ(sync().saleNoFor(QStringLiteral("other")), std::nullopt);
}

// Approval data is needed only until the server has given its verdict. Afterwards the stored
// payload is rewritten without it, for sent rows and for a row that failed for good, at the top
// level and inside fields. The other values stay, and the comparison is of the exact text.
TEST_F(OutboxDrain, SentAndParkedRowsLoseAttestations) {
  const QString sale = enqueue(QStringLiteral("sales"), {{"override_pin", "4321"}, {"total_minor", 5}});
  const QString drop = enqueue(QStringLiteral("cash_drop.create"),
                               {{"fields", {{"manager_pin_hash", "h"}, {"approval", {{"by", "m"}}}, {"amount", 1}}}});
  const QString parked = enqueue(QStringLiteral("cash_drop.reverse"), {{"manager_pin_hash", "h"}, {"id", "cd1"}});
  server_.reject(parked, {{"reason", "already_cancelled"}});
  drain();
  EXPECT_EQ(row(sale).payload, QStringLiteral(R"({"total_minor":5})"));
  EXPECT_EQ(row(drop).payload, QStringLiteral(R"({"fields":{"amount":1}})"));
  EXPECT_EQ(row(parked).status, QStringLiteral("failed"));
  EXPECT_EQ(row(parked).payload, QStringLiteral(R"({"id":"cd1"})"));
}

TEST(OutboxBackoff, BasesDoubleToSixtySecondsWithinTwentyPercentAndRepeatPerSeed) {
  // The base doubles from 1000 ms and is capped: attempt 6 would give 64000 and gets 60000. The
  // jitter range is taken from the capped base, so up to 72000 is accepted there.
  const qint64 bases[] = {1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000};
  // The seeds include both ends of the 32-bit range and the lone top bit, where a signed
  // conversion or an overflow would push the delay out of its range.
  for (std::uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu, 0x80000000u}) {
    for (int attempt = 0; attempt < 9; ++attempt) {
      const qint64 delay = backoffWithJitter(attempt, seed).count();
      EXPECT_GE(delay, bases[attempt] * 8 / 10) << seed << " " << attempt;
      EXPECT_LE(delay, bases[attempt] * 12 / 10) << seed << " " << attempt;
      // The same attempt and seed have to give the same delay, so the function may not draw on a
      // clock or on hidden state.
      EXPECT_EQ(delay, backoffWithJitter(attempt, seed).count());
    }
  }
  // The jitter moves both ways and depends on the seed.
  bool below = false, above = false, differs = false;
  // One seed on either side of 8000 and one pair of neighbouring seeds that differ are enough; two
  // seeds may well share a delay.
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    const qint64 delay = backoffWithJitter(3, seed).count();
    below = below || delay < 8000;
    above = above || delay > 8000;
    differs = differs || delay != backoffWithJitter(3, seed + 1).count();
  }
  EXPECT_TRUE(below && above && differs);
}

}  // namespace
}  // namespace tavro::outbox_test
