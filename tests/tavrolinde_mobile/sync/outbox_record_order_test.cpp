// A record's steps reach the server in their order: while an earlier step is held for the user, the later
// ones wait (not sent, not counted, no event) without holding up other records, and a retry of the held step
// lets them all go. Against a loopback server that keeps each record's steps as it applies them and, as the
// server does, refuses a step whose earlier steps it does not hold.
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"

#include "tavrolinde_mobile/src/db/operation_rows.h"
#include "tests/support/event_loop.h"
#include "tests/support/temp_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>

#include <functional>

namespace tavro::outbox_test {
namespace {

using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// One step as its writer queues it: through OutboxWriter::enqueue, or (with `rowId`) as the repositories that
// write their own rows inside their transactions do.
struct Step {
  QString kind;
  Json payload;
  // Empty for a step queued through the writer, whose enqueue returns the local id; otherwise it
  // becomes the row's local id as given.
  QString rowId;
};

// The server's books: for each record (named by the test) the local ids of the steps it applied, in order.
class RecordBooks {
 public:
  // A step's position in the list is the number of steps that must be applied before it. Call this
  // once the local ids are known and before the first drain; an id that was not registered counts
  // as the first step of a record named after itself.
  void expect(const QString &record, const QStringList &steps) {
    for (int i = 0; i < steps.size(); ++i) {
      recordOf_.insert(steps[i], record);
      stepOf_.insert(steps[i], i);
    }
  }
  // The handler holds `this`, so the books must stay at the same address while the server can call
  // them. Assigning a fresh RecordBooks to the member keeps the address and resets the contents.
  void install(test::LoopbackHttpServer &server) {
    server.route(QStringLiteral("POST"), QStringLiteral("/api/sync/push"),
                 [this](const LoopbackHttpRequest &request) { return answer(request.bodyJson()); });
  }

  // Local ids refused for the user's role. Emptying the set before a requeue is what lets a held
  // step through.
  QSet<QString> forbidden;
  QHash<QString, QStringList> books;
  // Takes in each id as it arrives, repeats and refused ones included, so it can prove that a step
  // was not even sent, beyond not being applied.
  QStringList pushed;
  // Steps that came before their turn. An empty list proves that the client kept the order by
  // itself, without the server having to refuse anything.
  QStringList refusedOutOfOrder;

 private:
  // Rows are handled in request order against the same books: a step applied early in a push
  // clears the way for the next one in that push, and a refused one leaves those behind it out of
  // order.
  LoopbackHttpResponse answer(const Json &body) {
    Json accepted = Json::array();
    Json rejected = Json::array();
    for (const Json &record : body["records"]) {
      const QString localId = QString::fromStdString(record.value("local_id", ""));
      const std::string kind = record.value("kind", "");
      pushed.append(localId);
      const QString name = recordOf_.value(localId, localId);
      QStringList &applied = books[name];
      // Asked first, because a repeat would fail the count below: a resent first step finds one
      // step applied and not zero. It is accepted again without being booked twice.
      if (applied.contains(localId)) {
        accepted.push_back({{"local_id", localId.toStdString()}, {"kind", kind}});
        continue;
      }
      if (forbidden.contains(localId)) {
        rejected.push_back({{"local_id", localId.toStdString()}, {"kind", kind}, {"reason", "forbidden"},
                            {"message", "Your role may not do this"}});
        continue;
      }
      // The size of the list is the index of the step due next. With nothing applied, a transfer's
      // send (index 1) meets 0 != 1 and is refused as not_found; after the create it meets 1 == 1
      // and passes.
      if (applied.size() != stepOf_.value(localId, 0)) {
        refusedOutOfOrder.append(localId);
        rejected.push_back({{"local_id", localId.toStdString()}, {"kind", kind}, {"reason", "not_found"},
                            {"message", "The record this step belongs to is unknown"}});
        continue;
      }
      applied.append(localId);
      accepted.push_back({{"local_id", localId.toStdString()}, {"kind", kind},
                          {"server_id", "srv_" + localId.toStdString()}});
    }
    // The status is 200 even when no row was accepted: the refusal of a row is told in the lists,
    // while an error status would speak for the push as a whole.
    return LoopbackHttpResponse::json(
        200, Json{{"ok", true}, {"data", {{"records", accepted}, {"rejected_records", rejected}}}});
  }

  QHash<QString, QString> recordOf_;
  QHash<QString, int> stepOf_;
};

// Each case is one chain of steps the server takes only in this order (a booking after its unit's create, a
// test drive after its lead's create).
struct MultiStepCase {
  const char *name;
  // A function rather than a ready list, so that each call draws new uuids and the rows of one run
  // cannot collide with those of another.
  std::function<QList<Step>()> steps;
};

QString uuid() { return newOperationUuid(); }

// RecordBooks reads just the local id and the kind, so the payloads matter to the client, which
// has to find out which rows belong together. Steps with a third value are inserted under that
// local id; those ending in {} go through the writer.
QList<MultiStepCase> multiStepCases() {
  return {
      {"stock_transfer", [] {
         const QString t = uuid();
         return QList<Step>{
             {"stock_transfer.create", {{"local_id", t.toStdString()}, {"from_branch_id", "b1"}, {"to_branch_id", "b2"},
                                        {"items", Json::array({{{"batch_id", "x"}, {"product_id", "p"}, {"qty", 4}}})}},
              "xfer-create-" + t},
             {"stock_transfer.send", {{"local_id", t.toStdString()}, {"manager_user_id", "u1"}}, "xfer-send-" + t},
             {"stock_transfer.receive", {{"local_id", t.toStdString()}, {"manager_user_id", "u1"}}, "xfer-receive-" + t}};
       }},
      {"batch_receipt", [] {
         const QString r = uuid();
         return QList<Step>{{"batch_receipt.create", {{"local_id", r.toStdString()}, {"items", Json::array()}}, "breceipt-create-" + r},
                            {"batch_receipt.finalize", {{"local_id", r.toStdString()}}, "breceipt-finalize-" + r}};
       }},
      {"grn_of_a_receipt", [] {
         const QString g = "grn_" + uuid();
         return QList<Step>{{"grn.create", {{"id", g.toStdString()}, {"supplier_id", "s1"}, {"lines", Json::array()}}, "grn-create-" + g},
                            {"grn.finalize", {{"id", g.toStdString()}}, "grn-finalize-" + g}};
       }},
      {"grn_of_the_purchasing_form", [] {
         // One value under two names: client_temp_id in the create, id in the finalize. The chain
         // above uses "id" in both, so either spelling has to lead to one record.
         const std::string g = ("grn_tmp_" + uuid()).toStdString();
         return QList<Step>{{"grn.create", {{"client_temp_id", g}, {"supplier_id", "s1"}}, {}},
                            {"grn.finalize", {{"id", g}, {"manager_user_id", "u1"}}, {}}};
       }},
      {"purchase_order", [] {
         // The create carries both an id and a temporary id. The later steps name the id as po_id
         // and nothing refers to po_tmp_1, so a record keyed by the temporary id alone would leave
         // them unlinked.
         const std::string p = ("po_" + uuid()).toStdString();
         return QList<Step>{{"po.create", {{"id", p}, {"client_temp_id", "po_tmp_1"}, {"supplier_id", "s1"}}, {}},
                            {"po.send", {{"po_id", p}}, {}},
                            {"po.approve", {{"po_id", p}, {"manager_user_id", "u1"}}, {}}};
       }},
      {"supplier", [] {
         // Here the temporary id is the supplier's sole name, and the later steps put it in
         // supplier_id. Customer, branch and user below are linked the same way.
         const std::string s = ("sup_tmp_" + uuid()).toStdString();
         return QList<Step>{{"supplier.create", {{"client_temp_id", s}, {"name", "Karim Traders"}}, {}},
                            {"supplier.update", {{"supplier_id", s}, {"fields", {{"phone", "01711"}}}}, {}},
                            {"supplier.archive", {{"supplier_id", s}}, {}}};
       }},
      {"customer", [] {
         const std::string c = ("cus_tmp_" + uuid()).toStdString();
         return QList<Step>{{"customer.create", {{"client_temp_id", c}, {"name", "Rahima"}}, {}},
                            {"customer.update", {{"customer_id", c}, {"fields", {{"phone", "01811"}}}}, {}},
                            {"customer.suspend", {{"customer_id", c}, {"reason", "dues"}}, {}}};
       }},
      {"branch", [] {
         const std::string b = ("brn_tmp_" + uuid()).toStdString();
         return QList<Step>{{"branch.create", {{"client_temp_id", b}, {"name", "Mirpur"}}, {}},
                            {"branch.set_default", {{"branch_id", b}}, {}}};
       }},
      {"user", [] {
         const std::string u = ("usr_tmp_" + uuid()).toStdString();
         return QList<Step>{{"user.invite", {{"client_temp_id", u}, {"phone", "01911"}}, {}},
                            {"user.update", {{"user_id", u}, {"fields", {{"role", "cashier"}}}}, {}}};
       }},
      {"stock_take", [] {
         // The count's row id takes a uuid of its own instead of the take's, so a second count of
         // the same take would not clash with the first. The payload still ties it to the take.
         const QString s = uuid();
         return QList<Step>{
             {"stock_take.create", {{"id", s.toStdString()}, {"local_id", s.toStdString()}}, "stake-create-" + s},
             {"stock_take.update_count", {{"stock_take_id", s.toStdString()}, {"local_id", s.toStdString()}, {"counted_qty", 3}},
              "stake-update-" + uuid()},
             {"stock_take.finalize", {{"id", s.toStdString()}, {"local_id", s.toStdString()}}, "stake-finalize-" + s}};
       }},
      {"expense", [] {
         const QString e = uuid();
         return QList<Step>{{"expense.create", {{"id", e.toStdString()}, {"amount_minor", 5000}}, "exp-create-" + e},
                            {"expense.update", {{"expense_id", e.toStdString()}, {"fields", {{"amount_minor", 6000}}}},
                             "exp-update-" + uuid()},
                            {"expense.delete", {{"expense_id", e.toStdString()}}, "exp-delete-" + e}};
       }},
      {"cash_drop", [] {
         const QString d = uuid();
         return QList<Step>{{"cash_drop.create", {{"id", d.toStdString()}, {"amount_minor", 100000}}, "cdr-create-" + d},
                            {"cash_drop.reverse", {{"id", d.toStdString()}, {"reason", "counted twice"}}, "cdr-reverse-" + d}};
       }},
      {"product", [] {
         const std::string p = ("prd_" + uuid()).toStdString();
         return QList<Step>{{"product.create", {{"product_id", p}, {"fields", {{"name", "Napa"}}}}, {}},
                            {"product.update", {{"product_id", p}, {"fields", {{"mrp_minor", 250}}}}, {}}};
       }},
      {"prescription", [] {
         const std::string r = uuid().toStdString();
         return QList<Step>{{"prescription", {{"local_id", r}, {"doctor_name", "Dr. Alam"}}, {}},
                            {"prescription_update", {{"prescription_local_id", r}, {"status", "dispensed"}}, "rx-up-" + uuid()},
                            {"prescription_delete", {{"prescription_local_id", r}}, "rx-del-" + uuid()}};
       }},
      {"vehicle_unit_and_its_booking", [] {
         // Two records in one chain: the booking points to the unit by fields.vehicle_unit_id, and
         // the release names just the booking. While the unit's create is held, the release has to
         // wait although its payload does not mention the unit.
         const std::string u = ("vun_" + uuid()).toStdString();
         const std::string k = ("vbk_" + uuid()).toStdString();
         return QList<Step>{{"vehicle_unit.create", {{"vehicle_unit_id", u}, {"fields", {{"make", "Toyota"}}}}, {}},
                            {"vehicle_booking.create", {{"vehicle_booking_id", k}, {"fields", {{"vehicle_unit_id", u}}}}, {}},
                            {"vehicle_booking.release", {{"vehicle_booking_id", k}, {"fields", {{"outcome", "lost"}}}}, {}}};
       }},
      {"vehicle_lead_and_its_test_drive", [] {
         const std::string l = ("vld_" + uuid()).toStdString();
         const std::string d = ("tdb_" + uuid()).toStdString();
         return QList<Step>{{"vehicle_lead.create", {{"vehicle_lead_id", l}, {"fields", {{"name", "Sumon"}}}}, {}},
                            {"test_drive.create", {{"test_drive_id", d}, {"fields", {{"vehicle_lead_id", l}}}}, {}},
                            {"test_drive.update", {{"test_drive_id", d}, {"fields", {{"status", "done"}}}}, {}}};
       }},
  };
}

class OutboxRecordOrder : public OutboxSyncFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first, because the server and the events used next come from it.
    OutboxSyncFixture::SetUp();
    books_.install(server_.server());
    listenId_ = events_->listen([this](const RejectedRecord &record) { events_seen_.append(record); });
  }

  QString queue(const Step &step) {
    // Both ways return the local id under which the server will see the step, which is what
    // expect() and the checks work with.
    if (step.rowId.isEmpty()) return enqueue(step.kind, step.payload);
    insertOperationOutboxRow(db(), kShop, step.rowId, step.kind, step.payload, isoUtcNow(clock_));
    return step.rowId;
  }
  // Rejection events reach their listeners on the event loop.
  void settleEvents() {
    // The second pass picks up events that handlers may have posted during the first.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  qint64 rowIdOf(const QString &localId) {
    // Turns a local id into the table's own id, which requeueFailed() and holderId work with. The
    // row has to be in the table, as the result is read straight away.
    return db().queryOne(QStringLiteral("SELECT id FROM outbox WHERE local_id = ?"), localId)->at(0).asInt();
  }
  // Drains until the queue is empty or a drain gets nothing through; the number of drains run.
  int drainAll(int atMost = 30) {
    int drains = 0;
    // A chain moves on step by step, so three steps take several drains. The limit ends the loop
    // should rows stay pending.
    while (drains < atMost && writer_->pendingCount(kShop) > 0) {
      ++drains;
      // A drain that sent nothing does not end the loop by itself: while sendable() still lists
      // rows, another drain may get them through.
      if (drain() == 0 && writer_->sendable(5, kShop, QStringLiteral("rejected:forbidden")).isEmpty()) break;
    }
    return drains;
  }

  RecordBooks books_;
  QList<RejectedRecord> events_seen_;
  int listenId_ = 0;
};

// Each chain runs in two halves: its first step is held over several drains, then allowed and
// requeued. The chains share one database, so each must end with nothing pending or failed, or the
// counts of the next would be off.
TEST_F(OutboxRecordOrder, LaterStepsWaitBehindAHeldFirstStepAndFollowItInOrderAfterItsRetry) {
  for (const MultiStepCase &kase : multiStepCases()) {
    SCOPED_TRACE(kase.name);
    books_ = RecordBooks();
    books_.install(server_.server());
    events_seen_.clear();
    QStringList ids;
    // The order counts: the local ids are known after queueing, expect() and the ban need them,
    // and both must be in place before the first drain.
    for (const Step &step : kase.steps()) ids.append(queue(step));
    books_.expect(QString::fromLatin1(kase.name), ids);
    books_.forbidden.insert(ids.first());

    // Four drains are one more than the longest chain has steps, so a later step able to slip past
    // the held one would have had its turn.
    for (int i = 0; i < 4; ++i) drain();
    EXPECT_EQ(row(ids.first()).lastError, std::optional<QString>(QStringLiteral("rejected:forbidden")));
    QList<qint64> waiting;
    // Filtering by holder demands that each later row waits for the first step itself. For a
    // booking's release that is the unit's create, two links up, and not the booking in between.
    for (const OutboxWaitingRow &entry : writer_->waitingRows(kShop)) {
      if (entry.holderId == rowIdOf(ids.first())) waiting.append(entry.record.id);
    }
    for (const QString &later : ids.mid(1)) {
      EXPECT_EQ(row(later).status, QStringLiteral("pending")) << later.toStdString();
      EXPECT_EQ(row(later).attempts, 0) << later.toStdString();
      EXPECT_EQ(row(later).lastError, std::nullopt) << later.toStdString();
      EXPECT_FALSE(books_.pushed.contains(later)) << later.toStdString() << " was sent";
      EXPECT_TRUE(waiting.contains(rowIdOf(later))) << later.toStdString() << " is not listed under its held step";
    }
    settleEvents();
    // One event after four drains: the held step is told once, the steps behind it not at all.
    EXPECT_EQ(events_seen_.size(), 1) << "only the held step is the user's to see";
    EXPECT_EQ(writer_->failedCount(kShop), 1);

    // The ban is lifted before the requeue; with it still in place the next drain would see the
    // step refused again.
    books_.forbidden.clear();
    ASSERT_TRUE(writer_->requeueFailed(rowIdOf(ids.first()), kShop));
    drainAll();
    for (const QString &id : ids) EXPECT_EQ(row(id).status, QStringLiteral("sent")) << id.toStdString();
    // Compared with the order of queueing, so a step that is missing, doubled or out of turn would
    // show.
    EXPECT_EQ(books_.books.value(QString::fromLatin1(kase.name)), ids) << "the server holds every step, in order";
    EXPECT_EQ(books_.refusedOutOfOrder, QStringList());
    EXPECT_EQ(writer_->failedCount(kShop), 0);
    EXPECT_EQ(writer_->pendingCount(kShop), 0);
  }
}

// Unlike the chains above, a sale's own rows may travel in one push with their header. RecordBooks
// then refuses them as not_found because the header was not applied, and that refusal must leave
// them pending with no attempt and no error.
TEST_F(OutboxRecordOrder, ASaleAndItsRefundWaitBehindTheirHeldHeaderUncountedAndLandInOrder) {
  const SaleInput sale = threeLineSale();
  for (const CartLine &line : sale.cart.lines) insertStockedBatch(db(), line.product.id, line.batch.id, 100);
  const QString saleId = writer_->enqueueSale(sale);
  const QString refund = enqueue(QStringLiteral("sale.refund"), {{"sale_id", saleId.toStdString()}, {"refund_amount_paisa", 1000}});
  QStringList ids;
  // The ids are read back from the queue, as the sale writes several rows at once. Ten are
  // expected: the header first, eight more rows, the refund last. The checks on both ends keep
  // expect() from being given a wrong order.
  for (const OutboxRecord &record : writer_->pending(100, kShop)) ids.append(record.localId);
  ASSERT_EQ(ids.size(), 10);
  ASSERT_EQ(ids.first(), saleId);
  ASSERT_EQ(ids.last(), refund);
  books_.expect(QStringLiteral("sale"), ids);
  books_.forbidden.insert(saleId);

  for (int i = 0; i < 4; ++i) drain();
  EXPECT_EQ(row(saleId).lastError, std::optional<QString>(QStringLiteral("rejected:forbidden")));
  for (const QString &later : ids.mid(1)) {
    EXPECT_EQ(row(later).status, QStringLiteral("pending"));
    EXPECT_EQ(row(later).attempts, 0) << "refused only because its header was: not a failure of its own";
    EXPECT_EQ(row(later).lastError, std::nullopt);
  }
  settleEvents();
  EXPECT_EQ(events_seen_.size(), 1);
  EXPECT_EQ(books_.pushed.count(refund), 0) << "the refund never went in a push with its held sale";
  // The ten rows less the held header: the refund is listed as waiting along with the sale's other
  // rows.
  EXPECT_EQ(writer_->waitingRows(kShop).size(), 9);

  books_.forbidden.clear();
  ASSERT_TRUE(writer_->requeueFailed(rowIdOf(saleId), kShop));
  drainAll();
  EXPECT_EQ(books_.books.value(QStringLiteral("sale")), ids);
  for (const QString &id : ids) EXPECT_EQ(row(id).status, QStringLiteral("sent"));
}

// The queue runs a1, b1, a2, b2, b3, so the two records are interleaved. Waiting goes by record
// and not by place in the queue: a2 stays behind a1 while b2, queued after it, goes out.
TEST_F(OutboxRecordOrder, AHeldRecordDoesNotDelayTheRecordInterleavedWithIt) {
  const QString t = uuid();
  const std::string po = ("po_" + uuid()).toStdString();
  const QString a1 = queue({"stock_transfer.create", {{"local_id", t.toStdString()}}, "xfer-create-" + t});
  const QString b1 = queue({"po.create", {{"id", po}}, {}});
  const QString a2 = queue({"stock_transfer.send", {{"local_id", t.toStdString()}}, "xfer-send-" + t});
  const QString b2 = queue({"po.send", {{"po_id", po}}, {}});
  const QString b3 = queue({"po.approve", {{"po_id", po}}, {}});
  books_.expect(QStringLiteral("transfer"), {a1, a2});
  books_.expect(QStringLiteral("po"), {b1, b2, b3});
  books_.forbidden.insert(a1);

  // One step of each record a push: the order's three steps take three drains, the held transfer none.
  for (int i = 0; i < 3; ++i) drain();
  EXPECT_EQ(books_.books.value(QStringLiteral("po")), (QStringList{b1, b2, b3}));
  for (const QString &id : {b1, b2, b3}) EXPECT_EQ(row(id).status, QStringLiteral("sent"));
  EXPECT_EQ(row(a2).status, QStringLiteral("pending"));
  EXPECT_EQ(row(a2).attempts, 0);
  EXPECT_FALSE(books_.pushed.contains(a2));
  EXPECT_EQ(books_.refusedOutOfOrder, QStringList());
}

// The repositories that write their own rows wake no drain, and a record goes one step a push: a drain started
// by hand ("Sync now") that got the first step through arms the next at once, so a stock take's count and
// finalize follow without another press or the minute's tick.
TEST_F(OutboxRecordOrder, ADrainThatGotAStepThroughLetsTheNextStepsOfItsRecordFollow) {
  // The steps of this chain have row ids, so queue() inserts them directly and past the writer,
  // which is the situation under test.
  QList<Step> steps;
  for (const MultiStepCase &kase : multiStepCases()) {
    if (QLatin1String(kase.name) == QLatin1String("stock_take")) steps = kase.steps();
  }
  // Stops here if no case bears that name; with no steps the rest would have nothing to check.
  ASSERT_EQ(steps.size(), 3);
  QStringList ids;
  for (const Step &step : steps) ids.append(queue(step));
  books_.expect(QStringLiteral("take"), ids);
  ASSERT_EQ(timers_.pendingTimerCount(), 0) << "the rows written by the repository wake nothing";

  EXPECT_EQ(drain(), 1);
  // `sent` is the number of steps the server already holds: the round with 1 waits for the second
  // step, the round with 2 for the third.
  for (int sent = 1; sent < ids.size(); ++sent) {
    // The drain that booked the last step ends by arming the next one.
    ASSERT_TRUE(test::processEventsUntil([&] { return timers_.nextDueMicros().has_value(); }))
        << "no drain armed after " << sent << " steps";
    const qint64 due = *timers_.nextDueMicros();
    // The due time is a point on the fake clock; less the present time it gives the delay, here at
    // most 1.2 seconds.
    EXPECT_LE(due - clock_.nowMicros(), 1'200'000) << "the next step waits for a backoff";
    // Moves the fake time just to the due point, so the timer fires without a real wait.
    timers_.advance(std::chrono::microseconds(due - clock_.nowMicros()));
    // The push itself goes over a real loopback socket, which fake time does not drive, so the
    // event loop runs until the server has booked the step.
    ASSERT_TRUE(test::processEventsUntil([&] { return books_.books.value(QStringLiteral("take")).size() == sent + 1; }))
        << books_.pushed.join(QStringLiteral(", ")).toStdString();
  }
  EXPECT_EQ(books_.books.value(QStringLiteral("take")), ids);
  // The server books the step before the client has read the reply and marked the row, so the
  // empty queue is waited for separately.
  EXPECT_TRUE(test::processEventsUntil([&] { return writer_->pendingCount(kShop) == 0; }));
  EXPECT_TRUE(books_.refusedOutOfOrder.isEmpty());
}

// With the key columns gone, opening has to rebuild them from what the old rows hold. The drains
// then show that the rebuilt keys order the steps as keys written at queueing do.
TEST(OutboxRecordOrderUpgrade, RowsQueuedByTheOldVersionGetTheirRecordAtOpeningAndDrainInRecordOrder) {
  test::TempAppDatabase dir;
  test::FakeClock clock;
  const QString path = dir.file();
  // Creates the file with its tables, then closes it before the raw connection below changes them.
  dir.open(clock)->close();
  const QString t = uuid();
  {
    // The file as the old version left it: no record columns, the transfer's create held for the user, its
    // send queued behind it, and an unrelated customer.
    SqliteDatabase old(path);
    old.exec(QStringLiteral("ALTER TABLE outbox DROP COLUMN record_key; ALTER TABLE outbox DROP COLUMN after_key;"));
    // A held row is told by last_error: its status stays 'pending' and its attempts 0. A null
    // lastError is stored as SQL NULL. The timestamps are all equal, so the order of the rows
    // rests on their ids.
    const auto insert = [&](const QString &localId, const char *kind, const Json &payload, const char *lastError) {
      old.execute(QStringLiteral("INSERT INTO outbox(workspace_id, local_id, kind, payload_json, attempt_count, last_error, "
                                 "status, created_at, updated_at) VALUES (?, ?, ?, ?, 0, ?, 'pending', "
                                 "'2026-12-28T08:00:00.000Z', '2026-12-28T08:00:00.000Z')"),
                  kShop, localId, QString::fromLatin1(kind), dumpJson(payload),
                  lastError ? SqlValue(QString::fromLatin1(lastError)) : SqlValue());
    };
    insert("xfer-create-" + t, "stock_transfer.create", {{"local_id", t.toStdString()}}, "rejected:forbidden");
    insert("xfer-send-" + t, "stock_transfer.send", {{"local_id", t.toStdString()}}, nullptr);
    insert("cus-1", "customer.create", {{"client_temp_id", "cus_tmp_1"}}, nullptr);
  }
  const std::shared_ptr<AppDatabase> database = dir.open(clock);
  const auto keys = database->connection().query(QStringLiteral("SELECT local_id, record_key FROM outbox ORDER BY id"));
  ASSERT_EQ(keys.size(), 3);
  EXPECT_EQ(keys[0]["record_key"].asOptionalText(), keys[1]["record_key"].asOptionalText());
  EXPECT_NE(keys[0]["record_key"].asOptionalText(), keys[2]["record_key"].asOptionalText());
  // The inequality above would also hold against a missing key, so the customer's key is checked
  // to be there.
  EXPECT_TRUE(keys[2]["record_key"].asOptionalText().has_value());

  test::SyncServerFixture server;
  auto store = std::make_shared<SecureStore>(dir.filePath(QStringLiteral("store")));
  test::awaitTask(store->write(QStringLiteral("jwt_") + kShop, QStringLiteral("operator-token")));
  test::FakeTimerFactory timers(clock);
  OutboxSync::Config config;
  // The empty AfterEnqueue means that queueing wakes no drain; the test starts them through
  // drainOnce().
  config.writer = std::make_shared<OutboxWriter>(database, OutboxWriter::AfterEnqueue{}, clock);
  // The client gets the system's timers because it talks over a real socket. The sync's own timers
  // are fake and are not advanced in this test, so the backoff does not run by itself.
  config.client = test::makeLoopbackApiClient(server.origin(), store, systemTimerFactory(), kShop);
  config.store = store;
  config.timers = &timers;
  config.clock = &clock;
  config.transport = std::make_shared<HttpTransport>();
  config.jitterSeed = 7u;
  OutboxSync sync(config);

  EXPECT_EQ(test::awaitTask(sync.drainOnce()), 1);
  EXPECT_EQ(test::awaitTask(sync.drainOnce()), 0);
  // Two drains, one push: the second drain found the send still waiting and added nothing.
  EXPECT_EQ(server.pushedLocalIds(), (QList<QStringList>{{QStringLiteral("cus-1")}})) << "the send waits for its create";

  ASSERT_TRUE(config.writer->requeueFailed(database->connection()
                                               .queryOne(QStringLiteral("SELECT id FROM outbox WHERE local_id = ?"),
                                                         QStringLiteral("xfer-create-") + t)
                                               ->at(0)
                                               .asInt(),
                                           kShop));
  EXPECT_EQ(test::awaitTask(sync.drainOnce()), 1);
  EXPECT_EQ(test::awaitTask(sync.drainOnce()), 1);
  // mid(1) skips the customer's push. The inner lists show that create and send went in a push
  // each, the create first.
  EXPECT_EQ(server.pushedLocalIds().mid(1),
            (QList<QStringList>{{QStringLiteral("xfer-create-") + t}, {QStringLiteral("xfer-send-") + t}}));
  // Stops the sync while the server, the timers and the clock it works with are still alive.
  sync.dispose();
}

}  // namespace
}  // namespace tavro::outbox_test
